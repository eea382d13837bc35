// The network receiver's script (object "ProcessNetwork"): the game server's JSON replies,
// the tables the game reads after the bundles, and the hand-over to the main scene.
class NetworkScript {
    public DynScirptBehaviour dsb;
    public GameObject gameObject;
    public int replies = 0;
    public bool entered = false;
    public bool finished = false;

    public void OnScriptStart() {
        Logger.LogInfo("NetworkScript: started");
    }

    // Every JSON reply of the game server that carries no error.
    public void ReceiveNetData(Hashtable data) {
        replies = replies + 1;
        if (data == null) return;
        if (data.ContainsKey("cmd")) Logger.LogInfo("NetworkScript: reply " + replies + " cmd=" + data["cmd"]);
        else Logger.LogInfo("NetworkScript: reply " + replies);
    }

    // The tables of the CSV bundle the game reads itself.
    public void loadCsv() {
        Main.gData.loadCsv("ST_ChargeShop", "id");
        Main.gData.LoadConstValues("ST_ValueConst");
        Logger.LogInfo("NetworkScript: tables loaded, charge item 1 is " + Main.gData.GetCsvString("ST_ChargeShop", "1", "name"));
    }

    // The main scene is in: the player data is taken, the loading panel may finish.
    public void OnEnterMainSence() {
        if (entered) return;
        entered = true;
        DynObject account = new DynObject(DynObjectDataType.DT_ALL);
        account.SetString("server", Main.ServerName);
        account.SetInt("serverId", Main.ServerId);
        Main.gData.SetObject("Account", account);
        Main.gData.SetInt("KaiFuDataInitFinish", 1);
        PanelDownloadAndLoading.waittingDataSynFromServer = false;
        Logger.LogInfo("NetworkScript: entered the main scene on " + Main.ServerName);
    }

    // Called every frame until the login scene is gone; acts once.
    public void OnEnterMainSenceFinal() {
        if (finished) return;
        finished = true;
        Main.gData.SetInt("CsLoadState", 0);
        Main.heartbeatTimeout = 5;
        Main.idleTime = 0;
        Main.heartbeatInterval = Main.gData.GetConstInt("HeartbeatSeconds");
        if (Main.heartbeatInterval <= 0) Main.heartbeatInterval = 1;
        Logger.LogInfo("NetworkScript: in the game, heartbeat every " + Main.heartbeatInterval + " s");
    }
}
