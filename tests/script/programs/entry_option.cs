// entry: Other.Start
// expect: started
class Other { public static void Start() { trace "started"; } }
