// libFuzzer targets over the decoders that take outside input. One program per target
// (LUMENO_ALVO picks the entry), built only in the sanitizer build with clang; each
// checks the invariants its decoder states, so a wrong answer fails like a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <sqlite3.h>
#include <unistd.h>

#include "host/core/argumentos.hpp"
#include "host/core/comandos.hpp"
#include "host/core/utf8.hpp"
#include "host/core/arquivos.hpp"
#include "host/dados/lote.hpp"
#include "host/imagens/nomes.hpp"
#include "host/seguranca/minisign.hpp"
#include "host/shell/atualizador.hpp"
#include "host/shell/mensagem_do_canal.hpp"
#if LUMENO_ALVO == 5
#include <nlohmann/json.hpp>
#include "sidecar/protocolo.hpp"
#endif
#if LUMENO_ALVO == 6
#include "host/plataforma/caminhos.hpp"
#endif

namespace {

[[noreturn]] void quebrou(const char* o_que) {
    __builtin_trap();
    (void)o_que;
}

std::string_view como_texto(const uint8_t* d, size_t n) { return {reinterpret_cast<const char*>(d), n}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* d, size_t n) {
    using namespace lumeno;
    const std::string_view t = como_texto(d, n);
#if LUMENO_ALVO == 1
    // The channel message, then its arguments against every command of the table.
    auto c = shell::ler_mensagem(t, "abc123");
    if (!c.ok()) return 0;
    if (aninhamento_excede(t)) quebrou("a message nested too deep was read");
    for (const auto& cmd : tabela_de_comandos()) {
        auto a = ler_argumentos(cmd.nome, cmd.argumentos, c.valor().carga);
        if (!a.ok() && a.texto_erro().empty()) quebrou("a refusal without text");
    }
#elif LUMENO_ALVO == 2
    // Batch input: inflate under a small cap, then split what came out.
    (void)t;
    std::vector<std::uint8_t> gz(d, d + n);
    std::string inflado;
    auto inflou = dados::inflar_gzip(gz, 1 << 20, [&](std::string_view p) {
        inflado.append(p);
        return sucesso();
    });
    auto r = dados::conferir_gzip(gz, 1 << 20);
    if (r.ok() != (inflou.ok() && utf8_valido(inflado))) quebrou("the check and the inflating disagree");
    // The same stream in pieces, as a batch comes from the page: pieces of 1 to 8 bytes
    // by turns, so cuts fall in headers, between members and in trailers.
    {
        dados::ConferenciaDeLote conferencia(1 << 20);
        Status st = sucesso();
        for (std::size_t i = 0, k = 0; i < gz.size() && st; ++k) {
            const std::size_t pedaco = std::min(gz.size() - i, 1 + (k * 7 + (n ? d[k % n] : 0)) % 8);
            st = conferencia.alimentar(gz.data() + i, pedaco);
            i += pedaco;
        }
        auto em_pedacos = st ? conferencia.terminar() : Resultado<std::size_t>(st.erro());
        // Which of two faults is met first may differ with the cuts; that there is one may not.
        if (em_pedacos.ok() != r.ok() || (r.ok() && em_pedacos.valor() != r.valor()) ||
            (!r.ok() && em_pedacos.texto_erro().rfind("gunzip: ", 0) != 0))
            quebrou("the check in pieces and the check whole disagree");
    }
    if (r.ok()) {
        if (r.valor() != inflado.size()) quebrou("the check counted another length");
        if (inflado.size() > (1u << 20)) quebrou("past the cap");
        // The script is run statement by statement as SQLite splits it: every step
        // must move forward inside the text, so nothing is run twice or skipped.
        static sqlite3* db = [] {
            sqlite3* d = nullptr;
            sqlite3_open(":memory:", &d);
            return d;
        }();
        const std::string& texto = inflado;
        const char* p = texto.c_str();
        const char* fim = p + texto.size();
        while (p < fim) {
            sqlite3_stmt* st = nullptr;
            const char* resto = nullptr;
            const int rc = sqlite3_prepare_v2(db, p, int(fim - p), &st, &resto);
            sqlite3_finalize(st);
            if (rc != SQLITE_OK) break;
            if (resto == nullptr || resto < p || resto > fim) quebrou("statement tail outside the text");
            if (resto == p) break;  // only blanks and comments were left
            p = resto;
        }
    }
#elif LUMENO_ALVO == 3
    // Image and log names: an accepted image name is trimmed, has no separator, no dot
    // start, no partial suffix; accepted twice it stays the same.
    auto r = imagens::validar_nome_arquivo(t);
    if (r.ok()) {
        const std::string& v = r.valor();
        if (v.empty() || v.find_first_of("/\\:") != std::string::npos || v.front() == '.' ||
            v.find("..") != std::string::npos)
            quebrou("accepted a name that leaves its folder");
        auto de_novo = imagens::validar_nome_arquivo(v);
        if (!de_novo.ok() || de_novo.valor() != v) quebrou("not idempotent");
    }
    const std::string s(t);
    if (arquivos::nome_de_log_valido(s))
        for (char ch : s)
            if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '_'))
                quebrou("log name with another character");
    (void)imagens::citar(t);
