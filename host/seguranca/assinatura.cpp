/*
 * Builds the text that stands for a request, signs it with HMAC-SHA256 and formats the result as
 * an authorization value, with a base64 signature and a clock reading beside it.
 */
#include "host/seguranca/assinatura.hpp"

namespace lumeno::seguranca {

std::string texto_a_assinar(const std::string& metodo, const std::string& caminho,
                            const std::optional<std::string>& corpo, std::int64_t ts, const std::string& nonce) {
    std::string metodo_maiusculo = metodo;
    // Only a to z are changed, whatever the locale, so "post" and "POST" sign alike.
    for (char& c : metodo_maiusculo)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // A missing body is hashed as an empty one, so both give the same signature.
    const std::string corpo_hash = hex(sha256(corpo ? *corpo : std::string()));
    return std::string(kIdChaveAssinatura) + "\n" + metodo_maiusculo + "\n" + caminho + "\n" + std::to_string(ts) +
           "\n" + nonce + "\n" + corpo_hash;
}

std::string valor_autorizacao(const Segredo& chave, const std::string& metodo, const std::string& caminho,
                              const std::optional<std::string>& corpo, std::int64_t ts, const std::string& nonce) {
    const std::string sig = hex(hmac_sha256(chave.data(), chave.size(), texto_a_assinar(metodo, caminho, corpo, ts, nonce)));
    return "HMAC key_id=" + std::string(kIdChaveAssinatura) + ", ts=" + std::to_string(ts) + ", nonce=" + nonce +
           ", sig=" + sig;
}

std::string assinatura_wb(const Segredo& chave, const std::string& texto) {
    return base64(hmac_sha256(chave.data(), chave.size(), texto));
}

Resultado<std::int64_t> segundos_desde_1970(std::chrono::system_clock::time_point agora) {
    const auto desde = agora.time_since_epoch();
    // Checked before the conversion, which cuts toward zero: half a second before 1970 would
    // otherwise come out as a valid 0.
    if (desde < std::chrono::system_clock::duration::zero())
        return erro("relógio do sistema anterior a 1970-01-01 00:00:00 UTC");
    return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::seconds>(desde).count());
}

}  // namespace lumeno::seguranca
