/*
 * Supplies the error barrier, thread checks, script calls, log helpers and wait reports that the
 * hub's routines build on. Guarded is the centre: steps run inside it, so a thrown error becomes a
 * log line and the next step still runs. Calls into behaviours pass through CallScript, where one
 * replaceable function can intercept them. Process-wide state is the noted main thread, that
 * replaceable function and a mutex-guarded list of preload threads, which are added when started
 * and joined later.
 */
#include "core/HubSupport.h"

#include <filesystem>
#include <mutex>

#include "core/DynScirptBehaviour.h"
#include "core/GlobalData.h"
#include "core/Logger.h"
#include "core/Main.h"
#include "core/Settings.h"
#include "net/ServiceConnection.h"
#include "platform/clr/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/reflect/Collections.h"

namespace gs::hub {

namespace {

String ErrorText(const std::exception& e) {
    // The platform's own exceptions carry a String message, used directly; other errors go through
    // the UTF-8 text of what().
    if (auto* ge = dynamic_cast<const Exception*>(&e)) return ge->Message();
    return String::FromUtf8(e.what());
}

// A default id means no thread has been noted yet, and RequireMainThread then lets every caller
// pass.
std::atomic<std::thread::id> g_mainThread{};

std::mutex& PreloadLock() {
    static std::mutex m;
    return m;
}
struct PreloadThread {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
};
// Never deleted: destroying a std::thread that is still joinable terminates the process, and this
// list may hold some at exit.
std::vector<PreloadThread>& PreloadThreads() {
    static auto* threads = new std::vector<PreloadThread>();
    return *threads;
}

}  // namespace

bool Guarded(const char* what, const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        Logger::LogError(String::FromUtf8(what) + String(": ") + ErrorText(e));
    } catch (...) {
        // Catches thrown values not derived from std::exception, which carry no text to log.
        Logger::LogError(String::FromUtf8(what) + String(": unknown error"));
    }
    return false;
}

void NoteMainThread() { g_mainThread.store(std::this_thread::get_id()); }

void RequireMainThread(const char* what) {
    const auto main = g_mainThread.load();
    if (main != std::thread::id{} && main != std::this_thread::get_id())
        throw InvalidOperationException(String::FromUtf8(what) + String(" can only be called from the main thread"));
}

Main* RequireInstance() {
    Main* m = Main::Instance();
    if (!m) throw NullReferenceException(String("Main.instance is null"));
    return m;
}

// Returned by reference so a caller can assign a replacement; assigning an empty function restores
// the direct CallFunction.
ScriptCall& ScriptCalls() {
    static auto* call = new ScriptCall();
    return *call;
}

// Does not catch errors or test dsb, so callers pass a live behaviour and wrap the call in Guarded
// where a throw must not escape.
void CallScript(DynScirptBehaviour* dsb, const String& funName, std::span<const Value> args) {
    if (const auto& c = ScriptCalls()) return c(dsb, funName, args);
    dsb->CallFunction(funName, args);
}

bool CallBattle(const char* function) {
    engine::GameObject* battle = engine::GameObject::Find(String("BattleField"));
    if (!battle) return false;
    Guarded(function, [&] {
        if (auto* dsb = battle->GetComponent<DynScirptBehaviour>()) CallScript(dsb, String(function));
    });
    // True means the object was found, even when it has no behaviour and nothing was called.
    return true;
}

void ShowOfflineBox() {
    auto& g = Main::gData();
    Main::ShowConfirmBox(String(), g.GetMsg(String("MSG_OFFLINE_MSG")), g.GetMsg(String("MSG_OFFLINE_BUTTON_RECONNECT")),
                         g.GetMsg(String("MSG_OFFLINE_BUTTON_BACK2LOGIN")), [] { Main::StartReconnect(); },
                         [] { Main::BackToLogin(); });
}

