// The player's levels and the experience each one needs.
class PreloadScript02 {
    public DynScirptBehaviour dsb;
    public GameObject gameObject;
    public static int ExpForLevel(int level) {
        int lv = PreloadScript01.Clamp(level, 1, 100);
        return lv * lv * 50 + lv * 100;
    }
}
