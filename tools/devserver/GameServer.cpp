/*
 * Plays the server side of the client's protocol on the loopback interface, with fault modes that
 * can be switched while it runs. An accept thread starts a Serve() thread per connection, which
 * exchanges the hello and key block, then decodes frames, logs them and lets Handle() answer.
 * Other threads can push frames through SendChat(), SendLogout() and SendBurst(). The server's
 * lock_ guards the session list and the logs; a session's sendLock keeps sealing and writing in
 * one order, since the encoder carries state from frame to frame. Stop() ends the accept thread
 * first, then the sessions.
 */
#include "GameServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include <nlohmann/json.hpp>

#include "net/AHuffman.h"
#include "net/MiddleFilter.h"
#include "net/NetSettings.h"
#include "net/PacketAES.h"
#include "net/PacketBuff.h"
#include "net/RPCServices.h"
#include "platform/reflect/Json.h"

namespace gs::devserver {

// One connection, shared by its serving thread and the threads that push frames. Where both locks
// are needed, sendLock is taken before fdLock. Close() takes fdLock alone, so a thread that holds
// sendLock after a failed write can still call it.
struct GameServer::Session {
    int fd = -1;
    std::mutex sendLock;   // encoder, cipher and socket writes
    std::mutex fdLock;     // a shutdown from another thread against the final close
    AHuffman encoder;      // server to client
    AHuffman decoder;      // client to server
    BlockCipher cipher;
    std::atomic<bool> open{true};
    std::thread thread;
    bool finished = false;   // under the server's lock_: the thread may be joined

    void Close() {
        std::lock_guard l(fdLock);
        // shutdown() wakes a thread blocked on the socket but keeps the descriptor number
        // reserved; closing it here could hand the number to a new connection while the serving
        // thread still uses it. The exchange lets only the first call through.
        if (open.exchange(false) && fd >= 0) ::shutdown(fd, SHUT_RDWR);
    }
    // The serving thread's last act: no writer and no Close() touches the descriptor after it.
    void Release() {
        Close();
        std::lock_guard sl(sendLock);
        std::lock_guard l(fdLock);
        if (fd >= 0) ::close(fd);
        // A sender that picked this session before it ended now writes to -1, which fails, and not
        // to a descriptor number handed out again.
        fd = -1;
    }
};

namespace {

bool ReadExact(int fd, uint8_t* dst, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        // TCP is a stream, so one recv may bring only part of what was asked. Zero means the peer
        // has closed.
        ssize_t k = ::recv(fd, dst + done, n - done, 0);
        if (k == 0) return false;
        if (k < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(k);
    }
    return true;
}

bool WriteAll(int fd, const uint8_t* data, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE,
        // which ends the process by default.
        ssize_t k = ::send(fd, data + done, n - done, MSG_NOSIGNAL);
        if (k < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(k);
    }
    return true;
}

// Drops the oldest entry at the limit, so a long run cannot grow the logs without end. The callers
// hold lock_.
template <class T>
void PushBounded(std::deque<T>& log, T v) {
    if (log.size() >= GameServer::kLogLimit) log.pop_front();
    log.push_back(std::move(v));
}

// Counts nesting only, so a document too deep for the recursive copy and writer is refused
// before it is built.
class DepthCheck final : public nlohmann::json_sax<nlohmann::json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    // Returning false makes the parser stop at once. [[1]] reaches depth 2; the count falls again
    // at a closing bracket, so it measures nesting and not the number of containers.
    bool start_object(std::size_t) override { return ++depth_ <= Json::kMaxDepth; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return --depth_, true; }
    bool start_array(std::size_t) override { return ++depth_ <= Json::kMaxDepth; }
    bool end_array() override { return --depth_, true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    int depth_ = 0;
};

// JSON from the wire, as deep as the client's reader takes; discarded when it is not.
nlohmann::json ParseWire(const std::string& text) {
    DepthCheck check;
    // The first pass builds nothing and refuses both malformed and too deeply nested text; only
    // then does the second pass build the tree. Callers test is_discarded().
    if (!nlohmann::json::sax_parse(text, &check)) return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(text, nullptr, false);
}

// A plain reply frame: header, zero context, then the body the writer adds.
PacketBuff::Ptr Reply(uint16_t rpc) {
    auto p = std::make_unique<PacketBuff>();
    p->WritePackHeader(rpc, RPCContext{});
    return p;
}

}  // namespace

GameServer::GameServer(ServerOptions options) : options_(std::move(options)) {
    // A key block of another length is replaced as a whole. i * 73 + 41 is cut to a byte: 41, 114,
    // 187, then 260 becomes 4. As 73 is odd, the 256 values are all different.
    if (options_.keyBlock.size() != 256) {
        options_.keyBlock.resize(256);
        for (int i = 0; i < 256; ++i) options_.keyBlock[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i * 73 + 41);
    }
    loginResult_.store(options_.loginResult);
    loginCheck_ = options_.loginCheck;
}

GameServer::~GameServer() { Stop(); }

// Returns the port in use, or 0 on failure. Port 0 asks the system for a free one, which is why
// the number is read back with getsockname().
uint16_t GameServer::Start(uint16_t port) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return 0;
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0 || ::listen(listenFd_, 16) < 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return 0;
    }
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    spareFd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    acceptThread_ = std::thread([this] { AcceptLoop(); });
    return port_;
}

