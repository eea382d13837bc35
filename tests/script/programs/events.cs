// Script lambdas and methods on host events, and a lambda in a host delegate variable.
// expect: clicked
// expect: value 4
// expect: method 4
// expect: 11
// expect: clicked
// expect: value 5
class Program {
    static void OnValue(int v) { trace "method " + v.ToString(); }
    public static void Main() {
        Clicker c = new Clicker();
        c.onClick += () => { trace "clicked"; };
        c.onValue += (int v) => { trace "value " + v.ToString(); };
        c.onValue += OnValue;
        c.Click(4);
        c.onValue -= OnValue;
        IntFunc f = (int x) => { return x * 2 + 1; };
        trace f(5);
        c.Click(5);
    }
}
