// Standard base64 (A–Z a–z 0–9 + /, "=" padding), as file contents travel to the web side.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumeno::imagens {

std::string base64(const std::vector<std::uint8_t>& bytes);

}  // namespace lumeno::imagens
