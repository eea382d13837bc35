// Local stand-in for the game's servers: grows with the network and login layers.
#include <cstdio>

int main() {
    std::puts("gameshell-devserver: nothing to serve yet");
    return 0;
}
