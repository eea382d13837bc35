// Inventory lists the way game code keeps them: sorted by a comparison, searched with
// predicates, shown as a padded table, with dates of acquisition.
// expect: Name      | Lv |  Price
// expect: ----------+----+-------
// expect: Axe       |  3 |  12.50
// expect: Bow       |  7 |   8.25
// expect: Sword     | 12 | 105.00
// expect: Wand      | 12 |  99.90
// expect: first over 10: Sword
// expect: cheap: 2
// expect: all named: True
// expect: names: Axe, Bow, Sword, Wand
// expect: total 225.65
// expect: sold 1, left 3
// expect: expires 2024-03-01 (Friday), in 2 days
// expect: log [0003] [Axe]
class Item {
    public string name;
    public int level;
    public double price;
    public Item(string n, int l, double p) { name = n; level = l; price = p; }
}
class Program {
    public static void Main() {
        List<Item> bag = new List<Item>();
        bag.Add(new Item("Wand", 12, 99.9));
        bag.Add(new Item("Bow", 7, 8.25));
        bag.Add(new Item("Sword", 12, 105.0));
        bag.Add(new Item("Axe", 3, 12.5));
        bag.Sort((a, b) => {
            if (a.level != b.level) return a.level - b.level;
            return string.Compare(a.name, b.name);
        });
        trace "Name".PadRight(10) + "| Lv |  Price";
        trace new string('-', 10) + "+----+-------";
        foreach (Item it in bag) {
            trace string.Format("{0,-10}| {1,2} | {2,6:F2}", it.name, it.level, it.price);
        }
        Item high = bag.Find((Item it) => { return it.level > 10; });
        trace "first over 10: " + high.name;
        trace "cheap: " + bag.FindAll((Item it) => { return it.price < 20; }).Count;
        trace "all named: " + bag.TrueForAll((Item it) => { return it.name.Length > 0; });
        List<string> names = new List<string>();
        bag.ForEach((Item it) => { names.Add(it.name); });
        trace "names: " + string.Join(", ", names.ToArray());
        double total = 0;
        foreach (Item it in bag) total = total + it.price;
        trace "total " + total.ToString("F2");
        int sold = bag.RemoveAll((Item it) => { return it.price > 100; });
        trace "sold " + sold + ", left " + bag.Count;
        DateTime got = new DateTime(2024, 2, 28, 9, 0, 0);
        DateTime expires = got.AddDays(2);
        trace "expires " + expires.ToString("yyyy-MM-dd") + " (" + expires.DayOfWeek + "), in " + expires.Subtract(got).Days + " days";
        trace string.Format("log [{0:D4}] [{1}]", bag[0].level, bag[0].name);
    }
}
