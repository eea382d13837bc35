// Web requests: libcurl multi interface on one worker thread per engine.
#include "platform/engine/Web.h"

#include <curl/curl.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <system_error>

#include "platform/clr/Log.h"
#include "platform/engine/Crc32.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

namespace gs::engine {

namespace fs = std::filesystem;

// Carries a web request from the main thread to a libcurl worker and back. SendWebRequest copies
// the request's settings into a job that both threads share, hands it to Submit and registers a
// poller. Run takes queued jobs, reads local files directly or drives the transfer through curl,
// and the callbacks fill in the job's body, headers and counters. SettleFile then closes and
// renames or removes a download, and `finished` is stored last with release order. The poller's
// acquire load of that flag is what allows Finish to read the plain fields without a lock.
struct WebJob {
    // Set on the main thread before Submit.
    std::string url;
    std::string method;
    std::string body;
    std::string contentType;
    std::vector<std::string> headers;
    long timeout = 0;
    fs::path finalFile, partFile;
    std::string caBundle;
    std::string caPem;     // the worker's copy of the CA file, kept while the transfer runs
    fs::path localFile;    // file:// and streaming-assets reads
    bool local = false;
    bool localBad = false;

    // Relaxed order is enough for these: they feed the progress display while the transfer runs,
    // and no other field is read on the strength of their values.
    std::atomic<uint64_t> received{0}, total{0};
    // Set from the main thread or at shutdown. The worker looks at it in OnProgress and between
    // the blocks of a local read, so stopping is not immediate.
    std::atomic<bool> abort{false};

    // Written by the worker before `finished` is set.
    std::atomic<bool> finished{false};
    long code = 0;
    int result = 0;   // WebRequest::Result
    std::string error;
    std::vector<uint8_t> data;
    std::vector<std::pair<std::string, std::string>> responseHeaders;
    std::FILE* out = nullptr;
    std::vector<char> outBuffer;   // out's buffer, kept until it is closed
    curl_slist* headerList = nullptr;

    // The running sum of what went into the file (worker only; result read after `finished`).
    int sumKind = 0;   // WebRequest::Sum
    uLong crc = 0;
    EVP_MD_CTX* sha = nullptr;
    bool sumBroken = false;
    std::string sum;

    // SettleFile normally closes the file and clears `out`; this covers a job dropped before that.
    // The body runs before the members are destroyed, so outBuffer still exists while fclose
    // flushes from it.
    ~WebJob() {
        if (out) std::fclose(out);   // before its buffer goes
        if (sha) EVP_MD_CTX_free(sha);
    }
};

namespace {

using Result = WebRequest::Result;

// A CA file of PEM certificates, read whole; a file past 16 MB is no CA file.
bool ReadCaFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.clear();
    char buf[65536];
    // The last read of a file usually comes up short and fails, so gcount decides whether bytes
    // are left: 70000 bytes arrive as 65536, then 4464 from a failed read, then 0 ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        out.append(buf, static_cast<size_t>(in.gcount()));
        if (out.size() > (16u << 20)) return false;
    }
    return out.find("-----BEGIN CERTIFICATE-----") != std::string::npos;
}

// curl_global_init must be done before other curl calls and must not race with itself. The once
// flag covers several engines being created in one process.
void EnsureCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

const char* Reason(long code) {
    static const std::map<long, const char*> reasons = {
        {400, "Bad Request"}, {401, "Unauthorized"}, {402, "Payment Required"}, {403, "Forbidden"},
        {404, "Not Found"}, {405, "Method Not Allowed"}, {406, "Not Acceptable"}, {408, "Request Timeout"},
        {409, "Conflict"}, {410, "Gone"}, {411, "Length Required"}, {413, "Payload Too Large"},
        {414, "URI Too Long"}, {415, "Unsupported Media Type"}, {429, "Too Many Requests"},
        {500, "Internal Server Error"}, {501, "Not Implemented"}, {502, "Bad Gateway"},
        {503, "Service Unavailable"}, {504, "Gateway Timeout"}, {505, "HTTP Version Not Supported"}};
    auto it = reasons.find(code);
    return it == reasons.end() ? "Unknown Error" : it->second;
}

