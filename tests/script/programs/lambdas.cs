// expect: 6
class Program {
    public static void Main() {
        List<int> m = new List<int>();
        m.Add(4); m.Add(1); m.Add(6);
        m.Sort((int a, int b) => { return b - a; });
        trace m[0];
    }
}
