// The companion's line reader is fuzzed without a fiscal library behind it: the one
// command it reads is answered here, so no input can load a library.
#include "sidecar/biblioteca.hpp"

namespace tarnel {

Resposta cmd_versao() {
    Resposta r;
    r.ok = true;
    r.nome = "substituta";
    r.versao = "0";
    return r;
}

}  // namespace tarnel
