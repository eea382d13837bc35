// int x, y; cannot be placed: the block fails instead of dropping the rest.
// exit: 1
// stderr: 无法识别的表达式:
class Program {
    public static void Main() { int x, y; trace "never"; }
}
