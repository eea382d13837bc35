// libFuzzer target for the tokenizer and the token-list record reader (not part of ctest).
// Build and run: tests/fuzz/run_fuzz_tokenizer.sh [seconds]
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/clr/Exceptions.h"
#include "script/VKS_TokenParser.h"

// Feeds arbitrary bytes to the tokenizer, the first byte modulo 3 choosing the route: 0 parses the
// rest as UTF-8, 1 as UTF-16 units, and 2 hands it straight to the token-list reader. Both text
// routes also save the tokens and read them back, trapping if the count differs. A gs::Exception
// is an accepted answer to bad input and ends the run normally.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    gs::VKS_TokenParser p;
    p.types().Add(gs::String("List"));
    p.types().Add(gs::String("A"));
    p.types().Add(gs::String("A.B"));
    const uint8_t mode = data[0] % 3;
    ++data;
    --size;
    try {
        if (mode == 2) {
            gs::VKS_ByteReader in(data, size);
            p.ReadTokenList(in);
            return 0;
        }
        gs::String text;
        if (mode == 0) {
            text = gs::String::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
        } else {  // raw UTF-16 units, lone surrogates included
            // An odd last byte is dropped, so five bytes give two units. The low byte comes first:
            // 41 D8 becomes 0xD841.
            std::vector<char16_t> units(size / 2);
            for (size_t i = 0; i < units.size(); ++i)
                units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
            text = gs::String(units.data(), units.size());
        }
        auto tokens = p.Parse(text);
        std::vector<uint8_t> rec;
        p.SaveTokenList(tokens, rec);
        gs::VKS_ByteReader in(rec);
        auto back = p.ReadTokenList(in);
        if (back.size() != tokens.size()) __builtin_trap();
    } catch (const gs::Exception&) {
    }
    return 0;
}
