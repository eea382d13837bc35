/*
 * Builds the packed content folder from the source folder in one pass and collects faults in a
 * list instead of stopping at the first. Run() goes through the source areas in turn; their steps
 * check or transform files and hand the final bytes to Put(), the one place that writes output.
 * Put() also records its targets in made_, and RemoveStale() deletes packed files missing from
 * that record, so it has to run last. Equal sources must give equal bytes, which is why listings
 * are sorted, archive times are constant and the carrier's seeds come from its text.
 */
#include "ContentPack.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>
#include <zip.h>
#include <zlib.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "net/PacketAES.h"

namespace gs::contentpack {

namespace fs = std::filesystem;

namespace {

const char* const kCategories[] = {"Cs", "Csv", "Interface", "Image", "Sound", "Buff", "Actor", "Effect"};

// Changes ASCII letters only, whatever the locale; the bytes of other UTF-8 letters pass through.
// Login_BG becomes login_bg.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

bool ReadAll(const fs::path& p, Bytes& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

std::string AsText(const Bytes& b) { return std::string(b.begin(), b.end()); }
Bytes AsBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Regular files under a folder, sorted, hidden and editor leftovers skipped.
std::vector<fs::path> FilesIn(const fs::path& dir, bool recursive) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    auto take = [&](const fs::directory_entry& e) {
        const std::string n = e.path().filename().string();
        if (!e.is_regular_file(ec) || n.empty() || n[0] == '.' || n.back() == '~') return;
        out.push_back(e.path());
    };
    if (recursive)
        for (const auto& e : fs::recursive_directory_iterator(dir, ec)) take(e);
    else
        for (const auto& e : fs::directory_iterator(dir, ec)) take(e);
    // Directory iteration has no fixed order. Sorting fixes the order of manifest entries and
    // archive members, without which Put() could see changed bytes for unchanged sources.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<fs::path> FoldersIn(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_directory(ec) && e.path().filename().string()[0] != '.') out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

uint32_t Crc32(const Bytes& b) {
    return static_cast<uint32_t>(crc32(0, b.data(), static_cast<uInt>(b.size())));
}

// Holds the state of a single run: the result, the targets produced and the bundle names taken.
// Pack() makes a new one per call.
class Packer {
public:
    explicit Packer(const PackOptions& o) : o_(o) {}

    PackResult Run() {
        std::error_code ec;
        if (!fs::is_directory(o_.source, ec)) {
            r_.errors.push_back("no content folder " + o_.source.string());
            return r_;
        }
        Resources();
        Tables();
        Scenes();
        Boot();
        Bundles();
        Plain("img");
        Plain("web");
        // A source that failed to read or check never reached Put(), so its earlier output is
        // absent from made_ and would be deleted here as stale. With an error in the list the old
        // files stay.
        if (r_.errors.empty()) RemoveStale();
        return r_;
    }

private:
    void Error(const std::string& e) { r_.errors.push_back(e); }

    // Writes when the bytes differ from the file there.
    void Put(const fs::path& rel, const Bytes& bytes) {
        const fs::path target = o_.out / rel;
        // Recorded before the comparison, so an unchanged file counts as produced too. The
        // normalised spelling has to match the one RemoveStale() builds for the paths it finds.
        made_.insert(target.lexically_normal().string());
        Bytes old;
        std::error_code ec;
        if (fs::exists(target, ec) && ReadAll(target, old) && old == bytes) {
            ++r_.unchanged;
            return;
        }
        fs::create_directories(target.parent_path(), ec);
        // The bytes go to a neighbour file that is then renamed over the target, so a reader does
        // not meet a half-written file. A .part file left by a failed run is not in made_, and the
        // next clean run removes it.
        const fs::path tmp = target.string() + ".part";
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!out) {
                Error("cannot write " + tmp.string());
                return;
            }
        }
        fs::rename(tmp, target, ec);
        if (ec) {
            Error("cannot write " + target.string() + ": " + ec.message());
            return;
        }
        ++r_.written;
    }

    bool Read(const fs::path& p, Bytes& out) {
        if (ReadAll(p, out)) return true;
        Error("cannot read " + p.string());
        return false;
    }

    bool CheckJson(const fs::path& p, const Bytes& b) {
        // With exceptions switched off, a parse fault gives a discarded value. The tree serves
        // this test only; the source bytes are packed as they stand.
        const auto j = nlohmann::json::parse(b.begin(), b.end(), nullptr, false);
        if (!j.is_discarded()) return true;
        Error(p.string() + ": not well-formed JSON");
        return false;
    }

