// A host enum: values read as static members, casts both ways, comparison by value, text
// of a value, enum keys in a dictionary. An enum converted to any other type goes through its
// underlying int (an object variable holds the int 1, a long cast gives the int); enums have
// no arithmetic operator methods, so e + 1 is not supported.
// expect: Water
// expect: 1
// expect: Wind
// expect: True
// expect: True
// expect: False
// expect: 1
// expect: True
// expect: 类型Element不支持运算符+
// expect: el Water
// expect: wind
// expect: Water
// expect: water branch
// expect: 1
class Program {
    public static void Main() {
        Element e = Element.Water;
        trace e;
        int n = (int)e;
        trace n;
        Element w = (Element)2;
        trace w;
        trace e == Element.Water;
        trace e != Element.Fire;
        Element f = Element.Fire;
        trace f == e;
        object o = e;
        trace o;
        trace o is Element;
        try { trace e + 1; } catch (NotSupportedException x) { trace x.Message; }
        trace "el " + e;
        Dictionary<Element,string> names = new Dictionary<Element,string>();
        names[Element.Wind] = "wind";
        trace names[w];
        trace e.ToString();
        if (e == Element.Water) trace "water branch";
        long l = (long)e;
        trace l;
    }
}
