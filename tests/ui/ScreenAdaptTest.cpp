/*
 * Checks how interface elements are corrected for screens whose shape differs from 960x640.
 * ScreenExtent turns a resolution into three quantities, and each adapter component applies one of
 * them to a position, scale or widget size. The tests set the resolution, attach adapters through
 * the fixture's helper, set their options and then run a frame, in which the correction happens.
 * The notch answer is static and shared between adapters, so the fixture resets it before each
 * test.
 */
#include "UiTestSupport.h"
#include "ui/ScreenAdapt.h"

namespace gs::ui::test {
namespace {

class ScreenAdaptTest : public UiTest {
protected:
    void SetUp() override {
        // The notch answer is cached in a static, which would otherwise carry over from one test
        // to the next. A value of -1 makes the next isLiuHai call ask the platform again.
        PanelOffsetIphoneX::mIsLiuHai = -1;
        UiTest::SetUp();
    }
    // Adds the adapter to a fresh object and returns a raw pointer. The object is stored in keep,
    // which holds a reference to it for the rest of the test. Callers may still set options or add
    // the target widget before the first frame.
    template <class T>
    T* Adapter(const char* name, Vector3 pos = {}, Vector3 scale = Vector3::one()) {
        auto go = GameObject::Create(String(name));
        go->transform()->set_localPosition(pos);
        go->transform()->set_localScale(scale);
        keep.push_back(go);
        return go->AddComponent<T>();
    }
    std::vector<gs::Ref<GameObject>> keep;
};

TEST_F(ScreenAdaptTest, ScreenQuantities) {
    // R is width over height. The numbers fit E = (640·R - 960) / 2 and A = (960/R - 640) / 2. For
    // 2340x1080 that is (1386.67 - 960) / 2 = 213.33 and (443.08 - 640) / 2 = -98.46. A wider
    // screen gives a positive E and a negative A, a narrower one the reverse, and a ratio of 1.5
    // gives zero at any pixel count.
    struct Case {
        int w, h;
        float R, E, A;
    } cases[] = {
        {960, 640, 1.5f, 0, 0},
        {1920, 1280, 1.5f, 0, 0},
        {2340, 1080, 2.16667f, 213.333f, -98.46f},
        {2048, 1536, 1.33333f, -53.3333f, 40},
    };
    for (const auto& c : cases) {
        auto s = ScreenExtent::Of(c.w, c.h);
        EXPECT_NEAR(s.R, c.R, 1e-3) << c.w;
        EXPECT_NEAR(s.E, c.E, 1e-2) << c.w;
        EXPECT_NEAR(s.A, c.A, 1e-2) << c.w;
    }
}

// Each screen, each adapter: what the one corrected coordinate becomes.
TEST_F(ScreenAdaptTest, AdaptersCorrectOneCoordinateOnThreeScreens) {
    // The expected values follow from E, A and k = R / 1.5. On 2340x1080 the size scale is 1 +
    // 2·213.33 = 427.67 and the box is 10 + 426.67 = 436.67. On 2048x1536 the same sums give
    // -105.67 and -96.67, the scale is 1.3333 / 1.5 = 0.8889, and the top offset is A = 40. The
    // 960x640 row is the neutral case.
    struct Case {
        int w, h;
        float offsetLeftX, sizeScaleX, sizeZoomInX, fixFullX, ipadScale, scaleXY, scaleZoomOutXY, ipadTopY, boxX;
    } cases[] = {
        {960, 640, -0.0f, 1, 1, 1, 1, 1, 1, 0, 10},
        {2340, 1080, -213.333f, 427.667f, 1, 1.21637f, 1, 1, 1, 0, 436.667f},
        {2048, 1536, 0, -105.667f, -105.667f, 1, 0.888889f, 0.888889f, 1, 40, -96.667f},
    };
    for (const auto& c : cases) {
        // The resolution must be set before the frame runs, since that is when the new adapters
        // read it. Fresh adapters are made for each screen because an adapter corrects its object
        // once.
        engine->platform().SetResolution(c.w, c.h);
        auto* off = Adapter<PanelOffset>("Offset");
        auto* size = Adapter<PanelOffsetSize>("Size");
        auto* zoomIn = Adapter<PanelOffsetSize>("ZoomIn");
        zoomIn->ost = OffsetScaleType::OnlyZoomIn;
        auto* fix = Adapter<PanelFixFullSrceen>("Fix");
        auto* ipadScale = Adapter<PanelOffsetIpadScale>("IpadScale");
        auto* scale = Adapter<PanelOffsetScale>("Scale");
        auto* zoomOut = Adapter<PanelOffsetScale>("ScaleZoomOut");
        zoomOut->ost = OffsetScaleType::OnlyZoomOut;
        auto* ipad = Adapter<PanelOffsetIpad>("Ipad");
        ipad->isChangeX = false;
        ipad->isScale = ipad->isTop = true;
        auto* boxAdapter = Adapter<PanelOffsetBoxCollider>("Box");
        // The collider is added after its adapter, which works because the adapter looks for its
        // target during the frame and not when it is attached.
        boxAdapter->gameObject()->AddComponent<BoxCollider>()->size = Vector3{10, 1, 1};
        Frames(1);
        const float tol = 1e-2f;
        EXPECT_NEAR(off->transform()->localPosition().x, c.offsetLeftX, tol) << c.w;
        EXPECT_NEAR(size->transform()->localScale().x, c.sizeScaleX, tol) << c.w;
        EXPECT_NEAR(zoomIn->transform()->localScale().x, c.sizeZoomInX, tol) << c.w;
        EXPECT_NEAR(fix->transform()->localScale().x, c.fixFullX, tol) << c.w;
        EXPECT_NEAR(ipadScale->transform()->localScale().x, c.ipadScale, tol) << c.w;
        EXPECT_NEAR(scale->transform()->localScale().y, c.scaleXY, tol) << c.w;
        EXPECT_NEAR(scale->transform()->localScale().z, c.scaleXY, tol) << c.w;
        EXPECT_NEAR(zoomOut->transform()->localScale().x, c.scaleZoomOutXY, tol) << c.w;
        EXPECT_NEAR(ipad->transform()->localPosition().y, c.ipadTopY, tol) << c.w;
        EXPECT_NEAR(boxAdapter->gameObject()->GetComponent<BoxCollider>()->size.x, c.boxX, tol) << c.w;
    }
    // R = 1.4925: k = 0.995 is above 0.99, nothing changes.
    engine->platform().SetResolution(1194, 800);
    auto* scale = Adapter<PanelOffsetScale>("Near");
    Frames(1);
    EXPECT_EQ(scale->transform()->localScale(), Vector3::one());
    // An adapter without its target warns and changes nothing.
    Adapter<PanelOffsetBoxCollider>("NoBox");
    Frames(1);
    EXPECT_TRUE(Logged("NoBox has no BoxCollider"));
}

// A portrait size at start-up must not be used for the correction. The adapter leaves its object
// alone for three portrait frames, corrects it once the screen is landscape, and then stops, so
// the offset does not add up over later frames.
TEST_F(ScreenAdaptTest, PortraitStartWaitsForTheFirstLandscapeFrame) {
    engine->platform().SetResolution(1080, 2340);
    auto* off = Adapter<PanelOffset>("Offset");
    Frames(3);
    EXPECT_EQ(off->transform()->localPosition().x, 0);
    engine->platform().SetResolution(2340, 1080);
    Frames(2);
    EXPECT_NEAR(off->transform()->localPosition().x, -213.333f, 1e-2);
    Frames(3);   // once only
    EXPECT_NEAR(off->transform()->localPosition().x, -213.333f, 1e-2);
}

TEST_F(ScreenAdaptTest, NotchIsAskedOnceAndMovesBy50) {
    engine->platform().SetAndroidAnswer(String("IsLiuHai"), true);
    auto* a = Adapter<PanelOffsetIphoneX>("A", Vector3{1, 0, 0});
    auto* b = Adapter<PanelOffsetIphoneX>("B");
    Frames(1);
    EXPECT_EQ(a->transform()->localPosition().x, 51);
    EXPECT_EQ(b->transform()->localPosition().x, 50);
    // Two adapters needed the answer but the platform was asked once. Changing the platform's
    // answer afterwards therefore has no effect until the cache is set back to -1.
    EXPECT_EQ(engine->platform().androidCalls().size(), 1u);
    engine->platform().SetAndroidAnswer(String("IsLiuHai"), false);
    EXPECT_TRUE(PanelOffsetIphoneX::isLiuHai());   // the cached answer
    PanelOffsetIphoneX::mIsLiuHai = -1;
    EXPECT_FALSE(PanelOffsetIphoneX::isLiuHai());
}

}  // namespace
}  // namespace gs::ui::test

