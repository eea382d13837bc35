// The boot script: carried behind the login picture, compiled into the pool's first
// environment, shown as the panel "TestBgMap". It compiles the classes of the script bundle
// when the pool asks for them, and reports the bundle settled ("CsLoadState" 0) once the ten
// preload classes are in.
class TestBgMap {
    public DynScirptBehaviour dsb;
    public GameObject gameObject;
    public int compiled = 0;

    public void OnScriptStart() {
        Logger.LogInfo("TestBgMap: boot script started");
    }

    public void OnScriptEnable() {
        Logger.LogInfo("TestBgMap: enabled");
    }

    // Compiles one class of the script bundle (its text asset of the same name).
    public void LoadScript(string name) {
        AssetBundle ab = ResourceManager.GetAssetBundle(ResourceManager.BundleType.Cs);
        if (ab == null) {
            Logger.LogWarning("TestBgMap: no script bundle yet for " + name);
            return;
        }
        VKS_Environment env = ForTestScript.envs[0];
        if (!env.HasType(name)) {
            TextAsset ta = ab.LoadAsset(name) as TextAsset;
            if (ta == null) {
                Logger.LogError("TestBgMap: the script bundle has no " + name);
                return;
            }
            Dictionary<string,IList<Token>> project = new Dictionary<string,IList<Token>>();
            project.Add(name + ".cs", env.ParserToken(ta.text));
            env.Project_Compile(project, false);
            if (!env.HasType(name)) {
                Logger.LogError("TestBgMap: " + name + " did not compile");
                return;
            }
            compiled = compiled + 1;
        }
        ForTestScript.AddLoadedScript(name, env, false);
    }

    // While the bundle settles (state 1): the first four preload classes, then state 0.
    public void Update(float dt) {
        if (Main.gData.GetInt("CsLoadState", 0) != 1) return;
        if (ResourceManager.GetAssetBundle(ResourceManager.BundleType.Cs) == null) return;
        LoadScript("PreloadScript01");
        LoadScript("PreloadScript02");
        LoadScript("PreloadScript03");
        LoadScript("PreloadScript04");
        if (ForTestScript.IsReady) {
            Main.gData.SetInt("CsLoadState", 0);
            Logger.LogInfo("TestBgMap: scripts ready, " + compiled + " compiled");
        }
    }
}
