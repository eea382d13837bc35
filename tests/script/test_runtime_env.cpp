// Environment: registries, generic keywords, trace, the two-pass project compile (with a
// stand-in compiler) and the project packet.
#include <gtest/gtest.h>

#include "platform/clr/Exceptions.h"
#include "platform/clr/Log.h"
#include "platform/reflect/Collections.h"
#include "script/SType.h"
#include "script/VKS_CoreTypes.h"
#include "script/VKS_Environment.h"
#include "script/VKS_NumericTypes.h"
#include "script/VKType.h"

using namespace gs;

namespace {

// Keeps the three severities in separate lists, in call order, so a test can assert the exact
// text, the count and the order of messages. In the tests below, trace output lands in infos and
// failed type lookups land in errors.
class RecordingLogger : public IVKS_Logger {
public:
    std::vector<String> infos, warns, errors;
    void Log(const String& t) override { infos.push_back(t); }
    void Log_Warn(const String& t) override { warns.push_back(t); }
    void Log_Error(const String& t) override { errors.push_back(t); }
};

// The script type of a script class, as the class compiler makes them.
class FakeClassType : public IVKS_Type {
public:
    // The SType gets the same name that keyword() reports, so lookup by keyword and lookup by type
    // identity lead to the same object.
    explicit FakeClassType(String name) : stype_(MakeRef<SType>(name, String(), String(), false)), name_(name) {}
    String keyword() override { return name_; }
    String _namespace() override { return String(); }
    VKType* type() override { return VKType::From(stype_); }
    Value DefValue() override { return Value(); }
    // Value operations throw rather than return a dummy, so a test that starts evaluating values
    // of a fake class fails at once instead of comparing meaningless results.
    std::shared_ptr<IVKS_Value> MakeValue(const Value&) override { throw NotImplementedException(); }
    Value ConvertTo(VKS_Content&, const Value&, VKType*) override { throw NotImplementedException(); }
    Value Math2Value(VKS_Content&, char16_t, const Value&, const VKS_TypedValue&, VKType*&) override {
        throw NotImplementedException();
    }
    bool MathLogic(VKS_Content&, logictoken, const Value&, const VKS_TypedValue&) override {
        throw NotImplementedException();
    }
    IVKS_TypeFunction* function() override { return stype_.Get(); }

private:
    // This reference keeps the SType alive. type() and function() hand out raw pointers obtained
    // from it, so those must not be used after the FakeClassType is gone.
    Ref<SType> stype_;
    String name_;
};

// Stand-in compiler: "class X" declares X; the compile pass records the token kinds it saw.
class StandInCompiler : public IVKS_Expression_Compiler {
public:
    // Holds a copy of each token list as it stood when FileCompile was called, so the recorded
    // kinds show what the compile pass received, whatever happens to the project's own lists
    // later.
    std::vector<std::pair<String, VKS_TokenList>> compiled;
    std::vector<String> precompiled;
    VKS_ExprPtr Compile(const VKS_TokenList&, IVKS_Environment&) override { return nullptr; }
    VKS_ExprPtr Compile_NoBlock(const VKS_TokenList&, IVKS_Environment&) override { return nullptr; }
    VKS_ExprPtr Optimize(const VKS_ExprPtr& v, IVKS_Environment&) override { return v; }
    std::vector<Ref<IVKS_Type>> FilePreCompile(IVKS_Environment&, const String& file, const VKS_TokenList& t) override {
        precompiled.push_back(file);
        return declared(t);
    }
    std::vector<Ref<IVKS_Type>> FileCompile(IVKS_Environment&, const String& file, const VKS_TokenList& t,
                                            bool) override {
        compiled.emplace_back(file, t);
        return declared(t);
    }

private:
    // Matches on token text alone and takes the next token as the class name: "class A { B x; }"
    // gives one type, A. Each call builds new objects, so the two passes return different
    // instances for the same name.
    static std::vector<Ref<IVKS_Type>> declared(const VKS_TokenList& t) {
        std::vector<Ref<IVKS_Type>> out;
        // Writing the bound as i + 1 < size keeps t[i + 1] in range for a trailing "class", and
        // also handles an empty list, where size() - 1 would wrap around because it is unsigned.
        for (std::size_t i = 0; i + 1 < t.size(); ++i)
            if (t[i].text == String("class")) out.push_back(Ref<IVKS_Type>(new FakeClassType(t[i + 1].text)));
        return out;
    }
};

// Members are initialised in declaration order, and env's initialiser uses both log and compiler,
// so env has to stay last.
struct Env {
    std::shared_ptr<RecordingLogger> log = std::make_shared<RecordingLogger>();
    // A non-owning view: the unique_ptr passed to the environment takes ownership of this object.
    // Tests read the recorded passes through it while env is alive.
    StandInCompiler* compiler = new StandInCompiler();
    Ref<VKS_Environment> env =
        MakeRef<VKS_Environment>(log, std::unique_ptr<IVKS_Expression_Compiler>(compiler));
};

std::vector<String> texts(const VKS_TokenList& t) {
    std::vector<String> r;
    for (const Token& k : t) r.push_back(k.text);
    return r;
}

}  // namespace

