#pragma once
// The one game-wide data object. This holds the network side (connection, packet context,
// player, message service, game-server address, per-RPC cipher numbers); the tables and
// value stores join it with the rest of the game core.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

#include "net/PacketBuff.h"
#include "net/SharedSlot.h"
#include "platform/clr/String.h"

namespace gs {

class ServiceConnection;
class Player;
class MessageService;

class GlobalData {
public:
    GlobalData();

    // Replaced on reconnect and back-to-login while other threads read it.
    SharedSlot<ServiceConnection> connection;
    RPCContext gContext;
    // Replaced by the player sync; scripts may send commands from worker threads.
    SharedSlot<Player> player;
    std::shared_ptr<MessageService> messageService;

    int32_t acctType = 0;
    int32_t loginServerId = 0;
    String serverHost;
    int32_t serverPort = 10000;

    // Filled by the stubs at the hub's first start, before any connection; read-only after.
    std::map<uint16_t, uint32_t> gSecretMap;
    uint32_t GetSecret(uint16_t rpcID) const;

    // Localised text of a message key; the key itself while no localisation table is loaded.
    String GetMsg(const String& key);
    // The cell (row key, column) of the loaded data table of that name; empty when missing.
    String GetCsvString(const String& table, const String& key, const String& column);

    // Local time of the last successful login and the server clock offset, in 100 ns ticks.
    static std::atomic<int64_t> loginClientTime;
    static std::atomic<int64_t> serverTimeOffset;
};

}  // namespace gs
