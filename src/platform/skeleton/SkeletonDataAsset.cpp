#include "platform/skeleton/SkeletonDataAsset.h"

#include <map>
#include <mutex>

#include "platform/clr/Exceptions.h"
#include "platform/clr/Log.h"
#include "platform/skeleton/SkeletonJson.h"

namespace gs::skeleton {

namespace {
std::string_view TextOf(const engine::Bytes& b) {
    return {reinterpret_cast<const char*>(b.data()), b.size()};
}
}  // namespace

AtlasAsset::AtlasAsset(gs::Ref<engine::SkeletonAsset> source) : source_(std::move(source)) {
    if (!source_) throw ArgumentNullException(String("source"));
    set_name(source_->name());
}

bool AtlasAsset::IsDestroyed() const noexcept { return EngineObject::IsDestroyed() || !engine::Alive(source_); }

std::shared_ptr<const Atlas> AtlasAsset::GetAtlas() {
    if (atlas_) return atlas_;
    try {
        atlas_ = Atlas::Read(TextOf(source_->atlasText()), name() + String(".atlas"));
    } catch (const FormatException& e) {
        log::Error(String("Error reading atlas file for atlas asset: ") + name() + String("\n") + e.Message());
    }
    return atlas_;
}

gs::Ref<SkeletonDataAsset> SkeletonDataAsset::For(engine::SkeletonAsset* asset) {
    if (!engine::Alive(asset)) return nullptr;
    struct Entry {
        gs::WeakRef<engine::SkeletonAsset> source;
        gs::WeakRef<SkeletonDataAsset> data;
    };
    static std::mutex lock;
    static std::map<int32_t, Entry> known;
    std::lock_guard<std::mutex> g(lock);
    for (auto it = known.begin(); it != known.end();)
        it = it->second.data.IsAlive() ? std::next(it) : known.erase(it);
    Entry& e = known[asset->GetInstanceID()];
    if (auto d = e.data.Lock(); d && e.source.Lock().Get() == asset) return d;
    auto d = gs::MakeRef<SkeletonDataAsset>(gs::Ref<engine::SkeletonAsset>(asset));
    e = Entry{gs::WeakRef<engine::SkeletonAsset>(asset), gs::WeakRef<SkeletonDataAsset>(d)};
    return d;
}

SkeletonDataAsset::SkeletonDataAsset(gs::Ref<engine::SkeletonAsset> source) : source_(std::move(source)) {
    if (!source_) throw ArgumentNullException(String("source"));
    set_name(source_->name());
    atlasAsset = gs::MakeRef<AtlasAsset>(source_);
}

bool SkeletonDataAsset::IsDestroyed() const noexcept { return EngineObject::IsDestroyed() || !engine::Alive(source_); }

gs::Ref<SkeletonData> SkeletonDataAsset::GetSkeletonData(bool quiet) {
    if (skeletonData_) return skeletonData_;
    std::shared_ptr<const Atlas> atlas = atlasAsset ? atlasAsset->GetAtlas() : nullptr;
    if (!atlas) return nullptr;
    try {
        SkeletonJson json(atlas);
        json.scale = scale;
        gs::Ref<SkeletonData> data = json.ReadSkeletonData(TextOf(skeletonJSON()), name() + String(".json"));
        auto stateData = gs::MakeRef<AnimationStateData>(data);
        ApplyMixes(*stateData);
        skeletonData_ = std::move(data);
        stateData_ = std::move(stateData);
    } catch (const FormatException& e) {
        if (!quiet)
            log::Error(String("Error reading skeleton JSON file for SkeletonData asset: ") + name() + String("\n") +
                       e.Message());
    }
    return skeletonData_;
}

gs::Ref<AnimationStateData> SkeletonDataAsset::GetAnimationStateData() {
    if (!stateData_) GetSkeletonData(false);
    return stateData_;
}

void SkeletonDataAsset::Reset() {
    skeletonData_ = nullptr;
    stateData_ = nullptr;
    if (atlasAsset) atlasAsset->Reset();
}

void SkeletonDataAsset::ApplyMixes(AnimationStateData& stateData) const {
    stateData.defaultMix = defaultMix;
    for (std::size_t i = 0; i < fromAnimation.size(); ++i) {
        if (i >= toAnimation.size() || i >= duration.size()) break;
        if (fromAnimation[i].IsEmpty() || toAnimation[i].IsEmpty()) continue;
        try {
            stateData.SetMix(fromAnimation[i], toAnimation[i], duration[i]);
        } catch (const ArgumentException& e) {
            log::Error(String("SkeletonData asset ") + name() + String(": mix skipped: ") + e.Message());
        }
    }
}

}  // namespace gs::skeleton
