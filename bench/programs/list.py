def run():
    check = 0
    for r in range(3):
        lst = []
        for i in range(100000):
            lst.append(i)
        total = 0
        for i in range(len(lst)):
            total = total + lst[i] % 1000
        for v in lst:
            total = total + v % 10
        check = check + total % 1000003 + len(lst)
    return check
