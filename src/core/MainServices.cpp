// The hub's helpers that run something later or elsewhere: delayed calls, delayed value
// writes, HTTP, chat dispatch, list calls, one-file compiles, skeleton preload, MD5, binary
// serialisation and small services.
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <map>

#include <openssl/evp.h>

#include "core/DynScirptBehaviour.h"
#include "core/GlobalData.h"
#include "core/HubServices.h"
#include "core/HubSupport.h"
#include "core/Logger.h"
#include "core/Main.h"
#include "core/ObjectBytes.h"
#include "platform/clr/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Web.h"
#include "platform/reflect/Collections.h"
#include "platform/widgets/Tweens.h"
#include "platform/widgets/UITweener.h"
#include "platform/widgets/WidgetTools.h"
#include "script/VKS_Environment.h"

namespace gs {

namespace {

// NaN: ArgumentException; negative: 0.
float CheckedDelay(float delay) {
    if (std::isnan(delay)) throw ArgumentException(String("delay is not a number"));
    return delay < 0 ? 0 : delay;
}

bool Usable(DynScirptBehaviour* dsb, const String& funName) { return engine::Alive(dsb) && !funName.IsEmpty(); }

}  // namespace

// ---- delayed calls -----------------------------------------------------------------------------

void Main::DelayMemberCallRealtime(DynScirptBehaviour* dsb, const String& funName, float delay) {
    DelayMemberCallRealtime(dsb, funName, std::vector<Value>{}, delay);
}

void Main::DelayMemberCallRealtime(DynScirptBehaviour* dsb, const String& funName, std::vector<Value> args,
                                   float delay) {
    hub::RequireMainThread("Main.DelayMemberCallRealtime");
    delay = CheckedDelay(delay);
    if (args.size() > 9) throw ArgumentException(String("DelayMemberCallRealtime: more than 9 arguments"));
    if (!Usable(dsb, funName)) return;
    DelayMemberCallInfo info(dsb, funName, delay);
    info.vs = std::move(args);
    mIgnoreTimeScaleDelayMemberCallInfos().push_back(std::move(info));
}

void Main::DelayMemberCall(DynScirptBehaviour* dsb, const String& funName, float delay) {
    DelayMemberCall(dsb, funName, std::vector<Value>{}, delay);
}

void Main::DelayMemberCall(DynScirptBehaviour* dsb, const String& funName, std::vector<Value> args, float delay) {
    hub::RequireMainThread("Main.DelayMemberCall");
    delay = CheckedDelay(delay);
    if (args.size() > 9) throw ArgumentException(String("DelayMemberCall: more than 9 arguments"));
    if (!Usable(dsb, funName)) return;
    Main* hubNow = args.empty() ? this : hub::RequireInstance();
    hubNow->StartRoutine(
        hubNow->CorDelayMemberCall(gs::WeakRef<engine::Component>(dsb), funName, std::move(args), delay));
}

void Main::SetIntLater(const String& name, int32_t value, float delay) {
    hub::RequireMainThread("Main.SetIntLater");
    StartRoutine(CorSetInt(name, value, CheckedDelay(delay)));
}
void Main::SetFloatLater(const String& name, float value, float delay) {
    hub::RequireMainThread("Main.SetFloatLater");
    StartRoutine(CorSetFloat(name, value, CheckedDelay(delay)));
}
void Main::SetStringLater(const String& name, const String& value, float delay) {
    hub::RequireMainThread("Main.SetStringLater");
    StartRoutine(CorSetString(name, value, CheckedDelay(delay)));
}
void Main::SetObjectLater(const String& name, const Value& value, float delay) {
    hub::RequireMainThread("Main.SetObjectLater");
    StartRoutine(CorSetObject(name, value, CheckedDelay(delay)));
}

// ---- HTTP, chat, list calls ----------------------------------------------------------------------

void Main::HttpGet(const String& url, DynScirptBehaviour* dsb, const String& function) {
    hub::RequireMainThread("Main.HttpGet");
    Main* m = hub::RequireInstance();
    m->StartRoutine(m->CorHttpGet(url, gs::WeakRef<engine::Component>(dsb), function));
}

void Main::HttpPost(const String& url, const engine::WWWForm& form, DynScirptBehaviour* dsb, const String& function) {
    hub::RequireMainThread("Main.HttpPost");
    Main* m = hub::RequireInstance();
    m->StartRoutine(m->CorHttpPost(url, form, gs::WeakRef<engine::Component>(dsb), function));
}

void Main::DispatchChatMessages(const std::shared_ptr<NetGroup>& group) {
    hub::RequireMainThread("Main.DispatchChatMessages");
    if (!group) return;
    StartRoutine(CorDispatchChatMessages(group));
}

void Main::CallWithList(ListObject* list) {
    hub::RequireMainThread("Main.CallWithList");
    if (!list) throw NullReferenceException(String("CallWithList: no list"));
    if (list->Count() == 0) throw IndexOutOfRangeException(String("CallWithList: empty list"));
    auto* dsb = list->Items().back().As<DynScirptBehaviour>();
    if (!engine::Alive(dsb) || !engine::Alive(dsb->gameObject())) return;
    gs::Ref<DynScirptBehaviour> keep(dsb);
    list->RemoveAt(list->Count() - 1);
    dsb->CallWithList(Value(list));
}

// ---- compile, preload --------------------------------------------------------------------------

void Main::CompileScript(const String& name, std::vector<Token>& tokens, bool embDebugToken, VKS_Environment* env) {
    if (!env) throw ArgumentNullException(String("env"));
    const auto& types = env->tokenParser()->types();
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (t.type != TokenType::IDENTIFIER || !types.Contains(t.text)) continue;
        if (i > 0 && (tokens[i - 1].type == TokenType::TYPE || tokens[i - 1].text == String("."))) continue;
        t = Token(t.text, t.pos, t.line, TokenType::TYPE);
    }
    env->File_CompileToken(name, tokens, embDebugToken);
}

