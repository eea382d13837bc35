// exit: 1
// stderr: compile error: Program:成员重复定义:F@line5
class Program {
    static void F() { }
    static void F() { }
    public static void Main() { }
}
