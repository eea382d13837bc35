/*
 * Turns the JSON text of a skeleton into a SkeletonData, or throws a FormatException at the first
 * thing it can't accept. ReadSkeletonData checks size, scale and nesting, lets the parser build a
 * tree, and hands that tree to a Reader made for the one call. The Reader walks it from bones to
 * animations; names met in earlier sections are kept as index tables that later sections look up,
 * so the order of sections matters. Scope objects keep a Path of the current place for error
 * messages. Attachments come from an AttachmentLoader, either the caller's or one made from an
 * atlas.
 */
#include "platform/skeleton/SkeletonJson.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/clr/Exceptions.h"

namespace gs::skeleton {

namespace {

using Json = nlohmann::json;

// Deepest nesting of arrays and objects, outside strings; stops counting past `limit`.
// Returns the byte offset where the limit was passed, or npos.
std::size_t TooDeepAt(std::string_view s, int limit) {
    // Works on the raw text, so a file nested too deep is refused before any tree is built. With a
    // limit of 2, "[[[" gives 2, the offset of the third bracket. Surplus closing brackets merely
    // lower the count; the parser rejects such text afterwards.
    int depth = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            // Brackets inside strings must not count, so the whole string is skipped. The
            // character after a backslash is jumped over, otherwise an escaped quote would look
            // like the end of the string. An unterminated string runs to the end of the text and
            // both loops stop there.
            for (++i; i < s.size() && s[i] != '"'; ++i)
                if (s[i] == '\\') ++i;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// Where the reader is in the document, kept as a stack and turned into text only for an error.
class Path {
public:
    // One step of the path: an object key when key is set, else an array index. The key is
    // borrowed, so the string must outlive the segment; that is why literals go through
    // Reader::Key and other keys come straight from the parsed tree.
    struct Seg {
        const std::string* key;
        std::size_t index;
    };
    void Push(const std::string& key) { segs_.push_back({&key, 0}); }
    void Push(std::size_t index) { segs_.push_back({nullptr, index}); }
    void Pop() { segs_.pop_back(); }
    // Joins the segments, then the leaf, with dots before names and none before indexes. The keys
    // "bones" and 3 with the leaf "name" give "bones[3].name". A null leaf means the fault is at
    // the current place itself, and with no segments either the text is "(top)".
    std::string Text(const char* leaf) const {
        std::string out;
        for (const Seg& s : segs_) {
            if (s.key) {
                if (!out.empty()) out += '.';
                out += *s.key;
            } else {
                out += '[' + std::to_string(s.index) + ']';
            }
        }
        if (leaf) {
            if (!out.empty()) out += '.';
            out += leaf;
        }
        return out.empty() ? std::string("(top)") : out;
    }

private:
    std::vector<Seg> segs_;
};

// Pushes a segment for the lifetime of a block and pops it on the way out, including when an
// exception unwinds. It must be a named local: a temporary would pop at the end of its own
// statement. Copying is off because a copy would pop twice.
class Scope {
public:
    Scope(Path& p, const std::string& key) : p_(p) { p.Push(key); }
    Scope(Path& p, std::size_t index) : p_(p) { p.Push(index); }
    ~Scope() { p_.Pop(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    Path& p_;
};

// Walks one parsed document. It holds references to the loader and the file name, so both must
// outlive it. Its name tables are filled as it goes and not cleared, so it is good for a single
// Read.
class Reader {
public:
    Reader(AttachmentLoader& loader, float scale, const String& file) : loader_(loader), scale_(scale), file_(file) {}

    // Builds the message as file, path and reason at the moment of the throw, while the Scopes are
    // still in place. Being noreturn, it lets the callers go on as if the tested condition held,
    // without a return of their own.
    [[noreturn]] void Fail(const char* leaf, const std::string& reason) const {
        throw FormatException(String::FromUtf8(file_.ToUtf8() + ": " + path_.Text(leaf) + ": " + reason));
    }

    gs::Ref<SkeletonData> Read(const Json& root) {
        if (!root.is_object()) Fail(nullptr, "a skeleton file is a JSON object");
        data_ = gs::MakeRef<SkeletonData>();
        // These two sizes are stored as written; the reader's scale is not applied to them.
        if (const Json* sk = Member(root, "skeleton", &Json::is_object, "an object")) {
            Scope s(path_, Key("skeleton"));
            data_->width = Num(*sk, "width", 0);
            data_->height = Num(*sk, "height", 0);
        }
        // The order is fixed by what each step looks up: slots name bones, skins name slots and
        // check bone counts, and animations name bones, slots and events. Moving a step ahead of
        // what it needs would turn good names into "unknown" errors.
        ReadBones(root);
        ReadSlots(root);
        ReadSkins(root);
        ReadEvents(root);
        ReadAnimations(root);
        // Hands the result over and leaves data_ empty.
        return std::move(data_);
    }

private:
    // Keys as stable strings, so path segments can point at them.
    const std::string& Key(const char* k) {
        // The table is keyed by the pointer, not by the characters, so one word at two addresses
        // simply gets two entries. References into an unordered_map stay valid when it grows, so
        // segments already on the path are not disturbed by a new key.
        auto it = keys_.find(k);
        if (it == keys_.end()) it = keys_.emplace(k, std::string(k)).first;
        return it->second;
    }

    // Tells absent from wrong: a missing member gives null and the caller skips the section, while
    // a member of another type is an error. An explicit JSON null counts as another type, not as
    // absent.
    const Json* Member(const Json& obj, const char* key, bool (Json::*test)() const noexcept, const char* what) {
        auto it = obj.find(key);
        if (it == obj.end()) return nullptr;
        if (!((*it).*test)()) Fail(key, std::string("must be ") + what);
        return &*it;
    }

    float Float(const Json& v, const char* leaf) const {
        if (!v.is_number()) Fail(leaf, "must be a number");
        double d = v.get<double>();
        // The range is tested on the double because converting a value beyond float's range is
        // undefined. So 1e39 is refused here instead of reaching the cast.
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) Fail(leaf, "number out of range");
        return static_cast<float>(d);
    }
    float Num(const Json& obj, const char* key, float def) const {
        auto it = obj.find(key);
        // The default stands in for a missing member only; a member that is present but not a
        // number fails.
        return it == obj.end() ? def : Float(*it, key);
    }
    float Scaled(float v, const char* leaf) const {
        // Both factors can be finite and the product still overflow: 3e38 at a scale of 2 becomes
        // infinity and is refused.
        float r = v * scale_;
        if (!std::isfinite(r)) Fail(leaf, "number out of range");
        return r;
    }
    // Accepts whole numbers in either spelling, so 3 and 3.0 both give 3 while 3.5 fails. The
    // bounds lo and hi are inclusive and must lie within the int32 range, or the final cast would
    // change the value.
    int32_t Int(const Json& v, const char* leaf, int64_t lo = INT32_MIN, int64_t hi = INT32_MAX) const {
        int64_t n;
        if (v.is_number_integer()) {
            // The parser keeps large positive numbers as unsigned 64-bit; read as signed they
            // would turn negative and could slip past the bounds below.
            if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) Fail(leaf, "number out of range");
            n = v.get<int64_t>();
        } else if (v.is_number_float()) {
            double d = v.get<double>();
            if (!std::isfinite(d)) Fail(leaf, "number out of range");
            if (d != std::floor(d)) Fail(leaf, "must be a whole number");
            // Keeps the cast to int64 defined: the limit of 9e18 lies just inside the int64 range
            // of about 9.22e18.
            if (d < -9e18 || d > 9e18) Fail(leaf, "number out of range");
            n = static_cast<int64_t>(d);
        } else {
            Fail(leaf, "must be a whole number");
        }
        if (n < lo || n > hi) Fail(leaf, "index out of range");
        return static_cast<int32_t>(n);
    }
    int32_t IntAt(const Json& obj, const char* key, int32_t def, int64_t lo = INT32_MIN, int64_t hi = INT32_MAX) const {
        auto it = obj.find(key);
        return it == obj.end() ? def : Int(*it, key, lo, hi);
    }
    String Str(const Json& v, const char* leaf) const {
        if (!v.is_string()) Fail(leaf, "must be a text");
        return String::FromUtf8(v.get_ref<const std::string&>());
    }
    bool Bool(const Json& obj, const char* key, bool def) const {
        auto it = obj.find(key);
        if (it == obj.end()) return def;
        if (!it->is_boolean()) Fail(key, "must be true or false");
        return it->get<bool>();
    }
    // "rrggbb" or "rrggbbaa".
    void Color(const Json& obj, const char* key, float& r, float& g, float& b, float& a) const {
        // When the member is absent the four outputs are left untouched, so callers must have set
        // their defaults beforehand.
        auto it = obj.find(key);
        if (it == obj.end()) return;
        if (!it->is_string()) Fail(key, "must be a colour text");
        const std::string& s = it->get_ref<const std::string&>();
        if (s.size() != 6 && s.size() != 8) Fail(key, "a colour is 6 or 8 hex digits");
        // Digits are gathered here first, so a bad one changes none of the outputs. Alpha starts
        // at 1 and stays so for the six-digit form: "ff8000" gives 1, about 0.502, 0 and 1.
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < s.size(); i += 2) {
            int v = 0;
            for (std::size_t j = i; j < i + 2; ++j) {
                char ch = s[j];
                int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
                if (d < 0) Fail(key, "a colour is 6 or 8 hex digits");
                v = v * 16 + d;
            }
            c[i / 2] = static_cast<float>(v) / 255.0f;
        }
        r = c[0];
        g = c[1];
        b = c[2];
        a = c[3];
    }
    // Reads a list of numbers, each multiplied by factor and checked again, since the product may
    // overflow. An absent list is an error when required and an empty vector otherwise; an empty
    // array passes in both cases, so callers check the length themselves.
    std::vector<float> Floats(const Json& obj, const char* key, bool required, float factor = 1) const {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Fail(key, "missing");
            return {};
        }
        if (!it->is_array()) Fail(key, "must be an array of numbers");
        std::vector<float> out;
        out.reserve(it->size());
        for (const Json& v : *it) {
            float f = Float(v, key) * factor;
            if (!std::isfinite(f)) Fail(key, "number out of range");
            out.push_back(f);
        }
        return out;
    }
    std::vector<int32_t> Ints(const Json& obj, const char* key, bool required, int64_t lo, int64_t hi) const {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Fail(key, "missing");
            return {};
        }
        if (!it->is_array()) Fail(key, "must be an array of whole numbers");
        std::vector<int32_t> out;
        out.reserve(it->size());
        for (const Json& v : *it) out.push_back(Int(v, key, lo, hi));
        return out;
    }
    String Name(const Json& obj) const {
        auto it = obj.find("name");
        if (it == obj.end()) Fail("name", "missing");
        String n = Str(*it, "name");
        if (n.IsEmpty()) Fail("name", "must not be empty");
        return n;
    }

