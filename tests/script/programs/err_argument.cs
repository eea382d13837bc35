// An argument that does not compile is never left out of the call.
// exit: 1
// stderr: 表达式编译失败
class Program {
    static int Two(int a, int b) { return a + b; }
    public static void Main() { trace Two(1, else); }
}
