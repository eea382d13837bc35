def run():
    n = 2000000
    h = 1.0 / n
    total = 0.0
    for i in range(n):
        x = (i + 0.5) * h
        total = total + 4.0 / (1.0 + x * x)
    pi = total * h
    return int(pi * 100000000.0)
