// expect: 7
// expect: fib,55
// expect: 012
// expect: 5
// expect: 7
// expect: -6
class Program {
    static int Fib(int n) { if (n < 2) return n; return Fib(n - 1) + Fib(n - 2); }
    public static void Main() {
        int x = 1 + 2 * 3;
        trace x;
        trace("fib", Fib(10));
        string s = "";
        for (int i = 0; i < 3; i++) { s = s + i.ToString(); }
        trace s;
        List<int> l = new List<int>();
        l.Add(5); l.Add(7);
        foreach (int v in l) trace v;
        int y = -x + 1;
        trace y;
    }
}
