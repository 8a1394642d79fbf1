// Files on Windows: wide paths that are not ASCII, the atomic replacement, and the
// cases where Windows differs from a POSIX system (a file another program holds open,
// a folder in the file's place, a pipe planted at the path).
#include <gtest/gtest.h>

#include "host/plataforma/arquivo_exclusivo.hpp"
#include "host/plataforma/arquivo_local.hpp"
#include "host/plataforma/arquivo_novo.hpp"
#include "host/plataforma/windows/testes/comum.hpp"

namespace lumeno::plataforma {
namespace {

using namespace teste;

// Each test gets its own folder whose name is not ASCII, so every path built under it exercises
// the wide calls.
struct Arquivos : ::testing::Test {
    fs::path pasta;
    void SetUp() override { pasta = pasta_nova(L"lumeno-configuração-☃"); }
    void TearDown() override { fs::remove_all(pasta); }
    // Counts direct entries only, which is enough to reveal a temporary file left beside the
    // target.
    size_t entradas() { return size_t(std::distance(fs::directory_iterator(pasta), fs::directory_iterator())); }
};

// Covers both a first write, when no file exists yet, and the replacement of an existing one.
TEST_F(Arquivos, SubstituirComCaminhoNaoAsciiERelerInteiro) {
    const fs::path conf = pasta / L"conf ação ☃.ini";
    // The explicit length carries the text past the embedded NUL; built as a plain C string it
    // would stop after the accented name.
    const std::string primeiro("[loja]\nnome=Açaí\0fim\r\n", 22);
    ASSERT_TRUE(substituir_arquivo(conf, primeiro).ok());
    auto lido = ler_arquivo(conf);
    ASSERT_TRUE(lido.ok()) << lido.texto_erro();
    EXPECT_EQ(*lido.valor(), primeiro);

    // Proves that the callback ran: the check inside it would pass unnoticed if it were never
    // called.
    int chamadas = 0;
    auto s = substituir_arquivo(conf, "novo", [&] {
        ++chamadas;
        // Before the rename the old file is still the one in place, whole.
        EXPECT_EQ(ler(conf), primeiro);
    });
    ASSERT_TRUE(s.ok()) << s.texto_erro();
    EXPECT_EQ(chamadas, 1);
    EXPECT_EQ(*ler_arquivo(conf).valor(), "novo");
    EXPECT_EQ(entradas(), 1u);  // no temporary file left behind
}

// The missing parent folder is not created on the way: the call fails and the test folder stays
// empty.
TEST_F(Arquivos, SubstituirNumaPastaQueFaltaFalhaSemDeixarNada) {
    auto s = substituir_arquivo(pasta / L"falta" / L"conf.ini", "x");
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.texto_erro().ends_with(". (os error 3)") || s.texto_erro().ends_with(" (os error 3)"))
        << s.texto_erro();
    EXPECT_EQ(entradas(), 0u);
}

// An absent file is a success holding no value, while one that exists but cannot be read is an
// error. Callers can thus treat the first as "nothing there yet" without hiding the second.
TEST_F(Arquivos, LerDistingueAusenteDeIlegivel) {
    gravar(pasta / L"preso.ini", "x");
    // Another program holding the file without sharing it.
    HANDLE preso = ::CreateFileW((pasta / L"preso.ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // Share mode 0 refuses other opens while this handle lives, so it is closed only after the
    // loop.
    ASSERT_NE(preso, INVALID_HANDLE_VALUE);
    struct Caso {
        const char* nome;
        fs::path caminho;
        bool ausente;
        std::string erro;
    } casos[] = {
        {"arquivo que falta", pasta / L"nada.ini", true, ""},
        {"pasta que falta", pasta / L"falta" / L"nada.ini", true, ""},
        {"uma pasta no lugar", pasta, false, "(os error 336)"},
        {"preso por outro programa", pasta / L"preso.ini", false, "(os error 32)"},
    };
    for (const auto& c : casos) {
        // Both readers have to give the same answer in every case, whether or not they follow
        // links.
        for (auto ler_de : {ler_arquivo, ler_arquivo_sem_seguir_link}) {
            auto r = ler_de(c.caminho);
            if (c.ausente) {
                ASSERT_TRUE(r.ok()) << c.nome << ": " << r.texto_erro();
                EXPECT_FALSE(r.valor().has_value()) << c.nome;
            } else {
                ASSERT_FALSE(r.ok()) << c.nome;
                EXPECT_TRUE(r.texto_erro().ends_with(c.erro)) << c.nome << ": " << r.texto_erro();
                // The suffix alone is not enough: "(os error 32)" has 13 characters, so the whole
                // text needs more than 14.
                EXPECT_GT(r.texto_erro().size(), c.erro.size() + 1) << c.nome << ": the system's message comes first";
            }
        }
    }
    ::CloseHandle(preso);
}

TEST_F(Arquivos, LerSemSeguirLinkRecusaUmCanoPlantado) {
    // The process id keeps test runs going on at the same time from meeting on one pipe name.
    const std::wstring nome = L"\\\\.\\pipe\\lumeno-plantado-" + std::to_wstring(::GetCurrentProcessId());
    HANDLE cano = ::CreateNamedPipeW(nome.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr);
    ASSERT_NE(cano, INVALID_HANDLE_VALUE);
    // ConnectNamedPipe blocks until a client opens the pipe, so it waits on a thread of its own
    // while the read is tried here.
    std::thread lado([&] { ::ConnectNamedPipe(cano, nullptr); });
    // Nobody writes to it: a read that followed it would never return.
    auto r = ler_arquivo_sem_seguir_link(fs::path(nome));
    EXPECT_FALSE(r.ok());
    ::CloseHandle(::CreateFileW(nome.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    // If the read refused the pipe without connecting, the open just above is the client that
    // releases the thread; otherwise this join would wait forever.
    lado.join();
    ::CloseHandle(cano);
}

// The first append creates the file and the second keeps what is there. The dated folder is made
// beforehand because appending does not create folders, as the last case shows with error 3.
TEST_F(Arquivos, AnexarCriaEAcrescentaNoFim) {
    const fs::path log = pasta / L"2026-01-31" / L"geral.log";
    fs::create_directories(log.parent_path());
    ASSERT_TRUE(anexar_ao_arquivo(log, "um\n\n").ok());
    ASSERT_TRUE(anexar_ao_arquivo(log, "dois ç\n\n").ok());
    EXPECT_EQ(ler(log), "um\n\ndois ç\n\n");
    auto s = anexar_ao_arquivo(pasta / L"falta" / L"l.log", "x");
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.texto_erro().ends_with("(os error 3)")) << s.texto_erro();
}

// Runs two overloads of gravar_arquivo_novo through the same steps: create the file, put other
// content in its place, then try again and expect error 80.
TEST_F(Arquivos, ArquivoNovoNuncaEscreveSobreOQueJaExiste) {
    // The zero and 0xff bytes show that the data is written by length and not as text; stopping at
    // the NUL would leave only four bytes.
    const std::uint8_t bytes[] = {'%', 'P', 'D', 'F', 0, 0xff};
    struct Caso {
        const char* nome;
        // Hides the different parameter lists, so one loop can drive both.
        std::function<Status(const fs::path&)> gravar_novo;
    } casos[] = {
        {"exclusivo", [&](const fs::path& p) { return gravar_arquivo_novo(p, std::span(bytes)); }},
        {"do atualizador", [&](const fs::path& p) { return gravar_arquivo_novo(p, bytes, sizeof bytes, 0755); }},
    };
    for (const auto& c : casos) {
        // The case's name is part of the file name, so the second case also starts with no file at
        // its path.
        const fs::path p = pasta / (L"zelvor-a4-ção-" + fs::path(c.nome).native() + L".pdf");
        ASSERT_TRUE(c.gravar_novo(p).ok()) << c.nome;
        EXPECT_EQ(ler(p), std::string(reinterpret_cast<const char*>(bytes), sizeof bytes)) << c.nome;
        // Content unlike the bytes makes an overwrite visible in the last comparison.
        gravar(p, "de outro");
        auto s = c.gravar_novo(p);
        ASSERT_FALSE(s.ok()) << c.nome;
        EXPECT_TRUE(s.texto_erro().ends_with(" (os error 80)")) << c.nome << ": " << s.texto_erro();
        EXPECT_EQ(ler(p), "de outro") << c.nome << ": what was there is left untouched";
    }
    sincronizar_pasta(pasta);  // best effort: only must not fail loudly
}

}  // namespace
}  // namespace lumeno::plataforma
