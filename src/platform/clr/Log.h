#pragma once
// The engine log: one entry per call, safe from any thread. The default sink writes
// "[Level] text" lines to stderr; tests install a CapturingSink and read the entries.
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/clr/String.h"

namespace gs::log {

enum class Level { Info, Warning, Error };

const char* LevelName(Level level) noexcept;   // "Info", "Warning", "Error"

struct Entry {
    Level level;
    String text;
};

class Sink {
public:
    virtual ~Sink() = default;
    // Called under the log's lock: one call at a time; must not log itself.
    virtual void Write(Level level, const String& text) = 0;
};

// Writes one entry through the installed sink.
void Write(Level level, const String& text);
inline void Info(const String& text) { Write(Level::Info, text); }
inline void Warning(const String& text) { Write(Level::Warning, text); }
inline void Error(const String& text) { Write(Level::Error, text); }

// Installs a sink (nullptr restores the stderr sink); returns the previous one.
std::shared_ptr<Sink> SetSink(std::shared_ptr<Sink> sink);

class StderrSink final : public Sink {
public:
    void Write(Level level, const String& text) override;
};

class CapturingSink final : public Sink {
public:
    void Write(Level level, const String& text) override;
    std::vector<Entry> Entries() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

// Captures every entry written during its lifetime, restoring the previous sink after.
class ScopedCapture {
public:
    ScopedCapture() : sink_(std::make_shared<CapturingSink>()), previous_(SetSink(sink_)) {}
    ~ScopedCapture() { SetSink(std::move(previous_)); }
    ScopedCapture(const ScopedCapture&) = delete;
    ScopedCapture& operator=(const ScopedCapture&) = delete;
    std::vector<Entry> Entries() const { return sink_->Entries(); }
    void Clear() { sink_->Clear(); }

private:
    std::shared_ptr<CapturingSink> sink_;
    std::shared_ptr<Sink> previous_;
};

}  // namespace gs::log