// Folds related curl codes into one message, so the various certificate and handshake failures
// read the same to the caller. Codes not listed fall back to curl's own static text.
std::string ErrorText(CURLcode c) {
    switch (c) {
        case CURLE_OPERATION_TIMEDOUT: return "Request timeout";
        case CURLE_COULDNT_CONNECT: return "Cannot connect to destination host";
        case CURLE_COULDNT_RESOLVE_HOST: return "Cannot resolve destination host";
        case CURLE_COULDNT_RESOLVE_PROXY: return "Cannot resolve proxy";
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CACERT_BADFILE: return "Unable to complete SSL connection";
        case CURLE_UNSUPPORTED_PROTOCOL: return "Unsupported Protocol";
        case CURLE_URL_MALFORMAT: return "Malformed URL";
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR: return "Received no data in response";
        case CURLE_WRITE_ERROR: return "Failed to write data";
        case CURLE_TOO_MANY_REDIRECTS: return "Redirect limit exceeded";
        case CURLE_ABORTED_BY_CALLBACK: return "Request aborted";
        default: return curl_easy_strerror(c);
    }
}

// Turns %XX into the byte it names: "a%20b" becomes "a b". A '%' without two hex digits after it
// is copied as it stands, so "50%" is unchanged. A '+' is not turned into a space.
std::string PercentDecode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
            out += static_cast<char>(hex(s[i + 1]) * 16 + hex(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Works on UTF-8 bytes, so a character outside ASCII becomes several escapes: "a b&ü" gives
// "a+b%26%C3%BC". The loop variable must be unsigned, or bytes from 0x80 up would give a negative
// index into `hex`.
void FormEncode(std::string& out, const std::string& utf8) {
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : utf8) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '!' || c == '*' || c == '(' || c == ')') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
}

// The body sink for curl and for RunLocal. It writes to the download file when one is open and
// otherwise appends to `data`. Returning anything but `len` makes the caller stop, which curl
// reports as CURLE_WRITE_ERROR.
size_t OnBody(char* p, size_t size, size_t n, void* ud) {
    auto* job = static_cast<WebJob*>(ud);
    size_t len = size * n;
    if (job->out) {
        if (std::fwrite(p, 1, len, job->out) != len) return 0;
        if (job->sumKind == static_cast<int>(WebRequest::Sum::Crc32)) {
            // Continues from the previous value, so the pieces must be fed in order and each just
            // once.
            job->crc = Crc32(static_cast<uint32_t>(job->crc), p, len);
        } else if (job->sha && EVP_DigestUpdate(job->sha, p, len) != 1) {
            // A digest failure does not stop the download; the file is still delivered and
            // FinishSum leaves the sum empty.
            job->sumBroken = true;
        }
    } else {
        job->data.insert(job->data.end(), p, p + len);
    }
    job->received.fetch_add(len, std::memory_order_relaxed);
    return len;
}

// Called by curl once per header line. It splits at the first colon, so "X-Time: 10:30" is stored
// as "X-Time" and "10:30". It must return the full size, or curl fails the transfer.
size_t OnHeader(char* p, size_t size, size_t n, void* ud) {
    auto* job = static_cast<WebJob*>(ud);
    std::string line(p, size * n);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        // Without this, headers of the redirecting response would stay in the list, and
        // GetResponseHeader, which takes the first match, could return a stale value.
        job->responseHeaders.clear();   // a new response (after a redirect)
    } else if (auto colon = line.find(':'); colon != std::string::npos) {
        std::string v = line.substr(colon + 1);
        while (!v.empty() && v.front() == ' ') v.erase(0, 1);
        job->responseHeaders.emplace_back(line.substr(0, colon), v);
    }
    return size * n;
}

