/*
 * Binds application command names to their arguments, their way of running and the handler that
 * does the work. The dispatcher finds a row by name, reads the call's payload against the row's
 * arguments, then runs the handler at once or on the row's lane. The rows never change once built,
 * so queued work can keep pointers to them and lookups from several threads need no lock. Shell
 * commands, whose names start with "plugin:", are registered with the dispatcher instead.
 */
#include "host/core/comandos.hpp"

#include "host/core/arquivos.hpp"
#include "host/dados/comandos.hpp"
#include "host/imagens/comandos.hpp"
#include "host/impressao/comandos.hpp"
#include "host/seguranca/comandos.hpp"

namespace lumeno {

namespace {

// Shorthand for the rows below: the first five give an argument's type, the last two say how the
// command runs. The unnamed namespace keeps such brief names from clashing with those of other
// source files.
constexpr auto T = TipoArgumento::Texto;
constexpr auto N = TipoArgumento::Inteiro;
constexpr auto B = TipoArgumento::Bytes;
constexpr auto V = TipoArgumento::Valores;
constexpr auto O = TipoArgumento::TextoOpcional;
constexpr auto I = Execucao::Imediata;
constexpr auto A = Execucao::Assincrona;

}  // namespace

// The first call builds the rows, even if several threads arrive together, and later calls return
// the same vector. The dispatcher's trabalho_de and com_membros keep addresses inside it, so it
// must stay unmodified.
const std::vector<Comando>& tabela_de_comandos() {
    // A row that ends at its handler gets Faixa::Geral and no fixed member order. wb_auth names
    // Geral only to reach the field after it: an immediate command runs on the calling thread,
    // whatever its lane.
    static const std::vector<Comando> tabela = {
        {"fiscal", {{"comando", T}}, I, impressao::fiscal},
        {"wb_auth", {}, I, seguranca::wb_auth, Faixa::Geral, {"data-auth", "wb-signature"}},
        {"md5_hex", {{"text", T}}, I, seguranca::md5_hex},
        {"img_ler", {{"produtoId", N}, {"arquivo", T}}, I, imagens::img_ler},
        {"logo_ler", {}, I, imagens::logo_ler},
        {"abrir_url", {{"url", T}}, I, arquivos::abrir_url},
        {"list_ports", {}, A, impressao::list_ports, Faixa::Listas},
        {"append_log", {{"date", T}, {"name", T}, {"line", T}}, I, arquivos::append_log},
        {"img_salvar", {{"produtoId", N}, {"arquivo", T}, {"bytes", B}}, I, imagens::img_salvar},
        {"img_listar", {{"produtoId", N}}, I, imagens::img_listar},
        {"img_baixar", {{"produtoId", N}, {"arquivo", T}, {"url", T}}, A, imagens::img_baixar, Faixa::Downloads},
        {"logo_baixar", {{"url", T}}, A, imagens::logo_baixar, Faixa::Downloads},
        {"canal_token", {}, I, seguranca::canal_token},
        {"img_remover", {{"produtoId", N}, {"arquivo", T}}, I, imagens::img_remover},
        {"imprimir_pdf", {{"impressora", T}, {"bytes", B}}, A, impressao::imprimir_pdf, Faixa::Pdf},
        {"database_url", {}, I, dados::database_url},
        {"wb_signature", {{"dataAuth", T}}, I, seguranca::wb_signature},
        {"img_renomear", {{"produtoId", N}, {"de", T}, {"para", T}}, I, imagens::img_renomear},
        {"read_conf_ini", {}, I, arquivos::read_conf_ini},
        {"list_printers", {}, A, impressao::list_printers, Faixa::Listas},
        {"write_conf_ini", {{"content", T}}, I, arquivos::write_conf_ini},
        {"imprimir_bytes", {{"impressora", T}, {"bytes", B}}, A, impressao::imprimir_bytes, Faixa::Impressao},
        {"execute_sql_gz", {{"gz", B}}, A, dados::execute_sql_gz, Faixa::Lote},
        {"lote_abrir", {}, A, dados::lote_abrir, Faixa::Lote},
        {"lote_acrescentar", {{"lote", T}, {"gz", B}}, A, dados::lote_acrescentar, Faixa::Lote},
        {"lote_aplicar", {{"lote", T}}, A, dados::lote_aplicar, Faixa::Lote},
        {"lote_descartar", {{"lote", T}}, A, dados::lote_descartar, Faixa::Lote},
        {"segredo_cifrar", {{"texto", T}}, I, seguranca::segredo_cifrar},
        {"passaporte_auth", {{"metodo", T}, {"caminho", T}, {"corpo", O}}, I, seguranca::passaporte_auth},
        {"senha_suporte_ok", {{"senha", T}}, I, seguranca::senha_suporte_ok},
        {"segredo_decifrar", {{"cifrado", T}}, I, seguranca::segredo_decifrar},
        {"abrir_pasta_logs", {}, I, arquivos::abrir_pasta_logs},
        {"transacao_iniciar", {}, A, dados::transacao_iniciar, Faixa::Transacao},
        {"transacao_executar", {{"sql", T}, {"params", V}}, A, dados::transacao_executar, Faixa::Transacao,
         {"rowsAffected", "lastInsertId"}},
        {"transacao_desfazer", {}, A, dados::transacao_desfazer, Faixa::Transacao},
        {"pasta_nao_gravavel", {}, I, arquivos::pasta_nao_gravavel},
        {"transacao_consultar", {{"sql", T}, {"params", V}}, A, dados::transacao_consultar, Faixa::Transacao},
        {"transacao_confirmar", {}, A, dados::transacao_confirmar, Faixa::Transacao},
        {"transacao_lote", {{"comandos", V}}, A, dados::transacao_lote, Faixa::Transacao},
        {"img_remover_produto", {{"produtoId", N}}, I, imagens::img_remover_produto},
        {"img_produtos_com_pasta", {}, I, imagens::img_produtos_com_pasta},
    };
    return tabela;
}

const Comando* procurar_comando(std::string_view nome) {
    // A linear scan where the first match wins, so a second row with the same name would never be
    // reached.
    for (const auto& c : tabela_de_comandos())
        if (nome == c.nome) return &c;
    return nullptr;
}

}  // namespace lumeno
