#pragma once
// Process-wide manager of received packets: decode thread (key block, decipher,
// decompress, CRC), main-thread dispatch by RPC id, and the registry of network objects.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "net/PacketBuff.h"

namespace gs {

class RPCManager {
public:
    static constexpr uint16_t kKeyBlockRpcId = 0xFFFF;
    static constexpr std::size_t kMaxQueued = 100;

    static RPCManager& GetInstance();
    ~RPCManager();

    // Receive thread: waits in 50 ms steps while more than 100 packets wait. Returns false
    // (and drops the packet) when keepWaiting says the sender is gone or the manager stops.
    bool AddNetworkPacketBuff(PacketBuff::Ptr packetBuff, const std::function<bool()>& keepWaiting = {});
    // Main thread: dispatches every decoded packet in arrival order.
    void ExecutePackets();

    std::shared_ptr<NetObject> FindNetObject(const RPCNetID& netId) const;
    void RegisterNetObject(const std::shared_ptr<NetObject>& obj, const RPCNetID& netId);
    void UnregisterNetObject(const NetObject& obj);
    std::size_t NetObjectCount() const;

    // Guards the packet cipher's key between a key block's install and an encipherment.
    static std::mutex& CipherKeyLock();

    std::atomic<bool> running{true};
    std::atomic<int64_t> UploadTraffic{0};
    std::atomic<bool> Decoding{false};
    std::vector<uint8_t> keyData = std::vector<uint8_t>(256);

    std::size_t PendingNetworkPackets() const { return networkCount_.load(); }

    // Stops the decode thread (the hub's quit); idempotent.
    void Stop();

private:
    RPCManager();
    void DecodeLoop();
    // false: the packet must not be dispatched.
    bool OnProcess(PacketBuff& packetBuff);
    bool DoProcess(uint16_t rpcID, PacketBuff& packetBuff);
    void ObjectProcess(uint16_t rpcID, PacketBuff& packetBuff);

    std::mutex networkLock_;
    std::deque<PacketBuff::Ptr> m_PacketBuffQueue;
    std::deque<PacketBuff::Ptr> m_ProcessQueue;
    std::atomic<std::size_t> networkCount_{0};
    std::mutex decodedLock_;
    std::deque<PacketBuff::Ptr> m_DecodedQueue;
    std::deque<PacketBuff::Ptr> m_ExecuteQueue;
    std::atomic<std::size_t> decodedCount_{0};
    // Connection whose decoding failed: its later frames are dropped undecoded.
    std::atomic<uint64_t> failedGeneration_{0};

    mutable std::mutex registryLock_;
    std::unordered_map<RPCNetID, std::shared_ptr<NetObject>, RPCNetIDHash> m_netIdMap;

    std::thread decodeThread;
};

}  // namespace gs
