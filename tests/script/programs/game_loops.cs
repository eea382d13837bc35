// Loops over host collections holding script instances, with `var`, Keys and Values, the
// characters of a text, a lambda as a sort comparison, arrays, null tests.
// A compound assignment to a member writes through the member table of the object cell's
// type and does not switch to the instance's own class: items[0].price += 5 (a List element
// typed object) and o.price += 1 leave the field as it was, while a variable of the class
// (first.price += 5) and a plain assignment (o.price = 40) write it.
// expect: gold:5
// expect: gem:2
// expect: gold
// expect: gem
// expect: 5
// expect: 2
// expect: a
// expect: b
// expect: 50
// expect: shield
// expect: 30
// expect: 35
// expect: 35
// expect: 40
// expect: 123
// expect: 4
// expect: 3
// expect: True
// expect: True
// expect: v=null
class Item { public string name; public int price; public Item(string n, int p) { name = n; price = p; } }
class Program {
    public static void Main() {
        Dictionary<string,int> d = new Dictionary<string,int>();
        d["gold"] = 5; d["gem"] = 2;
        foreach (var kv in d) trace kv.Key + ":" + kv.Value;
        foreach (string k in d.Keys) trace k;
        foreach (int v in d.Values) trace v;
        foreach (char ch in "ab") trace ch;
        List<Item> items = new List<Item>();
        items.Add(new Item("sword", 30));
        items.Add(new Item("shield", 20));
        int sum = 0;
        foreach (Item it in items) sum += it.price;
        trace sum;
        trace items[1].name;
        items[0].price += 5;
        trace items[0].price;
        Item first = items[0];
        first.price += 5;
        trace items[0].price;
        object o = first;
        o.price += 1;
        trace first.price;
        o.price = 40;
        trace first.price;
        List<int> nums = new List<int>();
        nums.Add(3); nums.Add(1); nums.Add(2);
        nums.Sort((a, b) => { return a - b; });
        trace nums[0] + "" + nums[1] + nums[2];
        int[] grid = new int[3];
        grid[2] = 4;
        trace grid[0] + grid[2];
        trace grid.Length;
        Item none = null;
        trace none == null;
        if (none != null) trace "bad";
        string msg = null;
        trace msg == null;
        trace "v=" + msg;
    }
}
