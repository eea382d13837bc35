// Two server replies merge into one group of records; accessors, the name sort, CSV cells,
// the value bag, hashes and the errors scripts catch.
// expect: 2 3
// expect: 4 2 True
// expect: 3
// expect: a b c
// expect: c b a
// expect: Hero Two 20 3
// expect: 2 False
// expect: 25:01:01 1B2M2Y8AsgTpgAmY7PhCfg==
// expect: null key True
// expect: bad index True
// expect: 7 mapped
// expect: 3 0
class Program {
    public static void Main() {
        GlobalData g = Main.gData;
        Hashtable first = (Hashtable)JsonCodec.Decode("{\"heroes\":[{\"RPCNetID\":\"1,1\",\"ClassID\":5,\"SortName\":\"b\",\"lv\":3},{\"RPCNetID\":\"1,2\",\"ClassID\":5,\"SortName\":\"a\",\"lv\":7}]}");
        DynNetGroup group = new DynNetGroup(first, "heroes");
        DynNetObject hero = group.GetChild(0);
        trace group.Count + " " + hero.GetInt("lv", 0);

        Hashtable second = (Hashtable)JsonCodec.Decode("{\"heroes\":[{\"RPCNetID\":\"1,1\",\"ClassID\":5,\"lv\":4,\"PRCMask\":\"1,3\"},{\"RPCNetID\":\"1,3\",\"ClassID\":5,\"SortName\":\"c\",\"lv\":1}]}");
        DynNetGroup reply = new DynNetGroup(second, "heroes");
        for (int i = 0; i < reply.Count; i++) {
            DynNetObject r = reply.GetChild(i);
            bool known = false;
            for (int j = 0; j < group.Count; j++) if (group.GetChild(j) == r) known = true;
            if (!known) group.Add(r);
        }
        trace hero.GetInt("lv", 0) + " " + hero.GetRpcMasks().Count + " " + hero.HasRpcMask(3);
        trace group.Count;

        List<DynNetObject> list = new List<DynNetObject>();
        for (int i = 0; i < group.Count; i++) list.Add(group.GetChild(i));
        DynNetObject.SortListByNameAsc(list);
        trace list[0].GetString("SortName", "") + " " + list[1].GetString("SortName", "") + " " + list[2].GetString("SortName", "");
        DynNetObject.SortListByNameDesc(list);
        trace list[0].GetString("SortName", "") + " " + list[1].GetString("SortName", "") + " " + list[2].GetString("SortName", "");

        g.loadCsv("ST_Hero", "id");
        List<int> skills = g.GetCsvIntList("ST_Hero", "2", "skills");
        trace g.GetCsvString("ST_Hero", "1", "name") + " " + g.GetCsvString("ST_Hero", "2", "name") + " " + g.GetCsvInt("ST_Hero", "2", "power") + " " + skills.Count;

        DynObject bag = DynObject.NewInstance(DynObjectDataType.DT_ALL);
        bag.SetInt("flags", 2);
        trace bag.GetInt("flags", 0) + " " + bag.getMask("flags", 1);
        trace GlobalData.FormatHMS(90061) + " " + Encrypt.MD5Base64("");

        try { g.SetInt(null, 1); } catch (TargetInvocationException e) { trace "null key " + (e.InnerException is ArgumentNullException); }
        try { group.GetChild(-1); } catch (TargetInvocationException e) { trace "bad index " + (e.InnerException is ArgumentOutOfRangeException); }
        g.SetInt("hp", 7);
        trace g.GetInt("hp", 0) + " " + GlobalData.MapIntKey("hp");
        trace GlobalData.NewStringArray(3).Length + " " + g.gServerList.Count;
    }
}