namespace {

// One key being preloaded: the routines waiting on it read `done` once a frame.
struct PreloadKey {
    bool done = false;
};
std::map<String, std::shared_ptr<PreloadKey>>& PreloadKeys() {
    static auto* keys = new std::map<String, std::shared_ptr<PreloadKey>>();
    return *keys;
}

}  // namespace

engine::Routine Main::CorPreloadSkeleton(String key, engine::Component* renderer) {
    gs::WeakRef<engine::Component> target(renderer);
    auto resetIfAlive = [target] {
        auto r = target.Lock();
        if (engine::Alive(r.Get())) hub::Guarded("renderer reset", [&] { hub::Services::ResetRenderer(r.Get()); });
    };
    hub::StuckWatch watch("CorPreloadSkeleton", key, "the skeleton preload");
    auto& loading = mCorLoadingKarthList();
    // Named awaitables at function scope: the compiler mishandles captured temporaries
    // inside a co_await expression.
    std::shared_ptr<PreloadKey> state;
    if (std::find(loading.begin(), loading.end(), key) != loading.end()) {
        auto it = PreloadKeys().find(key);
        if (it != PreloadKeys().end()) state = it->second;
        PreloadKey* waited = state.get();
        engine::WaitUntil otherDone([waited, &watch] {
            if (!waited || waited->done) return true;
            watch.Check();
            return false;
        });
        co_await otherDone;
        resetIfAlive();
        co_return;
    }
    loading.push_back(key);
    state = std::make_shared<PreloadKey>();
    PreloadKeys()[key] = state;
    // The key leaves the list whatever happens (also when the routine dies with its hub), so
    // the renderers waiting on it are never stuck.
    struct Unlist {
        String key;
        std::shared_ptr<PreloadKey> state;
        ~Unlist() {
            state->done = true;
            auto& l = Main::mCorLoadingKarthList();
            if (auto it = std::find(l.begin(), l.end(), key); it != l.end()) l.erase(it);
            auto& keys = PreloadKeys();
            if (auto it = keys.find(key); it != keys.end() && it->second == state) keys.erase(it);
        }
    } unlist{key, state};
    SkeletonPreloadJob job;
    const bool made = hub::Guarded("SkeletonDataAsset.PreLoad", [&] { job = hub::Services::PreloadSkeleton(renderer); });
    auto finished = std::make_shared<std::atomic<bool>>(false);
    if (made && job.run) {
        auto run = job.run;
        hub::AddPreloadThread(std::thread([run, finished] {
                                  hub::Guarded("skeleton preload", run);
                                  finished->store(true);
                              }),
                              finished);
    } else {
        finished->store(true);
    }
    bool failed = false;
    engine::WaitUntil jobDone([&] {
        if (job.isDone && job.isDone()) return true;
        if (finished->load()) return failed = true;
        watch.Check();
        return false;
    });
    co_await jobDone;
    if (failed) Logger::LogError(String("CorPreloadSkeleton: the preload of ") + key + String(" ended without data"));
    hub::JoinPreloadThreads(false);
    resetIfAlive();
}