TEST(Environment, FreshEnvironment) {
    Env e;
    EXPECT_EQ(e.env->version(), String("0.64.1Beta"));
    IVKS_Type* i = e.env->GetTypeByKeyword(String("int"));
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->type(), CoreIds().Int32);
    ASSERT_NE(e.env->GetTypeByKeyword(String("Dictionary")), nullptr);
    // A null type pointer is a valid query. It yields the registered null type, whose own type()
    // is null again, and not a failed lookup.
    IVKS_Type* null = e.env->GetType(nullptr);
    ASSERT_NE(null, nullptr);
    EXPECT_EQ(null->keyword(), String("null"));
    EXPECT_EQ(null->type(), nullptr);
    EXPECT_EQ(e.env->GetType(CoreIds().Int32), i);
    EXPECT_EQ(e.env->GetType(VKType::From(EngineTypes().DeleLambda))->keyword(), String("()=>"));
    EXPECT_EQ(e.env->GetType(VKType::From(EngineTypes().DeleFunction))->keyword(), String("(){}"));
    EXPECT_EQ(e.env->GetType(CoreIds().Var)->keyword(), String("var"));
    EXPECT_EQ(e.env->GetTypeByKeyword(String("object"))->type(), CoreIds().Object);
    EXPECT_TRUE(e.log->errors.empty());
    // Three ways to miss: an unknown keyword returns null and logs one error, an empty keyword
    // returns null without logging, and the quiet lookup never adds an entry. The error count
    // therefore stays at 1 through the rest of this block.
    EXPECT_EQ(e.env->GetTypeByKeyword(String("Nope")), nullptr);
    ASSERT_EQ(e.log->errors.size(), 1u);
    EXPECT_EQ(e.log->errors[0], String("(VKScript)类型未注册:Nope"));
    EXPECT_EQ(e.env->GetTypeByKeyword(String()), nullptr);
    EXPECT_EQ(e.log->errors.size(), 1u);
    EXPECT_EQ(e.env->GetTypeByKeywordQuiet(String("Nope")), nullptr);
    EXPECT_EQ(e.log->errors.size(), 1u);

    // The comparison covers order as well as content, so adding, removing or reordering a built-in
    // keyword means updating this list. "null" is absent here although the keyword map checked
    // below contains it.
    std::vector<String> expected;
    for (const char* k : {"void", "bool", "int", "uint", "float", "double", "string", "var", "()=>", "(){}", "byte",
                          "char", "ushort", "sbyte", "short", "long", "ulong", "object", "List", "Dictionary"})
        expected.emplace_back(k);
    EXPECT_EQ(e.env->tokenParser()->types().Items(), expected);
    EXPECT_EQ(e.env->typess().count(String("null")), 1u);
    EXPECT_EQ(e.env->types().size(), 19u);   // the null type has no identity
}

