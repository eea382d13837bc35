// expect: 6
// expect: 7
// expect: 12
// expect: rethrown
class Program {
    public static void Main() {
        List<int> m = new List<int>();
        m.Add(4); m.Add(1); m.Add(6);
        m.Sort((int a, int b) => { return b - a; });
        trace m[0];
        int total = 0;
        IntAction add = (int v) => { total = total + v; };
        add(3);
        add(4);
        trace total;
        int k = 3;
        IntFunc times = (int x) => { return x * k; };
        trace times(4);
        try {
            try { throw new Exception("inner"); } catch (Exception e) { throw; }
        } catch (Exception e2) {
            trace "rethrown";
        }
    }
}