int OnProgress(void* ud, curl_off_t dltotal, curl_off_t, curl_off_t, curl_off_t) {
    auto* job = static_cast<WebJob*>(ud);
    // curl passes 0 while the size is unknown. Then `total` keeps its value, and downloadProgress
    // reports 0 if no size was ever seen.
    if (dltotal > 0) job->total.store(static_cast<uint64_t>(dltotal), std::memory_order_relaxed);
    // A nonzero return makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK.
    return job->abort.load(std::memory_order_relaxed) ? 1 : 0;
}

void StartSum(WebJob& job) {
    job.crc = ::crc32(0, nullptr, 0);
    if (job.sumKind == static_cast<int>(WebRequest::Sum::Sha256)) {
        job.sha = EVP_MD_CTX_new();
        if (!job.sha || EVP_DigestInit_ex(job.sha, EVP_sha256(), nullptr) != 1) job.sumBroken = true;
    }
}

// The hex text of the finished sum; empty when none was asked or it could not be taken.
void FinishSum(WebJob& job) {
    static const char digits[] = "0123456789abcdef";
    job.sum.clear();
    if (job.sumKind == static_cast<int>(WebRequest::Sum::Crc32)) {
        // Takes four bits at a time from the top, giving eight digits with leading zeros kept:
        // 0x00C0FFEE becomes "00c0ffee".
        for (int shift = 28; shift >= 0; shift -= 4) job.sum.push_back(digits[(job.crc >> shift) & 15]);
    } else if (job.sumKind == static_cast<int>(WebRequest::Sum::Sha256) && job.sha && !job.sumBroken) {
        unsigned char md[EVP_MAX_MD_SIZE];
        unsigned len = 0;
        if (EVP_DigestFinal_ex(job.sha, md, &len) == 1) {
            for (unsigned i = 0; i < len; ++i) {
                job.sum.push_back(digits[md[i] >> 4]);
                job.sum.push_back(digits[md[i] & 15]);
            }
        }
    }
}

// Moves a finished download into place, or removes what was written.
void SettleFile(WebJob& job) {
    if (job.out) {
        // Buffered bytes may reach the disk only in fclose, so a full disk can first show here. An
        // error that was already recorded is kept.
        if (std::fclose(job.out) != 0 && job.result == static_cast<int>(Result::Success)) {
            job.result = static_cast<int>(Result::DataProcessingError);
            job.error = "Failed to write data";
        }
        job.out = nullptr;
    }
    // No part file means the body was gathered in memory, and there is nothing to move.
    if (job.partFile.empty()) return;
    std::error_code ec;
    if (job.result == static_cast<int>(Result::Success)) {
        FinishSum(job);
        // An existing final file is replaced only at this point, so a failed download leaves the
        // older copy as it was.
        fs::rename(job.partFile, job.finalFile, ec);
        if (ec) {
            job.result = static_cast<int>(Result::DataProcessingError);
            job.error = "Failed to write data";
            job.sum.clear();
            fs::remove(job.partFile, ec);
        }
    } else {
        fs::remove(job.partFile, ec);
    }
}

