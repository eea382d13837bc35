/*
 * Plays animations on numbered tracks, cross-fades between entries and reports starts, ends,
 * completed passes and events. Setting, adding, clearing and updating change the tracks first and
 * merely queue notes; Deliver then raises them, once the tracks are consistent. Update moves entry
 * times, lets Reckon turn the span just covered into notes and promotes the next queued entry when
 * its delay is reached. Apply only reads that state to pose a skeleton, so new times show after an
 * Update followed by an Apply.
 */
#include "platform/skeleton/AnimationState.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/clr/Exceptions.h"
#include "platform/clr/Log.h"
#include "platform/skeleton/Skeleton.h"

namespace gs::skeleton {

const gs::HostType* StartEndDelegateType() {
    // The local static is initialised on the first call and just once, so later calls return the
    // same type without defining it again.
    static const gs::HostType* t =
        gs::DefineDelegateType("Karth.AnimationState+StartEndDelegate", gs::CoreTypes().Void, {gs::TypeOf<int32_t>()});
    return t;
}

const gs::HostType* EventDelegateType() {
    static const gs::HostType* t = gs::DefineDelegateType("Karth.AnimationState+EventDelegate", gs::CoreTypes().Void,
                                                          {gs::TypeOf<int32_t>(), gs::TypeOf<Event>()});
    return t;
}

const gs::HostType* CompleteDelegateType() {
    static const gs::HostType* t = gs::DefineDelegateType("Karth.AnimationState+CompleteDelegate", gs::CoreTypes().Void,
                                                          {gs::TypeOf<int32_t>(), gs::TypeOf<int32_t>()});
    return t;
}

// ---- mixes ----

void AnimationStateData::SetMix(const String& fromName, const String& toName, float duration) {
    Animation* from = skeletonData->FindAnimation(fromName);
    if (!from) throw ArgumentException(String("Animation not found: ") + fromName);
    Animation* to = skeletonData->FindAnimation(toName);
    if (!to) throw ArgumentException(String("Animation not found: ") + toName);
    SetMix(from, to, duration);
}

void AnimationStateData::SetMix(Animation* from, Animation* to, float duration) {
    if (!from) throw ArgumentNullException(String("from"));
    if (!to) throw ArgumentNullException(String("to"));
    // The key is an ordered pair of pointers: a fade set from A to B says nothing about B to A,
    // and setting the same pair again replaces its duration.
    mixes_[{from, to}] = duration;
}

float AnimationStateData::GetMix(const Animation* from, const Animation* to) const {
    auto it = mixes_.find({from, to});
    return it == mixes_.end() ? defaultMix : it->second;
}

// ---- entries ----

TrackEntry::TrackEntry(gs::Ref<Animation> a, bool l) : animation(std::move(a)), loop(l) { GcTrack(); }
TrackEntry::~TrackEntry() = default;

// Reports references that can form cycles, such as handlers that hold the entry. A new reference
// field belongs here and, unless const, in ClearRefs.
void TrackEntry::Traverse(gs::RefVisitor& v) const {
    v.Visit(animation.Get());
    v.Visit(next.Get());
    v.Visit(previous.Get());
    onStart.Traverse(v);
    onEnd.Traverse(v);
    Complete.Traverse(v);
    Event.Traverse(v);
}

void TrackEntry::ClearRefs() {
    next = nullptr;
    previous = nullptr;
    onStart.Clear();
    onEnd.Clear();
    Complete.Clear();
    Event.Clear();
}

// ---- state ----

AnimationState::AnimationState(gs::Ref<AnimationStateData> d) : data(std::move(d)) {
    if (!data) throw ArgumentNullException(String("data"));
    GcTrack();
}

AnimationState::~AnimationState() = default;

void AnimationState::Traverse(gs::RefVisitor& v) const {
    v.Visit(data.Get());
    for (const auto& [i, e] : tracks_) v.Visit(e.Get());
    for (const Note& n : notes_) {
        v.Visit(n.entry.Get());
        v.Visit(n.event.Get());
    }
    Start.Traverse(v);
    End.Traverse(v);
    Complete.Traverse(v);
    Event.Traverse(v);
}

void AnimationState::ClearRefs() {
    tracks_.clear();
    notes_.clear();
    Start.Clear();
    End.Clear();
    Complete.Clear();
    Event.Clear();
}

// Adds a note for Deliver. Only notes queued during a delivery count towards the limit, and the
// equality test logs the drop once per delivery. A dropped note does not undo its track change.
void AnimationState::Queue(Note n) {
    if (delivering_ && ++fromHandlers_ > MaxNotesFromHandlers) {
        if (fromHandlers_ == MaxNotesFromHandlers + 1)
            gs::log::Error(String("AnimationState: handlers keep changing the tracks; their further notifications are dropped"));
        return;
    }
    notes_.push_back(std::move(n));
}

void AnimationState::CheckTrack(int32_t trackIndex) {
    if (trackIndex < 0)
        throw ArgumentOutOfRangeException(String("trackIndex"), String("trackIndex must be >= 0."));
}

Animation* AnimationState::Find(const String& name) const {
    Animation* a = data->skeletonData ? data->skeletonData->FindAnimation(name) : nullptr;
    if (!a) throw ArgumentException(String("Animation not found: ") + name);
    return a;
}

TrackEntry* AnimationState::GetCurrent(int32_t trackIndex) const {
    auto it = tracks_.find(trackIndex);
    return it == tracks_.end() ? nullptr : it->second.Get();
}

// Makes the entry current and queues End for the old entry before Start for the new one. The
// caller must call Deliver afterwards.
void AnimationState::SetCurrent(int32_t trackIndex, gs::Ref<TrackEntry> entry) {
    gs::Ref<TrackEntry>& slot = tracks_[trackIndex];
    // This reference keeps the old entry alive once the slot is overwritten. Its queue is dropped,
    // and so is a fade it was still in, so a track mixes at most two entries.
    if (gs::Ref<TrackEntry> old = slot) {
        old->next = nullptr;
        old->previous = nullptr;
        float mix = data->GetMix(old->animation.Get(), entry->animation.Get());
        if (mix > 0 && std::isfinite(mix)) {
            entry->previous = old;
            entry->mixTime = 0;
            entry->mixDuration = mix;
        }
        Queue({Kind::End, trackIndex, std::move(old)});
    }
    slot = entry;
    Queue({Kind::Start, trackIndex, std::move(entry)});
}

std::function<void(const String&)> AnimationState::logError;

gs::Ref<TrackEntry> AnimationState::SetAnimation(int32_t trackIndex, const String& animationName, bool loop) {
    CheckTrack(trackIndex);
    Animation* a = data->skeletonData ? data->skeletonData->FindAnimation(animationName) : nullptr;
    if (!a) {
        String text = String("Animation not found: ") + animationName;
        if (logError) logError(text);
        else log::Error(text);
        return nullptr;
    }
    return SetAnimation(trackIndex, gs::Ref<Animation>(a), loop);
}

gs::Ref<TrackEntry> AnimationState::SetAnimation(int32_t trackIndex, gs::Ref<Animation> animation, bool loop) {
    CheckTrack(trackIndex);
    if (!animation) throw ArgumentNullException(String("animation"));
    auto entry = gs::MakeRef<TrackEntry>(std::move(animation), loop);
    SetCurrent(trackIndex, entry);
    Deliver();
    return entry;   // a handler may already have replaced it
}

gs::Ref<TrackEntry> AnimationState::AddAnimation(int32_t trackIndex, const String& animationName, bool loop, float delay) {
    CheckTrack(trackIndex);
    return AddAnimation(trackIndex, gs::Ref<Animation>(Find(animationName)), loop, delay);
}

gs::Ref<TrackEntry> AnimationState::AddAnimation(int32_t trackIndex, gs::Ref<Animation> animation, bool loop, float delay) {
    CheckTrack(trackIndex);
    if (!animation) throw ArgumentNullException(String("animation"));
    if (!std::isfinite(delay)) throw ArgumentException(String("delay must be a finite number."), String("delay"));
    auto entry = gs::MakeRef<TrackEntry>(std::move(animation), loop);
    TrackEntry* last = GetCurrent(trackIndex);
    if (!last) {
        SetCurrent(trackIndex, entry);
    } else {
        while (last->next) last = last->next.Get();
        // With a last animation of 2 s, a mix of 0.25 s and a delay of 0, this gives 0 + 2 - 0.25
        // = 1.75, so at time scale 1 the fade ends as that animation does. A looping last entry
        // counts one pass, and the result is held at 0 or more.
        if (delay <= 0)
            delay = std::max(0.0f, delay + last->endTime() - data->GetMix(last->animation.Get(), entry->animation.Get()));
        entry->delay = delay;
        last->next = entry;
    }
    Deliver();
    return entry;
}

void AnimationState::ClearTrack(int32_t trackIndex) {
    CheckTrack(trackIndex);
    auto it = tracks_.find(trackIndex);
    if (it == tracks_.end()) return;
    gs::Ref<TrackEntry> entry = std::move(it->second);
    tracks_.erase(it);
    entry->next = nullptr;
    entry->previous = nullptr;
    Queue({Kind::End, trackIndex, std::move(entry)});
    Deliver();
}

void AnimationState::ClearTracks() {
    // The tracks are emptied before any End is raised, so a handler does not find the others still
    // playing. The clear() is there because a moved-from map has no promised content.
    auto tracks = std::move(tracks_);
    tracks_.clear();
    for (auto& [i, entry] : tracks) {
        entry->next = nullptr;
        entry->previous = nullptr;
        Queue({Kind::End, i, std::move(entry)});
    }
    Deliver();
}

void AnimationState::Update(float delta) {
    if (!std::isfinite(delta) || delta < 0) return;
    delta *= timeScale;
    if (!(delta >= 0) || !std::isfinite(delta)) return;
    for (auto& [index, current] : tracks_) {
        TrackEntry& e = *current;
        Advance(e.time, delta * e.timeScale);
        if (TrackEntry* prev = e.previous.Get()) {
            // The outgoing entry moves on so its pose doesn't freeze, but it is not reckoned: it
            // raises no events or completes while it fades.
            Advance(prev->time, delta * prev->timeScale);
            e.mixTime += delta;
            if (!(e.mixTime < e.mixDuration)) e.previous = nullptr;
        }
        // Must precede the switch below, so the outgoing entry's last events and completes are
        // queued before its End.
        Reckon(index, e);
        if (TrackEntry* next = e.next.Get(); next && e.time >= next->delay) {
            // Takes its own reference first, because SetCurrent clears e.next. The overshoot
            // carries over: with a delay of 2 and e.time at 2.25 the next entry starts at 0.25. It
            // is first reckoned in a later Update, and one update promotes at most one entry per
            // track.
            gs::Ref<TrackEntry> n = e.next;
            n->time = std::max(0.0f, e.time - n->delay);
            SetCurrent(index, std::move(n));   // replaces `current` in place; the map keeps its shape
        }
    }
    Deliver();
}

// Time only moves forwards and stays a number (scripts set time scales).
void AnimationState::Advance(float& time, float step) {
    if (!(step > 0) || !std::isfinite(step)) return;
    float t = time + step;
    if (std::isfinite(t)) time = t;
}

// Queues the events and completes between the entry's last reckoning and its time now.
void AnimationState::Reckon(int32_t track, TrackEntry& e) {
    const double last = e.lastTime, now = e.time;
    const bool first = last < 0;
    // Stored before the early return, so a time that was set back reports nothing now and counts
    // on from there.
    e.lastTime = e.time;
    if ((!first && now <= last) || !std::isfinite(now)) return;
    const double dur = e.animation->duration;
    const EventTimeline* timeline = e.animation->events();
    // The span is open at last and closed at now, so a key on the border fires once across two
    // updates. The first reckoning includes 0, or a key at time 0 would be missed.
    auto passed = [&](double p) { return (first ? p >= 0 : p > last) && p <= now; };
    auto fire = [&](double base) {
        if (!timeline) return;
        for (const auto& ev : timeline->events) {
            double p = base + ev->time;
            // Relies on ascending event times.
            if (p > now) break;
            if (passed(p)) Queue({Kind::Event, track, gs::Ref<TrackEntry>(&e), 0, ev});
        }
    };
    // Traced with dur 1, last 0.5 and now 2.25: c0 is 0 and c1 is 2. Pass 0 fires keys after 0.5
    // and completes with count 1, pass 1 completes with count 2, and pass 2 fires keys up to 2.25
    // without completing, as its end at 3 is still ahead.
    if (e.loop && dur > 0) {
        double c1 = std::floor(now / dur);
        double c0 = std::max(first ? 0.0 : std::floor(last / dur), c1 - MaxLoopsPerUpdate);
        double span = c1 - c0;
        for (int64_t i = 0; i <= static_cast<int64_t>(span); ++i) {
            double c = c0 + static_cast<double>(i);
            fire(c * dur);
            double end = (c + 1) * dur;
            if (passed(end)) {
                // Saturates, because converting a double too large for int32_t is undefined.
                int32_t count = c + 1 >= INT32_MAX ? INT32_MAX : static_cast<int32_t>(c + 1);
                Queue({Kind::Complete, track, gs::Ref<TrackEntry>(&e), count});
            }
        }
    } else {
        fire(0);
        // A looping animation with no duration lands here too and completes once, which keeps the
        // division above away from 0.
        if (passed(std::max(dur, 0.0))) Queue({Kind::Complete, track, gs::Ref<TrackEntry>(&e), 1});
    }
}

void AnimationState::Apply(Skeleton& skeleton) const {
    for (const auto& [index, current] : tracks_) {
        const TrackEntry& e = *current;
        float alpha = e.mix;
        // The old entry is posed in full first and the new one blended over it: a mix of 1 with a
        // mixTime of 0.1 in a mixDuration of 0.4 gives alpha 0.25.
        if (const TrackEntry* prev = e.previous.Get(); prev && e.mixDuration > 0) {
            prev->animation->Apply(skeleton, prev->time, prev->loop);
            alpha *= std::min(1.0f, e.mixTime / e.mixDuration);
        }
        if (alpha >= 1) e.animation->Apply(skeleton, e.time, e.loop);
        else e.animation->Mix(skeleton, e.time, e.loop, alpha);
    }
}

namespace {
void Raise(const gs::Event& ev, std::initializer_list<gs::Value> args) {
    if (ev.IsEmpty()) return;
    try {
        ev.Raise(args);
    } catch (const gs::Exception& ex) {
        gs::log::Error(String("AnimationState: a handler failed: ") + ex.ToString());
    } catch (const std::exception& ex) {
        gs::log::Error(String("AnimationState: a handler failed: ") + String::FromUtf8(ex.what()));
    }
}
}  // namespace

void AnimationState::Deliver() {
    // A call from inside a handler returns at once. The outer loop reads the size again each round
    // and picks up the new notes, so they are raised in the order they were queued.
    if (delivering_) return;
    gs::Ref<AnimationState> keep(RefCount() > 0 ? this : nullptr);   // a handler may drop the last reference
    delivering_ = true;
    for (std::size_t i = 0; i < notes_.size(); ++i) {
        Note n = notes_[i];   // handlers may queue more, moving the vector
        gs::Value track(n.track);
        switch (n.kind) {
            case Kind::Start:
                Raise(n.entry->onStart, {track});
                Raise(Start, {track});
                break;
            case Kind::End:
                Raise(n.entry->onEnd, {track});
                Raise(End, {track});
                break;
            case Kind::Complete:
                Raise(n.entry->Complete, {track, gs::Value(n.loopCount)});
                Raise(Complete, {track, gs::Value(n.loopCount)});
                break;
            case Kind::Event:
                Raise(n.entry->Event, {track, gs::Value(n.event)});
                Raise(Event, {track, gs::Value(n.event)});
                break;
        }
    }
    notes_.clear();
    delivering_ = false;
    fromHandlers_ = 0;
}

}  // namespace gs::skeleton
