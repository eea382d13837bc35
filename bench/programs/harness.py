# python3 harness.py PROGRAM.py [N]: runs the program's run() N times (default 1) and times it
# in CPU time (as Lua's os.clock), so interpreter start-up and waiting on a busy machine do not
# count; prints the checksum, then "time_ms" and the best run.
import runpy
import sys
import time

run = runpy.run_path(sys.argv[1])["run"]
repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 1
best, result = float("inf"), None
for _ in range(repeats):
    t0 = time.process_time()
    result = run()
    best = min(best, time.process_time() - t0)
print(result)
print("time_ms %.3f" % (best * 1000))
