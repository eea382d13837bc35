// The main screen's panel (template name "PanelMainMenu", class by ST_SpecialPrefabAndCS).
class MainMenuScript {
    public DynScirptBehaviour dsb;
    public GameObject gameObject;
    public float shown = 0;

    public void OnScriptStart() {
        Transform t = gameObject.transform.Find("Right/LabelServer");
        if (t != null) {
            UILabel l = t.GetComponent("UILabel") as UILabel;
            if (l != null) l.text = Main.ServerId + Main.gData.GetMsg("MSG_LOGIN_SERVER_AREA") + " " + Main.ServerName;
        }
        Logger.LogInfo("MainMenuScript: main screen shown");
    }

    public void Update(float dt) {
        shown = shown + dt;
    }
}
