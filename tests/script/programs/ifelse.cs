// expect: b
// expect: c
// expect: inner-else
// expect: chain2
class Program {
    static void Pick(int n) {
        if (n == 1) trace "a";
        else if (n == 2) trace "b";
        else trace "c";
    }
    public static void Main() {
        Pick(2);
        Pick(5);
        bool a = true; bool b = false;
        if (a) if (b) { trace "inner"; } else { trace "inner-else"; }
        int v = 2;
        if (v == 1) { trace "chain1"; }
        // a comment between the branch and else
        else { trace "chain2"; }
    }
}
