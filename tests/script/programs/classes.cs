// expect: 3
// expect: hello Bob
// expect: 12
// expect: 2
class Counter {
    public int n = 0;
    public void Add(int k) { n = n + k; }
    public int Get() { return n; }
}
class Greeter {
    public string name;
    public Greeter(string who) { name = who; }
    public string Greet() { return "hello " + name; }
}
class Program {
    static int calls = 0;
    static int Twice(int v) { calls++; return v * 2; }
    public static void Main() {
        Counter c = new Counter();
        c.Add(1); c.Add(2);
        trace c.Get();
        Greeter g = new Greeter("Bob");
        trace g.Greet();
        trace Twice(Twice(3));
        trace calls;
    }
}
