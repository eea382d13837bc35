#include "WebServer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <httplib.h>
#include <openssl/evp.h>
#include <zlib.h>

namespace gs::devserver {

namespace {

const char* const kCategories[] = {"Cs", "Csv", "Interface", "Image", "Sound", "Buff", "Actor", "Effect"};

struct Sums {
    uint64_t size = 0;
    std::string crc32, sha256;
};

std::string Hex(const unsigned char* p, size_t n) {
    static const char d[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s.push_back(d[p[i] >> 4]);
        s.push_back(d[p[i] & 15]);
    }
    return s;
}

class Summer {
public:
    Summer() : ctx_(EVP_MD_CTX_new()) { EVP_DigestInit_ex(ctx_, EVP_sha256(), nullptr); }
    ~Summer() { EVP_MD_CTX_free(ctx_); }
    void Add(const char* p, size_t n) {
        crc_ = ::crc32_z(crc_, reinterpret_cast<const Bytef*>(p), n);
        EVP_DigestUpdate(ctx_, p, n);
        size_ += n;
    }
    Sums Done() {
        unsigned char md[32];
        unsigned len = 0;
        EVP_DigestFinal_ex(ctx_, md, &len);
        char c[9];
        std::snprintf(c, sizeof c, "%08lx", static_cast<unsigned long>(crc_));
        return {size_, c, Hex(md, len)};
    }

private:
    EVP_MD_CTX* ctx_;
    uLong crc_ = ::crc32(0, nullptr, 0);
    uint64_t size_ = 0;
};

// Bytes that are no bundle, served for the script bundle in the badcs mode.
const std::string& BrokenBundle() {
    static const std::string bytes = [] {
        std::string s;
        while (s.size() < 4096) s += "this is not a bundle. ";
        s.resize(4096);
        return s;
    }();
    return bytes;
}

std::string Escape(const std::string& s) {
    std::string o;
    for (char c : s) {
        switch (c) {
        case '&': o += "&amp;"; break;
        case '<': o += "&lt;"; break;
        case '>': o += "&gt;"; break;
        case '"': o += "&quot;"; break;
        default: o.push_back(c);
        }
    }
    return o;
}

// Dotted numbers compared piece by piece; a piece that is not a number counts as 0.
int CompareVersions(const std::string& a, const std::string& b) {
    auto pieces = [](const std::string& v) {
        std::vector<long> out;
        size_t i = 0;
        while (i <= v.size()) {
            size_t j = v.find('.', i);
            if (j == std::string::npos) j = v.size();
            std::string p = v.substr(i, j - i);
            char* end = nullptr;
            long n = std::strtol(p.c_str(), &end, 10);
            out.push_back(end && *end == '\0' && !p.empty() ? n : 0);
            i = j + 1;
        }
        return out;
    };
    auto pa = pieces(a), pb = pieces(b);
    size_t n = std::max(pa.size(), pb.size());
    pa.resize(n, 0);
    pb.resize(n, 0);
    for (size_t i = 0; i < n; ++i)
        if (pa[i] != pb[i]) return pa[i] < pb[i] ? -1 : 1;
    return 0;
}

bool PlainName(const std::string& n) {
    if (n.empty() || n == "." || n == ".." || n.size() > 255) return false;
    for (unsigned char c : n)
        if (c == '/' || c == '\\' || c == ':' || c < 0x20) return false;
    return true;
}

const char* const kUserText = "User agreement of the gameshell demo.\nPlay fair and have fun.\n";
const char* const kPolicyText = "Privacy policy of the gameshell demo.\nNothing leaves this machine.\n";

}  // namespace

bool ParseWebFault(const std::string& name, WebFault& out) {
    static const std::map<std::string, WebFault> names = {
        {"none", WebFault::None}, {"refused", WebFault::Refused}, {"stalled", WebFault::Stalled},
        {"malformed", WebFault::MalformedXml}, {"badstate", WebFault::MalformedState},
        {"failed", WebFault::StateFailed}, {"maintain", WebFault::Maintain},
        {"truncated", WebFault::TruncatedBundle}, {"crc", WebFault::WrongCrc}, {"404", WebFault::NotFound},
        {"slow", WebFault::Slow}, {"badcs", WebFault::BadScriptBundle},
    };
    auto it = names.find(name);
    if (it == names.end()) return false;
    out = it->second;
    return true;
}

WebServer::WebServer(WebOptions options) : options_(std::move(options)), gamePort_(options_.gamePort) {}

WebServer::~WebServer() { Stop(); }

bool WebServer::Tls() const { return !options_.tlsCert.empty() && !options_.tlsKey.empty(); }

std::string WebServer::BaseUrl() const {
    return std::string(Tls() ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

void WebServer::Index() {
    bundles_.clear();
    scripts_.clear();
    std::error_code ec;
    for (const char* cat : kCategories) {
        std::filesystem::path dir = options_.content / "ab" / cat;
        if (!std::filesystem::is_directory(dir, ec)) continue;
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::directory_iterator(dir, ec))
            if (e.is_regular_file(ec) && PlainName(e.path().filename().string())) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            std::string name = f.filename().string();
            if (Find(name)) {
                std::fprintf(stderr, "devserver: bundle %s listed twice, the second is left out\n", name.c_str());
                continue;
            }
            std::ifstream in(f, std::ios::binary);
            Summer sum;
            std::vector<char> buf(1 << 20);
            while (in) {
                in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
                if (in.gcount() > 0) sum.Add(buf.data(), static_cast<size_t>(in.gcount()));
            }
            Sums s = sum.Done();
            if (std::string(cat) == "Cs") scripts_.push_back(bundles_.size());
            bundles_.push_back({cat, name, f, s.size, s.crc32, s.sha256});
        }
    }
}

const WebBundle* WebServer::Find(const std::string& name) const {
    for (const auto& b : bundles_)
        if (b.name == name) return &b;
    return nullptr;
}

void WebServer::SelectScriptBundle(size_t index) { script_ = index; }
size_t WebServer::ScriptBundleCount() const { return scripts_.size(); }

std::string WebServer::Entry(const WebBundle& b) const {
    std::string e = BaseUrl() + "/ab/" + b.name + "|" + std::to_string(b.size);
    if (options_.sums == "crc32") e += "|" + b.crc32;
    else if (options_.sums == "sha256") e += "|" + b.sha256;
    return e;
}

std::string WebServer::GatewayXml(const std::string& clientVersion) const {
    const WebFault f = fault_.load();
    if (f == WebFault::MalformedXml) return "<?xml version=\"1.0\"?><Root><Server><Server_Id>1</Server_Id></Root";
    const std::string base = BaseUrl();
    std::string x = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root>\n";
    if (f == WebFault::Maintain) x += "  <Maintain>" + Escape(options_.maintainText) + "</Maintain>\n";
    x += "  <NoticeVersion>1</NoticeVersion>\n";
    x += "  <Notice>Welcome to the gameshell demo server.</Notice>\n";
    x += "  <HorseLight>The demo server is running on this machine.</HorseLight>\n";
    x += "  <Version>" + Escape(options_.serverVersion) + "</Version>\n";
    x += "  <ShowLoginName>0</ShowLoginName>\n";
    x += "  <needUpdate>" + std::string(CompareVersions(clientVersion, options_.minVersion) < 0 ? "1" : "0") + "</needUpdate>\n";
    x += "  <needRemindDownloadSize>" + std::to_string(options_.remindDownloadMiB) + "</needRemindDownloadSize>\n";
    x += "  <Num>" + std::to_string(options_.dataFileNumber) + "</Num>\n";
    x += "  <Num2>0</Num2>\n";
    x += "  <ICP>demo-0000</ICP>\n";
    x += "  <LatestInstaller>" + base + "/installer.apk</LatestInstaller>\n";
    x += "  <ImagePath>" + base + "/img/</ImagePath>\n";
    const uint16_t gp = gamePort_.load();
    const struct {
        int id;
        const char* name;
        int state;
    } servers[] = {{3, "Demo 3", 1}, {2, "Demo 2", 2}, {1, "Demo 1", 0}};
    for (const auto& s : servers) {
        x += "  <Server><Server_Id>" + std::to_string(s.id) + "</Server_Id><Server_Name>" + s.name +
             "</Server_Name><Server_IP>127.0.0.1</Server_IP><Server_Port>" + std::to_string(gp) +
             "</Server_Port><Server_State>" + std::to_string(s.state) + "</Server_State></Server>\n";
    }
    if (f == WebFault::BadScriptBundle && !scripts_.empty()) {
        Summer sum;
        sum.Add(BrokenBundle().data(), BrokenBundle().size());
        Sums s = sum.Done();
        std::string e = base + "/ab/broken-" + bundles_[scripts_[0]].name + "|" + std::to_string(s.size);
        if (options_.sums == "crc32") e += "|" + s.crc32;
        else if (options_.sums == "sha256") e += "|" + s.sha256;
        x += "  <Cs>" + Escape(e) + "</Cs>\n";
    } else if (!scripts_.empty()) {
        x += "  <Cs>" + Escape(Entry(bundles_[scripts_[std::min(script_.load(), scripts_.size() - 1)]])) + "</Cs>\n";
    }
    x += "  <Auto>1</Auto>\n</Root>\n";
    return x;
}

std::string WebServer::StateXml() const {
    const WebFault f = fault_.load();
    if (f == WebFault::StateFailed) return "failed|" + options_.failedText;
    if (f == WebFault::MalformedState) return "<Root><Csv>unclosed";
    std::string x = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root>\n";
    for (const char* cat : kCategories) {
        if (std::string(cat) == "Cs") continue;   // the gateway names the script bundle
        std::string items;
        for (const auto& b : bundles_)
            if (b.category == cat) items += "    <ab>" + Escape(Entry(b)) + "</ab>\n";
        if (!items.empty()) x += std::string("  <") + cat + ">\n" + items + "  </" + cat + ">\n";
    }
    x += "</Root>\n";
    return x;
}

void WebServer::Note(const std::string& line) {
    std::lock_guard<std::mutex> g(lock_);
    requests_.push_back(line);
}

std::vector<std::string> WebServer::Requests() const {
    std::lock_guard<std::mutex> g(lock_);
    return requests_;
}

int WebServer::CountRequests(const std::string& prefix) const {
    std::lock_guard<std::mutex> g(lock_);
    return static_cast<int>(std::count_if(requests_.begin(), requests_.end(),
                                          [&](const std::string& r) { return r.rfind(prefix, 0) == 0; }));
}

void WebServer::WaitWhileStalled() {
    std::unique_lock<std::mutex> g(lock_);
    changed_.wait_for(g, std::chrono::minutes(10), [&] { return stopping_ || fault_.load() != WebFault::Stalled; });
}

void WebServer::Routes(httplib::Server& s) {
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        Note(req.method + " " + req.path);
        if (fault_.load() == WebFault::Stalled) WaitWhileStalled();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.Get("/GatewayWbx.php", [this](const httplib::Request& req, httplib::Response& res) {
        res.set_content(GatewayXml(req.has_param("ver") ? req.get_param_value("ver") : ""), "text/xml; charset=utf-8");
    });
    s.Get("/ServerStateWbx.php", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(StateXml(), "text/xml; charset=utf-8");
    });
    auto text = [this](const char* file, const char* fallback) {
        return [this, file, fallback](const httplib::Request&, httplib::Response& res) {
            std::ifstream in(options_.content / "web" / file, std::ios::binary);
            std::string body = in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string(fallback);
            res.set_content(body, "text/plain; charset=utf-8");
        };
    };
    s.Get("/user.txt", text("user.txt", kUserText));
    s.Get("/policy.txt", text("policy.txt", kPolicyText));
    s.Get(R"(/img/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        std::ifstream in(options_.content / "img" / name, std::ios::binary);
        if (!PlainName(name) || !in) {
            res.status = 404;
            return;
        }
        res.set_content(std::string(std::istreambuf_iterator<char>(in), {}), "application/octet-stream");
    });
    s.Get(R"(/ab/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        const WebFault f = fault_.load();
        if (f == WebFault::NotFound) {
            res.status = 404;
            return;
        }
        if (name.rfind("broken-", 0) == 0) {
            res.set_content(BrokenBundle(), "application/octet-stream");
            return;
        }
        const WebBundle* b = Find(name);
        if (!b) {
            res.status = 404;
            return;
        }
        auto in = std::make_shared<std::ifstream>(b->path, std::ios::binary);
        if (!*in) {
            res.status = 404;
            return;
        }
        const uint64_t size = b->size;
        const uint64_t length = f == WebFault::TruncatedBundle ? size / 2 : size;
        const uint64_t flipAt = size / 2;
        const int pause = options_.slowPauseMs;
        // One buffer per response, in large pieces: a big bundle is sent in few system calls.
        auto buf = std::make_shared<std::vector<char>>();
        res.set_content_provider(
            static_cast<size_t>(length), "application/octet-stream",
            [in, buf, f, flipAt, pause](size_t offset, size_t want, httplib::DataSink& sink) {
                const size_t piece = f == WebFault::Slow ? (16u << 10) : (1u << 20);
                buf->resize(std::min(want, piece));
                in->seekg(static_cast<std::streamoff>(offset));
                in->read(buf->data(), static_cast<std::streamsize>(buf->size()));
                const size_t got = static_cast<size_t>(in->gcount());
                if (got == 0) return false;
                if (f == WebFault::WrongCrc && flipAt >= offset && flipAt < offset + got) (*buf)[flipAt - offset] ^= 0x5a;
                if (f == WebFault::Slow) std::this_thread::sleep_for(std::chrono::milliseconds(pause));
                return sink.write(buf->data(), got);
            });
    });
}

