// Server clock helpers.
class PreloadScript03 {
    public DynScirptBehaviour dsb;
    public GameObject gameObject;
    public static string Clock(int seconds) {
        int s = seconds % 60;
        int m = (seconds / 60) % 60;
        int h = seconds / 3600;
        return PreloadScript01.Pad2(h) + ":" + PreloadScript01.Pad2(m) + ":" + PreloadScript01.Pad2(s);
    }
}
