/*
 * Holds the state a script runs against: types found by identity or by keyword, global functions
 * found by name or by symbol, and the tokenizer, compiler and logger they share. Source text
 * becomes a token list, the compiler turns tokens into expression trees, and Expr_Execute runs a
 * tree in a content that refers back to its environment. RegType feeds both type maps and the
 * tokenizer's keyword list, and a change of epoch makes the per-thread lookup memo stale. Projects
 * are compiled in two passes, so that files may use each other's types, and can be written to or
 * read from a binary packet.
 */
#include "script/VKS_Environment.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "platform/clr/Exceptions.h"
#include "platform/clr/Log.h"
#include "platform/reflect/Collections.h"
#include "script/RegHelper_Type.h"
#include "script/VKS_CoreTypes.h"
#include "script/VKS_Expression_Compiler.h"
#include "script/VKS_NumericTypes.h"
#include "script/VKType.h"

namespace gs {
namespace {

// Function-local statics are built on first use, so a factory may be installed while other static
// objects are still being constructed. This lock guards the slot below.
std::mutex& factoryLock() {
    static std::mutex m;
    return m;
}
VKS_Environment::CompilerFactory& factorySlot() {
    static VKS_Environment::CompilerFactory f;
    return f;
}

const HostType* environmentType() {
    // The initializer runs once per process, so the host type is registered a single time however
    // many environments are made.
    static const HostType* t = [] {
        HostType* h = HostType::Create(String("VKS_Environment"), String("Vusk"), TypeFlags::Sealed, CoreTypes().Object);
        HostType::Register(h);
        return h;
    }();
    return t;
}

// Generic keywords nest; deeper than this is not a type a script can mean.
constexpr int kMaxGenericDepth = 32;

constexpr char kMagic[] = "Vusk-DLL";
// The array also holds a terminating zero; 8 counts the characters alone, so the zero is neither
// written nor compared.
constexpr std::size_t kMagicSize = 8;

}  // namespace

// ---- trace ----

VKS_CellRef FunctionTrace::Call(VKS_Content& content, const VKS_CellList& params) {
    // An absent cell and a cell with a null value print alike: the arguments 1, absent, 2 give
    // "trace:1,null,2".
    String text("trace:");
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i > 0) text = text + String(",");
        const VKS_CellRef& p = params[i];
        text = text + ((p && !p->value.IsNull()) ? p->value.ToString() : String("null"));
    }
    if (!content.environment) throw NullReferenceException();
    content.environment->logger()->Log(text);
    return VKS_ContentValue::Void();
}

// ---- construction ----

void VKS_Environment::SetCompilerFactory(CompilerFactory factory) {
    std::lock_guard<std::mutex> g(factoryLock());
    factorySlot() = std::move(factory);
}

// The logger is copied, not moved, into the delegated call, because the lambda reads it through a
// reference and the order in which arguments are evaluated is not fixed. The compiler is made
// before the other constructor checks for null, so a factory can be called with a null logger.
VKS_Environment::VKS_Environment(std::shared_ptr<IVKS_Logger> logger)
    : VKS_Environment(logger, [&logger]() -> std::unique_ptr<IVKS_Expression_Compiler> {
          // The factory is copied under the lock and run after its release, so one that itself
          // calls SetCompilerFactory does not deadlock.
          CompilerFactory f;
          {
              std::lock_guard<std::mutex> g(factoryLock());
              f = factorySlot();
          }
          if (f) return f(logger.get());
          return std::make_unique<VKS_Expression_Compiler>(logger.get());
      }()) {}

VKS_Environment::VKS_Environment(std::shared_ptr<IVKS_Logger> logger, std::unique_ptr<IVKS_Expression_Compiler> compiler)
    : logger_(std::move(logger)), tokenParser_(std::make_unique<VKS_TokenParser>()), compiler_(std::move(compiler)) {
    if (!logger_) throw ArgumentNullException(String("logger"));
    // The epoch is set before any type goes in. RegisterBuiltIns needs the tokenizer, since
    // RegType adds keywords to its list, so it has to run after the members are initialized.
    NewEpoch();
    RegisterBuiltIns();
    // Script classes hold contexts that hold their environment: a cycle only the collector
    // can take apart once the environment is dropped.
    GcTrack();
}

VKS_Environment::~VKS_Environment() = default;

const HostType* VKS_Environment::GetType() const noexcept { return environmentType(); }

