/*
 * Keeps one TCP connection to the game server: a receive thread connects, cuts the byte stream
 * into frames and hands them to RPCManager, while SendToService writes queued requests. The send
 * queues are shared by all connections, so a request outlives the connection it was queued on.
 * When a connection fails, its requests move to the old queue, and ReSendOldQueue brings them back
 * for the next one. An object is replaced rather than revived on reconnect, and code that reports
 * a loss from the receive thread first checks that it is still the current connection. Requests
 * start to flow only after socketReady and aesReady are both set.
 */
#include "net/ServiceConnection.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <asio.hpp>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "net/NetSession.h"
#include "net/MiddleFilter.h"
#include "net/NetLog.h"
#include "net/NetSettings.h"
#include "net/NetText.h"
#include "net/RPCManager.h"
#include "net/RPCServices.h"
#include "platform/clr/Exceptions.h"

namespace gs {

namespace {

// One lock for both queues, so moving packets from one to the other is a single step for everyone
// else. It is not recursive: a function that holds it must not call Send, CacheSendQueue or
// another function here that takes it.
std::mutex& QueueLock() {
    static std::mutex m;
    return m;
}
// Requests still to be written. The deque is never deleted, so a thread still running at exit does
// not lose it to static destruction.
std::deque<PacketBuff::Ptr>& SendQueue() {
    static auto* q = new std::deque<PacketBuff::Ptr>();
    return *q;
}
// Requests saved from a failed connection. SendToService does not read this queue; they wait until
// ReSendOldQueue moves them.
std::deque<PacketBuff::Ptr>& OldSendQueue() {
    static auto* q = new std::deque<PacketBuff::Ptr>();
    return *q;
}

// Starts at 1, so no connection gets 0, the value RPCManager's failedGeneration_ begins with.
std::atomic<uint64_t> g_nextGeneration{1};

// The platform's own exceptions carry a String message, which is taken as it is; others supply
// only what().
String Message(const std::exception& e) {
    if (auto* ge = dynamic_cast<const Exception*>(&e)) return ge->Message();
    return String::FromUtf8(e.what());
}

[[noreturn]] void ThrowErrno(const char* what) {
    throw IOException(net::Text(what, std::strerror(errno)));
}

}  // namespace

std::atomic<bool> ServiceConnection::IsReconnect{false};
// Returns the network state as numbered in ReachabilityName. When it is not set, SendToService
// assumes 2.
std::function<int32_t()> ServiceConnection::reachability;
// While this returns true, requests of a failed connection are discarded instead of being kept for
// resending. An empty function counts as false.
std::function<bool()> ServiceConnection::waittingDataSynFromServer;

const char* ServiceConnection::ReachabilityName(int32_t state) {
    switch (state) {
        case 0: return "NotReachable";
        case 1: return "ReachableViaCarrierDataNetwork";
        case 2: return "ReachableViaLocalAreaNetwork";
        default: return "Unknown";
    }
}

// ---- framing --------------------------------------------------------------------------------

void FrameReader::CutFrames() {
    uint8_t* data = cur_->GetData();
    while (end_ - start_ >= 2) {
        // Little-endian length that includes its own two bytes and must lie between 8 and
        // BufferDefaultSize. Bytes 12, 0 give a frame of 12. A value out of range means the stream
        // cannot be followed any more, so it throws and the connection ends.
        const uint16_t s = static_cast<uint16_t>(data[start_] | (data[start_ + 1] << 8));
        if (s < 8 || s > PacketBuff::BufferDefaultSize)
            throw Exception(net::Text("ReceiveLoop:bad frame size ", s));
        // The rest of the frame has not arrived yet; it stays in the buffer for the next Step.
        if (end_ - start_ < s) break;
        if (start_ == 0 && end_ == s) {
            // The read holds exactly this frame: hand the buffer over as it is.
            PacketBuff::Ptr whole = std::move(cur_);
            whole->SetSize(s);
            whole->SetCursor(0);
            uint16_t size = 0;
            whole->Read(size);
            // The replacement buffer is in place before the sink runs. The local data pointer
            // still refers to the buffer given away, so the function must return here instead of
            // looping.
            cur_ = PacketBuff::CreateInstance();
            start_ = end_ = 0;
            sink_(std::move(whole));
            return;
        }
        // With 30 bytes holding frames of 12 and 18, both are copied out, because neither fills
        // the read alone. start_ goes from 0 to 12 to 30, and both marks then return to 0.
        PacketBuff::Ptr frame = PacketBuff::CreateInstance();
        frame->Write(data + start_, 0, s);
        frame->SetSize(s);
        frame->SetCursor(0);
        uint16_t size = 0;
        frame->Read(size);
        start_ += s;
        sink_(std::move(frame));
    }
    if (start_ == end_) {
        start_ = end_ = 0;
    } else if (start_ > 0) {
        // Moves a partial frame to the front so that the next read has room behind it. With 20
        // bytes and a first frame of 12, the last 8 move to offset 0 and end_ becomes 8. The
        // ranges may overlap, hence memmove.
        std::memmove(data, data + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
    }
}

// Makes one read and then hands on each frame that it completed. It blocks for as long as the read
// does.
void FrameReader::Step() {
    const std::size_t room = cur_->GetCapacity() - end_;
    const std::size_t k = read_(cur_->GetData() + end_, room);
    // A zero-byte read means that the peer closed the stream or the socket was shut down. It is
    // raised as an error to leave the receive loop.
    if (k == 0) throw IOException(String("networkStream.Read()zero size:"));
    end_ += k;
    CutFrames();
}

// ---- connection -----------------------------------------------------------------------------

ServiceConnection::ServiceConnection() : generation_(g_nextGeneration.fetch_add(1)), sendScratch_(PacketBuff::BufferDefaultSize) {}

ServiceConnection::~ServiceConnection() {
    if (acceptMsgThread.joinable()) {
        // The thread holds a shared_ptr to this object, so the last reference can be dropped on
        // the thread itself. Joining from there would deadlock, so it is detached.
        if (acceptMsgThread.get_id() == std::this_thread::get_id()) {
            acceptMsgThread.detach();
        } else {
            socketReady.store(false);
            {
                std::lock_guard lock(socketLock_);
                closeRequested_ = true;
                if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
            }
            acceptMsgThread.join();
        }
    }
    if (fd_ >= 0) ::close(fd_);
}

bool ServiceConnection::DataSyncPending() {
    return waittingDataSynFromServer && waittingDataSynFromServer();
}

// Does nothing while the connection is up or its thread still runs. Because of shared_from_this,
// the object must already be owned by a shared_ptr.
void ServiceConnection::StartReceiveThread() {
    if (socketReady.load() || threadRunning_.load()) return;
    // A finished thread stays joinable until it is joined, and assigning a new std::thread over a
    // joinable one would terminate the process.
    if (acceptMsgThread.joinable()) {
        if (acceptMsgThread.get_id() == std::this_thread::get_id()) return;
        acceptMsgThread.join();
    }
    {
        std::lock_guard lock(socketLock_);
        // Withdraws an earlier close request. A Disconnect that comes after this point is seen by
        // Connect once the socket is ready.
        closeRequested_ = false;
    }
    // Set before the thread exists, so a second call cannot slip in between and start another.
    threadRunning_.store(true);
    auto self = shared_from_this();
    acceptMsgThread = std::thread([self] {
        self->ReceiveLoop();
        self->threadRunning_.store(false);
    });
}

void ServiceConnection::JoinReceiveThread() {
    if (acceptMsgThread.joinable() && acceptMsgThread.get_id() != std::this_thread::get_id()) acceptMsgThread.join();
}

// Resolves and connects within a single time limit that covers both steps. Returns false when a
// close was requested meanwhile, and throws on failure or timeout.
bool ServiceConnection::Connect() {
    const std::string host = NetSession::Get().serverHost.ToUtf8();
    const int32_t port = NetSession::Get().serverPort;
    const auto timeout = std::chrono::milliseconds(GetNetSettings().connectTimeoutMs);
    asio::io_context io;
    asio::ip::tcp::resolver resolver(io);
    asio::ip::tcp::socket socket(io);
    // Doubles as the marker for not finished: if it is still there after run_for, neither handler
    // has delivered a final result and the attempt has timed out.
    std::error_code result = asio::error::would_block;
    resolver.async_resolve(host, std::to_string(port), [&](const std::error_code& ec, asio::ip::tcp::resolver::results_type eps) {
        if (ec) {
            result = ec;
            return;
        }
        asio::async_connect(socket, eps, [&](const std::error_code& cec, const asio::ip::tcp::endpoint&) { result = cec; });
    });
    io.run_for(timeout);
    if (result == asio::error::would_block) throw IOException(String("connect timed out"));
    if (result) throw IOException(String::FromUtf8(result.message()));
    int fd = socket.release();
    // ReadSome depends on a blocking socket, so the non-blocking flag is cleared once the
    // descriptor has left asio. From here this class must close it.
    int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        ::close(fd);
        ThrowErrno("fcntl:");
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::lock_guard lock(socketLock_);
    // Closes the descriptor of an earlier attempt on the same object; Disconnect only shuts it
    // down.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    if (closeRequested_) {
        // Closed while connecting: stay closed.
        ::shutdown(fd_, SHUT_RDWR);
        return false;
    }
    return true;
}

// Coders are reset and the manager exists before socketReady lets other threads use the
// connection.
void ServiceConnection::Initialization() {
    MiddleFilter::ResetCoders();
    RPCManager::GetInstance();
    socketReady.store(true);
}

// Writes everything or throws. The deadline covers the whole buffer, not each send, so a peer that
// accepts data slowly cannot extend it.
void ServiceConnection::WriteAll(const uint8_t* data, std::size_t size) {
    int fd;
    {
        std::lock_guard lock(socketLock_);
        fd = fd_;
    }
    if (fd < 0) throw IOException(String("socket not connected"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(GetNetSettings().sendTimeoutMs);
    std::size_t done = 0;
    while (done < size) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) throw IOException(String("write timed out"));
        pollfd pfd{fd, POLLOUT, 0};
        int pr = ::poll(&pfd, 1, static_cast<int>(left));
        if (pr < 0) {
            if (errno == EINTR) continue;
            ThrowErrno("poll:");
        }
        // Nothing became writable in the time left; the loop goes round once more and the check at
        // its top raises the timeout.
        if (pr == 0) continue;
        ssize_t n = ::send(fd, data + done, size - done, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            ThrowErrno("");
        }
        // send may take only part of the data; the next round continues behind it.
        done += static_cast<std::size_t>(n);
    }
}

std::size_t ServiceConnection::ReadSome(uint8_t* dst, std::size_t len) {
    for (;;) {
        ssize_t n = ::recv(fd_, dst, len, 0);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EINTR) continue;
        ThrowErrno("");
    }
}

