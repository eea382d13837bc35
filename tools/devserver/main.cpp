// Local stand-in for the game's servers. The game server listens on loopback:
//   gameshell-devserver --game-port PORT [--login-result N] [--settings FILE]
// PORT 0 picks a free port; "game-port=N" is printed once listening.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "GameServer.h"
#include "core/Settings.h"
#include "net/NetSettings.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
    long port = 0;
    gs::devserver::ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--game-port" && i + 1 < argc) {
            char* end = nullptr;
            port = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || end == argv[i] || port < 0 || port > 65535) {
                std::fprintf(stderr, "bad port: %s\n", argv[i]);
                return 2;
            }
        } else if (a == "--login-result" && i + 1 < argc) {
            char* end = nullptr;
            const long result = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || end == argv[i] || result < 0 || result > 65535) {
                std::fprintf(stderr, "bad login result: %s\n", argv[i]);
                return 2;
            }
            options.loginResult = static_cast<uint16_t>(result);
        } else if (a == "--settings" && i + 1 < argc) {
            // The cipher numbers must match the client's, so both read the same file.
            try {
                gs::Settings::LoadFile(argv[++i]);
                gs::Settings::ApplyTo(gs::GetNetSettings());
                for (const std::string& w : gs::Settings::Warnings()) std::fprintf(stderr, "warning: %s\n", w.c_str());
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s\n", e.what());
                return 2;
            }
        } else {
            std::fprintf(stderr, "usage: %s --game-port PORT [--login-result N] [--settings FILE]\n", argv[0]);
            return 2;
        }
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    gs::devserver::GameServer server(options);
    const uint16_t bound = server.Start(static_cast<uint16_t>(port));
    if (bound == 0) {
        std::fprintf(stderr, "cannot listen on port %ld\n", port);
        return 1;
    }
    std::printf("game-port=%u\n", static_cast<unsigned>(bound));
    std::fflush(stdout);
    while (!g_stop) ::pause();
    server.Stop();
    return 0;
}
