def run():
    total = 0
    for i in range(20000):
        s = "{0}-{1}:{2}".format(i, i * 3, "ab")
        total = total + len(s)
    return total
