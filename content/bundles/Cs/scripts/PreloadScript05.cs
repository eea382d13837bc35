// The bag: slot counts.
class PreloadScript05 {
    public DynScirptBehaviour dsb;
    public GameObject gameObject;
    public static int FreeSlots(int used) {
        int size = Main.gData.GetConstInt("BagSize");
        if (size <= 0) size = 60;
        return PreloadScript01.Clamp(size - used, 0, size);
    }
}
