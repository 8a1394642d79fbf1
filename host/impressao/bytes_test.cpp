#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "host/impressao/falsos_teste.hpp"

namespace lumeno::impressao {
namespace {

using teste::bytes_de_teste;
using teste::PortasFalsas;
using teste::Registro;
using teste::SpoolerFalso;
using L = std::vector<std::string>;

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
        EXPECT_TRUE(portas.aberto.empty());
        EXPECT_TRUE(spooler.registro.chamadas.empty());
    }
}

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
        EXPECT_EQ(portas.aberto, "COM3");
        EXPECT_EQ(g.registro.chamadas, c.chamadas) << c.bytes;
        EXPECT_EQ(portas.recebido, std::string(bytes.begin(), bytes.end()));
        EXPECT_TRUE(spooler.registro.chamadas.empty());
    }
}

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
        portas.erro_ao_abrir = plataforma::ErroAoAbrir{c.tipo, "Device or resource busy (os error 16)"};
        SpoolerFalso spooler;
        auto r = enviar_bytes_impressora(" /dev/ttyUSB9\n", bytes_de_teste(10), portas, spooler, [](auto) {});
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.texto_erro(), c.texto);
    }
}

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
    std::filesystem::current_path(pasta);
    auto r = enviar_bytes_impressora("Compartilhada", bytes_de_teste(3), *portas, spooler, [](auto) {});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.texto_erro(), "Compartilhada não existe. Confira se a impressora está ligada e conectada — e, no Linux, "
                              "se o CUPS não assumiu o dispositivo (nesse caso imprima pela fila, não pela porta).");
    EXPECT_TRUE(spooler.registro.chamadas.empty());
}

TEST(ImprimirBytesNoSistema, NaoCriaNemTruncaArquivo) {
    auto portas = plataforma::portas_do_sistema();
    SpoolerFalso spooler;
    const auto p = std::filesystem::temp_directory_path() / ("zelvor-porta-" + std::to_string(getpid()));
    std::filesystem::remove(p);
    auto r = enviar_bytes_impressora(p.string(), bytes_de_teste(3), *portas, spooler, [](auto) {});
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(std::filesystem::exists(p));

    { std::ofstream(p) << "0123456789"; }
    ASSERT_TRUE(enviar_bytes_impressora(p.string(), std::vector<std::uint8_t>{'a', 'b'}, *portas, spooler,
                                        [](auto) {}).ok());
    std::ifstream f(p);
    std::string conteudo((std::istreambuf_iterator<char>(f)), {});
    EXPECT_EQ(conteudo, "ab23456789");
    std::filesystem::remove(p);
}

struct Pty {
    int mestre = -1;
    std::string escravo;
    Pty() {
        mestre = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(mestre);
        unlockpt(mestre);
        escravo = ptsname(mestre);
    }
    ~Pty() {
        if (mestre >= 0) close(mestre);
    }
};

bool aberto_no_processo(const std::string& caminho) {
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (std::filesystem::read_symlink(e.path(), ec) == caminho) return true;
    }
    return false;
}

// A pseudo-terminal stands in for a serial printer: its default line settings would
// turn each 0x0A into 0x0D 0x0A, so the bytes only arrive unchanged in raw mode.
TEST(ImprimirBytesNoSistema, TerminalRecebeOsBytesSemMudancaEmTresPedacos) {
    Pty pty;
    ASSERT_GE(pty.mestre, 0);
    std::vector<std::uint8_t> bytes = bytes_de_teste(600);
    bytes[0] = 0x1B;
    bytes[1] = 0x40;
    bytes[10] = 0x0A;
    bytes[300] = 0x00;
    bytes[301] = 0x0A;
    bytes[599] = 0x0A;

    using Relogio = std::chrono::steady_clock;
    std::vector<std::pair<Relogio::time_point, std::string>> leituras;
    std::thread leitor([&] {
        size_t total = 0;
        char buf[4096];
        while (total < 600) {
            ssize_t n = read(pty.mestre, buf, sizeof buf);
            if (n <= 0) break;
            leituras.push_back({Relogio::now(), std::string(buf, size_t(n))});
            total += size_t(n);
        }
    });
    auto portas = plataforma::portas_do_sistema();
    SpoolerFalso spooler;
    auto r = enviar_bytes_impressora(pty.escravo, bytes, *portas, spooler);
    leitor.join();
    ASSERT_TRUE(r.ok()) << r.texto_erro();

    // Reads closer than a few milliseconds belong to one piece.
    std::vector<std::string> pedacos;
    Relogio::time_point anterior{};
    for (const auto& [quando, dados] : leituras) {
        if (pedacos.empty() || quando - anterior > std::chrono::milliseconds(15))
            pedacos.push_back(dados);
        else
            pedacos.back() += dados;
        anterior = quando;
    }
    std::string tudo;
    for (auto& p : pedacos) tudo += p;
    EXPECT_EQ(tudo, std::string(bytes.begin(), bytes.end()));
    ASSERT_EQ(pedacos.size(), 3u);
    EXPECT_EQ(pedacos[0].size(), 256u);
    EXPECT_EQ(pedacos[1].size(), 256u);
    EXPECT_EQ(pedacos[2].size(), 88u);
    EXPECT_FALSE(aberto_no_processo(pty.escravo));
}

TEST(ImprimirBytesNoSistema, TerminalQueCaiNoMeioFechaOArquivoEResponde) {
    Pty pty;
    ASSERT_GE(pty.mestre, 0);
    std::thread leitor([&] {
        size_t total = 0;
        char buf[256];
        while (total < 256) {
            ssize_t n = read(pty.mestre, buf, 256 - total);
            if (n <= 0) break;
            total += size_t(n);
        }
        close(pty.mestre);  // the printer goes away after the first piece
        pty.mestre = -1;
    });
    auto portas = plataforma::portas_do_sistema();
    SpoolerFalso spooler;
    auto r = enviar_bytes_impressora(pty.escravo, bytes_de_teste(600), *portas, spooler);
    leitor.join();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.texto_erro(), "escrever em " + pty.escravo + ": Input/output error (os error 5)");
    EXPECT_FALSE(aberto_no_processo(pty.escravo));
}

}  // namespace
}  // namespace lumeno::impressao
