// Lambdas from ints to an int called in int loops give what the nodes give: plain ones,
// one whose result leaves the int range part way, one that captures a variable, one that
// calls a method, one that divides by zero part way.
// expect: 100000
// expect: 41
// expect: at 66 2145000000
// expect: 115
// expect: 75
// expect: zero 18
class Program {
    static int Three() { return 3; }
    public static void Main() {
        IntFunc f = (int x) => { return x * 2 + 1; };
        int sum = 0;
        for (int i = 0; i < 1000; i++) { sum = sum + f(i % 100); }
        trace sum;
        trace f(20);
        IntFunc big = (int x) => { return x * 1000000; };
        int acc = 0;
        int n = 0;
        try { for (int i = 0; i < 5000; i++) { acc = acc + big(i); n++; } } catch (Exception e) { trace "at " + n + " " + acc; }
        int outer = 7;
        IntFunc cap = (int x) => { return x + outer; };
        int c = 0;
        for (int i = 0; i < 10; i++) { c = c + cap(i); }
        trace c;
        IntFunc calls = (int x) => { return x + Three(); };
        int d = 0;
        for (int i = 0; i < 10; i++) { d = d + calls(i); }
        trace d;
        IntFunc zero = (int x) => { return 10 / x; };
        int z = 0;
        try { for (int i = 3; i > -3; i--) { z = z + zero(i); } } catch (Exception e) { trace "zero " + z; }
    }
}