// Reads the file to its end on the worker and reports it in the terms of an HTTP request. `total`
// is never set here, so progress stays at 0 until the request is done.
void RunLocal(WebJob& job) {
    std::error_code ec;
    // localBad marks a URL that SendWebRequest could not map to a path. It fails here so that the
    // error reaches the caller the same way as a missing file.
    if (job.localBad || !fs::is_regular_file(job.localFile, ec)) {
        job.result = static_cast<int>(Result::ConnectionError);
        job.error = "Cannot connect to destination host";
    } else {
        std::ifstream in(job.localFile, std::ios::binary);
        std::vector<char> buf(1 << 16);
        bool ok = static_cast<bool>(in);
        while (ok && in) {
            in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
            std::streamsize n = in.gcount();
            // Going through OnBody gives local reads the same download file, sum and byte count as
            // a transfer.
            if (n > 0 && OnBody(buf.data(), 1, static_cast<size_t>(n), &job) != static_cast<size_t>(n)) ok = false;
            if (job.abort.load()) ok = false;
        }
        if (!ok || in.bad()) {
            job.result = static_cast<int>(Result::ConnectionError);
            job.error = job.abort.load() ? "Request aborted" : "Cannot read the file";
        } else {
            // Local files have no status, so success is shown as 200. An empty file also ends
            // here, with an empty body.
            job.code = 200;
            job.result = static_cast<int>(Result::Success);
        }
    }
    SettleFile(job);
}

}  // namespace

// ---------------------------------------------------------------- WWWForm

void WWWForm::AddField(const String& name, int32_t value) {
    AddField(name, String::FromUtf8(std::to_string(value)));
}

std::string WWWForm::Encoded() const {
    std::string out;
    for (const auto& [k, v] : fields_) {
        // The '=' written for each pair makes `out` non-empty after the first one, even if its
        // name and value are empty. The fields ("a", "1 2") and ("b", "é") give "a=1+2&b=%C3%A9".
        if (!out.empty()) out += '&';
        FormEncode(out, k.ToUtf8());
        out += '=';
        FormEncode(out, v.ToUtf8());
    }
    return out;
}

// ---------------------------------------------------------------- WebRequest

WebRequestAsyncOperation::~WebRequestAsyncOperation() = default;
WebRequest* WebRequestAsyncOperation::webRequest() const noexcept { return request_.Get(); }
float WebRequestAsyncOperation::progress() const noexcept {
    return request_ ? request_->downloadProgress() : AsyncOperation::progress();
}

WebRequest::WebRequest(String url, String method) : url_(std::move(url)), method_(std::move(method)) {}
WebRequest::~WebRequest() {
    // The worker shares ownership of the job and may outlive this object, so the transfer is told
    // to stop rather than waited for.
    if (job_) job_->abort.store(true);
}

gs::Ref<WebRequest> WebRequest::Get(const String& url) { return gs::Ref<WebRequest>(new WebRequest(url, String("GET"))); }

gs::Ref<WebRequest> WebRequest::Post(const String& url, const WWWForm& form) {
    gs::Ref<WebRequest> r(new WebRequest(url, String("POST")));
    r->body_out_ = form.Encoded();
    r->contentType_ = "application/x-www-form-urlencoded";
    return r;
}

gs::Ref<WebRequest> WebRequest::Post(const String& url, const String& body, const String& contentType) {
    gs::Ref<WebRequest> r(new WebRequest(url, String("POST")));
    r->body_out_ = body.ToUtf8();
    r->contentType_ = contentType.ToUtf8();
    return r;
}

// A line break in either part would let the text start a further header line, and a colon in the
// name would move the split. An empty name is refused too. Nothing is stored on refusal.
bool WebRequest::SetRequestHeader(const String& name, const String& value) {
    std::string n = name.ToUtf8(), v = value.ToUtf8();
    if (n.empty() || n.find_first_of("\r\n:") != std::string::npos || v.find_first_of("\r\n") != std::string::npos) {
        log::Error(String::FromUtf8("WebRequest: header '" + n + "' refused (line break or colon)"));
        return false;
    }
    headers_.push_back(n + ": " + v);
    return true;
}

