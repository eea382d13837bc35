def run():
    d = {}
    for i in range(50000):
        d["k" + str(i)] = i
    total = 0
    for i in range(100000):
        key = "k" + str(i % 60000)
        if key in d:
            total = total + d[key] % 100
    return total + len(d)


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
