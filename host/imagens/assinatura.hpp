// Whether a downloaded body looks like an image, judged by its first bytes only: the
// store keeps bytes as received and never decodes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumeno::imagens {

// PNG, JPEG, GIF87a/89a, WebP (RIFF....WEBP), BMP or TIFF, and at least 12 bytes long.
bool parece_imagem(const std::vector<std::uint8_t>& corpo);

// Up to the first four bytes as lowercase hex pairs separated by blanks ("3c 21 44 4f").
std::string primeiros_bytes(const std::vector<std::uint8_t>& corpo);

}  // namespace lumeno::imagens
