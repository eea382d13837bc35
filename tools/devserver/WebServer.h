#pragma once
// The web side of the local server, on 127.0.0.1 (cpp-httplib): the gateway page, the
// server-state page, the agreement texts, bundles under /ab/ and pictures under /img/, with
// fault modes for the client's error paths.
//   content folder: ab/<Category>/<file> (Cs, Csv, Interface, Image, Sound, Buff, Actor,
//   Effect), img/<file>, web/user.txt and web/policy.txt (built-in texts without them).
// The bundle index is read once at Start: names, sizes and sums.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace gs::devserver {

enum class WebFault {
    None,
    Refused,          // the web port stops listening
    Stalled,          // requests are read and never answered
    MalformedXml,     // the gateway reply is not well-formed
    MalformedState,   // the server-state reply is not well-formed
    StateFailed,      // the server-state reply is "failed|<text>"
    Maintain,         // the gateway reply carries a Maintain element
    TruncatedBundle,  // bundles are cut to half their bytes
    WrongCrc,         // bundles keep their size with one byte changed
    NotFound,         // bundles answer 404
    Slow,             // bundles come in small pieces with pauses
    BadScriptBundle,  // the script bundle's bytes are not a bundle (size and sum listed for them)
};

// Names as given to --fault: none refused stalled malformed badstate failed maintain
// truncated crc 404 slow badcs.
bool ParseWebFault(const std::string& name, WebFault& out);

struct WebOptions {
    std::filesystem::path content;
    uint16_t gamePort = 0;
    std::string minVersion = "1.0.0";      // older "ver" gets needUpdate 1
    std::string serverVersion = "1.0.0";
    int32_t dataFileNumber = 0;            // "Num"
    int32_t remindDownloadMiB = 0;         // "needRemindDownloadSize"
    std::string sums = "crc32";            // "crc32", "sha256" or "none": the third entry piece
    std::string failedText = "server busy";
    std::string maintainText = "The servers are under maintenance.";
    int slowPauseMs = 20;                  // per 16 KiB piece in the slow mode
    // Both set: the web side speaks https with this certificate and key (PEM files).
    std::filesystem::path tlsCert, tlsKey;
};

struct WebBundle {
    std::string category;
    std::string name;
    std::filesystem::path path;
    uint64_t size = 0;
    std::string crc32;    // 8 lower-case hex digits
    std::string sha256;   // 64
};

class WebServer {
public:
    explicit WebServer(WebOptions options = {});
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Listens on 127.0.0.1 (port 0 picks a free one); returns the port, 0 on failure.
    uint16_t Start(uint16_t port);
    void Stop();
    uint16_t Port() const { return port_; }
    std::string BaseUrl() const;   // "http://127.0.0.1:N" ("https://…" with a certificate)

    void SetFault(WebFault fault);
    WebFault Fault() const { return fault_.load(); }
    void SetGamePort(uint16_t port) { gamePort_ = port; }
    // The gateway names the index-th script bundle of ab/Cs (in name order).
    void SelectScriptBundle(size_t index);
    size_t ScriptBundleCount() const;

    std::string GatewayXml(const std::string& clientVersion) const;
    std::string StateXml() const;
    const std::vector<WebBundle>& Bundles() const { return bundles_; }

    // "GET /path" per request served, in order.
    std::vector<std::string> Requests() const;
    int CountRequests(const std::string& prefix) const;

private:
    bool Listen(uint16_t port);
    void StopListening();
    void Index();
    void Routes(httplib::Server& s);
    void Note(const std::string& line);
    void WaitWhileStalled();
    bool Tls() const;
    std::string Entry(const WebBundle& b) const;
    const WebBundle* Find(const std::string& name) const;

    WebOptions options_;
    std::vector<WebBundle> bundles_;
    std::vector<size_t> scripts_;        // indexes into bundles_
    std::atomic<size_t> script_{0};
    std::atomic<uint16_t> gamePort_{0};
    std::atomic<WebFault> fault_{WebFault::None};
    uint16_t port_ = 0;
    bool running_ = false;

    std::mutex listenLock_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;

    mutable std::mutex lock_;
    std::condition_variable changed_;
    bool stopping_ = false;
    std::vector<std::string> requests_;
};

// The options of the web side on the devserver's command line: --web-port N, --content DIR,
// --fault NAME, --min-version V. Answers true when argv[i] was one (i moved past its value);
// sets error for a bad value.
bool ParseWebOption(int& i, int argc, char** argv, WebOptions& options, long& webPort, WebFault& fault,
                    std::string& error);

}  // namespace gs::devserver
