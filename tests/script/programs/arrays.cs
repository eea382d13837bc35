// expect: 3
// expect: 0
// expect: 6
// expect: 99
class Program {
    public static void Main() {
        int[] a = new int[3];
        trace a.Length;
        trace a[1];
        int[] b = new int[] { 1, 2, 3 };
        int s = 0;
        foreach (int v in b) s += v;
        trace s;
        b[2] = 99;
        trace b[2];
    }
}
