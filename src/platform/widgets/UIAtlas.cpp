/*
 * Looks up named sprites in an atlas, measures them, and loads and saves the sprite list. Lookups,
 * texture and size first go through Resolve, which follows the replacement chain to the atlas that
 * really supplies the data. Serialize works on this atlas's own fields and does not follow
 * replacements. Loading builds a new list aside and swaps it in whole, so pointers returned
 * earlier by GetSprite must not be kept across a load.
 */
#include "platform/widgets/UIAtlas.h"

#include <cmath>

#include "platform/clr/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Serialize.h"
#include "platform/widgets/UISprite.h"

namespace gs::widgets {

namespace {

// Accepts exactly four finite numbers. The rectangle is assigned only after all four have passed,
// so a failure leaves r untouched.
bool ReadRect(const engine::Json& j, engine::Rect& r) {
    if (!j.is_array() || j.size() != 4) return false;
    float v[4];
    for (size_t i = 0; i < 4; ++i) {
        if (!j[i].is_number()) return false;
        v[i] = j[i].get<float>();
        if (!std::isfinite(v[i])) return false;
    }
    r = {v[0], v[1], v[2], v[3]};
    return true;
}

engine::Json WriteRect(engine::Rect r) { return engine::Json::array({r.x, r.y, r.width, r.height}); }

}  // namespace

const UIAtlas* UIAtlas::Resolve() const {
    // Follow replacements, at most a few steps (a loop of replacements ends here).
    const UIAtlas* a = this;
    // Takes at most eight hops and also stops at an atlas that replaces itself. Two atlases that
    // replace each other end back at the starting one after the eighth hop. The result is never
    // null.
    for (int i = 0; i < 8; ++i) {
        const UIAtlas* r = engine::Alive(a->replacement) ? a->replacement.Get() : nullptr;
        if (!r || r == a) break;
        a = r;
    }
    return a;
}

engine::Texture* UIAtlas::texture() const {
    const UIAtlas* a = Resolve();
    engine::Material* m = engine::Alive(a->spriteMaterial) ? a->spriteMaterial.Get() : nullptr;
    return m ? m->mainTexture() : nullptr;
}

// The first match wins when names are repeated. The pointer refers into the resolved atlas's list
// and is valid only while that list is unchanged.
const AtlasSprite* UIAtlas::GetSprite(const String& name) const {
    if (name.IsEmpty()) return nullptr;
    for (const AtlasSprite& s : Resolve()->spriteList)
        if (s.name == name) return &s;
    return nullptr;
}

std::vector<String> UIAtlas::GetListOfSprites() const {
    std::vector<String> out;
    for (const AtlasSprite& s : Resolve()->spriteList) out.push_back(s.name);
    return out;
}

std::vector<String> UIAtlas::GetListOfSprites(const String& match) const {
    std::vector<String> out;
    for (const AtlasSprite& s : Resolve()->spriteList)
        if (match.IsEmpty() || s.name.Contains(match)) out.push_back(s.name);
    return out;
}

engine::Vector2 UIAtlas::SpritePixelSize(const AtlasSprite& s) const {
    const UIAtlas* a = Resolve();
    float w = s.outer.width, h = s.outer.height;
    // Texture coordinates are fractions, so they are scaled by the texture: a width of 0.25 on a
    // 512 pixel texture gives 128. Without a texture the size is zero.
    if (a->coordinates == Coordinates::TexCoords) {
        engine::Texture* t = texture();
        w *= t ? static_cast<float>(t->width()) : 0;
        h *= t ? static_cast<float>(t->height()) : 0;
    }
    // A zero, negative, infinite or NaN pixel size counts as 1. The absolute values below keep
    // flipped rectangles from giving a negative size.
    float ps = a->pixelSize > 0 && std::isfinite(a->pixelSize) ? a->pixelSize : 1;
    return {std::fabs(w) * ps, std::fabs(h) * ps};
}

void UIAtlas::MarkAsDirty() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return;
    // Compares the atlas each sprite reports with this very object, without resolving either one.
    for (UISprite* s : e->FindObjectsOfType<UISprite>())
        if (s->atlas() == this) s->MarkAsChanged();
}

void UIAtlas::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("coordinates", coordinates);
    io.field("pixelSize", pixelSize);
    io.field("material", spriteMaterial);
    io.field("replacement", replacement);
    if (!io.reading()) {
        engine::Json list = engine::Json::array();
        for (const AtlasSprite& s : spriteList) {
            engine::Json e = {{"name", s.name.ToUtf8()}, {"outer", WriteRect(s.outer)}, {"inner", WriteRect(s.inner)}};
            // Padding is written only when at least one side is not zero; loading without it
            // leaves the zeros of a new sprite.
            if (s.hasPadding())
                e["padding"] = engine::Json::array({s.paddingLeft, s.paddingRight, s.paddingTop, s.paddingBottom});
            list.push_back(std::move(e));
        }
        io.output()["sprites"] = std::move(list);
        return;
    }
    auto it = io.fields().find("sprites");
    // A missing or null list keeps the present sprites, whereas an empty array clears them.
    if (it == io.fields().end() || it->is_null()) return;
    if (!it->is_array()) {
        log::Warning(String("UIAtlas: field \"sprites\" is not a list; kept as it was"));
        return;
    }
    std::vector<AtlasSprite> list;
    size_t index = 0;
    for (const engine::Json& e : *it) {
        AtlasSprite s;
        // The checks run left to right, so the lookups by key happen only on an object that has
        // those keys.
        bool ok = e.is_object() && e.contains("name") && e["name"].is_string() && e.contains("outer") &&
                  ReadRect(e["outer"], s.outer);
        if (ok) {
            s.name = String::FromUtf8(e["name"].get<std::string>());
            if (e.contains("inner") && !ReadRect(e["inner"], s.inner)) ok = false;
            // Without an inner rectangle the sprite has no border: inner equals outer. An inner
            // one that is present but malformed rejects the entry.
            if (!e.contains("inner")) s.inner = s.outer;
            if (e.contains("padding")) {
                // The rectangle only carries four numbers here. For [1, 2, 3, 4], x is left 1, y
                // is right 2, width is top 3 and height is bottom 4.
                engine::Rect p;
                if (ReadRect(e["padding"], p)) {
                    s.paddingLeft = p.x, s.paddingRight = p.y, s.paddingTop = p.width, s.paddingBottom = p.height;
                } else {
                    ok = false;
                }
            }
        }
        if (ok)
            list.push_back(std::move(s));
        else
            log::Warning(String::FromUtf8("UIAtlas: sprite " + std::to_string(index) + " is malformed and was skipped"));
        // Counts skipped entries too, so the number in a warning is the zero-based position in the
        // input.
        ++index;
    }
    spriteList = std::move(list);
}

}  // namespace gs::widgets
