/*
 * Keeps the program's settings as one JSON document in a function-local static, beside a second
 * static with the warnings about it. A load parses into a local document, checks it against the
 * table of known keys and then replaces both statics, so a refused load changes neither. The typed
 * getters go through Find, which walks a dotted path from the root, and give the caller's default
 * when the node is missing or of another kind. ApplyTo uses the same lookups to overwrite fields
 * of a NetSettings. No lock is taken, so a load or reset must not run beside readers.
 */
#include "core/Settings.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "net/NetSettings.h"
#include "platform/reflect/Json.h"

namespace gs {
namespace {

// Starts as an empty object, so before the first load the getters find no key and give their
// defaults.
nlohmann::json& root() {
    static nlohmann::json r = nlohmann::json::object();
    return r;
}

std::vector<std::string>& warnings() {
    static std::vector<std::string> w;
    return w;
}

// T's limits are widened to int64_t first, so T's whole range must fit there: int32_t and uint32_t
// do, uint64_t does not.
template <class T>
bool inRange(int64_t v) {
    return v >= static_cast<int64_t>(std::numeric_limits<T>::min()) && v <= static_cast<int64_t>(std::numeric_limits<T>::max());
}

// What a known key must hold (the README's table). The engine's keys are its device answers
// (EngineConfig::settings). A key added to the README is added here too.
enum class Kind { Whole, Positive, Bool, Text, NonEmptyText, Object, BoolObject, WholeObject, TextArray, WholeArray, CipherTable };
// One row of the table: section and key joined by a dot, the test for the value, and inclusive
// bounds for whole numbers. Both bounds default to 0, so a Whole row written without them would
// accept nothing but 0.
struct KnownKey {
    const char* path;
    Kind kind;
    int64_t min = 0, max = 0;   // Whole and WholeObject only
};
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kUInt32Max = std::numeric_limits<uint32_t>::max();
// Were a path to stand here twice, validate() would check the last row and pass over the earlier
// one.
const KnownKey kKnown[] = {
    {"net.secretNumbers", Kind::CipherTable},
    {"net.dataFileSecret", Kind::Whole, 0, kUInt32Max},
    {"net.serverHost", Kind::NonEmptyText},
    {"net.serverPort", Kind::Whole, 1, 65535},
    {"net.connectTimeoutMs", Kind::Whole, 1, kInt32Max},
    {"net.sendTimeoutMs", Kind::Whole, 1, kInt32Max},
    {"engine.screenWidth", Kind::Whole, 1, kInt32Max},
    {"engine.screenHeight", Kind::Whole, 1, kInt32Max},
    {"engine.dpi", Kind::Positive},
    {"engine.systemMemorySize", Kind::Whole, 1, kInt32Max},
    {"engine.deviceModel", Kind::Text},
    {"engine.deviceUniqueIdentifier", Kind::Text},
    {"engine.operatingSystem", Kind::Text},
    {"engine.systemLanguage", Kind::Text},
    {"engine.version", Kind::Text},
    {"engine.packageId", Kind::Text},
    {"engine.dataPath", Kind::Text},
    {"engine.internetReachability", Kind::Whole, 0, 2},
    {"engine.permissions", Kind::BoolObject},
    {"engine.grantPermissionsOnRequest", Kind::Bool},
    {"engine.android", Kind::Object},
    {"engine.shaders", Kind::TextArray},
    {"engine.caBundle", Kind::Text},
    {"web.serverURL", Kind::Text},
    {"web.loginURL", Kind::Text},
    {"web.serverStateURL", Kind::Text},
    {"web.userAgreementURL", Kind::Text},
    {"web.privacyPolicyURL", Kind::Text},
    {"web.icpURL", Kind::Text},
    {"core.loginHashSalt", Kind::Text},
    {"app.contentFolder", Kind::Text},
    {"hub.stuckRoutineSeconds", Kind::Positive},
    {"ui.url", Kind::Text},
    {"ui.defaultNum", Kind::Whole, std::numeric_limits<int32_t>::min(), kInt32Max},
    {"login.publisher", Kind::Text},
    {"login.contactPackageId", Kind::Text},
    {"login.timeouts", Kind::WholeObject, 1, kInt32Max},
    {"sdk.appId", Kind::Text},
    {"sdk.appKey", Kind::Text},
    // The channel SDK stand-in's answers.
    {"sdk.channelType", Kind::Whole, std::numeric_limits<int32_t>::min(), kInt32Max},
    {"sdk.userId", Kind::Text},
    {"sdk.userName", Kind::Text},
    {"sdk.privacy", Kind::Text},
    {"sdk.login", Kind::Text},
    {"sdk.pay", Kind::Text},
    {"sdk.exitDialog", Kind::Bool},
    {"sdk.functions", Kind::WholeArray, std::numeric_limits<int32_t>::min(), kInt32Max},
    {"pay.host", Kind::Text},
    {"pay.eventProductPrefix", Kind::Text},
    {"web.host", Kind::Text},
    {"demo.stepTimeoutSeconds", Kind::Positive},
    {"demo.heartbeats", Kind::Whole, 0, 100000},
};
// The part before the dot of every path in kKnown must stand here too. A row whose section is
// missing is never reached: validate() reports the whole section as unknown and leaves its values
// unchecked.
const char* const kSections[] = {"net", "engine", "web", "core", "app", "hub", "ui", "login", "sdk", "pay", "demo"};

// A value as the file has it, cut short for the message.
std::string shown(const nlohmann::json& v) {
    // A dump of up to 80 bytes is shown whole; one of 81 or more becomes its first 77 bytes and
    // three dots, 80 again.
    std::string s = v.dump();
    return s.size() > 80 ? s.substr(0, 77) + "..." : s;
}

// Builds the one message form for bad values, for instance "settings.json: net.serverPort: 70000
// is not a whole number in 1..65535". It does not return, so callers need no branch after it.
[[noreturn]] void refuse(const std::string& origin, const std::string& key, const nlohmann::json& v, const std::string& need) {
    throw std::runtime_error(origin + ": " + key + ": " + shown(v) + " is not " + need);
}

bool wholeIn(const nlohmann::json& v, int64_t min, int64_t max) {
    if (v.is_number_integer()) {
        int64_t n = v.get<int64_t>();
        return n >= min && n <= max;
    }
    return v.is_number_unsigned() && v.get<uint64_t>() <= static_cast<uint64_t>(max);
}

// RPC ids are written as plain decimal numbers: no sign, no space, nothing after.
bool isRpcId(const std::string& key) {
    // 65535 has five digits, so a longer key cannot be an id. Leading zeros count towards the five
    // and are accepted: "007" is id 7.
    if (key.empty() || key.size() > 5) return false;
    unsigned v = 0;
    auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), v);
    // from_chars stops without an error at the first character that is no digit, so "12a" parses
    // as 12; comparing end with the key's end is what refuses it. "70000" gets through to the last
    // test and fails there.
    return ec == std::errc() && end == key.data() + key.size() && key.find_first_not_of("0123456789") == std::string::npos && v <= 65535;
}

