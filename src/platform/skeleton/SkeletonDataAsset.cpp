/*
 * Reads skeletons and their atlas from an engine asset and caches one look per replacement string.
 * GetSkeletonData reads a missing look in the calling thread. Alternatively, PreLoad copies the
 * inputs into a job, whose run method does the reading and stores the result in the same cache.
 * Both routes share ReadLook, and one static mutex guards the cache and the jobs' done flags. When
 * two reads of one look overlap, the first stored wins.
 */
#include "platform/skeleton/SkeletonDataAsset.h"

#include <map>
#include <mutex>

#include "platform/clr/Exceptions.h"
#include "platform/clr/Log.h"
#include "platform/skeleton/Replaces.h"
#include "platform/skeleton/SkeletonJson.h"

namespace gs::skeleton {

namespace {
// A view, not a copy: it is valid only while the bytes stay alive and unchanged.
std::string_view TextOf(const engine::Bytes& b) {
    return {reinterpret_cast<const char*>(b.data()), b.size()};
}
}  // namespace

// One look read into `info`: the skeleton with the map's replacements and its mixes. Plain
// data work (the preload jobs run it on their threads); FormatException when it does not read.
void SkeletonDataAsset::ReadLook(SkeletonDataAssetInfo& info, std::shared_ptr<const Atlas> atlas, float scale,
                                 std::shared_ptr<const ReplaceMap> map, std::string_view text, const String& assetName,
                                 float defaultMix, const std::vector<String>& from, const std::vector<String>& to,
                                 const std::vector<float>& duration) {
    ReplaceAttachmentLoader loader(std::move(atlas), std::move(map));
    SkeletonJson json(loader);
    json.scale = scale;
    info.skeletonData = json.ReadSkeletonData(text, assetName + String(".json"));
    info.stateData = gs::MakeRef<AnimationStateData>(info.skeletonData);
    // This overload takes its values as arguments and reads no asset fields, so a job can pass the
    // copies it holds.
    ApplyMixes(*info.stateData, defaultMix, from, to, duration, assetName);
}

AtlasAsset::AtlasAsset(gs::Ref<engine::SkeletonAsset> source) : source_(std::move(source)) {
    if (!source_) throw ArgumentNullException(String("source"));
    set_name(source_->name());
}

// The wrapper counts as destroyed as soon as its source is, even if nobody destroyed the wrapper
// itself.
bool AtlasAsset::IsDestroyed() const noexcept { return EngineObject::IsDestroyed() || !engine::Alive(source_); }

// A good atlas is kept for later calls. After a format error the member stays null, so the next
// call reads the text again and logs again.
std::shared_ptr<const Atlas> AtlasAsset::GetAtlas() {
    if (atlas_) return atlas_;
    try {
        atlas_ = Atlas::Read(TextOf(source_->atlasText()), name() + String(".atlas"));
    } catch (const FormatException& e) {
        log::Error(String("Error reading atlas file for atlas asset: ") + name() + String("\n") + e.Message());
    }
    return atlas_;
}

// Gives the same wrapper for the same asset while that wrapper is alive, so its callers share one
// cache of looks. The table holds weak references and keeps neither object alive. A dead asset
// gives null.
gs::Ref<SkeletonDataAsset> SkeletonDataAsset::For(engine::SkeletonAsset* asset) {
    if (!engine::Alive(asset)) return nullptr;
    struct Entry {
        gs::WeakRef<engine::SkeletonAsset> source;
        gs::WeakRef<SkeletonDataAsset> data;
    };
    static std::mutex lock;
    static std::map<int32_t, Entry> known;
    std::lock_guard<std::mutex> g(lock);
    // Drops entries whose wrapper is gone, so the table does not grow without end. erase returns
    // the next iterator, so the loop has no step of its own.
    for (auto it = known.begin(); it != known.end();)
        it = it->second.data.IsAlive() ? std::next(it) : known.erase(it);
    // For a new ID this creates an empty entry, whose Lock gives null and leads to the creation
    // below. Comparing the source as well keeps an ID now used by another asset from returning the
    // old wrapper.
    Entry& e = known[asset->GetInstanceID()];
    if (auto d = e.data.Lock(); d && e.source.Lock().Get() == asset) return d;
    auto d = gs::MakeRef<SkeletonDataAsset>(gs::Ref<engine::SkeletonAsset>(asset));
    e = Entry{gs::WeakRef<engine::SkeletonAsset>(asset), gs::WeakRef<SkeletonDataAsset>(d)};
    return d;
}

SkeletonDataAsset::SkeletonDataAsset(gs::Ref<engine::SkeletonAsset> source) : source_(std::move(source)) {
    if (!source_) throw ArgumentNullException(String("source"));
    set_name(source_->name());
    // Skeleton text and atlas text come from the same source asset.
    atlasAsset = gs::MakeRef<AtlasAsset>(source_);
}

bool SkeletonDataAsset::IsDestroyed() const noexcept { return EngineObject::IsDestroyed() || !engine::Alive(source_); }

// Static, so one lock serves the caches of all assets and all jobs. It is held for map and flag
// access, not while a look is being read.
std::mutex SkeletonDataAsset::KarthThread::guard;
std::function<void(const String&)> SkeletonDataAsset::logWarning;

// try_emplace leaves an existing entry alone and returns it, so a caller who lost the race gets
// the look already stored and its own copy is dropped.
std::shared_ptr<const SkeletonDataAsset::SkeletonDataAssetInfo> SkeletonDataAsset::Insert(
    const String& key, std::shared_ptr<const SkeletonDataAssetInfo> info) {
    std::lock_guard<std::mutex> g(KarthThread::guard);
    return data_->try_emplace(key, std::move(info)).first->second;
}

// The pointer is copied under the lock, so the look stays alive for the caller even if Reset
// erases the entry right after.
std::shared_ptr<const SkeletonDataAsset::SkeletonDataAssetInfo> SkeletonDataAsset::Cached(const String& key) const {
    std::lock_guard<std::mutex> g(KarthThread::guard);
    auto it = data_->find(key);
    return it == data_->end() ? nullptr : it->second;
}

bool SkeletonDataAsset::IsCached(const String& strReplaces) const { return Cached(strReplaces) != nullptr; }

gs::Ref<SkeletonData> SkeletonDataAsset::GetSkeletonData(bool quiet, const String& s) {
    if (!atlasAsset || !engine::Alive(source_)) {
        if (!quiet)
            log::Error(String(!atlasAsset ? "Atlas not set for SkeletonData asset: "
                                          : "Skeleton JSON file not set for SkeletonData asset: ") +
                       name());
        // An empty string here clears the whole cache, since Reset treats it as the request to
        // drop everything.
        Reset(s);
        return nullptr;
    }
    // The source and atlas checks come before the cache lookup, so a look cached earlier is
    // dropped rather than returned once either is gone.
    std::shared_ptr<const Atlas> atlas = atlasAsset->GetAtlas();
    if (!atlas) {
        Reset(s);
        return nullptr;
    }
    if (auto hit = Cached(s)) return hit->skeletonData;
    String replaceError;
    // A bad replacement string does not stop the load: the groups before the error still apply. A
    // wrong field count, such as seven, gives a null map and no error text, so the look is read
    // without replacements and cached under that string.
    std::shared_ptr<const ReplaceMap> map = ParseReplaces(s, &replaceError);
    if (!replaceError.IsEmpty() && !quiet)
        log::Error(String("Error reading strReplaces: (") + s + String(") for SkeletonData asset: ") + name() +
                   String("\n") + replaceError);
    try {
        auto info = std::make_shared<SkeletonDataAssetInfo>();
        ReadLook(*info, atlas, scale, map, TextOf(skeletonJSON()), name(), defaultMix, fromAnimation, toAnimation, duration);
        // The result comes from the cache, not from the local object, because a job may have
        // stored this look in the meantime.
        return Insert(s, std::move(info))->skeletonData;
    } catch (const FormatException& e) {
        if (!quiet)
            log::Error(String("Error reading skeleton JSON file for SkeletonData asset: ") + name() + String("\n") +
                       e.Message());
    }
    // Nothing was cached for the failed read, so the next call tries again.
    return nullptr;
}

gs::Ref<AnimationStateData> SkeletonDataAsset::GetAnimationStateData(const String& replaces) {
    auto hit = Cached(replaces);
    if (!hit || !hit->stateData) {
        // Loads with quiet off, so a failure is logged, then looks in the cache again because the
        // state data is stored beside the skeleton and not returned by this call.
        GetSkeletonData(false, replaces);
        hit = Cached(replaces);
    }
    return hit ? hit->stateData : nullptr;
}

// False means either that the look is cached or that it cannot be loaded at all, so it does not
// prove that a look exists.
bool SkeletonDataAsset::IsNeedSyncLoad(const String& strReplaces) {
    if (!atlasAsset || !engine::Alive(source_) || !atlasAsset->GetAtlas()) {
        String w("IsNeedSyncLoad:atlasAsset == null || skeletonJSON == null || atlasAsset.GetAtlas() == null");
        if (logWarning) logWarning(w);
        else log::Warning(w);
        return false;
    }
    return !IsCached(strReplaces);
}

// Fills the job with its own copies so that run needs nothing from the asset's fields. The atlas
// is fetched here, in the caller, because GetAtlas fills its member without a lock.
void SkeletonDataAsset::PreLoad(KarthThread& job, const String& strReplaces) {
    std::shared_ptr<const Atlas> atlas = atlasAsset ? atlasAsset->GetAtlas() : nullptr;
    if (!atlas) {
        // The job's inputs are not filled in on this path; a job without them skips the reading
        // and just reports itself done.
        Reset(strReplaces);
        return;
    }
    job.defaultMix = defaultMix;
    job.fromAnimation = fromAnimation;
    job.toAnimation = toAnimation;
    job.duration = duration;
    job.strReplaces = strReplaces;
    // The job gets the cache itself, not a copy, so what it stores is visible to Cached.
    job.data = data_;
    // Despite their names, mJson carries the atlas and mReader the skeleton text. The text is
    // copied because TextOf merely views the asset's bytes.
    job.mJson = std::move(atlas);
    job.mScale = scale;
    job.mReader = std::string(TextOf(skeletonJSON()));
    job.mAssetName = name();
    job.mSkeletonDataAssetInfo = std::make_shared<SkeletonDataAssetInfo>();
    job.mReplaceMaps = ParseReplaces(strReplaces);
}

void SkeletonDataAsset::KarthThread::run() {
    std::shared_ptr<SkeletonDataAssetInfo> info;
    if (data && mJson && mSkeletonDataAssetInfo) {
        try {
            ReadLook(*mSkeletonDataAssetInfo, mJson, mScale, mReplaceMaps, mReader, mAssetName, defaultMix, fromAnimation,
                     toAnimation, duration);
            // Set after ReadLook has returned, so a half-filled look never reaches the cache.
            info = mSkeletonDataAssetInfo;
        } catch (const FormatException&) {
            // The synchronous retry after the preload reads again and logs why.
        }
    }
    // Storing the look and setting the flag share one lock, so whoever sees the job done can
    // already find a look it stored. The flag is also set after a format error or a skipped read,
    // so waiting on it ends.
    std::lock_guard<std::mutex> g(guard);
    if (info) data->try_emplace(strReplaces, std::move(info));
    mIsDone = true;
}

bool SkeletonDataAsset::KarthThread::isDone() const {
    std::lock_guard<std::mutex> g(guard);
    return mIsDone;
}

// The empty string is both the key of the look without replacements and the signal to drop all
// looks and reset the atlas. Looks already handed out live on through their references.
void SkeletonDataAsset::Reset(const String& strReplace) {
    {
        // The inner block releases the lock before the atlas is reset.
        std::lock_guard<std::mutex> g(KarthThread::guard);
        if (strReplace.IsEmpty()) data_->clear();
        else data_->erase(strReplace);
    }
    if (strReplace.IsEmpty() && atlasAsset) atlasAsset->Reset();
}

void SkeletonDataAsset::ApplyMixes(AnimationStateData& stateData) const {
    ApplyMixes(stateData, defaultMix, fromAnimation, toAnimation, duration, name());
}

void SkeletonDataAsset::ApplyMixes(AnimationStateData& stateData, float defaultMix, const std::vector<String>& fromAnimation,
                                   const std::vector<String>& toAnimation, const std::vector<float>& duration,
                                   const String& assetName) {
    stateData.defaultMix = defaultMix;
    for (std::size_t i = 0; i < fromAnimation.size(); ++i) {
        // The three lists run in parallel and the shortest one ends the loop: three pairs with two
        // durations set two mixes.
        if (i >= toAnimation.size() || i >= duration.size()) break;
        if (fromAnimation[i].IsEmpty() || toAnimation[i].IsEmpty()) continue;
        // Caught per pair, so one mix that is refused does not stop those after it.
        try {
            stateData.SetMix(fromAnimation[i], toAnimation[i], duration[i]);
        } catch (const ArgumentException& e) {
            log::Error(String("SkeletonData asset ") + assetName + String(": mix skipped: ") + e.Message());
        }
    }
}

}  // namespace gs::skeleton
