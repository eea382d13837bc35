// Atlas text: pages, regions, and the line-numbered errors of bad files.
#include "SkeletonTestSupport.h"

namespace gs::skeleton::test {
namespace {

TEST(AtlasTest, ReadsPagesAndRegions) {
    auto atlas = HeroAtlas();
    ASSERT_EQ(atlas->pages().size(), 2u);
    EXPECT_EQ(S(atlas->pages()[0]->name), "hero.png");
    EXPECT_EQ(atlas->pages()[1]->width, 16);
    ASSERT_EQ(atlas->regions().size(), 5u);

    auto body = atlas->FindRegion(String("body"));
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->rotate);
    // A turned region is 16 wide on the page and 32 high: its picture is 32 x 16.
    EXPECT_EQ(body->width, 32);
    EXPECT_EQ(body->height, 16);
    EXPECT_EQ(body->originalWidth, 32);
    EXPECT_FLOAT_EQ(body->u, 16.0f / 64);
    EXPECT_FLOAT_EQ(body->u2, 32.0f / 64);
    EXPECT_FLOAT_EQ(body->v2, 1.0f);

    auto sword = atlas->FindRegion(String("sword"));
    EXPECT_EQ(sword->originalWidth, 10);
    EXPECT_EQ(sword->offsetY, 1);
    auto spark = atlas->FindRegion(String("spark"));
    EXPECT_EQ(spark->page, atlas->pages()[1]);
    EXPECT_EQ(spark->index, 0);
    EXPECT_EQ(atlas->FindRegion(String("head"))->index, -1);
    EXPECT_FALSE(atlas->FindRegion(String("nope")));
}

TEST(AtlasTest, BadFilesNameTheLineAndReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"region a\nbounds 0 0 1 1\n", "x.atlas: line 1: region before any page"},
        {"page p\nsize 8 8\nregion a\n", "x.atlas: line 3: region without bounds"},
        {"page p\nregion a\nbounds 0 0 1 1\n", "x.atlas: line 1: page without a size"},
        {"page p\nsize 8 8\n\nregion a\nbounds 4 4 8 1\n", "x.atlas: line 5: region outside its page"},
        {"page p\nsize 8 x\n", "x.atlas: line 2: not a whole number: x"},
        {"page p\nsize 8 99999999999999999999\n", "x.atlas: line 2: number out of range"},
        {"page p\nsize 0 8\n", "x.atlas: line 2: number out of range: 0"},
        {"page p\nsize 8 8\nregion a\nbounds 0 0 1\n", "x.atlas: line 4: bounds needs 4 value(s)"},
        {"page p\nsize 8 8\nregion a\nbounds 0 0 1 1\nsize 4 4\n", "line 5: size belongs to a page"},
        {"page p\nsize 8 8\nregion a\nbounds 0 0 2 2\noriginal 1 1\n", "line 3: picture larger than its original size"},
        {"page p\nsize 8 8\nfilter linear fuzzy\n", "line 3: unknown filter 'fuzzy'"},
        {"page p\nsize 8 8\ncolour red\n", "line 3: unknown key 'colour'"},
        {"page p\nsize 8 8\nregion a\nbounds 0 0 1 1\nrotated yes\n", "line 5: rotated is true or false"},
        {"page\n", "line 1: page without a name"},
    };
    for (const Case& c : cases) {
        std::string err = FormatError([&] { Atlas::Read(c.text, String("x.atlas")); });
        EXPECT_NE(err.find(c.error), std::string::npos) << c.text << " -> " << err;
    }
}

TEST(AtlasTest, OversizedTextIsRefusedUnread) {
    std::string big(Atlas::MaxBytes + 1, '#');
    EXPECT_NE(FormatError([&] { Atlas::Read(big, String("big.atlas")); }).find("big.atlas: line 1: atlas larger than 64 MB"),
              std::string::npos);
}

}  // namespace
}  // namespace gs::skeleton::test
