/*
 * Compares the digest, HMAC, Base64, UTF-8 and UUID functions with fixed expected results, mostly
 * through tables whose failing entry is printed beside the mismatch. Digests are compared as
 * lowercase hex text, so hex itself is exercised along the way. Base64 is tested in both
 * directions and then with inputs the decoder has to refuse; UUIDs are random, so only their form
 * and the difference between two of them are tested.
 */
#include "host/seguranca/cripto.hpp"

#include <gtest/gtest.h>

#include "host/seguranca/hex_teste.hpp"

namespace lumeno::seguranca {
namespace {

using teste::de_hex;

TEST(Md5, ValoresDaRfc1321) {
    const std::pair<std::string, std::string> casos[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [entrada, esperado] : casos) EXPECT_EQ(hex(md5(entrada)), esperado) << entrada;
}

TEST(HmacSha256, ValoresDaRfc4231) {
    struct Caso {
        std::string chave, dados, esperado;
    };
    const std::string k131(262, 'a');  // 131 bytes of 0xaa as hex
    std::string cd50;
    for (int i = 0; i < 50; ++i) cd50 += "cd";
    // The third case is 20 key bytes of 0xaa and 50 data bytes of 0xdd, since two hex digits make
    // one byte. The last key, at 131 bytes, is longer than SHA-256's 64-byte block, which makes
    // HMAC hash the key before using it.
    const Caso casos[] = {
        {"0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b", "4869205468657265",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"4a656665", "7768617420646f2079612077616e7420666f72206e6f7468696e673f",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(40, 'a'), std::string(100, 'd'),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {"0102030405060708090a0b0c0d0e0f10111213141516171819", cd50,
         "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {k131, "54657374205573696e67204c6172676572205468616e20426c6f636b2d53697a65204b6579202d2048617368204b6579204669727374",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const auto& c : casos) {
        Bytes k = de_hex(c.chave), d = de_hex(c.dados);
        EXPECT_EQ(hex(hmac_sha256(k.data(), k.size(), std::string(d.begin(), d.end()))), c.esperado) << c.chave;
    }
}

TEST(Base64, CodificaComPreenchimento) {
    // The lengths cover each padding case: one byte left over ends in "==", two in "=", three in
    // none. The bytes ff fe split into the values 63, 63 and 56, giving "//4=" and reaching the
    // end of the alphabet with data that is not text.
    const std::pair<std::string, std::string> casos[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\xfe", "//4="}};
    for (const auto& [claro, b64] : casos) {
        EXPECT_EQ(base64(bytes_de(claro)), b64);
        auto d = de_base64(b64);
        ASSERT_TRUE(d.has_value()) << b64;
        EXPECT_EQ(std::string(d->begin(), d->end()), claro);
    }
}

TEST(Base64, RecusaFormasNaoCanonicas) {
    // "Zh==" differs from "Zg==" only in bits that padding discards: h is 33, g is 32, and the low
    // four bits must be zero. "Zm9=" breaks the same rule for two bits. The others have wrong
    // padding, whitespace, data after padding or the URL alphabet's "-" and "_".
    for (const char* t : {"Zg", "Zg=", "Zh==", "Zm9=", "Zm 9v", "Zm9v\n", "Z===", "=Zm9", "Zg==Zm9v", "Zm-v", "Zm_v", "Zm9v===="})
        EXPECT_FALSE(de_base64(t).has_value()) << t;
}

TEST(Utf8, Validacao) {
    // The refused sequences are a lead byte alone, an overlong "/", the surrogate U+D800, U+110000
    // just past the last code point, a byte UTF-8 never uses, and a three-byte sequence cut short.
    const std::pair<std::string, bool> casos[] = {
        {"", true},          {"ação", true},      {"\xF0\x9F\x98\x80", true}, {"\xC3", false},
        {"\xC0\xAF", false}, {"\xED\xA0\x80", false}, {"\xF4\x90\x80\x80", false}, {"a\xFF", false},
        {"\xE2\x82", false},
    };
    for (const auto& [t, ok] : casos)
        EXPECT_EQ(utf8_valido(reinterpret_cast<const std::uint8_t*>(t.data()), t.size()), ok) << hex(bytes_de(t));
}

TEST(Uuid, FormaV4EmMinusculas) {
    auto a = uuid_v4(), b = uuid_v4();
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_NE(a.valor(), b.valor());
    const std::string& u = a.valor();
    ASSERT_EQ(u.size(), 36u);
    for (std::size_t i : {8u, 13u, 18u, 23u}) EXPECT_EQ(u[i], '-');
    EXPECT_EQ(u[14], '4');
    // Position 19 holds the variant, whose top two bits are 10, so the digit can only be 8, 9, a
    // or b.
    EXPECT_NE(std::string("89ab").find(u[19]), std::string::npos);
    for (char c : u) EXPECT_TRUE(c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << u;
}

}  // namespace
}  // namespace lumeno::seguranca
