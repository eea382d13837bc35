// expect: 0
// expect: 1
// expect: 3
// expect: w3
// expect: d1
// expect: d2
// expect: sum 45
// expect: i0j0
// expect: i1j0
// expect: i1j1
class Program {
    public static void Main() {
        for (int i = 0; i < 10; i++) {
            if (i == 2) continue;
            if (i > 3) break;
            trace i;
        }
        int w = 0;
        while (w < 3) w++;
        trace "w" + w.ToString();
        int d = 0;
        do { d++; trace "d" + d.ToString(); } while (d < 2);
        int sum = 0;
        for (int k = 0; k < 10; k++) sum += k;
        trace "sum " + sum.ToString();
        for (int i = 0; i < 2; i++)
            for (int j = 0; j <= i; j++)
                trace "i" + i.ToString() + "j" + j.ToString();
    }
}
