#pragma once
// The client's TCP connection to the game server: receive thread with hello and framing,
// the process-wide send queues and the per-frame send pass.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "net/PacketBuff.h"

namespace gs {

// Cuts a byte stream into frames. Frames are copied out of the read buffer into their
// own pooled buffers (a read that holds exactly one frame is handed over as it is), and
// only the partial frame at the end of a read moves, so framing stays linear in the
// bytes read. A size field of 0, below 8 or above 61440 is a protocol error.
class FrameReader {
public:
    // Reads up to len bytes into dst; returns the count (0 means the peer closed).
    using ReadFn = std::function<std::size_t(uint8_t* dst, std::size_t len)>;
    // Takes a complete frame (size set, cursor behind the size field).
    using SinkFn = std::function<void(PacketBuff::Ptr)>;

    FrameReader(ReadFn read, SinkFn sink) : read_(std::move(read)), sink_(std::move(sink)) {}
    // One socket read and every frame it completes. Throws on a protocol error or a closed peer.
    void Step();
    // The frames held in the buffer (for a caller that filled it itself).
    void CutFrames();
    PacketBuff& Buffer() { return *cur_; }
    std::size_t Held() const { return end_ - start_; }
    void SetFilled(std::size_t n) { end_ = n; start_ = 0; }

private:
    ReadFn read_;
    SinkFn sink_;
    PacketBuff::Ptr cur_ = PacketBuff::CreateInstance();
    std::size_t start_ = 0;
    std::size_t end_ = 0;
};

class ServiceConnection : public std::enable_shared_from_this<ServiceConnection> {
public:
    ServiceConnection();
    ~ServiceConnection();
    ServiceConnection(const ServiceConnection&) = delete;
    ServiceConnection& operator=(const ServiceConnection&) = delete;

    std::atomic<bool> socketReady{false};
    std::atomic<bool> aesReady{false};
    std::atomic<int32_t> internetReachability{0};
    static std::atomic<bool> IsReconnect;

    // Unique per connection object; received frames carry it.
    uint64_t Generation() const noexcept { return generation_; }

    void StartReceiveThread();
    // Queues a finished request; nothing is written here.
    void Send(PacketBuff::Ptr packetBuff, bool isSecret = true);
    // One send pass (main thread, once per frame).
    void SendToService();
    void Disconnect();
    // Logs, replaces the session's connection with a new one and starts it; the old one stays open.
    void StartReconnect();
    void ShowReconnectMSGBox();
    // Blocks until the receive thread has ended (tests, shutdown).
    void JoinReceiveThread();

    static void ReSendOldQueue();
    static void ClearSendQueue();
    static std::size_t SendQueueCount();
    static std::size_t OldSendQueueCount();
    // Whether a request of this identity waits in either send queue.
    static bool IsQueued(uint64_t requestId);
    // The newest player command this connection has written (0: none).
    uint64_t LastRequestWritten() const noexcept { return lastRequestWritten_.load(); }

    // Platform hooks: the network reachability (0 = none) and the loading panel's
    // data-sync flag, which the engine and the login layer install.
    static std::function<int32_t()> reachability;
    static std::function<bool()> waittingDataSynFromServer;
    static const char* ReachabilityName(int32_t state);

private:
    void ReceiveLoop();
    void Initialization();
    bool Connect();
    void WriteAll(const uint8_t* data, std::size_t size);
    std::size_t ReadSome(uint8_t* dst, std::size_t len);
    void FailSend(const char* kind, const String& message, PacketBuff::Ptr failed);
    static void CacheSendQueue();
    static bool DataSyncPending();

    const uint64_t generation_;
    std::mutex socketLock_;
    int fd_ = -1;
    bool closeRequested_ = false;
    std::atomic<uint64_t> lastRequestWritten_{0};
    std::thread acceptMsgThread;
    std::atomic<bool> threadRunning_{false};
    PacketBuff sendScratch_;
};

}  // namespace gs