void GameServer::Stop() {
    if (stop_.exchange(true)) return;
    // The accept thread still polls the listener and adds sessions, so it has to end before the
    // descriptor is closed and the list is emptied.
    if (acceptThread_.joinable()) acceptThread_.join();
    if (listenFd_ >= 0) ::close(listenFd_);
    if (spareFd_ >= 0) ::close(spareFd_);
    listenFd_ = spareFd_ = -1;
    std::list<std::shared_ptr<Session>> sessions;
    {
        std::lock_guard l(lock_);
        for (auto& s : sessions_) s->Close();
        // Moved out so the joins happen without lock_: a serving thread takes lock_ as it
        // finishes, and joining it under the lock could wait for ever.
        sessions.swap(sessions_);
    }
    // Each thread closes its own descriptor on the way out.
    for (auto& s : sessions)
        if (s->thread.joinable()) s->thread.join();
}

// Joins the threads of finished sessions, outside the lock. The join must come before the session
// goes away, because destroying a joinable std::thread ends the program.
void GameServer::Reap() {
    std::list<std::shared_ptr<Session>> done;
    {
        std::lock_guard l(lock_);
        for (auto it = sessions_.begin(); it != sessions_.end();) {
            auto next = std::next(it);
            if ((*it)->finished) done.splice(done.end(), sessions_, it);
            it = next;
        }
    }
    for (auto& s : done) s->thread.join();
}

