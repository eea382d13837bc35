// expect: a
// expect: 1
// expect: 3
// expect: k
// expect: v
class Program {
    public static void Main() {
        ArrayList al = new ArrayList();
        al.Add("a");
        al.Add(1);
        foreach (object o in al) trace o;
        trace al.Count - 0 + 1;
        Hashtable h = new Hashtable();
        h["k"] = "v";
        foreach (DictionaryEntry e in h) { trace e.Key; trace e.Value; }
    }
}
