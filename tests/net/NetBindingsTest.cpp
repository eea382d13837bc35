// The network classes' members called from scripts: results, and the errors a script gets
// for null objects, wrong arrays, ranges and argument lists.
#include <gtest/gtest.h>

#include <sstream>

#include "NetFixture.h"
#include "net/MiddleFilter.h"
#include "net/NetBindings.h"
#include "net/ServiceConnection.h"
#include "platform/reflect/HostType.h"
#include "script/RegHelper_Type.h"
#include "script/ScriptRunner.h"
#include "script/VKS_Environment.h"

namespace gs {
namespace {

// Names under which the rows' scripts reach the network classes. A row that uses a further host
// class needs its name here, unless the script environment knows it already.
const char* const kKeywords[] = {"FileAES", "PacketAES", "CRC", "AHuffman", "MiddleFilter", "RPCManager",
                                 "PacketBuff", "RPCHeader", "RPCContext", "SessionID", "RPCNetID", "RPCMask",
                                 "ServiceConnection", "NetGroup", "NetObject", "Player", "MessageService", "KvoChat"};

// Handed to ScriptRunner as a hook that fills a script environment. A name without a host type,
// one the environment already knows and one for which no script type can be made are passed over
// silently, so a missing binding shows up later as a failing row and not here.
void RegisterNetKeywords(VKS_Environment& env) {
    for (const char* k : kKeywords)
        if (const HostType* t = HostType::Find(String(k)))
            if (!env.GetTypeByKeywordQuiet(String(k)))
                if (auto made = RegHelper_Type::MakeType(t, String(k))) env.RegType(made);
}

// One script and the output it must give. Rows run in one process share the static state behind
// the bindings, such as the send queue, the object registry and IsReconnect. Rows that touch it
// therefore put it back: the queue is cleared before and after counting, the object is
// unregistered and the flag is set to false again. A new row has to do the same, or the result of
// another row may depend on the order in which they run.
struct Row {
    const char* name;
    // Placed inside a try block, so a body may end in a call that fails. What it traced before the
    // failure stays in the output and belongs in the expected text.
    const char* body;       // statements of Main
    // Compared exactly, with a newline after each trace. The sizes follow from the wire widths.
    // The scalar row adds 4 for the int, 1 for the byte, 6 for "ab" (a 2-byte count and two 2-byte
    // characters), 1 for the bool, 2, 8, 8 and 4, which makes 34. A net id takes 1 + 4 bytes and a
    // mask 16, so the record row ends at cursor 21. A net object is its 2-byte class id plus these
    // 21, so writing it twice gives 46.
    const char* expected;   // trace lines
};

// A failing call shows as "err" and the class of what the member raised.
const Row kRows[] = {
    {"net id fields and validity",
     "RPCNetID id = new RPCNetID((byte)3, (uint)7); trace id.srvId + \" \" + id.objId + \" \" + id.IsValid();"
     "trace new RPCNetID().IsValid();",
     "3 7 True\nFalse\n"},
    {"net id takes two arguments or none", "RPCNetID id = new RPCNetID((byte)3);", "err\n"},
    {"scalar writers move size and cursor",
     "PacketBuff b = new PacketBuff(); b.Write(1); b.Write((byte)2); b.Write(\"ab\"); b.Write(true);"
     "b.Write((ushort)1); b.Write((long)2); b.Write(1.5); b.Write((float)1.5); trace b.GetSize() + \" \" + b.GetCursor();",
     "34 34\n"},
    {"bytes of a frame, little-endian",
     "PacketBuff b = new PacketBuff(); b.Write(258); byte[] d = b.GetData(); trace d.Length + \" \" + d[0] + \" \" + d[1];",
     "4 2 1\n"},
    {"a record written and read back",
     "PacketBuff b = new PacketBuff(); RPCNetID a = new RPCNetID((byte)9, (uint)300); a.Write(b);"
     "RPCMask m = new RPCMask(); m.low = (ulong)5; m.Write(b); b.SetCursor((ushort)0);"
     "RPCNetID r = new RPCNetID(); r.Read(b); RPCMask n = new RPCMask(); n.Read(b);"
     "trace r.srvId + \" \" + r.objId + \" \" + n.IsUpdated((ushort)2) + \" \" + n.IsUpdated((ushort)1) + \" \" + b.GetCursor();",
     "9 300 True False 21\n"},
    {"a writer past the capacity", "PacketBuff b = new PacketBuff((ushort)4); b.Write((long)1);", "err IndexOutOfRangeException\n"},
    {"a byte array: length, then the bytes",
     "PacketBuff b = new PacketBuff(); byte[] d = new byte[3]; d[2] = (byte)7; b.Write(d); byte[] o = b.GetData();"
     "trace b.GetSize() + \" \" + o[0] + \" \" + o[6];",
     "7 3 7\n"},
    {"a byte array that is null", "PacketBuff b = new PacketBuff(); byte[] n = null; b.Write(n);", "err ArgumentNullException\n"},
    {"request header and size",
     "PacketBuff b = new PacketBuff(); b.WritePackHeader((ushort)35037); b.WritePackSize(); byte[] d = b.GetData();"
     "trace b.GetSize() + \" \" + d[0] + \" \" + b.header.RPCID;",
     "22 22 35037\n"},
    {"CRC of a range",
     "byte[] d = new byte[9]; for (int i = 0; i < 9; i++) d[i] = (byte)(49 + i); trace CRC.CRC32(d, 0, 9);",
     "3421780262\n"},
    {"CRC past the array", "byte[] d = new byte[9]; CRC.CRC32(d, 0, 10);", "err ArgumentOutOfRangeException\n"},
    {"CRC of something not bytes", "int[] d = new int[9]; CRC.CRC32(d, 0, 1);", "err ArgumentException\n"},
    {"packet cipher round trip",
     "byte[] d = new byte[32]; d[0] = (byte)5; d[20] = (byte)6; PacketAES.Encrypt(d, (ushort)32, (uint)305419896);"
     "bool changed = d[0] != 5 || d[20] != 6; PacketAES.Decrypt(d, (ushort)32, (uint)305419896);"
     "trace \"\" + changed + \" \" + d[0] + \" \" + d[20];",
     "True 5 6\n"},
    {"packet cipher past the array", "byte[] d = new byte[16]; PacketAES.Encrypt(d, (ushort)32, (uint)1);",
     "err ArgumentOutOfRangeException\n"},
    {"file cipher answers a copy",
     "byte[] d = new byte[20]; byte[] o = FileAES.Decrypt(d, 16, (uint)1); trace o.Length + \" \" + (o == d);",
     "20 False\n"},
    {"file cipher past the array", "byte[] d = new byte[4]; FileAES.Decrypt(d, 16, (uint)1);", "err ArgumentOutOfRangeException\n"},
    {"filter stamps and checks the CRC",
     "PacketBuff b = new PacketBuff(); b.WritePackHeader((ushort)35037); b.Write(7); b.WritePackSize();"
     "MiddleFilter.UpdateCRC(b); bool ok = MiddleFilter.IsValidCRC(b); b.SetCursor((ushort)20); b.Write(9);"
     "trace \"\" + ok + \" \" + MiddleFilter.IsValidCRC(b);",
     "True False\n"},
    {"filter of a size past the array", "PacketBuff b = new PacketBuff((ushort)8); b.SetSize((ushort)100); MiddleFilter.UpdateCRC(b);",
     "err ArgumentOutOfRangeException\n"},
    {"filter without a buffer", "MiddleFilter.UpdateCRC(null);", "err ArgumentNullException\n"},
    {"filter cipher round trip",
     "PacketBuff b = new PacketBuff(); b.WritePackHeader((ushort)35037); b.Write(123456); b.WritePackSize();"
     "MiddleFilter.Encrypt(b, (uint)77); MiddleFilter.Decrypt(b, (uint)77); b.SetCursor((ushort)22);"
     "PacketBuff c = new PacketBuff(); c.Write(123456); byte[] x = b.GetData(); byte[] y = c.GetData();"
     "trace x[22] == y[0] && x[23] == y[1] && x[24] == y[2];",
     "True\n"},
    {"net object fields",
     "NetObject o = new NetObject(); o.classId = (ushort)5; o.m_netId = new RPCNetID((byte)1, (uint)2);"
     "trace o.classId + \" \" + o.m_netId.objId + \" \" + o.m_updateMask.IsUpdated((ushort)256);",
     "5 2 True\n"},
    {"net object written: class id, id and mask",
     "PacketBuff b = new PacketBuff(); NetObject o = new NetObject(); o.Write(b); b.Write(o); trace b.GetSize();",
     "46\n"},
    {"group children",
     "NetGroup g = new NetGroup(); g.Add(new NetObject()); g.Add(new Player());"
     "trace g.GetCount() + \" \" + (g.GetChild(1) is Player) + \" \" + (g.GetChild(5) == null); g.Clear(); trace g.GetCount();",
     "2 True True\n0\n"},
    {"group child below zero", "NetGroup g = new NetGroup(); g.GetChild(-1);", "err ArgumentOutOfRangeException\n"},
    {"group takes no null", "NetGroup g = new NetGroup(); g.Add(null);", "err ArgumentNullException\n"},
    {"player command and heartbeat are queued",
     "Player p = new Player(); ServiceConnection.ClearSendQueue(); p.SendComman(\"{\\\"a\\\":1}\"); p.Heartbeat();"
     "trace p.classId + \" \" + ServiceConnection.SendQueueCount() + \" \" + (Player.LastJson() == null);"
     "ServiceConnection.ClearSendQueue();",
     "35000 2 True\n"},
    {"message service stubs are queued",
     "ServiceConnection.ClearSendQueue(); MessageService.GetServiceTime(); MessageService.Reconnect(\"n\", \"p\", 1, 2, 0);"
     "trace ServiceConnection.SendQueueCount(); ServiceConnection.ClearSendQueue();",
     "2\n"},
    {"connection state",
     "ServiceConnection c = new ServiceConnection(); trace \"\" + c.socketReady + \" \" + c.aesReady + \" \" + c.internetReachability;"
     "c.internetReachability = 2; ServiceConnection.IsReconnect = true; trace c.internetReachability + \" \" + ServiceConnection.IsReconnect;"
     "ServiceConnection.IsReconnect = false;",
     "False False 0\n2 True\n"},
    {"connection queues a copy",
     "ServiceConnection.ClearSendQueue(); ServiceConnection c = new ServiceConnection(); PacketBuff b = new PacketBuff();"
     "b.WritePackHeader((ushort)35037); b.WritePackSize(); c.Send(b); c.Send(b, false); b.Write(1);"
     "trace ServiceConnection.SendQueueCount() + \" \" + b.GetSize(); ServiceConnection.ClearSendQueue();",
     "2 26\n"},
    {"registry of net objects",
     "RPCManager m = RPCManager.GetInstance(); NetObject o = new NetObject(); RPCNetID id = new RPCNetID((byte)1, (uint)77);"
     "o.m_netId = id; m.RegisterNetObject(o, id); NetObject f = m.FindNetObject(id); trace \"\" + (f != null) + \" \" + f.m_netId.objId;"
     "m.UnregisterNetObject(o); trace m.FindNetObject(id) == null;",
     "True 77\nTrue\n"},
    {"chat object text", "KvoChat k = new KvoChat(); k.json = \"hi\"; trace k.json + \" \" + k.classId;", "hi 40900\n"},
    {"wrong argument type", "PacketBuff b = new PacketBuff(); b.SetCursor(\"x\");", "err\n"},
};

// Holds no state of its own; what carries over between rows is static and lives behind the
// bindings.
class NetBindingsTest : public ::testing::TestWithParam<Row> {};

TEST_P(NetBindingsTest, MemberCalledFromAScript) {
    // A static local is initialised once per process, however many rows run, so the runner gets
    // the keyword hook a single time. The bindings are registered before the hook, since the hook
    // looks their host types up by name.
    static const bool registered = [] {
        test::InitSecretsOnce();
        RegisterNetBindings();
        ScriptRunner::AddHostRegistration(RegisterNetKeywords);
        return true;
    }();
    (void)registered;
    const Row& row = GetParam();
    // Wraps the row's body into a complete program. The catch for TargetInvocationException has to
    // stand before the general one, which would otherwise take these exceptions too. It prints the
    // class of the inner exception, the one the member itself raised. A call that fails before it
    // gets into a member, for example for a wrong number or type of arguments, lands in the second
    // catch and prints a bare "err".
    const std::string program = std::string("class Program { public static void Main() { try { ") + row.body +
                                " } catch (TargetInvocationException e) { trace \"err \" + e.InnerException.GetType().Name; }"
                                " catch (Exception e) { trace \"err\"; } } }";
    // Only the first stream is compared. The second is shown when a check fails, where it can tell
    // why the script did not run.
    std::ostringstream out, err;
    const int rc = ScriptRunner::Run({{String("net.cs"), String::FromUtf8(program)}}, String("Program.Main"), out, err);
    // Rows that expect an error end with 0 as well, because the program catches the exception
    // itself.
    EXPECT_EQ(rc, 0) << err.str();
    EXPECT_EQ(out.str(), row.expected) << err.str();
}

// Test names may hold only letters, digits and underscores, so each other character becomes an
// underscore: "CRC of a range" turns into CRC_of_a_range. The results must be unique, so two row
// names may not differ in punctuation alone. The cast to unsigned char is needed because isalnum
// is undefined for negative values.
INSTANTIATE_TEST_SUITE_P(Rows, NetBindingsTest, ::testing::ValuesIn(kRows), [](const auto& info) {
    std::string n;
    for (const char* p = info.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
});

}  // namespace
}  // namespace gs
