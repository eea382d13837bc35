// The grouping rules of the language, as the scripts were written against them.
// expect: 3
// expect: -5
// expect: -4
// expect: 9
// expect: 14
// expect: 20
// expect: False
// expect: True
// expect: 2
// expect: 4294967295
// expect: -1
// expect: 1.5
// expect: .
class Program {
    public static void Main() {
        int a = 10; int b = 4; int c = 3;
        trace a - b - c;          // (a - b) - c
        int x = 2; int y = 3;
        trace -x + y;             // -(x + y)
        trace -x + 1 - 3;         // ((-x) + 1) - 3
        trace a - 1;
        trace x + b * c;
        int p = (x + 3) * b;
        trace p;
        bool t = true; bool f = false;
        trace !t && f;            // (!t) && f
        trace !(t == f);          // (!t) == f
        int i = 1;
        i++;
        trace i;
        long big = 4294967296;
        trace big - 1;
        trace 4294967295;         // the int -1
        trace 1.5;
        trace '.';
    }
}
