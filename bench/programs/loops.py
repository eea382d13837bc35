def run():
    total = 0
    for i in range(2000):
        for j in range(2000):
            total = total + (i * j + j) % 7
    return total


# Times run() inside the process in CPU time (as Lua's os.clock), so interpreter start-up
# and waiting on a busy machine do not count:
# prints the checksum, then "time_ms" and the best of N runs (N = first argument, default 1).
if __name__ == "__main__":
    import sys
    import time

    repeats = int(sys.argv[1]) if len(sys.argv) > 1 else 1
    best, result = float("inf"), None
    for _ in range(repeats):
        t0 = time.process_time()
        result = run()
        best = min(best, time.process_time() - t0)
    print(result)
    print("time_ms %.3f" % (best * 1000))
