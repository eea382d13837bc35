#pragma once
// Frame buffer of the game-server protocol and the wire records that read and write
// themselves through it. All fields are little-endian on the wire.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "platform/clr/String.h"

namespace gs {

class PacketBuff;

// Every wire record reads and writes itself through a buffer.
class IPacketBuff {
public:
    virtual ~IPacketBuff() = default;
    virtual void Read(PacketBuff& packetBuff) = 0;
    virtual void Write(PacketBuff& packetBuff) = 0;
};

struct RPCHeader final : IPacketBuff {
    uint32_t uCRC = 0;
    uint16_t RPCID = 0;
    void Read(PacketBuff& p) override;
    void Write(PacketBuff& p) override;
    static constexpr int kWireSize = 6;
};

struct SessionID final : IPacketBuff {
    uint8_t serviceId = 0;
    uint32_t socketId = 0;
    uint32_t ticketId = 0;
    void Read(PacketBuff& p) override;
    void Write(PacketBuff& p) override;
};

struct ProcedureID final : IPacketBuff {
    uint8_t srvId = 0;
    uint32_t subId = 0;
    void Read(PacketBuff& p) override;
    void Write(PacketBuff& p) override;
};

struct RPCContext final : IPacketBuff {
    SessionID sessionId;
    ProcedureID pcdId;
    void Read(PacketBuff& p) override;
    void Write(PacketBuff& p) override;
    static constexpr int kWireSize = 14;
};

struct RPCNetID final : IPacketBuff {
    uint8_t srvId = 0;
    uint32_t objId = 0;
    RPCNetID() = default;
    RPCNetID(uint8_t serviceId, uint32_t objectId) : srvId(serviceId), objId(objectId) {}
    bool IsValid() const noexcept { return srvId != 0 && objId != 0; }
    bool operator==(const RPCNetID& o) const noexcept { return srvId == o.srvId && objId == o.objId; }
    std::size_t Hash() const noexcept { return objId ^ srvId; }
    void Read(PacketBuff& p) override;
    void Write(PacketBuff& p) override;
};

struct RPCNetIDHash {
    std::size_t operator()(const RPCNetID& id) const noexcept { return id.Hash(); }
};

struct RPCMask final : IPacketBuff {
    uint64_t low = 0;
    uint64_t high = 0;
    // Bits 0-127 test the mask; 256 is always set and every other number never is.
    bool IsUpdated(uint16_t bit) const noexcept;
    void Read(PacketBuff& p) override;
    void Write(PacketBuff& p) override;
};

// Base of replicated objects: class id, network id and update mask.
class NetObject : public IPacketBuff, public std::enable_shared_from_this<NetObject> {
public:
    uint16_t classId = 0;
    RPCNetID m_netId;
    RPCMask m_updateMask;

    static std::shared_ptr<NetObject> CreateObject(uint32_t classID);

    // Reads id (registering the object), mask and attributes; the caller read the class id.
    void Read(PacketBuff& packetBuff) override;
    // Class id, id and mask: 23 bytes.
    void Write(PacketBuff& packetBuff) override;

    virtual void Process(uint16_t rpcID, PacketBuff& pwBuf);
    virtual void UpdateAttribute(PacketBuff& packetBuff);
    virtual void SendRequest(RPCMask mask);
    virtual void WriteMask(PacketBuff& packetBuff, RPCMask mask);
    virtual void ReadMask(PacketBuff& packetBuff);
};

// The replicated objects read from one frame.
class NetGroup : public IPacketBuff {
public:
    uint16_t classId = 0;
    RPCNetID m_netId;
    RPCMask m_updateMask;
    std::vector<std::shared_ptr<NetObject>> objList;

