/*
 * Exercises enviar_bytes_impressora at two levels. The first tests use fake ports and a fake
 * spooler and compare the recorded calls, which pins the order of writes, pauses and closing as
 * well as the error texts. The later ones open real paths: a missing name, an ordinary file, and a
 * pseudo-terminal playing the printer. There a reader thread collects the bytes at the far end,
 * and the pause callback blocks the sender until they have arrived, so the results don't depend on
 * thread timing.
 */
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "host/impressao/falsos_teste.hpp"

namespace lumeno::impressao {
namespace {

using teste::bytes_de_teste;
using teste::PortasFalsas;
using teste::Registro;
using teste::SpoolerFalso;
using L = std::vector<std::string>;

// Collects pauses in the same list that the fake port writes to when its registro points here, so
// the relative order of writes and pauses can be compared. The callback keeps a pointer to this
// object, which must outlive the sending call.
struct Gravador {
    Registro registro;
    Pausa pausa() {
        return [this](std::chrono::milliseconds t) { registro.chamadas.push_back("pausa " + std::to_string(t.count())); };
    }
};

TEST(ImprimirBytes, NomeEBytesFaltando) {
    struct Caso {
        std::string nome;
        size_t bytes;
        std::string texto;
    } casos[] = {
        {"   ", 0, "impressora não informada"},  // the name is checked first
        {"\t\n", 10, "impressora não informada"},
        {"", 0, "impressora não informada"},
        {"COM3", 0, "nada para imprimir"},
        {"EPSON", 0, "nada para imprimir"},
    };
    for (const auto& c : casos) {
        PortasFalsas portas;
        SpoolerFalso spooler;
        auto r = enviar_bytes_impressora(c.nome, bytes_de_teste(c.bytes), portas, spooler, [](auto) {});
        ASSERT_FALSE(r.ok()) << c.nome;
        EXPECT_EQ(r.texto_erro(), c.texto);
        // Neither route may be touched when the input is refused.
        EXPECT_TRUE(portas.aberto.empty());
        EXPECT_TRUE(spooler.registro.chamadas.empty());
    }
}

// Covers the edges of the split: exactly 256 bytes make one piece with no empty one after it, and
// 257 leave a second piece of a single byte. The pause follows the last piece too, ahead of
// closing.
TEST(ImprimirBytes, PedacosDe256ComPausaDepoisDeCadaUm) {
    struct Caso {
        size_t bytes;
        L chamadas;
    } casos[] = {
        {600, L{"escrever 256", "pausa 40", "escrever 256", "pausa 40", "escrever 88", "pausa 40", "fechar"}},
        {256, L{"escrever 256", "pausa 40", "fechar"}},
        {257, L{"escrever 256", "pausa 40", "escrever 1", "pausa 40", "fechar"}},
        {1, L{"escrever 1", "pausa 40", "fechar"}},
    };
    for (const auto& c : casos) {
        Gravador g;
        PortasFalsas portas;
        portas.registro = &g.registro;
        SpoolerFalso spooler;
        auto bytes = bytes_de_teste(c.bytes);
        auto r = enviar_bytes_impressora("  COM3 ", bytes, portas, spooler, g.pausa());
        ASSERT_TRUE(r.ok()) << r.texto_erro();
        // The blanks around the name are gone before the port is opened.
        EXPECT_EQ(portas.aberto, "COM3");
        EXPECT_EQ(g.registro.chamadas, c.chamadas) << c.bytes;
        EXPECT_EQ(portas.recebido, std::string(bytes.begin(), bytes.end()));
        EXPECT_TRUE(spooler.registro.chamadas.empty());
    }
}

// With at most 100 bytes taken per write, the first piece of 256 needs 100, 100 and 56, and the
// other 44 form the second piece. The pause belongs to the piece, not to the single write.
TEST(ImprimirBytes, EscritaParcialContinuaNoMesmoPedaco) {
    Gravador g;
    PortasFalsas portas;
    portas.registro = &g.registro;
    portas.por_escrita = 100;
    SpoolerFalso spooler;
    auto bytes = bytes_de_teste(300);
    ASSERT_TRUE(enviar_bytes_impressora("com3", bytes, portas, spooler, g.pausa()).ok());
    EXPECT_EQ(g.registro.chamadas, (L{"escrever 100", "escrever 100", "escrever 56", "pausa 40", "escrever 44",
                                      "pausa 40", "fechar"}));
    EXPECT_EQ(portas.recebido, std::string(bytes.begin(), bytes.end()));
}

// The second write fails, so one piece has arrived and been paused for. The port must then be
// closed, with no further pause and no retry. The rows differ in the cause: an error from the
// device, or a write that reports zero bytes.
TEST(ImprimirBytes, FalhaDeEscritaFechaEResponde) {
    struct Caso {
        bool sem_bytes;
        std::string texto;
    } casos[] = {
        {false, "escrever em COM3: Input/output error (os error 5)"},
        {true, "escrever em COM3: failed to write whole buffer"},
    };
    for (const auto& c : casos) {
        Gravador g;
        PortasFalsas portas;
        portas.registro = &g.registro;
        portas.falha_na_escrita = 2;
        portas.falha_sem_bytes = c.sem_bytes;
        SpoolerFalso spooler;
        auto r = enviar_bytes_impressora("COM3", bytes_de_teste(600), portas, spooler, g.pausa());
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.texto_erro(), c.texto);
        EXPECT_EQ(g.registro.chamadas, (L{"escrever 256", "pausa 40", "fechar"}));
        EXPECT_EQ(portas.recebido.size(), 256u);
    }
}

TEST(ImprimirBytes, FalhasAoAbrirPorTipo) {
    using plataforma::FalhaAoAbrir;
    struct Caso {
        FalhaAoAbrir tipo;
        std::string texto;
    } casos[] = {
        {FalhaAoAbrir::NaoExiste,
         "/dev/ttyUSB9 não existe. Confira se a impressora está ligada e conectada — e, no Linux, se o CUPS não "
         "assumiu o dispositivo (nesse caso imprima pela fila, não pela porta)."},
        {FalhaAoAbrir::SemPermissao,
         "sem permissão para usar /dev/ttyUSB9. No Linux, inclua o usuário nos grupos da porta (`sudo usermod -aG "
         "lp,dialout $USER`) e entre na sessão de novo."},
        {FalhaAoAbrir::Outra, "abrir /dev/ttyUSB9: Device or resource busy (os error 16)"},
    };
    for (const auto& c : casos) {
        PortasFalsas portas;
        // The same system description goes into all three rows, but it may show up in the answer
        // for Outra alone.
        portas.erro_ao_abrir = plataforma::ErroAoAbrir{c.tipo, "Device or resource busy (os error 16)"};
        SpoolerFalso spooler;
        auto r = enviar_bytes_impressora(" /dev/ttyUSB9\n", bytes_de_teste(10), portas, spooler, [](auto) {});
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.texto_erro(), c.texto);
    }
}

