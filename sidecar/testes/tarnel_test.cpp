/*
 * Runs the companion as a separate process and checks what it writes, then calls some of its
 * functions directly. The build must supply TARNEL_BIN and SUBSTITUTAS_DIR, the executable and a
 * folder with one subfolder per library variant. A run picks its variant through ACBR_DIR, while
 * small helpers build the expected JSON lines. Tables of cases feed the line protocol, the library
 * probe and the text conversion, and a failing case prints its name or bytes and lets the rest go
 * on.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/plataforma/carregador.hpp"
#include "sidecar/biblioteca.hpp"
#include "sidecar/protocolo.hpp"
#include "sidecar/testes/executar.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using lumeno::plataforma::kCaminhoRelativoBibliotecaFiscal;
using lumeno::plataforma::kSeparadorDePasta;

// What the loader says when a library does not load or lacks an export.
#ifdef _WIN32
// The loader's whole text (with the end of the answer): Windows adds no reason to it.
const std::string kFalhaAoCarregar = "LoadLibraryExW failed\"}\n";
const std::string kFalhaDoSimbolo = "GetProcAddress failed\"}\n";
// No Unicode text: an unpaired surrogate (in WTF-8 for the test's runner).
const std::string kAcbrDirInvalido = "C:\\tmp\\\xed\xa0\x80";
#else
// Only the start of the message: the reason the system adds after it differs, so tests compare it
// as a prefix.
const std::string kFalhaAoCarregar = "dlopen failed: ";
const std::string kFalhaDoSimbolo = "dlsym failed: ";
const std::string kAcbrDirInvalido = "/tmp/\xff";
#endif

// The library's path under a base folder, as the companion builds it.
std::string sob(const std::string& base) { return base + kSeparadorDePasta + kCaminhoRelativoBibliotecaFiscal; }

// The substitute library returns its name with blanks around it, so this also expects them to be
// trimmed.
const std::string kOk = R"({"ok":true,"nome":"ACBrLibNFe Substituta","versao":"1.2.3"})";

std::string substituta(const std::string& variante) { return std::string(SUBSTITUTAS_DIR) + "/" + variante; }

// Puts msg in as it stands, so quotes and backslashes in it must already be escaped, by hand or
// through json_texto.
std::string erro(const std::string& msg) { return R"({"ok":false,"erro":")" + msg + "\"}"; }

// A text as it stands inside a JSON string (a Windows path's backslashes doubled).
std::string json_texto(const std::string& s) {
    std::string r;
    for (char c : s) r += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return r;
}

Execucao tarnel(const std::string& entrada, const std::string& acbr = substituta("normal")) {
    return executar(TARNEL_BIN, entrada, {{"ACBR_DIR", acbr}});
}

struct CasoProtocolo {
    const char* nome;
    std::string entrada;
    std::string saida;
};

TEST(Tarnel, ProtocoloDeLinhas) {
    // Columns count the bytes read when the reader stopped. `{"cmd":"VERSAO"` is 15 bytes long, so
    // the unknown variant is reported at column 15, before the closing brace. An LF after the
    // command is trimmed first and does not count.
    const CasoProtocolo casos[] = {
        {"fim imediato", "", ""},
        {"só linhas em branco", "\n   \n\t\r\n", ""},
        {"um comando", "{\"cmd\":\"versao\"}\n", kOk + "\n"},
        {"última linha sem LF", "{\"cmd\":\"versao\"}", kOk + "\n"},
        {"dois comandos em volta de uma linha vazia", "{\"cmd\":\"versao\"}\n\n{\"cmd\":\"versao\"}\n",
         kOk + "\n" + kOk + "\n"},
        {"CRLF e brancos", "  \t{\"cmd\":\"versao\"}  \r\n", kOk + "\n"},
        {"espaço Unicode em volta", "\u00a0\u3000{\"cmd\":\"versao\"}\u2003\n", kOk + "\n"},
        {"membro a mais", "{\"cmd\":\"versao\",\"extra\":1}\n", kOk + "\n"},
        {"membro a mais antes", "{\"x\":[1,{\"y\":null}],\"cmd\":\"versao\"}\n", kOk + "\n"},
        {"escape no nome", "{\"cmd\":\"vers\\u0061o\"}\n", kOk + "\n"},
        {"maiúsculas", "{\"cmd\":\"VERSAO\"}\n",
         erro("comando inválido: unknown variant `VERSAO`, expected `versao` at line 1 column 15") + "\n"},
        {"objeto vazio", "{}\n", erro("comando inválido: missing field `cmd` at line 1 column 2") + "\n"},
        {"texto depois", "{\"cmd\":\"versao\"} x\n",
         erro("comando inválido: trailing characters at line 1 column 18") + "\n"},
        {"não é objeto", "[1,2]\n",
         erro("comando inválido: invalid type: sequence, expected internally tagged enum Comando at line 1 column 5") +
             "\n"},
        {"número", "5\n",
         erro("comando inválido: invalid type: integer `5`, expected internally tagged enum Comando at line 1 column 1") +
             "\n"},
        {"texto solto", "\"versao\"\n",
         erro("comando inválido: invalid type: string \\\"versao\\\", expected internally tagged enum Comando at line 1 "
              "column 8") +
             "\n"},
        {"cmd não é texto", "{\"cmd\":1}\n",
         erro("comando inválido: invalid type: integer `1`, expected variant identifier at line 1 column 8") + "\n"},
        {"cmd duas vezes", "{\"cmd\":\"versao\",\"cmd\":\"versao\"}\n",
         erro("comando inválido: duplicate field `cmd` at line 1 column 22") + "\n"},
        {"JSON quebrado", "{\"cmd\":\n", erro("comando inválido: EOF while parsing a value at line 1 column 7") + "\n"},
        {"chave sem aspas", "{cmd:1}\n", erro("comando inválido: key must be a string at line 1 column 2") + "\n"},
        {"lixo", "oi\n", erro("comando inválido: expected value at line 1 column 1") + "\n"},
        {"erro não para o laço", "{}\n{\"cmd\":\"versao\"}\n",
         erro("comando inválido: missing field `cmd` at line 1 column 2") + "\n" + kOk + "\n"},
        {"UTF-8 inválido encerra sem resposta", "{\"cmd\":\"versao\"}\n{\"cmd\":\"\xff\"}\n{\"cmd\":\"versao\"}\n",
         kOk + "\n"},
        {"UTF-8 inválido numa linha em branco encerra", "  \xc3\n{\"cmd\":\"versao\"}\n", ""},
        // Nesting is bounded: far too deep is an invalid command, the deepest allowed still runs.
        {"aninhamento de 50 mil listas", std::string(50000, '[') + "\n",
         erro("comando inválido: recursion limit exceeded at line 1 column 129") + "\n"},
        {"aninhamento de 50 mil objetos num membro", "{\"cmd\":\"versao\",\"x\":" + [] {
             std::string s;
             // Each level adds five bytes. The start `{"cmd":"versao","x":` takes 20 and is level
             // one, so 127 of these objects fit; the next one's brace is byte 20 + 127 * 5 + 1 =
             // 656, the expected column.
             for (int i = 0; i < 50000; ++i) s += "{\"a\":";
             return s;
         }() + "\n",
         erro("comando inválido: recursion limit exceeded at line 1 column 656") + "\n"},
        {"128 níveis ainda respondem",
         "{\"x\":" + std::string(127, '[') + std::string(127, ']') + ",\"cmd\":\"versao\"}\n", kOk + "\n"},
    };
    // Each case gets a new process, so one that ends the loop early cannot affect the next. Exit
    // code 0 and an empty error output are expected of refused input as well.
    for (const auto& c : casos) {
        auto r = tarnel(c.entrada);
        EXPECT_EQ(r.saida, c.saida) << c.nome;
        EXPECT_EQ(r.erros, "") << c.nome;
        EXPECT_EQ(r.codigo, 0) << c.nome;
    }
}

#ifndef _WIN32
TEST(Tarnel, LeitorQueFoiEmboraEncerraComZero) {
    // Many commands with the output closed at once: writes fail, the loop ends quietly.
    std::string muitos;
    for (int i = 0; i < 2000; ++i) muitos += "{}\n";
    // The redirections apply to the companion alone, so its writes fail on a closed descriptor
    // while echo still prints its exit code into the pipe read below.
    std::string cmd = std::string("sh -c '") + TARNEL_BIN + " >&- 2>/dev/null; echo $?' ";
    FILE* p = popen(("printf '{}\\n{}\\n' | " + cmd).c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[32] = {};
    ASSERT_NE(fgets(buf, sizeof buf, p), nullptr);
    pclose(p);
    EXPECT_STREQ(buf, "0\n");
}
#else
TEST(Tarnel, LeitorQueFoiEmboraEncerraComZero) {
    // Standard output is a pipe whose reader is already gone: writes fail, the loop
    // ends quietly with 0 and nothing on standard error.
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE in_r, in_w, out_r, out_w, err_r, err_w;
    ASSERT_TRUE(::CreatePipe(&in_r, &in_w, &sa, 0) && ::CreatePipe(&out_r, &out_w, &sa, 0) &&
                ::CreatePipe(&err_r, &err_w, &sa, 0));
    ::SetHandleInformation(in_w, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(err_r, HANDLE_FLAG_INHERIT, 0);
    ::CloseHandle(out_r);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = in_r;
    si.hStdOutput = out_w;
    si.hStdError = err_w;
    PROCESS_INFORMATION pi{};
    std::string linha = std::string("\"") + TARNEL_BIN + "\"";
    ASSERT_TRUE(::CreateProcessA(TARNEL_BIN, linha.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi));
    // These copies must go: while the parent held err_w, the read loop on err_r would never see
    // the end.
    for (HANDLE h : {in_r, out_w, err_w}) ::CloseHandle(h);
    std::string muitos;
    for (int i = 0; i < 2000; ++i) muitos += "{}\n";
    DWORD n = 0;
    ::WriteFile(in_w, muitos.data(), DWORD(muitos.size()), &n, nullptr);
    ::CloseHandle(in_w);
    char buf[256];
    DWORD lidos = 0;
    std::string erros;
    while (::ReadFile(err_r, buf, sizeof buf, &lidos, nullptr) && lidos > 0) erros.append(buf, lidos);
    ASSERT_EQ(::WaitForSingleObject(pi.hProcess, 20000), WAIT_OBJECT_0);
    // Starts away from 0, so a failed query is not taken for success.
    DWORD codigo = 99;
    ::GetExitCodeProcess(pi.hProcess, &codigo);
    EXPECT_EQ(codigo, 0u);
    EXPECT_EQ(erros, "");
    for (HANDLE h : {err_r, pi.hProcess, pi.hThread}) ::CloseHandle(h);
}
#endif

struct CasoSonda {
    const char* variante;
    std::string resposta;
};

TEST(Tarnel, SondaDaBiblioteca) {
    const CasoSonda casos[] = {
        {"normal", kOk},
        {"sem_opcionais", R"({"ok":true})"},
        {"sem_nome", R"({"ok":true,"versao":"1.2.3"})"},
        {"texto_falha", R"({"ok":true,"versao":"1.2.3"})"},
        {"inicializar_falha", erro("NFE_Inicializar devolveu -10")},
        {"tamanho_negativo", R"({"ok":true,"nome":"ACBrLibNFe Substituta","versao":""})"},
        {"tamanho_com_nul", R"({"ok":true,"nome":"ACBrLibNFe Substituta","versao":"1.2.3\u0000"})"},
        {"nao_existe", erro("biblioteca não encontrada em " + json_texto(sob(substituta("nao_existe"))))},
    };
    for (const auto& c : casos) {
        auto r = tarnel("{\"cmd\":\"versao\"}\n", substituta(c.variante));
        EXPECT_EQ(r.saida, c.resposta + "\n") << c.variante;
        EXPECT_EQ(r.erros, "") << c.variante;
    }
    // Above the buffer's room: the first 8192 bytes, the zero fill included.
    auto grande = tarnel("{\"cmd\":\"versao\"}\n", substituta("tamanho_grande"));
    std::string nuls;
    // The version text fills five of the 8192 bytes; the other 8187 are zeros, each written as six
    // characters.
    for (int i = 0; i < 8192 - 5; ++i) nuls += "\\u0000";
    EXPECT_EQ(grande.saida, R"({"ok":true,"nome":"ACBrLibNFe Substituta","versao":"1.2.3)" + nuls + "\"}\n");
}

// On each finish the substitute lowers its count of open instances and appends that count to the
// file named by SUBSTITUTA_MARCA.
TEST(Tarnel, CadaComandoTerminaAInstanciaQueIniciou) {
    auto marca = std::filesystem::temp_directory_path() / "tarnel-marca.txt";
    // The substitute opens the file for appending, so lines from an earlier run would stay in it.
    std::filesystem::remove(marca);
    auto r = executar(TARNEL_BIN, "{\"cmd\":\"versao\"}\n{\"cmd\":\"versao\"}\n",
                      {{"ACBR_DIR", substituta("normal")}, {"SUBSTITUTA_MARCA", marca.string()}});
    EXPECT_EQ(r.saida, kOk + "\n" + kOk + "\n");
    std::string conteudo;
    {
        // Closed before the removal: Windows does not remove a file that is open.
        std::ifstream f(marca);
        conteudo.assign(std::istreambuf_iterator<char>(f), {});
    }
    // One line per command and a count of 0 in each: an instance ended twice, or not at all, would
    // change this text.
    EXPECT_EQ(conteudo, "finalizar 0\nfinalizar 0\n");
    std::filesystem::remove(marca);
}

TEST(Tarnel, ExportacaoObrigatoriaAusenteEBibliotecaInvalida) {
    auto r = tarnel("{\"cmd\":\"versao\"}\n", substituta("sem_finalizar"));
    // rfind with position 0 finds the text only at the very start, so this is a prefix test.
    EXPECT_EQ(r.saida.rfind(R"({"ok":false,"erro":"NFE_Finalizar ausente: )" + kFalhaDoSimbolo, 0), 0u) << r.saida;

    auto dir = std::filesystem::temp_directory_path() / "tarnel-lib-invalida";
    const auto biblioteca = dir / kCaminhoRelativoBibliotecaFiscal;
    std::filesystem::create_directories(biblioteca.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // companion starts.
    std::ofstream(biblioteca) << "não é uma biblioteca";
    auto inv = tarnel("{\"cmd\":\"versao\"}\n", dir.string());
    EXPECT_EQ(inv.saida.rfind(R"({"ok":false,"erro":"não foi possível carregar a lib: )" + kFalhaAoCarregar, 0), 0u)
        << inv.saida;
    std::filesystem::remove_all(dir);
}

TEST(Tarnel, PastaDaBiblioteca) {
    // Empty ACBR_DIR: relative to the current folder.
    auto vazio = executar(TARNEL_BIN, "{\"cmd\":\"versao\"}\n", {{"ACBR_DIR", ""}});
    // No base folder and no separator stand before the path. The test needs a working folder
    // without a library at that place.
    EXPECT_EQ(vazio.saida,
              erro("biblioteca não encontrada em " + json_texto(kCaminhoRelativoBibliotecaFiscal)) + "\n");
    // Unset: acbr/ beside the executable (as the system names the executable's folder).
    auto sem = executar(TARNEL_BIN, "{\"cmd\":\"versao\"}\n", {}, true);
    // make_preferred turns forward slashes into backslashes on Windows, to match the path in the
    // answer. No library may lie there, or the answer would not be the error.
    auto esperado = std::filesystem::path(TARNEL_BIN).make_preferred().parent_path() / "acbr";
    EXPECT_EQ(sem.saida, erro("biblioteca não encontrada em " + json_texto(sob(esperado.string()))) + "\n");
    // Not Unicode text: treated as unset.
    auto invalido = executar(TARNEL_BIN, "{\"cmd\":\"versao\"}\n", {{"ACBR_DIR", kAcbrDirInvalido}});
    EXPECT_EQ(invalido.saida, sem.saida);
    // A base folder ending in a separator gets no second one.
    auto barra = tarnel("{\"cmd\":\"versao\"}\n", substituta("normal") + "/");
    EXPECT_EQ(barra.saida, kOk + "\n");
}

TEST(Tarnel, TextoDoBuffer) {
    struct Caso {
        std::string bytes;
        int tamanho;
        std::string texto;
    };
    // Blanks are trimmed but a NUL is not, and a size of zero or less gives an empty text. Bytes
    // that are not UTF-8 become U+FFFD: a character cut short gives one, while an encoded
    // surrogate gives one for each of its three bytes. The literal with 0xFF is split because its
    // b would be taken as a hex digit.
    const Caso casos[] = {
        {"  abc \t", 7, "abc"},
        {"abc", 0, ""},
        {"abc", -3, ""},
        {std::string("abc\0", 4), 4, std::string("abc\0", 4)},
        {"a\xff" "b", 3, "a\xEF\xBF\xBD" "b"},
        {"a\xe2\x82", 3, "a\xEF\xBF\xBD"},
        {"\xf0\x9f\x98\x80", 4, "\xf0\x9f\x98\x80"},
        {"\xed\xa0\x80", 3, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : casos) {
        std::vector<char> buf(tarnel::kTamanhoBuffer, 0);
        std::copy(c.bytes.begin(), c.bytes.end(), buf.begin());
        EXPECT_EQ(tarnel::texto_do_buffer(buf.data(), c.tamanho), c.texto) << c.bytes;
    }
}

TEST(Tarnel, SerializacaoDaResposta) {
    tarnel::Resposta r;
    r.ok = true;
    // A quote, a backslash, a line feed, a control byte without a short escape and a letter beyond
    // ASCII, which is written as it is. versao and erro are unset and must not appear.
    r.nome = "a\"b\\c\n\x01é";
    EXPECT_EQ(tarnel::serializar_resposta(r).value(), "{\"ok\":true,\"nome\":\"a\\\"b\\\\c\\n\\u0001é\"}");
    EXPECT_EQ(tarnel::resposta_reserva(), R"({"ok":false,"erro":"falha ao serializar a resposta"})");
}

}  // namespace
