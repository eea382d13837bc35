// A lambda in a host delegate variable called by name: argument cells, conversions, result cells,
// failures and the next call after them, a combined delegate, the swallowing parameterless shape,
// and a static method reference in the same kind of variable.
// expect: 12
// expect: 104
// expect: 4
// expect: 105
// expect: 3
// expect: 4
// expect: 195
// expect: conv Object of type 'System.String' cannot be converted to type 'System.Int32'.
// expect: count Parameter count mismatch.
// expect: count0 Parameter count mismatch.
// expect: wrapped bad 7
// expect: again Exception has been thrown by the target of an invocation.
// expect: 0
// expect: rec Exception has been thrown by the target of an invocation.
// expect: 0
// expect: none Specified argument was out of the range of valid values.
// expect: Parameter name: index
// expect: 9
// expect: cast Specified cast is not valid.
// expect: null
// expect: clash System.Int32:z已经定义过
// expect: clash System.Int32:z已经定义过
// expect: 101
// expect: after quiet
// expect: 5
// expect: 42
// expect: 13
// expect: 8
// expect: method neg
// expect: 22
// expect: mconv Object of type 'System.String' cannot be converted to type 'System.Int32'.
// expect: 196
// stderr: System.Exception: swallowed
class Program {
    static int seen = 0;
    static int Twice(int x) { if (x < 0) throw new Exception("neg"); return x * 2; }
    public static void Main() {
        IntFunc f = (int x) => { return x * 2 + 1; };
        trace f(2) + f(3);
        int y = 4;
        IntFunc bump = (int x) => { x = x + 100; return x; };
        trace bump(y);
        trace y;
        trace bump(y + 1);
        int k = 3;
        IntFunc getk = (int x) => { return k; };
        int r = getk(0);
        r = r + 1;
        trace k;
        trace r;
        trace f('a');
        try { trace f("s"); } catch (Exception e) { trace "conv " + e.Message; }
        try { trace f(1, 2); } catch (Exception e) { trace "count " + e.Message; }
        try { trace f(); } catch (Exception e) { trace "count0 " + e.Message; }
        IntFunc bad = (int x) => { throw new Exception("bad " + x.ToString()); };
        try { bad(7); } catch (TargetInvocationException e) { trace "wrapped " + e.InnerException.Message; }
        try { bad(8); } catch (Exception e) { trace "again " + e.Message; }
        IntFunc rec = null;
        rec = (int n) => { if (n <= 0) return 0; return rec(n - 1) + 1; };
        trace rec(0);
        try { trace rec(2); } catch (TargetInvocationException e) { trace "rec " + e.InnerException.Message; }
        trace rec(0);
        IntFunc none = () => { return 5; };
        try { trace none(1); } catch (TargetInvocationException e) { trace "none " + e.InnerException.Message; }
        IntFunc two = (int a, int b) => { return a; };
        trace two(9);
        IntFunc text = (int x) => { return "t"; };
        try { trace text(1); } catch (TargetInvocationException e) { trace "cast " + e.InnerException.Message; }
        IntFunc nul = (int x) => { return null; };
        trace nul(1);
        int z = 1;
        IntFunc clash = (int z) => { return z; };
        for (int c = 0; c < 2; c++) {
            try { trace clash(2); } catch (TargetInvocationException e) { trace "clash " + e.InnerException.Message; }
        }
        IntFunc both = f;
        both += bump;
        trace both(1);
        VoidAction quiet = () => { throw new Exception("swallowed"); };
        quiet();
        trace "after quiet";
        IntAction count = (int v) => { seen = seen + v; };
        count(5);
        trace seen;
        IntFunc untyped = (x) => { return x + 1; };
        trace untyped(41);
        IntFunc self = (int x) => { return x; };
        trace self(6) + self(7);
        IntFunc twice = Twice;
        trace twice(4);
        try { twice(-1); } catch (TargetInvocationException e) { trace "method " + e.InnerException.Message; }
        trace twice(5) + twice(6);
        try { trace twice("s"); } catch (Exception e) { trace "mconv " + e.Message; }
        trace twice('b');
    }
}
