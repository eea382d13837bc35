/*
 * Turns a replacement string into a map keyed by attachment name and applies that map while a
 * skeleton's attachments are made. ParseReplaces builds the map once, and the loader afterwards
 * just reads it. The New... methods choose the region path to look up, and Placed later finds the
 * same entry by the attachment's name and adjusts its geometry. With a null map, Find returns
 * null, so paths pass through unchanged and Placed does nothing.
 */
#include "platform/skeleton/Replaces.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace gs::skeleton {

namespace {

// A decimal text as a 32-bit float: optional sign, digits with an optional point, optional
// exponent; the whole field, finite.
bool ReadFloat(const String& field, float& out) {
    std::string text = field.ToUtf8();
    const char* b = text.data();
    const char* e = b + text.size();
    // from_chars does not accept a leading plus, so one is stepped over here.
    if (b != e && *b == '+') ++b;
    if (b == e) return false;
    for (const char* p = b; p != e; ++p) {
        char c = *p;
        // This filter keeps out the words "inf" and "nan", which from_chars would otherwise read
        // as numbers.
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+')) return false;
    }
    double v = 0;
    auto [end, ec] = std::from_chars(b, e, v, std::chars_format::general);
    // The end check refuses a partly read field such as "1.5-2". The bound is the largest finite
    // float, so the cast below stays in range.
    if (ec != std::errc() || end != e || !std::isfinite(v) || std::fabs(v) > 3.4028234663852886e38) return false;
    out = static_cast<float>(v);
    return true;
}

// Empty fields are kept, because the position of a field gives its meaning: "a,,b" yields "a", ""
// and "b".
std::vector<String> SplitComma(const String& s) {
    std::vector<String> out;
    int32_t start = 0;
    for (;;) {
        int32_t comma = s.IndexOf(u',', start);
        if (comma < 0) {
            out.push_back(s.Substring(start));
            return out;
        }
        out.push_back(s.Substring(start, comma - start));
        start = comma + 1;
    }
}

}  // namespace

std::shared_ptr<const ReplaceMap> ParseReplaces(const String& replaces, String* error) {
    if (replaces.IsEmpty()) return nullptr;
    std::vector<String> f = SplitComma(replaces);
    if (f.empty() || f.size() % 6) return nullptr;
    auto map = std::make_shared<ReplaceMap>();
    for (std::size_t i = 0; i < f.size(); i += 6) {
        float v[4];
        for (int k = 0; k < 4; ++k) {
            if (!ReadFloat(f[i + 2 + k], v[k])) {
                // Reports the field's position counted from one: with i = 6 and k = 1 the text is
                // f[9], named as field 10.
                if (error) *error = String("field ") + String(std::to_string(i + 3 + k).c_str()) + String(" is not a number: \"") + f[i + 2 + k] + String("\"");
                return map;
            }
        }
        // Tested before the insert because emplace would silently keep the first entry and report
        // nothing.
        if (map->count(f[i])) {
            if (error) *error = String("attachment named twice: \"") + f[i] + String("\"");
            return map;
        }
        map->emplace(f[i], ReplaceInfo(f[i + 1], v[0], v[1], v[2], v[3]));
    }
    return map;
}

const ReplaceInfo* ReplaceAttachmentLoader::Find(const String& name) const {
    if (!map_) return nullptr;
    auto it = map_->find(name);
    return it == map_->end() ? nullptr : &it->second;
}

// An explicit path wins over the map. Otherwise the result points into the map's own entry, which
// lives as long as the loader holds the map.
const String* ReplaceAttachmentLoader::PathFor(const String& name, const String* path) const {
    if (path) return path;
    const ReplaceInfo* r = Find(name);
    return r ? &r->name : nullptr;
}

gs::Ref<RegionAttachment> ReplaceAttachmentLoader::NewRegionAttachment(Skin& skin, const String& name, const String* path) {
    return AtlasAttachmentLoader::NewRegionAttachment(skin, name, PathFor(name, path));
}

gs::Ref<MeshAttachment> ReplaceAttachmentLoader::NewMeshAttachment(Skin& skin, const String& name, const String* path) {
    return AtlasAttachmentLoader::NewMeshAttachment(skin, name, PathFor(name, path));
}

gs::Ref<SkinnedMeshAttachment> ReplaceAttachmentLoader::NewSkinnedMeshAttachment(Skin& skin, const String& name,
                                                                                 const String* path) {
    return AtlasAttachmentLoader::NewSkinnedMeshAttachment(skin, name, PathFor(name, path));
}

void ReplaceAttachmentLoader::Placed(Attachment& attachment) {
    const ReplaceInfo* r = Find(attachment.name);
    if (!r) return;
    if (auto* a = dynamic_cast<RegionAttachment*>(&attachment)) {
        // Scale comes before offset, so the offset is not scaled: x = 10 with scaleX 2 and offsetX
        // 3 gives 23.
        a->x = a->x * r->scaleX + r->offsetX;
        a->y = a->y * r->scaleY + r->offsetY;
        a->width *= r->scaleX;
        a->height *= r->scaleY;
    } else if (auto* m = dynamic_cast<MeshAttachment*>(&attachment)) {
        for (float& v : m->vertices) v *= r->scaleX;
        m->width *= r->scaleX;
        m->height *= r->scaleY;
    }
}

}  // namespace gs::skeleton
