// expect: 3
// expect: 6
// expect: one=1
// expect: two=2
// expect: 2
// expect: 30
class Program {
    public static void Main() {
        List<int> l = new List<int>();
        l.Add(1); l.Add(2); l.Add(3);
        trace l.Count;
        int s = 0;
        foreach (int v in l) s += v;
        trace s;
        Dictionary<string,int> d = new Dictionary<string,int>();
        d["one"] = 1;
        d.Add("two", 2);
        foreach (KeyValuePair<string,int> kv in d) trace kv.Key + "=" + kv.Value.ToString();
        trace d.Count;
        int[] arr = new int[] { 10, 20 };
        trace arr[0] + arr[1];
    }
}
