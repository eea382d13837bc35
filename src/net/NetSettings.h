#pragma once
// Numbers of the network client that are shared with the game server and the data-file
// maker. They are settings with the defaults below; the settings file maps onto this
// struct (keys named in the README), and the test server reads the same values.
#include <cstdint>
#include <map>
#include <string>

namespace gs {

struct NetSettings {
    // Cipher number per RPC id; 0 or absent means the frame is not enciphered.
    std::map<uint16_t, uint32_t> secretNumbers = {
        // message service
        {2880, 0x2E1B3C47u}, {2328, 0x1F2D4B36u}, {2802, 0x3A5C1E27u}, {2566, 0x4B1D2F35u},
        {2571, 0x5C2E3A16u}, {2450, 0x6D3F1B25u}, {2862, 0x7E1A2C34u}, {2306, 0x1B4D3E27u},
        {2214, 0x2C5E1F36u}, {2902, 0}, {2991, 0}, {2365, 0}, {2199, 0},
        // player
        {35595, 0x3D1F2A47u}, {39461, 0x4E2A3B16u}, {35037, 0x5F3B1C25u}, {38995, 0x1A2C3D47u},
        {39867, 0x2B3D1E36u}, {39256, 0x3C1E2F25u},
        // chat
        {40953, 0x4D2F3A17u}, {40959, 0x5E3A1B26u},
    };
    // Number under which the key-renaming data file is enciphered.
    uint32_t dataFileSecret = 0x2D3B1C47u;
    // Game server used until the server list names one.
    std::string defaultServerHost = "127.0.0.1";
    int32_t defaultServerPort = 10000;
    // Bounds the platform leaves open: connect and write time-outs.
    int32_t connectTimeoutMs = 10000;
    int32_t sendTimeoutMs = 10000;

    uint32_t SecretFor(uint16_t rpcId) const {
        auto it = secretNumbers.find(rpcId);
        return it == secretNumbers.end() ? 0u : it->second;
    }
};

// The process's settings; change them before the first connection (the stubs copy the
// cipher numbers at the hub's first start).
NetSettings& GetNetSettings();

}  // namespace gs