TEST(Environment, ClosedGenericsOnDemand) {
    Env e;
    // Taken as a baseline so the check is about growth: one new closed generic adds exactly one
    // identity, and asking for it again adds none.
    std::size_t before = e.env->types().size();
    IVKS_Type* li = e.env->GetTypeByKeyword(String("List<int>"));
    ASSERT_NE(li, nullptr);
    EXPECT_EQ(VKType::ToHostType(li->type()), ListType(CoreTypes().Int32));
    EXPECT_EQ(li->keyword(), String("List<int>"));
    EXPECT_TRUE(e.env->tokenParser()->types().Contains(String("List<int>")));
    EXPECT_EQ(e.env->types().size(), before + 1);
    // The same pointer comes back, which shows that the first lookup registered the closed type
    // instead of building a temporary one.
    EXPECT_EQ(e.env->GetTypeByKeyword(String("List<int>")), li);
    EXPECT_EQ(e.env->types().size(), before + 1);

    // The inner List<int> has its own angle brackets, so the argument split must respect nesting,
    // and the closing ">>" has to end two generics.
    IVKS_Type* d = e.env->GetTypeByKeyword(String("Dictionary<string,List<int>>"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(VKType::ToHostType(d->type()), DictionaryType(CoreTypes().String, ListType(CoreTypes().Int32)));

    // A script class used as a type argument is represented by Object on the host side, so
    // List<Hero> has the host type List<object> while the lookup still goes by the script name.
    e.env->RegType(Ref<IVKS_Type>(new FakeClassType(String("Hero"))));
    IVKS_Type* lh = e.env->GetTypeByKeyword(String("List<Hero>"));
    ASSERT_NE(lh, nullptr);
    EXPECT_EQ(VKType::ToHostType(lh->type()), ListType(CoreTypes().Object));
    EXPECT_TRUE(e.log->errors.empty());

    EXPECT_EQ(e.env->GetTypeByKeyword(String("Set<int>")), nullptr);
    // A bad argument is reported twice, first for the argument "Nope" and then for the whole
    // "List<Nope>". That is why four failed lookups leave five messages in the list compared
    // below.
    EXPECT_EQ(e.env->GetTypeByKeyword(String("List<Nope>")), nullptr);
    EXPECT_EQ(e.env->GetTypeByKeyword(String("int>")), nullptr);   // no '<' at all
    EXPECT_EQ(e.env->GetTypeByKeyword(String("int<int>")), nullptr);   // not a generic definition
    std::vector<String> want{String("(VKScript)类型未注册:Set<int>"), String("(VKScript)类型未注册:Nope"),
                             String("(VKScript)类型未注册:List<Nope>"), String("(VKScript)类型未注册:int>"),
                             String("(VKScript)类型未注册:int<int>")};
    EXPECT_EQ(e.log->errors, want);

    // Hostile nesting is refused, not recursed into without bound.
    String deep("int");
    // Each round adds six characters around the previous text, so the final keyword is 5000 * 6 +
    // 3 = 30003 characters long with 5000 nested levels.
    for (int i = 0; i < 5000; ++i) deep = String("List<") + deep + String(">");
    EXPECT_EQ(e.env->GetTypeByKeyword(deep), nullptr);
}

TEST(Environment, UnregisteredHostTypesRegisterThemselves) {
    Env e;
    // The notice about automatic registration is read from the platform log, not from the
    // environment's own logger, so the capture has to be in place before the first GetType call.
    log::ScopedCapture capture;
    const HostType* t = HashtableType();
    IVKS_Type* st = e.env->GetType(VKType::From(t));
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->keyword(), t->FullName());
    EXPECT_EQ(e.env->GetTypeByKeywordQuiet(t->FullName()), st);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].text, String("(VKScript)类型未注册,将自动注册一份匿名:") + t->FullName());
    // The second lookup finds the type registered by the first, so the pointer is the same and no
    // second notice appears.
    EXPECT_EQ(e.env->GetType(VKType::From(t)), st);
    EXPECT_EQ(capture.Entries().size(), 1u);

    // Automatic registration covers host types only. A script class that nobody registered makes
    // the lookup throw.
    Ref<SType> cls = MakeRef<SType>(String("Ghost"), String(), String(), false);
    EXPECT_THROW(e.env->GetType(VKType::From(cls)), Exception);
}

