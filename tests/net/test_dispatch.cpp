// Framing, the decode thread and dispatch, replicated objects, and the reply handlers.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <random>
#include <vector>

#include "NetFixture.h"
#include "net/MiddleFilter.h"
#include "net/NetJson.h"
#include "platform/clr/Exceptions.h"
#include "platform/reflect/Collections.h"

namespace gs {
namespace {

using Bytes = std::vector<uint8_t>;

// The size counts the whole frame, its own two bytes included, and is stored low byte first: 30000
// is 0x7530, so the frame starts 0x30, 0x75. The fill goes in first and the size overwrites it, so
// size must be at least 2.
Bytes FrameOf(uint16_t size, uint8_t fill) {
    Bytes f(size, fill);
    f[0] = static_cast<uint8_t>(size & 0xFF);
    f[1] = static_cast<uint8_t>(size >> 8);
    return f;
}

// Feeds a byte stream in the given chunk sizes and collects the frames.
struct Framing {
    // One entry is the most a single read call can return, so the entries decide where the stream
    // is cut.
    std::deque<Bytes> reads;
    std::vector<Bytes> frames;
    // Kept to compare addresses. The buffers have already gone back through ReleaseInstance, so
    // these pointers must not be dereferenced.
    std::vector<const PacketBuff*> handed;
    FrameReader reader{[this](uint8_t* dst, std::size_t len) -> std::size_t {
                           // A read of 0 bytes stands for a closed peer, and the reader answers it
                           // with an IOException.
                           if (reads.empty()) return 0;
                           Bytes& r = reads.front();
                           std::size_t n = std::min(len, r.size());
                           std::memcpy(dst, r.data(), n);
                           // What did not fit into len stays at the front for the next read, as
                           // the kernel would keep it in a socket. A chunk is dropped once it is
                           // used up, so an empty one never causes a false end of stream.
                           r.erase(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(n));
                           if (r.empty()) reads.pop_front();
                           return n;
                       },
                       [this](PacketBuff::Ptr p) {
                           // The reader hands a frame over with the cursor behind the two size
                           // bytes. Receive sets the same position by hand for frames that bypass
                           // the reader.
                           EXPECT_EQ(p->GetCursor(), 2);
                           frames.emplace_back(p->GetData(), p->GetData() + p->GetSize());
                           handed.push_back(p.get());
                           PacketBuff::ReleaseInstance(std::move(p));
                       }};
    // Stops when the script is used up, because a further Step would read 0 bytes and throw.
    void RunAll() {
        while (!reads.empty()) reader.Step();
    }
};

TEST(Framing, WholeReadIsHandedOverWithoutACopy) {
    Framing f;
    f.reads.push_back(FrameOf(30, 7));
    // The address is taken before any Step, so finding it again in handed shows that the buffer
    // the bytes were read into was itself passed on.
    const PacketBuff* before = &f.reader.Buffer();
    f.RunAll();
    ASSERT_EQ(f.frames.size(), 1u);
    EXPECT_EQ(f.handed[0], before);
    EXPECT_EQ(f.frames[0], FrameOf(30, 7));
}

TEST(Framing, TwoAndAHalfFramesThenTheRest) {
    Framing f;
    Bytes a = FrameOf(20, 1), b = FrameOf(40, 2), c = FrameOf(50, 3);
    Bytes first(a);
    first.insert(first.end(), b.begin(), b.end());
    // The first read is 20 + 40 + 25 = 85 bytes. It completes two frames and leaves 25 bytes of
    // the third, which the reader has to carry over to the second read.
    first.insert(first.end(), c.begin(), c.begin() + 25);
    f.reads.push_back(first);
    f.reads.push_back(Bytes(c.begin() + 25, c.end()));
    f.RunAll();
    ASSERT_EQ(f.frames.size(), 3u);
    EXPECT_EQ(f.frames[2], c);
}

TEST(Framing, AnySegmentationGivesTheSameFrames) {
    // A fixed seed keeps the sizes and cuts the same from run to run, so a failure can be
    // repeated.
    std::mt19937 rng(5);
    Bytes stream;
    std::vector<Bytes> expected;
    for (int i = 0; i < 300; ++i) {
        // Frames 0, 50, 100, 150, 200 and 250 are 30000 bytes long and the others 8 to 200. 8 is
        // the smallest size that is not refused, as the next test shows for 7.
        uint16_t size = static_cast<uint16_t>(i % 50 == 0 ? 30000 : std::uniform_int_distribution<int>(8, 200)(rng));
        expected.push_back(FrameOf(size, static_cast<uint8_t>(i)));
        stream.insert(stream.end(), expected.back().begin(), expected.back().end());
    }
    for (int mode = 0; mode < 3; ++mode) {
        Framing f;
        for (std::size_t pos = 0; pos < stream.size();) {
            // Mode 0 gives one byte at a time, which also cuts the size field in two. Mode 1 cuts
            // at random, and mode 2 gives large blocks in which many frames arrive together and
            // the last one is usually incomplete.
            std::size_t n = mode == 0 ? 1 : mode == 1 ? std::uniform_int_distribution<std::size_t>(1, 700)(rng) : 61440;
            n = std::min(n, stream.size() - pos);
            f.reads.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(pos), stream.begin() + static_cast<std::ptrdiff_t>(pos + n));
            pos += n;
        }
        f.RunAll();
        ASSERT_EQ(f.frames, expected) << "mode " << mode;
    }
}

TEST(Framing, BadSizesAreProtocolErrors) {
    // 0, 1 and 7 lie below the 8-byte minimum, and 61441 and 65535 above the largest size allowed.
    for (uint16_t size : {0, 1, 7, 61441, 65535}) {
        for (bool split : {false, true}) {
            Framing f;
            Bytes bad = {static_cast<uint8_t>(size & 0xFF), static_cast<uint8_t>(size >> 8), 0, 0, 0, 0, 0, 0, 0, 0};
            // With one byte in the first read the size is not known yet, so the check has to wait
            // for the second byte. 61441 is 0xF001: the reader first sees 0x01 alone and must not
            // judge by that.
            if (split) {
                f.reads.push_back({bad[0]});
                f.reads.push_back(Bytes(bad.begin() + 1, bad.end()));
            } else {
                f.reads.push_back(bad);
            }
            EXPECT_THROW(f.RunAll(), Exception) << size;
            EXPECT_TRUE(f.frames.empty());
        }
    }
    // No chunk is queued here, so the first read returns 0 and the reader treats the connection as
    // ended.
    Framing closed;
    EXPECT_THROW(closed.reader.Step(), IOException);
}

// Plain frames filtered with a coder paired with the process-wide decompressor.
class Dispatch : public ::testing::Test {
protected:
    void SetUp() override {
        test::InitSecretsOnce();
        test::ResetHubFlags();
        // The decompressor outlives a test while gtest builds a new fixture, and so a new
        // encoder_, for each one. Both sides must start from the same state or the first
        // compressed frame would not decode.
        MiddleFilter::ResetCoders();
        NetSession::Get().connection.store(std::make_shared<ServiceConnection>());
    }
    void TearDown() override { NetSession::ResetHooks(); }

