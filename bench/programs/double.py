def run():
    n = 2000000
    h = 1.0 / n
    total = 0.0
    for i in range(n):
        x = (i + 0.5) * h
        total = total + 4.0 / (1.0 + x * x)
    pi = total * h
    return int(pi * 100000000.0)


# Times run() inside the process, so interpreter start-up does not count:
# prints the checksum, then "time_ms" and the best of N runs (N = first argument, default 1).
if __name__ == "__main__":
    import sys
    import time

    repeats = int(sys.argv[1]) if len(sys.argv) > 1 else 1
    best, result = float("inf"), None
    for _ in range(repeats):
        t0 = time.perf_counter()
        result = run()
        best = min(best, time.perf_counter() - t0)
    print(result)
    print("time_ms %.3f" % (best * 1000))
