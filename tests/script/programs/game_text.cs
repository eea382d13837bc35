// Text and host helpers as game scripts use them: a static initialiser calling a static
// method, string methods (Split takes a char array: there is no params expansion), static
// string helpers, Parse, number formats, Math, List methods, status texts built from ints,
// float and double arithmetic printed with their own digit counts.
// expect: 42
// expect: 3
// expect: b
// expect: a-b-c
// expect: 2
// expect: b,c
// expect: True
// expect: 3/4
// expect: 43
// expect: 12.35
// expect: 7
// expect: 2.5
// expect: 2
// expect: True
// expect: 2
// expect: 1
// expect: 9
// expect: True
// expect: A,B,C
// expect: True
// expect: x|
// expect: 71
// expect: HP 30/100 (30%)
// expect: 0.3
// expect: 0.3
// expect: 2.5
// expect: 9.1
class Program {
    static int total = Program.Seed() + 1;
    static int Seed() { return 41; }
    public static void Main() {
        trace Program.total;
        string s = "a,b,c";
        string[] parts = s.Split(new char[]{','});
        trace parts.Length;
        trace parts[1];
        trace s.Replace(",", "-");
        trace s.IndexOf("b");
        trace s.Substring(2, 3);
        trace string.IsNullOrEmpty("");
        trace string.Format("{0}/{1}", 3, 4);
        trace int.Parse("42") + 1;
        double dv = 12.345; trace dv.ToString("F2");
        trace Math.Max(3, 7);
        trace Math.Abs(-2.5);
        trace Math.Floor(2.7);
        List<int> l = new List<int>();
        l.Add(3); l.Add(1); l.Add(2);
        trace l.Contains(2);
        l.Remove(3);
        trace l.Count;
        trace l.IndexOf(2);
        l.Insert(0, 9);
        trace l[0];
        trace "ab" == "a" + "b";
        trace s.ToUpper();
        trace s.StartsWith("a,");
        trace "  x ".Trim() + "|";
        int seven = 7; trace seven.ToString() + 1;
        int hp = 30; int maxhp = 100;
        trace "HP " + hp + "/" + maxhp + " (" + (hp * 100 / maxhp) + "%)";
        double pct = hp * 1.0 / maxhp;
        trace pct;
        float fl = 0.1f;
        trace fl * 3;
        trace 1.5 + 1;
        trace 10 - 0.9;
    }
}
