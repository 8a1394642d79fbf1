#pragma once
// Test-only: bytes from a hex text (the test vectors' form).
#include <cstdint>
#include <string>

#include "host/seguranca/cripto.hpp"

namespace lumeno::seguranca::teste {

inline Bytes de_hex(const std::string& h) {
    Bytes b;
    for (std::size_t i = 0; i + 1 < h.size(); i += 2) b.push_back(std::uint8_t(std::stoi(h.substr(i, 2), nullptr, 16)));
    return b;
}

}  // namespace lumeno::seguranca::teste
