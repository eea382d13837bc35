// An error in the middle of an int loop: the variables as they stood and the nodes that led to it.
// exit: 1
// stderr: run error: System.NotSupportedException: 类型int不支持运算符/
// stderr: DumpValue:(err_int_loop.cs)Program:Main
// stderr: V:q=<System.Int32>22
// stderr: V:k=<System.Int32>0
// stderr: DumpStack:(err_int_loop.cs)Program:Main
// stderr: <Vusk>:line(17-17)12 / k 
// stderr: <Vusk>:line(17-17)q + 12 / k 
// stderr: <Vusk>:line(17-17)q = q + 12 / k 
// stderr: <Vusk>:line(16-18)for ( int k = 3 ; k ...= q + 12 / k ; } 
// stderr: <Vusk>:line(15-19)int q = 0 ; for ( int ...+ 12 / k ; } trace q 
class Program {
    public static void Main() {
        int q = 0;
        for (int k = 3; k > -3; k--) {
            q = q + 12 / k;
        }
        trace q;
    }
}
