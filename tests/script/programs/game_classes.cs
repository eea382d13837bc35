// A class hierarchy as game scripts write it: a subclass redeclares fields and methods by
// name (classes are flat), calls through a base variable, an interface or `object` reach the
// instance's own class, a subclass lists the interface itself to convert to it, a static
// counter shared by both constructors (no base constructor runs) and a static initialiser.
// expect: Actor actor
// expect: Hero hero Lv.5
// expect: Hero hero Lv.5
// expect: hero acts 5
// expect: actor acts
// expect: actor acts
// expect: hero acts 5
// expect: 2
// expect: T1
// expect: Hero hero Lv.5
// expect: True
// expect: False
interface IUnit { void Act(); }
class Actor : IUnit {
    public string name = "actor";
    public int hp = 10;
    public static int count = 0;
    public static string tag = "T" + 1;
    public Actor() { Actor.count++; }
    public string Describe() { return "Actor " + name; }
    public void Act() { trace "actor acts"; }
}
class Hero : Actor, IUnit {
    public string name = "hero";
    public int level = 5;
    public Hero() { Actor.count++; }
    public string Describe() { return "Hero " + name + " Lv." + level; }
    public void Act() { trace "hero acts " + level; }
}
class Program {
    public static void Main() {
        Actor a = new Actor();
        Hero h = new Hero();
        Actor ah = h;
        trace a.Describe();
        trace h.Describe();
        trace ah.Describe();
        IUnit u = h;
        u.Act();
        u = a;
        u.Act();
        List<IUnit> units = new List<IUnit>();
        units.Add(a); units.Add(h);
        foreach (IUnit x in units) x.Act();
        trace Actor.count;
        trace Actor.tag;
        object o = h;
        trace o.Describe();
        trace h == ah;
        trace a == h;
    }
}