// Returns quietly for a good value and leaves through refuse() for a bad one. For objects the
// message names the entry at fault; for arrays it shows the array as a whole.
void check(const std::string& origin, const KnownKey& k, const nlohmann::json& v) {
    switch (k.kind) {
        case Kind::Whole:
            if (!wholeIn(v, k.min, k.max)) refuse(origin, k.path, v, "a whole number in " + std::to_string(k.min) + ".." + std::to_string(k.max));
            break;
        case Kind::Positive:
            // is_number() has to come first, since get<double>() on a text throws the JSON
            // library's own exception without the file and key. 0 fails and 0.5 passes.
            if (!v.is_number() || !(v.get<double>() > 0)) refuse(origin, k.path, v, "a number above 0");
            break;
        case Kind::Bool:
            if (!v.is_boolean()) refuse(origin, k.path, v, "true or false");
            break;
        case Kind::Text:
            if (!v.is_string()) refuse(origin, k.path, v, "a text");
            break;
        case Kind::NonEmptyText:
            // get_ref throws on a value that is no string, so the kind is tested before the text
            // is looked at.
            if (!v.is_string() || v.get_ref<const std::string&>().empty()) refuse(origin, k.path, v, "a non-empty text");
            break;
        case Kind::Object:
            if (!v.is_object()) refuse(origin, k.path, v, "an object");
            break;
        case Kind::BoolObject:
            if (!v.is_object()) refuse(origin, k.path, v, "an object");
            // Entry names are free here; just their values are checked, and an empty object
            // passes.
            for (const auto& [name, b] : v.items())
                if (!b.is_boolean()) refuse(origin, std::string(k.path) + "." + name, b, "true or false");
            break;
        case Kind::WholeObject:
            if (!v.is_object()) refuse(origin, k.path, v, "an object");
            for (const auto& [name, n] : v.items())
                if (!wholeIn(n, k.min, k.max))
                    refuse(origin, std::string(k.path) + "." + name, n, "a whole number in " + std::to_string(k.min) + ".." + std::to_string(k.max));
            break;
        case Kind::TextArray:
            if (!v.is_array()) refuse(origin, k.path, v, "an array of texts");
            for (const auto& t : v)
                if (!t.is_string()) refuse(origin, k.path, v, "an array of texts");
            break;
        case Kind::WholeArray:
            if (!v.is_array()) refuse(origin, k.path, v, "an array of whole numbers");
            for (const auto& n : v)
                if (!wholeIn(n, k.min, k.max)) refuse(origin, k.path, v, "an array of whole numbers");
            break;
        case Kind::CipherTable:
            if (!v.is_object()) refuse(origin, k.path, v, "an object of RPC ids and cipher numbers");
            for (const auto& [id, n] : v.items()) {
                // The id itself is handed over as the offending value, because here the key is
                // wrong and not what it holds.
                if (!isRpcId(id)) refuse(origin, k.path, nlohmann::json(id), "an RPC id (a whole decimal number 0..65535)");
                if (!wholeIn(n, 0, kUInt32Max)) refuse(origin, std::string(k.path) + "." + id, n, "a whole number in 0..4294967295");
            }
            break;
    }
}

