// Script bindings of the skeletal runtime.
#include "platform/skeleton/Bindings.h"

#include <mutex>

#include "platform/engine/Bindings.h"
#include "platform/reflect/Bind.h"
#include "platform/reflect/Collections.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonDataAsset.h"
#include "platform/skeleton/SkeletonRenderer.h"
#include "platform/widgets/Bindings.h"

namespace gs::skeleton {

namespace {

// A script list of host objects (a fresh copy: scripts changing it change nothing here).
template <class T>
gs::Value ListOf(const std::vector<gs::Ref<T>>& items) {
    // Only the list is new: its entries refer to the same objects, so writing x on a bone taken
    // from it changes the skeleton's own bone. An empty vector gives an empty list, not null. Each
    // read of a property built on this fills another list, so a script that loops should keep the
    // one it got.
    gs::Ref<gs::ListObject> list = gs::MakeList(gs::TypeOf<T>());
    for (const auto& i : items) list->Add(gs::Value(i));
    return gs::Value(list);
}

// Binds what a skeleton file describes: attachments, bone and slot data, events, skins and
// animations. Members bound with field map straight to the C++ member, so a write from a script
// runs no code of the class; where a value must be computed or guarded, a property or a lambda
// stands in between.
void BindData() {
    // The script names are the enumerators' own lower-case spellings, which are also the words of
    // the file's "type" key. Renaming one here would make scripts and skeleton files disagree.
    gs::bind_enum<AttachmentType>("Karth.AttachmentType")
        .value("region", AttachmentType::region)
        .value("boundingbox", AttachmentType::boundingbox)
        .value("mesh", AttachmentType::mesh)
        .value("skinnedmesh", AttachmentType::skinnedmesh);
    gs::bind_enum<Format>("Karth.Format")
        .value("Alpha", Format::Alpha)
        .value("Intensity", Format::Intensity)
        .value("LuminanceAlpha", Format::LuminanceAlpha)
        .value("RGB565", Format::RGB565)
        .value("RGBA4444", Format::RGBA4444)
        .value("RGB888", Format::RGB888)
        .value("RGBA8888", Format::RGBA8888);

    // type() is virtual, so a script holding a plain Attachment still learns which kind it has,
    // for example mesh for a MeshAttachment.
    gs::bind<Attachment>("Karth.Attachment")
        .field("name", &Attachment::name)
        .property("type", [](Attachment& a) { return a.type(); });
    // The path has a getter only: the loader looked the region up from it once, and another path
    // would not fetch another region. The numeric fields are inputs to UpdateOffset and do nothing
    // by themselves. With no region, no rotation and scale 1, changing width from 32 to 64 leaves
    // the corners at -16 and 16 until the script calls UpdateOffset, which moves them to -32 and
    // 32.
    gs::bind<RegionAttachment>("Karth.RegionAttachment")
        .base<Attachment>()
        .property("path", [](RegionAttachment& a) { return a.path; })
        .field("x", &RegionAttachment::x)
        .field("y", &RegionAttachment::y)
        .field("rotation", &RegionAttachment::rotation)
        .field("scaleX", &RegionAttachment::scaleX)
        .field("scaleY", &RegionAttachment::scaleY)
        .field("width", &RegionAttachment::width)
        .field("height", &RegionAttachment::height)
        .method("UpdateOffset", &RegionAttachment::UpdateOffset);
    // Writing width or height does not reshape the mesh, since
    // MeshAttachment::ComputeWorldVertices works from the vertices alone. The vertices, triangles
    // and texture coordinates are not bound here.
    gs::bind<MeshAttachment>("Karth.MeshAttachment")
        .base<Attachment>()
        .property("path", [](MeshAttachment& a) { return a.path; })
        .field("width", &MeshAttachment::width)
        .field("height", &MeshAttachment::height);
    // Beyond the common name and type, scripts get only the path; the weights, bone indexes and
    // size stay on the C++ side.
    gs::bind<SkinnedMeshAttachment>("Karth.SkinnedMeshAttachment")
        .base<Attachment>()
        .property("path", [](SkinnedMeshAttachment& a) { return a.path; });
    // Adds no members of its own, so a script can recognise a bounding box but cannot read its
    // polygon through this binding.
    gs::bind<BoundingBoxAttachment>("Karth.BoundingBoxAttachment").base<Attachment>();

    gs::bind<BoneData>("Karth.BoneData")
        .field("index", &BoneData::index)
        .field("name", &BoneData::name)
        .field("parent", &BoneData::parent)
        .field("length", &BoneData::length)
        .field("x", &BoneData::x)
        .field("y", &BoneData::y)
        .field("rotation", &BoneData::rotation)
        .field("scaleX", &BoneData::scaleX)
        .field("scaleY", &BoneData::scaleY);
    gs::bind<SlotData>("Karth.SlotData")
        .field("index", &SlotData::index)
        .field("name", &SlotData::name)
        .field("boneData", &SlotData::boneData)
        .field("r", &SlotData::r)
        .field("g", &SlotData::g)
        .field("b", &SlotData::b)
        .field("a", &SlotData::a)
        .field("attachmentName", &SlotData::attachmentName)
        .field("additiveBlending", &SlotData::additiveBlending);
    gs::bind<EventData>("Karth.EventData")
        .field("name", &EventData::name)
        .field("intValue", &EventData::intValue)
        .field("floatValue", &EventData::floatValue)
        .field("stringValue", &EventData::stringValue);
    gs::bind<Event>("Karth.Event")
        .field("data", &Event::data)
        .field("time", &Event::time)
        .field("intValue", &Event::intValue)
        .field("floatValue", &Event::floatValue)
        .field("stringValue", &Event::stringValue);
    // A skin's attachments are addressed by slot index plus name, so a script that knows only the
    // slot's name has to turn it into an index first, as with FindSlotIndex.
    gs::bind<Skin>("Karth.Skin")
        .field("name", &Skin::name)
        .method("GetAttachment", [](Skin& s, int32_t slot, const String& n) { return s.GetAttachment(slot, n); })
        .method("AddAttachment", [](Skin& s, int32_t slot, const String& n, Attachment* a) {
            // Refused before the pointer is wrapped and handed to the skin, so the script gets an
            // exception naming the argument and the skin is left as it was.
            if (!a) throw ArgumentNullException(String("attachment"));
            s.AddAttachment(slot, n, gs::Ref<Attachment>(a));
        });
    gs::bind<Animation>("Karth.Animation")
        .field("name", &Animation::name)
        .field("duration", &Animation::duration)
        .method("Apply", [](Animation& a, Skeleton* s, float time, bool loop) {
            // Apply takes a Skeleton reference, and a null from a script cannot become one:
            // dereferencing it would be undefined behaviour. The check turns that case into an
            // exception the script can see.
            if (!s) throw ArgumentNullException(String("skeleton"));
            a.Apply(*s, time, loop);
        })
        .method("Mix", [](Animation& a, Skeleton* s, float time, bool loop, float alpha) {
            // Mix takes the same reference as Apply and needs the same check before the pointer is
            // dereferenced.
            if (!s) throw ArgumentNullException(String("skeleton"));
            a.Mix(*s, time, loop, alpha);
        });
    // The five collections are properties with a getter only, so a script can neither replace them
    // nor add to them through the list it receives. The Find methods are bound by member pointer,
    // which needs each name to have a single signature; if one gains an overload, it has to be
    // wrapped in a lambda as SetSkin is below.
    gs::bind<SkeletonData>("Karth.SkeletonData")
        .field("name", &SkeletonData::name)
        .property("bones", [](SkeletonData& d) { return ListOf(d.bones); })
        .property("slots", [](SkeletonData& d) { return ListOf(d.slots); })
        .property("skins", [](SkeletonData& d) { return ListOf(d.skins); })
        .property("events", [](SkeletonData& d) { return ListOf(d.events); })
        .property("animations", [](SkeletonData& d) { return ListOf(d.animations); })
        .field("defaultSkin", &SkeletonData::defaultSkin)
        .field("width", &SkeletonData::width)
        .field("height", &SkeletonData::height)
        .method("FindBone", &SkeletonData::FindBone)
        .method("FindBoneIndex", &SkeletonData::FindBoneIndex)
        .method("FindSlot", &SkeletonData::FindSlot)
        .method("FindSlotIndex", &SkeletonData::FindSlotIndex)
        .method("FindSkin", &SkeletonData::FindSkin)
        .method("FindEvent", &SkeletonData::FindEvent)
        .method("FindAnimation", &SkeletonData::FindAnimation);
}

// Binds the live side, the bones, slots and skeleton that change while something is animated, as
// opposed to the data classes above.
void BindPose() {
    // Local values (x, y, rotation, scale) and world values are separate fields. Attachments are
    // placed from m00 to m11, worldX and worldY only, so a script that writes x or rotation sees
    // no change in the computed vertices until the world values are worked out again. A direct
    // write to a world field shows at once but lasts only until they are next recomputed.
    gs::bind<Bone>("Karth.Bone")
        .field("data", &Bone::data)
        .field("parent", &Bone::parent)
        .field("x", &Bone::x)
        .field("y", &Bone::y)
        .field("rotation", &Bone::rotation)
        .field("scaleX", &Bone::scaleX)
        .field("scaleY", &Bone::scaleY)
        .field("worldX", &Bone::worldX)
        .field("worldY", &Bone::worldY)
        .field("worldRotation", &Bone::worldRotation)
        .field("worldScaleX", &Bone::worldScaleX)
        .field("worldScaleY", &Bone::worldScaleY)
        .field("m00", &Bone::m00)
        .field("m01", &Bone::m01)
        .field("m10", &Bone::m10)
        .field("m11", &Bone::m11)
        .method("SetToSetupPose", &Bone::SetToSetupPose)
        .method("UpdateWorldTransform", &Bone::UpdateWorldTransform);
    // The color is write-only and takes all channels in one assignment; the tint is read through
    // r, g, b and a. The attachment goes through SetAttachment in place of a plain field write, so
    // whatever the slot does on a change also happens for scripts. Null is not refused here,
    // unlike in Skin.AddAttachment, but passed on as an empty reference.
    gs::bind<Slot>("Karth.Slot")
        .field("data", &Slot::data)
        .field("bone", &Slot::bone)
        .field("r", &Slot::r)
        .field("g", &Slot::g)
        .field("b", &Slot::b)
        .field("a", &Slot::a)
        .setter("color", [](Slot& s, const engine::Color& c) { s.set_color(c); })
        .property("attachment", [](Slot& s) { return s.attachment(); },
                  [](Slot& s, Attachment* a) { s.SetAttachment(gs::Ref<Attachment>(a)); });
    // bones, slots and drawOrder each come from ListOf, so sorting the drawOrder a script received
    // does not change what is drawn first. SetSkin and GetAttachment are bound twice under one
    // name, by name or object and by slot name or index. Each overload needs its own lambda,
    // because the bare member pointer of an overloaded method is ambiguous.
    gs::bind<Skeleton>("Karth.Skeleton")
        .factory([](SkeletonData* d) {
            // The check comes before construction, so no Skeleton is ever built by a script on
            // null data.
            if (!d) throw ArgumentNullException(String("data"));
            // The skeleton is handed the script's own SkeletonData, not a copy: two skeletons made
            // from one data object start from the same bones, slots and skins.
            return gs::MakeRef<Skeleton>(gs::Ref<SkeletonData>(d));
        })
        .field("data", &Skeleton::data)
        .property("bones", [](Skeleton& s) { return ListOf(s.bones()); })
        .property("slots", [](Skeleton& s) { return ListOf(s.slots()); })
        .property("drawOrder", [](Skeleton& s) { return ListOf(s.drawOrder()); })
        .property("skin", [](Skeleton& s) { return s.skin(); })
        .property("rootBone", [](Skeleton& s) { return s.RootBone(); })
        .field("r", &Skeleton::r)
        .field("g", &Skeleton::g)
        .field("b", &Skeleton::b)
        .field("a", &Skeleton::a)
        .field("time", &Skeleton::time)
        .method("UpdateWorldTransform", &Skeleton::UpdateWorldTransform)
        .method("SetToSetupPose", &Skeleton::SetToSetupPose)
        .method("SetBonesToSetupPose", &Skeleton::SetBonesToSetupPose)
        .method("SetSlotsToSetupPose", &Skeleton::SetSlotsToSetupPose)
        .method("Update", &Skeleton::Update)
        .method("FindBone", &Skeleton::FindBone)
        .method("FindBoneIndex", &Skeleton::FindBoneIndex)
        .method("FindBoneEx", &Skeleton::FindBoneEx)
        .method("FindSlot", &Skeleton::FindSlot)
        .method("FindSlotIndex", &Skeleton::FindSlotIndex)
        .method("SetSkin", [](Skeleton& s, const String& n) { s.SetSkin(n); })
        .method("SetSkin", [](Skeleton& s, Skin* k) { s.SetSkin(gs::Ref<Skin>(k)); })
        .method("GetAttachment", [](Skeleton& s, const String& slot, const String& n) { return s.GetAttachment(slot, n); })
        .method("GetAttachment", [](Skeleton& s, int32_t slot, const String& n) { return s.GetAttachment(slot, n); })
        .method("SetAttachment", &Skeleton::SetAttachment);
}

void BindState() {
    // The delegate types are fetched once and shared: startEnd serves four events, complete and
    // event two each. A handler written for a track entry's onStart therefore has the right type
    // for the state's Start as well.
    const gs::HostType* startEnd = StartEndDelegateType();
    const gs::HostType* event = EventDelegateType();
    const gs::HostType* complete = CompleteDelegateType();
    // Mix times can be set by animation names or by Animation objects, but read back by objects
    // only. A script that has just the names finds the animations through
    // SkeletonData.FindAnimation first.
    gs::bind<AnimationStateData>("Karth.AnimationStateData")
        .factory([](SkeletonData* d) {
            if (!d) throw ArgumentNullException(String("skeletonData"));
            return gs::MakeRef<AnimationStateData>(gs::Ref<SkeletonData>(d));
        })
        .field("skeletonData", &AnimationStateData::skeletonData)
        .field("defaultMix", &AnimationStateData::defaultMix)
        .method("SetMix", [](AnimationStateData& d, const String& a, const String& b, float t) { d.SetMix(a, b, t); })
        .method("SetMix", [](AnimationStateData& d, Animation* a, Animation* b, float t) { d.SetMix(a, b, t); })
        .method("GetMix", [](AnimationStateData& d, Animation* a, Animation* b) { return d.GetMix(a, b); });
    // No factory is given, so this binding offers scripts no way to construct an entry. endTime is
    // the one property without a setter among otherwise plain fields. The events belong to this
    // single entry; AnimationState below has its own set, with Start and End where the entry says
    // onStart and onEnd.
    gs::bind<TrackEntry>("Karth.TrackEntry")
        .field("animation", &TrackEntry::animation)
        .field("loop", &TrackEntry::loop)
        .field("delay", &TrackEntry::delay)
        .field("time", &TrackEntry::time)
        .field("lastTime", &TrackEntry::lastTime)
        .property("endTime", [](TrackEntry& e) { return e.endTime(); })
        .field("timeScale", &TrackEntry::timeScale)
        .field("mix", &TrackEntry::mix)
        .field("next", &TrackEntry::next)
        .event("onStart", &TrackEntry::onStart, startEnd)
        .event("onEnd", &TrackEntry::onEnd, startEnd)
        .event("Complete", &TrackEntry::Complete, complete)
        .event("Event", &TrackEntry::Event, event);
    gs::bind<AnimationState>("Karth.AnimationState")
        .factory([](AnimationStateData* d) {
            // As with Skeleton, null is refused up front and reported under the argument's name.
            if (!d) throw ArgumentNullException(String("data"));
            return gs::MakeRef<AnimationState>(gs::Ref<AnimationStateData>(d));
        })
        .field("data", &AnimationState::data)
        .field("timeScale", &AnimationState::timeScale)
        .method("Update", &AnimationState::Update)
        .method("Apply", [](AnimationState& st, Skeleton* s) {
            // Apply works on a reference, so the skeleton must exist before the pointer is
            // dereferenced.
            if (!s) throw ArgumentNullException(String("skeleton"));
            st.Apply(*s);
        })
        .method("SetAnimation", [](AnimationState& st, int32_t i, const String& n, bool loop) { return st.SetAnimation(i, n, loop); })
        .method("SetAnimation", [](AnimationState& st, int32_t i, Animation* a, bool loop) {
            // Wrapping the raw pointer in a Ref also selects the overload that takes an animation
            // and not a name.
            return st.SetAnimation(i, gs::Ref<Animation>(a), loop);
        })
        .method("AddAnimation", [](AnimationState& st, int32_t i, const String& n, bool loop, float delay) {
            return st.AddAnimation(i, n, loop, delay);
        })
        .method("AddAnimation", [](AnimationState& st, int32_t i, Animation* a, bool loop, float delay) {
            return st.AddAnimation(i, gs::Ref<Animation>(a), loop, delay);
        })
        .method("ClearTrack", &AnimationState::ClearTrack)
        .method("ClearTracks", &AnimationState::ClearTracks)
        .method("GetCurrent", &AnimationState::GetCurrent)
        .event("Start", &AnimationState::Start, startEnd)
        .event("End", &AnimationState::End, startEnd)
        .event("Complete", &AnimationState::Complete, complete)
        .event("Event", &AnimationState::Event, event);
}

// Assets and components are bound under their bare names, while the runtime classes above carry
// the "Karth." prefix. Scripts look classes up by these strings, so the two groups must keep their
// spelling.
void BindAssets() {
    gs::bind<AtlasAsset>("AtlasAsset").base<engine::EngineObject>().method("Reset", &AtlasAsset::Reset);
    // GetSkeletonData, GetAnimationStateData and Reset each come with and without a trailing
    // string. A member pointer stands for one signature and carries no default arguments, so every
    // argument count scripts may use has its own lambda.
    gs::bind<SkeletonDataAsset>("SkeletonDataAsset")
        .base<engine::EngineObject>()
        .field("atlasAsset", &SkeletonDataAsset::atlasAsset)
        .field("scale", &SkeletonDataAsset::scale)
        .field("defaultMix", &SkeletonDataAsset::defaultMix)
        .method("GetSkeletonData", [](SkeletonDataAsset& a, bool quiet) { return a.GetSkeletonData(quiet); })
        .method("GetSkeletonData", [](SkeletonDataAsset& a, bool quiet, const String& r) { return a.GetSkeletonData(quiet, r); })
        .method("GetAnimationStateData", [](SkeletonDataAsset& a) { return a.GetAnimationStateData(); })
        .method("GetAnimationStateData", [](SkeletonDataAsset& a, const String& r) { return a.GetAnimationStateData(r); })
        .method("IsNeedSyncLoad", &SkeletonDataAsset::IsNeedSyncLoad)
        .method("Reset", [](SkeletonDataAsset& a) { a.Reset(); })
        .method("Reset", [](SkeletonDataAsset& a, const String& r) { a.Reset(r); });
}

void BindComponents() {
    // The base class belongs to the widgets, whose bindings RegisterSkeletonBindings registers
    // earlier. alpha and maskColor go through setter methods and not fields, so the component's
    // own code runs on each write; maskColor cannot be read back. valid and skeleton are results
    // of the component and have no setter.
    gs::bind<SkeletonRenderer>("SkeletonRenderer")
        .base<widgets::IgnoreTimeScale>()
        .field("skeletonDataAsset", &SkeletonRenderer::skeletonDataAsset)
        .field("initialSkinName", &SkeletonRenderer::initialSkinName)
        .field("logErrors", &SkeletonRenderer::logErrors)
        .field("replaces", &SkeletonRenderer::replaces)
        .property("alpha", [](SkeletonRenderer& r) { return r.alpha(); }, [](SkeletonRenderer& r, float a) { r.set_alpha(a); })
        .setter("maskColor", [](SkeletonRenderer& r, const engine::Color& c) { r.set_maskColor(c); })
        .property("valid", [](SkeletonRenderer& r) { return r.valid(); })
        .property("skeleton", [](SkeletonRenderer& r) { return r.skeleton(); })
        .method("Reset", [](SkeletonRenderer& r) { r.Reset(); })
        .event("onReset", &SkeletonRenderer::onReset, SkeletonRendererDelegateType());
    // IgnoreTimeScale is here a field, mapped to the member ignoreTimeScale, and not the widget
    // class of the same name that SkeletonRenderer derives from. Assigning AnimationName calls
    // set_AnimationName, so it can do more than store a string.
    gs::bind<SkeletonAnimation>("SkeletonAnimation")
        .base<SkeletonRenderer>()
        .field("state", &SkeletonAnimation::state)
        .field("loop", &SkeletonAnimation::loop)
        .field("timeScale", &SkeletonAnimation::timeScale)
        .field("IgnoreTimeScale", &SkeletonAnimation::ignoreTimeScale)
        .property("AnimationName", [](SkeletonAnimation& a) { return a.AnimationName(); },
                  [](SkeletonAnimation& a, const String& n) { a.set_AnimationName(n); });
    // A script picks the bone by writing boneName; the bone property only reports the one in use
    // and has no setter.
    gs::bind<BoneFollower>("BoneFollower")
        .base<engine::Component>()
        .field("skeletonRenderer", &BoneFollower::skeletonRenderer)
        .field("boneName", &BoneFollower::boneName)
        .field("followZPosition", &BoneFollower::followZPosition)
        .field("followBoneRotation", &BoneFollower::followBoneRotation)
        .property("bone", [](BoneFollower& f) { return f.bone(); });
    gs::bind<SkeletonUtility>("SkeletonUtility")
        .base<engine::Component>()
        .field("skeletonRenderer", &SkeletonUtility::skeletonRenderer);
    // Works like BoneFollower in this respect: boneName can be written, bone can only be read.
    gs::bind<SkeletonUtilityBone>("SkeletonUtilityBone")
        .base<engine::Component>()
        .field("boneName", &SkeletonUtilityBone::boneName)
        .field("position", &SkeletonUtilityBone::position)
        .field("rotation", &SkeletonUtilityBone::rotation)
        .field("scale", &SkeletonUtilityBone::scale)
        .property("bone", [](SkeletonUtilityBone& b) { return b.bone(); });
}

}  // namespace

// Entry point for making the skeletal classes visible to scripts. It may be called repeatedly and
// from several threads; the work is done by the first call that completes.
void RegisterSkeletonBindings() {
    static std::once_flag once;
    // Callers arriving during the first run wait until it ends. If the body throws, the flag stays
    // unset and a later call starts again from the engine bindings, so the steps must bear being
    // repeated. The body must not call this function itself, since that would deadlock on the
    // flag.
    std::call_once(once, [] {
        // Engine and widget classes go first because the classes bound below name them as bases:
        // EngineObject for the assets, Component and IgnoreTimeScale for the components.
        engine::RegisterEngineBindings();
        widgets::RegisterWidgetBindings();
        RegisterSkeletonComponents();
        // Within these functions a base is likewise bound ahead of the classes deriving from it,
        // Attachment before its four kinds and SkeletonRenderer before SkeletonAnimation. Keep to
        // this order when adding a class.
        BindData();
        BindPose();
        BindState();
        BindAssets();
        BindComponents();
    });
}

}  // namespace gs::skeleton
