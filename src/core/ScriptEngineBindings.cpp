// The script engine's own types as a loader script needs them: an environment tokenises a
// text, compiles a project of token lists, and names its types.
#include <mutex>

#include "core/DynScirptBehaviour.h"
#include "core/ScriptLogger.h"
#include "platform/clr/Exceptions.h"
#include "platform/reflect/Bind.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/QueueTypes.h"
#include "script/IVKS_Type.h"
#include "script/Token.h"
#include "script/VKS_Environment.h"
#include "script/VKS_TokenParser.h"

namespace gs {

namespace {

const HostType* TokenListType() { return ListType(TypeOf<Token>()); }

Ref<ListObject> ToList(const VKS_TokenList& tokens) {
    Ref<ListObject> list = MakeList(TypeOf<Token>());
    for (const Token& t : tokens) list->Add(bind_detail::ToValue(t));
    return list;
}

VKS_TokenList FromList(const Value& v) {
    VKS_TokenList out;
    auto* list = v.As<ListObject>();
    if (!list) return out;
    for (const Value& e : list->Items())
        if (auto* b = e.As<Boxed<Token>>()) out.push_back(b->value);
    return out;
}

VKS_Environment& Env(const Value& self) {
    auto* e = self.As<VKS_Environment>();
    if (!e) throw NullReferenceException();
    return *e;
}

void Bind() {
    RegisterQueueAndIListTypes();
    const CoreTypeSet& c = CoreTypes();
    gs::DefineEnumType("Vusk.TokenType", c.Int32,
                       {{String("UNKNOWN"), 0}, {String("KEYWORD"), 1}, {String("PUNCTUATION"), 2},
                        {String("IDENTIFIER"), 3}, {String("TYPE"), 4}, {String("COMMENT"), 5},
                        {String("VALUE"), 6}, {String("STRING"), 7}});
    bind<Token>("Vusk.Token")
        .ctor<>()
        .field("text", &Token::text)
        .field("pos", &Token::pos)
        .field("line", &Token::line)
        .property("type", [](Token& t) { return static_cast<int32_t>(t.type); })
        .method("ToString", [](Token& t) { return t.ToString(); });
    for (const char* n : {"IVKS_Type", "IVKS_TokenParser", "IVKS_Expression_Compiler"}) {
        HostType* t = HostType::Create(String(n), String("Vusk"), TypeFlags::Interface | TypeFlags::Abstract, nullptr);
        HostType::Register(t);
    }

    // The environment's members (its host type is made with the first environment).
    Ref<VKS_Environment> probe = MakeRef<VKS_Environment>(std::make_shared<ScriptLogger>(), nullptr);
    HostType* envType = const_cast<HostType*>(probe->GetType());
    const HostType* tokens = TokenListType();
    const HostType* ilistToken = HostType::Find(String("System.Collections.Generic.IList`1"))->MakeGenericType({TypeOf<Token>()});
    const HostType* project = DictionaryType(c.String, ilistToken);
    envType->AddMethod(String("ParserToken"), false, tokens, {ParameterInfo{String("code"), c.String}},
                       [](const Value& s, const Value* a) {
                           return Value(ToList(Env(s).ParserToken(a[0].IsString() ? a[0].AsString() : String())));
                       });
    envType->AddMethod(String("Project_Compile"), false, c.Void,
                       {ParameterInfo{String("project"), project}, ParameterInfo{String("embDebugToken"), c.Boolean}},
                       [](const Value& s, const Value* a) {
                           VKS_Project p;
                           if (auto* d = a[0].As<DictionaryObject>()) {
                               for (auto it = d->GetEnumerator(); it->MoveNext();) {
                                   auto* kv = it->Current().As<KeyValuePairObject>();
                                   if (kv && kv->Key().IsString()) p.Set(kv->Key().AsString(), FromList(kv->Val()));
                               }
                           }
                           Env(s).Project_Compile(p, a[1].Kind() == ValueKind::Bool && a[1].AsBool());
                           return Value();
                       });
    envType->AddMethod(String("HasType"), false, c.Boolean, {ParameterInfo{String("keyword"), c.String}},
                       [](const Value& s, const Value* a) {
                           return Value(a[0].IsString() && Env(s).GetTypeByKeywordQuiet(a[0].AsString()) != nullptr);
                       });
}

}  // namespace

void RegisterScriptEngineBindings() {
    static std::once_flag once;
    std::call_once(once, Bind);
}

}  // namespace gs
