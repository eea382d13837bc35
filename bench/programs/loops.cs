// Nested integer loops with arithmetic on locals.
class Program {
    public static void Main() {
        int sum = 0;
        for (int i = 0; i < 2000; i++) {
            for (int j = 0; j < 2000; j++) {
                sum = sum + (i * j + j) % 7;
            }
        }
        trace sum;
    }
}
