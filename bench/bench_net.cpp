// Network client: CRC-32 against zlib, the adaptive Huffman coder, the send and receive
// filters, framing of one full read, and JSON command round trips on loopback.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "GameServer.h"
#include "net/NetSession.h"
#include "net/AHuffman.h"
#include "net/CRC.h"
#include "net/MiddleFilter.h"
#include "net/RPCManager.h"
#include "net/RPCServices.h"
#include "net/ServiceConnection.h"
#include "platform/clr/Log.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Random(std::size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b) x = static_cast<uint8_t>(rng());
    return b;
}

// Text shaped like the command channel's JSON, as UTF-16LE the way the string writer puts it.
Bytes JsonLike(std::size_t n) {
    std::string s;
    std::mt19937 rng(3);
    const char* keys[] = {"\"ret\":", "\"id\":", "\"name\":", "\"items\":[", "\"hp\":", "\"lv\":"};
    while (s.size() * 2 < n) {
        s += keys[rng() % 6];
        s += std::to_string(rng() % 100000);
        s += ',';
    }
    Bytes b;
    for (char c : s) {
        b.push_back(static_cast<uint8_t>(c));
        b.push_back(0);
    }
    b.resize(n);
    return b;
}

void BM_Crc32(benchmark::State& state) {
    Bytes data = Random(static_cast<std::size_t>(state.range(0)), 1);
    for (auto _ : state) benchmark::DoNotOptimize(gs::CRC::CRC32(data.data(), 0, static_cast<int32_t>(data.size())));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Crc32)->Arg(22)->Arg(4096)->Arg(61440);

void BM_Crc32Zlib(benchmark::State& state) {
    Bytes data = Random(static_cast<std::size_t>(state.range(0)), 1);
    for (auto _ : state) benchmark::DoNotOptimize(crc32(0L, data.data(), static_cast<uInt>(data.size())));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Crc32Zlib)->Arg(22)->Arg(4096)->Arg(61440);

// Streams 4 KB frames through one coder, as one connection does.
void BM_HuffmanEncode(benchmark::State& state) {
    Bytes in = state.range(0) ? JsonLike(4096) : Random(4096, 2);
    Bytes out(61440);
    auto coder = std::make_unique<gs::AHuffman>();
    for (auto _ : state) {
        uint16_t n = static_cast<uint16_t>(out.size());
        if (!coder->Encode(in.data(), static_cast<uint16_t>(in.size()), out.data(), n)) state.SkipWithError("encode");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4096);
    state.SetLabel(state.range(0) ? "json-like" : "random");
}
BENCHMARK(BM_HuffmanEncode)->Arg(1)->Arg(0);

void BM_HuffmanDecode(benchmark::State& state) {
    Bytes in = state.range(0) ? JsonLike(4096) : Random(4096, 2);
    constexpr int kFrames = 256;
    gs::AHuffman enc;
    std::vector<Bytes> coded;
    for (int i = 0; i < kFrames; ++i) {
        Bytes out(61440);
        uint16_t n = static_cast<uint16_t>(out.size());
        enc.Encode(in.data(), static_cast<uint16_t>(in.size()), out.data(), n);
        out.resize(n);
        coded.push_back(std::move(out));
    }
    Bytes plain(4096);
    auto dec = std::make_unique<gs::AHuffman>();
    int i = 0;
    for (auto _ : state) {
        if (i == kFrames) {
            state.PauseTiming();
            dec = std::make_unique<gs::AHuffman>();
            i = 0;
            state.ResumeTiming();
        }
        uint16_t n = 4096;
        if (!dec->Decode(coded[i].data(), static_cast<uint16_t>(coded[i].size()), plain.data(), n)) state.SkipWithError("decode");
        ++i;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4096);
    state.SetLabel(state.range(0) ? "json-like" : "random");
}
BENCHMARK(BM_HuffmanDecode)->Arg(1)->Arg(0);

gs::PacketBuff::Ptr Plain(std::size_t total) {
    auto p = std::make_unique<gs::PacketBuff>();
    p->WritePackHeader(35595, gs::RPCContext{});
    Bytes body = JsonLike(total - 22);
    for (uint8_t b : body) p->Write(b);
    p->WritePackSize();
    return p;
}

