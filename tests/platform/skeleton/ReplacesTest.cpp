// Replacement strings: what they map, what they refuse, and how a replaced attachment is
// placed while the skeleton file is read.
#include "SkeletonTestSupport.h"
#include "platform/skeleton/Replaces.h"

namespace gs::skeleton::test {
namespace {

struct MapCase {
    const char* text;
    int entries;       // -1: no map at all
    bool error;
};

TEST(ReplacesTest, StringsMapGroupsOfSixAndStopAtTheFirstBadGroup) {
    const MapCase cases[] = {
        {"", -1, false},
        {"a,b,1,1,0,0", 1, false},
        {"a,b,1,1,0", -1, false},                     // 5 fields
        {"a,b,1,1,0,0,c", -1, false},                 // 7 fields
        {",,,,,", 0, true},                           // six empty fields: no number
        {"a,b,x,1,0,0,c,d,1,1,0,0", 0, true},         // first group fails: the second is dropped too
        {"a,b,1,1,0,0,c,d,1,y,0,0", 1, true},         // the group before the failing one stays
        {"a,b,1,1,0,0,a,c,2,2,0,0", 1, true},         // an attachment named twice
        {"a,b, 1,1,0,0", 0, true},                    // fields are not trimmed
        {"a,b,1e39,1,0,0", 0, true},                  // beyond a float
        {"a,b,nan,1,0,0", 0, true},
        {"a,b,inf,1,0,0", 0, true},
        {"a,b,--1,1,0,0", 0, true},
        {"a,b,-1.5,+2,3e-1,.5,c,d,1,1,0,0", 2, false},
    };
    for (const MapCase& c : cases) {
        String error;
        auto map = ParseReplaces(String(c.text), &error);
        if (c.entries < 0) {
            EXPECT_FALSE(map) << c.text;
        } else {
            ASSERT_TRUE(map) << c.text;
            EXPECT_EQ(static_cast<int>(map->size()), c.entries) << c.text;
        }
        EXPECT_EQ(!error.IsEmpty(), c.error) << c.text << ": " << S(error);
    }
    auto map = ParseReplaces(String("a,b,-1.5,+2,3e-1,.5"));
    const ReplaceInfo& r = map->at(String("a"));
    EXPECT_EQ(S(r.name), "b");
    EXPECT_FLOAT_EQ(r.scaleX, -1.5f);
    EXPECT_FLOAT_EQ(r.scaleY, 2);
    EXPECT_FLOAT_EQ(r.offsetX, 0.3f);
    EXPECT_FLOAT_EQ(r.offsetY, 0.5f);
}

gs::Ref<SkeletonData> Read(const char* replaces, float scale) {
    ReplaceAttachmentLoader loader(HeroAtlas(), ParseReplaces(String(replaces)));
    SkeletonJson json(loader);
    json.scale = scale;
    return json.ReadSkeletonData(Fixture("hero.json"), String("hero.json"));
}

template <class T>
T* Find(SkeletonData& data, const char* skin, const char* slot, const char* name) {
    Skin* s = data.FindSkin(String(skin));
    return s ? dynamic_cast<T*>(s->GetAttachment(data.FindSlotIndex(String(slot)), String(name))) : nullptr;
}

TEST(ReplacesTest, ReplacedAttachmentsTakeTheRegionScaleAndOffset) {
    gs::Ref<SkeletonData> plain = Read("", 0.5f);
    gs::Ref<SkeletonData> unit = Read("head,head-red,1,1,0,0", 0.5f);
    auto* p = Find<RegionAttachment>(*plain, "default", "head", "head");
    auto* u = Find<RegionAttachment>(*unit, "default", "head", "head");
    ASSERT_TRUE(p && u);
    EXPECT_EQ(S(u->path), "head-red");
    EXPECT_EQ(S(u->region->name), "head-red");
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(u->offset[i], p->offset[i]);   // only the region differs

    // head sits at x 10: × reader scale 0.5, × scaleX 2, + offsetX 3 = 13.
    gs::Ref<SkeletonData> moved = Read("head,head-red,2,3,3,-1,sword,sword,2,3,0,0", 0.5f);
    auto* m = Find<RegionAttachment>(*moved, "default", "head", "head");
    EXPECT_FLOAT_EQ(m->x, 13);
    EXPECT_FLOAT_EQ(m->y, -1);
    EXPECT_FLOAT_EQ(m->width, 16 * 0.5f * 2);
    EXPECT_FLOAT_EQ(m->height, 16 * 0.5f * 3);
    // Mesh: every coordinate × scaleX, no offset; width × scaleX, height × scaleY.
    auto* pm = Find<MeshAttachment>(*plain, "default", "weapon", "sword");
    auto* mm = Find<MeshAttachment>(*moved, "default", "weapon", "sword");
    ASSERT_TRUE(pm && mm);
    ASSERT_EQ(mm->vertices.size(), pm->vertices.size());
    for (std::size_t i = 0; i < pm->vertices.size(); ++i) EXPECT_FLOAT_EQ(mm->vertices[i], pm->vertices[i] * 2);
    EXPECT_FLOAT_EQ(mm->width, pm->width * 2);
    EXPECT_FLOAT_EQ(mm->height, pm->height * 3);

    // An entry's own path wins over the replacement's region; scale and offset still apply.
    gs::Ref<SkeletonData> own = Read("head,sword,2,2,1,0", 1);
    auto* red = Find<RegionAttachment>(*own, "red", "head", "head");
    ASSERT_TRUE(red);
    EXPECT_EQ(S(red->path), "head-red");
    EXPECT_FLOAT_EQ(red->x, 1);
    EXPECT_FLOAT_EQ(red->width, 32);
    EXPECT_EQ(S(Find<RegionAttachment>(*own, "default", "head", "head")->path), "sword");

    // A replacement naming a region the atlas lacks is the file's reading error.
    EXPECT_NE(FormatError([] { Read("body,nowhere,1,1,0,0", 1); }).find("region not found: nowhere"), std::string::npos);
}

}  // namespace
}  // namespace gs::skeleton::test
