// Host collections by generic keyword: Dictionary<string,List<int>>, foreach over a
// Dictionary (KeyValuePair), a Hashtable (DictionaryEntry) and an ArrayList, indexer
// writes, compound assignment through an indexer stored back, nested indexers.
// expect: a=3 n2
// expect: b=7 n1
// expect: True
// expect: 2
// expect: 2
// expect: 1
// expect: two
// expect: 1
// expect: s
// expect: 2.5
// expect: ab
// expect: z
// expect: 14
// expect: 6
// expect: 9
class Program {
    public static void Main() {
        Dictionary<string,List<int>> bag = new Dictionary<string,List<int>>();
        bag["a"] = new List<int>();
        bag["a"].Add(1);
        bag["a"].Add(2);
        List<int> lb = new List<int>();
        lb.Add(7);
        bag.Add("b", lb);
        foreach (KeyValuePair<string,List<int>> kv in bag) {
            int sum = 0;
            foreach (int v in kv.Value) sum += v;
            trace kv.Key + "=" + sum + " n" + kv.Value.Count;
        }
        trace bag.ContainsKey("a");
        trace bag.Count;
        Hashtable h = new Hashtable();
        h["x"] = 1;
        h[2] = "two";
        int n = 0;
        foreach (DictionaryEntry e in h) n++;
        trace n;
        trace h["x"];
        trace h[2];
        ArrayList al = new ArrayList();
        al.Add(1); al.Add("s"); al.Add(2.5);
        foreach (var x in al) trace x;
        List<string> names = new List<string>();
        names.Add("b"); names.Add("a");
        names.Sort();
        trace names[0] + names[1];
        names[0] = "z";
        trace names[0];
        int[] arr = new int[]{3, 4};
        arr[1] += 10;
        trace arr[1];
        List<int> li = new List<int>();
        li.Add(1);
        li[0] += 5;
        trace li[0];
        bag["a"][0] = 9;
        trace bag["a"][0];
    }
}
