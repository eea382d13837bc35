// JSON through the registered codec: objects decode to Hashtable, arrays to ArrayList,
// numbers to double; a cast of an object cell holding a double to int gives null (the
// object type hands over only what already is an int), Convert does the conversion; a
// decode error arrives wrapped in the invocation error.
// expect: hero
// expect: 3
// expect: 1.5
// expect: 3
// expect: 6
// expect: null
// expect: True
// expect: {"name":"hero","lv":3,"items":[1,2,3],"hp":1.5}
// expect: {"a":1}
// expect: null
// expect: bad json True
class Program {
    public static void Main() {
        object o = JsonCodec.Decode("{\"name\":\"hero\",\"lv\":3,\"items\":[1,2,3],\"hp\":1.5}");
        Hashtable d = (Hashtable)o;
        trace d["name"];
        trace d["lv"];
        trace d["hp"];
        ArrayList items = (ArrayList)d["items"];
        trace items.Count;
        int sum = 0;
        foreach (object it in items) sum += Convert.ToInt32(it);
        trace sum;
        object first = items[0];
        int viaCast = (int)first;
        trace viaCast;
        trace first is double;
        trace JsonCodec.Encode(d);
        Dictionary<string,int> m = new Dictionary<string,int>();
        m["a"] = 1;
        trace JsonCodec.Encode(m);
        trace JsonCodec.Encode(null);
        try { JsonCodec.Decode("{bad"); } catch (TargetInvocationException e) { trace "bad json " + (e.InnerException is FormatException); }
    }
}