    void Read(PacketBuff& packetBuff) override;
    void Write(PacketBuff&) override {}   // a group is never sent
    int32_t GetCount() const noexcept { return static_cast<int32_t>(objList.size()); }
    std::shared_ptr<NetObject> GetChild(int32_t i) const;   // negative i throws
    template <class T>
    std::shared_ptr<T> GetChild(int32_t i) const {
        if (i < 0 || i >= GetCount()) return nullptr;
        return std::dynamic_pointer_cast<T>(objList[static_cast<std::size_t>(i)]);
    }
    void Add(std::shared_ptr<NetObject> obj) { objList.push_back(std::move(obj)); }
    void Clear() { objList.clear(); }
};

template <class T>
concept WireScalar = std::is_same_v<T, bool> || std::is_same_v<T, uint8_t> || std::is_same_v<T, uint16_t> ||
                     std::is_same_v<T, uint32_t> || std::is_same_v<T, uint64_t> || std::is_same_v<T, int16_t> ||
                     std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, float> ||
                     std::is_same_v<T, double> || std::is_same_v<T, String>;

template <class T>
concept WireRecord = std::is_base_of_v<IPacketBuff, T> && std::is_default_constructible_v<T>;

// One frame: a byte array with size, cursor and capacity. Writers check room at the
// cursor; readers check against the frame's size, so a length or count taken from the
// wire can never reach past the frame.
class PacketBuff {
public:
    static constexpr uint16_t BUFFER_HEADER_SIZE = 2;
    static constexpr int PoolMaxCount = 10;
    static constexpr uint16_t BufferDefaultSize = 61440;
    static constexpr uint16_t kHeaderAndContextSize = 22;

    using Ptr = std::unique_ptr<PacketBuff>;

    RPCHeader header;
    RPCContext context;
    bool bNeedCompressAndEncrypt = true;
    // Which connection a received frame came from (0: none); stale frames are dropped.
    uint64_t connGeneration = 0;
    // A player command's identity while it waits in a send queue (0: none).
    uint64_t requestId = 0;

    explicit PacketBuff(uint16_t capacity = BufferDefaultSize);

    static Ptr CreateInstance();
    static void ReleaseInstance(Ptr packetBuff);
    static void ClearPool();
    static std::size_t PoolCount();

    uint16_t GetCapacity() const noexcept { return m_Capacity; }
    uint16_t GetSize() const noexcept { return m_Size; }
    uint16_t GetCursor() const noexcept { return m_Cursor; }
    void SetSize(uint16_t size) noexcept { m_Size = size; }
    void SetCursor(uint16_t position) noexcept { m_Cursor = position; }
    uint8_t* GetData() noexcept { return m_Buffer.data(); }
    const uint8_t* GetData() const noexcept { return m_Buffer.data(); }

    // Replaces the content; grows the array to newCapacity when it is too small.
    void SetData(const uint8_t* newData, uint16_t newSize, uint16_t newCapacity);
    // Copies raw bytes at offset; size and cursor stay (bounds of the array are checked).
    void Write(const uint8_t* buffer, int32_t offset, int32_t size);

    // Begin a request: size and cursor to 2, header and the global context written.
    void WritePackHeader(uint16_t RPCID);
    void WritePackHeader(uint16_t RPCID, const RPCContext& ctx);
    // End a request: the size into bytes 0-1.
    void WritePackSize();

    // Scalars.
    void Write(bool v);
    void Write(uint8_t v);
    void Write(uint16_t v);
    void Write(uint32_t v);
    void Write(uint64_t v);
    void Write(int16_t v);
    void Write(int32_t v);
    void Write(int64_t v);
    void Write(float v);
    void Write(double v);
    void Write(const String& v);
    void WriteLittleUniNull(const String& v);
    void Read(bool& v);
    void Read(uint8_t& v);
    void Read(uint16_t& v);
    void Read(uint32_t& v);
    void Read(uint64_t& v);
    void Read(int16_t& v);
    void Read(int32_t& v);
    void Read(int64_t& v);
    void Read(float& v);
    void Read(double& v);
    void Read(String& v);

    // Byte arrays: uint32 length, then the bytes.
    void WriteBytes(const std::vector<uint8_t>& bytes);
    void ReadBytes(std::vector<uint8_t>& bytes);

