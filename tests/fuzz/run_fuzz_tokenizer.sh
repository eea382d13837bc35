#!/usr/bin/env bash
# Builds the tokenizer fuzz target with clang (libFuzzer + ASan + UBSan) and runs it for
# the given number of seconds (default 60) over a corpus seeded with small scripts.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${FUZZ_OUT:-$root/build-fuzz}"
secs="${1:-60}"
mkdir -p "$out/corpus"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/src" "$root/tests/fuzz/fuzz_tokenizer.cpp" \
  "$root"/src/script/Token.cpp "$root"/src/script/VKS_ByteReader.cpp "$root"/src/script/VKS_TokenParser.cpp \
  "$root"/src/platform/clr/*.cpp -licui18n -licuuc -o "$out/fuzz_tokenizer"
printf '\0class A { List<int> x = new List<int>(); void F() { if (a < b && c) s = "q\\n"; c = '"'"'\\t'"'"'; } }' \
  > "$out/corpus/seed1"
printf '\0A.B x; F<G<int>,H>(1.5f, 0x1F); // note\n a & b' > "$out/corpus/seed2"
"$out/fuzz_tokenizer" -max_total_time="$secs" -max_len=4096 -timeout=10 "$out/corpus"
