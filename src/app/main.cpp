#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("gameshell %s\n", GS_VERSION);
        return 0;
    }
    std::printf("gameshell %s\n", GS_VERSION);
    return 0;
}
