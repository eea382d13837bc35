// The frame buffer: writers' room, readers' bounds, field encodings, pool.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "net/PacketBuff.h"
#include "platform/clr/Exceptions.h"
#include "platform/clr/Log.h"

namespace gs {
namespace {

// Returns an empty string when f throws nothing, so a missing exception shows up as a mismatch in
// the caller's comparison.
std::string Msg(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.Message().ToUtf8();
    }
    return "";
}

// A buffer holding raw received bytes, cursor behind the size field.
PacketBuff Received(std::vector<uint8_t> bytes) {
    // The 8 spare bytes of capacity make sure that an overlong read is stopped by the frame's size
    // and not by the end of the buffer. The cursor goes to 0, so the given bytes start directly
    // with the field to be read.
    PacketBuff p(static_cast<uint16_t>(bytes.size() + 8));
    p.SetData(bytes.data(), static_cast<uint16_t>(bytes.size()), p.GetCapacity());
    p.SetCursor(0);
    return p;
}

TEST(PacketBuff, HeaderSizeAndRoom) {
    auto p = PacketBuff::CreateInstance();
    EXPECT_EQ(p->GetSize(), 0);
    EXPECT_EQ(p->GetCursor(), 0);
    EXPECT_TRUE(p->bNeedCompressAndEncrypt);
    // Size and cursor are set to odd values on purpose: WritePackHeader has to start over and
    // leave both at 22, whatever was there before.
    p->SetSize(100);
    p->SetCursor(50);
    p->WritePackHeader(2802, RPCContext{});
    EXPECT_EQ(p->GetSize(), 22);
    EXPECT_EQ(p->GetCursor(), 22);
    p->WritePackSize();
    EXPECT_EQ(p->GetData()[0], 22);
    EXPECT_EQ(p->GetData()[1], 0);
    PacketBuff::ReleaseInstance(std::move(p));

    // Each capacity is too small for its write. The string needs 2 + 3 * 2 = 8 bytes and has 5, so
    // its count would fit but its characters would not. The byte array needs 4 + 4 = 8 and has 7.
    struct Case {
        uint16_t capacity;
        std::function<void(PacketBuff&)> write;
    } cases[] = {
        {3, [](PacketBuff& b) { b.Write(uint32_t{1}); }},
        {1, [](PacketBuff& b) { b.Write(uint16_t{1}); }},
        {5, [](PacketBuff& b) { b.Write(String("abc")); }},
        {7, [](PacketBuff& b) { b.WriteBytes(std::vector<uint8_t>(4)); }},
    };
    for (auto& c : cases) {
        PacketBuff b(c.capacity);
        b.header.RPCID = 35595;
        // The first 34 characters end with the first digit of 35595, so this checks the code, the
        // text and the start of the RPC id.
        EXPECT_EQ(Msg([&] { c.write(b); }).substr(0, 34), "Warning W0004:Out Of Range.RPCID:3");
        EXPECT_LE(b.GetSize(), c.capacity);
        EXPECT_EQ(b.GetSize(), b.GetCursor());
    }
    PacketBuff three(3);
    EXPECT_THROW(three.Write(uint32_t{1}), IndexOutOfRangeException);
    EXPECT_EQ(three.GetSize(), 0);
    // Writers check the cursor too, not only the size.
    PacketBuff moved(8);
    // The size is still 0 here, but writing 4 bytes at position 6 would end at 10, past the
    // capacity of 8.
    moved.SetCursor(6);
    EXPECT_THROW(moved.Write(uint32_t{1}), IndexOutOfRangeException);
}

TEST(PacketBuff, Encodings) {
    PacketBuff p(256);
    p.Write(String(""));
    EXPECT_EQ(p.GetSize(), 2);
    // The count is in UTF-16 units, not UTF-8 bytes: 2 + 3 * 2 = 8 bytes, which brings the size
    // from 2 to 10.
    p.Write(String("a\xE4\xB8\xADz"));   // three UTF-16 units
    EXPECT_EQ(p.GetSize(), 10);
    p.Write(true);
    p.Write(int16_t{-2});
    p.Write(-1.5f);
    p.Write(2.25);
    p.Write(int64_t{-7});
    std::vector<uint16_t> list = {1, 2, 3};
    p.Write(list);
    std::map<uint32_t, String> map = {{4, String("x")}, {9, String("")}};
    p.Write(map);
    p.SetCursor(0);
    String s1, s2;
    bool b = false;
    int16_t i16 = 0;
    float f = 0;
    double d = 0;
    int64_t i64 = 0;
    // Starts with an element so that the comparison below fails if Read appends instead of
    // replacing the content.
    std::vector<uint16_t> list2 = {9};
    std::map<uint32_t, String> map2;
    p.Read(s1);
    p.Read(s2);
    p.Read(b);
    p.Read(i16);
    p.Read(f);
    p.Read(d);
    p.Read(i64);
    p.Read(list2);
    p.Read(map2);
    EXPECT_TRUE(s1.IsEmpty());
    EXPECT_EQ(s2.ToUtf8(), "a\xE4\xB8\xADz");
    EXPECT_TRUE(b);
    EXPECT_EQ(i16, -2);
    EXPECT_EQ(f, -1.5f);
    EXPECT_EQ(d, 2.25);
    EXPECT_EQ(i64, -7);
    EXPECT_EQ(list2, list);
    EXPECT_EQ(map2, map);
    // Ending exactly at the size shows that the readers consumed as many bytes as the writers
    // produced.
    EXPECT_EQ(p.GetCursor(), p.GetSize());

    // A byte of 2 reads as false, so a bool is not simply "anything but zero".
    PacketBuff two = Received({2});
    bool fromTwo = true;
    two.Read(fromTwo);
    EXPECT_FALSE(fromTwo);
    EXPECT_EQ(two.GetSize(), 1);

    RPCNetID a(3, 7), c(3, 7), z(0, 5), y(3, 0);
    EXPECT_TRUE(a == c);
    EXPECT_EQ(a.Hash(), 7u ^ 3u);
    EXPECT_FALSE(z.IsValid());
    EXPECT_FALSE(y.IsValid());
}

// The bytes are a 32-bit count of 3, then pairs of a 32-bit key and a one-byte value: (7, 1), (7,
// 2), (9, 3). The second pair is still consumed, or the key 9 would be read from the wrong place.
TEST(PacketBuff, RepeatedMapKeyKeepsTheFirstValue) {
    PacketBuff p = Received({3, 0, 0, 0, 7, 0, 0, 0, 1, 7, 0, 0, 0, 2, 9, 0, 0, 0, 3});
    log::ScopedCapture cap;
    std::map<uint32_t, uint8_t> m;
    p.Read(m);
    EXPECT_EQ(m.size(), 2u);
    EXPECT_EQ(m[7], 1);
    EXPECT_EQ(m[9], 3);
    ASSERT_EQ(cap.Entries().size(), 1u);
    EXPECT_EQ(cap.Entries()[0].text.ToUtf8(), "Key Repeat.Key=7");
}

TEST(PacketBuff, LengthsFromTheWireAreBounded) {
    // In each case the count or type asks for more than follows it. The string wants 5 units, 10
    // bytes, and has 2; the map wants two 5-byte entries and has one. The huge list counts must be
    // refused without allocating for them or overflowing when multiplied by the element size.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::function<void(PacketBuff&)> read;
    } cases[] = {
        {"string count past the frame", {5, 0, 'a', 0}, [](PacketBuff& p) { String s; p.Read(s); }},
        {"list count past the frame", {0xFF, 0xFF, 0xFF, 0xFF, 1, 0}, [](PacketBuff& p) { std::vector<uint32_t> v; p.Read(v); }},
        {"map count past the frame", {2, 0, 0, 0, 1, 0, 0, 0, 5}, [](PacketBuff& p) { std::map<uint32_t, uint8_t> v; p.Read(v); }},
        {"byte array past the frame", {9, 0, 0, 0, 1, 2}, [](PacketBuff& p) { std::vector<uint8_t> v; p.ReadBytes(v); }},
        {"scalar past the frame", {1, 2, 3}, [](PacketBuff& p) { uint32_t v; p.Read(v); }},
        {"record list count", {0xFF, 0xFF, 0xFF, 0x7F}, [](PacketBuff& p) { std::vector<std::shared_ptr<RPCNetID>> v; p.Read(v); }},
    };
    for (auto& c : cases) {
        PacketBuff p = Received(c.bytes);
        p.header.RPCID = 2571;
        EXPECT_EQ(Msg([&] { c.read(p); }), "Warning R0004:Out Of Range.RPCID:2571") << c.name;
    }
    // Reading stale bytes behind the frame's size is refused too.
    PacketBuff p(64);
    // The capacity of 64 would allow the 4-byte read, but the frame ends at 2, and readers go by
    // the size.
    p.SetSize(2);
    uint32_t v;
    EXPECT_THROW(p.Read(v), IndexOutOfRangeException);
    // Strings the 16-bit count cannot describe are refused on write.
    PacketBuff big;
    // Cut to 16 bits, 70000 would become 4464 and describe a shorter string. The size of 0
    // afterwards shows that the check comes before anything is written.
    std::u16string units(70000, u'x');
    EXPECT_THROW(big.Write(String(std::u16string_view(units))), IndexOutOfRangeException);
    EXPECT_EQ(big.GetSize(), 0);
}

