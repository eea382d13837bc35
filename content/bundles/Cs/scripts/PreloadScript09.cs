// Daily activity points.
class PreloadScript09 {
    public DynScirptBehaviour dsb;
    public GameObject gameObject;
    public static int Points(List<int> done) {
        int sum = 0;
        foreach (int d in done) sum = sum + d;
        return sum;
    }
}
