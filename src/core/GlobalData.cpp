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

String GlobalData::GetCsvString(const String&, const String&, const String&) { return String(); }

void GlobalData::Initialize() {}

void GlobalData::ClearValues() {
    gString.clear();
    gInt.clear();
    gFloat.clear();
    gObject.clear();
}

namespace {
template <class M, class V>
V Lookup(const M& m, const String& key, const V& def) {
    auto it = m.find(key);
    return it == m.end() ? def : it->second;
}
}  // namespace

String GlobalData::GetString(const String& key, const String& def) { return Lookup(gString, key, def); }
void GlobalData::SetString(const String& key, const String& value) { gString[key] = value; }
int32_t GlobalData::GetInt(const String& key, int32_t def) { return Lookup(gInt, key, def); }
void GlobalData::SetInt(const String& key, int32_t value) { gInt[key] = value; }
float GlobalData::GetFloat(const String& key, float def) { return Lookup(gFloat, key, def); }
void GlobalData::SetFloat(const String& key, float value) { gFloat[key] = value; }
Value GlobalData::GetObject(const String& key, const Value& def) { return Lookup(gObject, key, def); }
void GlobalData::SetObject(const String& key, const Value& value) { gObject[key] = value; }

}  // namespace gs