// The steps that call out are guarded one by one, so a failure while hiding the panel or
// disconnecting cannot keep the offline box from appearing. The box comes last, once the reconnect
// state is cleared and the connection closed.
void ReconnectGaveUp() {
    Guarded("HideWaiting", [] { Main::HideWaiting(false); });
    // Stops game time; waits that count game time make no progress until the scale is raised
    // again.
    if (auto* e = engine::Engine::Current()) e->set_timeScale(0);
    Main::isReconnecting.store(false);
    if (Main* m = Main::Instance()) m->StopRoutine(String("CorHeartbeatTimeout"));
    Main::idleTime.store(0);
    Main::heartbeatInterval.store(-1);
    Guarded("Disconnect", [] { Main::gData().connection.load()->Disconnect(); });
    Guarded("offline box", [] { ShowOfflineBox(); });
}

void CallIfActive(const gs::WeakRef<engine::Component>& dsb, const String& funName, const std::vector<Value>& args) {
    // The locked reference is held to the end of the function, so the behaviour object stays in
    // memory even if the script destroys its own panel.
    auto c = dsb.Lock();
    if (!engine::Alive(c.Get()) || !engine::Alive(c->gameObject()) || !c->gameObject()->activeInHierarchy()) return;
    // A component of another type is ignored without a log line, as are dead and inactive ones.
    auto* behaviour = dynamic_cast<DynScirptBehaviour*>(c.Get());
    if (!behaviour) return;
    Guarded("delayed call", [&] { CallScript(behaviour, funName, args); });
}

void CallIfAlive(const gs::WeakRef<engine::Component>& dsb, const String& funName, const std::vector<Value>& args) {
    auto c = dsb.Lock();
    if (!engine::Alive(c.Get())) return;
    auto* behaviour = dynamic_cast<DynScirptBehaviour*>(c.Get());
    if (!behaviour) return;
    Guarded("script call", [&] { CallScript(behaviour, funName, args); });
}

void DeleteInstalledPackage(const String& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto* e = engine::Engine::Current();
    // Without an engine, or when resolving fails, this path is empty and the test below refuses
    // the deletion.
    const fs::path data = e ? fs::weakly_canonical(e->config().dataFolder, ec) : fs::path();
    // Resolves links and "..", so the folder test sees where the file really lies. The call also
    // resets ec, so the check below concerns only this path.
    const fs::path target = fs::canonical(fs::path(path.ToUtf8()), ec);
    if (ec) return;   // nothing there
    const auto rel = target.lexically_relative(data);
    // With the data folder /d/app, /d/app/x.apk gives "x.apk" and passes, while /d/other/x.apk
    // gives "../other/x.apk" and is refused. The folder itself gives "." and falls to the
    // regular-file test.
    const bool inside = !data.empty() && !rel.empty() && *rel.begin() != ".." && rel.is_relative();
    if (!inside || !fs::is_regular_file(target, ec)) {
        Logger::LogWarning(String("lastInstallApk: not a file in the data folder, left alone: ") + path);
        return;
    }
    fs::remove(target, ec);
    if (ec) Logger::LogWarning(String("lastInstallApk: ") + String::FromUtf8(ec.message()));
}

void AddPreloadThread(std::thread t, std::shared_ptr<std::atomic<bool>> finished) {
    std::lock_guard lock(PreloadLock());
    PreloadThreads().push_back(PreloadThread{std::move(t), std::move(finished)});
}

