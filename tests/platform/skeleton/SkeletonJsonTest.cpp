// Skeleton files: what they read into, the replaceable attachment loader, and bad files.
#include <cmath>
#include <thread>

#include "SkeletonTestSupport.h"

namespace gs::skeleton::test {
namespace {

// Positions in this test matter to the ones below: slot indices passed to GetAttachment as bare
// numbers (0 body, 1 head, 2 weapon, 3 hitbox) come from the order of the slots in hero.json, so
// reordering slots there breaks those lookups.
TEST(SkeletonJsonTest, ReadsBonesSlotsSkinsAndEvents) {
    auto data = HeroData();
    EXPECT_EQ(S(data->name), "hero");
    EXPECT_FLOAT_EQ(data->height, 200);
    ASSERT_EQ(data->bones.size(), 4u);
    EXPECT_EQ(data->FindBone(String("hand"))->parent.Get(), data->FindBone(String("hip")));
    EXPECT_FALSE(data->bones[0]->parent);
    EXPECT_FLOAT_EQ(data->FindBone(String("head"))->length, 12);

    SlotData* head = data->FindSlot(String("head"));
    EXPECT_EQ(head->boneData.Get(), data->FindBone(String("head")));
    // Colour channels are stored as a byte over 255, so a byte of 128 gives about 0.502 and not
    // exactly one half.
    EXPECT_FLOAT_EQ(head->g, 128.0f / 255);
    EXPECT_EQ(S(head->attachmentName), "head");
    EXPECT_TRUE(data->FindSlot(String("hitbox"))->additiveBlending);
    EXPECT_EQ(data->FindSlotIndex(String("weapon")), 2);

    ASSERT_EQ(data->skins.size(), 2u);
    EXPECT_EQ(data->defaultSkin.Get(), data->FindSkin(String("default")));
    EXPECT_EQ(data->defaultSkin->size(), 4u);

    EventData* swing = data->FindEvent(String("swing"));
    EXPECT_FLOAT_EQ(swing->floatValue, 0.5f);
    EXPECT_EQ(S(swing->stringValue), "whoosh");
    Animation* walk = data->FindAnimation(String("walk"));
    EXPECT_FLOAT_EQ(walk->duration, 1);
    ASSERT_TRUE(walk->events());
    // Both keys fire the same kind of event, yet the second carries 2 while the first shows 1. A
    // key's own value must therefore be kept on the key and not written back into the shared
    // EventData.
    EXPECT_EQ(walk->events()->events[1]->intValue, 2);   // the key overrides the event's value
    EXPECT_EQ(walk->events()->events[0]->intValue, 1);
    EXPECT_FLOAT_EQ(data->FindAnimation(String("idle"))->duration, 2);
}

// The reader's scale multiplies lengths only: positions, corners, mesh vertices and sizes. Texture
// coordinates and the hull length are expected to be the same on both passes, because they don't
// measure distance.
TEST(SkeletonJsonTest, AttachmentGeometryFollowsTheReaderScale) {
    for (float scale : {1.0f, 0.5f}) {
        auto data = HeroData(scale);
        auto* head = dynamic_cast<RegionAttachment*>(data->defaultSkin->GetAttachment(1, String("head")));
        ASSERT_TRUE(head);
        EXPECT_EQ(S(head->path), "head");
        EXPECT_FLOAT_EQ(head->x, 10 * scale);
        // The corners run bottom-left, top-left, top-right, bottom-right as x, y pairs. With x 10
        // and a 16 by 16 region the edges are 10 - 8 = 2 and 10 + 8 = 18, and y runs from -8 to 8;
        // at scale 0.5 the first corner becomes (1, -4).
        const float corners[8] = {2, -8, 2, 8, 18, 8, 18, -8};   // x 10, 16 x 16, around the bone
        for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(head->offset[i], corners[i] * scale) << i;

        auto* sword = dynamic_cast<MeshAttachment*>(data->defaultSkin->GetAttachment(2, String("sword")));
        ASSERT_TRUE(sword);
        // Vertices are flat x, y pairs, so index 4 is the x of the third vertex.
        EXPECT_FLOAT_EQ(sword->vertices[4], 8 * scale);
        EXPECT_FLOAT_EQ(sword->height, 24 * scale);
        EXPECT_EQ(sword->hullLength, 4);
        EXPECT_FLOAT_EQ(sword->uvs[0], 0.5f);    // region u
        EXPECT_FLOAT_EQ(sword->uvs[1], 0.75f);   // region v2
    }
    auto data = HeroData();
    // The body's region is stored turned in the atlas, so its texture coordinates must be handed
    // out to the corners in a shifted order, while the corners themselves stay where they are.
    auto* body = dynamic_cast<RegionAttachment*>(data->defaultSkin->GetAttachment(0, String("body")));
    // The turned region's bottom-left corner takes the page's top-left texture coordinate.
    EXPECT_FLOAT_EQ(body->uvs[0], 0.25f);
    EXPECT_FLOAT_EQ(body->uvs[1], 0.0f);
    auto* glow = dynamic_cast<SkinnedMeshAttachment*>(data->FindSkin(String("red"))->GetAttachment(2, String("glow")));
    ASSERT_TRUE(glow);
    // The list is a run of groups, each a bone count followed by that many bone indices: 1 (3),
    // then 2 (2 and 3), then 1 (3). That makes three vertices with four influences between them.
    EXPECT_EQ(glow->bones, (std::vector<int32_t>{1, 3, 2, 2, 3, 1, 3}));
    // Each influence takes three floats, x, y and weight, so the four influences above need 4 * 3
    // = 12.
    EXPECT_EQ(glow->weights.size(), 12u);
    // The attachment is called glow but its region is spark: the name is the key in the skin, and
    // the region is looked up separately.
    EXPECT_EQ(glow->region->name, String("spark"));
    EXPECT_EQ(data->defaultSkin->GetAttachment(3, String("box"))->type(), AttachmentType::boundingbox);
}

// World transforms are read straight after construction, so a new skeleton must already be in its
// set-up pose with the bones' world values computed.
TEST(SkeletonJsonTest, SkeletonPoseSkinsAndAttachments) {
    auto skeleton = gs::MakeRef<Skeleton>(HeroData());
    Bone* hand = skeleton->FindBone(String("hand"));
    EXPECT_FLOAT_EQ(hand->worldX, 20);
    EXPECT_FLOAT_EQ(hand->worldY, 40);
    // The hand is turned by 90 degrees, so its x axis points up: cosine 0 in m00 and sine 1 in
    // m10. The tolerance is needed because the cosine of a rounded 90 degrees is not exactly zero.
    EXPECT_NEAR(hand->m00, 0, 1e-6);
    EXPECT_NEAR(hand->m10, 1, 1e-6);
    float world[8];
    auto* head = static_cast<RegionAttachment*>(skeleton->FindSlot(String("head"))->attachment());
    head->ComputeWorldVertices(*skeleton->FindBone(String("head")), world);
    EXPECT_FLOAT_EQ(world[0], 2);
    EXPECT_FLOAT_EQ(world[1], 62);   // hip 40 + head 30 - 8

    // No skin before: each slot takes its set-up attachment from the new skin when it has one.
    skeleton->SetSkin(String("red"));
    EXPECT_EQ(S(static_cast<RegionAttachment*>(skeleton->FindSlot(String("head"))->attachment())->path), "head-red");
    EXPECT_EQ(S(skeleton->FindSlot(String("weapon"))->attachment()->name), "sword");   // from the default skin
    skeleton->SetAttachment(String("weapon"), String("glow"));
    EXPECT_EQ(S(skeleton->FindSlot(String("weapon"))->attachment()->name), "glow");
    // An empty name is a request to clear the slot, not a lookup, so unlike the unknown names
    // below it must not throw.
    skeleton->SetAttachment(String("weapon"), String(""));
    EXPECT_FALSE(skeleton->FindSlot(String("weapon"))->attachment());

    // Unknown skins, attachments and slots all throw, and the last check shows that the failed
    // SetSkin left the red skin in place.
    EXPECT_THROW(skeleton->SetSkin(String("blue")), ArgumentException);
    EXPECT_THROW(skeleton->SetAttachment(String("weapon"), String("axe")), ArgumentException);
    EXPECT_THROW(skeleton->SetAttachment(String("tail"), String("glow")), ArgumentException);
    EXPECT_EQ(skeleton->skin(), skeleton->data->FindSkin(String("red")));
}

TEST(SkeletonJsonTest, AnimationsPoseBonesAndSlots) {
    auto data = HeroData();
    auto skeleton = gs::MakeRef<Skeleton>(data);
    // Going back to the set-up pose first keeps each check independent: an animation changes only
    // what it has timelines for, so without this the attachments or draw order of the last one
    // would leak into the next.
    auto pose = [&](const char* anim, float t) {
        skeleton->SetToSetupPose();
        data->FindAnimation(String(anim))->Apply(*skeleton, t, false);
    };
    pose("walk", 0.25f);
    // Translation keys are added to the set-up position, so the hip's 40 becomes 42.
    EXPECT_FLOAT_EQ(skeleton->FindBone(String("hip"))->y, 42);
    EXPECT_FLOAT_EQ(skeleton->FindBone(String("head"))->rotation, -10);   // stepped: holds until the next key
    pose("attack", 0.2f);
    EXPECT_NEAR(skeleton->FindBone(String("hand"))->rotation, 45, 1e-3);   // symmetric ease at half time
    Slot* head = skeleton->FindSlot(String("head"));
    EXPECT_FLOAT_EQ(head->g, 0.5f);
    EXPECT_FLOAT_EQ(head->a, 1);
    // At this time the attack has emptied the weapon slot and moved it to the back. The set-up
    // order body, head, weapon, hitbox becomes weapon, body, head, hitbox, and by 0.5 both changes
    // are undone again.
    EXPECT_FALSE(skeleton->FindSlot(String("weapon"))->attachment());
    EXPECT_EQ(S(skeleton->drawOrder()[0]->data->name), "weapon");
    EXPECT_EQ(S(skeleton->drawOrder()[1]->data->name), "body");
    EXPECT_EQ(S(skeleton->drawOrder()[3]->data->name), "hitbox");
    pose("attack", 0.5f);
    EXPECT_EQ(S(skeleton->drawOrder()[0]->data->name), "body");
    EXPECT_EQ(S(skeleton->FindSlot(String("weapon"))->attachment()->name), "sword");
    pose("idle", 1);
    EXPECT_FLOAT_EQ(skeleton->FindBone(String("hip"))->scaleX, 1.25f);
    EXPECT_FLOAT_EQ(skeleton->FindBone(String("hip"))->scaleY, 0.75f);
    // Looping wraps; not looping holds the last pose.
    skeleton->SetToSetupPose();
    // The walk lasts one second, so 1.25 wraps to 0.25 and must give the hip height checked at
    // 0.25 above. Without looping, time 7 stays past the last key and the head keeps that key's 10
    // degrees.
    data->FindAnimation(String("walk"))->Apply(*skeleton, 1.25f, true);
    EXPECT_FLOAT_EQ(skeleton->FindBone(String("hip"))->y, 42);
    pose("walk", 7);
    EXPECT_FLOAT_EQ(skeleton->FindBone(String("head"))->rotation, 10);
}

// The data asset's preload jobs read files away from the main thread, so one atlas must serve
// several readers at once. Each worker makes its own SkeletonJson; only the atlas and the text are
// shared.
TEST(SkeletonJsonTest, ReadsOnWorkerThreadsFromOneAtlas) {
    auto atlas = HeroAtlas();
    const std::string text = Fixture("hero.json");
    // The results are sized before any thread starts, so the vector never reallocates under them,
    // and each worker writes only its own element. The index is captured by value, as the loop
    // variable changes while the threads run.
    std::vector<gs::Ref<SkeletonData>> out(4);
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < out.size(); ++i)
        workers.emplace_back([&, i] { out[i] = SkeletonJson(atlas).ReadSkeletonData(text, String("hero.json")); });
    // Joining comes before any result is looked at; it is what makes the workers' writes visible
    // here.
    for (auto& w : workers) w.join();
    for (const auto& d : out) {
        ASSERT_TRUE(d);
        EXPECT_EQ(d->animations.size(), 3u);
        // Comparing region pointers, not names, shows that the attachments refer to the shared
        // atlas and that no reader made its own copy.
        EXPECT_EQ(static_cast<RegionAttachment*>(d->defaultSkin->GetAttachment(1, String("head")))->region,
                  atlas->FindRegion(String("head")));
    }
}

// A look of its own: the head drawn from another region and moved, boxes left out.
class LookLoader : public AtlasAttachmentLoader {
public:
    using AtlasAttachmentLoader::AtlasAttachmentLoader;
    // A null path means the file gave none. Only a head without a path is redirected; one with a
    // path of its own passes through unchanged. The attachment is still created under the name
    // head, so skin lookups by that name go on working.
    gs::Ref<RegionAttachment> NewRegionAttachment(Skin& skin, const String& name, const String* path) override {
        String red("head-red");
        return AtlasAttachmentLoader::NewRegionAttachment(skin, name, path || name != String("head") ? path : &red);
    }
    // Returning null tells the reader to leave the attachment out of the skin, which is why the
    // default skin holds 3 entries below instead of 4. It is not treated as an error.
    gs::Ref<BoundingBoxAttachment> NewBoundingBoxAttachment(Skin&, const String&) override { return nullptr; }
    // This runs after the position is read and before the corners are computed. The head's x goes
    // from 10 to 10 * 2 + 1 = 21, and its left edge then follows to 21 - 8 = 13; a later call
    // would leave the corners at the old place.
    void Placed(Attachment& a) override {
        if (auto* r = dynamic_cast<RegionAttachment*>(&a); r && r->name == String("head")) r->x = r->x * 2 + 1;
    }
};

TEST(SkeletonJsonTest, TheAttachmentLoaderIsReplaceable) {
    LookLoader loader(HeroAtlas());
    SkeletonJson json(loader);
    auto data = json.ReadSkeletonData(Fixture("hero.json"), String("hero.json"));
    auto* head = static_cast<RegionAttachment*>(data->defaultSkin->GetAttachment(1, String("head")));
    EXPECT_EQ(S(head->region->name), "head-red");
    EXPECT_FLOAT_EQ(head->x, 21);
    EXPECT_FLOAT_EQ(head->offset[0], 13);   // corners follow the moved position
    EXPECT_FALSE(data->defaultSkin->GetAttachment(3, String("box")));
    EXPECT_EQ(data->defaultSkin->size(), 3u);
}

// One malformed file per row: the message names the file, where, and why.
TEST(SkeletonJsonTest, BadFilesNameThePathAndReason) {
    // The helpers build on the smallest valid skeleton, two bones and one slot, so that the part
    // each row adds is the only thing that can fail.
    const std::string bones = R"("bones": [{"name": "root"}, {"name": "arm", "parent": "root"}])";
    const std::string slots = bones + R"(, "slots": [{"name": "s", "bone": "arm"}])";
    // The path names a region the hero atlas has, so that the lookup succeeds and the reader gets
    // as far as the geometry under test.
    auto mesh = [&](const std::string& fields) {
        return "{" + slots + R"(, "skins": {"default": {"s": {"m": {"type": "mesh", "path": "head", )" + fields + "}}}}}";
    };
    auto anim = [&](const std::string& body) {
        return "{" + slots + R"(, "events": {"hit": {}}, "animations": {"a": )" + body + "}}";
    };
    struct Case {
        std::string json;
        const char* error;
    };
    // Limits follow from that small skeleton: with two bones, index 2 is already out of range, and
    // with one slot an offset of 1 has nowhere to go. 1e999 fails in the parser, with line and
    // column, because it overflows a double; 1e39 parses but is too big for a float, so it is
    // reported by its path. The 1e30 rows need the range check to come before any conversion to an
    // integer.
    const Case cases[] = {
        {"{\"bones\": [", "x.json: line 1, column 12: syntax error"},
        {"[1, 2]", "x.json: (top): a skeleton file is a JSON object"},
        {R"({"bones": {}})", "x.json: bones: must be an array"},
        {R"({"bones": [{"name": 7}]})", "x.json: bones[0].name: must be a text"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "bones[1].name: duplicate bone \"a\""},
        {R"({"bones": [{"name": "a", "parent": "zz"}]})", "bones[0].parent: unknown bone \"zz\""},
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "bones[0].parent: parent \"b\" comes after its child"},
        {R"({"bones": [{"name": "a", "x": 1e999}]})", "x.json: line 1, column 31: number out of range: 1e999"},
        {R"({"bones": [{"name": "a", "y": 1e39}]})", "bones[0].y: number out of range"},
        {R"({"bones": [{"name": "a", "rotation": "90"}]})", "bones[0].rotation: must be a number"},
        {"{" + bones + R"(, "slots": [{"name": "s", "bone": "leg"}]})", "slots[0].bone: unknown bone \"leg\""},
        {"{" + bones + R"(, "slots": [{"name": "s", "bone": "arm", "color": "fff"}]})", "slots[0].color: a colour is 6 or 8 hex digits"},
        {"{" + slots + R"(, "skins": {"default": {"t": {}}}})", "skins.default.t: unknown slot \"t\""},
        {"{" + slots + R"(, "skins": {"default": {"s": {"a": {"type": "sprite"}}}}})", "skins.default.s.a.type: unknown attachment type \"sprite\""},
        {"{" + slots + R"(, "skins": {"default": {"s": {"a": {}}}}})", "skins.default.s.a: region not found: a"},
        {mesh(R"("vertices": [0, 0, 1, 0, 1], "uvs": [], "triangles": [])"), "skins.default.s.m.vertices: needs x, y pairs"},
        {mesh(R"("vertices": [0, 0, 1, 0], "uvs": [0, 0], "triangles": [])"), "skins.default.s.m.uvs: needs one pair per vertex"},
        {mesh(R"("vertices": [0, 0, 1, 0, 1, 1], "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 3])"), "skins.default.s.m.triangles: index out of range"},
        {mesh(R"("vertices": [0, 0, 1, 0, 1, 1], "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2], "hull": 4)"), "skins.default.s.m.hull: index out of range"},
        {mesh(R"("vertices": [0, 0, 1, 0, 1, 1], "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1.5, 2])"), "skins.default.s.m.triangles: must be a whole number"},
        {"{" + slots + R"(, "skins": {"default": {"s": {"w": {"type": "skinnedmesh", "path": "head", "vertices": [1, 2, 0, 0, 1], "uvs": [0, 0], "triangles": []}}}}})",
         "skins.default.s.w.vertices: index out of range"},
        {"{" + slots + R"(, "skins": {"default": {"s": {"w": {"type": "skinnedmesh", "path": "head", "vertices": [2, 0, 0, 0, 1], "uvs": [0, 0], "triangles": []}}}}})",
         "skins.default.s.w.vertices: ends inside a vertex"},
        {"{" + slots + R"(, "skins": {"default": {"s": {"w": {"type": "skinnedmesh", "path": "head", "vertices": [1e30], "uvs": [0, 0], "triangles": []}}}}})",
         "skins.default.s.w.vertices: bone count out of range"},
        {"{" + slots + R"(, "skins": {"default": {"s": {"w": {"type": "skinnedmesh", "path": "head", "vertices": [1, 1e30, 0, 0, 1], "uvs": [0, 0], "triangles": []}}}}})",
         "skins.default.s.w.vertices: index out of range"},
        {anim(R"({"bones": {"leg": {}}})"), "animations.a.bones.leg: unknown bone \"leg\""},
        {anim(R"({"bones": {"arm": {"spin": []}}})"), "animations.a.bones.arm.spin: unknown bone timeline \"spin\""},
        {anim(R"({"bones": {"arm": {"rotate": [{"time": 1}, {"time": 0.5}]}}})"), "animations.a.bones.arm.rotate[1].time: key times out of order"},
        {anim(R"({"bones": {"arm": {"rotate": [{"time": -1}]}}})"), "animations.a.bones.arm.rotate[0].time: negative time"},
        {anim(R"({"bones": {"arm": {"rotate": [{"curve": [2, 0, 0, 1]}]}}})"), "animations.a.bones.arm.rotate[0].curve: control x out of 0..1"},
        {anim(R"({"slots": {"s": {"color": [{"color": "zz0000"}]}}})"), "animations.a.slots.s.color[0].color: a colour is 6 or 8 hex digits"},
        {anim(R"({"events": [{"name": "miss"}]})"), "animations.a.events[0].name: unknown event \"miss\""},
        {anim(R"({"drawOrder": [{"offsets": [{"slot": "s", "offset": 1}]}]})"), "animations.a.drawOrder[0].offsets[0].offset: index out of range"},
        {anim(R"({"drawOrder": [{"offsets": [{"slot": "q"}]}]})"), "animations.a.drawOrder[0].offsets[0].slot: unknown slot \"q\""},
        {std::string(40, '[') + std::string(40, ']'), "x.json: byte 32: nested deeper than 32 levels"},
        {"{\"bones\": [{\"name\": \"\xff\"}]}", "x.json: line 1, column 22: syntax error while parsing value - invalid string"},
    };
    auto atlas = HeroAtlas();
    for (const Case& c : cases) {
        SkeletonJson json(atlas);
        std::string err = FormatError([&] { json.ReadSkeletonData(c.json, String("x.json")); });
        // A substring is enough, so some rows leave out the file name; the json and the real
        // message are printed when a row fails.
        EXPECT_NE(err.find(c.error), std::string::npos) << c.json << "\n -> " << err;
    }
    // One byte over the limit. The size has to be checked before parsing: the text is all spaces,
    // so a parser that got it first would report a syntax error instead.
    std::string big(SkeletonJson::MaxBytes + 1, ' ');
    SkeletonJson json(atlas);
    EXPECT_EQ(FormatError([&] { json.ReadSkeletonData(big, String("big.json")); }), "big.json: (top): skeleton file larger than 64 MB");
}

}  // namespace
}  // namespace gs::skeleton::test
