// Errors from host calls arrive as the platform's invocation reports them, and the
// type tests answer by conversion, not by class.
// A host call on a null receiver: the invocation's missing-target error.
// expect: target Non-static method requires a target.
// An error inside the invoked member comes wrapped; the original is the inner error.
// expect: invocation The given key was not present in the dictionary.
// expect: inner caught
// expect: invocation ArgumentException
// A method called on a null script instance runs without an instance:
// expect: hi
// and a field read in it is an undefined name:
// expect: 值n没有定义过
// but through an interface variable the null instance is the null-reference error:
// expect: null ref
// `is` and `as` through an object cell: the object adapter hands the value to any script class.
// expect: True
// expect: True
// expect: abc
// Through the class's own cell or a string cell the answer is the class's conversion.
// expect: not implemented
// expect: True
// expect: null
// expect: False
interface IShape { void Hi(); }
class Shape : IShape { public int n; public void Hi() { trace "hi"; } public void Show() { trace n; } }
class Circle : Shape { }
class Square : Shape { }
class Program {
    public static void Main() {
        string str = null;
        try { trace str.Length; } catch (NullReferenceException e) { trace "null ref"; } catch (TargetException e) { trace "target " + e.Message; }
        Dictionary<string,int> d = new Dictionary<string,int>();
        try { int v = d["x"]; } catch (KeyNotFoundException e) { trace "not found"; } catch (TargetInvocationException e) { trace "invocation " + e.InnerException.Message; }
        try {
            try { int w = d["y"]; } catch (TargetInvocationException e) { throw e.InnerException; }
        } catch (KeyNotFoundException k) { trace "inner caught"; }
        try { d.Add("a", 1); d.Add("a", 2); } catch (TargetInvocationException e) { if (e.InnerException is ArgumentException) trace "invocation ArgumentException"; }
        Shape sh = null;
        sh.Hi();
        try { sh.Show(); } catch (Exception e) { trace e.Message; }
        IShape ish = null;
        try { ish.Hi(); trace "ran"; } catch (NullReferenceException e) { trace "null ref"; }
        object o = new Circle();
        trace o is Square;
        object s = "abc";
        trace s is Program;
        trace s as Program;
        Circle c = new Circle();
        try { trace c is Square; } catch (NotImplementedException e) { trace "not implemented"; }
        trace c is Shape;
        string t = "abc";
        trace t as Program;
        trace t is Program;
    }
}
