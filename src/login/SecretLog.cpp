#include "login/SecretLog.h"

#include <memory>
#include <mutex>
#include <vector>

#include "platform/clr/Log.h"

namespace gs {

namespace {

std::mutex& Lock() {
    static std::mutex m;
    return m;
}

std::vector<String>& Secrets() {
    static std::vector<String> s;
    return s;
}

class MaskingSink final : public log::Sink {
public:
    void SetNext(std::shared_ptr<log::Sink> next) { next_ = std::move(next); }
    void Write(log::Level level, const String& text) override {
        String t = text;
        {
            std::lock_guard<std::mutex> g(Lock());
            for (const String& s : Secrets())
                if (t.Contains(s)) t = t.Replace(s, String("***"));
        }
        if (next_) next_->Write(level, t);
        else log::StderrSink().Write(level, t);
    }

private:
    std::shared_ptr<log::Sink> next_;
};

}  // namespace

void AddLogSecret(const String& secret) {
    if (secret.Length() < 4) return;
    std::lock_guard<std::mutex> g(Lock());
    for (const String& s : Secrets())
        if (s == secret) return;
    Secrets().push_back(secret);
}

void InstallSecretMaskingLog() {
    auto sink = std::make_shared<MaskingSink>();
    std::shared_ptr<log::Sink> previous = log::SetSink(sink);
    if (std::dynamic_pointer_cast<MaskingSink>(previous)) {
        log::SetSink(previous);   // already in front
        return;
    }
    sink->SetNext(std::move(previous));
}

}  // namespace gs
