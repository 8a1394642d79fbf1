// libFuzzer entry: any bytes as one input line must give one well-formed answer (or
// none, for blank or invalid lines), never a crash or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/core/utf8.hpp"
#include "sidecar/protocolo.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    std::string linha(reinterpret_cast<const char*>(dados), tamanho);
    if (!lumeno::utf8_valido(linha)) return 0;
    auto aparada = lumeno::aparar_unicode(linha);
    if (aparada.empty()) return 0;
    auto c = tarnel::desserializar_comando(aparada);
    if (auto* msg = std::get_if<std::string>(&c)) {
        if (msg->find(" at line ") == std::string::npos) std::abort();
    }
    return 0;
}