#include "platform/widgets/UIGrid.h"
#include "platform/widgets/UILabel.h"
#include "platform/widgets/UIPanel.h"

namespace gs::ui::test {
namespace {

// Uses E = 213.33 throughout. The clip centre moves by E and its width grows by 2·E, from 960 to
// 1386.67. Targets are again added after their adapters and before the first frame.
TEST_F(ScreenAdaptTest, WidgetAdaptersWidenClipGridAndLabel) {
    engine->platform().SetResolution(2340, 1080);   // E = 213.33, R = 2.1667
    auto* drag = Adapter<PanelOffsetDrag>("Drag");
    auto* panel = drag->gameObject()->AddComponent<widgets::UIPanel>();
    panel->set_clipping(widgets::UIPanel::Clipping::SoftClip);
    panel->set_clipRange(Vector4{0, 0, 960, 640});
    auto* unclipped = Adapter<PanelOffsetDrag>("Unclipped");
    unclipped->gameObject()->AddComponent<widgets::UIPanel>();
    auto* gridAdapter = Adapter<PanelOffsetGrid>("Grid");
    auto* grid = gridAdapter->gameObject()->AddComponent<widgets::UIGrid>();
    auto* labelAdapter = Adapter<PanelOffsetLabel>("Label");
    auto* label = labelAdapter->gameObject()->AddComponent<widgets::UILabel>();
    label->set_lineWidth(100);
    auto* small = Adapter<PanelOffsetLabel>("Small");
    small->percent = 12.9f / (2 * 213.33333f);   // 2·E·p = 12.9 widens by 12
    auto* smallLabel = small->gameObject()->AddComponent<widgets::UILabel>();
    Frames(1);
    EXPECT_NEAR(panel->clipRange().x, 213.333f, 1e-2);
    EXPECT_NEAR(panel->clipRange().z, 1386.667f, 1e-2);
    EXPECT_EQ(panel->orgClipRange.z, panel->clipRange().z);
    EXPECT_NEAR(grid->cellWidth, 266.667f, 1e-2);
    // The widening is 2·E = 426.67, and line widths are whole numbers, so the fraction is dropped:
    // 100 + 426 = 526.
    EXPECT_EQ(label->lineWidth(), 526);
    EXPECT_EQ(smallLabel->lineWidth(), 12);
    EXPECT_EQ(unclipped->gameObject()->GetComponent<widgets::UIPanel>()->orgClipRange.x, 1);   // no clipping: untouched
}

}  // namespace
}  // namespace gs::ui::test