// A name that is not a port goes to the spooler trimmed, as a raw document, with the bytes
// unchanged and no port opened.
TEST(ImprimirBytes, NomeDeFilaVaiAoSpoolerComoRaw) {
    PortasFalsas portas;
    SpoolerFalso spooler;
    auto bytes = bytes_de_teste(600);
    ASSERT_TRUE(enviar_bytes_impressora("  EPSON TM-T20  ", bytes, portas, spooler, [](auto) {}).ok());
    EXPECT_TRUE(portas.aberto.empty());
    EXPECT_EQ(spooler.registro.chamadas.front(), "abrir EPSON TM-T20");
    EXPECT_EQ(spooler.documento, "Zelvor PDV - cupom");
    EXPECT_EQ(spooler.formato, plataforma::FormatoDoDocumento::Bruto);
    EXPECT_EQ(spooler.recebido, std::string(bytes.begin(), bytes.end()));
}

// The real device layer.

TEST(ImprimirBytesNoSistema, FilaComecandoComComEPortaInexistente) {
    auto portas = plataforma::portas_do_sistema();
    SpoolerFalso spooler;
    const auto pasta = std::filesystem::temp_directory_path();
    // The name is relative, so opening it as a port looks in the current folder; moving to the
    // temporary folder settles which one that is.
    std::filesystem::current_path(pasta);
    auto r = enviar_bytes_impressora("Compartilhada", bytes_de_teste(3), *portas, spooler, [](auto) {});
    ASSERT_FALSE(r.ok());
    // The name begins like a COM port and is treated as one: the error comes from opening it, and
    // it doesn't fall back to the queue.
    EXPECT_EQ(r.texto_erro(), "Compartilhada não existe. Confira se a impressora está ligada e conectada — e, no Linux, "
                              "se o CUPS não assumiu o dispositivo (nesse caso imprima pela fila, não pela porta).");
    EXPECT_TRUE(spooler.registro.chamadas.empty());
}

