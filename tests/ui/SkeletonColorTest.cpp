#include <fstream>
#include <sstream>

#include "UiTestSupport.h"
#include "platform/skeleton/Skeleton.h"
#include "ui/SkeletonColor.h"

namespace gs::ui::test {
namespace {

using namespace gs::skeleton;

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(GS_SOURCE_DIR) + "/tests/platform/skeleton/fixtures/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SkeletonColorTest : public UiTest {
protected:
    SkeletonAnimation* Hero() {
        asset = gs::Ref<SkeletonAsset>(new SkeletonAsset(String("hero"), Byt(Fixture("hero.json")), Byt(Fixture("hero.atlas"))));
        go = GameObject::Create(String("Hero"));
        auto* a = go->AddComponent<SkeletonAnimation>();
        a->skeletonDataAsset = SkeletonDataAsset::For(asset.Get());
        a->Reset();
        return a;
    }
    static Color Of(const Slot& s) { return Color{s.r, s.g, s.b, s.a}; }
    gs::Ref<SkeletonAsset> asset;
    gs::Ref<GameObject> go;
};

TEST_F(SkeletonColorTest, SlotsTakeTheirNamedColourOrTheCommonOne) {
    SkeletonAnimation* a = Hero();
    ASSERT_TRUE(a->valid());
    auto* tint = go->AddComponent<SkeletonAnimationColor>();
    tint->allColor = Color{0.5f, 0.5f, 0.5f, 1};
    tint->slotNames = {String("head"), String("body"), String("head")};   // a repeated name: the first wins
    tint->slotColors = {Color::red(), Color::green(), Color::black()};
    tint->Init();
    auto slot = [&](const char* n) -> Slot& {
        for (auto& s : a->skeleton()->slots())
            if (s->data->name == String(n)) return *s;
        throw std::runtime_error(n);
    };
    EXPECT_EQ(Of(slot("head")), Color::red());
    EXPECT_EQ(Of(slot("body")), Color::green());
    EXPECT_EQ(Of(slot("weapon")), tint->allColor);
    tint->SetColor(Color::yellow());
    EXPECT_EQ(Of(slot("body")), Color::yellow());
    tint->Recovery();
    EXPECT_EQ(Of(slot("body")), Color::green());

    // Three names and two colours: every slot takes the common colour.
    tint->slotColors.pop_back();
    tint->slotNames = {String("head"), String("body"), String("weapon")};
    tint->Init();
    for (auto& s : a->skeleton()->slots()) EXPECT_EQ(Of(*s), tint->allColor);

    // Without a skeleton animation nothing happens.
    auto bare = GameObject::Create(String("Bare"));
    auto* none = bare->AddComponent<SkeletonAnimationColor>();
    none->SetColor(Color::red());
    none->Recovery();
}

}  // namespace
}  // namespace gs::ui::test