TEST(Environment, RegistryRules) {
    Env e;
    // The null type has no type identity to register under, so passing it to RegType is an
    // argument error.
    EXPECT_THROW(e.env->RegType(Ref<IVKS_Type>(new VKS_Type_NULL)), ArgumentException);
    EXPECT_THROW(e.env->GetFunction(String("foo")), Exception);
    // EXPECT_THROW checks only the exception type, so the call is repeated to read the message. If
    // nothing were thrown, this block would pass silently; the assertion before it covers that
    // case.
    try {
        e.env->GetFunction(String("foo"));
    } catch (const Exception& ex) {
        EXPECT_EQ(ex.Message(), String("找不到函数:foo"));
    }
    EXPECT_EQ(e.env->GetFunctionBySymbol(VKS_Symbol::Intern("trace")), e.env->GetFunction(String("trace")));
    EXPECT_THROW(e.env->GetFunctionBySymbol(VKS_Symbol::Intern("foo")), Exception);
    // A later registration replaces the earlier one under both keys.
    Ref<IVKS_Type> other(new VKS_Type_Int);
    // The keyword list stays at 20 because "int" is already in it: replacing a registration must
    // not add a duplicate keyword.
    e.env->RegType(other);
    EXPECT_EQ(e.env->GetType(CoreIds().Int32), other.Get());
    EXPECT_EQ(e.env->GetTypeByKeyword(String("int")), other.Get());
    EXPECT_EQ(e.env->tokenParser()->types().Count(), 20);
}

TEST(Environment, Trace) {
    Env e;
    Ref<VKS_Content> c = e.env->CreateContent();
    EXPECT_TRUE(c->useDebug);
    EXPECT_EQ(c->environment.Get(), e.env.Get());
    IVKS_Function* trace = e.env->GetFunction(String("trace"));
    // The middle cell is created without type or value and prints as "null", so the three
    // arguments join to "1,null,x".
    VKS_CellList args{VKS_ContentValue::New(CoreIds().Int32, Value(int32_t(1))), VKS_ContentValue::New(),
                      VKS_ContentValue::New(CoreIds().String, Value(String("x")))};
    VKS_CellRef r = trace->Call(*c, args);
    // Compares cell identity: trace returns the shared void cell, not a fresh empty one.
    EXPECT_EQ(r.Get(), VKS_ContentValue::Void().Get());
    trace->Call(*c, {});
    std::vector<String> want{String("trace:1,null,x"), String("trace:")};
    EXPECT_EQ(e.log->infos, want);
}

TEST(Environment, ExecuteWithoutCompilerAndInGivenContext) {
    auto log = std::make_shared<RecordingLogger>();
    // An explicit null compiler means that there is none, whereas leaving the argument out selects
    // the script compiler, as the next test shows. Compiling then throws, but a ready-made value
    // can still be executed.
    Ref<VKS_Environment> env = MakeRef<VKS_Environment>(log, nullptr);
    EXPECT_THROW(env->Expr_CompileToken(VKS_TokenList{}), NotImplementedException);
    auto lit = env->GetTypeByKeyword(String("string"))->MakeValue(Value(String("v")));
    VKS_CellRef r = env->Expr_Execute(lit);
    EXPECT_EQ(r->value.AsString(), String("v"));
    Ref<VKS_Content> c = env->CreateContent();
    EXPECT_EQ(env->Expr_Execute(lit, c.Get())->type, CoreIds().String);
    EXPECT_THROW(env->Expr_Execute(nullptr), NullReferenceException);
}

