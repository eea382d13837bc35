// expect: circle 3
// expect: square 4
// expect: True
interface IShape { string Name(); int Size(); }
class Circle : IShape {
    public string Name() { return "circle"; }
    public int Size() { return 3; }
}
class Square : IShape {
    public string Name() { return "square"; }
    public int Size() { return 4; }
}
class Program {
    public static void Main() {
        List<IShape> shapes = new List<IShape>();
        shapes.Add(new Circle());
        shapes.Add(new Square());
        foreach (IShape s in shapes) trace s.Name() + " " + s.Size().ToString();
        object o = new Circle();
        trace o is IShape;
    }
}
