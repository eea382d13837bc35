// gameshell-contentpack --source DIR --out DIR [--secret N] [--stamp FILE]
// Packs the content sources (see ContentPack.h); exits 1 naming every fault, 2 on bad options.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "ContentPack.h"
#include "net/NetSettings.h"

// Options come as name and value pairs, so the loop takes two arguments a turn. Exit code 2 means
// nothing was packed; 1 means Pack() ran and reported faults.
int main(int argc, char** argv) {
    gs::contentpack::PackOptions o;
    // The network settings supply the default, so --secret is needed only to differ from them.
    o.secret = gs::NetSettings{}.dataFileSecret;
    std::string stamp;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) {
            std::cerr << "contentpack: " << a << " needs a value\n";
            return 2;
        }
        const std::string v = argv[++i];
        if (a == "--source") o.source = v;
        else if (a == "--out") o.out = v;
        else if (a == "--stamp") stamp = v;
        else if (a == "--secret") {
            try {
                size_t used = 0;
                const unsigned long long n = std::stoull(v, &used);
                // stoull stops at the first character that is not a digit: for 12x it returns 12
                // with used at 2, below the length 3. The throw shares its message with stoull's
                // own failures.
                if (used != v.size() || n > 0xFFFFFFFFull) throw std::out_of_range("secret");
                o.secret = static_cast<uint32_t>(n);
            } catch (const std::exception&) {
                std::cerr << "contentpack: --secret needs a number from 0 to 4294967295, not '" << v << "'\n";
                return 2;
            }
        } else {
            std::cerr << "contentpack: unknown option '" << a << "'\n";
            return 2;
        }
    }
    if (o.source.empty() || o.out.empty()) {
        std::cerr << "usage: gameshell-contentpack --source DIR --out DIR [--secret N] [--stamp FILE]\n";
        return 2;
    }
    const auto r = gs::contentpack::Pack(o);
    for (const auto& e : r.errors) std::cerr << "contentpack: " << e << "\n";
    if (!r.errors.empty()) return 1;
    std::printf("contentpack: %d written, %d unchanged, %d removed\n", r.written, r.unchanged, r.removed);
    // Reached only after a pack without errors, and rewritten each time, so the stamp's time moves
    // on even when no output changed.
    if (!stamp.empty()) std::ofstream(stamp, std::ios::trunc) << "packed\n";
    return 0;
}