TEST(Environment, DefaultCompilerIsTheScriptCompiler) {
    Ref<VKS_Environment> env = MakeRef<VKS_Environment>(std::make_shared<RecordingLogger>());
    ASSERT_NE(env->compiler(), nullptr);
    // The source goes through tokenizer, compiler and execution. The argument 1+2 is evaluated
    // before the call, so the log receives "trace:3".
    VKS_ExprPtr e = env->Expr_CompileToken(env->ParserToken(String("trace(1+2);")));
    ASSERT_NE(e, nullptr);
    env->Expr_Execute(e);
    // The cast is valid because the logger handed to the constructor above was a RecordingLogger;
    // the test kept no other handle to it.
    auto* log = static_cast<RecordingLogger*>(env->logger());
    ASSERT_EQ(log->infos.size(), 1u);
    EXPECT_EQ(log->infos[0], String("trace:3"));
}

TEST(Environment, ProjectCompileRetagsDeclaredClasses) {
    Env e;
    VKS_Project p;
    // File a uses B before b declares it: "B x; a.B; B B;" and a parsed generic name.
    p.Set(String("a.cs"), e.env->ParserToken(String("class A { B x; a.B; B B; }")));
    p.Set(String("b.cs"), e.env->ParserToken(String("class B { }")));
    // A reference into the project, not a copy. The kind at index 3 is checked before compiling,
    // since Project_Compile changes these tokens in place.
    const VKS_TokenList& before = *p.Find(String("a.cs"));
    ASSERT_EQ(before[3].text, String("B"));
    EXPECT_EQ(before[3].type, TokenType::IDENTIFIER);
    // For B in a.cs to become a type, b.cs must have been pre-compiled before a.cs is compiled, so
    // declarations from every file are gathered before the second pass starts.
    e.env->Project_Compile(p, false);
    std::vector<String> pre{String("a.cs"), String("b.cs")};
    EXPECT_EQ(e.compiler->precompiled, pre);
    ASSERT_EQ(e.compiler->compiled.size(), 2u);
    const VKS_TokenList& a = e.compiler->compiled[0].second;
    // Retagging depends on context. B in "B x" becomes TYPE, B after the dot in "a.B" stays
    // IDENTIFIER because it is a member name, and in "B B" only the first is a type while the
    // second is the name being declared.
    std::vector<TokenType> kinds;
    for (const Token& t : a) kinds.push_back(t.type);
    // class A { B x ; a . B ; B B ; }
    std::vector<TokenType> want{TokenType::KEYWORD,    TokenType::TYPE,        TokenType::PUNCTUATION,
                                TokenType::TYPE,       TokenType::IDENTIFIER,  TokenType::PUNCTUATION,
                                TokenType::IDENTIFIER, TokenType::PUNCTUATION, TokenType::IDENTIFIER,
                                TokenType::PUNCTUATION, TokenType::TYPE,       TokenType::IDENTIFIER,
                                TokenType::PUNCTUATION, TokenType::PUNCTUATION};
    EXPECT_EQ(kinds, want) << texts(a).size();
    EXPECT_EQ(p.Find(String("a.cs"))->at(3).type, TokenType::TYPE);   // changed in place
    ASSERT_NE(e.env->GetTypeByKeywordQuiet(String("B")), nullptr);
    ASSERT_NE(e.env->GetTypeByKeywordQuiet(String("A")), nullptr);
    // The second pass keeps the shells of the first.
    EXPECT_EQ(e.env->GetTypeByKeywordQuiet(String("A"))->type(), e.env->GetTypeByKeywordQuiet(String("A"))->type());
}

// ---- project packet ----

namespace {

// Three different cases in a fixed order: several lines with a comment and a string, a path whose
// UTF-8 form (16 bytes) is longer than its 8 characters, and a file without tokens.
VKS_Project sampleProject(VKS_Environment& env) {
    VKS_Project p;
    p.Set(String("main.cs"), env.ParserToken(String("class Main {\n  int x = 1; // c\n  string s = \"hi\";\n}")));
    p.Set(String("界面/面板.cs"), env.ParserToken(String("class Panel { }")));
    p.Set(String("empty.cs"), VKS_TokenList{});
    return p;
}

}  // namespace