    // Hands a reply to the decode thread as a received frame of the current connection (or none).
    void Receive(PacketBuff::Ptr p, bool tagged = false) {
        // The order matters: the size and CRC describe the plain frame, then it is compressed, and
        // encryption comes last. The decode thread undoes these steps in reverse.
        p->WritePackSize();
        MiddleFilter::UpdateCRC(*p);
        MiddleFilter::Compress(*p, encoder_);
        MiddleFilter::Encrypt(*p, NetSession::Get().GetSecret(p->header.RPCID), PacketAES::Instance());
        p->SetCursor(2);
        // Without the tag the frame belongs to no particular connection, so the check for replaced
        // connections does not concern it.
        if (tagged) p->connGeneration = test::Conn()->Generation();
        RPCManager::GetInstance().AddNetworkPacketBuff(std::move(p));
    }
    // Returns a frame with its header written and the cursor behind it. The caller appends the
    // body and passes the frame to Receive, which fills in the size and CRC.
    PacketBuff::Ptr Reply(uint16_t rpc) {
        auto p = PacketBuff::CreateInstance();
        p->WritePackHeader(rpc, RPCContext{});
        return p;
    }
    // The id at the start of the body selects the registered object that gets the reply. The text
    // follows as a counted string.
    void CommandReply(RPCNetID id, const std::string& json) {
        auto p = Reply(RPC_Player_CB_SendComman);
        p->Write(id);
        p->Write(String::FromUtf8(json));
        Receive(std::move(p));
    }