    void Resources() {
        const fs::path dir = o_.source / "resources";
        for (const fs::path& f : FilesIn(dir, true)) {
            Bytes b;
            if (!Read(f, b)) continue;
            if (f.extension() == ".prefab" && !CheckJson(f, b)) continue;
            Put(fs::path("resources") / fs::relative(f, dir), b);
        }
    }

    // The four tables go both into the Csv bundle and the built-in "CSV/" folder, so the
    // login screen has its texts before anything is downloaded.
    void Tables() {
        std::vector<std::pair<std::string, Bytes>> files;
        nlohmann::json assets = nlohmann::json::array();
        for (const fs::path& f : FilesIn(o_.source / "tables", false)) {
            if (f.extension() != ".csv") continue;
            Bytes b;
            if (!Read(f, b)) continue;
            std::string table = f.stem().string();
            // "#name TABLE" on the first line: the table's name when the file is named otherwise.
            static const std::string kName = "#name ";
            // A file starting "#name Skill" becomes table Skill, stored as Skill.csv, and the
            // packed text begins at the second line.
            if (b.size() > kName.size() && std::equal(kName.begin(), kName.end(), b.begin())) {
                auto eol = std::find(b.begin(), b.end(), uint8_t('\n'));
                table = std::string(b.begin() + static_cast<std::ptrdiff_t>(kName.size()), eol);
                if (!table.empty() && table.back() == '\r') table.pop_back();
                // Without a line break the name line is the whole file: eol is then the end, and
                // stepping past it would be invalid.
                b.erase(b.begin(), eol == b.end() ? eol : eol + 1);
                // The name becomes a file name in two places, so path separators, colons and dots
                // are refused.
                if (table.empty() || table.find_first_of("/\\:.") != std::string::npos) {
                    Error(f.string() + ": '#name' needs a plain table name");
                    continue;
                }
            }
            const std::string file = table + ".csv";
            Put(fs::path("resources") / "CSV" / file, b);
            assets.push_back({{"name", Lower(table)}, {"kind", "text"}, {"file", file}});
            files.emplace_back(file, std::move(b));
        }
        if (files.empty()) return;
        files.emplace_back("manifest.json", AsBytes(nlohmann::json{{"assets", assets}}.dump(1)));
        Put(fs::path("ab") / "Csv" / "tables.ab", MakeZip(files));
    }

    void Scenes() {
        for (const fs::path& f : FilesIn(o_.source / "scenes", false)) {
            if (f.extension() != ".json") continue;
            Bytes b;
            if (!Read(f, b) || !CheckJson(f, b)) continue;
            Put(fs::path("scenes") / f.filename(), b);
        }
    }

    void Boot() {
        const fs::path script = o_.source / "boot" / "TestBgMap.cs";
        std::error_code ec;
        if (!fs::exists(script, ec)) return;
        Bytes text;
        if (!Read(script, text)) return;
        Bytes picture;
        const fs::path pic = o_.source / "boot" / "MainScene.jpg";
        if (fs::exists(pic, ec)) {
            if (!Read(pic, picture)) return;
        } else {
            picture = PlaceholderPicture();
        }
        // Seeds from the text, so a re-pack of the same text gives the same file.
        const uint32_t crc = Crc32(text);
        // The seeds are the two lowest bytes of the CRC: 0x12345678 gives a = 0x78 and b = 0x56.
        Put(fs::path("streaming") / "Login" / "MainScene.jpg",
            MakeCarrier(picture, AsText(text), static_cast<uint8_t>(crc), static_cast<uint8_t>(crc >> 8)));
    }

    void Bundles() {
        const fs::path root = o_.source / "bundles";
        for (const fs::path& cat : FoldersIn(root)) {
            const std::string c = cat.filename().string();
            if (std::find_if(std::begin(kCategories), std::end(kCategories), [&](const char* k) { return c == k; }) ==
                std::end(kCategories)) {
                Error(cat.string() + ": not a bundle category");
                continue;
            }
            for (const fs::path& b : FoldersIn(cat)) Bundle(c, b);
        }
    }

