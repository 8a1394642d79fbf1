/*
 * Turns the text a page posts into a Chamada, and builds the script that does the posting. Two
 * routes lead in: ler_mensagem takes a whole call as JSON, while ler_mensagem_com_corpo takes the
 * same JSON from a request header and the bytes of one argument from the body. The script carries
 * the run token in its closure and both readers compare it before looking at the command, so
 * script and readers must be given the same token. Answers go back through envelope, which the
 * script's responder unwraps into a value or a thrown error.
 */
#include "host/shell/mensagem_do_canal.hpp"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <stdexcept>

#include "host/core/comandos.hpp"

namespace lumeno::shell {

Resultado<Chamada> ler_mensagem(std::string_view texto, std::string_view token) {
    // Depth is measured on the raw text, before any JSON value is built, so whatever later walks
    // the parsed tree meets at most kAninhamentoMaximo levels.
    if (aninhamento_excede(texto))
        return erro("mensagem do canal inválida: aninhada além de " + std::to_string(kAninhamentoMaximo) + " níveis");
    json m = json::parse(texto, nullptr, false);
    if (m.is_discarded()) return erro("mensagem do canal inválida: não é JSON");
    if (!m.is_object()) return erro("mensagem do canal inválida: não é um objeto");
    auto t = m.find("t");
    // Sizes are compared first because CRYPTO_memcmp reads token.size() bytes from both sides; its
    // time does not depend on where the bytes differ. A missing, non-string or wrong token gets
    // the same answer, which does not tell them apart.
    if (t == m.end() || !t->is_string() || t->get_ref<const std::string&>().size() != token.size() ||
        CRYPTO_memcmp(t->get_ref<const std::string&>().data(), token.data(), token.size()) != 0)
        return erro("mensagem do canal recusada");
    auto cmd = m.find("cmd");
    if (cmd == m.end() || !cmd->is_string()) return erro("mensagem do canal inválida: falta o nome do comando");
    Chamada c;
    c.nome = cmd->get<std::string>();
    auto bytes = m.find("bytes");
    // An absent "bytes" counts as false, but an explicit null is refused, unlike a null "args".
    if (bytes != m.end() && !bytes->is_boolean()) return erro("mensagem do canal inválida: \"bytes\" não é booleano");
    c.carga.bytes_crus = bytes != m.end() && bytes->get<bool>();
    auto args = m.find("args");
    // Without args, or with null, carga.objeto keeps its default. For raw bytes, args is ignored
    // whatever its type.
    if (args != m.end() && !args->is_null()) {
        if (!c.carga.bytes_crus && !args->is_object())
            return erro("mensagem do canal inválida: os argumentos de " + c.nome + " não são um objeto");
        if (!c.carga.bytes_crus) c.carga.objeto = std::move(*args);
    }
    return c;
}

Resultado<Chamada> ler_mensagem_com_corpo(std::string_view texto, std::string_view token,
                                          std::vector<std::uint8_t> corpo) {
    auto c = ler_mensagem(texto, token);
    if (!c.ok()) return c;
    if (c.valor().carga.bytes_crus) return erro("mensagem do canal inválida: bytes crus com corpo");
    // Chamada does not carry "corpo", so the text is parsed again; this cannot fail, since the
    // same text has just been read as an object.
    json m = json::parse(texto, nullptr, false);
    auto chave = m.find("corpo");
    if (chave == m.end() || !chave->is_string() || chave->get_ref<const std::string&>().empty())
        return erro("mensagem do canal inválida: falta a chave do corpo");
    c.valor().carga.chave_do_corpo = chave->get<std::string>();
    c.valor().carga.corpo = std::move(corpo);
    return c;
}

std::string envelope(const Resposta& resposta) { return escrever_envelope(resposta); }

std::string novo_token() {
    // 24 random bytes become 48 hex digits, high nibble first: 0xAF gives "af".
    unsigned char b[24];
    if (RAND_bytes(b, sizeof b) != 1) throw std::runtime_error("sem fonte aleatória para o token do canal");
    static const char hex[] = "0123456789abcdef";
    std::string t;
    for (unsigned char x : b) {
        t.push_back(hex[x >> 4]);
        t.push_back(hex[x & 0xF]);
    }
    return t;
}

std::string script_do_canal(std::string_view token, std::string_view nome_do_manipulador) {
    // invoke picks the route: an ArrayBuffer or view posts bytes true with empty args, a listed
    // byte argument goes by fetch, the rest by postMessage. The header is percent-encoded because
    // header values cannot carry arbitrary Unicode. entregar walks a copy of the listeners, so one
    // may unsubscribe during delivery, and rethrows a listener's exception from a timer so the
    // others still run.
    std::string s = R"JS((() => {
  'use strict';
  const TOKEN = '@TOKEN@';
  const canal = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers['@NOME@'];
  if (!canal || window.__lumeno) return;
  const ouvintes = new Map();
  const ehBytes = (a) => a instanceof ArrayBuffer || ArrayBuffer.isView(a);
  // The byte argument of each command that has one. Given as a Uint8Array, or as an
  // array of numbers 0..255, it travels as the body of a request to the application
  // origin instead of as a million JSON numbers; the rest of the call beside it.
  const CHAVES_DE_BYTES = @BYTES@;
  const ehListaDeBytes = (v) => {
    if (!Array.isArray(v)) return false;
    for (let i = 0; i < v.length; i++) {
      const n = v[i];
      if (typeof n !== 'number' || !(n >= 0 && n <= 255) || Math.floor(n) !== n) return false;
    }
    return true;
  };
  const responder = (texto) => {
    const r = JSON.parse(texto);
    if (r.ok) return r.valor;
    throw r.valor;
  };
  const pelaRequisicao = (nome, args, chave) => {
    const v = args[chave];
    const corpo = v instanceof Uint8Array ? v : new Uint8Array(v);
    const resto = {};
    for (const k of Object.keys(args)) if (k !== chave) resto[k] = args[k];
    const cabecalho = encodeURIComponent(JSON.stringify({ t: TOKEN, cmd: nome, args: resto, corpo: chave }));
    return fetch('@CAMINHO@', { method: 'POST', body: corpo, headers: { '@CABECALHO@': cabecalho }, cache: 'no-store' })
      .then((r) => r.text().then((texto) => {
        if (!r.ok) throw new Error(texto);
        return responder(texto);
      }));
  };
  const invoke = (nome, args) => {
    nome = String(nome);
    const bytes = ehBytes(args);
    const chave = !bytes && args !== null && typeof args === 'object' ? CHAVES_DE_BYTES[nome] : undefined;
    if (chave !== undefined && Object.prototype.hasOwnProperty.call(args, chave)) {
      const v = args[chave];
      if (v instanceof Uint8Array || ehListaDeBytes(v)) return pelaRequisicao(nome, args, chave);
    }
    const msg = JSON.stringify({ t: TOKEN, cmd: nome, args: bytes || args === undefined ? {} : args, bytes });
    return canal.postMessage(msg).then(responder);
  };
  const listen = (evento, cb) => {
    let lista = ouvintes.get(evento);
    if (!lista) ouvintes.set(evento, (lista = new Set()));
    const item = { cb };
    lista.add(item);
    return () => { lista.delete(item); };
  };
  // The host delivers events here; answers whether a listener asked to prevent the
  // default action (a close request).
  const entregar = (token, evento, carga) => {
    if (token !== TOKEN) return false;
    let impedido = false;
    const controle = { impedir() { impedido = true; }, preventDefault() { impedido = true; } };
    for (const { cb } of Array.from(ouvintes.get(evento) || [])) {
      try { cb(carga, controle); } catch (e) { setTimeout(() => { throw e; }); }
    }
    return impedido;
  };
  Object.defineProperty(window, '__lumeno', { value: Object.freeze({ invoke, listen }), enumerable: false });
  Object.defineProperty(window, '__lumenoEntregar', { value: entregar, enumerable: false });
})();
)JS";
    // The search resumes after the inserted text, so a replacement holding its own marker cannot
    // loop.
    auto trocar = [&s](std::string_view de, std::string_view para) {
        for (auto p = s.find(de); p != std::string::npos; p = s.find(de, p + para.size())) s.replace(p, de.size(), para);
    };
    // The script keeps one key per command, so a second Bytes argument in a command would replace
    // the first here.
    json chaves = json::object();
    for (const auto& c : tabela_de_comandos())
        for (const auto& a : c.argumentos)
            if (a.tipo == TipoArgumento::Bytes) chaves[c.nome] = a.chave;
    trocar("@BYTES@", chaves.dump());
    trocar("@CAMINHO@", caminho_do_canal);
    trocar("@CABECALHO@", cabecalho_do_canal);
    trocar("@TOKEN@", token);
    trocar("@NOME@", nome_do_manipulador);
    return s;
}

}  // namespace lumeno::shell
