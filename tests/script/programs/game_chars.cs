// Characters and increments: char ++ and += come back as char, char minus char is an int,
// int ++ past the maximum fails and leaves the variable, byte 255 ++ keeps the int 256 it
// computed (the conversion back to byte gives up and hands the value on unchanged).
// expect: 2147483647
// expect: b
// expect: d
// expect: 类型int不支持运算符+
// expect: 2147483647
// expect: 256
// expect: A
// expect: 25
// expect: B
class Program {
    public static void Main() {
        trace int.MaxValue;
        char c = 'a';
        c++;
        trace c;
        c += 2;
        trace c;
        int i = 2147483647;
        try { i++; } catch (Exception e) { trace e.Message; }
        trace i;
        byte b = 255;
        b++;
        trace b;
        char up = (char)('a' - 32);
        trace up;
        int code = 'z' - 'a';
        trace code;
        string bs = (char)66 + ""; trace bs;
    }
}
