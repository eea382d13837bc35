// The hub's types for the component registry and for the scripts, which call Main's statics by name.
#include "core/DynScirptBehaviour.h"
#include "core/GlobalData.h"
#include "core/HubSupport.h"
#include "core/Main.h"
#include "net/NetBindings.h"
#include "platform/clr/Exceptions.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Media.h"
#include "platform/engine/Serialize.h"
#include "platform/engine/Web.h"
#include "platform/reflect/Bind.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/Delegate.h"
#include "platform/widgets/Bindings.h"
#include "script/Token.h"
#include "script/VKS_Environment.h"

namespace gs {

namespace {

using engine::GameObject;
using D = DynScirptBehaviour*;

// The delay families: the last argument is the delay, the ones before it the stored values.
template <size_t... I>
auto Values(std::index_sequence<I...>) {
    // The index pack serves only as a count: the conditional turns each index into one Value
    // parameter. With the indices 0 and 1 the lambda takes (dsb, name, v, v, delay), and its
    // parameter list is what tells this overload from its siblings under the same name.
    return [](D dsb, const String& name, std::conditional_t<true, Value, decltype(I)>... v, float delay) {
        Main::DelayMemberCallRealtime(dsb, name, std::vector<Value>{v...}, delay);
    };
}

// The instance counterpart of Values: the same parameter shape with a Main in front, ending in the
// member function DelayMemberCall instead of the static realtime one.
template <size_t... I>
auto ValuesScaled(std::index_sequence<I...>) {
    return [](Main* self, D dsb, const String& name, std::conditional_t<true, Value, decltype(I)>... v, float delay) {
        // A script can call an instance method on a null reference. Checking first turns that into
        // an exception it sees, where the member call on the next line would go through a null
        // pointer.
        if (!self) throw NullReferenceException(String("Main"));
        self->DelayMemberCall(dsb, name, std::vector<Value>{v...}, delay);
    };
}

// Each N is raised by one, so the overloads made here carry at least one value. The sequence 0 to
// 8 passed by RegisterHubTypes gives one to nine values; the forms without a value are bound by
// hand there. Both families come from the same sequence and so offer the same counts.
template <class B, size_t... N>
void BindDelayOverloads(B& b, std::index_sequence<N...>) {
    (b.static_method("DelayMemberCallRealtime", Values(std::make_index_sequence<N + 1>())), ...);
    (b.method("DelayMemberCall", ValuesScaled(std::make_index_sequence<N + 1>())), ...);
}

// Null is sorted out before ToString is called, so a script's null arrives in the Main methods as
// an empty text. Bindings that must tell null from empty, such as Md5Hex, test the kind
// themselves.
String TextOrEmpty(const Value& v) { return v.Kind() == ValueKind::Null ? String() : v.ToString(); }

// Moves the routine into a reference-counted object that a script can hold and hand back later.
// Nothing is started here; the routine has no other owner after the move.
Value AsValue(engine::Routine r) { return Value(MakeRef<engine::RoutineObject>(std::move(r))); }

// Turns the raw self pointer of a bound method into a reference, throwing on null so that the
// calls chained to it have an object to work on.
Main& Hub(Main* self) {
    if (!self) throw NullReferenceException(String("Main"));
    return *self;
}

// A box callback: a delegate without arguments, or none.
std::function<void()> Callback(const Value& v) {
    // Null is a legal argument and yields an empty function, which is how a script leaves a button
    // without a callback. A value of another type is an error, so the two cases are kept apart by
    // testing the kind before the cast.
    if (v.Kind() == ValueKind::Null) return {};
    // The strong reference is captured by value in the lambda below. The delegate therefore lives
    // as long as some copy of the callback does, even after the script has dropped its own
    // reference.
    Ref<Delegate> d(v.As<Delegate>());
    if (!d) throw ArgumentException(String("a box callback is a delegate without arguments"));
    return [d] { d->Invoke({}); };
}

// The box forms with host callbacks, whose parameters are the boxes' own delegate types so
// that a script's lambda or method converts to them.
void BindBoxCallbacks(HostType& t) {
    // These methods are added by hand rather than through the binder, because each callback
    // parameter has to name a particular delegate type while the body receives a plain Value and
    // converts it with Callback.
    const CoreTypeSet& c = CoreTypes();
    // The delegate types are looked up or created by name before the parameter lists below refer
    // to them. All three return nothing and take no arguments, which matches Callback's call with
    // an empty argument list.
    const HostType* confirm = FindOrDefineDelegateType("MessageBox+OnPopupConfirm", c.Void, {});
    const HostType* ok = FindOrDefineDelegateType("MessageBox2+OnConfirm", c.Void, {});
    const HostType* cancel = FindOrDefineDelegateType("MessageBox2+OnCancel", c.Void, {});
    auto p = [](const char* n, const HostType* type) { return ParameterInfo{String(n), type}; };
    // The body gets its arguments as a bare array, so the indices have to follow the parameter
    // list: a[0] is text and a[1] is confirm. Reordering one without the other would pass the
    // wrong value without a compile error.
    t.AddMethod(String("ShowMessageBox"), true, c.Void, {p("text", c.String), p("confirm", confirm)},
                [](const Value&, const Value* a) {
                    Main::ShowMessageBox(TextOrEmpty(a[0]), Callback(a[1]));
                    return Value();
                });
    // The four-argument overload under the same name. The title, text and button are read through
    // TextOrEmpty, so a script may pass null for those it does not want to set.
    t.AddMethod(String("ShowMessageBox"), true, c.Void,
                {p("title", c.String), p("text", c.String), p("button", c.String), p("confirm", confirm)},
                [](const Value&, const Value* a) {
                    Main::ShowMessageBox(TextOrEmpty(a[0]), TextOrEmpty(a[1]), TextOrEmpty(a[2]), Callback(a[3]));
                    return Value();
                });
    // This form has no cancel parameter; Main's matching overload fills in an empty function for
    // it.
    t.AddMethod(String("ShowConfirmBox"), true, c.Void, {p("text", c.String), p("ok", ok)},
                [](const Value&, const Value* a) {
                    Main::ShowConfirmBox(TextOrEmpty(a[0]), Callback(a[1]));
                    return Value();
                });
    // Differs from the form above by the third parameter alone. Passing null for cancel ends in
    // the same box setup as leaving it out, since Callback answers null with an empty function.
    t.AddMethod(String("ShowConfirmBox"), true, c.Void, {p("text", c.String), p("ok", ok), p("cancel", cancel)},
                [](const Value&, const Value* a) {
                    Main::ShowConfirmBox(TextOrEmpty(a[0]), Callback(a[1]), Callback(a[2]));
                    return Value();
                });
    // Six arguments in a fixed order: a[0] to a[3] are title, text, okButton and cancelButton,
    // a[4] is ok and a[5] is cancel. The two callbacks have different delegate types here but the
    // same C++ type after conversion, so swapped indices would still compile.
    t.AddMethod(String("ShowConfirmBox"), true, c.Void,
                {p("title", c.String), p("text", c.String), p("okButton", c.String), p("cancelButton", c.String),
                 p("ok", ok), p("cancel", cancel)},
                [](const Value&, const Value* a) {
                    Main::ShowConfirmBox(TextOrEmpty(a[0]), TextOrEmpty(a[1]), TextOrEmpty(a[2]), TextOrEmpty(a[3]),
                                         Callback(a[4]), Callback(a[5]));
                    return Value();
                });
}

// The three sound collections, typed so that scripts reach their members, as copies: their
// sources are the live ones, while adding to or removing from a copy leaves the hub's own
// collection as it is. Main-thread state.
void BindSoundCollections(HostType& t) {
    // Captured by value in the getters below, which run long after this function has returned.
    const HostType* source = TypeOf<engine::AudioSource>();
    // Registers a getter named with the prefix get_ (soundSources gets get_soundSources) and a
    // property that points to it. The setter is null, so scripts can read the property but not
    // replace the collection. The lambda holds t by reference and is used only inside this
    // function.
    auto property = [&t](const char* name, const HostType* type, MethodBody get) {
        const MethodInfo* getter = t.AddMethod(String("get_") + String(name), true, type, {}, std::move(get));
        t.AddProperty(String(name), true, type, getter, nullptr);
    };
    property("soundSources", source->MakeArrayType(), [source](const Value&, const Value*) {
        // The thread check sits in the getter body, so it runs at each read and not at
        // registration.
        hub::RequireMainThread("Main.soundSources");
        // The references are copied into Values first and the array is built from those, so the
        // script's array has its own slots while the elements are the same sources.
        std::vector<Value> all(Main::soundSources.begin(), Main::soundSources.end());
        return Value(ArrayObject::FromValues(source, std::move(all)));
    });
    property("mAudioSources", ListType(source), [source](const Value&, const Value*) {
        hub::RequireMainThread("Main.mAudioSources");
        // A fresh list is made at each read. A script that reads the property in a loop condition
        // pays for a copy each time and should keep the result in a variable.
        auto list = MakeList(source);
        for (const auto& a : Main::mAudioSources) list->Add(Value(a));
        return Value(list);
    });
    property("mAudioLoopSources", DictionaryType(CoreTypes().String, source), [source](const Value&, const Value*) {
        hub::RequireMainThread("Main.mAudioLoopSources");
        // The hub keeps its loops as a sequence of name and source pairs, which becomes a map
        // keyed by name here. PlayLoopSound does not add a name that is still listed, so no entry
        // overwrites another.
        auto map = MakeDictionary(CoreTypes().String, source);
        for (const auto& [name, a] : Main::mAudioLoopSources) map->Set(Value(name), Value(a));
        return Value(map);
    });
}

// The token list a script holds (List of Token), changed in place as the compile retypes it.
void CompileScriptList(const String& name, const Value& tokenList, bool embDebugToken, const Value& env) {
    // The cast gives null both for a null value and for a value of another type. The kind is
    // looked at only afterwards, to choose which of the two exceptions the script gets.
    auto* list = tokenList.As<ListObject>();
    if (!list) {
        if (tokenList.Kind() == ValueKind::Null) throw ArgumentNullException(String("tokens"));
        throw ArgumentException(String("CompileScript: tokens is no list of tokens"));
    }
    // The script's list holds boxed tokens, while Main::CompileScript takes a plain vector. The
    // tokens are therefore copied out, and the type changes are carried back by WriteBack below.
    std::vector<Token> tokens;
    tokens.reserve(list->Items().size());
    for (const Value& e : list->Items()) {
        // The whole list is checked before anything is compiled. One wrong element ends the call
        // here, while WriteBack does not exist yet, so the script's list is left as it was.
        auto* b = e.As<Boxed<Token>>();
        if (!b) throw ArgumentException(String("CompileScript: the token list holds something else than tokens"));
        tokens.push_back(b->value);
    }
    // The reference keeps the environment alive while the compile runs. Null is accepted and
    // passed on as a null pointer; only a non-null value that is no environment is refused.
    Ref<VKS_Environment> keep(env.As<VKS_Environment>());
    if (!keep && env.Kind() != ValueKind::Null) throw ArgumentException(String("CompileScript: env is no environment"));
    // Retyping happens before the compile, so the list shows it even when the compile fails.
    struct WriteBack {
        // A plain pointer is enough, because the caller's tokenList value is held by reference for
        // the whole call.
        ListObject* list;
        // Refers to the vector that the compile works on. The vector is declared before writeBack,
        // so it is destroyed after it and is still intact when the destructor reads it.
        const std::vector<Token>& tokens;
        ~WriteBack() {
            // This destructor also runs while an exception from the compile is unwinding the
            // stack. An exception that left it would end the program, so whatever the write-back
            // throws stops here.
            try {
                // Both lengths are tested on every pass, so if either the vector or the script's
                // list has shrunk in the meantime, the surplus positions are left alone.
                for (size_t i = 0; i < tokens.size() && i < static_cast<size_t>(list->Count()); ++i) {
                    auto* b = list->Items()[i].As<Boxed<Token>>();
                    // An entry is replaced only when its type differs from the compiled copy, and
                    // then by the whole token newly boxed. Entries whose type stayed the same keep
                    // their box, and other fields are not compared.
                    if (b && b->value.type != tokens[i].type)
                        list->Set(static_cast<int32_t>(i), bind_detail::ToValue(tokens[i]));
                }
            } catch (...) {
                // The compile's own outcome is what the caller gets.
            }
        }
    } writeBack{list, tokens};
    // Runs while writeBack is alive: on a normal return as well as on an exception, the changed
    // types reach the script's list before the caller regains control.
    Main::CompileScript(name, tokens, embDebugToken, keep.Get());
}

}  // namespace

// Has to run before scripts look up Main, because members added after the first lookup would not
// be seen. Calling it again costs no more than the check of the static below.
void RegisterHubTypes() {
    // A function-local static runs its initialiser once, even when several threads arrive
    // together; the others wait for it. If the lambda throws, the static stays uninitialised and
    // the next call runs the whole registration again.
    static const bool once = [] {
        // The hub's bases first: a type's member list is fixed at its first lookup.
        widgets::RegisterWidgetBindings();
        // The registry maps these names to component types. The text is the key, so it must keep
        // its exact spelling, odd or not, to match whatever looks it up.
        engine::ComponentRegistry::Register<Main>(String("Main"));
        engine::ComponentRegistry::Register<ButtonRecoonect>(String("ButtonRecoonect"));
        engine::ComponentRegistry::Register<ChangeMap>(String("ChangeMap"));

        // The builder is kept in a variable because the registration goes on in several steps: the
        // chain below, a second chain after it and the delay overloads at the end.
        auto b = gs::bind<Main>("Main");
        // One chain for the statics and most instance methods. A property with one lambda is
        // read-only for scripts, and one with two can also be set. Atomic fields go through load
        // and store, and weakly held objects are locked at the moment of reading. A name bound
        // twice, such as PlaySoundEffect, forms overloads told apart by their parameters.
        b.base<widgets::IgnoreTimeScale>()
            .static_property("instance", [] { return Main::Instance(); })
            .static_property("ServerName", [] { return Main::ServerName; }, [](const String& v) { Main::ServerName = v; })
            .static_property("ServerId", [] { return Main::ServerId; }, [](int32_t v) { Main::ServerId = v; })
            .static_property("encrPwd", [] { return Main::encrPwd; }, [](const String& v) { Main::encrPwd = v; })
            .static_property("strSpace", [] { return Main::strSpace; }, [](const String& v) { Main::strSpace = v; })
            .static_property("gPlayerConnected", [] { return Main::gPlayerConnected.load(); })
            .static_property("isConnectionLost", [] { return Main::isConnectionLost.load(); },
                             [](bool v) { Main::isConnectionLost.store(v); })
            .static_property("isReconnecting", [] { return Main::isReconnecting.load(); },
                             [](bool v) { Main::isReconnecting.store(v); })
            .static_property("isClickBackToLogin", [] { return Main::isClickBackToLogin.load(); },
                             [](bool v) { Main::isClickBackToLogin.store(v); })
            .static_property("isKickedOff", [] { return Main::isKickedOff.load(); })
            .static_property("idleTime", [] { return Main::idleTime.load(); }, [](float v) { Main::idleTime.store(v); })
            .static_property("heartbeatInterval", [] { return Main::heartbeatInterval.load(); },
                             [](float v) { Main::heartbeatInterval.store(v); })
            .static_property("heartbeatTimeout", [] { return Main::heartbeatTimeout.load(); },
                             [](float v) { Main::heartbeatTimeout.store(v); })
            .static_property("popupClickEnabled", [] { return Main::popupClickEnabled; })
            .static_property("isPushRegistered", [] { return Main::isPushRegistered; })
            .static_property("messageBoxGo", [] { return Main::messageBoxGo.Lock(); })
            .static_property("goWaitting", [] { return Main::goWaitting.Lock(); })
            .static_property("IsUnloadIdle", [] { return Main::IsUnloadIdle(); })
            .static_property("selectedLanguageUnknow", [] { return Main::selectedLanguageUnknow; })
            .static_property("selectedLanguageBIG5", [] { return Main::selectedLanguageBIG5; })
            .static_property("selectedLanguageGBK", [] { return Main::selectedLanguageGBK; })
            .static_property("selectedLanguageCantChange", [] { return Main::selectedLanguageCantChange; })
            // lifecycle
            .static_method("StartReconnect", [] { Main::StartReconnect(); })
            .static_method("BackToLogin", [] { Main::BackToLogin(); })
            .method("QuitGame", [](Main* self) {
                // QuitGame is an instance method, so a null self is turned into an exception
                // before the call.
                if (!self) throw NullReferenceException(String("Main"));
                self->QuitGame();
            })
            .static_method("SetServerTime", [](uint32_t s) { Main::SetServerTime(s); })
            .static_method("GetServerTime", [] { return Main::GetServerTime(); })
            .static_method("UnloadUnusedAssets", [] { Main::UnloadUnusedAssets(); })
            .static_method("UnloadUnusedAssets", [](float dt) { Main::UnloadUnusedAssets(dt); })
            .static_method("CollectGarbage", [] { Main::CollectGarbage(); })
            // boxes, waiting, tips
            .static_method("ShowMessageBox", [](const Value& text) { Main::ShowMessageBox(TextOrEmpty(text)); })
            .static_method("ShowScriptMessageBox", [](const String& f, const String& text, D dsb) {
                // The script forms of the boxes take the name of a script function and the
                // behaviour it belongs to, where the host forms take a delegate. That is why they
                // can go through the ordinary binder.
                Main::ShowScriptMessageBox(f, text, dsb);
            })
            .static_method("ShowScriptMessageBox",
                           [](const String& f, const String& title, const String& text, const String& button, D dsb) {
                               Main::ShowScriptMessageBox(f, title, text, button, dsb);
                           })
            .static_method("ShowScriptConfirmBox", [](const String& f, const String& text, D dsb) {
                Main::ShowScriptConfirmBox(f, text, dsb);
            })
            .static_method("ShowScriptConfirmBox", [](const String& f, const String& title, const String& text,
                                                      const String& ok, const String& cancel, D dsb) {
                Main::ShowScriptConfirmBox(f, title, text, ok, cancel, dsb);
            })
            .static_method("ShowScriptConfirmBox",
                           [](const String& f, const String& title, const String& text, const String& ok,
                              const String& cancel, D dsb, const String& sprite, engine::Vector3 pos,
                              engine::Vector3 scale) {
                               // The longest form adds a sprite with its position and scale. The
                               // shorter script confirm boxes end in the same Main method with
                               // defaults for these three.
                               Main::ShowScriptConfirmBox(f, title, text, ok, cancel, dsb, sprite, pos, scale);
                           })
            .static_method("SetConfirmBoxCancel", [](const String& f) { Main::SetConfirmBoxCancel(f); })
            .static_method("CloseMessageBox", [] { Main::CloseMessageBox(); })
            .static_method("ShowWaiting", [](float t, bool c) { Main::ShowWaiting(t, c); })
            .static_method("HideWaiting", [](bool c) { Main::HideWaiting(c); })
            .static_method("ShowTipsBox", [](const Value& t) { Main::ShowTipsBox(TextOrEmpty(t)); })
            .static_method("ShowTipsTop", [](const Value& t) { Main::ShowTipsTop(TextOrEmpty(t)); })
            .static_method("PlayMovie", [](const Value& f) { Main::PlayMovie(TextOrEmpty(f)); })
            // sound
            .static_method("IsSoundMute", [] { return Main::IsSoundMute(); })
            .static_method("IsMusicMute", [] { return Main::IsMusicMute(); })
            .static_method("SetSoundMute", [](bool m) { Main::SetSoundMute(m); })
            .static_method("SetMusicMute", [](bool m) { Main::SetMusicMute(m); })
            .static_method("PlaySoundEffect", [](const Value& n) { Main::PlaySoundEffect(TextOrEmpty(n)); })
            .static_method("PlaySoundEffect", [](const Value& n, float d) { Main::PlaySoundEffect(TextOrEmpty(n), d); })
            .static_method("PlaySoundExclusive", [](const Value& n) { Main::PlaySoundExclusive(TextOrEmpty(n)); })
            .static_method("PlayLoopSound", [](const Value& n) { Main::PlayLoopSound(TextOrEmpty(n)); })
            .static_method("StopLoopSound", [](const Value& n) { Main::StopLoopSound(TextOrEmpty(n)); })
            // texts and numbers
            .static_method("FormatChineseNumber", [](int32_t n) { return Main::FormatChineseNumber(n); })
            .static_method("FormatTimeOrDays", [](uint32_t s) { return Main::FormatTimeOrDays(s); })
            .static_method("FormatDaysAndTime", [](uint32_t s) { return Main::FormatDaysAndTime(s); })
            .static_method("SecondsToHms", [](uint32_t s) { return Main::SecondsToHms(s); })
            .static_method("SecondsToMs", [](uint32_t s) { return Main::SecondsToMs(s); })
            .static_method("BytesToString", [](ArrayObject* b) -> Value {
                // A null array answers null to the script. Main::BytesToString would answer an
                // empty text instead, so the test here is what keeps the two results apart.
                if (!b) return Value();
                return Value(Main::BytesToString(b));
            })
            .static_method("StripTextSymbols", [](const Value& t) { return Main::StripTextSymbols(TextOrEmpty(t)); })
            .static_method("HasMultipleChars", [](const Value& t) { return Main::HasMultipleChars(TextOrEmpty(t)); })
            .static_method("GetVisibleLength", [](const Value& t) { return Main::GetVisibleLength(TextOrEmpty(t)); })
            .static_method("Color32ToTag", [](engine::Color c) { return Main::Color32ToTag(c); })
            .static_method("JoinToString", [](const Value& v) {
                // The parameter is a plain Value, so the overload is chosen at run time by trying
                // a list first and then a map.
                if (auto* l = v.As<ListObject>()) return Main::JoinToString(l);
                if (auto* d = v.As<DictionaryObject>()) return Main::JoinToString(d);
                // Null matches neither cast and is reported apart from a wrong type. The Main
                // overloads themselves answer a null pointer with an empty text, but a script's
                // null does not get that far.
                if (v.Kind() == ValueKind::Null) throw NullReferenceException(String("JoinToString"));
                throw ArgumentException(String("JoinToString takes a list or a map"));
            })
            .static_method("GetNumByString", [](const Value& t) { return Main::GetNumByString(TextOrEmpty(t)); })
            .static_method("SetUsingGBK", [](bool v) { Main::SetUsingGBK(v); })
            // pointer, tweens, objects
            .static_method("GetPointerX", [] { return Main::GetPointerX(); })
            .static_method("GetPointerY", [] { return Main::GetPointerY(); })
            .static_method("ConvertPosition", [](GameObject* a, GameObject* b) { return Main::ConvertPosition(a, b); })
            .static_method("PlayTweenGroup", [](GameObject* t, int32_t g, bool c, bool h, bool r) {
                Main::PlayTweenGroup(t, g, c, h, r);
            })
            .static_method("PlayPopScale", [](GameObject* g, float i, float o) { Main::PlayPopScale(g, i, o); })
            .static_method("BlockPopupClicks", [] { Main::BlockPopupClicks(); })
            .static_method("DestoryDelay", [](GameObject* g, float d) {
                hub::RequireMainThread("Main.DestoryDelay");
                Main::DestoryDelay(g, d);
            })
            // deferred calls and services
            .static_method("DelayMemberCallRealtime",
                           [](D dsb, const String& n, float d) { Main::DelayMemberCallRealtime(dsb, n, d); })
            .method("DelayMemberCall",
                    [](Main* self, D dsb, const String& n, float d) {
                        if (!self) throw NullReferenceException(String("Main"));
                        self->DelayMemberCall(dsb, n, d);
                    })
            .method("SetIntLater", [](Main* self, const String& n, int32_t v, float d) { self->SetIntLater(n, v, d); })
            .method("SetFloatLater", [](Main* self, const String& n, float v, float d) { self->SetFloatLater(n, v, d); })
            .method("SetStringLater",
                    [](Main* self, const String& n, const String& v, float d) { self->SetStringLater(n, v, d); })
            .method("SetObjectLater",
                    [](Main* self, const String& n, const Value& v, float d) { self->SetObjectLater(n, v, d); })
            .static_method("HttpGet", [](const String& url, D dsb, const String& f) { Main::HttpGet(url, dsb, f); })
            .static_method("HttpPost", [](const String& url, const engine::WWWForm& form, D dsb, const String& f) {
                Main::HttpPost(url, form, dsb, f);
            })
            .method("DispatchChatMessages",
                    [](Main* self, NetGroupRef* g) { Hub(self).DispatchChatMessages(g ? g->group : nullptr); })
            .static_method("CompileScript", [](const String& name, const Value& tokens, bool emb, const Value& env) {
                // The token list is taken as a raw Value, because the helper needs the script's
                // own list object to write the changed types back into it.
                CompileScriptList(name, tokens, emb, env);
            })
            .method("CorPreloadSkeleton", [](Main* self, const String& key, engine::Component* renderer) {
                // Only the routine object is created by this call; it goes back to the script,
                // which has to start it.
                return AsValue(Hub(self).CorPreloadSkeleton(key, renderer));
            })
            .method("CallWithList", [](Main* self, ListObject* l) { self->CallWithList(l); })
            .static_method("Md5Hex", [](const Value& t) {
                // Null is refused instead of being hashed as an empty text, so a missing argument
                // cannot pass for a real digest.
                if (t.Kind() == ValueKind::Null) throw ArgumentNullException(String("text"));
                return Main::Md5Hex(t.ToString());
            })
            .static_method("ObjectToBytes", [](const Value& v) { return Main::ObjectToBytes(v); })
            .static_method("BytesToObject", [](ArrayObject* b) { return Main::BytesToObject(b); })
            .static_method("IsGameObjectDestroyed", [](const Value& v) { return Main::IsGameObjectDestroyed(v); })
            .static_method("IsGameObjectAlive", [](const Value& v) { return Main::IsGameObjectAlive(v); })
            .static_method("HasUserAuthorizedPermission",
                           [](const String& p) { return Main::HasUserAuthorizedPermission(p); })
            .static_method("RequestUserPermission", [](const String& p) { Main::RequestUserPermission(p); })
            .static_method("LogServer", [](const Value& a, const Value& b, const Value& c) {
                // Each of the three arguments may be null on its own and then counts as an empty
                // text.
                Main::LogServer(TextOrEmpty(a), TextOrEmpty(b), TextOrEmpty(c));
            })
            .static_method("RestartLogTimer", [] { Main::RestartLogTimer(); });
        // The rest of the public members: scene-set fields, the registered objects, push
        // callbacks and the routine factories (the caller starts what they answer).
        b.property("bgmGO", [](Main& m) { return m.bgmGO; }, [](Main& m, GameObject* g) { m.bgmGO = gs::Ref<GameObject>(g); })
            .property("asGO", [](Main& m) { return m.asGO; }, [](Main& m, GameObject* g) { m.asGO = gs::Ref<GameObject>(g); })
            .property("mLastEscapeTime", [](Main& m) { return m.mLastEscapeTime; },
                      [](Main& m, int64_t v) { m.mLastEscapeTime = v; })
            .static_property("panelKvoLogin", [] { return Main::panelKvoLogin.Lock(); },
                             [](engine::Component* c) { Main::panelKvoLogin = gs::WeakRef<engine::Component>(c); })
            .static_property("gMusicControl", [] { return Main::gMusicControl.Lock(); },
                             [](engine::Component* c) { Main::gMusicControl = gs::WeakRef<engine::Component>(c); })
            .static_property("musicSource", [] { return Main::musicSource; },
                             [](engine::AudioSource* a) { Main::musicSource = gs::Ref<engine::AudioSource>(a); })
            .static_property("unloadOperation", [] { return Main::unloadOperation; })
            .method("OnPushRequestSucc", [](Main* self, const Value& json) { Hub(self).OnPushRequestSucc(TextOrEmpty(json)); })
            .method("OnPushRequestErr", [](Main* self, const Value& json) { Hub(self).OnPushRequestErr(TextOrEmpty(json)); })
            .method("CorLoadBootScript", [](Main* self) { return AsValue(Hub(self).CorLoadBootScript()); })
            .method("CorReconnect", [](Main* self) { return AsValue(Hub(self).CorReconnect()); })
            .method("CorHeartbeatTimeout", [](Main* self) { return AsValue(Hub(self).CorHeartbeatTimeout()); })
            .method("CorExitGame", [](Main* self, float d) { return AsValue(Hub(self).CorExitGame(d)); })
            .method("CorUnloadUnusedAssets", [](Main* self, float dt) { return AsValue(Hub(self).CorUnloadUnusedAssets(dt)); });
        // TypeOf gives a const type, while adding members needs a mutable one, hence the cast. It
        // is done inside the one-time registration, as the member list must be complete before the
        // first lookup.
        BindBoxCallbacks(*const_cast<HostType*>(TypeOf<Main>()));
        BindSoundCollections(*const_cast<HostType*>(TypeOf<Main>()));
        // Nine indices give forms with one to nine stored values. To allow longer calls, this
        // number is the one place to change.
        BindDelayOverloads(b, std::make_index_sequence<9>());
        // The value has no meaning of its own; the static needs something to be initialised with.
        return true;
    }();
    (void)once;
}

}  // namespace gs
