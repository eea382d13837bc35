#include "core/GlobalData.h"

#include "net/NetLog.h"
#include "net/NetSettings.h"
#include "net/RPCServices.h"
#include "net/ServiceConnection.h"

namespace gs {

std::atomic<int64_t> GlobalData::loginClientTime{net::LocalNowTicks()};
std::atomic<int64_t> GlobalData::serverTimeOffset{0};

GlobalData::GlobalData()
    : connection(std::make_shared<ServiceConnection>()),
      player(std::make_shared<Player>()),
      messageService(std::make_shared<MessageService>()),
      serverHost(String::FromUtf8(GetNetSettings().defaultServerHost)),
      serverPort(GetNetSettings().defaultServerPort) {}

uint32_t GlobalData::GetSecret(uint16_t rpcID) const {
    auto it = gSecretMap.find(rpcID);
    return it == gSecretMap.end() ? 0u : it->second;
}

String GlobalData::GetMsg(const String& key) { return key; }

String GlobalData::GetCsvString(const String&, const String&, const String&) { return String(); }

}  // namespace gs