void JoinPreloadThreads(bool wait) {
    // Threads are moved here under the lock and joined after it is released, so a slow join does
    // not block AddPreloadThread.
    std::vector<PreloadThread> ready;
    {
        std::lock_guard lock(PreloadLock());
        auto& all = PreloadThreads();
        for (size_t i = 0; i < all.size();) {
            if (wait || all[i].finished->load()) {
                ready.push_back(std::move(all[i]));
                // The index stays put after an erase, because the next entry has moved into this
                // slot.
                all.erase(all.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
    // A thread that set its flag has nothing left to run, so this join does not wait on its work.
    for (auto& t : ready)
        if (t.thread.joinable()) t.thread.join();
}

namespace {
// Searches for each word without its first letter, then checks the letter before it in either
// case. "accessToken" matches through "oken" after "T", and "pwd" through "wd" after "p". The
// remaining letters must be lower case, so "TOKEN" does not match.
bool NamesSecret(std::u16string_view key) {
    for (std::u16string_view w : {u"oken", u"assword", u"wd"})
        for (size_t at = key.find(w); at != std::u16string_view::npos; at = key.find(w, at + 1))
            if (at > 0 && (key[at - 1] == (w[0] == u'o' ? u'T' : u'P') || key[at - 1] == (w[0] == u'o' ? u't' : u'p')))
                return true;
    return false;
}
bool IsSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
}  // namespace

// One linear pass (a regular expression here recursed once per character and overflowed the
// stack on a long value): "<key naming a token or password>" : "<value>" gets "***".
String MaskTokens(const String& json) {
    const std::u16string_view s = json.View();
    constexpr size_t npos = std::u16string_view::npos;
    std::u16string out;
    // Everything before this index is already in out; the text between replacements is copied in
    // whole pieces.
    size_t copied = 0;
    for (size_t open = s.find(u'"'); open != npos;) {
        const size_t close = s.find(u'"', open + 1);
        if (close == npos) break;
        size_t i = close + 1;
        while (i < s.size() && IsSpace(s[i])) ++i;
        bool colon = i < s.size() && s[i] == u':';
        if (colon)
            for (++i; i < s.size() && IsSpace(s[i]);) ++i;
        if (!colon || i >= s.size() || s[i] != u'"' || !NamesSecret(s.substr(open + 1, close - open - 1))) {
            // The closing quote is tried as the next opening one, so the scan needs no knowledge
            // of which strings are keys and which are values.
            open = close;
            continue;
        }
        const size_t end = s.find(u'"', i + 1);
        if (end == npos) break;   // no later value can close either
        // For {"token":"abc","id":"7"} the value opens at 9 and ends at 13: out receives {"token":
        // and "***", copied becomes 14, and the search goes on with "id".
        out.append(s.substr(copied, i - copied)).append(u"\"***\"");
        copied = end + 1;
        open = s.find(u'"', copied);
    }
    // Nothing was replaced, since a replacement always leaves copied above zero.
    if (copied == 0) return json;
    out.append(s.substr(copied));
    return String(out.data(), out.size());
}

String TableText(const DictionaryObject& table, const String& key) {
    Value v;
    if (!table.TryGetValue(Value(key), v) || v.Kind() == ValueKind::Null) return String();
    return v.ToString();
}

String UrlForLog(const String& url) {
    const std::string s = url.ToUtf8();
    // Cuts at the first "?" or "#", so "a/b?x=1#t" becomes "a/b"; with neither, the whole text is
    // kept. Both are ASCII, so the cut cannot split a UTF-8 character.
    return String::FromUtf8(s.substr(0, s.find_first_of("?#")));
}

double StuckSeconds() { return static_cast<double>(Settings::GetDouble("hub.stuckRoutineSeconds", 30.0)); }

double RealNow() {
    auto* e = engine::Engine::Current();
    return e ? e->realtimeSinceStartup() : 0.0;
}

// The limit is read once here, so a changed setting affects later watches only. The routine and
// wait texts are kept as bare pointers and must outlive the watch; string literals do.
StuckWatch::StuckWatch(const char* routine, String owner, const char* wait)
    : routine_(routine), owner_(std::move(owner)), wait_(wait), limit_(StuckSeconds()), start_(RealNow()) {}

// Begins a new wait under the same limit and allows one more warning.
void StuckWatch::Restart(const char* wait) {
    wait_ = wait;
    start_ = RealNow();
    warned_ = false;
}

void StuckWatch::Check() {
    // With a start of 100 and a limit of 30, a check at 129.9 is silent, the first at 130 or later
    // warns, and the following ones stay quiet until Restart. Nothing is timed between calls, so
    // the waiting loop has to call this repeatedly.
    if (warned_ || RealNow() - start_ < limit_) return;
    warned_ = true;
    Logger::LogWarning(String("stuck routine ") + String(routine_) + String(" on ") + owner_ + String(": still waiting for ") +
                       String(wait_));
}

}  // namespace gs::hub
