// The eight secret and signature commands. Each rebuilds the secrets it needs, answers,
// and lets them go; none keeps state or touches a file, and no value reaches a log.
#include "host/seguranca/comandos.hpp"

#include <chrono>

#include "host/seguranca/assinatura.hpp"
#include "host/seguranca/cifra_disco.hpp"
#include "host/seguranca/segredos.hpp"

namespace lumeno::seguranca {

Resultado<json> md5_hex(const Argumentos& args, Servicos&) { return json(hex(md5(args.texto("text")))); }

Resultado<json> passaporte_auth(const Argumentos& args, Servicos&) {
    // A clock set before 1970 ends the command here, with no value signed.
    auto ts = segundos_desde_1970(std::chrono::system_clock::now());
    if (!ts.ok()) return ts.erro();
    auto nonce = uuid_v4();
    if (!nonce.ok()) return nonce.erro();
    // Timestamp and nonce are part of the signed text, so two calls with equal arguments give
    // different values.
    return json(valor_autorizacao(chave_assinatura(), args.texto("metodo"), args.texto("caminho"),
                                  args.texto_opcional("corpo"), ts.valor(), nonce.valor()));
}

Resultado<json> canal_token(const Argumentos&, Servicos&) {
    Segredo t = token_canal();
    // A JSON string has to be UTF-8, so a token with other bytes answers the empty text.
    if (!utf8_valido(t.data(), t.size())) return json("");
    return json(std::string(t.bytes().begin(), t.bytes().end()));
}

Resultado<json> wb_signature(const Argumentos& args, Servicos&) {
    return json(assinatura_wb(chave_assinatura(), args.texto("dataAuth")));
}

Resultado<json> wb_auth(const Argumentos&, Servicos&) {
    auto id = uuid_v4();
    if (!id.ok()) return id.erro();
    json r = json::object();
    r["data-auth"] = id.valor();
    // Signs the identifier sent in data-auth, so wb_signature gives the same signature for that
    // value.
    r["wb-signature"] = assinatura_wb(chave_assinatura(), id.valor());
    return r;
}

Resultado<json> segredo_cifrar(const Argumentos& args, Servicos&) {
    const std::string& texto = args.texto("texto");
    // Empty text is answered before the disk key is rebuilt.
    if (texto.empty()) return json("");
    auto r = cifrar_segredo(chave_segredo_disco(), texto);
    if (!r.ok()) return r.erro();
    return json(r.valor());
}

Resultado<json> segredo_decifrar(const Argumentos& args, Servicos&) {
    const std::string& cifrado = args.texto("cifrado");
    if (cifrado.empty()) return json("");
    // There is no error path: damaged text, another key and non-UTF-8 content come back alike as
    // the empty text.
    return json(decifrar_segredo(chave_segredo_disco(), cifrado));
}

Resultado<json> senha_suporte_ok(const Argumentos& args, Servicos&) {
    const Bytes dado = sha256(args.texto("senha"));
    const Segredo esperado = digest_senha_suporte();
    // The sizes are compared first because the comparison reads dado.size() bytes from both
    // buffers. A failed sha256 is empty, so it cannot match a non-empty expected digest.
    return json(dado.size() == esperado.size() && iguais_em_tempo_constante(dado.data(), esperado.data(), dado.size()));
}

void registrar(Servicos&) {}

}  // namespace lumeno::seguranca