    AHuffman encoder_;
    test::LogWatch log_;
};

TEST_F(Dispatch, RangesAndErrorsKeepOrder) {
    auto player = std::make_shared<Player>();
    auto p = PacketBuff::CreateInstance();
    // Register a player under (9, 9) by reading it.
    p->WritePackHeader(0, RPCContext{});
    RPCNetID id(9, 9);
    p->Write(id);
    RPCMask mask;
    p->Write(mask);
    // The header takes 22 bytes, so this puts the cursor on the id written above. Player::Read
    // then registers the object as a side effect.
    p->SetCursor(22);
    player->Read(*p);
    ASSERT_EQ(RPCManager::GetInstance().FindNetObject(id), player);
    PacketBuff::ReleaseInstance(std::move(p));

    // These four ids account for the four "DoProcess Error" entries expected below. The reply to
    // an unregistered id gives a warning instead and does not add to that count.
    for (uint16_t rpc : {2000, 2999, 40900, 40999}) Receive(Reply(rpc));
    CommandReply(RPCNetID(9, 8), R"({"lost":1})");   // nobody registered under this id
    CommandReply(id, R"({"order":1})");
    CommandReply(id, R"({"order":2})");
    // The last frame queued is the one waited for. With frames handled in order, the earlier ones
    // are done by then and the exact count below is stable.
    ASSERT_TRUE(test::PumpUntil([&] { return log_.Has(R"({"order":2})"); })) << log_.Dump();
    EXPECT_EQ(log_.Count("DoProcess Error"), 4);
    EXPECT_TRUE(log_.Has("Warning:not find obj in the m_netIdMap,rpcID=39461"));
    // Were the first reply missing, find would return npos, the largest value, and the comparison
    // would fail as well.
    EXPECT_LT(log_.Dump().find(R"({"order":1})"), log_.Dump().find(R"({"order":2})"));
}

TEST_F(Dispatch, KeyBlockInstallsTheKeyAndIsNotDispatched) {
    auto p = PacketBuff::CreateInstance();
    Bytes key(256);
    for (int i = 0; i < 256; ++i) key[i] = static_cast<uint8_t>(255 - i);
    // 264 is 8 header bytes plus the 256-byte key, and head stores it low byte first as 8, 1. The
    // size is set beforehand because the writes below go to explicit offsets.
    p->SetSize(264);
    uint8_t head[8] = {8, 1, 0, 0, 0, 0, 0xFF, 0xFF};
    p->Write(head, 0, 8);
    p->Write(key.data(), 8, 256);
    p->SetCursor(2);
    p->connGeneration = test::Conn()->Generation();
    // Queued directly and not through Receive: a key block travels without CRC, compression or
    // encryption, since it is what delivers the key.
    RPCManager::GetInstance().AddNetworkPacketBuff(std::move(p));
    ASSERT_TRUE(test::PumpUntil([] { return test::Conn()->aesReady.load(); }));
    EXPECT_TRUE(NetSession::gPlayerConnected.load());
    // The expected round keys come from a separate cipher expanded from the same 256 bytes, so the
    // comparison covers the key's content and not just the ready flag.
    BlockCipher expect;
    expect.KeyExpansion(key.data(), key.size(), 256);
    EXPECT_EQ(PacketAES::Instance().RoundKey(), expect.RoundKey());
    EXPECT_FALSE(log_.Has("DoProcess Error"));
    // A key block too short for its 256 bytes is refused.
    auto s = PacketBuff::CreateInstance();
    // The frame holds 20 bytes, which leaves 12 behind the header where 256 are needed. The size
    // inside head still says 264, so the real length of the buffer has to decide.
    s->SetSize(20);
    s->Write(head, 0, 8);
    s->SetCursor(2);
    RPCManager::GetInstance().AddNetworkPacketBuff(std::move(s));
    ASSERT_TRUE(test::PumpUntil([&] { return log_.Has("R0004"); }));
    // PacketAES is shared by the whole process and Receive encrypts with it, so the key installed
    // here must not carry over into later tests.
    PacketAES::KeyExpansion(nullptr, 0);
}

TEST_F(Dispatch, FramesOfAReplacedConnectionAreDropped) {
    auto old = test::Conn();
    auto p = Reply(RPC_MessageService_CB_LoginResult);
    p->Write(uint16_t{7});
    p->WritePackSize();
    p->SetCursor(2);
    // The tag is taken from the old connection before the new one is stored. The frame is left
    // unfiltered because it has to be dropped by its generation before its content counts.
    p->connGeneration = old->Generation();
    NetSession::Get().connection.store(std::make_shared<ServiceConnection>());
    RPCManager::GetInstance().AddNetworkPacketBuff(std::move(p));
    ASSERT_TRUE(test::PumpUntil([&] { return log_.Has("packet of a replaced connection dropped"); }));
    EXPECT_FALSE(log_.Has("CB_LoginResult"));
}

TEST_F(Dispatch, BrokenFrameClosesItsConnection) {
    auto p = Reply(RPC_MessageService_CB_LoginResult);
    p->Write(uint16_t{7});
    p->WritePackSize();
    MiddleFilter::UpdateCRC(*p);
    // Offset 22 is the first byte behind the header, so the result 7 becomes 6. The change comes
    // after UpdateCRC and before Compress, so the frame still decrypts and unpacks and fails at
    // the CRC.
    p->GetData()[22] ^= 1;   // the body no longer matches its CRC
    MiddleFilter::Compress(*p, encoder_);
    MiddleFilter::Encrypt(*p, NetSession::Get().GetSecret(2566), PacketAES::Instance());
    p->SetCursor(2);
    // The tag ties the failure to the current connection, which is the one that has to be closed.
    p->connGeneration = test::Conn()->Generation();
    RPCManager::GetInstance().AddNetworkPacketBuff(std::move(p));
    ASSERT_TRUE(test::PumpUntil([] { return NetSession::isConnectionLost.load(); })) << log_.Dump();
    EXPECT_TRUE(log_.Has("Valid CRC failed"));
    EXPECT_FALSE(log_.Has("CB_LoginResult"));
}

TEST_F(Dispatch, SyncWithUnknownClassKeepsThePlayer) {
    auto before = NetSession::Get().player.load();
    auto p = Reply(RPC_MessageService_CB_SynPlayer);
    p->Write(uint16_t{12345});
    p->Write(uint32_t{99});
    Receive(std::move(p));
    ASSERT_TRUE(test::PumpUntil([&] { return log_.Has("previous player kept"); })) << log_.Dump();
    EXPECT_TRUE(log_.Has("ClassID:12345is not define"));
    EXPECT_EQ(NetSession::Get().player.load(), before);
    // A chat object in the sync is not a player: the error is logged and the player kept.
    auto q = Reply(RPC_MessageService_CB_SynPlayer);
    // This class id is known, so the object can be created. The refusal comes from its type, a
    // different path from the unknown id above.
    q->Write(uint16_t{KvoChat_CLASSID});
    RPCNetID id(4, 4);
    q->Write(id);
    RPCMask mask;
    q->Write(mask);
    q->Write(uint32_t{99});
    Receive(std::move(q));
    ASSERT_TRUE(test::PumpUntil([&] { return log_.Has("not a Player"); })) << log_.Dump();
    EXPECT_EQ(NetSession::Get().player.load(), before);
}

TEST(NetObjects, RegistryAndGroups) {
    auto& mgr = RPCManager::GetInstance();
    // Sends an id and a mask through a buffer into obj. Reading is what registers an object, so
    // the lookups below depend on these calls.
    auto read = [](const std::shared_ptr<NetObject>& obj, RPCNetID id) {
        PacketBuff p(64);
        p.Write(id);
        RPCMask m;
        m.low = 5;
        p.Write(m);
        p.SetCursor(0);
        obj->Read(p);
        EXPECT_EQ(obj->m_updateMask.low, 5u);
    };
    auto a = std::make_shared<Player>(), b = std::make_shared<Player>();
    read(a, RPCNetID(7, 70));
    // Both objects read the same id, and the later one takes over the entry.
    read(b, RPCNetID(7, 70));
    EXPECT_EQ(mgr.FindNetObject(RPCNetID(7, 70)), b);
    // An id with either half 0 is not valid. The object still reads its fields but is not entered
    // in the registry.
    read(a, RPCNetID(0, 71));
    read(a, RPCNetID(7, 0));
    EXPECT_EQ(mgr.FindNetObject(RPCNetID(0, 71)), nullptr);
    EXPECT_EQ(mgr.FindNetObject(RPCNetID(7, 0)), nullptr);

    // A group of two children whose first class id is unknown.
    PacketBuff g(128);
    g.Write(uint16_t{0});
    RPCNetID gid;
    g.Write(gid);
    RPCMask gm;
    g.Write(gm);
    g.Write(uint16_t{2});
    // An unknown class has no further bytes here: the next child's class id follows at once. Its
    // slot stays in the group as null, so the count is still 2 and the chat keeps index 1.
    g.Write(uint16_t{777});
    g.Write(uint16_t{KvoChat_CLASSID});
    RPCNetID cid(3, 33);
    g.Write(cid);
    RPCMask cm;
    cm.low = 4;
    g.Write(cm);
    g.Write(String("{}"));
    g.SetCursor(0);
    test::LogWatch log;
    NetGroup group;
    group.Read(g);
    ASSERT_EQ(group.GetCount(), 2);
    EXPECT_EQ(group.GetChild(0), nullptr);
    auto chat = group.GetChild<KvoChat>(1);
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->json().ToUtf8(), "{}");
    // A wrong type and an index past the end both give null, while a negative index throws.
    EXPECT_EQ(group.GetChild<Player>(1), nullptr);
    EXPECT_EQ(group.GetChild(5), nullptr);
    EXPECT_THROW(group.GetChild(-1), ArgumentOutOfRangeException);
    EXPECT_TRUE(log.Has("ClassID:777is not define"));
    // A class id of 0 reads nothing.
    NetObject none;
    // The buffer has room but a size of 0, so any attempt to read a field would throw out of
    // range.
    PacketBuff empty(8);
    none.Read(empty);
    EXPECT_TRUE(log.Has("RPC Warning:NetObject Read:null object,classId=0"));
}

