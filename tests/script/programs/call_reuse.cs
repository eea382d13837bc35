// Calls whose contexts and argument cells are reused: a parameter written inside a method
// never reaches the caller's variable, a field, or the literal of a later call at the same
// site; recursion, instance, static and failed calls each keep their own names, and the
// dump of a failure deep in a recursion names every call on the way.
// expect: 6
// expect: 6
// expect: 5 6
// expect: 55
// expect: 12
// expect: 4
// expect: caught
// expect: 8
// exit: 1
// stderr: DumpValue:(call_reuse.cs)Program:Down
// stderr: V:n=<System.Int32>0
// stderr: V:n=<System.Int32>2
// stderr: DumpStack:(call_reuse.cs)Counter:Add
// stderr: DumpStack:(call_reuse.cs)Program:Main
class Counter {
    public int total = 0;
    public void Add(int v) {
        v = v * 2;
        total = total + v;
        if (total > 100) { Program.Down(2); }
    }
}
class Program {
    static int Bump(int n) {
        n = n + 1;
        return n;
    }
    static int Fib(int n) {
        if (n < 2) { return n; }
        return Fib(n - 1) + Fib(n - 2);
    }
    static int Two(int a, int b) { return a + b; }
    public static int Down(int n) {
        if (n == 0) { return 10 / n; }
        return Down(n - 1);
    }
    public static void Main() {
        for (int i = 0; i < 2; i++) { trace Bump(5); }
        int x = 5;
        int y = Bump(x);
        trace x.ToString() + " " + y.ToString();
        trace Fib(10);
        Counter c = new Counter();
        c.Add(1);
        c.Add(x);
        trace c.total;
        c.total = 2;
        c.Add(c.total - 1);
        trace c.total;
        try {
            trace Two(1);
        } catch (Exception e) {
            trace "caught";
        }
        trace Two(3, 5);
        c.total = 200;
        c.Add(1);
    }
}
