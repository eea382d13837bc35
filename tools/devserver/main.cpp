// Local stand-in for the game's servers. The game server listens on loopback:
//   gameshell-devserver --game-port PORT [--login-result N] [--settings FILE]
//                       [--web-port PORT --content DIR [--fault NAME] [--min-version V]]
// PORT 0 picks a free port; "game-port=N" (and "web-port=N") is printed once listening.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "GameServer.h"
#include "WebServer.h"
#include "core/Settings.h"
#include "net/NetSettings.h"

namespace {
// The handler does nothing but set this flag, because very little is allowed inside a signal
// handler; volatile sig_atomic_t is the type it may write while main reads it.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
    long port = 0;
    gs::devserver::ServerOptions options;
    gs::devserver::WebOptions web;
    gs::devserver::WebFault webFault = gs::devserver::WebFault::None;
    // -1 means no web port was given and keeps the web side off; 0 has to stay distinct, as it
    // asks for a free port.
    long webPort = -1;
    std::string webError;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--game-port" && i + 1 < argc) {
            char* end = nullptr;
            port = std::strtol(argv[++i], &end, 10);
            // strtol leaves end at the first character it could not use, so "80x" stops at the x
            // and an empty value stops at its start. Both are refused, as is 70000, which would
            // not fit the uint16_t cast below.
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
                // Settings are applied while arguments are still being parsed, so they are in
                // place before the GameServer is built.
                gs::Settings::LoadFile(argv[++i]);
                gs::Settings::ApplyTo(gs::GetNetSettings());
                for (const std::string& w : gs::Settings::Warnings()) std::fprintf(stderr, "warning: %s\n", w.c_str());
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s\n", e.what());
                return 2;
            }
        } else if (gs::devserver::ParseWebOption(i, argc, argv, web, webPort, webFault, webError)) {
            if (!webError.empty()) {
                std::fprintf(stderr, "%s\n", webError.c_str());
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
    // Port 0 is only a request, never a bound port, which leaves 0 free to signal failure. Startup
    // failures exit with 1, bad arguments with 2.
    if (bound == 0) {
        std::fprintf(stderr, "cannot listen on port %ld\n", port);
        return 1;
    }
    std::printf("game-port=%u\n", static_cast<unsigned>(bound));
    gs::devserver::WebServer webServer(web);
    if (webPort >= 0) {
        // Passes on the port actually bound, since the requested one may have been 0.
        webServer.SetGamePort(bound);
        webServer.SetFault(webFault);
        const uint16_t wp = webServer.Start(static_cast<uint16_t>(webPort));
        if (wp == 0) {
            std::fprintf(stderr, "cannot listen on web port %ld\n", webPort);
            return 1;
        }
        std::printf("web-port=%u\n", static_cast<unsigned>(wp));
    }
    // Piped stdout is usually buffered in blocks, so without this flush a parent process waiting
    // for the port lines would see nothing while main sleeps in pause.
    std::fflush(stdout);
    while (!g_stop) ::pause();
    webServer.Stop();
    server.Stop();
    return 0;
}
