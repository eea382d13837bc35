// Instance methods that only compute on ints, bools and their int and bool fields, called in
// int loops: the fields change as the nodes change them, also when a call fails part way.
// expect: 4500
// expect: False
// expect: at 2147483000 类型int不支持运算符+
// expect: 2147483006
// expect: 4515
class Counter {
    int total = 0;
    bool odd = false;
    public void Add(int v) { total = total + v; odd = !odd; }
    public void Twice(int v) { Add(v); Add(v); }
    public int Get() { return total; }
    public bool Odd() { return odd; }
}
class Program {
    public static void Main() {
        Counter c = new Counter();
        for (int i = 0; i < 1000; i++) { c.Add(i % 10); }
        trace c.Get();
        trace c.Odd();
        Counter d = new Counter();
        try { for (int i = 0; i < 10; i++) { d.Add(2147483000); } } catch (Exception e) { trace "at " + d.Get() + " " + e.Message; }
        for (int i = 0; i < 3; i++) { d.Twice(1); }
        trace d.Get();
        List<int> xs = new List<int>();
        for (int i = 0; i < 5; i++) { xs.Add(i); c.Add(i); }
        trace xs.Count + c.Get();
    }
}
