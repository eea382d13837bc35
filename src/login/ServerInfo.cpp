#include "login/ServerInfo.h"

#include <unordered_map>

#include <pugixml.hpp>

#include "platform/clr/Log.h"
#include "platform/clr/Number.h"

namespace gs {

namespace {

const char* const kCategoryNames[8] = {"Cs", "Csv", "Interface", "Image", "Sound", "Buff", "Actor", "Effect"};

String U(const char* s) { return String::FromUtf8(s ? s : ""); }

bool Load(pugi::xml_document& doc, const std::string& text, std::string& error) {
    pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (r) return true;
    error = std::string(r.description()) + " at offset " + std::to_string(r.offset);
    return false;
}

std::vector<pugi::xml_node> All(const pugi::xml_document& doc, const char* name) {
    std::vector<pugi::xml_node> out;
    for (auto x : doc.select_nodes((std::string("//") + name).c_str())) out.push_back(x.node());
    return out;
}

pugi::xml_node First(const pugi::xml_document& doc, const char* name) {
    return doc.select_node((std::string("//") + name).c_str()).node();
}

bool Number(const String& text, int32_t& out) { return Number::TryParse(text, out); }

std::optional<int32_t> NumberOf(const pugi::xml_node& n, const char* what) {
    int32_t v = 0;
    if (Number(NodeText(n), v)) return v;
    log::Warning(String::FromUtf8(std::string("server info: ") + what + " is not a decimal number, skipped"));
    return std::nullopt;
}

Ref<ServerList> ReadServer(const pugi::xml_node& e) {
    auto s = MakeRef<ServerList>();
    bool haveId = false, haveState = false, haveHost = false, haveName = false;
    for (pugi::xml_node c : e.children()) {
        const std::string name = c.name();
        const String text = NodeText(c);
        if (name == "Server_IP") {
            s->Host = text;
            haveHost = true;
        } else if (name == "Server_Port") {
            std::vector<int32_t> ports;
            for (const String& p : text.Split(u',')) {
                int32_t v = 0;
                if (Number(p, v) && v > 0 && v <= 65535) ports.push_back(v);
                else log::Warning(String("server info: bad port dropped: ") + p);
            }
            s->Port = std::move(ports);
        } else if (name == "Server_Name") {
            s->HostName = text;
            haveName = true;
        } else if (name == "Server_State") {
            haveState = Number(text, s->state);
        } else if (name == "Server_Id") {
            haveId = Number(text, s->Id);
        }
    }
    if (!haveId || !haveState) {
        log::Warning(String("server info: a Server without a decimal id or state, skipped"));
        return nullptr;
    }
    // The server list groups ids by id / 10 and keeps -1 and -2 for its own two tabs.
    if (s->Id < 0) {
        log::Warning(String("server info: server ") + String::FromUtf8(std::to_string(s->Id)) +
                     String(" has a negative id, skipped"));
        return nullptr;
    }
    if (!haveHost || !haveName)
        log::Warning(String("server info: server ") + String::FromUtf8(std::to_string(s->Id)) +
                     String(" without address or name, defaults used"));
    return s;
}

}  // namespace

String NodeText(const pugi::xml_node& node) {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) return U(node.value());
    return U(node.text().get());
}

bool ParseServerInfo(const std::string& text, ServerInfoReply& out, std::string& error) {
    pugi::xml_document doc;
    if (!Load(doc, text, error)) return false;
    out = ServerInfoReply();
    if (auto n = First(doc, "Maintain")) out.maintain = NodeText(n);
    if (auto n = First(doc, "NoticeVersion")) out.noticeVersion = NumberOf(n, "NoticeVersion");
    if (auto n = First(doc, "Notice")) out.notice = NodeText(n);
    for (auto n : All(doc, "HorseLight")) out.horseLights.push_back(NodeText(n));
    if (auto n = First(doc, "Version")) out.version = NodeText(n);
    for (const char* key : {"ShowLoginName", "needUpdate", "needRemindDownloadSize", "Num", "Num2"})
        if (auto n = First(doc, key))
            if (auto v = NumberOf(n, key)) out.numbers.emplace_back(String(key), *v);
    if (auto n = First(doc, "ICP")) out.icp = NodeText(n);
    if (auto n = First(doc, "LatestInstaller")) out.latestInstaller = NodeText(n);
    if (auto n = First(doc, "ImagePath")) out.imagePath = NodeText(n);
    for (auto n : All(doc, "Server"))
        if (auto s = ReadServer(n)) out.servers.push_back(s);
    for (auto n : All(doc, "Cs")) {
        std::vector<String> texts;
        for (pugi::xml_node c : n.children()) texts.push_back(NodeText(c));
        out.csTexts.push_back(std::move(texts));
    }
    if (auto n = First(doc, "Auto")) out.autoTick = NumberOf(n, "Auto");
    return true;
}

bool ParseServerState(const std::string& text, ServerStateReply& out, std::string& error) {
    out = ServerStateReply();
    if (text.rfind("failed", 0) == 0) {
        String t = String::FromUtf8(text);
        out.failed = t.Length() > 7 ? t.Substring(7) : String();
        return true;
    }
    pugi::xml_document doc;
    if (!Load(doc, text, error)) return false;
    // A file name (downloaded and packaged apart) is listed once over all categories: the
    // first entry stays; a later one of another size is refused with a warning.
    std::unordered_map<String, int32_t> sizes[2];
    for (int cat = 0; cat < 8; ++cat) {
        auto& list = out.lists[static_cast<size_t>(cat)];
        for (auto n : All(doc, kCategoryNames[cat]))
            for (pugi::xml_node c : n.children())
                if (auto ac = AssetContent::Create(NodeText(c), static_cast<BundleType>(cat))) {
                    auto [it, fresh] = sizes[ac->isStreamingAssets ? 1 : 0].try_emplace(ac->fileName, ac->size);
                    if (fresh) {
                        list.push_back(ac);
                    } else if (it->second != ac->size) {
                        log::Warning(String("bundle ") + ac->fileName + String(" listed twice with other sizes, the second is refused"));
                    }
                }
    }
    return true;
}

}  // namespace gs