TEST(Handlers, CommandRet) {
    // A missing or null ret counts as 0, and so does a root that is not an object. Halves round to
    // the even neighbour, 2.5 to 2 and 3.5 to 4, and a string is parsed as a 32-bit integer, so
    // "2147483648" throws. When throws is set, ret is not looked at.
    struct Case {
        const char* json;
        int32_t ret;
        bool throws;
    } cases[] = {
        {R"({})", 0, false},        {R"({"ret":null})", 0, false}, {R"({"ret":2.5})", 2, false},
        {R"({"ret":-0.5})", 0, false}, {R"({"ret":3.5})", 4, false}, {R"({"ret":"-7"})", -7, false},
        {R"({"ret":-2147483648})", INT32_MIN, false}, {R"({"ret":1e20})", 0, true}, {R"({"ret":"x"})", 0, true},
        {R"({"ret":[1]})", 0, true}, {R"({"ret":"2147483648"})", 0, true}, {R"({"ret":true})", 1, false},
        {R"({"ret":{"a":1}})", 0, true}, {R"([1])", 0, false},
    };
    for (const auto& c : cases) {
        auto j = net::ParseJsonText(String(c.json));
        ASSERT_TRUE(j.has_value());
        if (c.throws) EXPECT_THROW(net::CommandRet(*j), Exception) << c.json;
        else EXPECT_EQ(net::CommandRet(*j), c.ret) << c.json;
    }
    // Objects arrive as Hashtables, arrays as ArrayLists, numbers as doubles.
    auto reply = net::ParseJsonText(String(R"({"ret":0,"list":[1,"a"]})"));
    ASSERT_TRUE(reply.has_value());
    auto* table = reply->As<DictionaryObject>();
    ASSERT_TRUE(table && table->IsHashtable());
    auto* list = table->Get(Value(String("list"))).As<ListObject>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Items()[0].Kind(), ValueKind::Double);
    // The largest negative ret has a magnitude beyond 32 bits.
    test::LogWatch log;
    Player p;
    // The tip's key ends in the negated ret, here 2147483648. That is one more than an int32_t can
    // hold, so the negation needs a wider type.
    p.CB_SendComman(String(R"({"ret":-2147483648})"));
    EXPECT_TRUE(log.Has("ShowTipsBox:MSG_CB_SENDCOMMAN_ERROR2147483648"));
    EXPECT_TRUE(log.Has("CB_SendComman:ret=-2147483648"));
    // Text that is not JSON is logged with the reader's reason and answered with the tip.
    EXPECT_FALSE(net::ParseJsonText(String(R"({"ret":)")).has_value());
    // Cleared so that the checks below can match only what the next call logs.
    log.Clear();
    p.CB_SendComman(String(R"({"ret":1,)"));
    EXPECT_TRUE(log.Has("ParseJsonText:Invalid JSON"));
    EXPECT_TRUE(log.Has("CB_SendComman:unpack json faild"));
}

