/*
 * Parses a text atlas into pages and regions with texture coordinates. Read checks the size and
 * hands the text to the reader, whose Run goes over the lines once: each line is a key and its
 * values, a page line opens a page, a region line opens a region on it, and later keys fill in
 * whichever is open. Regions wait in a pending list until the text ends; they are then checked
 * against their pages and completed. Errors throw with file and line, so no partly read atlas is
 * returned.
 */
#include "platform/skeleton/Atlas.h"

#include <charconv>
#include <string>

#include "platform/clr/Exceptions.h"

namespace gs::skeleton {

namespace {

// Largest page side and region coordinate we accept; keeps every sum in int32.
constexpr int64_t MaxPixels = 1 << 24;

// '\r' counts as blank, so text with CRLF line ends reads the same.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A run of blanks separates just once, so no word is empty and a blank text gives an empty list.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsBlank(s[i])) ++i;
        std::size_t j = i;
        while (j < s.size() && !IsBlank(s[j])) ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

class AtlasReader {
public:
    // Keeps a view and a reference, not copies, so both arguments must outlive the reader.
    AtlasReader(std::string_view text, const String& file) : text_(text), file_(file) {}

    [[noreturn]] void Fail(int line, const std::string& reason) const {
        throw FormatException(String::FromUtf8(file_.ToUtf8() + ": line " + std::to_string(line) + ": " + reason));
    }

    // from_chars takes no leading blank or plus and stops at the first foreign character, so 12px
    // and 1.5 fail on the end pointer. Parsing goes to 64 bits first, which lets a value beyond
    // int32_t meet the range test; lo and hi must fit int32_t for the cast to be exact.
    int32_t Int(int line, std::string_view w, int64_t lo, int64_t hi) const {
        int64_t v = 0;
        auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        if (ec == std::errc::result_out_of_range) Fail(line, "number out of range: " + std::string(w));
        if (ec != std::errc() || p != w.data() + w.size()) Fail(line, "not a whole number: " + std::string(w));
        if (v < lo || v > hi) Fail(line, "number out of range: " + std::string(w));
        return static_cast<int32_t>(v);
    }

    struct PendingRegion {
        AtlasRegion region;
        int line = 0, boundsLine = 0;
        // Sides as they lie on the page. -1 means no bounds line yet, which the text can't produce
        // as that key accepts only 0 and up.
        int32_t bw = -1, bh = -1;
        bool hasOriginal = false;
    };

