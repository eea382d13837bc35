// Scripts reach the UI types by name: enumerations, statics, the loaders, components.
// expect: Effect 7
// expect: 10 24
// expect: 3 50
// expect: done
class Program {
    public static void Main() {
        trace BundleType.Effect + " " + (int)BundleType.Effect;
        trace PanelWait.fTimeout + " " + RenderTextureRoot.maxCount;
        PanelWait.fTimeout = 3;
        trace PanelWait.fTimeout + " " + PanelOffsetIphoneX.fOffset;
        ResourceManager.ClearCsAB(true);
        trace "done";
    }
}
