/*
 * Turns a public key or a signature, given in any accepted form, into plain file text, splits it
 * into lines and decodes the Base64 ones into fixed-size binary records. Verification runs from
 * cheap to costly: layout, algorithm, key id, the signature over the data, then the one over the
 * comment. The comment reaches the caller only after both Ed25519 checks pass.
 */
#include "host/seguranca/minisign.hpp"

#include <cstring>
#include <vector>

#include "host/seguranca/cripto.hpp"

namespace lumeno::seguranca {

namespace {

constexpr std::string_view kNaoConfiavel = "untrusted comment: ";
constexpr std::string_view kConfiavel = "trusted comment: ";

// The views point into t, so the text must outlive the result. Inner empty lines are kept, which
// keeps line positions fixed, while a final newline adds no entry: "a\r\nb\n" gives "a" and "b".
std::vector<std::string_view> linhas(std::string_view t) {
    std::vector<std::string_view> r;
    while (!t.empty()) {
        auto fim = t.find('\n');
        std::string_view l = t.substr(0, fim);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        r.push_back(l);
        // Without this exit, npos + 1 would wrap to 0, remove nothing and loop forever on the last
        // line.
        if (fim == std::string_view::npos) break;
        t.remove_prefix(fim + 1);
    }
    return r;
}

bool comeca(std::string_view t, std::string_view p) { return t.substr(0, p.size()) == p; }

Resultado<ChavePublicaMinisign> da_linha_de_chave(std::string_view linha) {
    auto b = de_base64(linha);
    // The 42 bytes are 2 of algorithm, 8 of key id and 32 of key, which makes the fixed offsets
    // below valid.
    if (!b || b->size() != 42) return erro("chave pública de atualização inválida");
    if ((*b)[0] != 'E' || (*b)[1] != 'd') return erro("chave pública de atualização: algoritmo desconhecido");
    ChavePublicaMinisign c;
    std::memcpy(c.id.data(), b->data() + 2, 8);
    std::memcpy(c.chave.data(), b->data() + 10, 32);
    return c;
}

}  // namespace

Resultado<ChavePublicaMinisign> ler_chave_publica_minisign(std::string_view texto) {
    std::string arquivo;
    if (comeca(texto, kNaoConfiavel)) {
        arquivo = std::string(texto);
    } else if (auto b = de_base64(texto); b && comeca(std::string_view(reinterpret_cast<const char*>(b->data()), b->size()), kNaoConfiavel)) {
        arquivo.assign(b->begin(), b->end());
    } else {
        // A bare key line is valid Base64 too, but it decodes to bytes starting with "Ed" instead
        // of the comment prefix, so it ends up here, as does unreadable text, which is then
        // refused.
        return da_linha_de_chave(texto);
    }
    auto l = linhas(arquivo);
    if (l.size() < 2) return erro("chave pública de atualização inválida");
    return da_linha_de_chave(l[1]);
}

Resultado<std::string> conferir_minisign(const ChavePublicaMinisign& chave, std::string_view assinatura,
                                         const std::uint8_t* dados, std::size_t n) {
    std::string arquivo;
    if (comeca(assinatura, kNaoConfiavel)) {
        arquivo = std::string(assinatura);
    } else if (auto b = de_base64(assinatura)) {
        arquivo.assign(b->begin(), b->end());
    } else {
        return erro("assinatura da atualização ilegível");
    }
    auto l = linhas(arquivo);
    // The size test comes first so that indexing up to l[3] is valid. It also catches Base64 that
    // decoded to something other than a signature file.
    if (l.size() < 4 || !comeca(l[0], kNaoConfiavel) || !comeca(l[2], kConfiavel))
        return erro("assinatura da atualização ilegível");
    auto sig = de_base64(l[1]);
    auto global = de_base64(l[3]);
    // The signature line holds 2 algorithm bytes, 8 of key id and 64 of signature; the global
    // signature is 64 bytes alone.
    if (!sig || sig->size() != 74 || !global || global->size() != 64) return erro("assinatura da atualização ilegível");

    const bool prehash = (*sig)[0] == 'E' && (*sig)[1] == 'D';
    const bool pura = (*sig)[0] == 'E' && (*sig)[1] == 'd';
    if (!prehash && !pura) return erro("assinatura da atualização: algoritmo desconhecido");
    // A different id gives a clearer error early. An equal id proves nothing about the key, which
    // the Ed25519 checks decide.
    if (std::memcmp(sig->data() + 2, chave.id.data(), 8) != 0)
        return erro("assinatura da atualização feita com outra chave");

    const std::uint8_t* s = sig->data() + 10;
    bool ok;
    if (prehash) {
        Bytes h = blake2b512(dados, n);
        // A digest of any other length counts as a mismatch and is never passed on to the
        // signature check.
        ok = h.size() == 64 && ed25519_confere(chave.chave.data(), s, h.data(), h.size());
    } else {
        ok = ed25519_confere(chave.chave.data(), s, dados, n);
    }
    if (!ok) return erro("assinatura da atualização não confere com o arquivo");

    const std::string_view comentario = l[2].substr(kConfiavel.size());
    // The global signature covers the 64 raw signature bytes followed by the comment without its
    // prefix or line ending. For "versao 1.0.0", 12 bytes long, that makes 76 bytes.
    Bytes coberto(s, s + 64);
    coberto.insert(coberto.end(), comentario.begin(), comentario.end());
    if (!ed25519_confere(chave.chave.data(), global->data(), coberto.data(), coberto.size()))
        return erro("assinatura da atualização: comentário confiável adulterado");
    return std::string(comentario);
}

}  // namespace lumeno::seguranca
