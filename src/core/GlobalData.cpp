#include "core/GlobalData.h"

#include "net/RPCServices.h"
#include "net/ServiceConnection.h"

namespace gs {

std::atomic<int64_t>& GlobalData::loginClientTime = NetSession::loginClientTime;
std::atomic<int64_t>& GlobalData::serverTimeOffset = NetSession::serverTimeOffset;

GlobalData::GlobalData()
    : connection(NetSession::Get().connection),
      gContext(NetSession::Get().gContext),
      player(NetSession::Get().player),
      messageService(NetSession::Get().messageService),
      acctType(NetSession::Get().acctType),
      loginServerId(NetSession::Get().loginServerId),
      serverHost(NetSession::Get().serverHost),
      serverPort(NetSession::Get().serverPort),
      gSecretMap(NetSession::Get().gSecretMap) {}

uint32_t GlobalData::GetSecret(uint16_t rpcID) const { return NetSession::Get().GetSecret(rpcID); }

String GlobalData::GetMsg(const String& key) { return key; }

}  // namespace gs
