/*
 * Runs both functions on hand-built bodies, with no files or network. Short signatures are padded
 * with zeros to 16 bytes, so that the signature and not the length decides, except where a case
 * sets 11 bytes to test the length rule.
 */
#include "host/imagens/assinatura.hpp"

#include <gtest/gtest.h>

#include <string>

namespace lumeno::imagens {
namespace {

std::vector<std::uint8_t> b(const std::string& s) { return {s.begin(), s.end()}; }
// resize sets the exact length: "GIF89a" with total 11 is 6 bytes and 5 zeros, while a total below
// the start's length would cut it.
std::vector<std::uint8_t> preenchido(const std::string& inicio, std::size_t total = 16) {
    auto v = b(inicio);
    v.resize(total, 0);
    return v;
}

TEST(ParecerImagem, PelosPrimeirosBytesComPeloMenosDoze) {
    // The unfinished PNG signature gets a zero where 0x0A belongs. The TIFF strings carry an
    // explicit length, or "MM\0*" would stop at "MM".
    const struct {
        const char* caso;
        std::vector<std::uint8_t> corpo;
        bool imagem;
    } casos[] = {
        {"png", preenchido("\x89PNG\r\n\x1a\n"), true},
        {"png sem o fim da assinatura", preenchido("\x89PNG\r\n\x1a"), false},
        {"jpeg", preenchido("\xff\xd8\xff"), true},
        {"gif87a", preenchido("GIF87a"), true},
        {"gif89a", preenchido("GIF89a"), true},
        {"gif88a", preenchido("GIF88a"), false},
        {"gif de 11 bytes", preenchido("GIF89a", 11), false},
        {"webp de 12 bytes", b("RIFF\x01\x02\x03\x04WEBP"), true},
        {"webp mais longo", b("RIFF\x01\x02\x03\x04WEBPVP8 "), true},
        {"riff que não é webp", b("RIFF\x01\x02\x03\x04WAVEfmt "), false},
        {"bmp", preenchido("BM"), true},
        {"tiff little endian", preenchido(std::string("II*\0", 4)), true},
        {"tiff big endian", preenchido(std::string("MM\0*", 4)), true},
        {"html", b("<!DOCTYPE html><html></html>"), false},
        {"vazio", {}, false},
        {"png de 11 bytes", preenchido("\x89PNG\r\n\x1a\n", 11), false},
    };
    for (const auto& c : casos) EXPECT_EQ(parece_imagem(c.corpo), c.imagem) << c.caso;
}

TEST(PrimeirosBytes, AteQuatroEmHexMinusculo) {
    EXPECT_EQ(primeiros_bytes(b("<!DOCTYPE")), "3c 21 44 4f");
    // Fewer than four bytes give a shorter text, without padding.
    EXPECT_EQ(primeiros_bytes(b("\xAB\x0c")), "ab 0c");
    EXPECT_EQ(primeiros_bytes({}), "");
}

}  // namespace
}  // namespace lumeno::imagens
