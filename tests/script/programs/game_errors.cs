// Error handling the way game scripts write it: throw new Exception("x"), catch by a base
// class, the first matching clause wins, errors from nested script calls.
// expect: caught x
// expect: base ArgumentException
// expect: system Value cannot be null.
// expect: first clause
// expect: nested deep
// expect: after
// expect: rethrown outer
// expect: 7 is caught as text
// An error made without a message carries its class's own default message:
// expect: Exception of type 'System.Exception' was thrown.
// expect: The given key was not present in the dictionary.
// expect: empty
class Loader {
    public void Load(string path) {
        if (path == null) throw new ArgumentNullException();
        if (path == "") throw new ArgumentException("empty");
        Deep(3);
    }
    void Deep(int n) {
        if (n == 0) throw new InvalidOperationException("deep");
        Deep(n - 1);
    }
}
class Program {
    public static void Main() {
        try { throw new Exception("x"); } catch (Exception e) { trace "caught " + e.Message; }
        Loader l = new Loader();
        try { l.Load(""); } catch (ArgumentNullException e) { trace "wrong"; } catch (Exception e) { trace "base ArgumentException"; }
        try { l.Load(null); } catch (SystemException e) { trace "system " + e.Message; }
        try { l.Load(null); } catch (ArgumentException e) { trace "first clause"; } catch (ArgumentNullException e) { trace "exact"; }
        try { l.Load("p"); } catch (InvalidOperationException e) { trace "nested " + e.Message; }
        trace "after";
        try {
            try { throw new Exception("outer"); } catch (NullReferenceException e) { trace "wrong"; }
        } catch (Exception e2) { trace "rethrown " + e2.Message; }
        try { throw 7; } catch (Exception e) { if (e.Message == "<System.Int32>7") trace "7 is caught as text"; }
        trace new Exception().Message;
        trace new KeyNotFoundException().Message;
        if (new Exception("").Message == "") trace "empty";
    }
}
