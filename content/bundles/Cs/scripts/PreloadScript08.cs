// Chat channel names.
class PreloadScript08 {
    public DynScirptBehaviour dsb;
    public GameObject gameObject;
    public static string Channel(int c) {
        if (c == 0) return "world";
        if (c == 1) return "guild";
        return "private";
    }
}
