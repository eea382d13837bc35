/*
 * Sends each log entry to one process-wide sink that can be swapped at run time. Write and SetSink
 * take the same mutex, so a swap waits for a running write to finish.
 */
#include "platform/clr/Log.h"

#include <cstdio>

namespace gs::log {
namespace {

std::mutex g_mutex;   // guards the sink slot and serialises writes
// A function-local static is built on first use, so the slot is ready whenever the first entry
// arrives.
std::shared_ptr<Sink>& Slot() {
    static std::shared_ptr<Sink> sink = std::make_shared<StderrSink>();
    return sink;
}

}  // namespace

const char* LevelName(Level level) noexcept {
    switch (level) {
        case Level::Info: return "Info";
        case Level::Warning: return "Warning";
        case Level::Error: return "Error";
    }
    return "Info";
}

void Write(Level level, const String& text) {
    std::lock_guard lock(g_mutex);
    try {
        Slot()->Write(level, text);
    } catch (...) {
        // a failing sink must not turn logging into an error at the call site
    }
}

std::shared_ptr<Sink> SetSink(std::shared_ptr<Sink> sink) {
    if (!sink) sink = std::make_shared<StderrSink>();
    std::lock_guard lock(g_mutex);
    // After the swap the parameter holds the former sink, which is returned.
    std::swap(Slot(), sink);
    return sink;
}

void StderrSink::Write(Level level, const String& text) {
    std::string line = "[";
    line += LevelName(level);
    line += "] ";
    line += text.ToUtf8();
    line += '\n';
    // The line goes out in one call, built whole beforehand.
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void CapturingSink::Write(Level level, const String& text) {
    // Needs its own lock because Entries and Clear run outside the log's mutex.
    std::lock_guard lock(mutex_);
    entries_.push_back({level, text});
}

std::vector<Entry> CapturingSink::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

void CapturingSink::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace gs::log
