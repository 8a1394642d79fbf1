// UTF-8 text rules shared by every module: the strict check (overlong forms,
// surrogates, code points past U+10FFFF and truncated sequences are not text, as a file
// saved in a legacy code page would have them), the lossy reading of bytes from
// outside, and trimming by Unicode white space.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lumeno {

bool utf8_valido(std::string_view bytes);

// Length of the well-formed sequence at i and its code point in `c`; 0 when the bytes
// at i do not start one. `parcial` gets how many bytes form the longest valid prefix,
// so a broken sequence can be replaced once, as a whole (the "maximal subpart").
std::size_t decodificar_utf8(std::string_view s, std::size_t i, char32_t& c, std::size_t& parcial);

// The bytes as UTF-8, each maximal invalid subsequence replaced with one U+FFFD.
std::string utf8_com_substituicao(std::string_view bytes);

// Unicode White_Space.
bool espaco_unicode(char32_t c);

// The text without Unicode white space at both ends; invalid sequences are not white space.
std::string_view aparar_unicode(std::string_view texto);

// A path named by UTF-8 text, and a path's name as UTF-8 text. On Linux a path is its
// bytes; a Windows path is wide, and its narrow string() is in the ANSI code page.
inline std::filesystem::path caminho_de_utf8(std::string_view texto) {
#ifdef _WIN32
    return std::filesystem::path(std::u8string(texto.begin(), texto.end()));
#else
    return std::filesystem::path(std::string(texto));
#endif
}
inline std::string utf8_de_caminho(const std::filesystem::path& p) {
#ifdef _WIN32
    const std::u8string u = p.u8string();
    return std::string(u.begin(), u.end());
#else
    return p.native();
#endif
}

// A program's output as lines: decoded with replacement, split at LF (one CR before it
// dropped, a last line without LF kept), each trimmed, the empty ones left out.
std::vector<std::string> linhas_aparadas(std::string_view bytes);

}  // namespace lumeno