// Runs on the main thread and does not wait for the transfer. The job gets copies, so changing the
// request's headers, time-out or file afterwards does not affect a request already sent.
gs::Ref<WebRequestAsyncOperation> WebRequest::SendWebRequest() {
    gs::Ref<WebRequestAsyncOperation> op(new WebRequestAsyncOperation());
    op->request_ = gs::Ref<WebRequest>(this);
    if (job_ || done_) {
        log::Error(String("WebRequest: a request can be sent once"));
        // The operation is completed at once so that code waiting on it does not hang. The
        // request's own state is left alone.
        op->Complete();
        return op;
    }
    Engine& engine = Engine::Get();
    auto job = std::make_shared<WebJob>();
    job->url = url_.ToUtf8();
    job->method = method_.ToUtf8();
    job->body = body_out_;
    job->contentType = contentType_;
    job->headers = headers_;
    job->timeout = timeout_;
    const auto& settings = engine.config().settings;
    if (auto it = settings.find("caBundle"); it != settings.end() && it->is_string()) job->caBundle = it->get<std::string>();
    const std::string jar = "jar:file://";
    if (job->url.rfind(jar, 0) == 0) {
        job->local = true;
        size_t at = job->url.find("!/assets/");
        std::string rel = at == std::string::npos ? std::string() : PercentDecode(job->url.substr(at + 9));
        const fs::path& root = engine.config().streamingAssetsFolder;
        if (at == std::string::npos || root.empty() || !IsSafeRelativePath(String::FromUtf8(rel).View()))
            job->localBad = true;
        else
            job->localFile = root / rel;
    } else if (job->url.rfind("file://", 0) == 0) {
        job->local = true;
        job->localFile = PercentDecode(job->url.substr(7));
    }
    if (!downloadFile_.empty()) {
        job->finalFile = downloadFile_;
        job->partFile = downloadFile_;
        // `+=` appends to the name without a separator: "data.bin" becomes "data.bin.part". It
        // stays in the same folder, so the later rename does not have to cross file systems.
        job->partFile += ".part";
        job->sumKind = static_cast<int>(sumKind_);
    }
    job_ = job;
    engine.web().Submit(job);
    gs::Ref<WebRequest> self(this);
    // The closure's references keep the request and the operation alive until the poller is
    // dropped, even if the caller lets go of both.
    engine.AddPoller([self, op, job] {
        if (!job->finished.load(std::memory_order_acquire)) return false;
        // Finish comes before Complete, so that whoever is woken by the operation already sees the
        // result, body and error.
        self->Finish();
        op->Complete();
        return true;
    });
    return op;
}

// Call it only after `finished` has been read as true. It moves the large fields out of the job,
// which stays in job_ because downloadedBytes still reads its counter.
void WebRequest::Finish() {
    WebJob& j = *job_;
    done_ = true;
    result_ = static_cast<Result>(j.result);
    error_ = String::FromUtf8(j.error);
    responseCode_ = j.code;
    body_ = std::move(j.data);
    downloadSum_ = std::move(j.sum);
    responseHeaders_ = std::move(j.responseHeaders);
}

// Does nothing before sending or after completion. It only asks: the result arrives through the
// poller as a ConnectionError, and a transfer that ends first can still succeed.
void WebRequest::Abort() {
    if (job_ && !done_) job_->abort.store(true);
}

String WebRequest::text() const {
    std::string_view v(reinterpret_cast<const char*>(body_.data()), body_.size());
    if (v.size() >= 3 && v.substr(0, 3) == "\xEF\xBB\xBF") v.remove_prefix(3);
    return String::FromUtf8(v);
}

float WebRequest::downloadProgress() const noexcept {
    if (done_) return 1.0f;
    if (!job_) return 0.0f;
    uint64_t t = job_->total.load(std::memory_order_relaxed);
    uint64_t r = job_->received.load(std::memory_order_relaxed);
    // An unknown size gives 0 rather than a division by zero. The clamp keeps the value in range
    // if more bytes were counted than announced: 150 of 100 gives 1.
    return t ? std::min(1.0f, static_cast<float>(r) / static_cast<float>(t)) : 0.0f;
}

uint64_t WebRequest::downloadedBytes() const noexcept {
    return job_ ? job_->received.load(std::memory_order_relaxed) : 0;
}

