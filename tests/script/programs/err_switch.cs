// The language has no switch statement: it is a compile error with its position, never
// silently skipped (scripts write if / else chains).
// exit: 1
// stderr: 无法识别的表达式::switch ( k )
// stderr: err_switch.cs:10-13
// stderr: compile failed
class Program {
    public static void Main() {
        string k = "b";
        switch (k) {
            case "a": trace "A"; break;
            default: trace "D"; break;
        }
    }
}
