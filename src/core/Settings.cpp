#include "core/Settings.h"

#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "net/NetSettings.h"


namespace gs {
namespace {

nlohmann::json& root() {
    static nlohmann::json r = nlohmann::json::object();
    return r;
}

template <class T>
bool inRange(int64_t v) {
    return v >= static_cast<int64_t>(std::numeric_limits<T>::min()) && v <= static_cast<int64_t>(std::numeric_limits<T>::max());
}

}  // namespace

void Settings::LoadText(std::string_view json, const std::string& origin) {
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) throw std::runtime_error(origin + ": not valid JSON");
    if (!doc.is_object()) throw std::runtime_error(origin + ": the top level must be an object");
    root() = std::move(doc);
}

void Settings::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    LoadText(text.str(), path);
}

void Settings::Reset() { root() = nlohmann::json::object(); }

const nlohmann::json* Settings::Find(std::string_view path) {
    const nlohmann::json* node = &root();
    while (!path.empty()) {
        std::size_t dot = path.find('.');
        std::string key(path.substr(0, dot));
        if (!node->is_object()) return nullptr;
        auto it = node->find(key);
        if (it == node->end()) return nullptr;
        node = &*it;
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    }
    return node;
}

int64_t Settings::GetInt(std::string_view path, int64_t def) {
    const auto* n = Find(path);
    if (n && n->is_number_integer()) return n->get<int64_t>();
    if (n && n->is_number_unsigned() && n->get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX)) return n->get<int64_t>();
    return def;
}

double Settings::GetDouble(std::string_view path, double def) {
    const auto* n = Find(path);
    return n && n->is_number() ? n->get<double>() : def;
}

bool Settings::GetBool(std::string_view path, bool def) {
    const auto* n = Find(path);
    return n && n->is_boolean() ? n->get<bool>() : def;
}

std::string Settings::GetString(std::string_view path, const std::string& def) {
    const auto* n = Find(path);
    return n && n->is_string() ? n->get<std::string>() : def;
}

void Settings::ApplyTo(NetSettings& net) {
    if (const auto* secrets = Find("net.secretNumbers"); secrets && secrets->is_object()) {
        for (const auto& [key, value] : secrets->items()) {
            int64_t id = -1;
            try { id = std::stoll(key); } catch (const std::exception&) {}
            if (!inRange<uint16_t>(id) || !value.is_number_integer() || !inRange<uint32_t>(value.get<int64_t>()))
                throw std::runtime_error("net.secretNumbers: \"" + key + "\" needs an RPC id and a 32-bit unsigned number");
            net.secretNumbers[static_cast<uint16_t>(id)] = static_cast<uint32_t>(value.get<int64_t>());
        }
    }
    if (int64_t v = GetInt("net.dataFileSecret", net.dataFileSecret); inRange<uint32_t>(v)) net.dataFileSecret = static_cast<uint32_t>(v);
    net.defaultServerHost = GetString("net.serverHost", net.defaultServerHost);
    if (int64_t v = GetInt("net.serverPort", net.defaultServerPort); v > 0 && v < 65536) net.defaultServerPort = static_cast<int32_t>(v);
    if (int64_t v = GetInt("net.connectTimeoutMs", net.connectTimeoutMs); v > 0 && inRange<int32_t>(v)) net.connectTimeoutMs = static_cast<int32_t>(v);
    if (int64_t v = GetInt("net.sendTimeoutMs", net.sendTimeoutMs); v > 0 && inRange<int32_t>(v)) net.sendTimeoutMs = static_cast<int32_t>(v);
}

}  // namespace gs