// Names are compared without regard to ASCII case. With repeated headers the first one wins, and
// an empty string means no match or a request not yet finished.
String WebRequest::GetResponseHeader(const String& name) const {
    std::string n = AsciiLower(name).ToUtf8();
    for (const auto& [k, v] : responseHeaders_)
        if (AsciiLower(String::FromUtf8(k)).ToUtf8() == n) return String::FromUtf8(v);
    return String();
}

// ---------------------------------------------------------------- WebService

WebService::WebService(Engine& engine) : engine_(engine) {
    EnsureCurl();
    multi_ = curl_multi_init();
    // The thread starts last, because Run reads multi_ as soon as it begins.
    worker_ = std::thread([this] { Run(); });
}

// The order matters: set the flag, wake the worker so it does not sit out its poll, join it, and
// only then free the multi handle it was using.
WebService::~WebService() {
    stop_.store(true);
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    if (worker_.joinable()) worker_.join();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void WebService::Submit(std::shared_ptr<WebJob> job) {
    {
        std::lock_guard<std::mutex> g(lock_);
        queue_.push_back(std::move(job));
    }
    // curl_multi_wakeup is the multi call that may be made from another thread. A wakeup sent
    // while the worker is not polling makes its next poll return at once, so the job is not left
    // waiting.
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void WebService::Run() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    // Holds a share of each job while its transfer runs, because curl is given only raw pointers
    // to the job and its strings.
    std::map<CURL*, std::shared_ptr<WebJob>> active;
    std::set<std::string> warnedCa;
    // Turns curl's outcome into the job's fields. Both callers take the handle out of the multi
    // first, since the header list is freed here, and both store `finished` afterwards.
    auto finish = [&](CURL* easy, WebJob& job, CURLcode rc) {
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        job.code = code;
        if (rc != CURLE_OK) {
            job.result = static_cast<int>(Result::ConnectionError);
            job.error = job.abort.load() ? "Request aborted" : ErrorText(rc);
        } else if (code >= 400) {
            job.result = static_cast<int>(Result::ProtocolError);
            // The status text is built here, not taken from the server: 404 gives "HTTP/1.1 404
            // Not Found".
            job.error = "HTTP/1.1 " + std::to_string(code) + " " + Reason(code);
        } else {
            job.result = static_cast<int>(Result::Success);
        }
        SettleFile(job);
        curl_slist_free_all(job.headerList);
        job.headerList = nullptr;
    };
    while (!stop_.load()) {
        std::deque<std::shared_ptr<WebJob>> fresh;
        {
            std::lock_guard<std::mutex> g(lock_);
            // The lock covers just the swap, so Submit on the main thread does not wait while
            // files are opened or read.
            fresh.swap(queue_);
        }
        for (auto& job : fresh) {
            // The file is opened before the local check below, so local reads can be saved to a
            // file too. An error from create_directories is ignored because fopen then fails and
            // reports it.
            if (!job->partFile.empty()) {
                std::error_code ec;
                if (job->partFile.has_parent_path()) fs::create_directories(job->partFile.parent_path(), ec);
                job->out = std::fopen(job->partFile.c_str(), "wb");
                if (job->out) {
                    // curl hands the body over in 16 KiB pieces: gathered, the file gets 1 MiB
                    // writes instead of two system calls a piece.
                    job->outBuffer.resize(1u << 20);
                    // setvbuf has to come before the first write on the stream.
                    std::setvbuf(job->out, job->outBuffer.data(), _IOFBF, job->outBuffer.size());
                    StartSum(*job);
                }
                if (!job->out) {
                    job->result = static_cast<int>(Result::DataProcessingError);
                    job->error = "Cannot create the download file";
                    job->finished.store(true, std::memory_order_release);
                    continue;
                }
            }
            if (job->local) {
                RunLocal(*job);
                job->finished.store(true, std::memory_order_release);
                continue;
            }
            CURL* easy = curl_easy_init();
            if (!easy) {
                job->result = static_cast<int>(Result::ConnectionError);
                job->error = "out of memory";
                // The part file may already be open, so it has to be closed and removed here as
                // well.
                SettleFile(*job);
                job->finished.store(true, std::memory_order_release);
                continue;
            }
            curl_easy_setopt(easy, CURLOPT_URL, job->url.c_str());
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
            // The limit is set for redirects too, so a server cannot send the request on to a
            // scheme such as file.
            curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 32L);
            // Keeps curl from using signals for time-outs, which is unsafe in a program with
            // several threads.
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
            curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
            // The extra CA goes in as a blob: curl then loads it beside its own CA file rather
            // than in its place, so the system's CAs keep working.
            if (!job->caBundle.empty()) {
                if (ReadCaFile(job->caBundle, job->caPem)) {
                    // NOCOPY means curl reads straight from caPem, so the string must not change
                    // while the transfer runs. The blob struct itself may go out of scope.
                    curl_blob blob{job->caPem.data(), job->caPem.size(), CURL_BLOB_NOCOPY};
                    curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
                } else if (warnedCa.insert(job->caBundle).second) {
                    log::Warning(String::FromUtf8("WebRequest: CA file '" + job->caBundle +
                                                  "' unreadable or holds no certificate; only the system CAs are trusted"));
                }
            }
            // curl takes milliseconds here and counts the whole transfer: a time-out of 30 becomes
            // 30000. For 0 nothing is set, so there is no limit.
            if (job->timeout > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, job->timeout * 1000L);
            // Downloads into a file are the big ones: fewer, larger reads and writes.
            if (job->out) curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 512L * 1024);
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, job.get());
            curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
            curl_easy_setopt(easy, CURLOPT_HEADERDATA, job.get());
            // Progress calls are off by default; without this OnProgress would not run and an
            // abort would go unnoticed.
            curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
            curl_easy_setopt(easy, CURLOPT_XFERINFODATA, job.get());
            curl_easy_setopt(easy, CURLOPT_USERAGENT, "gameshell");
            if (job->method == "POST") {
                curl_easy_setopt(easy, CURLOPT_POST, 1L);
                // curl keeps the pointer and makes no copy, so the body stays in the job. The
                // explicit size below lets it contain zero bytes.
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, job->body.c_str());
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(job->body.size()));
                if (!job->contentType.empty())
                    job->headerList = curl_slist_append(job->headerList, ("Content-Type: " + job->contentType).c_str());
            }
            for (const auto& h : job->headers) job->headerList = curl_slist_append(job->headerList, h.c_str());
            if (job->headerList) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, job->headerList);
            active.emplace(easy, job);
            curl_multi_add_handle(multi, easy);
        }
        int running = 0;
        // OnBody, OnHeader and OnProgress run inside this call on the worker thread, which is why
        // they change plain job fields without a lock.
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            CURL* easy = m->easy_handle;
            auto it = active.find(easy);
            // The message is no longer valid once the handle is removed, so the handle and the
            // result are copied out first.
            CURLcode rc = m->data.result;
            curl_multi_remove_handle(multi, easy);
            if (it != active.end()) {
                finish(easy, *it->second, rc);
                it->second->finished.store(true, std::memory_order_release);
                active.erase(it);
            }
            curl_easy_cleanup(easy);
        }
        // Sleeps until there is socket activity or a wakeup, for at most 100 ms. Abort sends no
        // wakeup, so this limit keeps the loop turning for it.
        curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    // Transfers still running at shutdown are ended as aborted, which removes their part files and
    // still sets `finished`.
    for (auto& [easy, job] : active) {
        curl_multi_remove_handle(multi, easy);
        job->abort.store(true);
        finish(easy, *job, CURLE_ABORTED_BY_CALLBACK);
        job->finished.store(true, std::memory_order_release);
        curl_easy_cleanup(easy);
    }
}

}  // namespace gs::engine