    // ---- bones and slots ----

    void ReadBones(const Json& root) {
        // Fills data_->bones and boneIndex_ together. Each round either adds one bone or throws,
        // so a bone's index equals its position in the vector, and BoneIndex results can be used
        // on it directly.
        const Json* bones = Member(root, "bones", &Json::is_array, "an array");
        if (!bones) return;
        Scope s(path_, Key("bones"));
        for (std::size_t i = 0; i < bones->size(); ++i) {
            Scope si(path_, i);
            const Json& b = (*bones)[i];
            if (!b.is_object()) Fail(nullptr, "a bone is an object");
            String name = Name(b);
            std::string key = name.ToUtf8();
            if (boneIndex_.count(key)) Fail("name", "duplicate bone \"" + key + "\"");
            gs::Ref<BoneData> parent;
            if (auto p = b.find("parent"); p != b.end()) {
                String pn = Str(*p, "parent");
                // A parent has to be listed already, so parents come before their children in
                // data_->bones and no cycle can form. A bone that names itself isn't found either,
                // because its own name is entered at the end of the round.
                auto found = boneIndex_.find(pn.ToUtf8());
                if (found == boneIndex_.end()) {
                    // Runs only once the lookup has failed, to tell a parent listed too late from
                    // one that doesn't exist.
                    for (std::size_t j = i + 1; j < bones->size(); ++j) {
                        const Json& later = (*bones)[j];
                        if (later.is_object())
                            if (auto ln = later.find("name"); ln != later.end() && ln->is_string() && *ln == *p)
                                Fail("parent", "parent \"" + pn.ToUtf8() + "\" comes after its child");
                    }
                    Fail("parent", "unknown bone \"" + pn.ToUtf8() + "\"");
                }
                parent = data_->bones[static_cast<std::size_t>(found->second)];
            }
            auto bd = gs::MakeRef<BoneData>(static_cast<int32_t>(i), name, parent);
            // Lengths and positions take the reader's scale; rotation and the scale factors are
            // independent of the unit and are kept as written.
            bd->length = Scaled(Num(b, "length", 0), "length");
            bd->x = Scaled(Num(b, "x", 0), "x");
            bd->y = Scaled(Num(b, "y", 0), "y");
            bd->rotation = Num(b, "rotation", 0);
            bd->scaleX = Num(b, "scaleX", 1);
            bd->scaleY = Num(b, "scaleY", 1);
            boneIndex_.emplace(std::move(key), static_cast<int32_t>(i));
            data_->bones.push_back(std::move(bd));
        }
    }

