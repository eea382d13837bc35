// A lone '&' is reported with its position; nothing after it is lost silently.
// exit: 1
// stderr: 无法识别的符号:UNKNOWN|&|
// stderr: @line7
class Program {
    public static void Main() {
        int a = 1 & 2;
        trace a;
    }
}