    // Turns one folder into one archive. A file that fails is reported and skipped while the loop
    // goes on, so one run can name several faults.
    void Bundle(const std::string& category, const fs::path& dir) {
        const std::string bundleName = dir.filename().string() + ".ab";
        // The second member is false when the name is taken: Image/icons and Effect/icons would
        // both become icons.ab.
        if (!names_.insert(bundleName).second) {
            Error(dir.string() + ": a bundle named " + bundleName + " exists already (names are shared by all categories)");
            return;
        }
        std::vector<std::pair<std::string, Bytes>> files;
        nlohmann::json assets = nlohmann::json::array();
        std::set<std::string> assetNames;
        const std::vector<fs::path> list = FilesIn(dir, false);
        auto has = [&](const fs::path& p) { return std::find(list.begin(), list.end(), p) != list.end(); };
        for (const fs::path& f : list) {
            const std::string ext = Lower(f.extension().string());
            const std::string file = f.filename().string();
            std::string name = Lower(f.stem().string());
            Bytes b;
            if (!Read(f, b)) continue;
            nlohmann::json a;
            if (file == "ObfuscationMaps.txt") {
                Bytes maps;
                std::string err;
                if (!MakeObfuscationMaps(AsText(b), o_.secret, maps, err)) {
                    Error(f.string() + ": " + err);
                    continue;
                }
                a = {{"name", "obfuscationmaps"}, {"kind", "text"}, {"file", "ObfuscationMaps.bytes"}};
                files.emplace_back("ObfuscationMaps.bytes", std::move(maps));
            } else if (ext == ".atlas") {
                // An atlas is not an asset by itself. Its partner adds both files under a single
                // manifest entry: hero.json and hero.atlas become one skeleton named hero.
                if (!has(fs::path(f).replace_extension(".json"))) Error(f.string() + ": an atlas without its skeleton .json");
                continue;   // packed with its skeleton
            } else if (ext == ".json" && has(fs::path(f).replace_extension(".atlas"))) {
                if (!CheckJson(f, b)) continue;
                const fs::path atlas = fs::path(f).replace_extension(".atlas");
                Bytes ab;
                if (!Read(atlas, ab)) continue;
                a = {{"name", name}, {"kind", "skeleton"}, {"file", file}, {"atlas", atlas.filename().string()}};
                files.emplace_back(file, std::move(b));
                files.emplace_back(atlas.filename().string(), std::move(ab));
            } else {
                const char* kind = "text";
                if (ext == ".prefab") {
                    if (!CheckJson(f, b)) continue;
                    kind = "template";
                } else if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") {
                    kind = "texture";
                } else if (ext == ".wav" || ext == ".ogg" || ext == ".mp3") {
                    kind = "audio";
                }
                a = {{"name", name}, {"kind", kind}, {"file", file}};
                files.emplace_back(file, std::move(b));
            }
            // Names lose their extension and case, so Icon.png and icon.wav collide on icon, and
            // the second is refused.
            if (!assetNames.insert(a["name"].get<std::string>()).second) {
                Error(f.string() + ": a second asset named " + a["name"].get<std::string>() + " in the bundle");
                continue;
            }
            assets.push_back(std::move(a));
        }
        if (assets.empty()) {
            Error(dir.string() + ": an empty bundle");
            return;
        }
        files.emplace_back("manifest.json", AsBytes(nlohmann::json{{"assets", assets}}.dump(1)));
        Put(fs::path("ab") / category / bundleName, MakeZip(files));
    }

    void Plain(const char* folder) {
        for (const fs::path& f : FilesIn(o_.source / folder, false)) {
            Bytes b;
            if (Read(f, b)) Put(fs::path(folder) / f.filename(), b);
        }
    }

    // Packed files whose source went away.
    void RemoveStale() {
        std::error_code ec;
        for (const char* top : {"resources", "scenes", "streaming", "ab", "img", "web"}) {
            const fs::path dir = o_.out / top;
            if (!fs::is_directory(dir, ec)) continue;
            // Collected first and removed afterwards, because deleting entries under a running
            // directory iterator leaves open what it visits next. Emptied folders are kept.
            std::vector<fs::path> gone;
            for (const auto& e : fs::recursive_directory_iterator(dir, ec))
                if (e.is_regular_file(ec) && !made_.count(e.path().lexically_normal().string())) gone.push_back(e.path());
            for (const fs::path& p : gone)
                if (fs::remove(p, ec)) ++r_.removed;
        }
    }

    PackOptions o_;
    PackResult r_;
    std::set<std::string> made_;
    std::set<std::string> names_;
};

}  // namespace

