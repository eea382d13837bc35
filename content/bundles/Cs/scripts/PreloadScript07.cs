// Charge shop rows.
class PreloadScript07 {
    public DynScirptBehaviour dsb;
    public GameObject gameObject;
    public static string ItemName(int id) {
        return Main.gData.GetCsvString("ST_ChargeShop", "" + id, "name");
    }
}