void VKS_Environment::NewEpoch() noexcept {
    static std::atomic<uint64_t> next{0};
    // The counter belongs to the whole process and starts at 0, so the first epoch is 1 and 0
    // stays free to mean "none". Relaxed order is enough to hand out distinct numbers; the release
    // store pairs with the acquire load in GetType.
    epoch_.store(next.fetch_add(1, std::memory_order_relaxed) + 1, std::memory_order_release);
}

void VKS_Environment::RegisterBuiltIns() {
    RegType(Ref<IVKS_Type>(new VKS_Type_Int));
    RegType(Ref<IVKS_Type>(new VKS_Type_UInt));
    RegType(Ref<IVKS_Type>(new VKS_Type_Float));
    RegType(Ref<IVKS_Type>(new VKS_Type_Double));
    RegType(Ref<IVKS_Type>(new VKS_Type_String));
    RegType(Ref<IVKS_Type>(new VKS_Type_Var));
    RegType(Ref<IVKS_Type>(new VKS_Type_Bool));
    RegType(Ref<IVKS_Type>(new VKS_Type_Lambda));
    RegType(Ref<IVKS_Type>(new VKS_Type_Delegate));
    RegType(Ref<IVKS_Type>(new VKS_Type_Byte));
    RegType(Ref<IVKS_Type>(new VKS_Type_Char));
    RegType(Ref<IVKS_Type>(new VKS_Type_UShort));
    RegType(Ref<IVKS_Type>(new VKS_Type_Sbyte));
    RegType(Ref<IVKS_Type>(new VKS_Type_Short));
    RegType(Ref<IVKS_Type>(new VKS_Type_Long));
    RegType(Ref<IVKS_Type>(new VKS_Type_ULong));
    RegType(RegHelper_Type::MakeType(CoreTypes().Object, String("object")));
    RegType(RegHelper_Type::MakeType(ListDefinition(), String("List")));
    RegType(RegHelper_Type::MakeType(DictionaryDefinition(), String("Dictionary")));
    // Goes straight into the keyword map, past RegType: it gets no identity entry, and "null" is
    // not added to the tokenizer's type keywords. GetType(nullptr) finds it under this keyword.
    typess_[String("null")] = Ref<IVKS_Type>(new VKS_Type_NULL);
    RegFunction(Ref<IVKS_Function>(new FunctionTrace));
}

// Visits once for each Ref held, so a type present in both type maps is visited twice.
// callsBySymbol_ is left out because it only borrows the pointers that calls_ owns.
void VKS_Environment::Traverse(RefVisitor& visitor) const {
    for (const auto& kv : types_) visitor.Visit(static_cast<const Object*>(kv.second.Get()));
    for (const auto& kv : typess_) visitor.Visit(static_cast<const Object*>(kv.second.Get()));
    for (const auto& kv : calls_) visitor.Visit(static_cast<const Object*>(kv.second.Get()));
}

void VKS_Environment::ClearRefs() {
    // The epoch moves first, so memos holding raw type pointers stop matching before those types
    // are released. The borrowed symbol map is likewise emptied before its owner, calls_.
    NewEpoch();
    types_.clear();
    typess_.clear();
    callsBySymbol_.clear();
    calls_.clear();
}

// ---- registries ----

void VKS_Environment::RegType(const Ref<IVKS_Type>& type) {
    if (!type) throw NullReferenceException();
    VKType* id = type->type();
    if (!id) throw ArgumentNullException(String("key"));
    // A first registration keeps the epoch, because GetType does not memoize a miss; only
    // replacing a known type can make a memo wrong.
    Ref<IVKS_Type>& slot = types_[id];
    if (slot && slot.Get() != type.Get()) NewEpoch();   // an identity changes its type
    slot = type;
    String kw = type->keyword();
    if (!kw.IsEmpty()) {
        // The last type registered under a keyword wins here, while an earlier one stays reachable
        // by its own identity. The tokenizer's list is checked first, so registering again does
        // not add the word twice.
        typess_[kw] = type;
        VKS_KeywordList& list = tokenParser_->types();
        if (!list.Contains(kw)) list.Add(kw);
    }
}

namespace {
// The pointers are borrowed from the environment's maps and are good only while env and epoch both
// match. The address alone would not do, since a new environment can be placed where a destroyed
// one was.
struct TypeMemo {
    const VKS_Environment* env = nullptr;
    uint64_t epoch = 0;
    VKType* key[2] = {nullptr, nullptr};   // the latest first
    IVKS_Type* type[2] = {nullptr, nullptr};
};
thread_local TypeMemo tTypeMemo;
}  // namespace

