#pragma once
// Shared helpers of the network tests: log capture queries and a main-thread pump.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "net/NetSession.h"
#include "net/RPCManager.h"
#include "net/RPCServices.h"
#include "net/ServiceConnection.h"
#include "platform/clr/Log.h"

namespace gs::test {

inline void InitSecretsOnce() {
    static bool done = [] {
        MessageService_Client::InitSecretMap();
        Player_Client::InitSecretMap();
        KvoChat_Client::InitSecretMap();
        return true;
    }();
    (void)done;
}

inline void ResetHubFlags() {
    NetSession::gPlayerConnected = false;
    NetSession::isConnectionLost = false;
    NetSession::isReconnecting = false;
    NetSession::isClickBackToLogin = false;
    NetSession::isKickedOff = false;
    NetSession::idleTime = -1e10f;
}

class LogWatch {
public:
    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& e : cap_.Entries()) n += e.text.ToUtf8().find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    bool Has(const std::string& part) const { return Count(part) > 0; }
    std::string Dump() const {
        std::string s;
        for (const auto& e : cap_.Entries()) s += e.text.ToUtf8() + "\n";
        return s;
    }
    void Clear() { cap_.Clear(); }

private:
    log::ScopedCapture cap_;
};

inline std::shared_ptr<ServiceConnection> Conn() { return NetSession::Get().connection.load(); }

// One hub late update: dispatch, then the send pass.
inline void LateUpdate() {
    RPCManager::GetInstance().ExecutePackets();
    Conn()->SendToService();
}

// Runs late updates until pred holds or the time-out passes (generous: it only tells a hang
// from a loaded machine, and ends as soon as pred holds).
inline bool PumpUntil(const std::function<bool()>& pred, int timeoutMs = 60000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        LateUpdate();
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
}

}  // namespace gs::test
