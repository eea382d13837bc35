// A method whose body does not compile fails the project compile.
// exit: 1
// stderr: 无法识别的表达式:
// stderr: at err_failed_body.cs:7
// stderr: compile failed
class Program {
    static void Broken() { int x = ; }
    public static void Main() { trace "never"; }
}