    void ReadSlots(const Json& root) {
        const Json* slots = Member(root, "slots", &Json::is_array, "an array");
        if (!slots) return;
        Scope s(path_, Key("slots"));
        for (std::size_t i = 0; i < slots->size(); ++i) {
            Scope si(path_, i);
            const Json& sl = (*slots)[i];
            if (!sl.is_object()) Fail(nullptr, "a slot is an object");
            String name = Name(sl);
            std::string key = name.ToUtf8();
            if (slotIndex_.count(key)) Fail("name", "duplicate slot \"" + key + "\"");
            auto bn = sl.find("bone");
            if (bn == sl.end()) Fail("bone", "missing");
            // Slots without a bone are refused, so the index is valid for data_->bones here. As
            // with bones, a slot's index equals its position in data_->slots.
            int32_t bone = BoneIndex(*bn, "bone");
            auto sd = gs::MakeRef<SlotData>(static_cast<int32_t>(i), name, data_->bones[static_cast<std::size_t>(bone)]);
            Color(sl, "color", sd->r, sd->g, sd->b, sd->a);
            // A null attachment is treated like a missing one: the slot keeps the attachment name
            // it was created with.
            if (auto a = sl.find("attachment"); a != sl.end() && !a->is_null()) sd->attachmentName = Str(*a, "attachment");
            sd->additiveBlending = Bool(sl, "additive", false);
            slotIndex_.emplace(std::move(key), static_cast<int32_t>(i));
            data_->slots.push_back(std::move(sd));
        }
    }

    int32_t BoneIndex(const Json& v, const char* leaf) const {
        if (!v.is_string()) Fail(leaf, "must be a bone name");
        auto it = boneIndex_.find(v.get_ref<const std::string&>());
        if (it == boneIndex_.end()) Fail(leaf, "unknown bone \"" + v.get_ref<const std::string&>() + "\"");
        return it->second;
    }
    // Skins and slot timelines pass a null leaf, because there the slot name is itself the last
    // key on the path; draw order passes "slot", the member the name was read from.
    int32_t SlotIndex(const std::string& name, const char* leaf) const {
        auto it = slotIndex_.find(name);
        if (it == slotIndex_.end()) Fail(leaf, "unknown slot \"" + name + "\"");
        return it->second;
    }

