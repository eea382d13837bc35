def run():
    f = lambda x: x * 2 + 1
    total = 0
    for i in range(2000000):
        total = total + f(i % 100)
    return total
