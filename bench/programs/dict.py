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
