// Host (library) static methods called in a loop.
class Program {
    public static void Main() {
        int sum = 0;
        for (int i = 0; i < 500000; i++) {
            sum = sum + Math.Max(i % 100, 50) - Math.Min(i % 7, 3);
        }
        trace sum;
    }
}
