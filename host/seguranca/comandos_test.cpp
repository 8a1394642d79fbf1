/*
 * Checks the commands by calling them through rodar, and the signing helpers directly with a fixed
 * test key and precomputed results. Commands use the secrets built into the program, so their
 * exact values are compared with the development JSON only when LUMENO_SEGREDOS_DE_DESENVOLVIMENTO
 * is set; shapes, lengths and round trips are checked with other secrets too. The last tests
 * encrypt through the command, damage the result in different ways and expect the empty text back.
 */
#include "host/seguranca/comandos.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "host/seguranca/assinatura.hpp"
#include "host/seguranca/cifra_disco.hpp"
#include "host/seguranca/hex_teste.hpp"
#include "host/seguranca/segredos.hpp"

namespace lumeno::seguranca {
namespace {

const std::string kChaveTeste = "chave-de-teste-0123456789abcdefghijk";  // 36 bytes

// Builds a new Segredo on each call, since the type cannot be copied.
Segredo chave_teste() { return Segredo(bytes_de(kChaveTeste)); }

// The path is a compile-time macro. A missing or malformed file makes json::parse throw, which
// fails the test that asked for it.
json desenvolvimento() {
    std::ifstream f(LUMENO_DESENVOLVIMENTO_JSON);
    return json::parse(f);
}

using teste::de_hex;

// Runs one command with a new Servicos. A failing command is recorded by EXPECT_TRUE and gives a
// null json, on which a caller's get<std::string>() then throws.
json rodar(Resultado<json> (*cmd)(const Argumentos&, Servicos&), const Argumentos& a) {
    Servicos s;
    auto r = cmd(a, s);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.texto_erro());
    return r.ok() ? r.valor() : json();
}

Argumentos com_texto(const std::string& chave, const std::string& valor) {
    Argumentos a;
    a.por_texto(chave, valor);
    return a;
}

TEST(PassaporteAuth, ValorCalculadoAMao) {
    // sha256('{"venda":1}') and the HMAC of the six lines were computed with openssl dgst.
    EXPECT_EQ(texto_a_assinar("post", "/pdv/sincronizacao?lote=7&", std::string("{\"venda\":1}"), 1700000000,
                              "0f8fad5b-d9cb-469f-a165-70867728950e"),
              "pdv\nPOST\n/pdv/sincronizacao?lote=7&\n1700000000\n0f8fad5b-d9cb-469f-a165-70867728950e\n"
              "ca880cadce9d2e20300f06f86578726cd15431614336defb753cb39a92447b19");
    // Only the key id, timestamp and nonce can be read in the header value; method, path and body
    // hash enter it through sig alone.
    EXPECT_EQ(valor_autorizacao(chave_teste(), "post", "/pdv/sincronizacao?lote=7&", std::string("{\"venda\":1}"),
                                1700000000, "0f8fad5b-d9cb-469f-a165-70867728950e"),
              "HMAC key_id=pdv, ts=1700000000, nonce=0f8fad5b-d9cb-469f-a165-70867728950e, "
              "sig=0c56fdc2d691f109783f1ada32620fac326f13842a7ebc85354dd3b4095a7a98");
}

TEST(PassaporteAuth, CorpoNuloEVazioAssinamOMesmoHash) {
    const std::string nulo = texto_a_assinar("GET", "/x", std::nullopt, 1, "n");
    EXPECT_EQ(nulo, texto_a_assinar("GET", "/x", std::string(), 1, "n"));
    // The last line of the signed text is the body hash, and this is the SHA-256 of zero bytes.
    EXPECT_EQ(nulo.substr(nulo.rfind('\n') + 1), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(PassaporteAuth, CaminhoAssinadoByteAByte) {
    const char* caminhos[] = {"/pdv/dados", "/pdv/dados/", "/pdv/dados?a=1", "/pdv/dados?a=1&", "pdv/dados"};
    // If two of the paths were normalised to one form before signing, their strings would be equal
    // and the set would hold fewer than five.
    std::set<std::string> assinaturas;
    for (const char* c : caminhos) assinaturas.insert(valor_autorizacao(chave_teste(), "GET", c, std::nullopt, 5, "n"));
    EXPECT_EQ(assinaturas.size(), std::size(caminhos));
}

TEST(PassaporteAuth, RelogioAntesDe1970Falha) {
    using namespace std::chrono;
    EXPECT_FALSE(segundos_desde_1970(system_clock::time_point(-seconds(1))).ok());
    auto r = segundos_desde_1970(system_clock::time_point(milliseconds(1999)));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valor(), 1);  // the fraction is dropped
}

TEST(PassaporteAuth, ComandoUsaRelogioNonceEAChaveDaCompilacao) {
    Argumentos a;
    a.por_texto("metodo", "post");
    a.por_texto("caminho", "/pdv/upload");
    a.por_texto_opcional("corpo", std::string("{}"));
    // Read before the commands run, so ts may be slightly later; the check below allows five
    // seconds.
    const auto antes = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string v = rodar(passaporte_auth, a).get<std::string>();
    const std::string w = rodar(passaporte_auth, a).get<std::string>();
    std::smatch m;
    const std::regex forma("^HMAC key_id=pdv, ts=([1-9][0-9]*), nonce=([0-9a-f-]{36}), sig=([0-9a-f]{64})$");
    ASSERT_TRUE(std::regex_match(v, m, forma)) << v;
    EXPECT_NEAR(std::stoll(m[1]), antes, 5);
    // In the 8-4-4-4-12 layout index 14 opens the third group (8 + 1 + 4 + 1), which is the UUID
    // version digit.
    EXPECT_EQ(m[2].str()[14], '4');
    EXPECT_NE(v, w);  // same second, different nonce
    // The checks above hold with either set of secrets; the exact signature below needs the
    // development key.
    if (!LUMENO_SEGREDOS_DE_DESENVOLVIMENTO) GTEST_SKIP() << "build with production secrets";
    Segredo dev(de_hex(desenvolvimento()["chave_assinatura_hex"].get<std::string>()));
    // The command got "post" and this call gets "POST", so equality also shows that the letter
    // case of the method does not change the signature.
    EXPECT_EQ(v, valor_autorizacao(dev, "POST", "/pdv/upload", std::string("{}"), std::stoll(m[1]), m[2]));
}

TEST(WbSignature, Base64De44CaracteresComAChaveDaCompilacao) {
    EXPECT_EQ(assinatura_wb(chave_teste(), "abc"), "rXyPjh2GyISH0NUAG9z3h/EI1HPoLlqfEkoPdYhO9HU=");
    for (const char* t : {"", "abc", "0f8fad5b-d9cb-469f-a165-70867728950e", "ção"}) {
        const std::string s = rodar(wb_signature, com_texto("dataAuth", t)).get<std::string>();
        // 32 bytes are ten groups of three plus two bytes: eleven groups of four characters, the
        // last one ending in "=".
        EXPECT_EQ(s.size(), 44u);
        EXPECT_EQ(s.back(), '=');
        if (LUMENO_SEGREDOS_DE_DESENVOLVIMENTO) {
            EXPECT_EQ(s, assinatura_wb(Segredo(de_hex(desenvolvimento()["chave_assinatura_hex"].get<std::string>())), t));
        }
    }
}

TEST(WbAuth, IdentificadorNovoComSuaAssinatura) {
    const json a = rodar(wb_auth, Argumentos{}), b = rodar(wb_auth, Argumentos{});
    EXPECT_EQ(a.dump().find("\"data-auth\""), 1u);  // first member
    const std::string id = a["data-auth"].get<std::string>();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_NE(id, b["data-auth"].get<std::string>());
    // Ties the two commands to the same key and the same signing rule.
    EXPECT_EQ(a["wb-signature"], rodar(wb_signature, com_texto("dataAuth", id)));
}

TEST(CanalToken, TextoDe32Caracteres) {
    const std::string t = rodar(canal_token, Argumentos{}).get<std::string>();
    // The length is checked whatever the secrets are, the value only with the development ones.
    EXPECT_EQ(t.size(), 32u);
    if (LUMENO_SEGREDOS_DE_DESENVOLVIMENTO) {
        EXPECT_EQ(t, desenvolvimento()["token_canal"].get<std::string>());
    }
}

TEST(Md5Hex, SemAparar) {
    EXPECT_EQ(rodar(md5_hex, com_texto("text", "abc")), "900150983cd24fb0d6963f7d28e17f72");
    // A leading space has to change the digest, because the text is hashed as given.
    EXPECT_NE(rodar(md5_hex, com_texto("text", " abc")), rodar(md5_hex, com_texto("text", "abc")));
    EXPECT_EQ(rodar(md5_hex, com_texto("text", "senha")), "e8d95a51f3af4a3b134bf6bb680a213a");
}

TEST(SenhaSuporte, ComparaODigestDaCompilacao) {
    // Placed before the skip because it needs no known password.
    EXPECT_EQ(rodar(senha_suporte_ok, com_texto("senha", "")), false);
    if (!LUMENO_SEGREDOS_DE_DESENVOLVIMENTO) GTEST_SKIP() << "build with production secrets";
    const std::string senha = desenvolvimento()["senha_suporte"].get<std::string>();
    // Near misses around the real password: an added space at either end or a lost first character
    // must be refused, so nothing is trimmed before hashing.
    const std::pair<std::string, bool> casos[] = {
        {senha, true}, {" " + senha, false}, {senha + " ", false}, {senha.substr(1), false}, {"SUPORTE", false}};
    for (const auto& [s, ok] : casos) EXPECT_EQ(rodar(senha_suporte_ok, com_texto("senha", s)), ok) << s;
}

std::string cifrar(const std::string& t) { return rodar(segredo_cifrar, com_texto("texto", t)).get<std::string>(); }
std::string decifrar(const std::string& t) { return rodar(segredo_decifrar, com_texto("cifrado", t)).get<std::string>(); }

TEST(Segredo, IdaEVolta) {
    // Covers one byte, accented text, a long text and a character of four UTF-8 bytes.
    for (const std::string& t : std::vector<std::string>{"a", "senha123", "ação ñ €", std::string(1000, 'x'), "\xF0\x9F\x98\x80"}) {
        const std::string c1 = cifrar(t), c2 = cifrar(t);
        EXPECT_NE(c1, c2);  // fresh nonce each time
        // GCM adds no padding, so the ciphertext is as long as the text: "a" gives 12 + 1 + 16 =
        // 29 bytes.
        EXPECT_EQ(de_base64(c1)->size(), 12 + t.size() + 16);
        EXPECT_EQ(decifrar(c1), t);
        EXPECT_EQ(decifrar(c2), t);
    }
    EXPECT_EQ(cifrar(""), "");
    EXPECT_EQ(decifrar(""), "");
}

// Flips the lowest bit of one decoded byte and encodes again. The result is still canonical
// base64, so a refusal must come from authentication and not from decoding. The input must be
// valid base64 and pos must lie inside the decoded bytes.
std::string alterar_byte(const std::string& cifrado, std::size_t pos) {
    Bytes b = *de_base64(cifrado);
    b[pos] ^= 0x01;
    return base64(b);
}

TEST(Segredo, AdulteradoOuMalFormadoDaVazio) {
    const std::string bom = cifrar("segredo");  // 12 + 7 + 16 = 35 bytes: base64 ends in one "="
    ASSERT_EQ(decifrar(bom), "segredo");
    Bytes bytes = *de_base64(bom);
    // The same bytes with non-zero bits under the padding: decodes leniently, not canonically.
    std::string nao_canonico = bom;
    const std::string alfabeto = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // The 35 bytes leave two for the last group, so the character before "=" carries four data
    // bits and two zero bits. Its alphabet index is therefore a multiple of four, and setting the
    // lowest bit always picks another character.
    nao_canonico[nao_canonico.size() - 2] = alfabeto[alfabeto.find(nao_canonico[nao_canonico.size() - 2]) | 1];
    ASSERT_NE(nao_canonico, bom);
    // The key has the right length, so the refusal comes from the tag and not from the key size
    // check.
    Segredo outra_chave(Bytes(32, 7));
    auto de_outra = cifrar_segredo(outra_chave, "segredo");
    // Encrypted with the key the command itself uses, so decryption succeeds and the UTF-8 check
    // alone turns it away.
    auto nao_utf8 = cifrar_segredo(chave_segredo_disco(), "\xFF\xFE");
    ASSERT_TRUE(de_outra.ok() && nao_utf8.ok());
    // In the 35 bytes, 0 to 11 are the nonce, 12 to 18 the ciphertext and 19 to 34 the tag.
    // Dropping four characters leaves 33 bytes of valid base64, which only the tag can refuse;
    // dropping one breaks the multiple of four. Twelve or thirteen bytes fall short of the 28 that
    // nonce and tag need.
    const std::pair<const char*, std::string> casos[] = {
        {"byte do nonce", alterar_byte(bom, 0)},
        {"último byte do nonce", alterar_byte(bom, 11)},
        {"byte do texto cifrado", alterar_byte(bom, 12)},
        {"byte da etiqueta", alterar_byte(bom, bytes.size() - 1)},
        {"um caractere a menos", bom.substr(0, bom.size() - 1)},
        {"quatro caracteres a menos", bom.substr(0, bom.size() - 4)},
        {"sem preenchimento", bom.substr(0, bom.size() - 1) + "A"},
        {"bits finais não nulos", nao_canonico},
        {"espaço no fim", bom + " "},
        {"quebra de linha", bom.substr(0, 8) + "\n" + bom.substr(8)},
        {"alfabeto url", "-" + bom.substr(1)},
        {"só o nonce", base64(Bytes(bytes.begin(), bytes.begin() + 12))},
        {"nonce e um byte", base64(Bytes(bytes.begin(), bytes.begin() + 13))},
        {"outra chave", de_outra.valor()},
        {"claro não UTF-8", nao_utf8.valor()},
        {"texto qualquer", "não é base64"},
    };
    for (const auto& [nome, t] : casos) EXPECT_EQ(decifrar(t), "") << nome;
}

}  // namespace
}  // namespace lumeno::seguranca
