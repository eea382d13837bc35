// String.Format with three arguments: a number, another, a text.
class Program {
    public static void Main() {
        int total = 0;
        for (int i = 0; i < 20000; i++) {
            string s = string.Format("{0}-{1}:{2}", i, i * 3, "ab");
            total = total + s.Length;
        }
        trace total;
    }
}
