// The static members of GlobalData: server clock, formatting, parsing, game formulas,
// random numbers and small scene and asset helpers.
#include <netdb.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <cmath>
#include <cstring>
#include <mutex>
#include <sys/socket.h>
#include <unordered_set>

#include "core/GlobalData.h"
#include "core/Logger.h"
#include "core/Main.h"
#include "net/ServerClock.h"
#include "platform/clr/Exceptions.h"
#include "platform/clr/Number.h"
#include "platform/clr/Random.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/UILabel.h"
#include "platform/widgets/UISprite.h"

namespace gs {
namespace {

constexpr int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;

// A difference of -15,000,000 ticks, or -1.5 seconds, gives -1, not -2. The casts go through
// unsigned types so that a difference too large for 32 bits wraps.
int32_t WholeSeconds(int64_t ticks) {
    // Truncated toward zero, then taken modulo 2^32 as the platform's unchecked cast does.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ticks / kTicksPerSecond)));
}

// Pads to at least two digits but does not cut longer numbers: 5 gives "05" and 123 gives "123".
String TwoDigits(int32_t v) { return Number::ToString(v, u"D2"); }

// A float channel times 255, truncated toward zero; outside the int range (and NaN) the
// platform's conversion gives int.MinValue.
int32_t Channel(float c) {
    // For example, 0.5 becomes 127.5 and then 127.
    double v = static_cast<double>(c) * 255.0;
    // The test is negated because every comparison with NaN is false, so NaN lands here too. The
    // conversion below would be undefined for a value out of range.
    if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// The lock guards the generator, whose state changes with each draw.
struct SharedRandom {
    std::mutex lock;
    Random random;
};
// Created on first use, which the language makes safe between threads, and never deleted, so code
// that runs during program exit can still draw.
SharedRandom& sharedRandom() {
    static auto* r = new SharedRandom();
    return *r;
}

}  // namespace

// ---- server clock

DateTime GlobalData::ServerTimeToDateTime(uint32_t t) {
    int64_t ticks = 0;
    // The conversion reports a moment outside the calendar by returning false, and ticks is used
    // only when it succeeds.
    if (!net::ServerTimeToTicks(t, serverTimeOffset.load(), ticks)) throw ArgumentOutOfRangeException(String("ticks"));
    return DateTime(ticks);
}

DateTime GlobalData::GetServerNow() {
    // The offset is device minus server, so the server's moment is now minus the offset.
    const int64_t offset = serverTimeOffset.load();
    const int64_t now = DateTime::Now().Ticks();
    // Checks the range before subtracting, so the subtraction itself cannot overflow. A negative
    // offset could push the result past MaxTicks and a positive one below zero.
    if ((offset < 0 && now > DateTime::MaxTicks + offset) || (offset > 0 && now < offset))
        throw ArgumentOutOfRangeException(String("ticks"));
    return DateTime(now - offset);
}

// All three overloads give the first argument minus the second, so the result is positive when the
// first moment is later. Server times are converted to device time first, and that step may throw.
int32_t GlobalData::DiffSeconds(uint32_t t, const DateTime& d) {
    return WholeSeconds(ServerTimeToDateTime(t).Ticks() - d.Ticks());
}
int32_t GlobalData::DiffSeconds(const DateTime& d, uint32_t t) {
    return WholeSeconds(d.Ticks() - ServerTimeToDateTime(t).Ticks());
}
int32_t GlobalData::DiffSeconds(const DateTime& d1, const DateTime& d2) { return WholeSeconds(d1.Ticks() - d2.Ticks()); }

// Zero-based, so January is 0. The cast reads a negative t as the upper half of the unsigned
// range: -1 stands for 4294967295.
int32_t GlobalData::GetMonthIndex(int32_t t) { return ServerTimeToDateTime(static_cast<uint32_t>(t)).Month() - 1; }
int32_t GlobalData::GetDaysInMonth(int32_t t) {
    DateTime d = ServerTimeToDateTime(static_cast<uint32_t>(t));
    // The year is needed as well as the month, since February has 29 days in leap years.
    return DateTime::DaysInMonth(d.Year(), d.Month());
}
int32_t GlobalData::GetYear(int32_t t) { return ServerTimeToDateTime(static_cast<uint32_t>(t)).Year(); }
int32_t GlobalData::GetDay(int32_t t) { return ServerTimeToDateTime(static_cast<uint32_t>(t)).Day(); }

// ---- formatting

String GlobalData::FormatHMS(int32_t s) {
    // 3725 gives "01:02:05". Hours are not wrapped at a day, so 90000 gives "25:00:00".
    return TwoDigits(s / 3600) + String(":") + TwoDigits((s % 3600) / 60) + String(":") + TwoDigits(s % 60);
}

// Whole hours are dropped: 3725 gives "02:05".
String GlobalData::FormatMS(int32_t s) { return TwoDigits((s % 3600) / 60) + String(":") + TwoDigits(s % 60); }

// Whole days are dropped and not shown: 90061 leaves 3661, which gives "01:01:01".
String GlobalData::FormatDayHMS(int32_t s) { return FormatHMS(s % 86400); }

String GlobalData::FormatBigNumber(int32_t n) {
    if (n < 100000000) return Number::ToString(n);
    // The division truncates, so 250000000 gives "2" followed by the localised unit. The unit
    // comes from the global data object, which must exist by then.
    return Number::ToString(n / 100000000) + Main::gData().GetMsg(String("MSG_CN_NUM100000000"));
}

String GlobalData::ColorToTag(const engine::Color& c) {
    // Each channel in the range 0 to 1 gives two hex digits: (1, 0.5, 0) becomes "[FF7F00]". Alpha
    // is left out.
    return String("[") + Number::ToString(Channel(c.r), u"X2") + Number::ToString(Channel(c.g), u"X2") +
           Number::ToString(Channel(c.b), u"X2") + String("]");
}

String GlobalData::JoinToString(const std::vector<int32_t>& list) {
    std::vector<String> parts;
    parts.reserve(list.size());
    for (int32_t v : list) parts.push_back(Number::ToString(v));
    return String::Join(String(","), parts);
}

String GlobalData::JoinToString(const std::vector<String>& list) { return String::Join(String(","), list); }

int32_t GlobalData::GetDisplayLength(const String& text) {
    int32_t n = 0;
    // Characters from 0x4E00 to 0x9FA5 count as two columns, everything else as one per UTF-16
    // unit. A surrogate pair therefore counts as two.
    for (char16_t c : text.View()) n += (c >= 0x4E00 && c <= 0x9FA5) ? 2 : 1;
    return n;
}

String GlobalData::BytesToUtf8(const std::vector<uint8_t>& bytes) {
    // The size is passed explicitly, so the bytes need no terminator and an empty vector is fine.
    return String::FromUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// ---- parsing and formulas

std::vector<int32_t> GlobalData::ParseIntList(const String& text) {
    std::vector<int32_t> out;
    for (const String& piece : text.Split(u',')) out.push_back(Number::ParseInt32(piece));
    return out;
}

std::vector<std::pair<int32_t, int32_t>> GlobalData::ParseIntMap(const String& text) {
    std::vector<std::pair<int32_t, int32_t>> out;
    // Tracks the keys already met, while the result stays a vector to keep the order of the text.
    std::unordered_set<int32_t> seen;
    for (const String& piece : text.Split(u' ')) {
        std::vector<int32_t> nums = ParseIntList(piece);
        // "1,10 2,20" gives (1, 10) and (2, 20). Numbers after the second in a piece are parsed
        // but then ignored.
        if (nums.size() < 2) throw FormatException(String("\"") + piece + String("\" needs two numbers"));
        if (!seen.insert(nums[0]).second)
            throw ArgumentException(String("An item with the same key has already been added. Key: ") +
                                    Number::ToString(nums[0]));
        out.emplace_back(nums[0], nums[1]);
    }
    return out;
}

int32_t GlobalData::SumScores(const std::vector<int32_t>& list) {
    // Summed as unsigned because signed overflow is undefined in C++. 2147483647 plus 1 wraps to
    // -2147483648.
    uint32_t sum = 0;
    for (int32_t v : list) sum += static_cast<uint32_t>(v);
    return static_cast<int32_t>(sum);
}

int32_t GlobalData::AverageScore(const std::vector<int32_t>& list) {
    if (list.empty()) return 0;
    const int32_t sum = SumScores(list);
    const int64_t count = static_cast<int64_t>(list.size());
    // The sum is the wrapped one from SumScores. Dividing signed 64-bit values truncates toward
    // zero, so 1 and 2 average to 1, and -1 and -2 to -1; an unsigned count would spoil negative
    // sums.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(sum) / count));
}

int32_t GlobalData::CalcRankUpCost(int32_t shengping, int32_t cost) {
    if (shengping < 1) return 0;
    // 3 + 4 + ... + (s + 2) = (s + 2)(s + 3) / 2 - 3, exact in 64 bits for every int s.
    const uint64_t s = static_cast<uint64_t>(shengping);
    // For s = 3 this is 5 * 6 / 2 - 3 = 12, that is 3 + 4 + 5; with a cost of 10 the result is
    // 120.
    const uint64_t sum = (s + 2) * (s + 3) / 2 - 3;
    return static_cast<int32_t>(static_cast<uint32_t>(sum) * static_cast<uint32_t>(cost));
}

int32_t GlobalData::CalcAwakenCost(int32_t juexing, int32_t cost) {
    if (juexing < 1) return 0;
    // 2 + 3 + ... + (j + 1) = j (j + 3) / 2.
    const uint64_t j = static_cast<uint64_t>(juexing);
    // For j = 2 this is 2 * 5 / 2 = 5, that is 2 + 3; with a cost of 10 the result is 3 * 10 * 5 =
    // 150.
    const uint64_t sum = j * (j + 3) / 2;
    return static_cast<int32_t>(3u * static_cast<uint32_t>(cost) * static_cast<uint32_t>(sum));
}

int32_t GlobalData::CalcLevelUpCost(int32_t shengji, int32_t cost) {
    // Levels below 1 cost the same as level 1, unlike the two formulas above, which give 0.
    if (shengji < 1) return cost;
    return static_cast<int32_t>(static_cast<uint32_t>(shengji) * static_cast<uint32_t>(cost));
}

// ---- random numbers

int32_t GlobalData::RandomRange(int32_t from, int32_t to) {
    // An empty range returns its bound without a draw, so the seeded sequence does not advance. It
    // also keeps the span above zero, which the clamp below needs.
    if (from == to) return from;
    SharedRandom& r = sharedRandom();
    std::lock_guard l(r.lock);
    // The span may exceed int32; draw in 64 bits. A reversed range draws from (to, from].
    const int64_t lo = std::min<int64_t>(from, to), span = std::abs(static_cast<int64_t>(to) - from);
    int64_t k = static_cast<int64_t>(r.random.NextDouble() * static_cast<double>(span));
    // The product can round up to the span itself for wide ranges, which would return the excluded
    // end.
    if (k >= span) k = span - 1;
    // A range from 5 to 2 has lo = 2 and span = 3, so k of 0 to 2 gives 3 to 5: from stays
    // included and to excluded in either direction.
    return static_cast<int32_t>(from < to ? lo + k : lo + 1 + k);
}

float GlobalData::RandomRange(float from, float to) {
    SharedRandom& r = sharedRandom();
    std::lock_guard l(r.lock);
    // Both ends inclusive: Next() reaches int.MaxValue - 1.
    const double u = static_cast<double>(r.random.Next()) / 2147483646.0;
    // Worked in double so that the difference of two large floats does not overflow. A reversed
    // range needs no special case, and equal ends still use up a draw.
    return static_cast<float>(static_cast<double>(from) + (static_cast<double>(to) - from) * u);
}

// The same seed repeats the same numbers only if the draws come in the same order. Both
// RandomRange overloads share this generator, so any other caller shifts the sequence.
void GlobalData::SetRandomSeed(int32_t seed) {
    SharedRandom& r = sharedRandom();
    std::lock_guard l(r.lock);
    r.random = Random(seed);
}

// ---- scene and assets

void GlobalData::DestroyChildren(engine::Transform* transform) {
    if (!transform || transform->IsDestroyed()) return;
    for (int i = 0; i < transform->childCount(); ++i)
        if (engine::Transform* child = transform->GetChild(i)) Main::DestoryDelay(child->gameObject(), 0.0f);
}

void GlobalData::DestroyChildrenImmediate(engine::Transform* transform) {
    if (!transform || transform->IsDestroyed()) return;
    // Collected before anything is destroyed: removing children while walking by index would shift
    // the later ones and skip some. The references keep the objects valid until their turn.
    std::vector<Ref<engine::GameObject>> children;
    for (int i = 0; i < transform->childCount(); ++i)
        if (engine::Transform* child = transform->GetChild(i)) children.emplace_back(child->gameObject());
    for (auto& go : children) engine::EngineObject::DestroyImmediate(go.Get());
}

void GlobalData::LocalizeLabels(engine::GameObject* root, bool includeInactive) {
    if (!engine::Alive(root)) return;
    const String key("MSG_");
    GlobalData& g = Main::gData();
    for (widgets::UILabel* l : root->GetComponentsInChildren<widgets::UILabel>(includeInactive)) {
        if (!engine::Alive(l) || !l->gameObject()) continue;
        const String name = l->gameObject()->name();
        // The object name wins over the text. A label keyed by name can be localised again later,
        // since its name stays; one keyed by its text loses the key once that text is replaced.
        if (name.Contains(key)) l->set_text(g.GetMsg(name));
        else if (l->text().Contains(key)) l->set_text(g.GetMsg(l->text()));
    }
}

void GlobalData::ShowDigitSprites(engine::GameObject* toSprites, int32_t fromInt, float oneLength) {
    if (!engine::Alive(toSprites)) throw NullReferenceException();
    // Passing true includes inactive sprites, so those hidden by an earlier call are found and can
    // be shown again.
    const std::vector<widgets::UISprite*> sprites = toSprites->GetComponentsInChildren<widgets::UISprite>(true);
    const String digits = Number::ToString(fromInt);
    const int32_t n = digits.Length();
    for (size_t i = 0; i < sprites.size(); ++i) {
        widgets::UISprite* s = sprites[i];
        if (!engine::Alive(s) || !s->gameObject()) continue;
        if (static_cast<int32_t>(i) < n) {
            // Each sprite is named after a single character of the number: 42 puts "4" on the
            // first sprite and "2" on the second.
            s->set_spriteName(digits.Substring(static_cast<int32_t>(i), 1));
            s->gameObject()->SetActive(true);
        } else {
            s->gameObject()->SetActive(false);
        }
    }
    engine::Vector3 at = toSprites->transform()->localPosition();
    // Five sprites showing 42 at a length of 10 move the row right by 30. The count is made signed
    // first, so a number with more digits than sprites gives a negative shift.
    at.x += oneLength * static_cast<float>(static_cast<int64_t>(sprites.size()) - n);
    toSprites->transform()->set_localPosition(at);
}

std::optional<std::vector<Ref<engine::TextAsset>>> GlobalData::LoadAllTextAssets(engine::AssetBundle* bundle) {
    if (!bundle) throw NullReferenceException();
    std::vector<Ref<engine::TextAsset>> all = bundle->LoadAllTextAssets();
    // Returns no value instead of an empty list, so callers must test the optional before using
    // it.
    if (all.empty()) return std::nullopt;
    return all;
}

Ref<Object> GlobalData::NewStringArray(int32_t length) {
    return Ref<Object>(new ArrayObject(CoreTypes().String, {length}));
}

String GlobalData::GetLocalIP() {
    char name[256] = {};
    // The buffer starts zeroed and one byte is held back, so the name is terminated even if it was
    // cut short.
    if (gethostname(name, sizeof name - 1) != 0) {
        Logger::LogWarning(String("GetLocalIP: the host name is unknown"));
        return String();
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Naming one socket type keeps an address from being listed once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const int rc = getaddrinfo(name, nullptr, &hints, &list);
    if (rc != 0 || !list) {
        Logger::LogWarning(String("GetLocalIP: ") + String::FromUtf8(gai_strerror(rc)));
        if (list) freeaddrinfo(list);
        return String();
    }
    std::string last;
    for (addrinfo* a = list; a; a = a->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        const void* addr = nullptr;
        if (a->ai_family == AF_INET) addr = &reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr;
        else if (a->ai_family == AF_INET6) addr = &reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_addr;
        // Each readable address overwrites the one before, so the last stays. It is copied into a
        // string and outlives the list freed below.
        if (addr && inet_ntop(a->ai_family, addr, text, sizeof text)) last = text;
    }
    freeaddrinfo(list);
    if (last.empty()) Logger::LogWarning(String("GetLocalIP: the host name has no address"));
    return String::FromUtf8(last);
}

}  // namespace gs
