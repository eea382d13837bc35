#pragma once
// The script tokenizer and the packed token-list record.
//
// Parse turns source text into tokens (comments included); positions count UTF-16 code
// units. The record stores every distinct token text once (UTF-8) and each token in four
// bytes; positions are not stored.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/clr/String.h"
#include "script/Token.h"
#include "script/VKS_ByteReader.h"

namespace gs {

// An ordered list of keyword texts with a hashed membership test. Entries are only ever
// appended; duplicates are kept, as in a plain list.
class VKS_KeywordList {
public:
    VKS_KeywordList();
    VKS_KeywordList(std::initializer_list<const char*> utf8);
    VKS_KeywordList(const VKS_KeywordList& o);
    VKS_KeywordList& operator=(const VKS_KeywordList& o);
    ~VKS_KeywordList();

    // One writer at a time (Add locks); readers on other threads never lock on a hit: they
    // read an immutable copy, republished by the first reader that misses after an Add.
    void Add(const String& keyword);
    bool Contains(std::u16string_view text) const { return Find(text) != nullptr; }
    bool Contains(const String& text) const { return Contains(text.View()); }
    // The stored text equal to `text`, or null. Stays valid while the list lives.
    const String* Find(std::u16string_view text) const;

    int32_t Count() const { return static_cast<int32_t>(Current().items.size()); }
    const String& operator[](int32_t i) const { return Current().items.at(static_cast<std::size_t>(i)); }
    const std::vector<String>& Items() const { return Current().items; }
    auto begin() const { return Current().items.begin(); }
    auto end() const { return Current().items.end(); }

private:
    struct Snapshot {
        std::vector<String> items;
        // Views into the (immutable, refcounted) texts held by items.
        std::unordered_map<std::u16string_view, std::size_t> index;
    };
    const Snapshot& Current() const;
    const Snapshot* PublishLocked() const;   // under lock_

    mutable std::mutex lock_;
    std::vector<String> items_;                                // the writer's list, under lock_
    mutable std::atomic<bool> stale_{false};                   // written under lock_
    mutable std::atomic<const Snapshot*> published_{nullptr};
    // Every copy ever published: a reader may still hold an older one.
    mutable std::vector<std::unique_ptr<Snapshot>> kept_;
};

class IVKS_TokenParser {
public:
    virtual ~IVKS_TokenParser() = default;
    virtual VKS_KeywordList& types() = 0;                       // the type keywords; grows
    virtual const VKS_KeywordList& keywords() const = 0;
    virtual std::vector<Token> Parse(const String& text) = 0;
    // Appends one record to `out`; on failure nothing is appended.
    virtual void SaveTokenList(const std::vector<Token>& tokens, std::vector<uint8_t>& out) = 0;
    // Reads one record from the reader's position.
    virtual std::vector<Token> ReadTokenList(VKS_ByteReader& in) = 0;
};

class VKS_TokenParser : public IVKS_TokenParser {
public:
    VKS_TokenParser();

    VKS_KeywordList& types() override { return types_; }
    const VKS_KeywordList& keywords() const override { return keywords_; }
    std::vector<Token> Parse(const String& text) override;
    void SaveTokenList(const std::vector<Token>& tokens, std::vector<uint8_t>& out) override;
    std::vector<Token> ReadTokenList(VKS_ByteReader& in) override;

    // The line counter of the text being parsed (the last parse's final line afterwards).
    int32_t line() const noexcept { return line_; }

    // Units one identifier's generic-name look-ahead may examine, nested look-aheads
    // included. Real generic names need a handful; hostile text ("a<a<a<...") would
    // otherwise make the look-ahead exponential.
    static constexpr int32_t kLookAheadBudget = 256;
    // All look-aheads of one parse together may examine this many units per character of
    // text (plus a floor); past that they give up at once, so hostile text stays linear.
    static constexpr int64_t kParseBudgetPerChar = 16;
    static constexpr int64_t kParseBudgetFloor = 65536;

private:
    struct Scan;  // the text being scanned

    int32_t FindStart(const Scan& s, int32_t pos, bool countLines);
    int32_t GetToken(const Scan& s, int32_t n, Token& t);
    int32_t ScanString(const Scan& s, int32_t n, Token& t);
    int32_t ScanChar(const Scan& s, int32_t n, Token& t);
    int32_t ScanName(const Scan& s, int32_t n, Token& t);
    int32_t ScanNumber(const Scan& s, int32_t n, Token& t);
    int32_t ScanUnknown(const Scan& s, int32_t n, Token& t);
    bool GenericLookAhead(const Scan& s, int32_t lt, std::u16string& collected, int32_t& end);
    // A name's shared text and whether it is a keyword or a type keyword.
    struct NameInfo {
        String text;
        TokenType kind;  // KEYWORD, TYPE or IDENTIFIER
    };
    struct ViewHash {
        std::size_t operator()(std::u16string_view v) const noexcept {
            uint64_t h = 1469598103934665603ull;
            for (char16_t c : v) h = (h ^ c) * 1099511628211ull;
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
    };
    const NameInfo& Name(std::u16string_view text);
    String Intern(std::u16string_view text) { return Name(text).text; }
    void AddMerged(std::vector<Token>& list, Token&& t);

    VKS_KeywordList types_;
    VKS_KeywordList keywords_;
    int32_t line_ = 0;

    // Per-parse state.
    int32_t budget_ = 0;
    int64_t parseBudget_ = 0;
    bool exhausted_ = false;
    std::u16string scratch_;
    // Texts met in this parse; keys view the entry's own text.
    std::unordered_map<std::u16string_view, NameInfo, ViewHash> interned_;
};

// Editors put a byte order mark before the first line of a file.
inline constexpr char16_t kByteOrderMark = 0xFEFF;
// A token list made from text that kept its mark starts with it, alone or glued to what
// followed: drops it, so the list reads as if the mark had been dropped with the text.
void DropByteOrderMark(IVKS_TokenParser& parser, std::vector<Token>& tokens);

}  // namespace gs
