import functools


def run():
    check = 0
    for r in range(3):
        lst = []
        seed = r + 1
        for i in range(10000):
            seed = (seed * 75 + 74) % 65537
            lst.append(seed)
        lst.sort(key=functools.cmp_to_key(lambda a, b: a - b))
        for i in range(10000):
            check = check + (lst[i] % 100) * (i % 7)
    return check