    void Run(Atlas& atlas, std::vector<std::shared_ptr<const AtlasPage>>& pages,
             std::vector<std::shared_ptr<const AtlasRegion>>& regions) {
        (void)atlas;
        std::shared_ptr<AtlasPage> page;
        // This list and pageSized run parallel to pages, one item per page, for the size check at
        // the end.
        std::vector<int> pageLines;
        std::vector<bool> pageSized;
        // Completed after the loop, because rotated, original and offset may come before or after
        // bounds.
        std::vector<PendingRegion> pending;
        PendingRegion* cur = nullptr;
        int line = 0;
        std::size_t pos = 0;
        // The <= gives the text after the last newline a turn, even when empty; pos then becomes
        // size + 1 and the loop ends.
        while (pos <= text_.size()) {
            std::size_t end = text_.find('\n', pos);
            if (end == std::string_view::npos) end = text_.size();
            std::string_view raw = Trim(text_.substr(pos, end - pos));
            pos = end + 1;
            ++line;
            if (raw.empty() || raw.front() == '#') continue;
            std::size_t cut = 0;
            while (cut < raw.size() && !IsBlank(raw[cut])) ++cut;
            std::string_view key = raw.substr(0, cut);
            std::string_view rest = Trim(raw.substr(cut));
            std::vector<std::string_view> args = Words(rest);
            auto want = [&](std::size_t n) {
                if (args.size() != n) Fail(line, std::string(key) + " needs " + std::to_string(n) + " value(s)");
            };
            if (key == "page") {
                // Names take the whole rest of the line, not single words, so they may contain
                // blanks.
                if (rest.empty()) Fail(line, "page without a name");
                page = std::make_shared<AtlasPage>();
                page->name = String::FromUtf8(rest);
                pages.push_back(page);
                pageLines.push_back(line);
                pageSized.push_back(false);
                cur = nullptr;
            } else if (key == "region") {
                if (!page) Fail(line, "region before any page");
                if (rest.empty()) Fail(line, "region without a name");
                pending.emplace_back();
                // Growing the vector may move its items, so cur is taken again after each
                // insertion and never kept across one.
                cur = &pending.back();
                cur->region.name = String::FromUtf8(rest);
                cur->region.page = page;
                cur->line = line;
            } else if (key == "size" || key == "format" || key == "filter" || key == "wrap") {
                if (!page) Fail(line, std::string(key) + " before any page");
                // Page keys must come before the page's first region; a new page line resets cur.
                if (cur) Fail(line, std::string(key) + " belongs to a page, not to a region");
                if (key == "size") {
                    want(2);
                    page->width = Int(line, args[0], 1, MaxPixels);
                    page->height = Int(line, args[1], 1, MaxPixels);
                    pageSized.back() = true;
                } else if (key == "format") {
                    want(1);
                    page->format = ParseFormat(line, args[0]);
                } else if (key == "filter") {
                    want(2);
                    page->minFilter = ParseFilter(line, args[0]);
                    page->magFilter = ParseFilter(line, args[1]);
                } else {
                    want(2);
                    page->uWrap = ParseWrap(line, args[0]);
                    page->vWrap = ParseWrap(line, args[1]);
                }
            } else if (key == "bounds" || key == "rotated" || key == "original" || key == "offset" || key == "index") {
                if (!cur) Fail(line, std::string(key) + " outside a region");
                AtlasRegion& r = cur->region;
                if (key == "bounds") {
                    want(4);
                    r.x = Int(line, args[0], 0, MaxPixels);
                    r.y = Int(line, args[1], 0, MaxPixels);
                    cur->bw = Int(line, args[2], 0, MaxPixels);
                    cur->bh = Int(line, args[3], 0, MaxPixels);
                    cur->boundsLine = line;
                } else if (key == "rotated") {
                    want(1);
                    if (args[0] == "true") r.rotate = true;
                    else if (args[0] == "false") r.rotate = false;
                    else Fail(line, "rotated is true or false, not " + std::string(args[0]));
                } else if (key == "original") {
                    want(2);
                    r.originalWidth = Int(line, args[0], 0, MaxPixels);
                    r.originalHeight = Int(line, args[1], 0, MaxPixels);
                    cur->hasOriginal = true;
                } else if (key == "offset") {
                    want(2);
                    r.offsetX = Int(line, args[0], 0, MaxPixels);
                    r.offsetY = Int(line, args[1], 0, MaxPixels);
                } else {
                    want(1);
                    r.index = Int(line, args[0], -1, INT32_MAX);
                }
            } else {
                Fail(line, "unknown key '" + std::string(key) + "'");
            }
        }
        // Must run before the divisions by the page sides below: a size line guarantees that both
        // are at least 1.
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (!pageSized[i]) Fail(pageLines[i], "page without a size");
        regions.reserve(pending.size());
        for (PendingRegion& p : pending) {
            AtlasRegion& r = p.region;
            if (p.bw < 0) Fail(p.line, "region without bounds");
            const AtlasPage& pg = *r.page;
            if (r.x + p.bw > pg.width || r.y + p.bh > pg.height) Fail(p.boundsLine, "region outside its page");
            // Bounds are sides on the page, while width and height are those of the upright
            // picture: a rotated region with bounds of 20 by 50 becomes 50 wide and 20 high.
            r.width = r.rotate ? p.bh : p.bw;
            r.height = r.rotate ? p.bw : p.bh;
            // Without an original line the picture is its own original, so an offset above 0 then
            // fails the next check.
            if (!p.hasOriginal) {
                r.originalWidth = r.width;
                r.originalHeight = r.height;
            }
            if (r.offsetX + r.width > r.originalWidth || r.offsetY + r.height > r.originalHeight)
                Fail(p.line, "picture larger than its original size");
            // Coordinates use the unturned page sides: x 64 and bw 32 on a page 256 wide give u
            // 0.25 and u2 0.375.
            r.u = static_cast<float>(r.x) / static_cast<float>(pg.width);
            r.v = static_cast<float>(r.y) / static_cast<float>(pg.height);
            r.u2 = static_cast<float>(r.x + p.bw) / static_cast<float>(pg.width);
            r.v2 = static_cast<float>(r.y + p.bh) / static_cast<float>(pg.height);
            // Moves the region out of the pending list, so r must not be read after this.
            regions.push_back(std::make_shared<const AtlasRegion>(std::move(r)));
        }
    }

private:
    Format ParseFormat(int line, std::string_view w) const {
        static constexpr std::pair<std::string_view, Format> names[] = {
            {"alpha", Format::Alpha},       {"intensity", Format::Intensity}, {"luminancealpha", Format::LuminanceAlpha},
            {"rgb565", Format::RGB565},     {"rgba4444", Format::RGBA4444},   {"rgb888", Format::RGB888},
            {"rgba8888", Format::RGBA8888}};
        // Names match exactly, in lower case. Fail doesn't return, so a word that matches none
        // ends in an exception.
        for (auto& [n, f] : names)
            if (n == w) return f;
        Fail(line, "unknown format '" + std::string(w) + "'");
    }
    TextureFilter ParseFilter(int line, std::string_view w) const {
        if (w == "nearest") return TextureFilter::Nearest;
        if (w == "linear") return TextureFilter::Linear;
        if (w == "mipmap") return TextureFilter::MipMap;
        Fail(line, "unknown filter '" + std::string(w) + "'");
    }
    TextureWrap ParseWrap(int line, std::string_view w) const {
        if (w == "clamp") return TextureWrap::Clamp;
        if (w == "repeat") return TextureWrap::Repeat;
        Fail(line, "unknown wrap '" + std::string(w) + "'");
    }

    std::string_view text_;
    const String& file_;
};

}  // namespace

std::shared_ptr<const Atlas> Atlas::Read(std::string_view text, const String& fileName) {
    if (text.size() > MaxBytes)
        throw FormatException(String::FromUtf8(fileName.ToUtf8() + ": line 1: atlas larger than 64 MB"));
    // A leading UTF-8 byte order mark would otherwise stick to the first key and make it unknown.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    auto atlas = std::make_shared<Atlas>();
    AtlasReader(text, fileName).Run(*atlas, atlas->pages_, atlas->regions_);
    return atlas;
}

// Scans in text order, so of several regions with one name the first is returned.
std::shared_ptr<const AtlasRegion> Atlas::FindRegion(const String& name) const {
    for (const auto& r : regions_)
        if (r->name == name) return r;
    return nullptr;
}

}  // namespace gs::skeleton
