// expect: caught null
// expect: caught arg
// expect: after
// expect: thrown boom
class Box { public void Poke() { } }
class Program {
    public static void Main() {
        try {
            throw new NullReferenceException();
        } catch (NullReferenceException e) {
            trace "caught null";
        }
        try {
            throw new ArgumentException("bad");
        } catch (NullReferenceException e) {
            trace "wrong";
        } catch (ArgumentException e) {
            trace "caught arg";
        }
        trace "after";
        try {
            throw new Exception("boom");
        } catch (Exception e) {
            trace "thrown " + e.Message;
        }
    }
}
