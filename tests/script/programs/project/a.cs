// The first file uses a class the second declares.
// expect: from B 42
class Program {
    public static void Main() {
        Helper h = new Helper();
        trace "from B " + h.Value().ToString();
    }
}
