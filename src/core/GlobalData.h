#pragma once
// The one game-wide data object. Its network members are views of what the network client
// owns (NetSession), under the names scripts use; the tables and value stores join it with the
// rest of the game core.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

#include "net/NetSession.h"
#include "net/PacketBuff.h"
#include "net/SharedSlot.h"
#include "platform/clr/String.h"
#include "platform/reflect/Value.h"

namespace gs {

class ServiceConnection;
class Player;
class MessageService;

class GlobalData {
public:
    GlobalData();
    GlobalData(const GlobalData&) = delete;
    GlobalData& operator=(const GlobalData&) = delete;

    // Views of the network session.
    SharedSlot<ServiceConnection>& connection;
    RPCContext& gContext;
    SharedSlot<Player>& player;
    std::shared_ptr<MessageService>& messageService;
    int32_t& acctType;
    int32_t& loginServerId;
    String& serverHost;
    int32_t& serverPort;
    std::map<uint16_t, uint32_t>& gSecretMap;
    uint32_t GetSecret(uint16_t rpcID) const;

    // Localised text of a message key; the key itself while no localisation table is loaded.
    String GetMsg(const String& key);
    // The cell (row key, column) of the loaded data table of that name; empty when missing.
    String GetCsvString(const String& table, const String& key, const String& column);

    // The localisation and constant tables (the hub's first start).
    void Initialize();
    // Empties the text, int, float and object value stores.
    void ClearValues();
    String GetString(const String& key, const String& def);
    void SetString(const String& key, const String& value);
    int32_t GetInt(const String& key, int32_t def);
    void SetInt(const String& key, int32_t value);
    float GetFloat(const String& key, float def);
    void SetFloat(const String& key, float value);
    Value GetObject(const String& key, const Value& def);
    void SetObject(const String& key, const Value& value);

    // Local time of the last successful login and the server clock offset, in 100 ns ticks.
    static std::atomic<int64_t>& loginClientTime;
    static std::atomic<int64_t>& serverTimeOffset;

private:
    std::map<String, String> gString;
    std::map<String, int32_t> gInt;
    std::map<String, float> gFloat;
    std::map<String, Value> gObject;
};

}  // namespace gs