void ServiceConnection::ReceiveLoop() {
    net::LogInfo(String("Start setupSocket"));
    try {
        // False means closed on purpose while connecting, so the thread ends without reporting a
        // lost connection.
        if (!Connect()) return;
        Initialization();
        static const uint8_t hello[10] = {10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        // Goes straight to the socket and past the queue, since queued requests are held back
        // until aesReady is set.
        WriteAll(hello, sizeof hello);
        net::LogInfo(String("ReceiveLoop:Finish setupSocket"));
    } catch (const std::exception& e) {
        net::LogError(net::Text("ReceiveLoop:Socket error:", Message(e)));
        Disconnect();
        // Only the current connection may report a loss. One that has been replaced would
        // otherwise make its healthy successor look broken.
        if (NetSession::Get().connection.load().get() == this) NetSession::isConnectionLost.store(true);
        return;
    } catch (...) {
        net::LogError(String("ReceiveLoop init error:unknown"));
        Disconnect();
        if (NetSession::Get().connection.load().get() == this) NetSession::isConnectionLost.store(true);
        return;
    }
    FrameReader reader([this](uint8_t* dst, std::size_t len) { return ReadSome(dst, len); },
                       [this](PacketBuff::Ptr p) {
                           // Marks the frame with its connection, so that RPCManager can drop
                           // later frames of a connection whose decoding failed.
                           p->connGeneration = generation_;
                           // The callback lets this thread stop waiting on a full packet queue as
                           // soon as Disconnect clears socketReady.
                           RPCManager::GetInstance().AddNetworkPacketBuff(std::move(p), [this] { return socketReady.load(); });
                       });
    bool failed = false;
    try {
        while (socketReady.load()) reader.Step();
    } catch (const IOException& e) {
        net::LogError(net::Text("ReceiveLoop:Error:System.IO.IOException:", e.Message()));
        failed = true;
    } catch (const std::exception& e) {
        net::LogError(net::Text("ReceiveLoop:Error:System.Exception:", Message(e)));
        failed = true;
    } catch (...) {
        net::LogError(String("ReceiveLoop:Error:unknown"));
        failed = true;
    }
    if (!failed) return;
    Disconnect();
    // A replaced connection's end must not touch the queues or flags of the one that replaced it.
    if (NetSession::Get().connection.load().get() == this) {
        NetSession::isConnectionLost.store(true);
        CacheSendQueue();
    }
}

// Works on the shared queue and does not touch the socket, so it succeeds even while no connection
// is up. Null packets are ignored, and so is the second argument.
void ServiceConnection::Send(PacketBuff::Ptr packetBuff, bool) {
    if (!packetBuff) return;
    std::lock_guard lock(QueueLock());
    SendQueue().push_back(std::move(packetBuff));
}

void ServiceConnection::FailSend(const char* kind, const String& message, PacketBuff::Ptr failed) {
    net::LogError(net::Text(kind, message));
    {
        // The failed request goes first, then what was still queued: nothing is lost or reordered.
        std::lock_guard lock(QueueLock());
        if (!DataSyncPending()) OldSendQueue().push_back(std::move(failed));
    }
    PacketBuff::ReleaseInstance(std::move(failed));
    // Must follow the push above. If A failed while B and C were queued, the old queue gains A, B,
    // C in that order.
    CacheSendQueue();
    Disconnect();
    NetSession::isConnectionLost.store(true);
}

// Writes queued requests until the queue is empty or a write fails. Network checks come first, so
// a changed network saves the queue before anything is written to the old socket.
void ServiceConnection::SendToService() {
    if (!socketReady.load()) return;
    const int32_t r = reachability ? reachability() : 2;
    if (r == 0) {
        CacheSendQueue();
        net::LogError(String("SendToService:NotReachable"));
        Disconnect();
        NetSession::isConnectionLost.store(true);
        return;
    }
    const int32_t stored = internetReachability.load();
    // Zero means that no state has been recorded since Disconnect, so the first call only stores
    // one. Later, a move from 2 to 1, for instance, drops the connection although the network is
    // still reachable.
    if (stored != 0 && stored != r) {
        CacheSendQueue();
        net::LogError(net::Text(std::string("SendToService:old internetReachability=") + ReachabilityName(stored) +
                                    ",but nowInternetReachability=",
                                ReachabilityName(r)));
        Disconnect();
        NetSession::isConnectionLost.store(true);
        return;
    }
    internetReachability.store(r);
    // Requests wait until this connection's key block has set the cipher.
    if (!aesReady.load()) return;
    for (;;) {
        PacketBuff::Ptr p;
        {
            // Held only to take one packet. Senders on other threads are therefore not blocked
            // while the socket write is under way.
            std::lock_guard lock(QueueLock());
            if (SendQueue().empty()) break;
            p = std::move(SendQueue().front());
            SendQueue().pop_front();
        }
        try {
            const PacketBuff* out = p.get();
            if (p->bNeedCompressAndEncrypt) {
                // Filter a copy: the queued request stays plain, so after a failure it can be
                // filtered anew by the connection that resends it.
                sendScratch_.SetData(p->GetData(), p->GetSize(), PacketBuff::BufferDefaultSize);
                sendScratch_.header = p->header;
                auto coder = MiddleFilter::compressHuffman();
                MiddleFilter::UpdateCRC(sendScratch_);
                MiddleFilter::Compress(sendScratch_, *coder);
                {
                    // The decode thread may install a new key at any moment; the lock keeps the
                    // key unchanged for one whole packet. The CRC and compression come before this
                    // because they work on the plain bytes.
                    std::lock_guard keyLock(RPCManager::CipherKeyLock());
                    MiddleFilter::Encrypt(sendScratch_, NetSession::Get().GetSecret(p->header.RPCID), PacketAES::Instance());
                }
                out = &sendScratch_;
            }
            // Counts the filtered size that goes on the wire, not the size of the plain request.
            RPCManager::GetInstance().UploadTraffic.fetch_add(out->GetSize());
            WriteAll(out->GetData(), out->GetSize());
            // Only ever rises, and only after the complete write, since ResendLastComman treats
            // ids up to this value as sent.
            if (p->requestId > lastRequestWritten_.load()) lastRequestWritten_.store(p->requestId);
            PacketBuff::ReleaseInstance(std::move(p));
        } catch (const IOException& e) {
            FailSend("SendToService:System.IO.IOException:", e.Message(), std::move(p));
            return;
        } catch (const std::exception& e) {
            FailSend("SendToService:System.Exception:", Message(e), std::move(p));
            return;
        } catch (...) {
            FailSend("SendToService:error:unknown", String(), std::move(p));
            return;
        }
    }
}

// May be called repeatedly and from any thread. It ends the traffic but leaves the thread to
// finish by itself; the descriptor is closed by the destructor or the next Connect.
void ServiceConnection::Disconnect() {
    NetSession::gPlayerConnected.store(false);
    aesReady.store(false);
    internetReachability.store(0);
    net::LogInfo(String("Disconnect......"));
    // Cleared before the shutdown, so a receive thread woken by it already finds the connection
    // marked as down.
    socketReady.store(false);
    std::lock_guard lock(socketLock_);
    closeRequested_ = true;
    if (fd_ >= 0) {
        // Shut down only: a read blocked in the receive thread returns at once, and the
        // descriptor is not reused while another thread may still hold it.
        ::shutdown(fd_, SHUT_RDWR);
        net::LogInfo(String("tcpClient close"));
    }
}

void ServiceConnection::StartReconnect() {
    net::LogInfo(String("StartReconnect"));
    auto next = std::make_shared<ServiceConnection>();
    // Made current before its thread starts. If it failed quickly, it would otherwise not
    // recognise itself as current and would not report the loss.
    NetSession::Get().connection.store(next);
    next->StartReceiveThread();
}

void ServiceConnection::ShowReconnectMSGBox() {
    net::LogInfo(String("ShowReconnectMSGBox"));
    StartReconnect();
}

// Takes unsent requests away from a failed connection. They go behind those saved earlier, so
// repeated failures keep their order.
void ServiceConnection::CacheSendQueue() {
    std::lock_guard lock(QueueLock());
    auto& q = SendQueue();
    if (DataSyncPending()) {
        while (!q.empty()) {
            PacketBuff::ReleaseInstance(std::move(q.front()));
            q.pop_front();
        }
        return;
    }
    while (!q.empty()) {
        OldSendQueue().push_back(std::move(q.front()));
        q.pop_front();
    }
}

// Appends the saved requests behind what is already waiting: with D queued and A, B saved, the
// result is D, A, B.
void ServiceConnection::ReSendOldQueue() {
    std::lock_guard lock(QueueLock());
    auto& old = OldSendQueue();
    while (!old.empty()) {
        SendQueue().push_back(std::move(old.front()));
        old.pop_front();
    }
}

// Drops the requests in both queues for good, along with the remembered command, so nothing is
// left to resend.
void ServiceConnection::ClearSendQueue() {
    {
        std::lock_guard lock(QueueLock());
        for (auto* q : {&SendQueue(), &OldSendQueue()}) {
            while (!q->empty()) {
                PacketBuff::ReleaseInstance(std::move(q->front()));
                q->pop_front();
            }
        }
    }
    // Called after the queue lock is released, so QueueLock and the player's own lock are not held
    // together here.
    Player_Client::Clear();
}

std::size_t ServiceConnection::SendQueueCount() {
    std::lock_guard lock(QueueLock());
    return SendQueue().size();
}

// Searches both queues, since a request saved from a failed connection still counts as waiting. Id
// 0 stands for no request and is not searched for.
bool ServiceConnection::IsQueued(uint64_t requestId) {
    if (requestId == 0) return false;
    std::lock_guard lock(QueueLock());
    for (const auto* q : {&SendQueue(), &OldSendQueue()})
        for (const auto& p : *q)
            if (p && p->requestId == requestId) return true;
    return false;
}

std::size_t ServiceConnection::OldSendQueueCount() {
    std::lock_guard lock(QueueLock());
    return OldSendQueue().size();
}

}  // namespace gs
