// exit: 1
// stderr: 入口方法不存在:Program.Main
class Other { public static void Main() { } }