// CRC stamp, compression and encipherment of one frame (a copy of the plain request, as the send pass makes).
void BM_SendFilter(benchmark::State& state) {
    auto plain = Plain(static_cast<std::size_t>(state.range(0)));
    gs::PacketBuff work;
    gs::AHuffman coder;
    gs::BlockCipher cipher;
    for (auto _ : state) {
        work.SetData(plain->GetData(), plain->GetSize(), work.GetCapacity());
        work.header = plain->header;
        gs::MiddleFilter::UpdateCRC(work);
        gs::MiddleFilter::Compress(work, coder);
        gs::MiddleFilter::Encrypt(work, 0x3D1F2A47u, cipher);
        benchmark::DoNotOptimize(work.GetData());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SendFilter)->Arg(22)->Arg(4096);

void BM_ReceiveFilter(benchmark::State& state) {
    auto plain = Plain(static_cast<std::size_t>(state.range(0)));
    constexpr int kFrames = 512;
    gs::AHuffman enc;
    gs::BlockCipher cipher;
    std::vector<Bytes> wire;
    for (int i = 0; i < kFrames; ++i) {
        gs::PacketBuff w;
        w.SetData(plain->GetData(), plain->GetSize(), w.GetCapacity());
        w.header = plain->header;
        gs::MiddleFilter::UpdateCRC(w);
        gs::MiddleFilter::Compress(w, enc);
        gs::MiddleFilter::Encrypt(w, 0x4E2A3B16u, cipher);
        wire.emplace_back(w.GetData(), w.GetData() + w.GetSize());
    }
    gs::PacketBuff work;
    auto dec = std::make_unique<gs::AHuffman>();
    int i = 0;
    for (auto _ : state) {
        if (i == kFrames) {
            state.PauseTiming();
            dec = std::make_unique<gs::AHuffman>();
            i = 0;
            state.ResumeTiming();
        }
        work.SetData(wire[i].data(), static_cast<uint16_t>(wire[i].size()), work.GetCapacity());
        work.SetCursor(2);
        work.header.Read(work);
        gs::MiddleFilter::Decrypt(work, 0x4E2A3B16u, cipher);
        gs::MiddleFilter::Decompress(work, *dec);
        if (!gs::MiddleFilter::IsValidCRC(work)) state.SkipWithError("crc");
        ++i;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ReceiveFilter)->Arg(22)->Arg(4096);

// One 61440-byte read holding small frames, cut into pooled buffers.
void BM_Framing61440(benchmark::State& state) {
    const std::size_t frameSize = static_cast<std::size_t>(state.range(0));
    Bytes read(61440 - 61440 % frameSize);
    for (std::size_t off = 0; off < read.size(); off += frameSize) {
        read[off] = static_cast<uint8_t>(frameSize & 0xFF);
        read[off + 1] = static_cast<uint8_t>(frameSize >> 8);
    }
    std::size_t frames = 0;
    bool pending = false;
    gs::FrameReader reader(
        [&](uint8_t* dst, std::size_t len) -> std::size_t {
            if (!pending) return 0;
            pending = false;
            std::size_t n = std::min(len, read.size());
            std::memcpy(dst, read.data(), n);
            return n;
        },
        [&](gs::PacketBuff::Ptr p) {
            ++frames;
            gs::PacketBuff::ReleaseInstance(std::move(p));
        });
    for (auto _ : state) {
        pending = true;
        reader.Step();
    }
    state.SetItemsProcessed(static_cast<int64_t>(frames));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * read.size()));
}
BENCHMARK(BM_Framing61440)->Arg(22)->Arg(8)->Arg(200);

// Counts command replies handed to the scripts.
class ReplyCounter final : public gs::log::Sink {
public:
    void Write(gs::log::Level, const gs::String& text) override {
        if (text.View().starts_with(u"ReceiveNetData:")) replies.fetch_add(1);
    }
    std::atomic<int64_t> replies{0};
};

// Command round trips on loopback, through the whole client: send pass, server, receive thread,
// decode thread (16 ms passes) and dispatch. Arg = commands in flight per batch.
void BM_CommandRoundTrip(benchmark::State& state) {
    static bool init = [] {
        gs::MessageService_Client::InitSecretMap();
        gs::Player_Client::InitSecretMap();
        gs::KvoChat_Client::InitSecretMap();
        return true;
    }();
    (void)init;
    auto counter = std::make_shared<ReplyCounter>();
    auto previous = gs::log::SetSink(counter);
    gs::devserver::GameServer server;
    const uint16_t port = server.Start(0);
    auto& g = gs::NetSession::Get();
    g.serverHost = gs::String("127.0.0.1");
    g.serverPort = port;
    g.connection.store(std::make_shared<gs::ServiceConnection>());
    auto conn = g.connection.load();
    conn->StartReceiveThread();
    auto pump = [&](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            gs::RPCManager::GetInstance().ExecutePackets();
            conn->SendToService();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    };
    if (!pump([&] { return conn->aesReady.load(); })) state.SkipWithError("no key block");
    gs::MessageService_Client::StartLogin(0, gs::String("bench"), gs::String("pw"), false, 1, 1, 1);
    if (!pump([&] { return g.player.load()->m_netId.IsValid(); })) state.SkipWithError("no sync");
    const int batch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const int64_t target = counter->replies.load() + batch;
        for (int i = 0; i < batch; ++i) g.player.load()->SendComman(gs::String("{\"op\":\"ping\",\"n\":1}"));
        if (!pump([&] { return counter->replies.load() >= target; })) state.SkipWithError("reply lost");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * batch);
    conn->Disconnect();
    conn->JoinReceiveThread();
    server.Stop();
    gs::log::SetSink(previous);
    g.connection.store(std::make_shared<gs::ServiceConnection>());
}
BENCHMARK(BM_CommandRoundTrip)->Arg(1)->Arg(100)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
