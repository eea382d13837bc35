// Handlers the way game scripts keep them: lambdas in fields called later, instance and
// static method references added to and removed from host events, a field delegate
// called through the instance.
// expect: doubled 10
// expect: via field 21
// expect: bare 7
// expect: panel a got 1
// expect: panel b got 1
// expect: static got 1
// expect: panel b got 2
// expect: static got 2
// expect: counter 3
// expect: panel a got 3
// expect: clicked 1
class Panel {
    public string name;
    public IntFunc transform;
    public Panel(string n) { name = n; }
    public void OnValue(int v) { trace "panel " + name + " got " + v.ToString(); }
    public int Apply(int x) { return transform(x); }
    // A method reference names a method of the calling class, so a panel attaches itself.
    public void Attach(Clicker c) { c.onValue += OnValue; }
    public void Detach(Clicker c) { c.onValue -= OnValue; }
}
class Program {
    static int counter = 0;
    static void OnStatic(int v) { trace "static got " + v.ToString(); }
    static void Count(int v) { Program.counter = Program.counter + v; }
    public static void Main() {
        Panel a = new Panel("a");
        Panel b = new Panel("b");
        a.transform = (int x) => { return x * 2; };
        trace "doubled " + a.Apply(5).ToString();
        int bonus = 1;
        b.transform = (int x) => { return x * 2 + bonus; };
        bonus = 11;
        trace "via field " + b.transform(5).ToString();
        IntFunc local = (int x) => { return x + 2; };
        trace "bare " + local(5).ToString();
        Clicker c = new Clicker();
        a.Attach(c);
        b.Attach(c);
        c.onValue += OnStatic;
        c.Click(1);
        a.Detach(c);
        c.Click(2);
        b.Detach(c);
        c.onValue -= OnStatic;
        c.onValue += Count;
        c.Click(3);
        trace "counter " + Program.counter.ToString();
        c.onValue -= Count;
        a.Attach(c);
        c.Click(3);
        a.Detach(c);
        int clicks = 0;
        c.onClick += () => { clicks++; };
        c.Click(4);
        trace "clicked " + clicks.ToString();
    }
}
