// Host call arguments: a variable's value is read once every argument has run, and a
// call site keeps the overload its first call found (the second Max converts 1.5 to it).
// expect: 6
// expect: 6
// expect: 3
// expect: 7
// expect: 8
// expect: 2
// expect: 1
// expect: 1
// expect: 11
// expect: 2
class Program {
    static int Twice(int v) { return v * 2; }
    static object Pick(int k) { if (k == 0) { return 1; } return 1.5; }
    public static void Main() {
        int x = 5;
        trace Math.Max(x, x++);
        trace x;
        List<int> l = new List<int>();
        l.Add(3);
        int i = 0;
        trace Math.Max(l[i], i++);
        trace Math.Max(x, Math.Min(x++, 100));
        trace Math.Max(Twice(4), x);
        l.Add(x);
        trace l.Count;
        for (int k = 0; k < 2; k++) {
            try {
                object p = Pick(k);
                trace Math.Max(p, 1.0);
            } catch (Exception e) {
                trace "caught ArgumentException";
            }
        }
        string s = "a";
        trace s.Length + Math.Max(s.Length, 10);
        trace l[l.Count - 1] - Math.Min(l.Count, 5) - 3;
    }
}
