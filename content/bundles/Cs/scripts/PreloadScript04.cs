// Localised texts with a fallback.
class PreloadScript04 {
    public DynScirptBehaviour dsb;
    public GameObject gameObject;
    public static string Msg(string key) {
        string s = Main.gData.GetMsg(key);
        if (s == null || s == "") return key;
        return s;
    }
}