IVKS_Type* VKS_Environment::GetType(VKType* t) {
    if (!t) {
        auto it = typess_.find(String("null"));
        return it == typess_.end() ? nullptr : it->second.Get();
    }
    // The memo is the calling thread's: environments are read from several threads. An
    // epoch names one state of the identity map for the whole process, so a memo of another
    // environment or of an older state is never taken for this one.
    TypeMemo& m = tTypeMemo;
    const uint64_t epoch = epoch_.load(std::memory_order_acquire);
    if (m.env == this && m.epoch == epoch) {
        if (m.key[0] == t) return m.type[0];
        // A hit on the older entry moves it to the front, so a miss drops the one used longest
        // ago. Lookups of A, B, A, B search the map twice and then swap at each call.
        if (m.key[1] == t) {
            std::swap(m.key[0], m.key[1]);
            std::swap(m.type[0], m.type[1]);
            return m.type[0];
        }
    } else {
        m = TypeMemo{this, epoch, {nullptr, nullptr}, {nullptr, nullptr}};
    }
    auto it = types_.find(t);
    if (it != types_.end()) {
        m.key[1] = m.key[0];
        m.type[1] = m.type[0];
        m.key[0] = t;
        m.type[0] = it->second.Get();
        return m.type[0];
    }
    // An identity backed by a host type is registered on demand under its own text; one without a
    // host type cannot be wrapped and throws.
    if (!t->type) throw Exception(String("(VKScript)脚本类型未注册:") + t->Name());
    String text = t->ToString();
    log::Info(String("(VKScript)类型未注册,将自动注册一份匿名:") + text);
    Ref<RegHelper_Type> made = RegHelper_Type::MakeType(t->type, text);
    if (!made) throw NullReferenceException();
    // Registration comes before the return because the map's Ref is what keeps the object alive
    // once the local one goes.
    RegType(made);
    return made.Get();
}

IVKS_Type* VKS_Environment::GetTypeByKeywordQuiet(const String& keyword) {
    auto it = typess_.find(keyword);
    return it == typess_.end() ? nullptr : it->second.Get();
}

namespace {

// Splits "Name<A,B<C>>" into the name and the argument texts; false when it has no '<'.
bool splitGeneric(const String& keyword, String& name, std::vector<String>& args) {
    // "Dictionary<int,List<string>>" gives the name "Dictionary" and the arguments "int" and
    // "List<string>": the inner "<" raises depth to 1, its ">" brings it back to 0, and the last
    // ">" takes it below 0, which closes the list. Texts are cut as they stand, with no spaces
    // trimmed.
    int32_t lt = keyword.IndexOf(u'<');
    if (lt < 0) return false;
    name = keyword.Substring(0, lt);
    int depth = 0;
    int32_t start = lt + 1;
    for (int32_t i = lt + 1; i < keyword.Length(); ++i) {
        char16_t c = keyword[i];
        if (c == u'<') {
            ++depth;
        } else if (c == u'>') {
            if (--depth < 0) {
                args.push_back(keyword.Substring(start, i - start));
                return true;
            }
        } else if (c == u',' && depth == 0) {
            args.push_back(keyword.Substring(start, i - start));
            start = i + 1;
        }
    }
    return true;   // unreachable for a keyword ending in '>'; keeps what was split
}

}  // namespace

