/*
 * Runs the listing code against real shell children, a made-up device folder and a CUPS test
 * server. The sh helper passes a script to the system's process runner and returns the trimmed
 * lines. The time-limit tests also have a script write process ids to files, to see that nothing
 * it started is left running. The last tests go through list_ports and list_printers with
 * registered services.
 */
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "host/impressao/comandos.hpp"
#include "host/impressao/trabalhos.hpp"
#include "host/plataforma/teste/servidor_cups.hpp"

namespace lumeno::impressao {
namespace {

namespace fs = std::filesystem;
using L = std::vector<std::string>;
using namespace std::chrono_literals;

L sh(const std::string& script, std::chrono::milliseconds limite = limite_das_listas) {
    auto processos = plataforma::processos_do_sistema();
    return executar_oculto_linhas({"sh", "-c", script}, limite, *processos);
}

TEST(ExecutarOcultoLinhas, RegrasDasLinhas) {
    // Backslashes in the printf texts are doubled so that the shell's printf receives \r or \n and
    // makes the CR or LF itself.
    struct Caso {
        std::string script;
        L linhas;
    } casos[] = {
        {"printf 'EPSON TM-T20\\r\\nElgin i9\\r\\n'", L{"EPSON TM-T20", "Elgin i9"}},
        {"printf '  a  \\r\\n\\r\\n\\n \\t \\n\\tb'", L{"a", "b"}},
        {"printf 'COM1\\nCOM1\\n'", L{"COM1", "COM1"}},
        {"printf 'x\\ny\\n'; exit 3", L{"x", "y"}},  // a failing child keeps its lines
        {"echo erro >&2; exit 1", L{}},              // standard error is not read
        {"true", L{}},
        {"read linha; echo \"[$linha]\"", L{"[]"}},  // standard input is the null device
    };
    for (const auto& c : casos) EXPECT_EQ(sh(c.script), c.linhas) << c.script;
}

TEST(ExecutarOcultoLinhas, ProgramaInexistenteDaListaVazia) {
    auto processos = plataforma::processos_do_sistema();
    EXPECT_EQ(executar_oculto_linhas({"programa-que-nao-existe-zelvor"}, 2s, *processos), L{});
    EXPECT_EQ(executar_oculto_linhas({}, 2s, *processos), L{});
}

TEST(ExecutarOcultoLinhas, SaidaMaiorQueOCanoEDrenadaEnquantoEspera) {
    // Far beyond a pipe's buffer: a runner that read only at the end would reach the
    // limit with the child blocked on its output.
    auto linhas = sh("i=0; while [ $i -lt 4000 ]; do echo \"impressora numero $i com um nome comprido\"; "
                     "i=$((i+1)); done");
    // About 175,000 bytes were printed, against 65,536 in a default Linux pipe. A wrong count
    // stops here, since front and back need a non-empty list.
    ASSERT_EQ(linhas.size(), 4000u);
    EXPECT_EQ(linhas.front(), "impressora numero 0 com um nome comprido");
    EXPECT_EQ(linhas.back(), "impressora numero 3999 com um nome comprido");
}

bool vivo(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string conteudo;
    if (!std::getline(stat, conteudo)) return false;
    // The state letter follows the program name, which may itself hold a ')', so the last one is
    // sought: in "123 (sh) Z 1" it is at 7 and the state at 9. A zombie, killed but not yet
    // reaped, counts as dead.
    auto fim = conteudo.rfind(')');
    return fim != std::string::npos && conteudo.size() > fim + 2 && conteudo[fim + 2] != 'Z';
}

// Bounded, so a process left running fails the test instead of hanging it.
bool morre_logo(pid_t pid) {
    for (int i = 0; i < 250; ++i) {
        if (!vivo(pid)) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

pid_t ler_pid(const fs::path& p) {
    std::ifstream f(p);
    // Stays 0 when the file is missing or empty. Callers must rule that out, because vivo(0) finds
    // no /proc/0 and would report a dead process.
    pid_t pid = 0;
    f >> pid;
    return pid;
}

TEST(ExecutarOcultoLinhas, FilhoQuePassaDoLimiteEMortoComOQueIniciou) {
    const fs::path pasta = fs::temp_directory_path() / ("zelvor-lista-" + std::to_string(getpid()));
    fs::create_directories(pasta);
    const auto inicio = std::chrono::steady_clock::now();
    // Both ids are on disk before PRINTER1 is printed, and wait keeps the shell alive past the 8 s
    // limit. The line came in time, yet a child cut off at the limit gives no lines at all.
    auto linhas = sh("echo $$ > '" + pasta.string() + "/filho'; sleep 30 & echo $! > '" + pasta.string() +
                     "/neto'; echo PRINTER1; wait");
    const auto passado = std::chrono::steady_clock::now() - inicio;
    EXPECT_EQ(linhas, L{});
    EXPECT_GE(passado, 8s);
    EXPECT_LT(passado, 12s);
    const pid_t filho = ler_pid(pasta / "filho"), neto = ler_pid(pasta / "neto");
    ASSERT_GT(filho, 0);
    ASSERT_GT(neto, 0);
    // The kill is sent at the limit; dying takes a moment more on a busy machine.
    EXPECT_TRUE(morre_logo(filho));
    EXPECT_TRUE(morre_logo(neto));
    fs::remove_all(pasta);
}

TEST(ExecutarOcultoLinhas, NetoQueSeguraASaidaNaoPrendeAlemDoLimite) {
    const auto inicio = std::chrono::steady_clock::now();
    // The shell exits at once, but the sleep inherits its output and holds the pipe open, so only
    // the limit ends the read. The 5 s bound allows for a slow machine and is still far below 30
    // s.
    auto linhas = sh("echo PRINTER1; sleep 30 &", 500ms);
    EXPECT_EQ(linhas, L{});
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, 5s);
}

TEST(ListarPortas, DispositivosSeriaisEUsbPresentes) {
    const fs::path dev = fs::temp_directory_path() / ("zelvor-dev-" + std::to_string(getpid()));
    fs::remove_all(dev);
    fs::create_directories(dev / "usb");
    // A name needs a known prefix and a number, and numbers sort by value: ttyUSB2 before
    // ttyUSB10. ttyS0 is a plain file here, not a UART, so it is left out.
    for (auto nome : {"ttyUSB10", "ttyUSB0", "ttyUSB2", "ttyACM0", "ttyS0", "ttyS", "tty0", "ttyUSB", "usb/lp10",
                      "usb/lp0", "usb/lp2", "usb/hiddev0", "lp0"})
        std::ofstream(dev / nome) << "";
    // A terminal that is not a UART (a pseudo-terminal) under a serial name.
    int mestre = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(mestre, 0);
    grantpt(mestre);
    unlockpt(mestre);
    fs::create_symlink(ptsname(mestre), dev / "ttyS1");

    const std::string d = dev.string();
    EXPECT_EQ(plataforma::listar_portas_em(dev), (L{d + "/ttyUSB0", d + "/ttyUSB2", d + "/ttyUSB10", d + "/ttyACM0",
                                                   d + "/usb/lp0", d + "/usb/lp2", d + "/usb/lp10"}));
    // Closed only after the listing, since closing the master removes the pseudo-terminal that
    // ttyS1 points to.
    close(mestre);
    fs::remove_all(dev);
    EXPECT_EQ(plataforma::listar_portas_em(dev), L{});
}

TEST(ListarPortas, ComandoRespondeUmaListaDeCaminhos) {
    Servicos servicos;
    registrar(servicos);
    auto r = list_ports(Argumentos{}, servicos);
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r.valor().is_array());
    for (const auto& p : r.valor()) EXPECT_TRUE(nome_e_porta(p.get<std::string>())) << p;
}

TEST(ListarImpressoras, FilasDoCupsOuListaVazia) {
    Servicos servicos;
    registrar(servicos);
    {
        std::string motivo;
        // Owned by this block, so the server is destroyed before the second listing, which uses
        // the same services.
        auto servidor = teste::ServidorCups::iniciar(motivo);
        ASSERT_NE(servidor, nullptr) << motivo;
        auto r = list_printers(Argumentos{}, servicos);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.valor(), json::array({teste::ServidorCups::fila}));
    }
    // The server is gone: the listing fails, quietly.
    auto r = list_printers(Argumentos{}, servicos);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valor(), json::array());
}

}  // namespace
}  // namespace lumeno::impressao
