// expect: abcabcabc
// expect: 9
// expect: ABC
// expect: x=1,y=2
class Program {
    public static void Main() {
        string s = "";
        for (int i = 0; i < 3; i++) s += "abc";
        trace s;
        trace s.Length;
        trace "abc".ToUpper();
        int x = 1; int y = 2;
        trace "x=" + x.ToString() + ",y=" + y.ToString();
    }
}
