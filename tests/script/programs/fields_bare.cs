// Fields read and written by bare name inside methods: locals and parameters of the same
// name win, each instance has its own cells, statics stay apart, conversions on store.
// expect: 3 30
// expect: 8 1
// expect: 12 1
// expect: 5
// expect: 7 8
// expect: 4.5 x7
// expect: caught
// expect: 7
// expect: 3
class Counter {
    int total = 0;
    int n = 0;
    static int shared = 1;
    float f = 0.5f;
    string s = "x";
    public void Add(int v) { total = total + v; shared = shared + 0; }
    public int Get() { return total; }
    public int Shadow(int total) { total = total + 1; return total; }
    public int Local() { int total = 11; total = total + 1; return total; }
    public int Loop() { for (n = 0; n < 5; n++) { } return n; }
    public void Bump() { shared = shared + total; }
    public int Shared() { return shared; }
    public void Mixed() { f = f + 4; s = s + total; }
    public string Text() { return f.ToString() + " " + s; }
    public void Overflow() {
        try { total = total + 2147483647; trace total; } catch (Exception e) { trace "caught"; }
    }
}
class Program {
    public static void Main() {
        Counter a = new Counter();
        Counter b = new Counter();
        for (int i = 0; i < 3; i++) { a.Add(1); b.Add(10); }
        trace a.Get().ToString() + " " + b.Get().ToString();
        trace a.Shadow(7).ToString() + " " + Counter.shared;
        trace a.Local().ToString() + " " + a.Shared();
        trace a.Loop();
        a.Add(4);
        a.Bump();
        trace a.Get().ToString() + " " + a.Shared();
        a.Mixed();
        trace a.Text();
        a.Overflow();
        trace a.Get();
        Counter c = new Counter();
        c.Add(3);
        trace c.Get();
    }
}
