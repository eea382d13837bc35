// exit: 1
// stderr: (VKScript)类型未注册:Foo[]
// stderr: 无法识别的数组::Foo [ ] a
class Foo { }
class Program {
    public static void Main() { Foo[] a; }
}
