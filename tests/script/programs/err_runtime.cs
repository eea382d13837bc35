// A run error reports the message and the script stack.
// expect: before
// exit: 1
// stderr: run error:
// stderr: DumpStack:
// stderr: Program:Main
class Program {
    static int Div(int a, int b) { return a / b; }
    public static void Main() {
        trace "before";
        trace Div(1, 0);
    }
}
