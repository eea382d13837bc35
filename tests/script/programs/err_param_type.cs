// exit: 1
// stderr: compile error: Program:不可识别的函数头参数:PUNCTUATION|(|
class Program {
    static void F(Foo x) { }
    public static void Main() { }
}
