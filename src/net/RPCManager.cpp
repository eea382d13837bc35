/*
 * Carries received frames from the network side to the game objects in two stages.
 * AddNetworkPacketBuff queues raw frames; a background thread runs DecodeLoop, which deciphers,
 * decompresses and checks them through OnProcess; ExecutePackets then hands the decoded ones to
 * the message service or to a registered object. Each hand-over queue has its own lock and an
 * atomic count that can be polled without it. A third lock guards the map from network id to
 * object.
 */
#include "net/RPCManager.h"

#include <chrono>
#include <cstring>

#include "net/NetSession.h"
#include "net/MiddleFilter.h"
#include "net/NetText.h"
#include "net/PacketAES.h"
#include "net/RPCServices.h"
#include "net/ServiceConnection.h"
#include "platform/clr/Exceptions.h"
#include "platform/clr/Log.h"

namespace gs {

namespace {

String ErrorText(const std::exception& e) {
    // The platform's own exceptions already carry a String message; other ones give what(), taken
    // as UTF-8.
    if (auto* ge = dynamic_cast<const Exception*>(&e)) return ge->Message();
    return String::FromUtf8(e.what());
}

}  // namespace

RPCManager& RPCManager::GetInstance() {
    static RPCManager manager;
    return manager;
}

std::mutex& RPCManager::CipherKeyLock() {
    static std::mutex m;
    return m;
}

RPCManager::RPCManager() {
    // Started in the constructor body, when the queues, locks and flags that DecodeLoop uses are
    // already initialised.
    decodeThread = std::thread([this] { DecodeLoop(); });
}

RPCManager::~RPCManager() { Stop(); }

void RPCManager::Stop() {
    running.store(false);
    // A thread cannot join itself, hence the id test. After a join the thread is no longer
    // joinable, so the destructor may call Stop again.
    if (decodeThread.joinable() && decodeThread.get_id() != std::this_thread::get_id()) decodeThread.join();
}

// Takes ownership in either case: on false the buffer has gone back to the pool. An empty
// keepWaiting means that only Stop ends the wait.
bool RPCManager::AddNetworkPacketBuff(PacketBuff::Ptr packetBuff, const std::function<bool()>& keepWaiting) {
    while (networkCount_.load() > kMaxQueued) {
        if (!running.load() || (keepWaiting && !keepWaiting())) {
            PacketBuff::ReleaseInstance(std::move(packetBuff));
            return false;
        }
        // Sleeps without networkLock_, which DecodeLoop needs to empty the queue.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::lock_guard lock(networkLock_);
    m_PacketBuffQueue.push_back(std::move(packetBuff));
    // Counted under the same lock as the push, so the swap in DecodeLoop cannot reset the count
    // between the two and strand a frame.
    networkCount_.fetch_add(1);
    return true;
}

void RPCManager::DecodeLoop() {
    std::vector<PacketBuff::Ptr> decoded;
    while (running.load()) {
        if (networkCount_.load() > 0) {
            Decoding.store(true);
            {
                std::lock_guard lock(networkLock_);
                // m_ProcessQueue was drained by the last pass, so the swap leaves the network side
                // an empty queue and decoding runs without its lock.
                std::swap(m_PacketBuffQueue, m_ProcessQueue);
                networkCount_.store(0);
            }
            while (!m_ProcessQueue.empty()) {
                PacketBuff::Ptr p = std::move(m_ProcessQueue.front());
                m_ProcessQueue.pop_front();
                bool dispatch = false;
                try {
                    dispatch = OnProcess(*p);
                } catch (const std::exception& e) {
                    // The decompressor has taken the symbols of a broken frame: the rest of this
                    // connection cannot be decoded, so the frame is dropped and the connection closed.
                    log::Error(ErrorText(e));
                    const uint64_t gen = p->connGeneration;
                    if (gen != 0) {
                        // Makes OnProcess refuse the frames of this connection that are still
                        // queued.
                        failedGeneration_.store(gen);
                        auto conn = NetSession::Get().connection.load();
                        // The connection may have been replaced meanwhile; comparing generations
                        // keeps the new one open.
                        if (conn && conn->Generation() == gen) {
                            conn->Disconnect();
                            NetSession::isConnectionLost.store(true);
                        }
                    }
                }
                // dispatch is still false after an exception, so failed frames are recycled along
                // with stale ones and key blocks.
                if (dispatch) decoded.push_back(std::move(p));
                else PacketBuff::ReleaseInstance(std::move(p));
            }
            if (!decoded.empty()) {
                // A whole pass at once, so the main thread never takes part of one.
                std::lock_guard lock(decodedLock_);
                for (auto& p : decoded) m_DecodedQueue.push_back(std::move(p));
                // Stores the whole queue length, since frames of an earlier pass may still be
                // waiting there.
                decodedCount_.store(m_DecodedQueue.size());
                decoded.clear();
            }
            Decoding.store(false);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
}

// Returns true only for a frame that ExecutePackets should run. A throw tells DecodeLoop that the
// stream is broken and, for a non-zero generation, closes the connection.
bool RPCManager::OnProcess(PacketBuff& p) {
    const uint64_t gen = p.connGeneration;
    auto conn = NetSession::Get().connection.load();
    if (gen != 0) {
        if (!conn || conn->Generation() != gen) {
            log::Info(String("RPCManager:packet of a replaced connection dropped"));
            return false;
        }
        if (failedGeneration_.load() == gen) return false;
    }
    // Skips the two size bytes. The header is read before Decrypt because its RPCID selects the
    // secret.
    p.SetCursor(2);
    p.header.Read(p);
    const uint16_t id = p.header.RPCID;
    if (id == kKeyBlockRpcId) {
        // The key block fills bytes 8-263, so the frame needs at least 264. It is copied as
        // received, without passing through Decrypt or Decompress.
        if (p.GetSize() < 8 + 256)
            throw IndexOutOfRangeException(net::Text("Warning R0004:Out Of Range.RPCID:", id));
        std::memcpy(keyData.data(), p.GetData() + 8, 256);
        {
            std::lock_guard lock(CipherKeyLock());
            PacketAES::KeyExpansion(keyData, 256);
        }
        NetSession::gPlayerConnected.store(true);
        // Set after KeyExpansion, so the flag is not raised before the key is in place. conn can
        // be null here when the generation is 0.
        if (conn) conn->aesReady.store(true);
        return false;
    }
    MiddleFilter::Decrypt(&p, NetSession::Get().GetSecret(id));
    MiddleFilter::Decompress(&p);
    if (!MiddleFilter::IsValidCRC(p)) {
        log::Info(String("Valid CRC failed"));
        throw Exception(net::Text("Warning R0004:CRC failed,RPCID=", id));
    }
    // Leaves the cursor behind the context, where DoProcess and the handlers start reading.
    p.context.Read(p);
    return true;
}

void RPCManager::ExecutePackets() {
    // Does not wait: frames held back while a pass is decoding are taken by a later call.
    if (decodedCount_.load() == 0 || Decoding.load()) return;
    {
        std::lock_guard lock(decodedLock_);
        while (!m_DecodedQueue.empty()) {
            // Moved out first so that handlers run without decodedLock_ and cannot stall the
            // decoding thread.
            m_ExecuteQueue.push_back(std::move(m_DecodedQueue.front()));
            m_DecodedQueue.pop_front();
        }
        decodedCount_.store(0);
    }
    while (!m_ExecuteQueue.empty()) {
        PacketBuff::Ptr p = std::move(m_ExecuteQueue.front());
        m_ExecuteQueue.pop_front();
        try {
            DoProcess(p->header.RPCID, *p);
        } catch (const std::exception& e) {
            // One broken reply must not hold up the packets behind it.
            log::Error(net::Text("ExecutePackets:RPCID=" + std::to_string(p->header.RPCID) + ":", ErrorText(e)));
        }
        PacketBuff::ReleaseInstance(std::move(p));
    }
}

// Picks the receiver by id range, both ends included: 2998 goes to the message service, 2999 is
// only logged. The result tells the ranges apart, not whether a handler ran.
bool RPCManager::DoProcess(uint16_t rpcID, PacketBuff& p) {
    if (rpcID >= 2001 && rpcID <= 2998) {
        if (auto ms = NetSession::Get().messageService) ms->Process(rpcID, p);
        return true;
    }
    if (rpcID >= 35000 && rpcID <= 39999) {
        ObjectProcess(rpcID, p);
        return false;
    }
    log::Info(String("DoProcess Error"));
    return false;
}

void RPCManager::ObjectProcess(uint16_t rpcID, PacketBuff& p) {
    RPCNetID id;
    // The first five bytes of the payload name the target; the object reads on from there. An
    // unknown id throws, which ExecutePackets logs before going on.
    id.Read(p);
    auto obj = FindNetObject(id);
    if (!obj) throw Exception(net::Text("Warning:not find obj in the m_netIdMap,rpcID=", rpcID));
    obj->Process(rpcID, p);
}

std::shared_ptr<NetObject> RPCManager::FindNetObject(const RPCNetID& netId) const {
    std::lock_guard lock(registryLock_);
    auto it = m_netIdMap.find(netId);
    // The returned shared_ptr keeps the object alive after the lock is released, even if it is
    // unregistered meanwhile.
    return it == m_netIdMap.end() ? nullptr : it->second;
}

void RPCManager::RegisterNetObject(const std::shared_ptr<NetObject>& obj, const RPCNetID& netId) {
    if (!obj) throw NullReferenceException();
    std::lock_guard lock(registryLock_);
    // obj->m_netId must still hold the former id, as this is how the old entry is found. It is
    // erased only if it belongs to this object, and m_netId itself is not changed here.
    auto old = m_netIdMap.find(obj->m_netId);
    if (old != m_netIdMap.end() && old->second == obj) m_netIdMap.erase(old);
    if (!m_netIdMap.emplace(netId, obj).second)
        throw ArgumentException(String("An item with the same key has already been added."));
}

void RPCManager::UnregisterNetObject(const NetObject& obj) {
    std::lock_guard lock(registryLock_);
    auto it = m_netIdMap.find(obj.m_netId);
    // Compares addresses, so an object whose id is now registered to another one does not remove
    // that entry.
    if (it != m_netIdMap.end() && it->second.get() == &obj) m_netIdMap.erase(it);
}

std::size_t RPCManager::NetObjectCount() const {
    std::lock_guard lock(registryLock_);
    return m_netIdMap.size();
}

}  // namespace gs