    // ---- skins ----

    void ReadSkins(const Json& root) {
        const Json* skins = Member(root, "skins", &Json::is_object, "an object");
        if (!skins) return;
        Scope s(path_, Key("skins"));
        // The parsed object is sorted by key, so skins are added in name order and not in file
        // order. The same goes for events and animations. Keys in it are unique, so no duplicate
        // check like the one for bones is needed.
        for (auto it = skins->begin(); it != skins->end(); ++it) {
            Scope sk(path_, it.key());
            if (!it->is_object()) Fail(nullptr, "a skin is an object of slots");
            auto skin = gs::MakeRef<Skin>(String::FromUtf8(it.key()));
            for (auto st = it->begin(); st != it->end(); ++st) {
                Scope ss(path_, st.key());
                int32_t slot = SlotIndex(st.key(), nullptr);
                if (!st->is_object()) Fail(nullptr, "a skin's slot is an object of attachments");
                for (auto at = st->begin(); at != st->end(); ++at) {
                    Scope sa(path_, at.key());
                    if (!at->is_object()) Fail(nullptr, "an attachment is an object");
                    String key = String::FromUtf8(at.key());
                    // A null result means the loader made no attachment for this entry. It is then
                    // left out of the skin without an error.
                    if (gs::Ref<Attachment> a = ReadAttachment(*at, *skin, key)) skin->AddAttachment(slot, key, std::move(a));
                }
            }
            // Has to come before the move below, which gives the skin away. Without a skin named
            // "default", defaultSkin is not set here.
            if (skin->name == String("default")) data_->defaultSkin = skin;
            data_->skins.push_back(std::move(skin));
        }
    }

    void CheckIndexes(const std::vector<int32_t>& v, std::size_t count, const char* leaf) const {
        for (int32_t i : v)
            if (i < 0 || static_cast<std::size_t>(i) >= count) Fail(leaf, "index out of range");
    }

    gs::Ref<Attachment> ReadAttachment(const Json& m, Skin& skin, const String& key) {
        // The attachment's own name defaults to its key in the skin. The loader gets both the name
        // and the path, with a null path pointer when the file gives none, so it can tell a
        // missing path from an empty one.
        String name = key;
        if (auto n = m.find("name"); n != m.end()) name = Str(*n, "name");
        String pathText;
        const String* path = nullptr;
        if (auto p = m.find("path"); p != m.end()) {
            pathText = Str(*p, "path");
            path = &pathText;
        }
        // A missing type means a region; any other kind has to be named.
        std::string type = "region";
        if (auto t = m.find("type"); t != m.end()) {
            if (!t->is_string()) Fail("type", "must be a text");
            type = t->get<std::string>();
        }
        try {
            if (type == "region") {
                gs::Ref<RegionAttachment> a = loader_.NewRegionAttachment(skin, name, path);
                if (!a) return nullptr;
                a->x = Scaled(Num(m, "x", 0), "x");
                a->y = Scaled(Num(m, "y", 0), "y");
                a->rotation = Num(m, "rotation", 0);
                a->scaleX = Num(m, "scaleX", 1);
                a->scaleY = Num(m, "scaleY", 1);
                a->width = Scaled(Num(m, "width", 32), "width");
                a->height = Scaled(Num(m, "height", 32), "height");
                Color(m, "color", a->r, a->g, a->b, a->a);
                // Keep this order: the fields from the file, then the loader's Placed, then the
                // update. Placed gets a filled attachment, and the update runs on whatever the
                // file and the loader have set.
                loader_.Placed(*a);
                a->UpdateOffset();
                return a;
            }
            if (type == "mesh") {
                gs::Ref<MeshAttachment> a = loader_.NewMeshAttachment(skin, name, path);
                if (!a) return nullptr;
                // The factor scales the coordinates while they are read. The halved length is the
                // vertex count that the UVs, triangles and hull are checked against.
                a->vertices = Floats(m, "vertices", true, scale_);
                if (a->vertices.size() % 2) Fail("vertices", "needs x, y pairs");
                std::size_t n = a->vertices.size() / 2;
                ReadMeshRest(m, n, a->regionUVs, a->triangles, a->edges, a->hullLength, a->width, a->height);
                Color(m, "color", a->r, a->g, a->b, a->a);
                loader_.Placed(*a);
                a->UpdateUVs();
                return a;
            }
            if (type == "skinnedmesh") {
                gs::Ref<SkinnedMeshAttachment> a = loader_.NewSkinnedMeshAttachment(skin, name, path);
                if (!a) return nullptr;
                // Read without a factor because the list mixes counts, bone indexes, coordinates
                // and weights; scaling them all would spoil the indexes. The coordinates are
                // scaled one by one below.
                std::vector<float> raw = Floats(m, "vertices", true);
                std::size_t n = 0, i = 0, boneCount = data_->bones.size();
                // Each vertex is a bone count followed by four numbers per bone: index, x, y,
                // weight. At a scale of 0.5, the list 2, 0, 10, 4, 0.75, 3, -4, 2, 0.25 is one
                // vertex: bones gets 2, 0, 3 and weights gets 5, 2, 0.75, -2, 1, 0.25.
                while (i < raw.size()) {
                    float c = raw[i++];
                    // Compared as floats: casting an out-of-range float is undefined (1e30 became 0).
                    if (c < 1 || c != std::floor(c) || c > static_cast<float>(boneCount))
                        Fail("vertices", "bone count out of range");
                    auto bones = static_cast<std::size_t>(c);
                    // Checked before the inner loop so that it can read four values per bone
                    // without running past the end.
                    if (raw.size() - i < bones * 4) Fail("vertices", "ends inside a vertex");
                    a->bones.push_back(static_cast<int32_t>(bones));
                    for (std::size_t b = 0; b < bones; ++b, i += 4) {
                        float bi = raw[i];
                        if (bi < 0 || bi != std::floor(bi) || bi >= static_cast<float>(boneCount))
                            Fail("vertices", "index out of range");
                        a->bones.push_back(static_cast<int32_t>(bi));
                        a->weights.push_back(Scaled(raw[i + 1], "vertices"));
                        a->weights.push_back(Scaled(raw[i + 2], "vertices"));
                        a->weights.push_back(raw[i + 3]);
                    }
                    // Vertices are counted here because the length of the list doesn't tell: each
                    // may have a different number of bones.
                    ++n;
                }
                ReadMeshRest(m, n, a->regionUVs, a->triangles, a->edges, a->hullLength, a->width, a->height);
                Color(m, "color", a->r, a->g, a->b, a->a);
                loader_.Placed(*a);
                a->UpdateUVs();
                return a;
            }
            if (type == "boundingbox") {
                gs::Ref<BoundingBoxAttachment> a = loader_.NewBoundingBoxAttachment(skin, name);
                if (!a) return nullptr;
                a->vertices = Floats(m, "vertices", true, scale_);
                if (a->vertices.size() % 2) Fail("vertices", "needs x, y pairs");
                loader_.Placed(*a);
                return a;
            }
        } catch (const FormatException& e) {
            // The loader's own faults (a missing region) get the place they were met.
            std::string msg = e.Message().ToUtf8();
            // Errors from Fail already start with the file name and pass on unchanged. Others come
            // from the loader without a place, and get the file and the attachment's path put in
            // front. No Scope is opened inside the try, so the path still names this attachment.
            if (msg.rfind(file_.ToUtf8() + ": ", 0) == 0) throw;
            Fail(nullptr, msg);
        }
        Fail("type", "unknown attachment type \"" + type + "\"");
    }

