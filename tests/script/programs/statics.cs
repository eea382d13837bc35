// expect: 2
// expect: 7
// expect: 5
// expect: 3
// expect: 10
class Config {
    public static int level = 1;
    public static int Bump() { level++; return level; }
}
class Program {
    public static void Main() {
        trace Config.Bump();
        Config.level = 7;
        trace Config.level;
        trace Math.Max(2, 5);
        trace Math.Abs(-3);
        Config.level += 3;
        trace Config.level;
    }
}