TEST(ImprimirBytesNoSistema, NaoCriaNemTruncaArquivo) {
    auto portas = plataforma::portas_do_sistema();
    SpoolerFalso spooler;
    // The process id keeps test runs on the same machine from using one another's file.
    const auto p = std::filesystem::temp_directory_path() / ("zelvor-porta-" + std::to_string(getpid()));
    std::filesystem::remove(p);
    auto r = enviar_bytes_impressora(p.string(), bytes_de_teste(3), *portas, spooler, [](auto) {});
    EXPECT_FALSE(r.ok());
    // Opening a missing port must fail without leaving a new file under that name.
    EXPECT_FALSE(std::filesystem::exists(p));

    { std::ofstream(p) << "0123456789"; }
    ASSERT_TRUE(enviar_bytes_impressora(p.string(), std::vector<std::uint8_t>{'a', 'b'}, *portas, spooler,
                                        [](auto) {}).ok());
    std::ifstream f(p);
    std::string conteudo((std::istreambuf_iterator<char>(f)), {});
    // Two bytes replaced the first two of ten and the rest stayed: the file was opened neither
    // truncating nor appending.
    EXPECT_EQ(conteudo, "ab23456789");
    std::filesystem::remove(p);
}

// Owns the master end of a pseudo-terminal and knows the path of the other end. That end can be
// opened after grantpt and unlockpt have run, so their order matters.
struct Pty {
    int mestre = -1;
    std::string escravo;
    Pty() {
        mestre = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(mestre);
        unlockpt(mestre);
        // ptsname returns a pointer to static storage, hence the copy into a string.
        escravo = ptsname(mestre);
    }
    ~Pty() {
        // The reader may already have closed the descriptor and set it to -1; closing the old
        // number again could hit an unrelated file.
        if (mestre >= 0) close(mestre);
    }
};

// Looks through the links of this process's open descriptors for the path, to show that the sender
// didn't leave the device open.
bool aberto_no_processo(const std::string& caminho) {
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        // An entry can vanish while the folder is being read. The error then yields an empty path,
        // which matches nothing, instead of an exception.
        std::error_code ec;
        if (std::filesystem::read_symlink(e.path(), ec) == caminho) return true;
    }
    return false;
}

// Collects what reaches the terminal's far end, so the pacing callback can wait for the
// bytes written so far to have arrived instead of guessing from read timestamps (a busy
// machine can hold the reader back long enough to merge two pieces).
struct LeitorDoTerminal {
    // A reference to the descriptor in Pty, so that closing it here is seen there. The Pty must
    // therefore be declared before the reader and outlive it.
    int& mestre;
    // Total bytes after which reading ends; further data is left in the terminal.
    size_t parar_depois_de;
    bool fechar_no_fim;  // the printer goes away once it got its bytes
    std::mutex m;
    std::condition_variable mudou;
    std::string recebido;
    // Guarded by m like recebido, and set however the loop ended, so that waiters are released on
    // errors too.
    bool terminou = false;
    // Atomic because the loop reads it without holding m.
    std::atomic<bool> desistir{false};
    std::thread linha;

    LeitorDoTerminal(int& fd, size_t parar, bool fechar) : mestre(fd), parar_depois_de(parar), fechar_no_fim(fechar) {
        // Started in the constructor body, when all the members the thread uses are initialised.
        linha = std::thread([this] { ler(); });
    }
    // Ends the reader within about one poll interval if a test bails out early. The tests usually
    // join the thread themselves, hence the check.
    ~LeitorDoTerminal() {
        desistir = true;
        if (linha.joinable()) linha.join();
    }
    void ler() {
        char buf[4096];
        size_t lido = 0;
        while (lido < parar_depois_de && !desistir) {
            pollfd p{mestre, POLLIN, 0};
            const int pronto = poll(&p, 1, 50);  // short, so a stuck test still ends
            if (pronto < 0) break;
            if (pronto == 0) continue;
            // The mutex is not held while reading, so a waiter can check its condition meanwhile.
            // The size is capped so that the total never passes the target.
            ssize_t n = read(mestre, buf, std::min(parar_depois_de - lido, sizeof buf));
            if (n <= 0) break;
            lido += size_t(n);
            std::lock_guard l(m);
            recebido.append(buf, size_t(n));
            mudou.notify_all();
        }
        std::lock_guard l(m);
        if (fechar_no_fim) {
            // Closed under the mutex and before terminou is set, so whoever returns from
            // esperar_fim because the reader ended finds the line really gone.
            close(mestre);
            mestre = -1;
        }
        terminou = true;
        mudou.notify_all();
    }
    // Waits (bounded, so a wrong piece size fails instead of hanging) until at least
    // `quantos` bytes arrived or the reader stopped; answers how many arrived.
    size_t esperar(size_t quantos) {
        std::unique_lock l(m);
        mudou.wait_for(l, std::chrono::seconds(10), [&] { return terminou || recebido.size() >= quantos; });
        return recebido.size();
    }
    // Bounded like esperar, so it can also return with the reader still running; the caller's
    // later checks then fail.
    void esperar_fim() {
        std::unique_lock l(m);
        mudou.wait_for(l, std::chrono::seconds(10), [&] { return terminou; });
    }
};