    // The part shared by both mesh kinds, where n is the vertex count found by the caller. With n
    // = 4 there must be 8 UV numbers, triangle indexes run from 0 to 3, and hull may be 0 to 4.
    // Width and height are optional whole numbers, not negative, and are scaled.
    void ReadMeshRest(const Json& m, std::size_t n, std::vector<float>& regionUVs, std::vector<int32_t>& triangles,
                      std::vector<int32_t>& edges, int32_t& hull, float& width, float& height) {
        regionUVs = Floats(m, "uvs", true);
        if (regionUVs.size() != n * 2) Fail("uvs", "needs one pair per vertex");
        triangles = Ints(m, "triangles", true, INT32_MIN, INT32_MAX);
        if (triangles.size() % 3) Fail("triangles", "needs three indexes per triangle");
        CheckIndexes(triangles, n, "triangles");
        edges = Ints(m, "edges", false, INT32_MIN, INT32_MAX);
        CheckIndexes(edges, n, "edges");
        hull = IntAt(m, "hull", 0, 0, static_cast<int64_t>(n));
        width = Scaled(static_cast<float>(IntAt(m, "width", 0, 0, INT32_MAX)), "width");
        height = Scaled(static_cast<float>(IntAt(m, "height", 0, 0, INT32_MAX)), "height");
    }

    // ---- events ----

    void ReadEvents(const Json& root) {
        const Json* events = Member(root, "events", &Json::is_object, "an object");
        if (!events) return;
        Scope s(path_, Key("events"));
        for (auto it = events->begin(); it != events->end(); ++it) {
            Scope se(path_, it.key());
            if (!it->is_object()) Fail(nullptr, "an event is an object");
            auto e = gs::MakeRef<EventData>(String::FromUtf8(it.key()));
            e->intValue = IntAt(*it, "int", 0);
            e->floatValue = Num(*it, "float", 0);
            if (auto str = it->find("string"); str != it->end()) e->stringValue = Str(*str, "string");
            // The table stores a plain pointer. It stays valid because data_->events holds the
            // event, and it must be taken before the move on the next line.
            eventIndex_.emplace(it.key(), e.Get());
            data_->events.push_back(std::move(e));
        }
    }

    // ---- animations ----

