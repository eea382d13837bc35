// Delegates as game scripts keep them: a static method reference in a host delegate
// variable, a static handler writing a static field by its bare name, a lambda held in a
// delegate variable added to and removed from an event, a delegate field of a script class
// tested against null and called from a method.
// expect: 6
// expect: count 3
// expect: lambda 1
// expect: lambda 2
// expect: after remove
// expect: timer 2
class Timer {
    public int ticks = 0;
    public IntAction onTick;
    public void Tick() { ticks++; if (onTick != null) onTick(ticks); }
}
class Program {
    static int counter = 0;
    static int Twice(int x) { return x * 2; }
    static void Add(int v) { counter += v; }
    public static void Main() {
        IntFunc f = Twice;
        trace f(3);
        Clicker c = new Clicker();
        c.onValue += Add;
        c.Click(1);
        c.Click(2);
        c.onValue -= Add;
        c.Click(10);
        trace "count " + counter.ToString();
        IntAction show = (int v) => { trace "lambda " + v.ToString(); };
        c.onValue += show;
        c.Click(1);
        c.Click(2);
        c.onValue -= show;
        c.Click(3);
        trace "after remove";
        Timer t = new Timer();
        int last = 0;
        t.onTick = (int n) => { last = n; };
        t.Tick();
        t.Tick();
        trace "timer " + last.ToString();
    }
}
