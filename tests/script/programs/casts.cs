// expect: 3
// expect: 3
// expect: n3
// expect: 2.5
// expect: 7
// expect: null
class Program {
    public static void Main() {
        double d = 3.75;
        int i = (int)d;
        trace i;
        double e = (double)i;
        trace e;
        trace "n" + i;
        float f = 2.5f;
        trace f;
        object o = 7;
        int back = (int)o;
        trace back;
        string t = o as string;
        trace t;
    }
}