    void ReadAnimations(const Json& root) {
        const Json* anims = Member(root, "animations", &Json::is_object, "an object");
        if (!anims) return;
        Scope s(path_, Key("animations"));
        for (auto it = anims->begin(); it != anims->end(); ++it) {
            Scope sa(path_, it.key());
            if (!it->is_object()) Fail(nullptr, "an animation is an object");
            ReadAnimation(String::FromUtf8(it.key()), *it);
        }
    }

    // The key arrays of one timeline: objects with ascending "time".
    const Json& Keys(const Json& v) {
        // Checks a whole timeline first and returns the same array, so the loops that follow can
        // read times without testing them again. Equal times are allowed: 0, 0.5, 0.5 passes and
        // 0, 0.5, 0.2 fails. A key without a time counts as 0, so it fails after any later time.
        if (!v.is_array()) Fail(nullptr, "a timeline is an array of keys");
        float last = 0;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const Json& k = v[i];
            Scope sk(path_, i);
            if (!k.is_object()) Fail(nullptr, "a key is an object");
            float t = Num(k, "time", 0);
            if (t < 0) Fail("time", "negative time");
            if (i > 0 && t < last) Fail("time", "key times out of order");
            last = t;
        }
        return v;
    }

    void Curve(CurveTimeline& tl, std::size_t frame, const Json& key) const {
        auto c = key.find("curve");
        // Nothing is set for a linear or missing curve; the frame keeps what the timeline was
        // created with.
        if (c == key.end() || (c->is_string() && *c == "linear")) return;
        if (c->is_string() && *c == "stepped") {
            tl.SetStepped(frame);
            return;
        }
        if (!c->is_array() || c->size() != 4) Fail("curve", "\"linear\", \"stepped\" or four numbers");
        float v[4];
        for (std::size_t i = 0; i < 4; ++i) v[i] = Float((*c)[i], "curve");
        // The four numbers are two control points as x, y, x, y. Only the x values are limited:
        // within 0..1 the curve never runs backwards in time, while y may go outside for an
        // overshoot.
        if (v[0] < 0 || v[0] > 1 || v[2] < 0 || v[2] > 1) Fail("curve", "control x out of 0..1");
        tl.SetCurve(frame, v[0], v[1], v[2], v[3]);
    }

    void ReadAnimation(String name, const Json& m) {
        std::vector<std::unique_ptr<Timeline>> timelines;
        if (const Json* bones = Member(m, "bones", &Json::is_object, "an object")) {
            Scope sb(path_, Key("bones"));
            for (auto it = bones->begin(); it != bones->end(); ++it) {
                Scope sn(path_, it.key());
                auto found = boneIndex_.find(it.key());
                if (found == boneIndex_.end()) Fail(nullptr, "unknown bone \"" + it.key() + "\"");
                if (!it->is_object()) Fail(nullptr, "a bone's timelines are an object");
                for (auto tl = it->begin(); tl != it->end(); ++tl) {
                    Scope st(path_, tl.key());
                    const std::string& kind = tl.key();
                    if (kind != "rotate" && kind != "translate" && kind != "scale")
                        Fail(nullptr, "unknown bone timeline \"" + kind + "\"");
                    const Json& keys = Keys(*tl);
                    // An empty array is legal and adds no timeline, so those created here have at
                    // least one key.
                    if (keys.empty()) continue;
                    if (kind == "rotate") {
                        auto t = std::make_unique<RotateTimeline>(keys.size());
                        t->boneIndex = found->second;
                        for (std::size_t i = 0; i < keys.size(); ++i) {
                            Scope sk(path_, i);
                            t->times[i] = Num(keys[i], "time", 0);
                            t->angles[i] = Num(keys[i], "angle", 0);
                            Curve(*t, i, keys[i]);
                        }
                        timelines.push_back(std::move(t));
                    } else if (kind == "translate" || kind == "scale") {
                        bool isScale = kind == "scale";
                        std::unique_ptr<TranslateTimeline> t;
                        if (isScale) t = std::make_unique<ScaleTimeline>(keys.size());
                        else t = std::make_unique<TranslateTimeline>(keys.size());
                        t->boneIndex = found->second;
                        // A missing axis means no change: 1 for scale, 0 for translate. At a
                        // reader scale of 0.5, a translate key with only x = 10 gives 5 and 0,
                        // while a scale key with only x = 2 gives 2 and 1, because only
                        // translation is a distance.
                        float def = isScale ? 1.0f : 0.0f;
                        for (std::size_t i = 0; i < keys.size(); ++i) {
                            Scope sk(path_, i);
                            t->times[i] = Num(keys[i], "time", 0);
                            t->xs[i] = Num(keys[i], "x", def);
                            t->ys[i] = Num(keys[i], "y", def);
                            if (!isScale) {
                                t->xs[i] = Scaled(t->xs[i], "x");
                                t->ys[i] = Scaled(t->ys[i], "y");
                            }
                            Curve(*t, i, keys[i]);
                        }
                        timelines.push_back(std::move(t));
                    } else {
                        Fail(nullptr, "unknown bone timeline \"" + kind + "\"");
                    }
                }
            }
        }
        if (const Json* slots = Member(m, "slots", &Json::is_object, "an object")) {
            Scope ss(path_, Key("slots"));
            for (auto it = slots->begin(); it != slots->end(); ++it) {
                Scope sn(path_, it.key());
                int32_t slot = SlotIndex(it.key(), nullptr);
                if (!it->is_object()) Fail(nullptr, "a slot's timelines are an object");
                for (auto tl = it->begin(); tl != it->end(); ++tl) {
                    Scope st(path_, tl.key());
                    if (tl.key() != "color" && tl.key() != "attachment")
                        Fail(nullptr, "unknown slot timeline \"" + tl.key() + "\"");
                    const Json& keys = Keys(*tl);
                    if (keys.empty()) continue;
                    if (tl.key() == "color") {
                        auto t = std::make_unique<ColorTimeline>(keys.size());
                        t->slotIndex = slot;
                        for (std::size_t i = 0; i < keys.size(); ++i) {
                            Scope sk(path_, i);
                            t->times[i] = Num(keys[i], "time", 0);
                            // Four floats per key, so key 2 fills entries 8 to 11. They are set to
                            // opaque white first because Color leaves them alone when the key has
                            // no colour.
                            float* c = &t->colors[i * 4];
                            c[0] = c[1] = c[2] = c[3] = 1;
                            Color(keys[i], "color", c[0], c[1], c[2], c[3]);
                            Curve(*t, i, keys[i]);
                        }
                        timelines.push_back(std::move(t));
                    } else if (tl.key() == "attachment") {
                        auto t = std::make_unique<AttachmentTimeline>(keys.size());
                        t->slotIndex = slot;
                        for (std::size_t i = 0; i < keys.size(); ++i) {
                            Scope sk(path_, i);
                            t->times[i] = Num(keys[i], "time", 0);
                            // A missing or null name is accepted and leaves this key's entry as
                            // the timeline created it.
                            if (auto n = keys[i].find("name"); n != keys[i].end() && !n->is_null())
                                t->names[i] = Str(*n, "name");
                        }
                        timelines.push_back(std::move(t));
                    } else {
                        Fail(nullptr, "unknown slot timeline \"" + tl.key() + "\"");
                    }
                }
            }
        }
        if (const Json* events = Member(m, "events", &Json::is_array, "an array")) {
            Scope se(path_, Key("events"));
            const Json& keys = Keys(*events);
            if (!keys.empty()) {
                auto t = std::make_unique<EventTimeline>();
                for (std::size_t i = 0; i < keys.size(); ++i) {
                    Scope sk(path_, i);
                    const Json& k = keys[i];
                    auto n = k.find("name");
                    if (n == k.end()) Fail("name", "missing");
                    if (!n->is_string()) Fail("name", "must be a text");
                    auto found = eventIndex_.find(n->get_ref<const std::string&>());
                    if (found == eventIndex_.end()) Fail("name", "unknown event \"" + n->get<std::string>() + "\"");
                    auto e = gs::MakeRef<Event>(gs::Ref<EventData>(found->second));
                    e->time = Num(k, "time", 0);
                    // Values missing from the key fall back to those of the event's definition. If
                    // the definition has int 3, a key without "int" gets 3, and a key with "int" 0
                    // gets 0.
                    e->intValue = IntAt(k, "int", found->second->intValue);
                    e->floatValue = Num(k, "float", found->second->floatValue);
                    e->stringValue = found->second->stringValue;
                    if (auto s = k.find("string"); s != k.end()) e->stringValue = Str(*s, "string");
                    t->events.push_back(std::move(e));
                }
                timelines.push_back(std::move(t));
            }
        }
        if (const Json* order = Member(m, "drawOrder", &Json::is_array, "an array")) {
            Scope so(path_, Key("drawOrder"));
            const Json& keys = Keys(*order);
            if (!keys.empty()) {
                auto t = std::make_unique<DrawOrderTimeline>(keys.size());
                for (std::size_t i = 0; i < keys.size(); ++i) {
                    Scope sk(path_, i);
                    t->times[i] = Num(keys[i], "time", 0);
                    t->orders[i] = DrawOrder(keys[i]);
                }
                timelines.push_back(std::move(t));
            }
        }
        float duration = 0;
        // The animation lasts as long as its longest timeline. One without timelines is still
        // added, with a duration of 0.
        for (const auto& t : timelines) duration = std::max(duration, t->Duration());
        data_->animations.push_back(gs::MakeRef<Animation>(std::move(name), std::move(timelines), duration));
    }

    // Slot order from offsets of moved slots; the others keep their relative order.
    std::vector<int32_t> DrawOrder(const Json& key) {
        auto offs = key.find("offsets");
        // No offsets gives an empty list, which differs from an empty array: that one goes through
        // the code below and gives the plain order 0, 1, 2 and so on.
        if (offs == key.end() || offs->is_null()) return {};
        if (!offs->is_array()) Fail("offsets", "must be an array");
        const std::size_t n = data_->slots.size();
        // With five slots and slot 1 moved by +2, order[3] becomes 1 and unchanged collects 0, 2,
        // 3, 4. Filling the free places from the back gives 0, 2, 3, 1, 4. The value -1 marks a
        // place not taken yet.
        std::vector<int32_t> order(n, -1), unchanged;
        unchanged.reserve(n);
        std::size_t original = 0;
        // Opened after the type test, whose message already adds "offsets" as its leaf; opened
        // earlier, the word would appear twice.
        Scope so(path_, Key("offsets"));
        for (std::size_t i = 0; i < offs->size(); ++i) {
            Scope si(path_, i);
            const Json& o = (*offs)[i];
            if (!o.is_object()) Fail(nullptr, "an offset is an object");
            auto sn = o.find("slot");
            if (sn == o.end() || !sn->is_string()) Fail("slot", "must be a slot name");
            auto slot = static_cast<std::size_t>(SlotIndex(sn->get<std::string>(), "slot"));
            // original is the next slot not yet dealt with. Entries must name slots in rising
            // order, so a slot named twice is caught here too, because original has already moved
            // past it.
            if (slot < original) Fail("slot", "offsets must follow slot order");
            while (original < slot) unchanged.push_back(static_cast<int32_t>(original++));
            int32_t off = IntAt(o, "offset", 0, -static_cast<int64_t>(n), static_cast<int64_t>(n));
            int64_t target = static_cast<int64_t>(original) + off;
            if (target < 0 || target >= static_cast<int64_t>(n)) Fail("offset", "index out of range");
            if (order[static_cast<std::size_t>(target)] != -1) Fail("offset", "two slots moved to one place");
            order[static_cast<std::size_t>(target)] = static_cast<int32_t>(original++);
        }
        while (original < n) unchanged.push_back(static_cast<int32_t>(original++));
        // Each moved slot takes one place and is missing from unchanged, so there are exactly as
        // many free places as slots left and back() is never called on an empty list. Going
        // backwards with pop_back keeps their relative order.
        for (std::size_t i = n; i-- > 0;)
            if (order[i] == -1) {
                order[i] = unchanged.back();
                unchanged.pop_back();
            }
        return order;
    }

    AttachmentLoader& loader_;
    float scale_;
    const String& file_;
    Path path_;
    gs::Ref<SkeletonData> data_;
    // Names as UTF-8 to positions in data_->bones and data_->slots.
    std::unordered_map<std::string, int32_t> boneIndex_, slotIndex_;
    std::unordered_map<std::string, EventData*> eventIndex_;
    std::unordered_map<const char*, std::string> keys_;
};

}  // namespace