// ---- small services ----------------------------------------------------------------------------

String Main::Md5Hex(const String& text) {
    const std::string utf8 = text.ToUtf8();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(utf8.data(), utf8.size(), digest, &n, EVP_md5(), nullptr) != 1 || n != 16)
        throw InvalidOperationException(String("MD5 is not available"));
    static const char* hex = "0123456789abcdef";
    char out[33];
    for (unsigned i = 0; i < 16; ++i) {
        out[2 * i] = hex[digest[i] >> 4];
        out[2 * i + 1] = hex[digest[i] & 15];
    }
    out[32] = 0;
    return String(out);
}

gs::Ref<ArrayObject> Main::ObjectToBytes(const Value& obj) {
    if (obj.Kind() == ValueKind::Null) return nullptr;
    const auto bytes = objectbytes::Write(obj);
    return ArrayObject::FromBytes(bytes.data(), bytes.size());
}

Value Main::BytesToObject(const ArrayObject* bytes) {
    if (!bytes) return Value();
    if (!bytes->IsBytes()) throw ArgumentException(String("BytesToObject: not a byte array"));
    return objectbytes::Read(bytes->Bytes());
}

bool Main::IsGameObjectDestroyed(const Value& obj) {
    try {
        if (obj.Kind() == ValueKind::Null) return true;
        if (auto* go = obj.As<engine::GameObject>()) return !engine::Alive(go) || !engine::Alive(go->transform());
        if (auto* c = obj.As<engine::Component>()) {
            if (!engine::Alive(c)) return true;
            auto* go = c->gameObject();
            return !engine::Alive(go) || !engine::Alive(go->transform());
        }
        return false;
    } catch (...) {
        return false;
    }
}

bool Main::IsGameObjectAlive(const Value& obj) { return !IsGameObjectDestroyed(obj); }

bool Main::HasUserAuthorizedPermission(const String& permission) {
    return engine::Engine::Get().platform().HasUserAuthorizedPermission(permission);
}

void Main::RequestUserPermission(const String& permission) {
    engine::Engine::Get().platform().RequestUserPermission(permission);
}

void Main::LogServer(const String& step, const String& value, const String& valueEx) {
    Logger::LogInfo(String("LogServer(\"") + step + String("\",\"") + value + String("\",\"") + valueEx + String("\")"));
}

void Main::RestartLogTimer() {
    hub::RequireMainThread("Main.RestartLogTimer");
    Main* m = Instance();
    if (!m) return;
    m->StopRoutine(String("CorLogTimer"));
    m->StartRoutine(String("CorLogTimer"), m->CorLogTimer());
}

// ---- tweens --------------------------------------------------------------------------------------

void Main::PlayTweenGroup(engine::GameObject* target, int32_t group, bool includeChildren, bool includeHidden,
                          bool reset) {
    hub::RequireMainThread("Main.PlayTweenGroup");
    if (!engine::Alive(target)) return;
    if (!target->activeInHierarchy()) widgets::WidgetTools::SetActive(target, true);
    std::vector<widgets::UITweener*> tweens =
        includeChildren ? target->GetComponentsInChildren<widgets::UITweener>(includeHidden)
                        : target->GetComponents<widgets::UITweener>();
    for (auto* t : tweens) {
        if (!engine::Alive(t) || t->tweenGroup != group) continue;
        if (reset) t->Reset();
        t->Play(true);
    }
}

void Main::PlayPopScale(engine::GameObject* go, float inTime, float outTime) {
    hub::RequireMainThread("Main.PlayPopScale");
    if (!engine::Alive(go)) return;
    auto* grow = go->AddComponent<widgets::TweenScale>();
    grow->from = engine::Vector3{0.1f, 0.1f, 1};
    grow->to = engine::Vector3{1.1f, 1.1f, 1};
    grow->duration = inTime;
    grow->method = widgets::UITweener::Method::EaseIn;
    grow->Reset();
    grow->Play(true);
    auto* settle = go->AddComponent<widgets::TweenScale>();
    settle->from = engine::Vector3{1.1f, 1.1f, 1};
    settle->to = engine::Vector3{1, 1, 1};
    settle->duration = outTime;
    settle->delay = inTime;
    settle->method = widgets::UITweener::Method::EaseOut;
    settle->Play(true);
}

}  // namespace gs