IVKS_Type* VKS_Environment::GetTypeByKeyword(const String& keyword) {
    struct Resolver {
        VKS_Environment& env;
        // The whole text is looked up before it is split, so a closed generic is built once and
        // found directly afterwards. An empty keyword, such as the argument of "List<>", yields
        // null without a log line of its own.
        IVKS_Type* resolve(const String& kw, int depth) {
            if (kw.IsEmpty()) return nullptr;
            if (IVKS_Type* t = env.GetTypeByKeywordQuiet(kw)) return t;
            if (depth < kMaxGenericDepth && kw[kw.Length() - 1] == u'>') {
                String name;
                std::vector<String> args;
                if (splitGeneric(kw, name, args)) {
                    IVKS_Type* def = env.GetTypeByKeywordQuiet(name);
                    const HostType* h = def ? VKType::ToHostType(def->type()) : nullptr;
                    if (h && h->IsGenericTypeDefinition()) {
                        std::vector<const HostType*> hostArgs;
                        bool ok = true;
                        for (const String& a : args) {
                            // A failing argument logs itself, and then each enclosing level logs
                            // too: "List<Foo>" with Foo unknown reports "Foo" first and
                            // "List<Foo>" after it.
                            IVKS_Type* at = resolve(a, depth + 1);
                            if (!at) {
                                ok = false;
                                break;
                            }
                            // An argument type that has no host type is closed over Object.
                            const HostType* ah = VKType::ToHostType(at->type());
                            hostArgs.push_back(ah ? ah : CoreTypes().Object);
                        }
                        if (ok) {
                            const HostType* closed = h->MakeGenericType(hostArgs);
                            Ref<RegHelper_Type> made = RegHelper_Type::MakeType(closed, kw);
                            if (!made) throw NullReferenceException();
                            env.RegType(made);
                            return made.Get();
                        }
                    }
                }
            }
            env.logger_->Log_Error(String("(VKScript)类型未注册:") + kw);
            return nullptr;
        }
    };
    return Resolver{*this}.resolve(keyword, 0);
}

// A second function of the same name replaces the first. Both maps have to be written together,
// because the symbol map holds a bare pointer into what calls_ owns.
void VKS_Environment::RegFunction(const Ref<IVKS_Function>& func) {
    if (!func) throw NullReferenceException();
    String name = func->keyword();
    calls_[name] = func;
    callsBySymbol_[VKS_Symbol::Intern(name)] = func.Get();
}

// Throws for an unknown name instead of answering null, as GetFunction does; the type lookups by
// keyword answer null.
IVKS_Function* VKS_Environment::GetFunctionBySymbol(VKS_Symbol name) {
    auto it = callsBySymbol_.find(name);
    if (it == callsBySymbol_.end()) throw Exception(String("找不到函数:") + name.Text());
    return it->second;
}

IVKS_Function* VKS_Environment::GetFunction(const String& name) {
    auto it = calls_.find(name);
    if (it == calls_.end()) throw Exception(String("找不到函数:") + name);
    return it->second.Get();
}

// ---- compile and run ----

IVKS_Expression_Compiler& VKS_Environment::RequireCompiler() {
    if (!compiler_) throw NotImplementedException(String("no script compiler installed"));
    return *compiler_;
}

VKS_TokenList VKS_Environment::ParserToken(const String& code) { return tokenParser_->Parse(code); }

VKS_ExprPtr VKS_Environment::Expr_CompileToken(const VKS_TokenList& tokens, bool SimpleExpression) {
    // The simple form compiles the tokens as one expression, the other as a block of statements.
    return SimpleExpression ? RequireCompiler().Compile_NoBlock(tokens, *this) : RequireCompiler().Compile(tokens, *this);
}

VKS_ExprPtr VKS_Environment::Expr_CompilerToken(const VKS_TokenList& tokens, bool SimpleExpression) {
    return Expr_CompileToken(tokens, SimpleExpression);
}

VKS_ExprPtr VKS_Environment::Expr_Optimize(const VKS_ExprPtr& expr) { return RequireCompiler().Optimize(expr, *this); }

Ref<VKS_Content> VKS_Environment::CreateContent() {
    return MakeRef<VKS_Content>(Ref<IVKS_Environment>(this), true);
}

VKS_CellRef VKS_Environment::Expr_Execute(const VKS_ExprPtr& expr, VKS_Content* content) {
    if (!expr) throw NullReferenceException();
    if (content) return expr->ComputeValue(*content);
    // Without a content of the caller's, the expression runs in a new one made for this call.
    Ref<VKS_Content> c = CreateContent();
    return expr->ComputeValue(*c);
}

void VKS_Environment::File_PreCompileToken(const String& name, const VKS_TokenList& tokens) {
    for (const Ref<IVKS_Type>& t : RequireCompiler().FilePreCompile(*this, name, tokens))
        if (t) RegType(t);
}

void VKS_Environment::File_CompileToken(const String& name, const VKS_TokenList& tokens, bool embDebugToken) {
    // A keyword that is already known keeps its type, so what File_PreCompileToken registered is
    // not replaced and the epoch does not move on its account.
    for (const Ref<IVKS_Type>& t : RequireCompiler().FileCompile(*this, name, tokens, embDebugToken))
        if (t && !GetTypeByKeywordQuiet(t->keyword())) RegType(t);
}

