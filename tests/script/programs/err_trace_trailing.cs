// trace (a) * b would drop "* b": it does not compile.
// exit: 1
// stderr: 无法识别的表达式::trace ( x + 3 ) * b
class Program {
    public static void Main() { int x = 1; int b = 2; trace (x + 3) * b; }
}
