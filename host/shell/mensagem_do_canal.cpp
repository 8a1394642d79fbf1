#include "host/shell/mensagem_do_canal.hpp"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace lumeno::shell {

Resultado<Chamada> ler_mensagem(std::string_view texto, std::string_view token) {
    json m = json::parse(texto, nullptr, false);
    if (m.is_discarded()) return erro("mensagem do canal inválida: não é JSON");
    if (!m.is_object()) return erro("mensagem do canal inválida: não é um objeto");
    auto t = m.find("t");
    if (t == m.end() || !t->is_string() || t->get_ref<const std::string&>().size() != token.size() ||
        CRYPTO_memcmp(t->get_ref<const std::string&>().data(), token.data(), token.size()) != 0)
        return erro("mensagem do canal recusada");
    auto cmd = m.find("cmd");
    if (cmd == m.end() || !cmd->is_string()) return erro("mensagem do canal inválida: falta o nome do comando");
    Chamada c;
    c.nome = cmd->get<std::string>();
    auto bytes = m.find("bytes");
    if (bytes != m.end() && !bytes->is_boolean()) return erro("mensagem do canal inválida: \"bytes\" não é booleano");
    c.carga.bytes_crus = bytes != m.end() && bytes->get<bool>();
    auto args = m.find("args");
    if (args != m.end() && !args->is_null()) {
        if (!c.carga.bytes_crus && !args->is_object())
            return erro("mensagem do canal inválida: os argumentos de " + c.nome + " não são um objeto");
        if (!c.carga.bytes_crus) c.carga.objeto = std::move(*args);
    }
    return c;
}

std::string envelope(const Resposta& resposta) {
    return json({{"ok", resposta.ok}, {"valor", resposta.valor}}).dump(-1, ' ', true, json::error_handler_t::replace);
}

std::string novo_token() {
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
    std::string s = R"JS((() => {
  'use strict';
  const TOKEN = '@TOKEN@';
  const canal = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers['@NOME@'];
  if (!canal || window.__lumeno) return;
  const ouvintes = new Map();
  const ehBytes = (a) => a instanceof ArrayBuffer || ArrayBuffer.isView(a);
  const invoke = (nome, args) => {
    const bytes = ehBytes(args);
    const msg = JSON.stringify({ t: TOKEN, cmd: String(nome), args: bytes || args === undefined ? {} : args, bytes });
    return canal.postMessage(msg).then((texto) => {
      const r = JSON.parse(texto);
      if (r.ok) return r.valor;
      throw r.valor;
    });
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
    auto trocar = [&s](std::string_view de, std::string_view para) {
        for (auto p = s.find(de); p != std::string::npos; p = s.find(de, p + para.size())) s.replace(p, de.size(), para);
    };
    trocar("@TOKEN@", token);
    trocar("@NOME@", nome_do_manipulador);
    return s;
}

}  // namespace lumeno::shell
