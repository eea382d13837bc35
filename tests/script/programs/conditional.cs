// The conditional groups to the left: a ? b : c ? d : e is (a ? b : c) ? d : e.
// expect: 1
// expect: 2
// expect: 10
class Program {
    public static void Main() {
        int r = true ? 1 : 2;
        trace r;
        int s = false ? 1 : 2;
        trace s;
        bool c = true;
        int q = c ? true : false ? 10 : 20;
        trace q;
    }
}
