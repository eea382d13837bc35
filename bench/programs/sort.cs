// List.Sort of 10,000 ints with a script comparison.
class Program {
    public static void Main() {
        int check = 0;
        for (int r = 0; r < 3; r++) {
            List<int> list = new List<int>();
            int seed = r + 1;
            for (int i = 0; i < 10000; i++) {
                seed = (seed * 75 + 74) % 65537;
                list.Add(seed);
            }
            list.Sort((a, b) => { return a - b; });
            for (int i = 0; i < 10000; i++) {
                check = check + (list[i] % 100) * (i % 7);
            }
        }
        trace check;
    }
}
