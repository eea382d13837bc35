// Numbers in text and arithmetic by the numeric table: concatenation groups to the left,
// doubles print with 15 digits, char arithmetic gives int, int overflow and division by zero
// fail (no wrap-around), out-of-range casts give null, casts truncate toward zero,
// uint + short stays uint. Storing back into a variable converts by the platform's
// conversion, which rounds (x += 2.7 on 5 gives 8), and a result out of the variable's range
// is kept as it came (short 32767 ++ holds 32768).
// expect: Lv.5 1.5
// expect: x0.10.2
// expect: 0.3
// expect: 0.333333333333333
// expect: 1E+20
// expect: 2.5!
// expect: 2
// expect: 2.5
// expect: -1
// expect: 98
// expect: 195
// expect: b
// expect: c=b
// expect: 2147483648
// expect: overflow caught
// expect: div caught
// expect: null
// expect: 3
// expect: -3
// expect: TrueFalse
// expect: nulla
// expect: 0,1,2,
// expect: 6
// expect: True
// expect: 5
// expect: True
// expect: 类型int不支持运算符*
// expect: 类型long不支持运算符+
// expect: 类型double不支持运算符/
// expect: 300
// expect: 32768
// expect: 8
class Program {
    public static void Main() {
        int level = 5;
        trace "Lv." + level + " " + 1.5;
        trace "x" + 0.1 + 0.2;
        trace 0.1 + 0.2;
        trace 1.0 / 3;
        trace 100000000000000000000.0 * 1.0;
        trace 2.5f + "!";
        trace 10 / 4;
        trace 10 / 4.0;
        trace -7 % 2;
        trace 'a' + 1;
        trace 'a' + 'b';
        char c = (char)('a' + 1);
        trace c;
        trace "c=" + c;
        long big = 2147483647;
        trace big + 1;
        int m = 2147483647;
        try { trace m + 1; } catch (Exception e) { trace "overflow caught"; }
        try { trace 1 / 0; } catch (Exception e) { trace "div caught"; }
        object b3 = (byte)300; trace b3;
        int i1 = (int)3.99; trace i1;
        double nd = -3.99; int i2 = (int)nd; trace i2;
        trace "" + true + false;
        trace null + "a";
        string s = "";
        for (int i = 0; i < 3; i++) s += i + ",";
        trace s;
        trace s.Length;
        trace 5 is double;
        uint ui = 3; short sh = 2;
        var r = ui + sh;
        trace r;
        trace 65 == 65.0;
        try { trace m * 2; } catch (Exception e) { trace e.Message; }
        long lmax = 9223372036854775807;
        try { trace lmax + 1; } catch (Exception e) { trace e.Message; }
        try { trace 1.0 / 0; } catch (Exception e) { trace e.Message; }
        byte b1 = 200; byte b2 = 100;
        trace b1 + b2;
        short sh2 = 32767;
        sh2++;
        trace sh2;
        int x = 5;
        x += 2.7;
        trace x;
    }
}
