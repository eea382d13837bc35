#pragma once
// Web requests through libcurl, run on a worker thread and completed by the frame loop: a
// step routine waits on SendWebRequest()'s operation; the main thread never blocks.
//   GET, form POST (x-www-form-urlencoded), download into a file, per-request time-out,
//   error text, response code and body. An HTTP status of 400 or above is an error (the
//   body stays readable). Certificate checks stay on (settings "caBundle" names a CA file).
// Schemes: http, https, file, and the platform's streaming-assets form
// "jar:file://<package>!/assets/<path>", which reads <streaming folder>/<path>.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/clr/String.h"
#include "platform/engine/AsyncOperation.h"

namespace gs::engine {

class Engine;
class WebRequest;
struct WebJob;

class WWWForm {
public:
    void AddField(const String& name, const String& value) { fields_.emplace_back(name, value); }
    void AddField(const String& name, int32_t value);
    // name=value pairs, UTF-8, percent-encoded, joined by '&'.
    std::string Encoded() const;
    const std::vector<std::pair<String, String>>& fields() const noexcept { return fields_; }

private:
    std::vector<std::pair<String, String>> fields_;
};

class WebRequestAsyncOperation final : public AsyncOperation {
public:
    GS_HOST_OBJECT(WebRequestAsyncOperation)
    ~WebRequestAsyncOperation() override;
    WebRequest* webRequest() const noexcept;
    float progress() const noexcept override;

private:
    friend class WebRequest;
    gs::Ref<WebRequest> request_;   // the operation keeps its request; not the other way round
};

class WebRequest final : public gs::Object {
public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

    static gs::Ref<WebRequest> Get(const String& url);
    static gs::Ref<WebRequest> Post(const String& url, const WWWForm& form);
    static gs::Ref<WebRequest> Post(const String& url, const String& body, const String& contentType);
    ~WebRequest() override;
    GS_HOST_OBJECT(WebRequest)

    const String& url() const noexcept { return url_; }
    const String& method() const noexcept { return method_; }
    int timeout() const noexcept { return timeout_; }
    void set_timeout(int seconds) noexcept { timeout_ = seconds < 0 ? 0 : seconds; }   // 0: none
    // Writes the body into the file (through "<file>.part", renamed once the request
    // succeeded; a failed download leaves no file behind).
    void SetDownloadFile(std::filesystem::path file) { downloadFile_ = std::move(file); }
    // A sum of the downloaded body, taken as the bytes are written so the file is not read
    // again to check it. downloadSum(): lowercase hex after a successful download, else empty.
    enum class Sum { None, Crc32, Sha256 };
    void SetDownloadSum(Sum kind) noexcept { sumKind_ = kind; }
    const std::string& downloadSum() const noexcept { return downloadSum_; }
    // False for a name or value with line breaks.
    bool SetRequestHeader(const String& name, const String& value);

    gs::Ref<WebRequestAsyncOperation> SendWebRequest();
    void Abort();
    void Dispose() { Abort(); }

    bool isDone() const noexcept { return done_; }
    Result result() const noexcept { return result_; }
    bool isNetworkError() const noexcept { return result_ == Result::ConnectionError; }
    bool isHttpError() const noexcept { return result_ == Result::ProtocolError; }
    // Empty without an error.
    const String& error() const noexcept { return error_; }
    int64_t responseCode() const noexcept { return responseCode_; }
    const std::vector<uint8_t>& bytes() const noexcept { return body_; }
    String text() const;   // the body as UTF-8 (a leading byte-order mark dropped)
    float downloadProgress() const noexcept;
    uint64_t downloadedBytes() const noexcept;
    String GetResponseHeader(const String& name) const;

private:
    WebRequest(String url, String method);
    void Finish();

    String url_;
    String method_;
    std::string body_out_;
    std::string contentType_;
    std::vector<std::string> headers_;
    int timeout_ = 0;
    std::filesystem::path downloadFile_;
    Sum sumKind_ = Sum::None;
    std::string downloadSum_;
    std::shared_ptr<WebJob> job_;
    gs::Ref<WebRequestAsyncOperation> op_;
    bool done_ = false;
    Result result_ = Result::InProgress;
    String error_;
    int64_t responseCode_ = 0;
    std::vector<uint8_t> body_;
    std::vector<std::pair<std::string, std::string>> responseHeaders_;
};

// The request worker of one engine.
class WebService {
public:
    explicit WebService(Engine& engine);
    ~WebService();
    void Submit(std::shared_ptr<WebJob> job);
    Engine& engine() noexcept { return engine_; }

private:
    void Run();
    Engine& engine_;
    std::mutex lock_;
    std::deque<std::shared_ptr<WebJob>> queue_;
    std::atomic<bool> stop_{false};
    void* multi_ = nullptr;
    std::thread worker_;
};

}  // namespace gs::engine