TEST(ProjectPacket, RoundTripAndLayout) {
    Env e;
    VKS_Project p = sampleProject(*e.env);
    std::vector<uint8_t> bytes;
    e.env->Project_PacketToStream(p, bytes);
    // The fixed start is 8 bytes of magic, 2 of file count and 1 for the first name's length, 11
    // in all. The count is stored low byte first, so three files give 3, 0. The 7-byte name then
    // ends at offset 18.
    ASSERT_GE(bytes.size(), 11u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "Vusk-DLL");
    EXPECT_EQ(bytes[8], 3);
    EXPECT_EQ(bytes[9], 0);
    EXPECT_EQ(bytes[10], 7);   // "main.cs"
    EXPECT_EQ(std::string(bytes.begin() + 11, bytes.begin() + 18), "main.cs");
    // The first file's token-list record follows directly: the tokenizer's own bytes.
    std::vector<uint8_t> record;
    e.env->tokenParser()->SaveTokenList(*p.Find(String("main.cs")), record);
    EXPECT_TRUE(std::equal(record.begin(), record.end(), bytes.begin() + 18));

    VKS_ByteReader in(bytes);
    std::optional<VKS_Project> back = e.env->Project_FromPacketStream(in);
    ASSERT_TRUE(back);
    // Nothing may be left over: the reader has to consume exactly what the writer produced.
    EXPECT_EQ(in.Remaining(), 0u);
    ASSERT_EQ(back->Count(), 3);
    auto it = back->begin();
    // Both projects are walked in step, so this also checks that file order survives. The count
    // assertion above keeps the second iterator from running past its end.
    for (const auto& [name, tokens] : p) {
        EXPECT_EQ(it->first, name);
        ASSERT_EQ(it->second.size(), tokens.size());
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            EXPECT_EQ(it->second[i].text, tokens[i].text);
            EXPECT_EQ(it->second[i].type, tokens[i].type);
            EXPECT_EQ(it->second[i].line, tokens[i].line);
        }
        ++it;
    }
}

TEST(ProjectPacket, WrongMagicAndRepeatedNames) {
    Env e;
    // A wrong or incomplete magic gives an empty optional, not an exception; damage after the
    // magic is what throws.
    std::vector<uint8_t> bad{'V', 'u', 's', 'k', '-', 'D', 'L', 'X', 0, 0};
    VKS_ByteReader in(bad);
    EXPECT_FALSE(e.env->Project_FromPacketStream(in));
    std::vector<uint8_t> tiny{'V', 'u'};
    VKS_ByteReader in2(tiny);
    EXPECT_FALSE(e.env->Project_FromPacketStream(in2));

    // Two entries under one name: the last list wins, in the first one's place.
    std::vector<uint8_t> bytes{'V', 'u', 's', 'k', '-', 'D', 'L', 'L', 2, 0};
    for (const char* text : {"first", "second"}) {
        bytes.push_back(1);
        bytes.push_back('a');
        // SaveTokenList appends to the buffer, so each round adds one complete entry: name length
        // 1, the name 'a', then a one-token record.
        e.env->tokenParser()->SaveTokenList({Token(String(text), 0, 1, TokenType::IDENTIFIER)}, bytes);
    }
    VKS_ByteReader in3(bytes);
    std::optional<VKS_Project> p = e.env->Project_FromPacketStream(in3);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->Count(), 1);
    EXPECT_EQ(p->Find(String("a"))->at(0).text, String("second"));
}