void VKS_Environment::Project_Compile(VKS_Project& project, bool embDebugToken) {
    // Every file is pre-compiled before any is compiled, so a file may use a class that a later
    // file declares.
    for (auto& [name, tokens] : project) File_PreCompileToken(name, tokens);
    const VKS_KeywordList& typeList = tokenParser_->types();
    for (auto& [name, tokens] : project) {
        // Names declared anywhere in the project are types now; a name after a type or a dot
        // stays a name (a declared variable, a member).
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            // With Foo declared, "Foo Foo = new Foo()" becomes type, name, "=", new, type: the
            // second Foo follows a token just retagged, so the walk has to go from left to right.
            // The caller's project is changed in place.
            Token& t = tokens[i];
            if (t.type != TokenType::IDENTIFIER || !typeList.Contains(t.text)) continue;
            if (i > 0 && (tokens[i - 1].type == TokenType::TYPE || tokens[i - 1].text == String("."))) continue;
            t.type = TokenType::TYPE;
        }
        File_CompileToken(name, tokens, embDebugToken);
    }
}

// ---- project packet ----

void VKS_Environment::Project_PacketToStream(const VKS_Project& project, std::vector<uint8_t>& out) {
    if (project.Count() > 0xFFFF) throw Exception(String("文件过多:") + Value(project.Count()).ToString());
    std::vector<std::string> names;
    // Names are converted and checked before anything is built; their order matches the entries,
    // which the second loop relies on.
    names.reserve(project.Entries().size());
    for (const auto& e : project) {
        std::string utf8 = e.first.ToUtf8();
        if (utf8.size() > 0xFF) throw Exception(String("文件名过长:") + e.first);
        names.push_back(std::move(utf8));
    }
    // The layout is the magic, a 16-bit little-endian file count, then for each file one length
    // byte, the UTF-8 name and the token list. One file with a 4-byte name takes 8 + 2 + 1 + 4 =
    // 15 bytes before its tokens.
    std::vector<uint8_t> packet(kMagic, kMagic + kMagicSize);
    WriteU16LE(packet, static_cast<uint16_t>(project.Count()));
    std::size_t i = 0;
    for (const auto& e : project) {
        const std::string& n = names[i++];
        packet.push_back(static_cast<uint8_t>(n.size()));
        packet.insert(packet.end(), n.begin(), n.end());
        tokenParser_->SaveTokenList(e.second, packet);
    }
    // The packet is appended only once complete, so an exception on the way leaves out untouched.
    out.insert(out.end(), packet.begin(), packet.end());
}

std::optional<VKS_Project> VKS_Environment::Project_FromPacketStream(VKS_ByteReader& in) {
    // Data that is too short or starts otherwise is answered with nullopt, as not being a packet;
    // data that ends early after the magic throws. A mismatch has already consumed the 8 bytes.
    if (in.Remaining() < kMagicSize) return std::nullopt;
    std::string_view magic = in.ReadBytes(kMagicSize);
    if (magic != std::string_view(kMagic, kMagicSize)) return std::nullopt;
    VKS_Project project;
    try {
        uint16_t count = in.ReadU16();
        for (uint32_t f = 0; f < count; ++f) {
            uint8_t len = in.ReadU8();
            std::string_view name = in.ReadBytes(len);
            String fileName = String::FromUtf8(name);
            std::vector<Token> tokens = tokenParser_->ReadTokenList(in);
            DropByteOrderMark(*tokenParser_, tokens);
            // A name that occurs twice keeps the later tokens, so the project can hold fewer files
            // than the count says.
            project.Set(fileName, std::move(tokens));
        }
    } catch (const IOException& e) {
        throw IOException(String("工程包数据不完整:") + e.Message());
    }
    return project;
}

// ---- project map ----

void VKS_Project::Set(const String& name, VKS_TokenList tokens) {
    // An existing name keeps its place in the file order and only its tokens change.
    if (VKS_TokenList* existing = Find(name)) {
        *existing = std::move(tokens);
        return;
    }
    // The index stores positions in entries_, so entries must not be removed or reordered without
    // rebuilding it.
    index_.emplace(name, entries_.size());
    entries_.emplace_back(name, std::move(tokens));
}

// The pointer leads into entries_; look it up again after a Set that adds a name.
VKS_TokenList* VKS_Project::Find(const String& name) {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

const VKS_TokenList* VKS_Project::Find(const String& name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

}  // namespace gs
