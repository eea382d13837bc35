// exit: 1
// stderr: 继承关系循环
// A base list that leads back to the class is refused instead of making the class own itself.
class A : B { }
class B : A { }
class Program {
    public static void Main() { trace("unreachable"); }
}
