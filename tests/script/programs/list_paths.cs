// List members and foreach as a list runs them, errors included.
// expect: invocation Index was out of range. Must be non-negative and less than the size of the collection.
// expect: Parameter name: index
// expect: invocation Index was out of range. Must be non-negative and less than the size of the collection.
// expect: Parameter name: index
// expect: modified Collection was modified; enumeration operation may not execute.
// expect: 3 2
// expect: a
// expect: null
// expect: 0 1 2
// expect: x
// expect: 1
// expect: 0
// expect: 4
// expect: invocation Object of type 'System.String' cannot be converted to type 'System.Int32'.
class Program {
    public static void Main() {
        List<int> l = new List<int>();
        l.Add(1); l.Add(2); l.Add(3);
        int i = 3;
        try { int v = l[i]; } catch (TargetInvocationException e) { trace "invocation " + e.InnerException.Message; }
        i = -1;
        try { int v = l[i]; } catch (TargetInvocationException e) { trace "invocation " + e.InnerException.Message; }
        try { foreach (int v in l) { if (v == 2) l.Add(4); } } catch (InvalidOperationException e) { trace "modified " + e.Message; }
        int n = 0;
        foreach (int v in l) { n = n + 1; if (v == 2) break; }
        trace l.Count - 1 + " " + n;
        List<string> s = new List<string>();
        s.Add("a"); s.Add(null);
        foreach (string t in s) trace t;
        ArrayList al = new ArrayList();
        trace al.Add(5) + " " + al.Add("x") + " " + al.Add(null);
        trace al[1];
        l.Clear();
        trace l.Count + 1;
        foreach (int v in l) trace "none";
        trace l.Count;
        l.Add(4);
        foreach (var v in l) trace v;
        try { l.Add("q"); } catch (TargetInvocationException e) { trace "invocation " + e.InnerException.Message; } catch (ArgumentException e) { trace "invocation " + e.Message; }
    }
}
