// Static methods that only compute on ints and bools give what the nodes give: recursion,
// bools, loops, the conditional, extra arguments, and the failures (overflow deep in a
// recursion, division by zero, the call depth limit) with the nodes' messages.
// expect: 6765
// expect: True
// expect: True
// expect: False
// expect: 243
// expect: 14
// expect: 5050
// expect: -3,-12,2
// expect: 55
// expect: 500
// expect: fact: 类型int不支持运算符*
// expect: deep
// exit: 1
// stderr: run error: System.NotSupportedException: 类型int不支持运算符/
// stderr: DumpValue:(int_functions.cs)Program:Inv
// stderr: V:n=<System.Int32>0
// stderr: DumpValue:(int_functions.cs)Program:Main
// stderr: DumpStack:(int_functions.cs)Program:Inv
// stderr: <Vusk>:line(52-52)100 / n 
// stderr: <Vusk>:line(52-52)return 100 / n 
// stderr: DumpStack:(int_functions.cs)Program:Main
// stderr: <Vusk>:line(68-68)Inv ( 0 
// stderr: <Vusk>:line(68-68)trace Inv ( 0 ) 
// stderr: <Vusk>:line(56-68)trace Fib ( 20 ) ; trace IsEven ..."deep" ; } trace Inv ( 0 ) 
class Program {
    static int Fib(int n) {
        if (n < 2) { return n; }
        return Fib(n - 1) + Fib(n - 2);
    }
    static bool IsEven(int n) { if (n == 0) { return true; } return IsOdd(n - 1); }
    static bool IsOdd(int n) { if (n == 0) { return false; } return IsEven(n - 1); }
    static int Pow(int b, int e) {
        int r = 1;
        for (int i = 0; i < e; i++) { r = r * b; }
        return r;
    }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Sum(int n) {
        int s = 0;
        int i = 0;
        while (i <= n) { s += i; i++; }
        return s;
    }
    static int Pick(bool a, bool b, int x) {
        if (a && !b || x > 10) { return -x; }
        return x % 7;
    }
    static int Down(int n) { if (n == 0) { return 0; } return Down(n - 1) + 1; }
    static int Inv(int n) { return 100 / n; }
    static int Fact(int n) { if (n <= 1) { return 1; } return n * Fact(n - 1); }

    public static void Main() {
        trace Fib(20);
        trace IsEven(10);
        trace IsOdd(7);
        trace IsEven(3);
        trace Pow(3, 5);
        trace Clamp(15, 0, 10) + Clamp(0 - 5, 0, 10) + Clamp(4, 0, 10);
        trace Sum(100);
        trace Pick(true, false, 3) + "," + Pick(false, false, 12) + "," + Pick(false, true, 9);
        trace Fib(10, 99);
        trace Down(500);
        try { trace Fact(13); } catch (Exception e) { trace "fact: " + e.Message; }
        try { trace Down(5000); } catch (Exception e) { trace "deep"; }
        trace Inv(0);
    }
}