void GameServer::AcceptLoop() {
    while (!stop_.load()) {
        Reap();
        pollfd pfd{listenFd_, POLLIN, 0};
        // The 50 ms limit lets the loop notice stop_ and reap sessions while no client connects.
        if (::poll(&pfd, 1, 50) <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE) {
                // Out of descriptors: the listener stays readable, so drop the waiting
                // connection with the spare descriptor and give sessions time to end.
                if (spareFd_ >= 0) {
                    ::close(spareFd_);
                    int c = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
                    if (c >= 0) {
                        ::close(c);
                        dropped_.fetch_add(1);
                    }
                    spareFd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            continue;
        }
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        auto s = std::make_shared<Session>();
        s->fd = fd;
        s->cipher.KeyExpansion(options_.keyBlock.data(), options_.keyBlock.size(), 256);
        std::lock_guard l(lock_);
        try {
            s->thread = std::thread([this, s] { Serve(s); });
        } catch (const std::system_error&) {
            ::close(fd);   // no thread to serve it: the client sees the connection closed
            continue;
        }
        sessions_.push_back(s);
        accepted_.fetch_add(1);
        changed_.notify_all();
    }
}

int GameServer::OpenSessions() const {
    std::lock_guard l(lock_);
    int n = 0;
    for (auto& s : sessions_) n += s->open.load() ? 1 : 0;
    return n;
}

int GameServer::LiveSessions() const {
    std::lock_guard l(lock_);
    return static_cast<int>(sessions_.size());
}

void GameServer::SetLoginResult(uint16_t result) { loginResult_.store(result); }
void GameServer::SetLoginCheck(LoginCheck check) {
    std::lock_guard l(lock_);
    loginCheck_ = std::move(check);
}

LoginCheck TokenLoginCheck(std::string token, std::string name) {
    return [token = std::move(token), name = std::move(name)](const std::string& n, const std::string& password) -> uint16_t {
        // An empty token would let an empty password in.
        if (token.empty() || password.size() != token.size()) return 2;
        // Differences are collected over the whole token, so the loop runs the same number of
        // turns wherever the first wrong character is. An empty name accepts any user name.
        unsigned char diff = 0;
        for (std::size_t i = 0; i < token.size(); ++i)
            diff |= static_cast<unsigned char>(token[i] ^ password[i]);
        if (diff != 0) return 2;
        return name.empty() || n == name ? 0 : 2;
    };
}
void GameServer::SetFault(FaultMode mode) { fault_.store(mode); }

std::vector<uint16_t> GameServer::ReceivedRpcIds() const {
    std::lock_guard l(lock_);
    return {rpcIds_.begin(), rpcIds_.end()};
}
std::vector<std::string> GameServer::Commands() const {
    std::lock_guard l(lock_);
    return {commands_.begin(), commands_.end()};
}
std::size_t GameServer::CommandCount() const {
    std::lock_guard l(lock_);
    return commandCount_;
}
std::string GameServer::LastCommand() const {
    std::lock_guard l(lock_);
    return commands_.empty() ? std::string() : commands_.back();
}
std::vector<std::string> GameServer::LoginNames() const {
    std::lock_guard l(lock_);
    return {loginNames_.begin(), loginNames_.end()};
}

bool GameServer::WaitFor(const std::function<bool()>& pred, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Called without lock_, so the condition may use the accessors that take it. A
        // notification between this test and the wait can be missed; the 20 ms limit on the wait
        // has the condition tested again regardless.
        if (pred()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::unique_lock l(lock_);
        changed_.wait_for(l, std::chrono::milliseconds(20));
    }
}

namespace {

// Filters a finished plain frame for the socket with the session's coder and cipher.
std::vector<uint8_t> Seal(PacketBuff& p, AHuffman& encoder, const BlockCipher& cipher) {
    // The order matters: the CRC is set on the plain frame, which is then compressed and then
    // enciphered, and Serve() undoes the steps backwards. The encoder changes as it works, so
    // sealed frames have to go out in sealing order, under sendLock, or the client's decoder falls
    // out of step.
    p.WritePackSize();
    MiddleFilter::UpdateCRC(p);
    MiddleFilter::Compress(p, encoder);
    MiddleFilter::Encrypt(p, GetNetSettings().SecretFor(p.header.RPCID), cipher);
    return std::vector<uint8_t>(p.GetData(), p.GetData() + p.GetSize());
}

}  // namespace

// Writes frames honouring the fault mode; returns false when the session ended.
static bool Emit(int fd, std::vector<uint8_t> bytes, FaultMode fault) {
    switch (fault) {
        case FaultMode::SplitBytes:
            for (uint8_t b : bytes) {
                if (!WriteAll(fd, &b, 1)) return false;
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
            return true;
        case FaultMode::CorruptFrame:
            // A changed byte near the end leaves the size field intact, so the client can still
            // read a whole frame and meets the fault only in its content. Frames of 12 bytes or
            // fewer go out unchanged.
            if (bytes.size() > 12) bytes[bytes.size() - 2] ^= 0x5A;
            return WriteAll(fd, bytes.data(), bytes.size());
        case FaultMode::CloseMidFrame:
            WriteAll(fd, bytes.data(), bytes.size() / 2);
            // False makes the caller close the session, which leaves the client with half a frame.
            return false;
        default:
            return WriteAll(fd, bytes.data(), bytes.size());
    }
}

void GameServer::SendChat(const std::vector<std::string>& jsons) {
    std::vector<std::shared_ptr<Session>> sessions;
    {
        std::lock_guard l(lock_);
        // The list is copied so lock_ is not held during writes, which can block on a slow client;
        // the shared pointers keep a session alive that is reaped meanwhile.
        sessions.assign(sessions_.begin(), sessions_.end());
    }
    for (auto& s : sessions) {
        if (!s->open.load()) continue;
        auto p = Reply(RPC_MessageService_CB_SendChatMessage);
        p->Write(uint16_t{0});
        RPCNetID groupId;
        p->Write(groupId);
        RPCMask groupMask;
        p->Write(groupMask);
        p->Write(static_cast<uint16_t>(jsons.size()));
        uint32_t obj = 100;
        for (const auto& j : jsons) {
            p->Write(uint16_t{KvoChat_CLASSID});
            RPCNetID id(2, obj++);
            p->Write(id);
            RPCMask mask;
            // One bit is set, for the JSON text, the only field written after the mask. Object
            // numbers start again at 100 for each session: three texts get 100, 101 and 102.
            mask.low = uint64_t{1} << KvoChat_Client::jsonMask;
            p->Write(mask);
            p->Write(String::FromUtf8(j));
        }
        std::lock_guard sl(s->sendLock);
        if (!Emit(s->fd, Seal(*p, s->encoder, s->cipher), fault_.load())) s->Close();
    }
}

void GameServer::SendLogout() {
    std::vector<std::shared_ptr<Session>> sessions;
    {
        std::lock_guard l(lock_);
        sessions.assign(sessions_.begin(), sessions_.end());
    }
    for (auto& s : sessions) {
        if (!s->open.load()) continue;
        auto p = Reply(RPC_MessageService_CB_Logout);
        p->Write(true);
        std::lock_guard sl(s->sendLock);
        if (!Emit(s->fd, Seal(*p, s->encoder, s->cipher), fault_.load())) s->Close();
    }
}

void GameServer::SendBurst(int count) {
    std::vector<std::shared_ptr<Session>> sessions;
    {
        std::lock_guard l(lock_);
        sessions.assign(sessions_.begin(), sessions_.end());
    }
    for (auto& s : sessions) {
        if (!s->open.load()) continue;
        std::lock_guard sl(s->sendLock);
        // Sealed one by one but written together, so many frames can reach the client at once.
        // Fault modes are not applied, as this bypasses Emit().
        std::vector<uint8_t> all;
        for (int i = 0; i < count; ++i) {
            auto p = Reply(RPC_Player_CB_SendComman);
            RPCNetID id(options_.playerSrvId, options_.playerObjId);
            p->Write(id);
            p->Write(String::FromUtf8("{\"ret\":0,\"burst\":" + std::to_string(i) + "}"));
            auto bytes = Seal(*p, s->encoder, s->cipher);
            all.insert(all.end(), bytes.begin(), bytes.end());
        }
        if (!WriteAll(s->fd, all.data(), all.size())) s->Close();
    }
}

void GameServer::CloseAll() {
    std::lock_guard l(lock_);
    for (auto& s : sessions_) s->Close();
}

void GameServer::Serve(std::shared_ptr<Session> s) {
    auto finish = [&] {
        s->Release();
        std::lock_guard l(lock_);
        s->finished = true;
        changed_.notify_all();
    };
    uint8_t hello[10];
    static const uint8_t kHello[10] = {10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (!ReadExact(s->fd, hello, sizeof hello) || std::memcmp(hello, kHello, sizeof hello) != 0) return finish();
    {
        // The key block travels plain: size, a zero CRC, RPC id 0xFFFF, then 256 key bytes.
        std::vector<uint8_t> key(8 + 256, 0);
        key[0] = static_cast<uint8_t>(key.size() & 0xFF);
        key[1] = static_cast<uint8_t>(key.size() >> 8);
        key[6] = key[7] = 0xFF;
        std::memcpy(key.data() + 8, options_.keyBlock.data(), 256);
        std::lock_guard sl(s->sendLock);
        if (!WriteAll(s->fd, key.data(), key.size())) return finish();
    }
    PacketBuff p;
    while (s->open.load() && !stop_.load()) {
        // Tested between frames only: a thread already waiting in ReadExact() still takes and
        // handles the next frame.
        if (fault_.load() == FaultMode::StopReading) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        uint8_t head[2];
        if (!ReadExact(s->fd, head, 2)) break;
        // Low byte first: 8, 1 gives 264. The size counts the whole frame, so 8, the length of the
        // header, is the least accepted, and the upper limit is the buffer size given to SetData()
        // below.
        const uint16_t size = static_cast<uint16_t>(head[0] | (head[1] << 8));
        if (size < 8 || size > PacketBuff::BufferDefaultSize) {
            badFrames_.fetch_add(1);
            break;
        }
        p.SetData(head, 2, PacketBuff::BufferDefaultSize);
        if (!ReadExact(s->fd, p.GetData() + 2, size - 2u)) break;
        p.SetSize(size);
        try {
            p.SetCursor(2);
            p.header.Read(p);
            // The header is read first because its RPC id selects the secret; the context behind
            // it makes sense only after the cipher and the coder are undone.
            MiddleFilter::Decrypt(p, GetNetSettings().SecretFor(p.header.RPCID), s->cipher);
            MiddleFilter::Decompress(p, s->decoder);
            if (!MiddleFilter::IsValidCRC(p)) throw std::runtime_error("crc");
            p.context.Read(p);
            {
                std::lock_guard l(lock_);
                PushBounded(rpcIds_, p.header.RPCID);
            }
            // A stalled frame has still been decoded and logged, so the decoder stays in step and
            // answers can resume later.
            if (fault_.load() != FaultMode::Stall) Handle(*s, p.header.RPCID, p);
        } catch (const std::exception&) {
            // The client's coder state is no longer ours: nothing more can be read.
            badFrames_.fetch_add(1);
            break;
        }
        std::lock_guard l(lock_);
        changed_.notify_all();
    }
    finish();
}

void GameServer::Handle(Session& s, uint16_t rpc, PacketBuff& p) {
    std::vector<PacketBuff::Ptr> out;
    RPCNetID player(options_.playerSrvId, options_.playerObjId);
    switch (rpc) {
        case RPC_MessageService_StartLogin:
        case RPC_MessageService_Reconnect: {
            uint32_t ip = 0;
            String name, password;
            bool again = false;
            int32_t acct = 0, server = 0, dump = 0;
            // The two login calls share a layout except for ip at the front and again after the
            // password, which Reconnect lacks. Fields are read in wire order even where their
            // values are not used.
            if (rpc == RPC_MessageService_StartLogin) p.Read(ip);
            p.Read(name);
            p.Read(password);
            if (rpc == RPC_MessageService_StartLogin) p.Read(again);
            p.Read(acct);
            p.Read(server);
            p.Read(dump);
            LoginCheck check;
            const std::string nameText = name.ToUtf8();
            {
                std::lock_guard l(lock_);
                PushBounded(loginNames_, nameText);
                // Copied so that it runs without lock_ and may call back into the server.
                check = loginCheck_;
            }
            uint16_t result = loginResult_.load();
            // A non-zero fixed result wins, and the check is not asked.
            if (result == 0 && check) result = check(nameText, password.ToUtf8());
            auto r = Reply(RPC_MessageService_CB_LoginResult);
            r->Write(result);
            out.push_back(std::move(r));
            if (result == 0 && options_.syncAfterLogin) {
                auto sync = Reply(RPC_MessageService_CB_SynPlayer);
                sync->Write(uint16_t{Player_CLASSID});
                sync->Write(player);
                RPCMask mask;
                sync->Write(mask);
                sync->Write(options_.serverTime);
                out.push_back(std::move(sync));
            }
            break;
        }
        case RPC_MessageService_GetServiceTime: {
            auto r = Reply(RPC_MessageService_CB_GetServiceTime);
            r->Write(options_.serverTime);
            out.push_back(std::move(r));
            break;
        }
        case RPC_Player_SendComman: {
            RPCNetID id;
            String json;
            p.Read(id);
            p.Read(json);
            const std::string text = json.ToUtf8();
            {
                std::lock_guard l(lock_);
                PushBounded(commands_, text);
                // Goes on counting after the bounded log has begun to drop its oldest entries.
                ++commandCount_;
            }
            std::string answer;
            if (options_.commandHandler) {
                // A std::exception thrown by the handler reaches the catch in Serve(), which
                // counts a bad frame and ends the session.
                answer = options_.commandHandler(text);
            } else {
                // A command that is not JSON, or nests too deeply, comes back as text.
                auto parsed = ParseWire(text);
                nlohmann::json reply = {{"ret", 0}};
                // {"a":1} is answered with {"cmd":{"a":1},"ret":0}, and the bare word hi with
                // {"cmd":"hi","ret":0}.
                reply["cmd"] = parsed.is_discarded() ? nlohmann::json(text) : std::move(parsed);
                answer = reply.dump();
            }
            auto r = Reply(RPC_Player_CB_SendComman);
            r->Write(id);
            r->Write(String::FromUtf8(answer));
            out.push_back(std::move(r));
            break;
        }
        case RPC_Player_Heartbeat: {
            RPCNetID id;
            p.Read(id);
            auto r = Reply(RPC_Player_CB_Heartbeat);
            r->Write(id);
            out.push_back(std::move(r));
            break;
        }
        default:
            break;
    }
    // Taken once for the whole batch, so no pushed frame comes between a login result and the
    // player data after it.
    std::lock_guard sl(s.sendLock);
    for (auto& r : out) {
        const FaultMode fault = fault_.load();
        if (!Emit(s.fd, Seal(*r, s.encoder, s.cipher), fault)) {
            s.Close();
            return;
        }
        // The mode clears itself after one answer sent under it; SendChat() and SendLogout() leave
        // it set.
        if (fault == FaultMode::CorruptFrame) fault_.store(FaultMode::None);
    }
}

}  // namespace gs::devserver
