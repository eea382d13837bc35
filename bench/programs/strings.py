def run():
    total = 0
    for r in range(20):
        s = ""
        for i in range(3000):
            s = s + str(i) + ","
        total = total + len(s)
    return total
