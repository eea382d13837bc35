def run():
    total = 0
    for i in range(500000):
        total = total + max(i % 100, 50) - min(i % 7, 3)
    return total
