/*
 * Stores one protocol frame as a byte array and gives the wire records their field order. Scalar
 * writes go through PutRaw, which checks room at the cursor and then moves size and cursor
 * together; scalar reads go through GetRaw, which moves only the cursor. A request starts with
 * WritePackHeader, takes its fields in the order the reader expects, and ends with WritePackSize.
 * Buffers of the default capacity are recycled through a process-wide pool guarded by one mutex.
 */
#include "net/PacketBuff.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "net/NetText.h"
#include "platform/clr/Exceptions.h"
#include "platform/clr/Log.h"

namespace gs {

// PutRaw and GetRaw copy values byte for byte without swapping, so the host's byte order is the
// wire's byte order.
static_assert(std::endian::native == std::endian::little, "the wire codecs assume a little-endian host");

namespace {

std::mutex& PoolLock() {
    static std::mutex m;
    return m;
}

std::vector<PacketBuff::Ptr>& Pool() {
    // Never deleted, so a buffer released during static destruction at exit still finds a pool.
    static auto* pool = new std::vector<PacketBuff::Ptr>();   // lives for the whole process
    return *pool;
}

}  // namespace

// ---- records ----------------------------------------------------------------------------

void RPCHeader::Read(PacketBuff& p) {
    p.Read(uCRC);
    p.Read(RPCID);
}
void RPCHeader::Write(PacketBuff& p) {
    p.Write(uCRC);
    p.Write(RPCID);
}
// Fields go one at a time, so struct padding stays off the wire: 1 + 4 + 4 = 9 bytes. Read and
// Write must keep the same order.
void SessionID::Read(PacketBuff& p) {
    p.Read(serviceId);
    p.Read(socketId);
    p.Read(ticketId);
}
void SessionID::Write(PacketBuff& p) {
    p.Write(serviceId);
    p.Write(socketId);
    p.Write(ticketId);
}
void ProcedureID::Read(PacketBuff& p) {
    p.Read(srvId);
    p.Read(subId);
}
void ProcedureID::Write(PacketBuff& p) {
    p.Write(srvId);
    p.Write(subId);
}
// Nine bytes of session and five of procedure make the 14 of kWireSize; a field added to either
// record changes that sum.
void RPCContext::Read(PacketBuff& p) {
    sessionId.Read(p);
    pcdId.Read(p);
}
void RPCContext::Write(PacketBuff& p) {
    sessionId.Write(p);
    pcdId.Write(p);
}
void RPCNetID::Read(PacketBuff& p) {
    p.Read(srvId);
    p.Read(objId);
}
void RPCNetID::Write(PacketBuff& p) {
    p.Write(srvId);
    p.Write(objId);
}
// The range tests also keep each shift below 64, as a wider one would be undefined. Bit 70, for
// example, tests bit 6 of high, while 128 to 255 give false.
bool RPCMask::IsUpdated(uint16_t bit) const noexcept {
    if (bit < 64) return (low >> bit) & 1u;
    if (bit < 128) return (high >> (bit - 64)) & 1u;
    return bit == 256;
}
void RPCMask::Read(PacketBuff& p) {
    p.Read(low);
    p.Read(high);
}
void RPCMask::Write(PacketBuff& p) {
    p.Write(low);
    p.Write(high);
}

// ---- buffer and pool ----------------------------------------------------------------------

PacketBuff::PacketBuff(uint16_t capacity) : m_Capacity(capacity), m_Buffer(capacity) {}

// Takes the buffer released last, or allocates one once the lock is gone. Only the fields reset
// here are fresh: a recycled buffer keeps its old bytes, header and context until they are
// overwritten.
PacketBuff::Ptr PacketBuff::CreateInstance() {
    {
        std::lock_guard lock(PoolLock());
        auto& pool = Pool();
        if (!pool.empty()) {
            Ptr p = std::move(pool.back());
            pool.pop_back();
            p->m_Size = 0;
            p->m_Cursor = 0;
            p->bNeedCompressAndEncrypt = true;
            p->connGeneration = 0;
            p->requestId = 0;
            return p;
        }
    }
    return std::make_unique<PacketBuff>(BufferDefaultSize);
}

void PacketBuff::ReleaseInstance(Ptr packetBuff) {
    if (!packetBuff) return;
    std::lock_guard lock(PoolLock());
    auto& pool = Pool();
    // CreateInstance promises the default capacity, so a buffer built or grown to another size is
    // freed on return instead of pooled.
    if (packetBuff->m_Buffer.size() != BufferDefaultSize) return;
    if (pool.size() > static_cast<std::size_t>(PoolMaxCount)) return;
    for (const auto& p : pool) {
        // On a match, release() gives up the pointer without deleting it, because the pool's entry
        // still owns the same buffer.
        if (p.get() == packetBuff.get()) {   // cannot happen with unique ownership; kept as a guard
            (void)packetBuff.release();
            log::Info(String("PacketBuff Pool Warning:Instance pool contains PacketBuff"));
            return;
        }
    }
    pool.push_back(std::move(packetBuff));
}

void PacketBuff::ClearPool() {
    std::lock_guard lock(PoolLock());
    Pool().clear();
}

std::size_t PacketBuff::PoolCount() {
    std::lock_guard lock(PoolLock());
    return Pool().size();
}

// newCapacity counts only when the present array is too small, and is raised to newSize if it is
// smaller still. The cursor is left where it was, so a caller that goes on to read must set it.
void PacketBuff::SetData(const uint8_t* newData, uint16_t newSize, uint16_t newCapacity) {
    if (m_Capacity < newSize) {
        if (newCapacity < newSize) newCapacity = newSize;
        m_Buffer.assign(newCapacity, 0);
        m_Capacity = newCapacity;
    }
    // memmove allows newData to point into this same buffer.
    if (newSize > 0) std::memmove(m_Buffer.data(), newData, newSize);
    m_Size = newSize;
}

void PacketBuff::Write(const uint8_t* buffer, int32_t offset, int32_t size) {
    // The sum is taken in 64 bits, since offset + size could overflow an int32_t.
    if (offset < 0 || size < 0 || static_cast<int64_t>(offset) + size > static_cast<int64_t>(m_Buffer.size()))
        throw IndexOutOfRangeException();
    if (size > 0) std::memcpy(m_Buffer.data() + offset, buffer, static_cast<std::size_t>(size));
}

void PacketBuff::WritePackHeader(uint16_t RPCID, const RPCContext& ctx) {
    // Bytes 0-1 are left for WritePackSize. The CRC then lands in bytes 2-5, the RPCID in 6-7 and
    // the context in 8-21, so the payload starts at 22.
    m_Size = 2;
    m_Cursor = 2;
    header.uCRC = 0;
    header.RPCID = RPCID;
    header.Write(*this);
    // RPCContext::Write is not const, hence the copy of ctx.
    RPCContext copy = ctx;
    copy.Write(*this);
}

// Call it last: the size counts its own two bytes, so a request without payload stores 22. The
// copy bypasses PutRaw, which would move size and cursor.
void PacketBuff::WritePackSize() {
    if (m_Capacity < 2) ThrowWriteRange();
    std::memcpy(m_Buffer.data(), &m_Size, 2);
}

[[noreturn]] void PacketBuff::ThrowWriteRange() const {
    throw IndexOutOfRangeException(net::Text("Warning W0004:Out Of Range.RPCID:", header.RPCID));
}
[[noreturn]] void PacketBuff::ThrowReadRange() const {
    throw IndexOutOfRangeException(net::Text("Warning R0004:Out Of Range.RPCID:", header.RPCID));
}

void PacketBuff::CheckRoom(uint32_t n) {
    // Both size and cursor will grow by n, so the larger one decides. With a capacity of 61440,
    // two bytes still fit at 61438 but not at 61439.
    uint32_t end = std::max<uint32_t>(m_Size, m_Cursor) + n;
    if (end > m_Capacity) ThrowWriteRange();
}

void PacketBuff::CheckAvailable(uint32_t n) {
    if (static_cast<uint32_t>(m_Cursor) + n > m_Size || static_cast<uint32_t>(m_Cursor) + n > m_Buffer.size())
        ThrowReadRange();
}

void PacketBuff::PutRaw(const void* src, uint32_t n) {
    CheckRoom(n);
    std::memcpy(m_Buffer.data() + m_Cursor, src, n);
    ShiftCursor(static_cast<uint16_t>(n));
}

void PacketBuff::GetRaw(void* dst, uint32_t n) {
    CheckAvailable(n);
    std::memcpy(dst, m_Buffer.data() + m_Cursor, n);
    m_Cursor = static_cast<uint16_t>(m_Cursor + n);
}

void PacketBuff::Write(bool v) {
    uint8_t b = v ? 1 : 0;
    PutRaw(&b, 1);
}
void PacketBuff::Write(uint8_t v) { PutRaw(&v, 1); }
void PacketBuff::Write(uint16_t v) { PutRaw(&v, 2); }
void PacketBuff::Write(uint32_t v) { PutRaw(&v, 4); }
void PacketBuff::Write(uint64_t v) { PutRaw(&v, 8); }
void PacketBuff::Write(int16_t v) { PutRaw(&v, 2); }
void PacketBuff::Write(int32_t v) { PutRaw(&v, 4); }
void PacketBuff::Write(int64_t v) { PutRaw(&v, 8); }
void PacketBuff::Write(float v) { PutRaw(&v, 4); }
void PacketBuff::Write(double v) { PutRaw(&v, 8); }

// The count is in UTF-16 units, not bytes: a text of three units takes 2 + 6 = 8 bytes.
void PacketBuff::Write(const String& v) {
    // Longer texts would have their count cut to 16 bits and desynchronise the reader.
    if (v.Length() > 0xFFFF) ThrowWriteRange();
    Write(static_cast<uint16_t>(v.Length()));
    WriteLittleUniNull(v);
}

// Writes the units alone, with neither count nor terminator, so the reader must learn the length
// some other way.
void PacketBuff::WriteLittleUniNull(const String& v) {
    PutRaw(v.Data(), static_cast<uint32_t>(v.Length()) * 2u);
}

void PacketBuff::Read(bool& v) {
    uint8_t b = 0;
    GetRaw(&b, 1);
    // Any byte other than 1 reads as false, including 2 or 255.
    v = b == 1;
}
void PacketBuff::Read(uint8_t& v) { GetRaw(&v, 1); }
void PacketBuff::Read(uint16_t& v) { GetRaw(&v, 2); }
void PacketBuff::Read(uint32_t& v) { GetRaw(&v, 4); }
void PacketBuff::Read(uint64_t& v) { GetRaw(&v, 8); }
void PacketBuff::Read(int16_t& v) { GetRaw(&v, 2); }
void PacketBuff::Read(int32_t& v) { GetRaw(&v, 4); }
void PacketBuff::Read(int64_t& v) { GetRaw(&v, 8); }
void PacketBuff::Read(float& v) { GetRaw(&v, 4); }
void PacketBuff::Read(double& v) { GetRaw(&v, 8); }

void PacketBuff::Read(String& v) {
    uint16_t count = 0;
    Read(count);
    // Checked before the string is allocated, so a count larger than the frame costs no memory.
    CheckAvailable(count * 2u);
    std::u16string units(count, u'\0');
    if (count) std::memcpy(units.data(), m_Buffer.data() + m_Cursor, count * 2u);
    m_Cursor = static_cast<uint16_t>(m_Cursor + count * 2u);
    v = String(std::u16string_view(units));
}

void PacketBuff::WriteBytes(const std::vector<uint8_t>& bytes) {
    if (bytes.size() > 0xFFFFFFFFu) ThrowWriteRange();
    log::Info(net::Text("Write byte array, length=", bytes.size()));
    Write(static_cast<uint32_t>(bytes.size()));
    PutRaw(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void PacketBuff::ReadBytes(std::vector<uint8_t>& bytes) {
    uint32_t n = 0;
    Read(n);
    log::Info(net::Text("The size of downloaded image is", n));
    CheckAvailable(n);
    bytes.assign(m_Buffer.data() + m_Cursor, m_Buffer.data() + m_Cursor + n);
    m_Cursor = static_cast<uint16_t>(m_Cursor + n);
}

void PacketBuff::WriteCount(std::size_t count) {
    if (count > 0xFFFFFFFFu) ThrowWriteRange();
    Write(static_cast<uint32_t>(count));
}

uint32_t PacketBuff::ReadCount(uint32_t minElementSize) {
    uint32_t count = 0;
    Read(count);
    // Each element takes at least minElementSize bytes; a count the frame cannot hold is refused
    // before anything is allocated for it.
    uint64_t need = static_cast<uint64_t>(count) * std::max<uint32_t>(minElementSize, 1);
    if (need > Remaining()) ThrowReadRange();
    return count;
}

void PacketBuff::WriteRecord(IPacketBuff* obj) {
    // A null entry throws rather than being skipped, because the list and map writers have already
    // sent a count that includes it.
    if (!obj) throw NullReferenceException(net::Text("Error:W0001.RPCID:", header.RPCID));
    obj->Write(*this);
}

void PacketBuff::ReadRecord(IPacketBuff* obj) {
    if (!obj) throw NullReferenceException(net::Text("Error R0001:read object is null.RPCID:", header.RPCID));
    obj->Read(*this);
}

// Reached from AddUnique when a map read from the wire repeats a key; emplace has then kept the
// first value and the later one is dropped.
void PacketBuff::LogRepeatedKey(uint32_t key) { log::Info(net::Text("Key Repeat.Key=", key)); }

}  // namespace gs
