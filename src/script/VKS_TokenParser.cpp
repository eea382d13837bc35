/*
 * Turns script text into tokens, and packs token lists into a binary record and back. Parse
 * alternates FindStart, which skips blanks, with GetToken, which picks a scanner by the first
 * unit; AddMerged then appends the token or folds it into the ones before it. Names are classified
 * through keyword lists that stay searchable while another thread appends to them. The line
 * counter, look-ahead budgets, scratch buffer and interned texts are members, so one parser
 * instance can run one parse at a time.
 */
#include "script/VKS_TokenParser.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <string>

#include "platform/clr/Exceptions.h"

namespace gs {

namespace {

// Unicode general-category classes of one UTF-16 code unit (a lone surrogate is in none).
enum : uint8_t {
    kLetter = 1,       // Lu Ll Lt Lm Lo
    kDigit = 2,        // Nd
    kNumber = 4,       // Nd Nl No
    kPunctuation = 8,  // Pc Pd Ps Pe Pi Pf Po
    kSeparator = 16,   // Zs Zl Zp
};

// One byte of class bits per UTF-16 unit, so classifying a unit is a single array read. Decimal
// digits carry two bits because names accept kDigit alone, while numbers accept the wider kNumber.
struct CharClasses {
    std::array<uint8_t, 0x10000> bits{};
    CharClasses() {
        for (UChar32 c = 0; c < 0x10000; ++c) {
            uint8_t b = 0;
            switch (u_charType(c)) {
                case U_UPPERCASE_LETTER: case U_LOWERCASE_LETTER: case U_TITLECASE_LETTER:
                case U_MODIFIER_LETTER: case U_OTHER_LETTER:
                    b = kLetter; break;
                case U_DECIMAL_DIGIT_NUMBER: b = kDigit | kNumber; break;
                case U_LETTER_NUMBER: case U_OTHER_NUMBER: b = kNumber; break;
                case U_CONNECTOR_PUNCTUATION: case U_DASH_PUNCTUATION: case U_START_PUNCTUATION:
                case U_END_PUNCTUATION: case U_INITIAL_PUNCTUATION: case U_FINAL_PUNCTUATION:
                case U_OTHER_PUNCTUATION:
                    b = kPunctuation; break;
                case U_SPACE_SEPARATOR: case U_LINE_SEPARATOR: case U_PARAGRAPH_SEPARATOR:
                    b = kSeparator; break;
                default: break;
            }
            bits[static_cast<std::size_t>(c)] = b;
        }
    }
};

const uint8_t* Classes() {
    static const CharClasses table;
    return table.bits.data();
}

// Blank for the token scanner: separators, line feed, carriage return, tab.
inline bool IsSpace(const uint8_t* cls, char16_t c) {
    // Line feed, carriage return and tab are control characters, which have no class bit, so they
    // are tested by value. The ordinary space is covered by kSeparator.
    return c == u'\n' || c == u'\r' || c == u'\t' || (cls[c] & kSeparator);
}

// Operator texts are shared, so most punctuation tokens allocate nothing.
struct OperatorTexts {
    std::array<String, 128> single;
    std::vector<std::pair<std::u16string_view, String>> pairs;
    OperatorTexts() {
        for (char16_t c = 0; c < 128; ++c) single[c] = String(&c, 1);
        for (std::u16string_view p : {u"/=", u"==", u"=>", u"!=", u"+=", u"++", u"-=", u"--", u"*=", u"%=",
                                      u"<=", u">=", u"&&", u"||"})
            pairs.emplace_back(p, String(p));
    }
    const String& Pair(std::u16string_view p) const {
        for (const auto& e : pairs)
            if (e.first == p) return e.second;
        static const String none;
        return none;  // not reached: every caller passes a listed pair
    }
};

const OperatorTexts& Ops() {
    static const OperatorTexts ops;
    return ops;
}

const String& Blank() { return Ops().single[' ']; }

[[noreturn]] void Fail(std::u16string_view head, std::u16string_view tail = {}) {
    std::u16string m(head);
    m += tail;
    throw Exception(String(std::u16string_view(m)));
}

[[noreturn]] void Fail(const char* utf8Head, std::u16string_view tail = {}) {
    Fail(String(utf8Head).View(), tail);
}

// In-place, left to right, non-overlapping replacement of a two-unit pattern by one unit.
void ReplacePair(std::u16string& s, char16_t a, char16_t b, char16_t by) {
    // Compacts in place: each step writes one unit and reads one or two, so w never overtakes r
    // and unread input is not overwritten.
    std::size_t w = 0;
    for (std::size_t r = 0; r < s.size();) {
        if (r + 1 < s.size() && s[r] == a && s[r + 1] == b) {
            s[w++] = by;
            r += 2;
        } else {
            s[w++] = s[r++];
        }
    }
    s.resize(w);
}

// Decodes the unit after a backslash. On an unknown escape it returns false and leaves out unset,
// so callers must test the result first.
bool EscapeChar(char16_t e, char16_t& out) {
    switch (e) {
        case u'"': out = u'"'; return true;
        case u'\'': out = u'\''; return true;
        case u'\\': out = u'\\'; return true;
        case u'0': out = 0; return true;
        case u'a': out = 7; return true;
        case u'b': out = 8; return true;
        case u'f': out = 12; return true;
        case u'n': out = 10; return true;
        case u'r': out = 13; return true;
        case u't': out = 9; return true;
        case u'v': out = 11; return true;
        default: return false;
    }
}

// The largest value a u16 field of the record can hold.
constexpr int32_t kMaxRecordCount = 65535;

[[noreturn]] void TooComplex() { throw Exception(String("不支持这么复杂的token保存")); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// VKS_KeywordList

VKS_KeywordList::VKS_KeywordList() { PublishLocked(); }

VKS_KeywordList::VKS_KeywordList(std::initializer_list<const char*> utf8) {
    for (const char* k : utf8) items_.push_back(String(k));
    PublishLocked();
}

VKS_KeywordList::VKS_KeywordList(const VKS_KeywordList& o) {
    // Current() locks o just long enough to pick a snapshot. The copy afterwards needs no lock,
    // because snapshots never change and live as long as o.
    items_ = o.Current().items;
    PublishLocked();
}

VKS_KeywordList& VKS_KeywordList::operator=(const VKS_KeywordList& o) {
    if (this != &o) {
        // The source is copied before this list's lock is taken. The two locks are never held
        // together, so two threads assigning a pair of lists to each other cannot deadlock.
        std::vector<String> items = o.Current().items;
        std::lock_guard<std::mutex> g(lock_);
        items_ = std::move(items);
        PublishLocked();
    }
    return *this;
}

VKS_KeywordList::~VKS_KeywordList() = default;

// Copies items_ into a new immutable snapshot and makes it current. The caller must hold lock_,
// except in a constructor, where no other thread can see the list yet.
const VKS_KeywordList::Snapshot* VKS_KeywordList::PublishLocked() const {
    auto s = std::make_unique<Snapshot>();
    s->items = items_;
    s->index.reserve(s->items.size());
    // try_emplace keeps the first of several equal texts, so Find returns the earliest duplicate.
    for (std::size_t i = 0; i < s->items.size(); ++i) s->index.try_emplace(s->items[i].View(), i);
    const Snapshot* p = s.get();
    kept_.push_back(std::move(s));
    // The pointer is stored before stale_ is cleared. A reader that sees the cleared flag is then
    // sure to see this snapshot or a newer one, which the miss path in Find depends on.
    published_.store(p, std::memory_order_release);
    stale_.store(false, std::memory_order_release);
    return p;
}

const VKS_KeywordList::Snapshot& VKS_KeywordList::Current() const {
    std::lock_guard<std::mutex> g(lock_);
    return stale_.load(std::memory_order_relaxed) ? *PublishLocked() : *published_.load(std::memory_order_relaxed);
}

// Marks the snapshot stale without rebuilding it, so a hundred Adds in a row cost one copy, made
// by the next lookup that misses or by the next call to Current().
void VKS_KeywordList::Add(const String& keyword) {
    std::lock_guard<std::mutex> g(lock_);
    items_.push_back(keyword);
    stale_.store(true, std::memory_order_release);
}

// Searches the published snapshot without locking and takes the lock only when a miss coincides
// with a pending Add. The returned pointer stays valid after later Adds because kept_ holds on to
// old snapshots.
const String* VKS_KeywordList::Find(std::u16string_view text) const {
    const Snapshot* s = published_.load(std::memory_order_acquire);
    for (;;) {
        auto it = s->index.find(text);
        if (it != s->index.end()) return &s->items[it->second];
        if (stale_.load(std::memory_order_acquire)) break;
        // Nothing pending; but a reader may have published this thread's own Add since s.
        const Snapshot* now = published_.load(std::memory_order_acquire);
        if (now == s) return nullptr;
        s = now;
    }
    std::lock_guard<std::mutex> g(lock_);
    // Another reader may have republished while this one waited for the lock, so the flag is
    // tested again to avoid a needless second copy.
    s = stale_.load(std::memory_order_relaxed) ? PublishLocked() : published_.load(std::memory_order_relaxed);
    auto it = s->index.find(text);
    return it == s->index.end() ? nullptr : &s->items[it->second];
}

// ---------------------------------------------------------------------------------------------
// VKS_TokenParser

struct VKS_TokenParser::Scan {
    // A borrowed view of the source, passed down through the scanners. It owns nothing, so the
    // text must outlive the scan.
    const char16_t* d;
    int32_t len;
    const uint8_t* cls;
    const OperatorTexts* ops;
    std::u16string_view View(int32_t from, int32_t to) const {
        return {d + from, static_cast<std::size_t>(to - from)};
    }
};

VKS_TokenParser::VKS_TokenParser()
    : types_{"void", "bool", "int", "uint", "float", "double", "string"},
      keywords_{"if", "as", "is", "else", "break", "continue", "for", "do", "while", "trace", "return",
                "true", "false", "null", "new", "foreach", "in", "class", "interface", "using", "public",
                "private", "static", "try", "catch", "throw"} {}

// Classifies a name once per parse and caches the answer. The keyword list is asked first, so a
// text in both lists is a KEYWORD. A type added during a parse does not change a name that is
// already cached.
const VKS_TokenParser::NameInfo& VKS_TokenParser::Name(std::u16string_view text) {
    auto it = interned_.find(text);
    if (it != interned_.end()) return it->second;
    NameInfo info;
    if (const String* kw = keywords_.Find(text)) {
        info = {*kw, TokenType::KEYWORD};
    } else if (const String* ty = types_.Find(text)) {
        info = {*ty, TokenType::TYPE};
    } else {
        info = {String(text), TokenType::IDENTIFIER};
    }
    // The key must view the text stored in the entry, not the argument, which may point into a
    // caller's buffer. It is taken before info is moved from.
    std::u16string_view key = info.text.View();
    return interned_.emplace(key, std::move(info)).first->second;
}

std::vector<Token> VKS_TokenParser::Parse(const String& text) {
    Scan s{text.Data(), text.Length(), Classes(), &Ops()};
    std::vector<Token> list;
    // Guesses one token per six units and caps the guess at 1 << 20, so a huge text does not
    // reserve memory in proportion: 600 units reserve 108 tokens.
    list.reserve(static_cast<std::size_t>(std::min(s.len / 6, 1 << 20)) + 8);
    line_ = 1;
    interned_.clear();
    // A text of 1000 units gets 65536 + 16000 = 81536 look-ahead steps for the whole parse.
    parseBudget_ = kParseBudgetFloor + kParseBudgetPerChar * s.len;
    // Editors put a byte order mark before the first line: the tokens start after it
    // (positions still count from the text's start).
    int32_t pos = s.len > 0 && s.d[0] == kByteOrderMark ? 1 : 0;
    try {
        for (;;) {
            // At the end of the text FindStart gives -1, which GetToken passes back as -1 to end
            // the loop. Line feeds between tokens are counted here.
            int32_t start = FindStart(s, pos, true);
            // The per-name budget starts afresh for each top-level token, while parseBudget_ keeps
            // shrinking until the parse ends.
            budget_ = kLookAheadBudget;
            exhausted_ = false;
            Token t;
            int32_t next = GetToken(s, start, t);
            if (next < 0) break;
            if (next <= start) next = start + 1;  // every scan takes at least one unit
            line_ += static_cast<int32_t>(std::count(s.d + start, s.d + next, u'\n'));
            AddMerged(list, std::move(t));
            pos = next;
        }
    } catch (...) {
        // The cached texts belong to one parse, so they are dropped on failure too.
        interned_.clear();
        throw;
    }
    interned_.clear();
    return list;
}

// Returns the index of the first non-blank unit at or after pos, or -1. Look-aheads pass
// countLines as false, because Parse later counts the same line feeds when it accepts the token or
// skips the blanks.
int32_t VKS_TokenParser::FindStart(const Scan& s, int32_t pos, bool countLines) {
    for (int32_t i = std::max(pos, 0); i < s.len; ++i) {
        char16_t c = s.d[i];
        if (c == u'\n') {
            if (countLines) ++line_;
        } else if (!IsSpace(s.cls, c)) {
            return i;
        }
    }
    return -1;
}

// Scans one token at n and returns the index just past it, or -1 outside the text. It appends
// nothing and leaves line_ alone, so GenericLookAhead can call it speculatively.
int32_t VKS_TokenParser::GetToken(const Scan& s, int32_t n, Token& t) {
    t.pos = n;
    t.line = line_;
    t.type = TokenType::UNKNOWN;
    if (n < 0 || n >= s.len) {
        t.text = Blank();
        return -1;
    }

    const OperatorTexts& ops = *s.ops;
    char16_t ch = s.d[n];
    // Past the end nx is 0, which matches no second operator character, so the cases below need no
    // bounds check.
    char16_t nx = n + 1 < s.len ? s.d[n + 1] : 0;
    auto single = [&]() {
        t.type = TokenType::PUNCTUATION;
        t.text = ch < 128 ? ops.single[ch] : Intern(s.View(n, n + 1));
        return n + 1;
    };
    auto pair = [&](char16_t second) {
        char16_t p[2] = {ch, second};
        t.type = TokenType::PUNCTUATION;
        t.text = ops.Pair(std::u16string_view(p, 2));
        return n + 2;
    };

    switch (ch) {
        case u'"': return ScanString(s, n, t);
        case u'\'': return ScanChar(s, n, t);
        case u'/':
            if (nx == u'=') return pair(u'=');
            if (nx == u'/') {
                // The comment stops before the line feed, which is left for FindStart to count.
                int32_t e = n + 2;
                while (e < s.len && s.d[e] != u'\n') ++e;
                t.type = TokenType::COMMENT;
                t.text = String(s.View(n, e));
                return e;
            }
            return single();
        case u'=':
            if (nx == u'=' || nx == u'>') return pair(nx);
            return single();
        case u'!':
            if (nx == u'=') return pair(nx);
            return single();
        case u'+':
        case u'-':
            if (nx == u'=' || nx == ch) return pair(nx);
            return single();
        case u'*':
        case u'%':
        case u'<':
        case u'>':
            if (nx == u'=') return pair(nx);
            return single();
        case u'&':
        case u'|':
            if (nx == ch) return pair(nx);
            // A lone '&' or '|' is no operator of the language: hand it on as an unknown
            // token so the compiler reports it where it stands.
            t.type = TokenType::UNKNOWN;
            t.text = ops.single[ch];
            return n + 1;
        default: break;
    }
    uint8_t c = s.cls[ch];
    // The underscore is itself connector punctuation, so this test must come before the
    // punctuation test or names starting with '_' would split.
    if ((c & kLetter) || ch == u'_') return ScanName(s, n, t);
    if (c & kPunctuation) return single();
    if (c & kNumber) return ScanNumber(s, n, t);
    return ScanUnknown(s, n, t);
}

// The token text keeps both quotes but holds decoded escapes: the five source units "a\n" become
// four. A line feed or the end of the text before the closing quote raises an exception.
int32_t VKS_TokenParser::ScanString(const Scan& s, int32_t n, Token& t) {
    scratch_.assign(1, u'"');
    for (int32_t i = n + 1; i < s.len; ++i) {
        char16_t c = s.d[i];
        if (c == u'"') {
            scratch_ += u'"';
            t.type = TokenType::STRING;
            t.text = String(std::u16string_view(scratch_));
            return i + 1;
        }
        if (c == u'\\') {
            if (i + 1 >= s.len) break;
            char16_t e;
            if (!EscapeChar(s.d[i + 1], e)) Fail("不可识别的转义序列:", scratch_);
            scratch_ += e;
            ++i;
            continue;
        }
        if (c == u'\n') break;
        scratch_ += c;
    }
    Fail("查找字符串失败");
}

int32_t VKS_TokenParser::ScanChar(const Scan& s, int32_t n, Token& t) {
    auto find = [&](char16_t what, int32_t from, int32_t to) -> int32_t {
        for (int32_t i = from; i < to; ++i)
            if (s.d[i] == what) return i;
        return -1;
    };
    // The closing quote is the first one not preceded by an escaping backslash; each
    // search moves forward, so the whole scan is linear.
    int32_t from = n + 1;
    int32_t q = find(u'\'', from, s.len);
    for (;;) {
        if (q < 0) Fail("查找字符失败");
        int32_t b = find(u'\\', from, q);
        if (b < 0) break;
        // Skips the backslash and the unit it escapes. In '\'' starting at 0, the first quote
        // found is at 2 and the backslash at 1, so from becomes 3, passes q, and the search moves
        // on to the real closing quote at 3.
        from = b + 2;
        if (from > q) q = find(u'\'', from, s.len);
    }
    scratch_.assign(s.View(n, q + 1));
    ReplacePair(scratch_, u'\\', u'"', u'"');
    ReplacePair(scratch_, u'\\', u'\'', u'\'');
    ReplacePair(scratch_, u'\\', u'\\', u'\\');
    ReplacePair(scratch_, u'\\', u'0', 0);
    ReplacePair(scratch_, u'\\', u'a', 7);
    ReplacePair(scratch_, u'\\', u'b', 8);
    ReplacePair(scratch_, u'\\', u'f', 12);
    ReplacePair(scratch_, u'\\', u'n', 10);
    ReplacePair(scratch_, u'\\', u'r', 13);
    ReplacePair(scratch_, u'\\', u't', 9);
    ReplacePair(scratch_, u'\\', u'v', 11);
    auto bs = scratch_.find(u'\\');
    if (bs != std::u16string::npos) Fail("不可识别的转义序列:", std::u16string_view(scratch_).substr(bs));
    // The size includes both quotes, so one decoded unit gives 3 and passes. The source '\n' has
    // four units but shrinks to three, while 'ab' stays at four and fails.
    if (scratch_.size() >= 4) {
        std::string m = "char 不可超过一个字节(" + std::to_string(line_) + ")";
        Fail(m.c_str());
    }
    t.type = TokenType::VALUE;
    t.text = String(std::u16string_view(scratch_));
    return q + 1;
}

// Reads a name, then decides whether a following '<' belongs to it. Keywords end at once,
// registered types take the bracketed part directly, and other identifiers must first pass a
// look-ahead, since '<' may be a comparison.
int32_t VKS_TokenParser::ScanName(const Scan& s, int32_t n, Token& t) {
    int32_t e = n + 1;
    while (e < s.len && ((s.cls[s.d[e]] & (kLetter | kDigit)) || s.d[e] == u'_')) ++e;
    std::u16string_view w = s.View(n, e);
    const NameInfo& name = Name(w);
    t.text = name.text;
    t.type = name.kind;
    if (name.kind == TokenType::KEYWORD) return e;

    // Blanks are skipped in b, not e, so a name that turns out not to be generic still ends right
    // after its last unit.
    int32_t b = e;
    while (b < s.len && s.d[b] == u' ') ++b;
    bool generic = b < s.len && s.d[b] == u'<';

    if (name.kind == TokenType::TYPE) {
        if (!generic) return e;
        // A generic type name: everything up to the matching '>', blanks dropped. A
        // statement stop first means no generic name; what lay between is dropped.
        std::u16string collected(w);
        int32_t depth = 0;
        // Depth tracks nesting: in A<B<C>> it runs 1, 2, 1, 0 and the token ends at the last '>'.
        // On a stop unit that unit's own index is returned, so it becomes the next token and t
        // keeps the bare name.
        for (int32_t i = b; i < s.len; ++i) {
            char16_t c = s.d[i];
            if (c == u';' || c == u'(' || c == u'{') return i;
            if (c == u' ') continue;
            collected += c;
            if (c == u'<') {
                ++depth;
            } else if (c == u'>' && --depth == 0) {
                // A registered full spelling supplies its shared text; otherwise a new string is
                // made. The kind is TYPE in both cases.
                const String* known = types_.Find(collected);
                t.text = known ? *known : String(std::u16string_view(collected));
                return i + 1;
            }
        }
        return s.len;
    }

    if (generic) {
        std::u16string collected(w);
        int32_t end = 0;
        // On failure the name stands alone and '<' is scanned again as an operator. In i < n; the
        // look-ahead reads n, meets ';' and gives up, leaving a comparison.
        if (GenericLookAhead(s, b, collected, end)) {
            const String* known = types_.Find(collected);
            t.type = known ? TokenType::TYPE : TokenType::IDENTIFIER;
            t.text = known ? *known : String(std::u16string_view(collected));
            return end;
        }
    }
    return e;
}

// Tries to read a bracketed list of names and commas starting at '<'. On success collected holds
// the joined spelling and end the index past the closing '>'; on failure the caller must discard
// both. Nested generics recurse through GetToken and ScanName: for A<B<int>> the inner call yields
// B<int> and the outer loop adds the last '>'.
bool VKS_TokenParser::GenericLookAhead(const Scan& s, int32_t i, std::u16string& collected, int32_t& end) {
    int32_t depth = 0;
    for (;;) {
        if (exhausted_) return false;
        // Each pass of the loop costs one step from both budgets, and nested calls draw on the
        // same counters. Once either runs out, exhausted_ makes the enclosing look-aheads fail too
        // instead of each trying further.
        if (--budget_ < 0 || --parseBudget_ < 0) {
            exhausted_ = true;
            return false;
        }
        if (i >= s.len) return false;
        char16_t c = s.d[i];
        if (c == u'<') {
            collected += u'<';
            ++depth;
            ++i;
            continue;
        }
        if (c == u'>') {
            ++i;
            if (--depth == 0) {
                collected += u'>';
                end = i;
                return true;
            }
            continue;
        }
        Token nested;
        int32_t r = GetToken(s, FindStart(s, i, false), nested);
        // A nested name whose look-ahead ran out still comes back as a plain identifier with a
        // valid index, so the flag has to be tested as well as r.
        if (r < 0 || exhausted_) return false;
        if (nested.type != TokenType::IDENTIFIER && nested.type != TokenType::TYPE &&
            nested.text.View() != u",")
            return false;
        collected += nested.text.View();
        i = r;
    }
}

int32_t VKS_TokenParser::ScanNumber(const Scan& s, int32_t n, Token& t) {
    auto digits = [&](int32_t i) {
        while (i < s.len && (s.cls[s.d[i]] & kNumber)) ++i;
        return i;
    };
    int32_t e;
    if (s.d[n] == u'0' && n + 1 < s.len && s.d[n + 1] == u'x') {
        e = digits(n + 2);
    } else {
        // Takes digits, an optional point with more digits, then an optional f, so 1.5f is one
        // VALUE token. The text is kept as written and not converted.
        e = digits(n + 1);
        if (e < s.len && s.d[e] == u'.') e = digits(e + 1);
        if (e < s.len && s.d[e] == u'f') ++e;
    }
    t.type = TokenType::VALUE;
    t.text = Intern(s.View(n, e));
    return e;
}

// Takes over for units such as '$' that no other branch of GetToken accepts. It yields an UNKNOWN
// token instead of throwing, so the parse goes on.
int32_t VKS_TokenParser::ScanUnknown(const Scan& s, int32_t n, Token& t) {
    int32_t e = n + 1;
    while (e < s.len - 1 && !IsSpace(s.cls, s.d[e])) ++e;
    t.type = TokenType::UNKNOWN;
    t.text = Intern(s.View(n, e));
    return e;
}

// Joins or retags tokens using up to three already in the list. It has to see tokens in source
// order, because each decision relies on the final kinds of the earlier ones.
void VKS_TokenParser::AddMerged(std::vector<Token>& list, Token&& t) {
    std::size_t n = list.size();
    auto isText = [](const Token& k, std::u16string_view text) { return k.text.View() == text; };

    if (t.type == TokenType::IDENTIFIER && n >= 2 && isText(list[n - 1], u".") &&
        list[n - 2].type == TokenType::TYPE) {
        // A dotted name that is a registered type keyword is one type token.
        std::u16string joined(list[n - 2].text.View());
        joined += u'.';
        joined += t.text.View();
        // The joined token is a TYPE again, so A.B.C folds step by step when A, A.B and A.B.C are
        // all registered.
        if (const String* known = types_.Find(joined)) {
            // Built before the resize, which destroys the tokens it reads. The merged token keeps
            // the position and line of its first part.
            Token merged(*known, list[n - 2].pos, list[n - 2].line, TokenType::TYPE);
            list.resize(n - 2);
            list.push_back(std::move(merged));
            return;
        }
    }
    // Catches what GenericLookAhead refuses: in Foo<int > the blank makes it read '>' as an
    // ordinary token and fail. Foo, <, int and > then arrive one by one and become the identifier
    // Foo<int> here.
    if (t.type == TokenType::PUNCTUATION && isText(t, u">") && n >= 3 && list[n - 1].type == TokenType::TYPE &&
        list[n - 2].type == TokenType::PUNCTUATION && isText(list[n - 2], u"<") &&
        list[n - 3].type == TokenType::IDENTIFIER) {
        // Name<Type> written with blanks: a generic method name.
        std::u16string joined(list[n - 3].text.View());
        joined += u'<';
        joined += list[n - 1].text.View();
        joined += u'>';
        Token merged(String(std::u16string_view(joined)), list[n - 3].pos, list[n - 3].line,
                     TokenType::IDENTIFIER);
        list.resize(n - 3);
        list.push_back(std::move(merged));
        return;
    }
    // In x.string the last token becomes an identifier, and in int string the second one does.
    // Retagged tokens count as identifiers for whatever follows them.
    if (t.type == TokenType::TYPE && n >= 2 && isText(list[n - 1], u".") &&
        (list[n - 2].type == TokenType::TYPE || list[n - 2].type == TokenType::IDENTIFIER)) {
        t.type = TokenType::IDENTIFIER;  // a member whose name equals a type keyword
    } else if (t.type == TokenType::TYPE && n >= 1 && list[n - 1].type == TokenType::TYPE) {
        t.type = TokenType::IDENTIFIER;  // a declared name that equals a type keyword
    }
    list.push_back(std::move(t));
}

// ---------------------------------------------------------------------------------------------
// Token-list record

void VKS_TokenParser::SaveTokenList(const std::vector<Token>& tokens, std::vector<uint8_t>& out) {
    if (tokens.size() > static_cast<std::size_t>(kMaxRecordCount)) TooComplex();

    std::unordered_map<String, uint32_t, StringHash> index;
    std::vector<const String*> texts;
    std::vector<uint32_t> entries;
    entries.reserve(tokens.size());
    int32_t maxLine = 0;
    for (const Token& t : tokens) {
        // Texts are numbered in order of first appearance. The pointers in texts refer into the
        // caller's tokens, which stay unmodified during the call.
        auto [it, added] = index.try_emplace(t.text, static_cast<uint32_t>(texts.size()));
        if (added) texts.push_back(&t.text);
        int32_t type = static_cast<int32_t>(t.type);
        if (type < 0 || type > 0xFF) TooComplex();  // the kind has 8 bits in an entry
        // The text index sits above the low 8 bits that hold the kind: text 3 with kind 2 is
        // stored as 770.
        entries.push_back((it->second << 8) + static_cast<uint32_t>(type));
        maxLine = std::max(maxLine, t.line);
    }
    // The u16 fields bound a text's byte length and the line count as well.
    if (maxLine > kMaxRecordCount) TooComplex();

    std::vector<uint8_t> buf;
    buf.reserve(8 + tokens.size() * 8);
    WriteU16LE(buf, static_cast<uint16_t>(tokens.size()));
    // There are never more distinct texts than tokens, so the first size check covers this field
    // too.
    WriteU16LE(buf, static_cast<uint16_t>(texts.size()));
    for (const String* text : texts) {
        std::string utf8 = text->ToUtf8();
        if (utf8.size() > static_cast<std::size_t>(kMaxRecordCount)) TooComplex();
        WriteU16LE(buf, static_cast<uint16_t>(utf8.size()));
        buf.insert(buf.end(), utf8.begin(), utf8.end());
    }
    for (uint32_t e : entries) WriteU32LE(buf, e);

    std::vector<uint16_t> lines;
    for (std::size_t i = 0; i < tokens.size(); ++i)
        while (static_cast<int32_t>(lines.size()) < tokens[i].line) lines.push_back(static_cast<uint16_t>(i));
    WriteU16LE(buf, static_cast<uint16_t>(lines.size()));
    for (uint16_t l : lines) WriteU16LE(buf, l);

    out.insert(out.end(), buf.begin(), buf.end());
}

// Rebuilds tokens from the record with position 0, since positions are not stored. Bad text
// indexes and line ranges past the list raise an exception before any token is returned.
std::vector<Token> VKS_TokenParser::ReadTokenList(VKS_ByteReader& in) {
    uint16_t count = in.ReadU16();
    uint16_t stringCount = in.ReadU16();
    std::vector<String> texts;
    texts.reserve(stringCount);
    for (uint16_t i = 0; i < stringCount; ++i) {
        uint16_t len = in.ReadU16();
        texts.push_back(String::FromUtf8(in.ReadBytes(len)));
    }

    std::vector<Token> tokens;
    tokens.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        uint32_t e = in.ReadU32();
        uint32_t text = e >> 8;
        if (text >= texts.size())
            throw ArgumentOutOfRangeException(String("index"),
                                              String("Index was out of range. Must be non-negative and less "
                                                     "than the size of the collection."));
        tokens.emplace_back(texts[text], 0, 0, static_cast<TokenType>(e & 0xFF));
    }

    if (!in.AtEnd()) {
        uint16_t k = in.ReadU16();
        std::vector<uint16_t> lines(k);
        for (uint16_t& l : lines) l = in.ReadU16();
        // Entry j starts line j+1, which runs to the next entry (the list's end for the
        // last). A range reaching past the list is an index error.
        const uint32_t n = count;
        auto rangeEnd = [&](std::size_t j) { return j + 1 < lines.size() ? uint32_t{lines[j + 1]} : n; };
        // All ranges are checked before painting starts, so the loops below can index tokens and
        // next freely. Empty or backward ranges paint nothing and are not errors.
        for (std::size_t j = 0; j < lines.size(); ++j)
            if (lines[j] < rangeEnd(j) && rangeEnd(j) > n)
                throw ArgumentOutOfRangeException(String("index"),
                                                  String("Index was out of range. Must be non-negative and "
                                                         "less than the size of the collection."));
        // Later entries overwrite earlier ones. Hostile tables may overlap heavily, so
        // paint from the last entry back and skip painted tokens (linear overall).
        std::vector<uint32_t> next(n + 1);
        std::iota(next.begin(), next.end(), 0u);
        auto findFree = [&](uint32_t i) {
            uint32_t r = i;
            while (next[r] != r) r = next[r];
            // Second pass: points each visited slot straight at the result, which keeps later
            // searches over painted stretches short.
            while (next[i] != r) {
                uint32_t up = next[i];
                next[i] = r;
                i = up;
            }
            return r;
        };
        for (std::size_t j = lines.size(); j-- > 0;) {
            uint32_t from = lines[j], to = rangeEnd(j);
            if (from >= to) continue;
            for (uint32_t i = findFree(from); i < to; i = findFree(i)) {
                tokens[i].line = static_cast<int32_t>(j + 1);
                next[i] = i + 1;
            }
        }
    }
    return tokens;
}

// Works on a finished list and changes it only when the first token is UNKNOWN and starts with the
// mark. ScanUnknown glues the mark to what follows, so the mark plus int is one token whose rest
// is parsed again to become a TYPE.
void DropByteOrderMark(IVKS_TokenParser& parser, std::vector<Token>& tokens) {
    if (tokens.empty() || tokens[0].type != TokenType::UNKNOWN || tokens[0].text.Length() == 0 ||
        tokens[0].text[0] != kByteOrderMark)
        return;
    const int32_t line = tokens[0].line;
    const String rest = tokens[0].text.Substring(1);
    std::vector<Token> again;
    try {
        // A mark standing alone leaves again empty, so its token is simply removed.
        if (!rest.IsEmpty()) again = parser.Parse(rest);
    } catch (const Exception&) {
        again = {Token(rest, 0, line, TokenType::UNKNOWN)};   // the compiler reports it
    }
    for (Token& t : again) t.line = line + (t.line > 0 ? t.line - 1 : 0);
    tokens.erase(tokens.begin());
    tokens.insert(tokens.begin(), again.begin(), again.end());
}

}  // namespace gs
