#include "host/seguranca/segredos.hpp"

#include "host/seguranca/segredos_gerados.hpp"

namespace lumeno::seguranca {

// A text every program that carries the secrets carries too, as one run of bytes: the
// build's check that no secret stands in the clear first finds this, so a search that
// could find nothing proves nothing. (An error text is no such witness: an optimiser may
// build a short string from immediate stores, leaving no run of its bytes to find.)
extern const char kTestemunhaDosSegredos[];
const char kTestemunhaDosSegredos[] = "segredos da compilação: guardados mascarados";

Segredo montar_segredo(const std::uint8_t* tabela, std::size_t n) {
    // Volatile reads keep an optimiser from folding table and pad into the clear bytes.
    const volatile std::uint8_t* t = tabela;
    const volatile std::uint8_t* m = gerado::mascara;
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(t[i] ^ m[i % 12]);
    return Segredo(std::move(b));
}

Segredo chave_assinatura() { return montar_segredo(gerado::chave_assinatura, sizeof gerado::chave_assinatura); }
Segredo token_canal() { return montar_segredo(gerado::token_canal, sizeof gerado::token_canal); }
Segredo digest_senha_suporte() {
    return montar_segredo(gerado::digest_senha_suporte, sizeof gerado::digest_senha_suporte);
}

Segredo chave_segredo_disco() {
    Segredo mestra = montar_segredo(gerado::chave_mestra_disco, sizeof gerado::chave_mestra_disco);
    Segredo rotulo = montar_segredo(gerado::rotulo_chave_disco, sizeof gerado::rotulo_chave_disco);
    return Segredo(hmac_sha256(mestra.data(), mestra.size(),
                               std::string_view(reinterpret_cast<const char*>(rotulo.data()), rotulo.size())));
}

std::string chave_publica_atualizacao() {
    Segredo s = montar_segredo(gerado::chave_publica_atualizacao, gerado::tamanho_chave_publica_atualizacao);
    return std::string(s.bytes().begin(), s.bytes().end());
}

}  // namespace lumeno::seguranca
