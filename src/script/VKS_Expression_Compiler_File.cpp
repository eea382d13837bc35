// The file compiler (class and interface declarations) and the class compiler.
#include <algorithm>
#include <unordered_set>

#include "platform/clr/Exceptions.h"
#include "platform/clr/Log.h"
#include "script/SType.h"
#include "script/VKS_CompilerNodes.h"
#include "script/VKS_CompilerUtil.h"
#include "script/VKS_Expression_Compiler.h"
#include "script/VKS_Type_Class.h"

namespace gs {

using namespace compiler_util;

std::vector<Ref<IVKS_Type>> VKS_Expression_Compiler::FileCompile(IVKS_Environment& env, const String& filename,
                                                                 const VKS_TokenList& tlist, bool embDebugToken) {
    return _FileCompiler(filename, tlist, embDebugToken, env, false);
}

std::vector<Ref<IVKS_Type>> VKS_Expression_Compiler::FilePreCompile(IVKS_Environment& env, const String& filename,
                                                                    const VKS_TokenList& tlist) {
    return _FileCompiler(filename, tlist, false, env, true);
}

std::vector<Ref<IVKS_Type>> VKS_Expression_Compiler::_FileCompiler(const String& filename, const VKS_TokenList& t,
                                                                   bool embDebugToken, IVKS_Environment& env,
                                                                   bool onlyGotType) {
    std::vector<Ref<IVKS_Type>> result;
    // Stray characters are reported once, in the full pass.
    if (!onlyGotType) ReportUnknownTokens(t);
    std::shared_ptr<const VKS_TokenList> debugTokens;
    if (embDebugToken && !onlyGotType) debugTokens = std::make_shared<const VKS_TokenList>(t);
    const int32_t n = static_cast<int32_t>(t.size());
    bool skip = false;
    for (int32_t i = 0; i < n; ++i) {
        const Token& tok = t[static_cast<std::size_t>(i)];
        if (tok.type == TokenType::COMMENT || IsPunct(tok, u";")) continue;
        if (tok.type == TokenType::KEYWORD && Is(tok, u"using")) {
            int32_t from = i;
            int32_t end = FindCodeAny(t, from);
            if (end < i) break;   // no end: the rest is passed over
            i = end;
            continue;
        }
        if (IsPunct(tok, u"[") &&
            (Text(t, i + 1) == u"NotScipt" || (Text(t, i + 1) == u"Vusk" && Text(t, i + 3) == u"NotScipt"))) {
            skip = true;
            i += 2;   // the loop's step makes it three tokens after the "["
            continue;
        }
        if (tok.type == TokenType::KEYWORD && (Is(tok, u"class") || Is(tok, u"interface"))) {
            const String name = TokenAt(t, i + 1).text;
            std::vector<String> bases;
            bool hasBases = false;
            int32_t start = -1;
            if (!onlyGotType && Text(t, i + 2) == u":") hasBases = true;
            for (int32_t j = i + 2; j < n; ++j) {
                if (Text(t, j) == u"{") {
                    start = j;
                    break;
                }
                if (hasBases && t[static_cast<std::size_t>(j)].type == TokenType::TYPE)
                    bases.push_back(t[static_cast<std::size_t>(j)].text);
            }
            int32_t iend = start < 0 ? -1 : FindBlock(env, t, start);
            if (iend < 0) {
                ++failures_;
                if (env.logger()) env.logger()->Log_Error(filename + String(" 查找文件尾失败。"));
                return {};
            }
            if (skip) {
                skip = false;
            } else {
                Ref<IVKS_Type> made = Compiler_Class(env, name, Is(tok, u"interface"), hasBases ? &bases : nullptr,
                                                     filename, t, start, iend, debugTokens, onlyGotType);
                if (made) result.push_back(made);
            }
            i = iend;
            continue;
        }
    }
    return result;
}

namespace {

// Whether the ancestors of `from`, itself included, reach `cls`. A class whose base list leads
// back to itself would make every walk over its ancestors endless and would own itself.
bool leadsBackTo(const IVKS_Type* from, const IVKS_Type* cls) {
    std::vector<const IVKS_Type*> todo{from};
    std::unordered_set<const IVKS_Type*> seen;
    while (!todo.empty()) {
        const IVKS_Type* t = todo.back();
        todo.pop_back();
        if (t == cls) return true;
        if (!t || !seen.insert(t).second) continue;
        const auto* c = dynamic_cast<const VKS_Type_Class*>(t);
        if (c && c->types)
            for (const Ref<IVKS_Type>& b : *c->types) todo.push_back(b.Get());
    }
    return false;
}

}  // namespace

Ref<IVKS_Type> VKS_Expression_Compiler::Compiler_Class(IVKS_Environment& env, const String& classname,
                                                       bool bInterface, const std::vector<String>* basetype,
                                                       const String& filename, const VKS_TokenList& t, int32_t ibegin,
                                                       int32_t iend,
                                                       const std::shared_ptr<const VKS_TokenList>& debugTokens,
                                                       bool onlyGotType) {
    Ref<VKS_Type_Class> type(dynamic_cast<VKS_Type_Class*>(env.GetTypeByKeywordQuiet(classname)));
    if (!type) type = MakeRef<VKS_Type_Class>(classname, bInterface, filename);
    if (!onlyGotType && basetype && !basetype->empty()) {
        std::vector<Ref<IVKS_Type>> bases;
        for (const String& b : *basetype) bases.push_back(Ref<IVKS_Type>(env.GetTypeByKeyword(b)));
        for (const Ref<IVKS_Type>& b : bases) {
            if (leadsBackTo(b.Get(), type.Get())) {
                ++failures_;
                throw Exception(classname + String(":继承关系循环:") + b->keyword());
            }
        }
        type->SetBaseType(std::move(bases));
    }
    if (onlyGotType) return type;

    type->compiled = false;
    SType& st = *type->stype();
    st.functions.clear();
    st.ClearMembers();
    if (debugTokens) type->EmbDebugToken(debugTokens);

    auto duplicate = [&](int32_t nameAt) {
        ++failures_;
        const Token& at = TokenAt(t, nameAt);
        throw Exception(classname + String(":成员重复定义:") + at.text + at.SourcePos());
    };

    bool isPublic = false, isStatic = false;
    for (int32_t i = ibegin; i <= iend;) {
        const Token& tok = TokenAt(t, i);
        if (tok.type == TokenType::KEYWORD) {
            if (Is(tok, u"public")) isPublic = true;
            else if (Is(tok, u"private")) isPublic = false;
            else if (Is(tok, u"static")) isStatic = true;
            ++i;
            continue;
        }
        const bool isTypeTok = tok.type == TokenType::TYPE;
        if (!isTypeTok && !(tok.type == TokenType::IDENTIFIER && tok.text == classname)) {
            ++i;
            continue;
        }
        IVKS_Type* memberType = env.GetTypeByKeyword(String("null"));
        int32_t a = i;
        bool ctor = false;
        if (isTypeTok) {
            if (tok.text == classname && Text(t, i + 1) == u"(") {
                ctor = true;
                a = i - 1;
            } else if (Text(t, i + 1) == u"[" && Text(t, i + 2) == u"]") {
                memberType = env.GetTypeByKeyword(tok.text + String("[]"));
                a = i + 2;
            } else if (!Is(tok, u"void")) {
                memberType = env.GetTypeByKeyword(tok.text);
            }
        }
        if (!ctor && TokenAt(t, a + 1).type != TokenType::IDENTIFIER) {
            const Token& at = TokenAt(t, a);
            String msg = classname + String(":不可识别的表达式:") + at.ToString() + at.SourcePos();
            log::Info(msg);
            ++failures_;
            throw Exception(msg);
        }
        const String name = TokenAt(t, a + 1).text;
        const VKS_Symbol sym = VKS_Symbol::Intern(name);
        const int32_t k = a + 2;
        const Token& kindTok = TokenAt(t, k);
        if (IsPunct(kindTok, u"(")) {
            SType::Function fn;
            fn.bStatic = isStatic;
            fn.bPublic = isPublic;
            const int32_t p = FindBlock(env, t, k);
            if (p < 0) {
                ++failures_;
                throw Exception(filename + String(":不可识别的函数表达式:") + kindTok.ToString() + kindTok.SourcePos());
            }
            if (p >= k + 2) {
                int32_t from = k + 1;
                for (int32_t j = k + 1; j <= p; ++j) {
                    std::u16string_view x = Text(t, j);
                    if (x != u"," && x != u")") continue;
                    String typeName;
                    for (int32_t q = from; q <= j - 2; ++q) typeName = typeName + TokenAt(t, q).text;
                    IVKS_Type* pt = typeName.IsEmpty() ? nullptr : env.GetTypeByKeyword(typeName);
                    if (!pt) {
                        ++failures_;
                        throw Exception(classname + String(":不可识别的函数头参数:") + kindTok.ToString() +
                                        kindTok.SourcePos());
                    }
                    fn._paramnames.push_back(VKS_Symbol::Intern(TokenAt(t, j - 1).text));
                    fn._paramtypes.push_back(Ref<IVKS_Type>(pt));
                    from = j + 1;
                }
            }
            const Token& after = TokenAt(t, p + 1);
            int32_t next;
            if (Is(after, u"{")) {
                const int32_t b = FindBlock(env, t, p + 1);
                VKS_ExprPtr body;
                const int32_t before = failures_;
                bool ok = b >= 0 && Compiler_Expression_Block(t, env, p + 1, b, body);
                if (!ok) {
                    if (b < 0) LogError(t, String("表达式编译失败"), p + 1, iend);
                    else if (failures_ == before) LogError(t, String("表达式编译失败"), p + 1, b);
                    // Calling it must not look like an empty method that ran.
                    body = cnodes::FailedBody({a + 1, a + 1, TokenAt(t, a + 1).line, TokenAt(t, a + 1).line},
                                              classname, name);
                }
                fn.expr_runtime = body;
                next = (b < 0 ? iend : b) + 1;
            } else if (Is(after, u";")) {
                next = p + 2;
            } else {
                ++failures_;
                throw Exception(filename + String(":不可识别的函数表达式:") + after.ToString() + after.SourcePos());
            }
            if (st.functions.count(sym)) duplicate(a + 1);
            st.functions.emplace(sym, std::move(fn));
            isPublic = isStatic = false;
            i = next;
            continue;
        }
        if (IsPunct(kindTok, u"{")) {
            bool settable = false, readable = true;
            for (int32_t j = a + 3; j <= iend && Text(t, j) != u"}"; ++j) {
                std::u16string_view x = Text(t, j);
                if (x == u"set") settable = true;
                readable = (readable || x == u"get") && x != u"private";
            }
            SType::Member m;
            m.type = Ref<IVKS_Type>(memberType);
            m.bStatic = isStatic;
            m.bPublic = isPublic;
            m.bReadOnly = !(settable && readable);
            if (st.FindMember(sym)) duplicate(a + 1);
            st.AddMember(sym, std::move(m));
            isPublic = isStatic = false;
            i = a + 1;
            continue;
        }
        if (IsPunct(kindTok, u"=") || IsPunct(kindTok, u";")) {
            SType::Member m;
            m.type = Ref<IVKS_Type>(memberType);
            m.bStatic = isStatic;
            m.bPublic = isPublic;
            m.bReadOnly = false;
            int32_t next = i + 1;
            if (IsPunct(kindTok, u"=")) {
                int32_t o = iend - 1;
                for (int32_t j = a; j <= iend; ++j) {
                    if (IsPunct(t, j, u";")) {
                        o = j - 1;
                        break;
                    }
                }
                int32_t first = a + 3;
                int32_t e = FindCodeAny(t, first);
                int32_t last = std::max(e, o);
                if (last > iend - 1) last = iend - 1;
                VKS_ExprPtr init;
                if (!Compiler_Expression(t, env, first, last, init) || !init) {
                    ++failures_;
                    if (logger_) logger_->Log_Error(classname + String("成员定义错误"));
                    LogError(t, String("表达式编译失败"), first, last);
                    init = nullptr;
                } else if (memberType) {
                    CheckDeclaredLiteral(t, first, last, memberType->type(), init);
                }
                m.expr_defvalue = init;
                next = last + 1;
            }
            if (st.FindMember(sym)) duplicate(a + 1);
            st.AddMember(sym, std::move(m));
            isPublic = isStatic = false;
            i = next;
            continue;
        }
        isPublic = isStatic = false;
        i = a + 1;
    }
    type->compiled = true;
    return type;
}

}  // namespace gs
