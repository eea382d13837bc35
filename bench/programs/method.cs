// Instance methods of a script class called in a loop; the methods read and write a field.
class Counter {
    int total = 0;

    public void Add(int v) {
        total = total + v;
    }

    public int Get() {
        return total;
    }
}

class Program {
    public static void Main() {
        Counter c = new Counter();
        for (int i = 0; i < 1000000; i++) {
            c.Add(i % 10);
        }
        trace c.Get();
    }
}
