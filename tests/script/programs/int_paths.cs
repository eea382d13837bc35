// Int arithmetic, comparisons and int loops give what the operators give, also when a value
// leaves the int range part way through a loop, a division fails part way, or a variable
// is no int (long, double, string, a field); loops over int lists and Math's int Max, Min
// and Abs.
// expect: 499500
// expect: overflow caught big=2147483647 n=8
// expect: div caught d=4 q=22
// expect: 4.5
// expect: 5000000000
// expect: x12345
// expect: 45 10
// expect: 2147483647
// expect: -2147483648 类型int不支持运算符/
// expect: 3 -3 1 -1
// expect: True
// expect: False
// expect: 12
// expect: 3822
// expect: list at 22 2147483630
// expect: index 7497
// expect: added 8
// expect: changed 9 Collection was modified; enumeration operation may not execute.
// expect: 43
// expect: abs -2147483647 类型int不支持运算符-
// expect: at 6 2147483642
class Program {
    static int field = 0;

    public static void Main() {
        int s = 0;
        for (int i = 0; i < 1000; i++) { s = s + i; }
        trace s;

        int big = 2147483640;
        int n = 0;
        try {
            for (int k = 0; k < 100; k++) { n++; big = big + 1; }
        } catch (Exception e) {
            trace "overflow caught big=" + big + " n=" + n;
        }

        int d = 0;
        int q = 0;
        try {
            for (int k = 3; k > -3; k--) { d = d + 1; q = q + 12 / k; }
        } catch (Exception e) {
            trace "div caught d=" + d + " q=" + q;
        }

        double h = 0.5;
        for (int k = 0; k < 4; k++) { h = h + 1; }
        trace h;

        long l = 1000000000;
        for (int k = 0; k < 4; k++) { l = l + 1000000000; }
        trace l;

        string t = "x";
        for (int k = 1; k < 6; k++) { t = t + k; }
        trace t;

        int sum = 0;
        for (int k = 0; k < 10; k++) { sum += k; field++; }
        trace sum + " " + field;

        int top = 2147483646;
        for (int k = 0; k < 1; k++) { top++; }
        trace top;

        int lo = -2147483647;
        int lo2 = lo - 1;
        try { trace lo2 / -1; } catch (Exception e) { trace lo2 + " " + e.Message; }

        int m7 = 0 - 7;
        string r = (7 / 2) + " " + (m7 / 2) + " " + (7 % 3) + " " + (m7 % 3);
        trace r;
        int a = 5;
        bool b1 = a * 2 < 11;
        bool b2 = a - 6 >= 0;
        trace b1;
        trace b2;

        int w = 0;
        int j = 0;
        while (j < 4) { w = w + j * 2; j++; }
        trace w;

        List<int> xs = new List<int>();
        for (int k = 0; k < 50; k++) { xs.Add(k * 3); }
        int ls = 0;
        for (int k = 0; k < xs.Count; k++) { ls = ls + xs[k] % 7; }
        foreach (int x in xs) { ls += x; }
        trace ls;
        int lb = 2147483000;
        int seen = 0;
        try { foreach (int x in xs) { seen++; lb = lb + x; } } catch (Exception e) { trace "list at " + seen + " " + lb; }
        try { for (int k = 0; k <= xs.Count; k++) { ls = ls + xs[k]; } } catch (Exception e) { trace "index " + ls; }

        List<int> ys = new List<int>();
        int yb = 2147483640;
        try { for (int k = 0; k < 20; k++) { ys.Add(yb + k); } } catch (Exception e) { trace "added " + ys.Count; }
        try { foreach (int y in ys) { ys.Add(y); } } catch (Exception e) { trace "changed " + ys.Count + " " + e.Message; }

        int mm = 0;
        for (int k = 0 - 5; k < 5; k++) { mm = mm + Math.Max(k, 0) - Math.Min(k, 2) + Math.Abs(k); }
        trace mm;
        int mn = 0 - 2147483646;
        try { for (int k = 0; k < 3; k++) { mn = Math.Abs(mn - k) * (0 - 1); } } catch (Exception e) { trace "abs " + mn + " " + e.Message; }

        int big2 = 2147483600;
        int n2 = 0;
        try { while (n2 < 100) { big2 += 7; n2++; } } catch (Exception e) { trace "at " + n2 + " " + big2; }
    }
}
