// List<int>: append, index, count and foreach.
class Program {
    public static void Main() {
        int check = 0;
        for (int r = 0; r < 3; r++) {
            List<int> list = new List<int>();
            for (int i = 0; i < 100000; i++) {
                list.Add(i);
            }
            int sum = 0;
            for (int i = 0; i < list.Count; i++) {
                sum = sum + list[i] % 1000;
            }
            foreach (int v in list) {
                sum = sum + v % 10;
            }
            check = check + sum % 1000003 + list.Count;
        }
        trace check;
    }
}