bool WebServer::Listen(uint16_t port) {
    std::unique_ptr<httplib::Server> s;
    if (Tls()) {
        auto tls = std::make_unique<httplib::SSLServer>(options_.tlsCert.c_str(), options_.tlsKey.c_str());
        if (!tls->is_valid()) {
            std::fprintf(stderr, "web side: cannot use certificate %s with key %s\n", options_.tlsCert.c_str(),
                         options_.tlsKey.c_str());
            return false;
        }
        s = std::move(tls);
    } else {
        s = std::make_unique<httplib::Server>();
    }
    s->set_keep_alive_max_count(1);   // one request per connection: Stop never waits on an idle one
    Routes(*s);
    int bound = port == 0 ? s->bind_to_any_port("127.0.0.1") : (s->bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) return false;
    port_ = static_cast<uint16_t>(bound);
    server_ = std::move(s);
    httplib::Server* raw = server_.get();
    thread_ = std::thread([raw] { raw->listen_after_bind(); });
    // A stop before the loop runs would be lost, so wait until it does.
    for (int i = 0; i < 2000 && !raw->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void WebServer::StopListening() {
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

uint16_t WebServer::Start(uint16_t port) {
    std::lock_guard<std::mutex> g(listenLock_);
    if (running_) return port_;
    Index();
    {
        std::lock_guard<std::mutex> l(lock_);
        stopping_ = false;
    }
    if (!Listen(port)) return 0;
    running_ = true;
    if (fault_.load() == WebFault::Refused) StopListening();
    return port_;
}

void WebServer::Stop() {
    std::lock_guard<std::mutex> g(listenLock_);
    {
        std::lock_guard<std::mutex> l(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    StopListening();
    running_ = false;
}

void WebServer::SetFault(WebFault fault) {
    std::lock_guard<std::mutex> g(listenLock_);
    WebFault old;
    {
        std::lock_guard<std::mutex> l(lock_);   // a stalled handler must not miss the change
        old = fault_.exchange(fault);
    }
    changed_.notify_all();
    if (!running_ || old == fault) return;
    if (fault == WebFault::Refused) StopListening();
    else if (old == WebFault::Refused && !Listen(port_))
        std::fprintf(stderr, "devserver: cannot listen again on web port %u\n", static_cast<unsigned>(port_));
}

bool ParseWebOption(int& i, int argc, char** argv, WebOptions& options, long& webPort, WebFault& fault,
                    std::string& error) {
    const std::string a = argv[i];
    if (a != "--web-port" && a != "--content" && a != "--fault" && a != "--min-version") return false;
    if (i + 1 >= argc) {
        error = a + " needs a value";
        return true;
    }
    const std::string v = argv[++i];
    if (a == "--web-port") {
        char* end = nullptr;
        webPort = std::strtol(v.c_str(), &end, 10);
        if (v.empty() || *end != '\0' || webPort < 0 || webPort > 65535) error = "bad web port: " + v;
    } else if (a == "--content") {
        options.content = v;
    } else if (a == "--fault") {
        if (!ParseWebFault(v, fault)) error = "unknown fault: " + v;
    } else {
        options.minVersion = v;
    }
    return true;
}

}  // namespace gs::devserver
