// Generic types are named by keyword and closed on demand.
// expect: 2
// expect: b
// expect: 3
class Program {
    public static void Main() {
        Dictionary<string,List<int>> d = new Dictionary<string,List<int>>();
        List<int> l = new List<int>();
        l.Add(1); l.Add(2);
        d["a"] = l;
        trace d["a"].Count;
        List<string> names = new List<string>();
        names.Add("a"); names.Add("b");
        trace names[1];
        List<List<int>> nested = new List<List<int>>();
        nested.Add(l);
        nested[0].Add(3);
        trace l.Count;
    }
}
