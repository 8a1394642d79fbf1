// libFuzzer targets over the decoders that take outside input. One program per target
// (LUMENO_ALVO picks the entry), built only in the sanitizer build with clang; each
// checks the invariants its decoder states, so a wrong answer fails like a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/argumentos.hpp"
#include "host/core/comandos.hpp"
#include "host/core/utf8.hpp"
#include "host/core/arquivos.hpp"
#include "host/dados/lote.hpp"
#include "host/imagens/nomes.hpp"
#include "host/seguranca/minisign.hpp"
#include "host/shell/atualizador.hpp"
#include "host/shell/mensagem_do_canal.hpp"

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
    std::vector<std::uint8_t> gz(d, d + n);
    auto r = dados::descompactar_gzip(gz, 1 << 20);
    if (r.ok()) {
        if (r.valor().size() > (1u << 20)) quebrou("past the cap");
        if (!utf8_valido(r.valor())) quebrou("not UTF-8");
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
#else
#error "LUMENO_ALVO"
#endif
    return 0;
}
