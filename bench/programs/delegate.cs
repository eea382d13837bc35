// A lambda stored in a local variable of a host delegate type (IntFunc: int -> int, defined by
// the benchmark), called in a loop.
class Program {
    public static void Main() {
        IntFunc f = (int x) => { return x * 2 + 1; };
        int sum = 0;
        for (int i = 0; i < 2000000; i++) {
            sum = sum + f(i % 100);
        }
        trace sum;
    }
}
