// Battle power from attributes.
class PreloadScript06 {
    public DynScirptBehaviour dsb;
    public GameObject gameObject;
    public static int Power(int attack, int defence, int hp) {
        return attack * 2 + defence + hp / 10;
    }
}
