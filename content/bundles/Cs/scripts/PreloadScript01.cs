// Numbers and texts the other classes share.
class PreloadScript01 {
    public DynScirptBehaviour dsb;
    public GameObject gameObject;
    public static int Clamp(int v, int lo, int hi) {
        if (v < lo) return lo;
        if (v > hi) return hi;
        return v;
    }
    public static string Pad2(int v) {
        if (v < 10) return "0" + v;
        return "" + v;
    }
}
