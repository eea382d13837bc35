// Loops over double, float and int locals with the numeric rules (15 and 7 digits, decimal
// arithmetic, the nearest double back), printed to the last bit: locals defined in the round,
// compound assignments and x++ brought back to their type, unary minus and comparisons, a
// long variable, statements and a step that give way, one that gives way after a local of the
// round was defined (the round runs again from its start), and a local that is defined already.
// Expected lines are the node route's.
// expect: 3141.59273692305 3.14159273692305
// expect: 10 0.9
// expect: 12 129.746262
// expect: 5.25 -4.5
// expect: 12.53
// expect: 12345.681703703747
// expect: 7 0.45724737082762
// expect: 1
// expect: 50.5
// expect: 4.9999999999998437
// expect: 1.5 True False True
// expect: 1000.5 57
// expect: 2 200000.25
// expect: 2
// exit: 1
// stderr: run error: System.Exception: System.Double:z已经定义过
// stderr: V:seen=<System.Double>57
// stderr: V:acc3=<System.Double>200000.25
// stderr: V:rounds=<System.Int32>2
// stderr: V:zs=<System.Double>0
// stderr: <Vusk>:line(132-132)double z = 2.0 * i 
// stderr: <Vusk>:line(132-133)double z = 2.0 * i ; zs = zs + z 
class Program {
    static string R(double d) { return d.ToString("R"); }
    static string F(float d) { return d.ToString("R"); }
    public static void Main() {
        int n = 1000;
        double h = 1.0 / n;
        double sum = 0.0;
        for (int i = 0; i < n; i++) {
            double x = (i + 0.5) * h;
            sum = sum + 4.0 / (1.0 + x * x);
        }
        trace R(sum) + " " + R(sum * h);
        int count = 0;
        double last = 0.0;
        for (double x = 0.0; x < 1.0; x += 0.1) {
            count++;
            last = x;
        }
        trace count + " " + R(last);
        float f = 1f;
        int grow = 0;
        while (f < 100f) {
            f = f * 1.5f;
            grow++;
        }
        trace grow + " " + F(f);
        double d = 0.25;
        float e = 0.5f;
        for (int i = 0; i < 5; i++) {
            d++;
            e--;
        }
        trace R(d) + " " + F(e);
        double acc = 0.0;
        for (int i = 0; i < 7; i++) {
            double y = -(i * 0.3) * 2.0;
            acc = acc + -y;
            acc -= 0.01;
        }
        trace R(acc);
        double big = 12345.678;
        for (int i = 1; i < 4; i++) {
            double tiny = 0.000000000000000001 * i;
            big = big + tiny;
            big = big * 1.0000001;
        }
        trace R(big);
        double v = 1000.0;
        int steps = 0;
        while (v > 1.0) {
            v = v / 3.0;
            steps++;
        }
        trace steps + " " + R(v);
        float g = 0f;
        for (int i = 0; i < 20; i++) {
            g += 0.1f;
            g -= 0.05f;
        }
        trace F(g);
        long l = 3;
        double m = 0.5;
        for (int i = 0; i < 4; i++) m = m * l + 0.25;
        trace R(m);
        double third = 0.0;
        for (int i = 0; i < 30; i++) {
            double q = 1.0 / 3.0;
            third = third + q;
            third = third - q * 0.5;
        }
        trace R(third);
        double s2 = 0.0;
        for (int i = 0; i < 3; i++) {
            double w = i * 0.5;
            s2 = s2 + w;
        }
        trace R(s2) + " " + (s2 == 1.5) + " " + (s2 <= 1.4) + " " + (-s2 < -1.0);
        double acc2 = 1000.5;
        double seen = 0.0;
        for (int i = 0; i < 6; i++) {
            double p = i * 0.5;
            seen = seen + p;
            acc2 = acc2 + p * 0.0000000000000000001234567;
            seen = seen * 2.0;
        }
        trace R(acc2) + " " + R(seen);
        double seen2 = 0.0;
        double acc3 = 200000.25;
        for (double t = 10.5; t < 30.0; t += 0.0000000000000000000000000001) {
            seen2 = seen2 + 1.0;
            acc3 = acc3 + 0.0000000000000000001234567 * seen2;
            t = t + 10.0;
        }
        trace R(seen2) + " " + R(acc3);
        int rounds = 0;
        for (double t = 10.5; t < 30.0; t += 0.0000000000000000000000000001) {
            rounds++;
            t = t + 10.0;
        }
        trace rounds;
        double z = 1.0;
        double zs = 0.0;
        for (int i = 0; i < 2; i++) {
            double z = 2.0 * i;
            zs = zs + z;
        }
    }
}