    // Lists and uint32-keyed maps of scalars.
    template <WireScalar T>
    void Write(const std::vector<T>& list) {
        WriteCount(list.size());
        for (const T& v : list) Write(static_cast<T>(v));
    }
    template <WireScalar T>
    void Read(std::vector<T>& list) {
        list.clear();
        uint32_t count = ReadCount(MinWireSize<T>());
        list.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            T v{};
            Read(v);
            list.push_back(std::move(v));
        }
    }
    template <WireScalar T>
    void Write(const std::map<uint32_t, T>& map) {
        WriteCount(map.size());
        for (const auto& [k, v] : map) {
            Write(k);
            Write(v);
        }
    }
    template <WireScalar T>
    void Read(std::map<uint32_t, T>& map) {
        map.clear();
        uint32_t count = ReadCount(4 + MinWireSize<T>());
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t key = 0;
            T v{};
            Read(key);
            Read(v);
            AddUnique(map, key, std::move(v));
        }
    }

    // Records.
    void WriteRecord(IPacketBuff* obj);
    void ReadRecord(IPacketBuff* obj);
    template <WireRecord T>
    void Write(T& obj) { WriteRecord(&obj); }
    template <WireRecord T>
    void Read(T& obj) { ReadRecord(&obj); }
    template <WireRecord T>
    void Write(const std::vector<std::shared_ptr<T>>& list) {
        WriteCount(list.size());
        for (const auto& obj : list) WriteRecord(obj.get());
    }
    template <WireRecord T>
    void Read(std::vector<std::shared_ptr<T>>& list) {
        list.clear();
        uint32_t count = ReadCount(0);
        for (uint32_t i = 0; i < count; ++i) {
            auto obj = std::make_shared<T>();
            ReadRecord(obj.get());
            list.push_back(std::move(obj));
        }
    }
    template <WireRecord T>
    void WriteNetobject(const std::vector<std::shared_ptr<T>>& list) { Write(list); }
    template <WireRecord T>
    void ReadNetobject(std::vector<std::shared_ptr<T>>& list) { Read(list); }
    template <WireRecord T>
    void Write(const std::map<uint32_t, std::shared_ptr<T>>& map) {
        WriteCount(map.size());
        for (const auto& [k, obj] : map) {
            Write(k);
            WriteRecord(obj.get());
        }
    }
    template <WireRecord T>
    void Read(std::map<uint32_t, std::shared_ptr<T>>& map) {
        map.clear();
        uint32_t count = ReadCount(4);
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t key = 0;
            Read(key);
            auto obj = std::make_shared<T>();
            ReadRecord(obj.get());
            AddUnique(map, key, std::move(obj));
        }
    }
    // A given object reads itself; none reads nothing.
    void ReadNetObjectRef(NetObject* obj) {
        if (obj) obj->Read(*this);
    }

    // Bytes left in the frame behind the cursor.
    uint32_t Remaining() const noexcept { return m_Cursor < m_Size ? uint32_t(m_Size - m_Cursor) : 0u; }

private:
    void CheckRoom(uint32_t n);           // writers
    void CheckAvailable(uint32_t n);      // readers
    void PutRaw(const void* src, uint32_t n);
    void GetRaw(void* dst, uint32_t n);
    void WriteCount(std::size_t count);
    uint32_t ReadCount(uint32_t minElementSize);
    void ShiftCursor(uint16_t offset) {
        m_Size = static_cast<uint16_t>(m_Size + offset);
        m_Cursor = static_cast<uint16_t>(m_Cursor + offset);
    }
    [[noreturn]] void ThrowWriteRange() const;
    [[noreturn]] void ThrowReadRange() const;
    template <class T>
    static constexpr uint32_t MinWireSize() {
        if constexpr (std::is_same_v<T, String>) return 2;
        else return sizeof(T);
    }
    template <class M, class V>
    static void AddUnique(M& map, uint32_t key, V&& v) {
        if (!map.emplace(key, std::forward<V>(v)).second) LogRepeatedKey(key);
    }
    static void LogRepeatedKey(uint32_t key);

    uint16_t m_Size = 0;
    uint16_t m_Cursor = 0;
    uint16_t m_Capacity = 0;
    std::vector<uint8_t> m_Buffer;
};

}  // namespace gs
