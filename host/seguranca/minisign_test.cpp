// Signatures in testes/ were made with Debian's minisign tool: arquivo.txt signed with
// chave.key in the default prehashed form (.ED.minisig) and the legacy form (-l,
// .Ed.minisig), and with another key (.outra.minisig).
#include "host/seguranca/minisign.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "host/seguranca/cripto.hpp"

namespace lumeno::seguranca {
namespace {

// Binary mode keeps line endings and data exactly as signed. A file that cannot be opened reads as
// an empty string.
std::string ler(const std::string& nome) {
    std::ifstream f(std::string(LUMENO_FIXTURES_MINISIGN) + "/" + nome, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Parses the key file anew at each call. ASSERT cannot be used in a function that returns a value,
// so a failure is recorded and an all-zero key returned, instead of reading a value that is not
// there.
ChavePublicaMinisign chave() {
    auto c = ler_chave_publica_minisign(base64(bytes_de(ler("chave.pub"))));
    EXPECT_TRUE(c.ok());
    return c.ok() ? c.valor() : ChavePublicaMinisign{};
}

Resultado<std::string> conferir(const std::string& assinatura, const std::string& arquivo) {
    return conferir_minisign(chave(), assinatura, reinterpret_cast<const std::uint8_t*>(arquivo.data()), arquivo.size());
}

// Flips one bit of the byte at pos inside the base64 of the given line (0-based).
std::string alterar_linha_base64(const std::string& sig, int linha, std::size_t pos) {
    std::istringstream in(sig);
    std::string l, saida;
    for (int i = 0; std::getline(in, l); ++i) {
        if (i == linha) {
            // The result is dereferenced unchecked, so linha must name a Base64 line, 1 for the
            // signature or 3 for the global one, and pos must lie inside its 74 or 64 decoded
            // bytes. Encoding again keeps the line well formed, so the checker gets past Base64
            // decoding and meets the changed byte.
            Bytes b = *de_base64(l);
            b[pos] ^= 0x01;
            l = base64(b);
        }
        saida += l + "\n";
    }
    return saida;
}

TEST(Minisign, ChavePublicaNasTresFormas) {
    const std::string arquivo = ler("chave.pub");
    // The key's 42 bytes take exactly 56 Base64 characters, with no padding, so this takes the
    // second line without its line ending.
    const std::string linha = arquivo.substr(arquivo.find('\n') + 1, 56);
    for (const std::string& t : {base64(bytes_de(arquivo)), arquivo, linha}) {
        auto c = ler_chave_publica_minisign(t);
        ASSERT_TRUE(c.ok()) << t;
        EXPECT_EQ(c.valor().chave, chave().chave);
    }
    // These fail on length or layout: no bytes, 3 bytes, a key line short by its first 3 bytes,
    // and a file with a comment but no key line.
    for (const std::string& t : {std::string(""), std::string("abcd"), linha.substr(4), base64(bytes_de("untrusted comment: x\n"))})
        EXPECT_FALSE(ler_chave_publica_minisign(t).ok()) << t;
}

TEST(Minisign, AssinaturaDaFerramentaConfere) {
    const std::string arquivo = ler("arquivo.txt");
    const std::pair<std::string, std::string> casos[] = {
        {"arquivo.txt.ED.minisig", "versao 1.0.0"}, {"arquivo.txt.Ed.minisig", "versao 1.0.0 legado"}};
    for (const auto& [nome, comentario] : casos) {
        const std::string sig = ler(nome);
        // Each signature is tried as plain text and as Base64 of that text, and both must give the
        // same trusted comment.
        for (const std::string& forma : {sig, base64(bytes_de(sig))}) {
            auto r = conferir(forma, arquivo);
            ASSERT_TRUE(r.ok()) << nome << ": " << r.texto_erro();
            EXPECT_EQ(r.valor(), comentario);
        }
    }
}

// Starts from signatures that verify and spoils one thing per case, for both hash forms, so a
// check that stopped working would show up as a case that is accepted.
TEST(Minisign, QualquerAlteracaoFalha) {
    const std::string arquivo = ler("arquivo.txt");
    for (const char* nome : {"arquivo.txt.ED.minisig", "arquivo.txt.Ed.minisig"}) {
        const std::string sig = ler(nome);
        std::string arquivo_alterado = arquivo;
        arquivo_alterado[3] ^= 0x20;
        std::string comentario_alterado = sig;
        // Makes "versao" into "vErsao". The first match has to fall in the trusted comment,
        // because the wording after the untrusted prefix is not checked. The file signature still
        // holds, so only the global one can refuse this.
        comentario_alterado[comentario_alterado.find("versao") + 1] = 'E';
        std::string algoritmo = alterar_linha_base64(sig, 1, 1);  // "ED" <-> "Ed": the other hash mode
        const std::pair<const char*, std::pair<std::string, std::string>> casos[] = {
            {"byte do arquivo", {sig, arquivo_alterado}},
            {"arquivo com um byte a mais", {sig, arquivo + "x"}},
            {"arquivo vazio", {sig, ""}},
            {"byte da assinatura", {alterar_linha_base64(sig, 1, 40), arquivo}},
            {"modo de hash trocado", {algoritmo, arquivo}},
            {"id da chave", {alterar_linha_base64(sig, 1, 2), arquivo}},
            {"comentário confiável", {comentario_alterado, arquivo}},
            {"assinatura global", {alterar_linha_base64(sig, 3, 10), arquivo}},
            {"sem a assinatura global", {sig.substr(0, sig.rfind('\n', sig.size() - 2) + 1), arquivo}},
            {"outra chave", {ler("arquivo.txt.outra.minisig"), arquivo}},
            {"vazia", {"", arquivo}},
        };
        for (const auto& [caso, par] : casos) EXPECT_FALSE(conferir(par.first, par.second).ok()) << nome << ": " << caso;
    }
}

TEST(Minisign, OutraChaveComOMesmoIdNaoConfere) {
    // A key that claims the same id but holds other bytes must still fail the Ed25519 check.
    ChavePublicaMinisign falsa = chave();
    // The id stays untouched, so the id comparison passes and the refusal has to come from the
    // signature check itself.
    falsa.chave[0] ^= 0x01;
    const std::string arquivo = ler("arquivo.txt");
    EXPECT_FALSE(conferir_minisign(falsa, ler("arquivo.txt.ED.minisig"),
                                   reinterpret_cast<const std::uint8_t*>(arquivo.data()), arquivo.size())
                     .ok());
}

}  // namespace
}  // namespace lumeno::seguranca
