// Saved by an editor that starts the file with a byte order mark.
// expect: 3
class Program {
    public static void Main() { trace(1 + 2); }
}
