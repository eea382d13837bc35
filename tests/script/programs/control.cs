// expect: found 3
// expect: 4
// expect: neg
// expect: done
class Program {
    static int Find(List<int> l, int want) {
        for (int i = 0; i < l.Count; i++) {
            if (l[i] == want) { return i; }
        }
        return -1;
    }
    static string Sign(int v) {
        if (v < 0) return "neg";
        return "pos";
    }
    public static void Main() {
        List<int> l = new List<int>();
        for (int i = 0; i < 5; i++) l.Add(i * 2);
        trace "found " + Find(l, 6).ToString();
        int n = 0;
        while (true) {
            n++;
            if (n >= 4) break;
        }
        trace n;
        trace Sign(-2);
        trace "done"; // a line comment
    }
}