#elif LUMENO_ALVO == 4
    // The update manifest, and the minisign key and signature readers.
    (void)atualizador::ler_manifesto(200, std::string(t), "1.0.0", "linux-x86_64");
    (void)seguranca::ler_chave_publica_minisign(t);
    static const auto chave = seguranca::ler_chave_publica_minisign(
        "untrusted comment: minisign public key DB2B4E1889B36C7\nRWTHNpuI4bSyDQa/SjjAEFhpzAo/trc/BQhy6OQzkJF7L0HIAtdGmwzz\n");
    if (chave.ok()) {
        const std::uint8_t dados[] = {'x'};
        auto r = seguranca::conferir_minisign(chave.valor(), t, dados, sizeof dados);
        if (r.ok()) quebrou("a signature nobody made was accepted");
    }
#elif LUMENO_ALVO == 5
    // The companion's line reader: every trimmed, non-empty UTF-8 line gets exactly one
    // answer, a single line of JSON whose first member is "ok"; a line that is not the
    // command is answered as an invalid command with the reader's position.
    std::string linha(t);
    if (!utf8_valido(linha)) return 0;
    const auto aparada = aparar_unicode(linha);
    if (aparada.empty()) return 0;
    const auto c = tarnel::desserializar_comando(aparada);
    if (const auto* msg = std::get_if<std::string>(&c); msg && msg->find(" at line ") == std::string::npos)
        quebrou("a refusal without its position");
    const std::string resposta = tarnel::responder_linha(aparada);
    if (resposta.empty() || resposta.find('\n') != std::string::npos || resposta.find('\r') != std::string::npos)
        quebrou("not one line");
    if (resposta.rfind("{\"ok\":", 0) != 0) quebrou("\"ok\" is not the first member");
    const auto j = nlohmann::json::parse(resposta, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j["ok"].is_boolean()) quebrou("an answer that is not a JSON object");
    if (std::holds_alternative<std::string>(c) &&
        (j["ok"].get<bool>() || !j.contains("erro") || !j["erro"].is_string() ||
         j["erro"].get<std::string>().rfind("comando inválido: ", 0) != 0))
        quebrou("an invalid line not answered as an invalid command");
#elif LUMENO_ALVO == 6
    // conf.ini through the host's commands: what is written is read back byte for byte
    // and the write leaves nothing else in the folder.
    namespace fs = std::filesystem;
    static const fs::path base = [] {
        char modelo[] = "/tmp/lumeno-fuzz-conf-XXXXXX";
        return fs::path(::mkdtemp(modelo));
    }();
    static Servicos servicos = [] {
        Servicos s;
        s.gerir<plataforma::Caminhos>(plataforma::caminhos_fixos(base, base, base));
        return s;
    }();
    std::string texto(t);
    if (!utf8_valido(texto)) return 0;  // the channel carries only valid UTF-8 text
    Argumentos a;
    a.por_texto("content", texto);
    if (!arquivos::write_conf_ini(a, servicos).ok()) quebrou("writing conf.ini failed");
    auto lido = arquivos::read_conf_ini(Argumentos{}, servicos);
    if (!lido.ok() || !lido.valor().is_string() || lido.valor().get<std::string>() != texto)
        quebrou("conf.ini did not read back as written");
    arquivos::remover_temporarios_de_conf(base);
    std::size_t arquivos_na_pasta = 0;
    for (const auto& e : fs::directory_iterator(base)) {
        ++arquivos_na_pasta;
        if (e.path().filename() != "conf.ini") quebrou("a write left another file behind");
    }
    if (arquivos_na_pasta != 1) quebrou("conf.ini is gone");
#else
#error "LUMENO_ALVO"
#endif
    return 0;
}