// Even positions add the second seed plus one and then raise it; odd positions add the first seed
// minus one and then lower it, in bytes that wrap at 256. With a = 5 and b = 2, "ABCD" (65, 66,
// 67, 68) becomes 68, 70, 71, 71. To undo it, a reader walks the text from its start with both
// seeds.
Bytes MakeCarrier(const Bytes& picture, const std::string& text, uint8_t a, uint8_t b) {
    Bytes out = picture;
    const auto offset = static_cast<uint32_t>(out.size());
    uint8_t sa = a, sb = b;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        if (i % 2 == 0) {
            out.push_back(static_cast<uint8_t>(c + sb + 1));
            ++sb;
        } else {
            out.push_back(static_cast<uint8_t>(c + sa - 1));
            --sa;
        }
    }
    // The trailer has a fixed length of 4 + 1 + 1 + 10 bytes, so it can be found from the end of
    // the file, and its offset then leads to the text. A picture of 1000 bytes gives 0, 0, 3, 232.
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(offset >> s));
    // The starting seeds are stored, not sa and sb, which the loop has moved on.
    out.push_back(a);
    out.push_back(b);
    out.resize(out.size() + 10, 0);
    return out;
}

Bytes PlaceholderPicture() {
    constexpr int w = 32, h = 20;
    // Three bytes per pixel. The gradient below peaks at 60 + 4 * 31 + 2 * 19 + 10 * 2 = 242 and
    // so stays inside a byte.
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 3));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) px[static_cast<size_t>((y * w + x) * 3 + c)] = static_cast<uint8_t>(60 + 4 * x + 2 * y + 10 * c);
    Bytes out;
    stbi_write_jpg_to_func(
        [](void* ctx, void* data, int size) {
            auto* o = static_cast<Bytes*>(ctx);
            o->insert(o->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, w, h, 3, px.data(), 90);
    return out;
}

// Parses the whole text before touching out, so a failure leaves out as it was and sets only
// error. A section may be opened again further down; its new entries are added to the earlier
// ones.
bool MakeObfuscationMaps(const std::string& source, uint32_t secret, Bytes& out, std::string& error) {
    std::string sections[8];
    int current = -1;
    std::istringstream in(source);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() == 3 && line[0] == '[' && line[2] == ']') {
            if (line[1] < '0' || line[1] > '7') {
                error = "line " + std::to_string(lineNo) + ": sections are [0] to [7]";
                return false;
            }
            current = line[1] - '0';
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        if (current < 0) {
            error = "line " + std::to_string(lineNo) + ": an entry before the first section";
            return false;
        }
        if (std::count(line.begin(), line.end(), '=') != 1) {
            error = "line " + std::to_string(lineNo) + ": an entry is name=key with one '='";
            return false;
        }
        sections[current] += line + "\n";
    }
    // The first 32 bytes hold eight section sizes of four bytes each, lowest byte first; 300
    // becomes 44, 1, 0, 0. The sections follow in order, so a reader finds section k by adding up
    // the sizes before it.
    out.assign(32, 0);
    for (int k = 0; k < 8; ++k) {
        const auto n = static_cast<uint32_t>(sections[k].size());
        for (int i = 0; i < 4; ++i) out[static_cast<size_t>(4 * k + i)] = static_cast<uint8_t>(n >> (8 * i));
        Bytes sec(sections[k].begin(), sections[k].end());
        // Each section is enciphered by itself and in place, so the size noted above holds for the
        // stored bytes too. Empty sections are left out of this step.
        if (!sec.empty()) FileAES::Instance().Encrypt(sec.data(), n, secret);
        out.insert(out.end(), sec.begin(), sec.end());
    }
    return true;
}

Bytes MakeZip(const std::vector<std::pair<std::string, Bytes>>& files) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
    // zip_close() gives up the archive's hold on the source. The extra reference keeps the
    // finished bytes readable until zip_source_free() below.
    zip_source_keep(out);
    zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &err);
    for (const auto& [name, data] : files) {
        // libzip does not copy this buffer and reads it during zip_close(), so the data in files
        // must stay alive and unmoved until then.
        zip_source_t* s = zip_source_buffer(za, data.data(), data.size(), 0);
        const zip_int64_t idx = zip_file_add(za, name.c_str(), s, ZIP_FL_OVERWRITE);
        // Entries made from memory would otherwise carry the time of packing, and Put() would find
        // the archive changed on later runs.
        if (idx >= 0) zip_file_set_mtime(za, static_cast<zip_uint64_t>(idx), 315532800 + 86400 * 365 * 20, 0);
    }
    zip_close(za);
    zip_source_open(out);
    zip_source_seek(out, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(out);
    zip_source_seek(out, 0, SEEK_SET);
    Bytes bytes(static_cast<size_t>(size > 0 ? size : 0));
    if (size > 0) zip_source_read(out, bytes.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(out);
    zip_source_free(out);
    zip_error_fini(&err);
    return bytes;
}

PackResult Pack(const PackOptions& options) { return Packer(options).Run(); }

}  // namespace gs::contentpack
