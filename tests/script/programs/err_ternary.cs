// exit: 1
// stderr: compile error: 三元表达式异常PUNCTUATION|?|
class Program {
    public static void Main() { int a = 1; int b = a > 0 ? 1; }
}
