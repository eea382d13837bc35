// expect: 5
// expect: 9
class Item {
    public int Count { get; set; }
    public int Weight;
}
class Program {
    public static void Main() {
        Item it = new Item();
        it.Count = 5;
        trace it.Count;
        it.Weight = 4;
        it.Weight += 5;
        trace it.Weight;
    }
}
