class Counter:
    def __init__(self):
        self.total = 0

    def add(self, v):
        self.total = self.total + v

    def get(self):
        return self.total


def run():
    c = Counter()
    for i in range(1000000):
        c.add(i % 10)
    return c.get()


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