// Makes and owns an atlas loader. loader_ is taken from ownLoader_, which therefore has to be
// initialised first; members are initialised in the order the class declares them, not in the
// order written here.
SkeletonJson::SkeletonJson(std::shared_ptr<const Atlas> atlas)
    : ownLoader_(std::make_unique<AtlasAttachmentLoader>(std::move(atlas))), loader_(ownLoader_.get()) {}

// The loader is borrowed and must outlive this reader.
SkeletonJson::SkeletonJson(AttachmentLoader& loader) : loader_(&loader) {}

gs::Ref<SkeletonData> SkeletonJson::ReadSkeletonData(std::string_view text, const String& fileName) {
    const std::string file = fileName.ToUtf8();
    auto fail = [&](const std::string& reason) { throw FormatException(String::FromUtf8(file + ": " + reason)); };
    // The cheapest test comes first, so an oversized text is neither scanned nor parsed.
    if (text.size() > MaxBytes) fail("(top): skeleton file larger than 64 MB");
    if (!std::isfinite(scale)) fail("(top): the reader's scale is not a number");
    if (std::size_t at = TooDeepAt(text, MaxDepth); at != std::string_view::npos)
        fail("byte " + std::to_string(at) + ": nested deeper than " + std::to_string(MaxDepth) + " levels");
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        if (what.rfind("parse error at ", 0) == 0) what = what.substr(15);
        fail(what);
    } catch (const Json::exception& e) {
        // A number too large for a double: the parser names the token, not where it is.
        std::string what = e.what(), token;
        // Takes the text between the first and last quote in the message, so '1e999' gives 1e999.
        // The place reported is the first one where that text occurs in the file.
        if (auto a = what.find('\''), b = what.rfind('\''); a != std::string::npos && b > a) token = what.substr(a + 1, b - a - 1);
        std::size_t at = token.empty() ? std::string_view::npos : text.find(token);
        if (at == std::string_view::npos) fail("number out of range");
        std::size_t line = 1, col = 1;
        for (std::size_t i = 0; i < at; ++i, ++col)
            if (text[i] == '\n') ++line, col = 0;
        fail("line " + std::to_string(line) + ", column " + std::to_string(col) + ": number out of range: " + token);
    }
    gs::Ref<SkeletonData> data = Reader(*loader_, scale, fileName).Read(root);
    // The data is named after the file, without folder and last extension: "chars/hero.v2.json"
    // gives "hero.v2". Both kinds of slash are accepted, and a leading dot is not taken for an
    // extension, so ".json" stays whole.
    std::string stem = file;
    if (auto slash = stem.find_last_of("/\\"); slash != std::string::npos) stem = stem.substr(slash + 1);
    if (auto dot = stem.rfind('.'); dot != std::string::npos && dot > 0) stem = stem.substr(0, dot);
    data->name = String::FromUtf8(stem);
    return data;
}

}  // namespace gs::skeleton