// A pseudo-terminal stands in for a serial printer: its default line settings would
// turn each 0x0A into 0x0D 0x0A, so the bytes only arrive unchanged in raw mode.
TEST(ImprimirBytesNoSistema, TerminalRecebeOsBytesSemMudancaEmTresPedacos) {
    Pty pty;
    ASSERT_GE(pty.mestre, 0);
    std::vector<std::uint8_t> bytes = bytes_de_teste(600);
    // The values sit in different pieces: a line feed in the first (10), a zero and a line feed in
    // the second (256 to 511), and a line feed as the very last byte. A translated or dropped byte
    // shows wherever it happens.
    bytes[0] = 0x1B;
    bytes[1] = 0x40;
    bytes[10] = 0x0A;
    bytes[300] = 0x00;
    bytes[301] = 0x0A;
    bytes[599] = 0x0A;

    // At each pause the sender is held until the terminal got the next whole piece;
    // what arrived since the previous pause is the piece. A sender that wrote more before
    // pausing shows a bigger piece, one that wrote less a smaller one.
    LeitorDoTerminal leitor(pty.mestre, bytes.size(), false);
    std::vector<size_t> ate_cada_pausa;
    Pausa pausa = [&](std::chrono::milliseconds t) {
        // Cumulative target for this pause: 256, then 512, then 600, because 768 is cut to the
        // total.
        const size_t esperado = std::min<size_t>(256 * (ate_cada_pausa.size() + 1), bytes.size());
        // Runs on the test's own thread, inside the sending call, so the vector needs no lock.
        ate_cada_pausa.push_back(leitor.esperar(esperado));
        pausa_real(t);
    };
    auto portas = plataforma::portas_do_sistema();
    SpoolerFalso spooler;
    auto r = enviar_bytes_impressora(pty.escravo, bytes, *portas, spooler, pausa);
    ASSERT_TRUE(r.ok()) << r.texto_erro();
    EXPECT_EQ(leitor.esperar(bytes.size()), bytes.size());
    EXPECT_FALSE(aberto_no_processo(pty.escravo));
    // After the join no thread changes recebido, and it can be read without the mutex.
    leitor.linha.join();

    EXPECT_EQ(leitor.recebido, std::string(bytes.begin(), bytes.end()));
    std::vector<size_t> pedacos;
    // Turns running totals into piece sizes: 256, 512 and 600 become 256, 256 and 88.
    for (size_t i = 0; i < ate_cada_pausa.size(); ++i)
        pedacos.push_back(ate_cada_pausa[i] - (i ? ate_cada_pausa[i - 1] : 0));
    EXPECT_EQ(pedacos, (std::vector<size_t>{256, 256, 88}));
}

TEST(ImprimirBytesNoSistema, TerminalQueCaiNoMeioFechaOArquivoEResponde) {
    Pty pty;
    ASSERT_GE(pty.mestre, 0);
    // The printer goes away after the first piece; the sender is held at the first pause
    // until it really has, so the next write meets the closed line however late the
    // reader ran.
    LeitorDoTerminal leitor(pty.mestre, 256, true);
    int pausas = 0;
    Pausa pausa = [&](std::chrono::milliseconds) {
        // Holds the first pause alone; a later one would return at once and just be counted.
        if (pausas++ == 0) leitor.esperar_fim();
    };
    auto portas = plataforma::portas_do_sistema();
    SpoolerFalso spooler;
    auto r = enviar_bytes_impressora(pty.escravo, bytes_de_teste(600), *portas, spooler, pausa);
    leitor.linha.join();
    EXPECT_EQ(leitor.recebido.size(), 256u);
    // One pause for the piece that arrived; the second piece fails before reaching its own.
    EXPECT_EQ(pausas, 1);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.texto_erro(), "escrever em " + pty.escravo + ": Input/output error (os error 5)");
    // The failed path must release the device as well, or the next print could find it still held.
    EXPECT_FALSE(aberto_no_processo(pty.escravo));
}

}  // namespace
}  // namespace lumeno::impressao