TEST(PacketBuff, NullRecords) {
    PacketBuff p(64);
    p.header.RPCID = 12;
    EXPECT_EQ(Msg([&] { p.WriteRecord(nullptr); }), "Error:W0001.RPCID:12");
    EXPECT_EQ(Msg([&] { p.ReadRecord(nullptr); }), "Error R0001:read object is null.RPCID:12");
    p.ReadNetObjectRef(nullptr);   // nothing read, no error
}

TEST(PacketBuff, Mask) {
    // Index 256 counts as updated even in an empty mask, while 128 and 300 do not even in a full
    // one. Indexes below 128 look at the bits, with high starting at 64.
    RPCMask zero, full;
    full.low = full.high = ~uint64_t{0};
    EXPECT_TRUE(zero.IsUpdated(256));
    EXPECT_FALSE(full.IsUpdated(128));
    EXPECT_FALSE(full.IsUpdated(300));
    RPCMask m;
    m.high = 1;
    EXPECT_TRUE(m.IsUpdated(64));
    EXPECT_FALSE(m.IsUpdated(0));
}

TEST(PacketBuff, PoolIsBounded) {
    PacketBuff::ClearPool();
    std::vector<PacketBuff::Ptr> taken;
    // Twelve buffers are released and the pool keeps 11, so one is freed instead. The pool is
    // shared by the process, hence the clearing first.
    for (int i = 0; i < 12; ++i) taken.push_back(PacketBuff::CreateInstance());
    for (auto& p : taken) PacketBuff::ReleaseInstance(std::move(p));
    EXPECT_EQ(PacketBuff::PoolCount(), 11u);
    PacketBuff::ClearPool();
    PacketBuff::ReleaseInstance(std::make_unique<PacketBuff>(61441));
    EXPECT_EQ(PacketBuff::PoolCount(), 0u);
    // A grown buffer (a large compressed frame) is not pooled either.
    auto g = PacketBuff::CreateInstance();
    std::vector<uint8_t> big(62000);
    g->SetData(big.data(), 62000, 62000);
    PacketBuff::ReleaseInstance(std::move(g));
    EXPECT_EQ(PacketBuff::PoolCount(), 0u);
    // Reuse: last released, first taken, state reset.
    auto a = PacketBuff::CreateInstance();
    // Used only to compare addresses after a has been given back.
    PacketBuff* raw = a.get();
    a->SetSize(40);
    a->bNeedCompressAndEncrypt = false;
    PacketBuff::ReleaseInstance(std::move(a));
    auto b = PacketBuff::CreateInstance();
    EXPECT_EQ(b.get(), raw);
    EXPECT_EQ(b->GetSize(), 0);
    EXPECT_TRUE(b->bNeedCompressAndEncrypt);
}

}  // namespace
}  // namespace gs
