// Marks the preload set complete.
class PreloadScript10 {
    public DynScirptBehaviour dsb;
    public GameObject gameObject;
    public static bool Loaded() {
        return true;
    }
}
