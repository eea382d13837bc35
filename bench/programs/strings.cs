// String building by concatenation of a few thousand short pieces.
class Program {
    public static void Main() {
        int total = 0;
        for (int r = 0; r < 20; r++) {
            string s = "";
            for (int i = 0; i < 3000; i++) {
                s = s + i.ToString() + ",";
            }
            total = total + s.Length;
        }
        trace total;
    }
}