TEST(Handlers, LastCommandIsKeptOnlyWithTheWaitingPanel) {
    test::InitSecretsOnce();
    // The send queue is static, and entries left by an earlier test would shift the counts below.
    ServiceConnection::ClearSendQueue();
    auto player = std::make_shared<Player>();
    NetSession::ShowWaiting(5, true);
    player->SendComman(String("{\"a\":1}"));
    ASSERT_TRUE(Player_Client::LastJson().has_value());
    NetSession::HideWaiting(false);
    // Sent without the panel, the command is still queued but also wipes the one kept before. The
    // resend below then has nothing to send, and the count stays at 2.
    player->SendComman(String("{\"a\":2}"));
    EXPECT_FALSE(Player_Client::LastJson().has_value());
    EXPECT_EQ(ServiceConnection::SendQueueCount(), 2u);
    player->ResendLastComman();
    EXPECT_EQ(ServiceConnection::SendQueueCount(), 2u);
    NetSession::ShowWaiting(5, true);
    player->SendComman(String("{\"a\":3}"));
    // Still queued: a resend would put the same command on the wire twice.
    player->ResendLastComman();
    EXPECT_EQ(ServiceConnection::SendQueueCount(), 3u);
    // Clearing the queue also forgets the kept command, which had been set again by the third
    // send.
    ServiceConnection::ClearSendQueue();
    EXPECT_FALSE(Player_Client::LastJson().has_value());
    NetSession::HideWaiting(true);
}

TEST(Handlers, DisconnectOfAnUnconnectedConnection) {
    test::LogWatch log;
    // This connection has no socket yet, so Disconnect logs its start but must not reach the step
    // that closes the client.
    ServiceConnection c;
    c.Disconnect();
    EXPECT_TRUE(log.Has("Disconnect......"));
    EXPECT_FALSE(log.Has("tcpClient close"));
}

}  // namespace
}  // namespace gs
