// exit: 1
// stderr: compile error: An item with the same key has already been added
class Program {
    static void F() { }
    static void F() { }
    public static void Main() { }
}
