// expect: 2
// expect: 11
// expect: 6
// expect: 15
// expect: 3
// expect: 7
class Point {
    public int x;
    public static int made = 0;
    public Point() { made++; }
    public void Move() { this.x = this.x + 1; }
}
class Program {
    public static void Main() {
        Point p = new Point();
        p.x++;
        p.Move();
        trace p.x;
        p.x += 9;
        trace p.x;
        Point.made++;
        Point q = new Point();
        trace Point.made * 2;
        int[] a = new int[] { 5, 4 };
        a[0] += 10;
        trace a[0];
        var v = 3;
        trace v;
        List<int> l = new List<int>();
        l.Add(4);
        l[0] += 3;
        trace l[0];
    }
}
