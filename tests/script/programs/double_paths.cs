// Double and float results to the last bit ("R" text), through the numeric rules: operands
// rounded to 15 (float: 7) digits, computed as decimals, the nearest double back. Signed
// zeros, a quotient on a midpoint between doubles, long and int operands, tiny and huge
// values, operand failures; whole trees run at once and giving way mid-tree.
// expect: 0.3 0.02 0.1 0.5 0.33333333333333331
// expect: 0 0 0 0 0
// expect: 9007199254740992 9007199254740992 9007199254740994 3.5 3
// expect: 3.1 0.0333333351 0.3 True False 0.7
// expect: 1 True 8310515.2218978 1187216 -3 True
// expect: 1.23456789E-15 0 1E+28 1E+28 4.1152263E-16
// expect: w6 w5 0.006666666666666 1.0000000000000093 4E+27 -333333335
// expect: 类型int不支持运算符*
// expect: 类型double不支持运算符*
// expect: 类型double不支持运算符*
class Program {
    static string R(double d) { return d.ToString("R"); }
    static string F(float d) { return d.ToString("R"); }
    public static void Main() {
        double a = 0.1;
        double b = 0.2;
        trace R(a + b) + " " + R(a * b) + " " + R(b - a) + " " + R(a / b) + " " + R(1.0 / 3);
        trace R(-5.0 + 5.0) + " " + R(5.0 - 5.0) + " " + R(0.0 * -3.0) + " " + R(0.0 / -2.0) + " " + R(-(0.0));
        long big = 9007199254740993;
        trace R(big / 1.0) + " " + R(big * 1.0) + " " + R(big + 0.5) + " " + R(7 / 2.0) + " " + R(2.999999999999999 + 0);
        float f = 0.1f;
        float g = 3f;
        trace F(f + g) + " " + F(f / g) + " " + R(f + 0.2) + " " + (f == 0.1) + " " + (f < 0.1) + " " + F(f * 7);
        double s = 0.0;
        for (int i = 0; i < 10; i++) s += 0.1;
        double t = 1.0;
        for (int i = 0; i < 30; i++) t = t * 1.7 + 0.01;
        trace R(s) + " " + (s == 1.0) + " " + R(t) + " " + (int)(t / 7) + " " + (int)(-3.99) + " " + (t > 1000000.0);
        double x = 123456.789;
        for (int i = 0; i < 5; i++) x = x / 10000.0;
        double y = 100000000000000000000.0;
        y = y * 100000000.0;
        trace R(x) + " " + R(x * x) + " " + R(y) + " " + R(y - 1) + " " + R(x / 3);
        // Trees run as one program, giving way to the operators mid-tree: an int overflow,
        // a text operand, a quotient the short route declines, a result too big for it.
        int n2 = 2000000000;
        string w = "w";
        double q = 2.5;
        trace w + (q * 2 + 1) + " " + (w + q * 2) + " " + R((q + 1) * (q - 1) / (q * q) - q / 3) + " " + R(q * x * 3 + 1) + " " + R(y / q + 7) + " " + R(n2 / 3 * 2.5 - n2);
        try {
            trace R(n2 * 2 + q);
        } catch (Exception e) {
            trace e.Message;
        }
        try {
            trace R(q * y * y + 1);
        } catch (Exception e) {
            trace e.Message;
        }
        try {
            trace R(y * y);
        } catch (Exception e) {
            trace e.Message;
        }
    }
}
