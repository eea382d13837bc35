// Double arithmetic: midpoint-rule integration of 4 / (1 + x*x) over [0, 1].
class Program {
    public static void Main() {
        int n = 2000000;
        double h = 1.0 / n;
        double sum = 0.0;
        for (int i = 0; i < n; i++) {
            double x = (i + 0.5) * h;
            sum = sum + 4.0 / (1.0 + x * x);
        }
        double pi = sum * h;
        int result = (int)(pi * 100000000.0);
        trace result;
    }
}
