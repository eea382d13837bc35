// The hub's helpers for what the player sees and hears: message boxes, waiting panel, tips,
// sounds, number and duration texts, pointer and tween helpers, deferred destruction.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/DynScirptBehaviour.h"
#include "core/GlobalData.h"
#include "core/HubServices.h"
#include "core/HubSupport.h"
#include "core/Logger.h"
#include "core/Main.h"
#include "net/RPCServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/engine/Platform.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "platform/clr/Exceptions.h"
#include "platform/reflect/Collections.h"

namespace gs {

using engine::Engine;
using engine::GameObject;
using engine::Vector3;

namespace {

// Searches by name at each call and gives null when there is no such object. Callers use that to
// find out which of the two UI roots the current scene has.
GameObject* FindRoot(const char* name) { return GameObject::Find(String(name)); }

// A built-in template instantiated at the origin; an empty object of that name when the
// template is missing (headless runs without the UI content).
GameObject* InstantiateTemplate(const char* path, Vector3 position) {
    GameObject* tpl = engine::Resources::Load<GameObject>(String(path));
    if (tpl) return Engine::Get().Instantiate(tpl, position, engine::Quaternion::identity());
    // The last part of the path becomes the object's name: "Prefab/UI/MessageBox2" gives
    // "MessageBox2". A path without a slash is used whole.
    const char* slash = std::strrchr(path, '/');
    auto go = GameObject::Create(String(slash ? slash + 1 : path));
    go->transform()->set_localPosition(position);
    return go.Get();
}

// Whole numbers of at least two digits into p; returns the end.
char* Put2(char* p, uint64_t v) {
    // The largest 64-bit number has 20 digits, so 24 characters are enough for the digits and the
    // padding.
    char tmp[24];
    int n = 0;
    // The digits come out last first. The loop body runs before the test, so 0 still produces one
    // digit.
    do {
        tmp[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    // The padding zero is added at the end of the reversed digits and so lands in front: 7 is
    // stored as '7', '0' and written as "07". Numbers with more digits are written in full. No
    // terminator is added; the returned pointer marks the end.
    if (n < 2) tmp[n++] = '0';
    while (n) *p++ = tmp[--n];
    return p;
}

// The hours are passed in separately, since one caller wants the total and another the hours
// within a day. Minutes and seconds come from the second count: for 3725, 3725 % 3600 is 125,
// which gives 2 minutes, and 3725 % 60 is 5, so with 1 hour the text is "01:02:05".
char* PutHms(char* p, uint64_t hours, uint32_t seconds) {
    p = Put2(p, hours);
    *p++ = ':';
    p = Put2(p, (seconds % 3600) / 60);
    *p++ = ':';
    return Put2(p, seconds % 60);
}

// The number and day words: as message keys, or as their localised texts.
struct NumberWords {
    // Slot 0 of digit is never filled, as these number texts have no word for zero. Code that
    // picks a digit word has to skip 0 first.
    String digit[10], ten, hundred, thousand, tenThousand, minus, day;
};
const NumberWords& Keys() {
    // Built once and then shared by all threads, which only read it. Keys holds message keys; the
    // texts behind them are looked up in Words.
    static const NumberWords keys = [] {
        NumberWords k;
        for (int d = 1; d <= 9; ++d) k.digit[d] = String::FromUtf8("MSG_CN_NUM" + std::to_string(d));
        k.ten = String("MSG_CN_NUM10");
        k.hundred = String("MSG_CN_NUM100");
        k.thousand = String("MSG_CN_NUM1000");
        k.tenThousand = String("MSG_CN_NUM10000");
        k.minus = String("MSG_CN_NUM -");
        k.day = String("MSG_DAY");
        return k;
    }();
    return keys;
}

// The localised words, read through GetMsg again only when the localisation or the key maps
// have changed since. One copy per thread, so no thread waits for another.
const NumberWords& Words() {
    // Pairs the texts with the generation they were read at. The filled flag is needed besides the
    // number, because a generation of 0 in the source would otherwise look like a cache that is
    // already loaded.
    struct Cache {
        NumberWords words;
        uint64_t generation = 0;
        bool filled = false;
    };
    thread_local Cache cache;
    GlobalData& g = Main::gData();
    // The usual path: one comparison of generations and no lookups. Any change of the generation
    // makes the whole set reload, not single words.
    if (cache.filled && cache.generation == g.MsgGeneration()) [[likely]]
        return cache.words;
    const NumberWords& k = Keys();
    NumberWords& w = cache.words;
    for (int d = 1; d <= 9; ++d) w.digit[d] = g.GetMsg(k.digit[d]);
    w.ten = g.GetMsg(k.ten);
    w.hundred = g.GetMsg(k.hundred);
    w.thousand = g.GetMsg(k.thousand);
    w.tenThousand = g.GetMsg(k.tenThousand);
    w.minus = g.GetMsg(k.minus);
    w.day = g.GetMsg(k.day);
    cache.generation = g.MsgGeneration();   // after the reads: a lazy table load counts
    cache.filled = true;
    // The reference points into this thread's cache. A later call on the same thread may overwrite
    // the words, so callers use them at once and do not store the reference.
    return w;
}

// A short text built on the stack; a longer one moves to the heap.
class ShortText {
public:
    // Units go into the fixed array while they fit, and exactly 64 still do. With 60 units stored,
    // 4 more stay on the stack, while 5 more move everything to the heap string.
    void Append(std::u16string_view v) {
        if (!heap_ && n_ + v.size() <= sizeof small_ / sizeof small_[0]) {
            std::copy(v.begin(), v.end(), small_ + n_);
            n_ += v.size();
            return;
        }
        // Only the first overflow copies the stack part over. From then on heap_ stays true, the
        // heap string holds the whole text and n_ is no longer updated.
        if (!heap_) big_.assign(small_, n_);
        heap_ = true;
        big_.append(v);
    }
    // Widens each byte to one unit, which is correct for ASCII only. It works in blocks of at most
    // 32, so 40 characters are appended as 32 and then 8.
    void Append(const char* begin, const char* end) {
        char16_t units[32];
        while (begin < end) {
            std::size_t k = 0;
            // The cast to unsigned keeps a byte above 127 from being sign-extended into a wrong
            // 16-bit unit.
            for (; k < 32 && begin < end; ++k) units[k] = static_cast<unsigned char>(*begin++);
            Append(std::u16string_view(units, k));
        }
    }
    String Text() const { return heap_ ? String(big_.data(), big_.size()) : String(small_, n_); }

private:
    // Left uninitialised on purpose of speed being irrelevant to readers: n_ tells how many units
    // are valid, and nothing beyond it is read.
    char16_t small_[64];
    std::size_t n_ = 0;
    bool heap_ = false;
    std::u16string big_;
};

void AppendMsg(ShortText& out, const String& word) { out.Append(word.View()); }

String FromAscii(const char* begin, const char* end) {
    ShortText t;
    t.Append(begin, end);
    return t.Text();
}

}  // namespace

// ---- message boxes -----------------------------------------------------------------------------

void Main::OpenBox(bool twoButtons, std::function<void(GameObject*)> setup) {
    // Every box form ends here. The thread check comes before messageBoxGo is touched, since the
    // box reference is changed without a lock.
    hub::RequireMainThread("Main message box");
    // One box is tracked at a time, so a box still open is sent away first. DestoryDelay only
    // queues it, so the old object may still exist while the new one is being built.
    if (auto open = messageBoxGo.Lock(); engine::Alive(open.Get())) DestoryDelay(open.Get(), 0);
    GameObject* box = InstantiateTemplate(twoButtons ? "Prefab/UI/MessageBox2" : "Prefab/UI/MessageBox", Vector3{});
    // Recorded before setup runs. If setup throws, CloseMessageBox and the next OpenBox can still
    // find the half-built box and remove it.
    messageBoxGo = box;
    box->transform()->set_localPosition(Vector3{0, 0, -400});
    // The login root is preferred when both roots exist. The local position is set again after the
    // parent, because from then on it is measured from that root; the value set above remains only
    // for a box without a root.
    if (GameObject* login = FindRoot("LoginUIRoot")) {
        box->transform()->SetParent(login->transform(), false);
        box->transform()->set_localPosition(Vector3{0, 0, -5000});
    } else if (GameObject* menu = FindRoot("MainMenuRoot")) {
        box->transform()->SetParent(menu->transform(), false);
        box->transform()->set_localPosition(Vector3{0, 0, -3000});
    } else {
        Logger::LogWarning("message box: no UI root, placed at the scene root");
    }
    box->transform()->set_localScale(Vector3::one());
    // Called before OpenBox returns, which is why the callers may pass lambdas that capture their
    // local BoxSetup by reference.
    setup(box);
}

void Main::ShowMessageBox(const String& text) { ShowMessageBox(String(), text, String(), {}); }

void Main::ShowMessageBox(const String& text, std::function<void()> confirm) {
    ShowMessageBox(String(), text, String(), std::move(confirm));
}

// The shorter host forms fill the texts they lack with empty ones and arrive here, so a change to
// the one-button box needs to be made in one place.
void Main::ShowMessageBox(const String& title, const String& text, const String& button, std::function<void()> confirm) {
    BoxSetup s;
    s.title = title;
    s.text = text;
    s.okButton = button;
    s.ok = std::move(confirm);
    OpenBox(false, [&](GameObject* box) { hub::Services::SetupMessageBox(box, s); });
}

void Main::ShowScriptMessageBox(const String& function, const String& text, DynScirptBehaviour* dsb) {
    ShowScriptMessageBox(function, String(), text, String(), dsb);
}

void Main::ShowScriptMessageBox(const String& function, const String& title, const String& text, const String& button,
                                DynScirptBehaviour* dsb) {
    BoxSetup s;
    // Tells the setup to use okFunction and dsb, the script function's name and its behaviour,
    // instead of the host callback in ok, which stays empty.
    s.scripted = true;
    s.title = title;
    s.text = text;
    s.okButton = button;
    s.okFunction = function;
    s.dsb = dsb;
    OpenBox(false, [&](GameObject* box) { hub::Services::SetupMessageBox(box, s); });
}

void Main::ShowConfirmBox(const String& text, std::function<void()> ok) {
    ShowConfirmBox(String(), text, String(), String(), std::move(ok), {});
}

void Main::ShowConfirmBox(const String& text, std::function<void()> ok, std::function<void()> cancel) {
    ShowConfirmBox(String(), text, String(), String(), std::move(ok), std::move(cancel));
}

void Main::ShowConfirmBox(const String& title, const String& text, const String& okButton, const String& cancelButton,
                          std::function<void()> ok, std::function<void()> cancel) {
    BoxSetup s;
    // This flag and the true passed to OpenBox belong together: the flag describes the content to
    // the setup, while the argument picks the two-button template.
    s.twoButtons = true;
    s.title = title;
    s.text = text;
    s.okButton = okButton;
    s.cancelButton = cancelButton;
    s.ok = std::move(ok);
    s.cancel = std::move(cancel);
    OpenBox(true, [&](GameObject* box) { hub::Services::SetupMessageBox(box, s); });
}

void Main::ShowScriptConfirmBox(const String& okFunction, const String& text, DynScirptBehaviour* dsb) {
    ShowScriptConfirmBox(okFunction, String(), text, String(), String(), dsb, String(), Vector3{}, Vector3{});
}

void Main::ShowScriptConfirmBox(const String& okFunction, const String& title, const String& text,
                                const String& okButton, const String& cancelButton, DynScirptBehaviour* dsb) {
    ShowScriptConfirmBox(okFunction, title, text, okButton, cancelButton, dsb, String(), Vector3{}, Vector3{});
}

void Main::ShowScriptConfirmBox(const String& okFunction, const String& title, const String& text,
                                const String& okButton, const String& cancelButton, DynScirptBehaviour* dsb,
                                const String& sprite, Vector3 spritePos, Vector3 spriteScale) {
    // The full script form: the two shorter ones pass an empty sprite name and zero vectors. The
    // cancel side has no parameter here; SetConfirmBoxCancel names its function once the box is
    // open.
    BoxSetup s;
    s.twoButtons = true;
    s.scripted = true;
    s.title = title;
    s.text = text;
    s.okButton = okButton;
    s.cancelButton = cancelButton;
    s.okFunction = okFunction;
    s.dsb = dsb;
    s.sprite = sprite;
    s.spritePos = spritePos;
    s.spriteScale = spriteScale;
    OpenBox(true, [&](GameObject* box) { hub::Services::SetupMessageBox(box, s); });
}

void Main::SetConfirmBoxCancel(const String& function) {
    hub::RequireMainThread("Main.SetConfirmBoxCancel");
    // Works on the box that is open now and remembers nothing. It therefore has to be called after
    // the box was shown; without a live box the call has no effect.
    if (auto open = messageBoxGo.Lock(); engine::Alive(open.Get())) hub::Services::SetConfirmBoxCancel(open.Get(), function);
}

void Main::CloseMessageBox() {
    hub::RequireMainThread("Main.CloseMessageBox");
    if (auto open = messageBoxGo.Lock(); engine::Alive(open.Get())) DestoryDelay(open.Get(), 0);
    // Cleared at once, although the object is only queued for destruction. Otherwise a second
    // close, or the next OpenBox, could queue the same box again.
    messageBoxGo = gs::WeakRef<GameObject>();
}

// ---- waiting panel, tips, movie ------------------------------------------------------------------

void Main::ShowWaiting(float timeout, bool showContent) {
    hub::RequireMainThread("Main.ShowWaiting");
    // Set before the panel is looked at, so a repeated call renews the timeout even when the panel
    // is already showing.
    hub::Services::SetWaitTimeout(timeout);
    auto panel = goWaitting.Lock();
    // A live panel is reused, so calls do not stack up panels, and one HideWaiting removes it
    // however often ShowWaiting was called.
    if (!engine::Alive(panel.Get())) {
        panel = InstantiateTemplate("Static/Prefab/PanelWait", Vector3{0, 0, -5});
        goWaitting = panel.Get();
        panel->transform()->set_localPosition(Vector3{0, 0, -200});
    }
    hub::Services::ShowWaitContent(panel.Get(), showContent);
}

void Main::HideWaiting(bool clearPlayer) {
    hub::RequireMainThread("Main.HideWaiting");
    if (clearPlayer) Player_Client::Clear();
    if (auto panel = goWaitting.Lock(); engine::Alive(panel.Get())) DestoryDelay(panel.Get(), 0);
    // Dropping the reference makes HasWaiting answer false immediately, even while the panel still
    // waits in the destruction queue.
    goWaitting = gs::WeakRef<GameObject>();
}

bool Main::HasWaiting() {
    auto panel = goWaitting.Lock();
    return engine::Alive(panel.Get());
}

void Main::ShowTips(bool top, const String& text) {
    hub::RequireMainThread("Main tips");
    auto* e = Engine::Current();
    if (!e) return;
    const float now = static_cast<float>(e->time());
    // Both kinds of tip share this limit of one per second, and a tip that comes too early is
    // dropped, not queued. After a tip at 10.0 the limit is 11.0: a call at 10.5 shows nothing,
    // one at 11.0 does.
    if (now < nextShowTipsBoxTime) return;
    GameObject* parent = FindRoot("LoginUIRoot");
    if (!parent) parent = FindRoot("MainMenuRoot");
    // Leaves before the limit is moved, so a tip that had no root to appear under does not block
    // the next one.
    if (!parent) return;
    if (top) hub::Services::NewTipsTop(parent, text);
    else hub::Services::NewTipsBox(parent, text);
    nextShowTipsBoxTime = now + 1;
}

void Main::ShowTipsBox(const String& text) { ShowTips(false, text); }
void Main::ShowTipsTop(const String& text) { ShowTips(true, text); }

// The extension is added here, so callers pass the name without it.
void Main::PlayMovie(const String& fileName) { hub::Services::PlayMovie(fileName + String(".mp4")); }

// ---- sound -------------------------------------------------------------------------------------

bool Main::IsSoundMute() { return isSoundMute; }
bool Main::IsMusicMute() { return isMusicMute; }

void Main::SetSoundMute(bool mute) {
    hub::RequireMainThread("Main.SetSoundMute");
    // Mutes the listed sources right away and skips destroyed ones. The play methods below read
    // isSoundMute themselves before they start anything.
    for (auto& s : soundSources)
        if (engine::Alive(s.Get())) s->set_mute(mute);
    isSoundMute = mute;
    // Kept as 1 or 0 and saved immediately, so the choice does not depend on an orderly exit.
    engine::PlayerPrefs::SetInt(soundKey, mute ? 1 : 0);
    engine::PlayerPrefs::Save();
}

void Main::SetMusicMute(bool mute) {
    hub::RequireMainThread("Main.SetMusicMute");
    if (engine::Alive(musicSource.Get())) musicSource->set_mute(mute);
    isMusicMute = mute;
    engine::PlayerPrefs::SetInt(musicKey, mute ? 1 : 0);
    engine::PlayerPrefs::Save();
}

namespace {

// The first entry of soundSources doubles as the exclusive channel and as the pattern for clones.
// Null means the list is empty or the source is destroyed, and the callers then play nothing.
engine::AudioSource* FixedSource() {
    if (Main::soundSources.empty() || !engine::Alive(Main::soundSources[0].Get())) return nullptr;
    return Main::soundSources[0].Get();
}

engine::AudioSource* CloneSource() {
    engine::AudioSource* fixed = FixedSource();
    if (!fixed) return nullptr;
    auto* parent = fixed->transform() ? fixed->transform()->parent() : nullptr;
    auto* copy = engine::Instantiate<engine::AudioSource>(fixed, parent);
    // The copy is stopped before it is handed out, so callers set clip and pitch on a silent
    // source.
    if (copy) copy->Stop();
    return copy;
}

}  // namespace

void Main::PlaySoundEffect(const String& name) {
    hub::RequireMainThread("Main.PlaySoundEffect");
    if (isSoundMute || !FixedSource()) return;
    auto clip = hub::Services::LoadSound(name);
    if (!clip) return;
    auto* e = Engine::Current();
    const double scale = e ? e->timeScale() : 1.0;
    // In a scene with a BattleField object the pitch follows the game speed: a time scale of 1.4
    // gives 1.0 and 2.8 gives 2.0. A scale of 0 falls back to 1.0 rather than giving a pitch of 0.
    const float pitch = GameObject::Find(String("BattleField")) && scale > 0 ? static_cast<float>(scale / 1.4) : 1.0f;
    // An idle source from the pool is taken first. The pool grows only when none is free, so it
    // ends up about as large as the most effects that ever overlapped.
    for (auto& s : mAudioSources) {
        if (engine::Alive(s.Get()) && !s->isPlaying()) {
            s->set_clip(clip.Get());
            s->set_pitch(pitch);
            s->Play();
            return;
        }
    }
    if (auto* copy = CloneSource()) {
        copy->set_pitch(pitch);
        copy->PlayOneShot(clip.Get());
        mAudioSources.emplace_back(copy);
    }
}

void Main::PlaySoundEffect(const String& name, float delay) {
    hub::RequireMainThread("Main.PlaySoundEffect");
    if (isSoundMute) return;
    // Written as a negation so that NaN is caught along with zero and negative delays; all of them
    // play at once.
    if (!(delay > 0)) return PlaySoundEffect(name);
    Main* m = hub::RequireInstance();
    m->StartRoutine(m->CorPlaySound(name, delay));
}

void Main::PlaySoundExclusive(const String& name) {
    hub::RequireMainThread("Main.PlaySoundExclusive");
    if (isSoundMute) return;
    engine::AudioSource* fixed = FixedSource();
    if (!fixed) return;
    // Loaded before the running sound is stopped, so a name that cannot be loaded leaves the
    // current sound playing.
    auto clip = hub::Services::LoadSound(name);
    if (!clip) return;
    fixed->Stop();
    fixed->set_clip(clip.Get());
    fixed->Play();
}

void Main::PlayLoopSound(const String& name) {
    hub::RequireMainThread("Main.PlayLoopSound");
    if (isSoundMute) return;
    auto& loops = mAudioLoopSources;
    for (size_t i = 0; i < loops.size(); ++i) {
        if (loops[i].first != name) continue;
        // A loop already known by this name is simply played again, without loading the clip a
        // second time.
        if (engine::Alive(loops[i].second.Get())) {
            loops[i].second->Play();
            return;
        }
        loops.erase(loops.begin() + static_cast<std::ptrdiff_t>(i));   // a dead source is dropped
        break;
    }
    auto clip = hub::Services::LoadSound(name);
    if (!clip) return;
    for (size_t i = 0; i < loops.size(); ++i) {
        // The reference is copied because the erase below destroys the entry that holds it. Once a
        // source is reused, its old name is no longer listed, so StopLoopSound with that name does
        // nothing.
        auto src = loops[i].second;
        if (engine::Alive(src.Get()) && !src->isPlaying()) {
            src->set_clip(clip.Get());
            src->Play();
            // A reused source answers to the name it now plays.
            loops.erase(loops.begin() + static_cast<std::ptrdiff_t>(i));
            loops.emplace_back(name, src);
            return;
        }
    }
    if (auto* copy = CloneSource()) {
        // Looping is set on new clones only; a reused source went through this line when it was
        // created.
        copy->set_loop(true);
        copy->set_clip(clip.Get());
        copy->Play();
        loops.emplace_back(name, gs::Ref<engine::AudioSource>(copy));
    }
}

void Main::StopLoopSound(const String& name) {
    hub::RequireMainThread("Main.StopLoopSound");
    auto& loops = mAudioLoopSources;
    for (size_t i = 0; i < loops.size(); ++i) {
        if (loops[i].first != name) continue;
        auto src = loops[i].second;
        // Taken off the list before its object is queued for destruction, so a PlayLoopSound right
        // afterwards does not pick up a source that is about to vanish.
        loops.erase(loops.begin() + static_cast<std::ptrdiff_t>(i));
        if (engine::Alive(src.Get()) && engine::Alive(src->gameObject())) DestoryDelay(src->gameObject(), 0);
        return;
    }
}

// ---- texts and numbers -------------------------------------------------------------------------

String Main::FormatChineseNumber(int32_t value) {
    const NumberWords& k = Words();
    int64_t n = value;   // int.MinValue's magnitude needs 64 bits
    ShortText r;
    if (n < 0) {
        AppendMsg(r, k.minus);
        n = -n;
    }
    // From one million on, the text stays fixed at the words for 1, hundred and ten thousand:
    // 2,500,000 reads the same as 1,000,000. This also keeps the digit index below at 9 or less.
    if (n >= 1'000'000) {
        AppendMsg(r, k.digit[1]);
        AppendMsg(r, k.hundred);
        AppendMsg(r, k.tenThousand);
        return r.Text();
    }
    if (n >= 10'000) {
        // For 250,000 this writes the words for 2 and ten, then 5 and ten thousand. For 200,000
        // the digit after ten is 0 and is skipped.
        if (n >= 100'000) {
            AppendMsg(r, k.digit[n / 100'000]);
            AppendMsg(r, k.ten);
        }
        if (const int64_t d = n / 10'000 % 10) AppendMsg(r, k.digit[d]);
        AppendMsg(r, k.tenThousand);
    }
    // Zeros are passed over without a filler word: 3,050 gives 3, thousand, 5, ten. A value of 0
    // passes every step without adding anything and gives an empty text.
    const String* units[] = {&k.thousand, &k.hundred, &k.ten};
    int64_t scale = 1000;
    for (const String* unit : units) {
        if (const int64_t d = n / scale % 10) {
            AppendMsg(r, k.digit[d]);
            AppendMsg(r, *unit);
        }
        scale /= 10;
    }
    if (const int64_t d = n % 10) AppendMsg(r, k.digit[d]);
    return r.Text();
}

String Main::SecondsToHms(uint32_t seconds) {
    char buf[32];
    // The hours are the total and do not wrap at a day: 90,000 seconds give "25:00:00".
    char* end = PutHms(buf, seconds / 3600, seconds);
    return FromAscii(buf, end);
}

String Main::SecondsToMs(uint32_t seconds) {
    char buf[32];
    // Minutes are not limited to 59, so 3725 seconds give "62:05".
    char* p = Put2(buf, seconds / 60);
    *p++ = ':';
    p = Put2(p, seconds % 60);
    return FromAscii(buf, p);
}

namespace {
// Days in decimal, the day word, then the rest (an HH:MM:SS text or nothing).
String DaysText(uint32_t days, const char* rest, const char* restEnd) {
    char buf[16];
    char* end = Put2(buf, days);
    // Put2 pads to two digits, so for fewer than ten days the text starts one character later: 3
    // is written as "03" and read as "3".
    const char* begin = days < 10 ? buf + 1 : buf;   // no leading zero
    ShortText r;
    r.Append(begin, end);
    AppendMsg(r, Words().day);
    if (rest) r.Append(rest, restEnd);
    return r.Text();
}
}  // namespace

String Main::FormatTimeOrDays(uint32_t seconds) {
    if (seconds < 86'400) return SecondsToHms(seconds);
    // Counts full hours and rounds them up to days: 90,000 seconds are 25 hours, and (25 + 23) /
    // 24 is 2. Less than an hour past a full day adds nothing: 88,200 seconds are 24 full hours
    // and give 1.
    return DaysText((seconds / 3600 + 23) / 24, nullptr, nullptr);
}

String Main::FormatDaysAndTime(uint32_t seconds) {
    if (seconds < 86'400) return SecondsToHms(seconds);
    char hms[32];
    // Days are rounded down here because the remainder is shown too: 90,000 seconds give 1 day,
    // the day word and "01:00:00".
    char* end = PutHms(hms, (seconds / 3600) % 24, seconds);
    return DaysText(seconds / 86'400, hms, end);
}

String Main::BytesToString(const ArrayObject* bytes) {
    if (!bytes) return String();
    const auto& b = bytes->Bytes();
    // The length is tested first, so the three bytes are read only when they exist. A UTF-8 byte
    // order mark is then left out of the text.
    const bool bom = b.size() > 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF;
    const size_t skip = bom ? 3 : 0;
    return String::FromUtf8(std::string_view(reinterpret_cast<const char*>(b.data()) + skip, b.size() - skip));
}

String Main::StripTextSymbols(const String& text) { return hub::Services::StripSymbols(text); }

bool Main::HasMultipleChars(const String& text) { return text.Length() >= 2; }

int32_t Main::GetVisibleLength(const String& text) {
    int32_t count = 0;
    bool hidden = false;
    for (char16_t c : text.View()) {
        // Unit 15 starts a hidden stretch and 16 ends it; without a 16 the rest stays hidden.
        // Units up to 26 do not count either. For a, 15, b, c, 16, d the result is 2.
        if (c == 15) hidden = true;
        else if (c == 16) hidden = false;
        else if (!hidden && c > 26) ++count;
    }
    return count;
}

String Main::Color32ToTag(engine::Color color) {
    auto channel = [](float v) {
        if (!(v > 0)) v = 0;   // NaN counts as 0
        if (v > 1) v = 1;
        // Rounds to the nearest step: with the default rounding mode 0.5 becomes 127.5 and then
        // 128. The colour (1, 0.5, 0) gives "[FF8000]"; alpha is not part of the tag.
        return static_cast<unsigned>(std::nearbyint(v * 255.0f));
    };
    char buf[16];
    std::snprintf(buf, sizeof buf, "[%02X%02X%02X]", channel(color.r), channel(color.g), channel(color.b));
    return String(buf);
}

String Main::JoinToString(const ListObject* list) {
    if (!list) return String();
    String r;
    // A comma follows every item, the last one included: 1 and 2 give "1,2,".
    for (const auto& item : list->Items()) r = r + item.ToString() + String(",");
    return r;
}

String Main::JoinToString(const DictionaryObject* map) {
    if (!map) return String();
    String r;
    map->ForEach([&](const Value& k, const Value& v) {
        r = r + String("(") + k.ToString() + String(",") + v.ToString() + String(")");
    });
    return r;
}

int32_t Main::GetNumByString(const String& text) {
    const std::string utf8 = text.ToUtf8();
    int32_t sum = 0;
    // Works on UTF-8 bytes, not characters, and on the first five at most. Each byte is multiplied
    // by the table entry for its position, so texts that share their first five bytes get the same
    // number.
    for (size_t i = 0; i < utf8.size() && i < 5; ++i)
        sum += static_cast<int32_t>(static_cast<uint8_t>(utf8[i])) * mGetNumByStringTable[i];
    return sum;
}

void Main::SetUsingGBK(bool) {}

// ---- pointer, tweens, objects --------------------------------------------------------------------

float Main::GetPointerX() {
    const auto pos = engine::Input::mousePosition();
    // Measured from the screen centre, then divided by the scale: at a width of 1280, a mouse x of
    // 960 gives 320 / sScaleX. The width is halved as an integer before the conversion.
    return (pos.x - static_cast<float>(engine::Screen::width() / 2)) / sScaleX;
}

float Main::GetPointerY() {
    const auto pos = engine::Input::mousePosition();
    return (pos.y - static_cast<float>(engine::Screen::height() / 2)) / sScaleY;
}

Vector3 Main::ConvertPosition(GameObject* from, GameObject* to) {
    if (!engine::Alive(from) || !engine::Alive(to)) throw NullReferenceException(String("ConvertPosition: no object"));
    auto* fromParent = from->transform()->parent();
    const Vector3 local = from->transform()->localPosition();
    // An object without a parent has a local position that already is its world position, so no
    // transform is needed.
    const Vector3 world = fromParent ? fromParent->TransformPoint(local) : local;
    auto* toParent = to->transform()->parent();
    return toParent ? toParent->InverseTransformPoint(world) : world;
}

void Main::BlockPopupClicks() {
    hub::RequireMainThread("Main.BlockPopupClicks");
    auto* e = Engine::Current();
    if (!e || !(e->timeScale() > 0.00001)) return;
    Main* m = hub::RequireInstance();
    popupClickEnabled = false;
    // The routine from an earlier call is stopped first, so each call begins a new wait of 0.4.
    // Otherwise the older routine would go on beside the new one. Both lines use the same name,
    // which is how the stop finds it.
    m->StopRoutine(String("CorEnablePopupClicks"));
    m->StartRoutine(String("CorEnablePopupClicks"), m->CorEnablePopupClicks(0.4f));
}

void Main::DestoryDelay(GameObject* go, float delay) {
    hub::RequireMainThread("Main.DestoryDelay");
    // Nothing is destroyed here, not even with a delay of 0: the object and its delay are only put
    // in the queue. Callers must expect the object to be still there when this returns.
    mDestoryDelay().emplace_back(go, delay);
}

}  // namespace gs