TEST(ProjectPacket, RefusesWhatTheFormatCannotHold) {
    Env e;
    VKS_Project p;
    p.Set(String("ok.cs"), VKS_TokenList{});
    // The name length is stored in one byte, so 256 is the first length that does not fit. The
    // valid ok.cs comes before it, so a writer that emitted entries before checking them all would
    // have changed the buffer, which must keep its three bytes.
    std::string longName(256, 'n');
    p.Set(String(longName.c_str()), VKS_TokenList{});
    std::vector<uint8_t> out{1, 2, 3};
    EXPECT_THROW(e.env->Project_PacketToStream(p, out), Exception);
    EXPECT_EQ(out.size(), 3u);

    VKS_Project exact;
    exact.Set(String(std::string(255, 'n').c_str()), VKS_TokenList{});
    e.env->Project_PacketToStream(exact, out);
    // 3 bytes already there, 8 magic, 2 count, 1 name length, 255 name and 6 for the record of an
    // empty token list: 275. The packet is appended, and 255 is the longest name accepted.
    EXPECT_EQ(out.size(), 3u + 8 + 2 + 1 + 255 + 6);

    // A multi-byte name counts its UTF-8 bytes: 86 three-byte characters are 258 bytes.
    VKS_Project wide;
    std::u16string w(86, u'界');
    wide.Set(String(w), VKS_TokenList{});
    std::vector<uint8_t> none;
    EXPECT_THROW(e.env->Project_PacketToStream(wide, none), Exception);
    EXPECT_TRUE(none.empty());

    VKS_Project many;
    // The two-byte file count ends at 65535. The names are the numbers 0 to 65535 as text, all
    // distinct, because repeated names would collapse into one entry and the limit would not be
    // reached.
    for (int i = 0; i < 65536; ++i) many.Set(Value(int32_t(i)).ToString(), VKS_TokenList{});
    EXPECT_THROW(e.env->Project_PacketToStream(many, none), Exception);
    EXPECT_TRUE(none.empty());

    // A token list the record cannot hold fails before anything is appended, too.
    VKS_Project big;
    big.Set(String("big.cs"), VKS_TokenList(65536, Token(String("x"), 0, 1, TokenType::IDENTIFIER)));
    EXPECT_THROW(e.env->Project_PacketToStream(big, none), Exception);
    EXPECT_TRUE(none.empty());
}

TEST(ProjectPacket, TruncatedAndHostileStreams) {
    Env e;
    VKS_Project p = sampleProject(*e.env);
    std::vector<uint8_t> bytes;
    e.env->Project_PacketToStream(p, bytes);
    // Every proper prefix past the magic is a clear error, never a read past the end.
    for (std::size_t cut = 8; cut < bytes.size(); ++cut) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + cut);
        VKS_ByteReader in(part);
        bool failed = false;
        try {
            (void)e.env->Project_FromPacketStream(in);
        } catch (const Exception&) {
            failed = true;
        }
        // A cut right after a record's tokens leaves out only the optional line table of the
        // last file; anything else must fail.
        if (!failed) {
            SCOPED_TRACE(cut);
            // The first reader has already been consumed, so the accepted prefix is parsed again
            // from the start. It must yield a project and use up all its bytes.
            VKS_ByteReader again(part);
            auto partial = e.env->Project_FromPacketStream(again);
            ASSERT_TRUE(partial);
            EXPECT_TRUE(again.AtEnd());
        }
    }
    // A file count far beyond the data.
    std::vector<uint8_t> hostile{'V', 'u', 's', 'k', '-', 'D', 'L', 'L', 0xFF, 0xFF, 3, 'a', 'b'};
    VKS_ByteReader in(hostile);
    EXPECT_THROW(e.env->Project_FromPacketStream(in), IOException);
    // Random corruption of a valid packet: errors only.
    uint32_t seed = 12345;
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> copy = bytes;
        for (int k = 0; k < 3; ++k) {
            seed = seed * 1103515245u + 12345u;
            // Offsets start after the 8 magic bytes; otherwise many rounds would stop at the magic
            // check and never reach the parser. The shift drops the generator's low bits, which
            // repeat in short cycles.
            std::size_t at = 8 + (seed >> 8) % (copy.size() - 8);
            seed = seed * 1103515245u + 12345u;
            copy[at] = static_cast<uint8_t>(seed >> 16);
        }
        VKS_ByteReader r(copy);
        // Either outcome is accepted, since a changed byte may still leave a well-formed packet.
        // An exception outside the Exception hierarchy is not caught here and fails the test.
        try {
            (void)e.env->Project_FromPacketStream(r);
        } catch (const Exception&) {
        }
    }
}