// Checks every known key and lists the unknown ones; throws on the first bad value.
std::vector<std::string> validate(const nlohmann::json& doc, const std::string& origin) {
    // Unknown keys are collected and never stop a load, whereas a bad value of a known key ends it
    // at once, dropping the warnings gathered so far.
    std::vector<std::string> unknown;
    for (const auto& [name, section] : doc.items()) {
        bool isSection = false;
        for (const char* s : kSections) isSection = isSection || name == s;
        if (!isSection) {
            // An unknown section gives one warning for itself; the keys inside it are not listed.
            unknown.push_back(origin + ": unknown key " + name);
            continue;
        }
        // A known section with a plain value, such as "net": 5, is refused before its items are
        // taken for keys.
        if (!section.is_object()) refuse(origin, name, section, "an object");
        for (const auto& [key, value] : section.items()) {
            // Matching goes two levels deep. For engine.android the path ends there, and whatever
            // the object holds reaches check() as the value.
            const std::string path = name + "." + key;
            const KnownKey* known = nullptr;
            for (const KnownKey& k : kKnown)
                if (path == k.path) known = &k;
            if (known) check(origin, *known, value);
            else unknown.push_back(origin + ": unknown key " + path);
        }
    }
    return unknown;
}

}  // namespace

void Settings::LoadText(std::string_view json, const std::string& origin) {
    // The reader would stop at a NUL and ignore whatever follows it.
    if (std::size_t nul = json.find('\0'); nul != std::string_view::npos)
        throw std::runtime_error(origin + ": a NUL byte at offset " + std::to_string(nul));
    // As deep as the script side's JSON reader goes: deeper values are dropped while parsing
    // (the message and any copy of a section would recurse once per level).
    bool tooDeep = false;
    // Returning false makes the parser drop the value and go on, so the finished document would
    // look valid with parts missing. The flag records that this happened and turns it into an
    // error below.
    auto depthCheck = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth <= Json::kMaxDepth) return true;
        tooDeep = true;
        return false;
    };
    // The last argument switches parse exceptions off: bad text comes back as a discarded value,
    // which lets the error thrown here carry the origin.
    nlohmann::json doc = nlohmann::json::parse(json, depthCheck, false);
    if (doc.is_discarded()) throw std::runtime_error(origin + ": not valid JSON");
    if (tooDeep) throw std::runtime_error(origin + ": nested deeper than " + std::to_string(Json::kMaxDepth) + " levels");
    if (!doc.is_object()) throw std::runtime_error(origin + ": the top level must be an object");
    // This may throw, so it must stay ahead of the two assignments that replace the current
    // settings.
    std::vector<std::string> unknown = validate(doc, origin);
    // The old document goes away here, and with it the nodes that earlier calls of Find() pointed
    // to.
    root() = std::move(doc);
    warnings() = std::move(unknown);
}

