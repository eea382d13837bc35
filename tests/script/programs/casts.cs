// expect: 2.5
// expect: 7
// expect: null
class Program {
    public static void Main() {
        float f = 2.5f;
        trace f;
        object o = 7;
        int back = (int)o;
        trace back;
        string t = o as string;
        trace t;
    }
}
