// Behaviour the downloaded scripts rely on, kept as it is.
// x++ yields the new value:
// expect: 2
// a return inside try does not leave the method (try answers nothing):
// expect: 2
// the conditional groups to the left:
// expect: 10
// ! takes the first operand of what follows: !(a && b) is (!a) && b:
// expect: False
class Program {
    static int F() {
        try { return 1; } catch (Exception e) { }
        return 2;
    }
    public static void Main() {
        int i = 1;
        trace i++;
        trace F();
        bool c = true;
        trace c ? true : false ? 10 : 20;
        bool a = false; bool b = false;
        trace !(a && b);
    }
}