void Settings::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::ostringstream text;
    // An empty file leaves the text empty, which LoadText then refuses as not valid JSON.
    text << in.rdbuf();
    if (in.bad()) throw std::runtime_error(path + ": cannot be read");
    LoadText(text.str(), path);
}

void Settings::Reset() {
    root() = nlohmann::json::object();
    warnings().clear();
}

const std::vector<std::string>& Settings::Warnings() { return warnings(); }

// Takes one key off the front of the path per turn: "net.serverPort" steps to "net", then to
// "serverPort", and the path is empty. An empty path gives the root itself. The pointer is good
// until the next load or Reset().
const nlohmann::json* Settings::Find(std::string_view path) {
    const nlohmann::json* node = &root();
    while (!path.empty()) {
        std::size_t dot = path.find('.');
        std::string key(path.substr(0, dot));
        // A path that goes on below a plain value or an array ends here: "net.serverPort.x" gives
        // null.
        if (!node->is_object()) return nullptr;
        auto it = node->find(key);
        if (it == node->end()) return nullptr;
        node = &*it;
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    }
    return node;
}

// A number written with a fraction, even 5.0, counts as another kind and gives def.
int64_t Settings::GetInt(std::string_view path, int64_t def) {
    const auto* n = Find(path);
    if (n && n->is_number_integer()) return n->get<int64_t>();
    if (n && n->is_number_unsigned() && n->get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX)) return n->get<int64_t>();
    return def;
}

// Whole numbers are accepted too, so 5 in the file reads as 5.0.
double Settings::GetDouble(std::string_view path, double def) {
    const auto* n = Find(path);
    return n && n->is_number() ? n->get<double>() : def;
}

bool Settings::GetBool(std::string_view path, bool def) {
    const auto* n = Find(path);
    return n && n->is_boolean() ? n->get<bool>() : def;
}

// An empty text in the file is a found value and is returned as such; def does not replace it.
std::string Settings::GetString(std::string_view path, const std::string& def) {
    const auto* n = Find(path);
    return n && n->is_string() ? n->get<std::string>() : def;
}

// Each field is passed as its own default, so a missing key leaves what the caller had set. Secret
// numbers are merged by id: ids absent from the file keep their entries.
void Settings::ApplyTo(NetSettings& net) {
    // The values were checked when the file was read; the range tests only keep a stray
    // caller of Find() from narrowing silently.
    if (const auto* secrets = Find("net.secretNumbers"); secrets && secrets->is_object())
        for (const auto& [key, value] : secrets->items())
            if (isRpcId(key) && wholeIn(value, 0, kUInt32Max))
                net.secretNumbers[static_cast<uint16_t>(std::stoul(key))] = static_cast<uint32_t>(value.get<uint64_t>());
    if (int64_t v = GetInt("net.dataFileSecret", net.dataFileSecret); inRange<uint32_t>(v)) net.dataFileSecret = static_cast<uint32_t>(v);
    net.defaultServerHost = GetString("net.serverHost", net.defaultServerHost);
    if (int64_t v = GetInt("net.serverPort", net.defaultServerPort); v > 0 && v < 65536) net.defaultServerPort = static_cast<int32_t>(v);
    if (int64_t v = GetInt("net.connectTimeoutMs", net.connectTimeoutMs); v > 0 && inRange<int32_t>(v)) net.connectTimeoutMs = static_cast<int32_t>(v);
    if (int64_t v = GetInt("net.sendTimeoutMs", net.sendTimeoutMs); v > 0 && inRange<int32_t>(v)) net.sendTimeoutMs = static_cast<int32_t>(v);
}

}  // namespace gs
