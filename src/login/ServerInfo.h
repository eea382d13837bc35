#pragma once
// The two web replies of the login screen, read with pugixml into plain values before any of
// them is applied: the gateway's server-info reply and the server-state reply. A reply that
// is not well-formed XML gives nothing but an error with the parser's offset.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/GlobalData.h"
#include "login/AssetContent.h"

namespace pugi {
class xml_node;
}

namespace gs {

struct ServerInfoReply {
    std::optional<String> maintain;
    std::optional<int32_t> noticeVersion;
    std::optional<String> notice;
    std::vector<String> horseLights;
    std::optional<String> version;
    // "ShowLoginName", "needUpdate", "needRemindDownloadSize", "Num", "Num2", in this order.
    std::vector<std::pair<String, int32_t>> numbers;
    std::optional<String> icp;
    std::optional<String> latestInstaller;
    std::optional<String> imagePath;
    std::vector<Ref<ServerList>> servers;      // in document order
    std::vector<std::vector<String>> csTexts;  // per "Cs" element, its child nodes' texts
    std::optional<int32_t> autoTick;
};

struct ServerStateReply {
    std::optional<String> failed;   // the tip of a "failed" reply (from its eighth character)
    // Per category (Cs 0 … Effect 7) the entries in document order.
    std::array<std::vector<Ref<AssetContent>>, 8> lists;
};

// The text of a child node: an element's text, or a bare text node's own.
String NodeText(const pugi::xml_node& node);

bool ParseServerInfo(const std::string& text, ServerInfoReply& out, std::string& error);
bool ParseServerState(const std::string& text, ServerStateReply& out, std::string& error);

}  // namespace gs
