// Dictionary<string,int>: insert, membership test and lookup by string key.
class Program {
    public static void Main() {
        Dictionary<string,int> d = new Dictionary<string,int>();
        for (int i = 0; i < 50000; i++) {
            d["k" + i.ToString()] = i;
        }
        int sum = 0;
        for (int i = 0; i < 100000; i++) {
            int k = i % 60000;
            string key = "k" + k.ToString();
            if (d.ContainsKey(key)) {
                sum = sum + d[key] % 100;
            }
        }
        trace sum + d.Count;
    }
}
