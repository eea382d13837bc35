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
