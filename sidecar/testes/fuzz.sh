#!/usr/bin/env bash
# Builds the protocol fuzzer with clang (libFuzzer + AddressSanitizer + UBSan) and runs
# it for a bounded time. Usage: fuzz.sh <clang++> <source root> <work folder>
set -euo pipefail
cxx="$1"; raiz="$2"; trabalho="$3"
mkdir -p "$trabalho/corpus"
printf '{"cmd":"versao"}' > "$trabalho/corpus/versao"
printf '{"x":[1,2.5e3,{"y":null}],"cmd":"vers\\u0061o"}' > "$trabalho/corpus/aninhado"
printf '"\\ud83d\\ude00"' > "$trabalho/corpus/surrogate"
# The probe is not fuzzed: a stand-in answers the command so no library is loaded.
cat > "$trabalho/sem_biblioteca.cpp" <<'CPP'
#include "sidecar/biblioteca.hpp"
namespace tarnel { Resposta cmd_versao() { Resposta r; r.ok = true; return r; } }
CPP
"$cxx" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I"$raiz" \
  "$raiz/sidecar/protocolo.cpp" "$raiz/host/core/utf8.cpp" "$trabalho/sem_biblioteca.cpp" "$raiz/sidecar/testes/fuzz_protocolo.cpp" \
  -o "$trabalho/fuzz_protocolo"
"$trabalho/fuzz_protocolo" -max_total_time=30 -max_len=512 "$trabalho/corpus" 2>&1 | tail -5
