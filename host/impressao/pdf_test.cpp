/*
 * Drives imprimir_pdf_sumatra through its outcomes with a shell script in place of the printing
 * program and a fake spooler, then once more against a CUPS test server. The fixture gives each
 * test its own folders for the executable, the temporary file and the script's records, and a
 * fixed clock that makes the temporary path known in advance. A test plants a program or sets up
 * the spooler, prints, and compares the exact error text. Most then check that the temporary
 * folder is empty again.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

#include "host/impressao/falsos_teste.hpp"
#include "host/plataforma/teste/servidor_cups.hpp"

namespace lumeno::impressao {
namespace {

namespace fs = std::filesystem;
using teste::bytes_de_teste;
using teste::SpoolerFalso;

std::string ler(const fs::path& p) {
    // A missing file reads as an empty string, not as an error.
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), {});
}

void gravar(const fs::path& p, const std::string& s, bool executavel = false) {
    // The unnamed stream closes at the end of this statement, so the content is on disk before the
    // permissions change or the script is run.
    std::ofstream(p, std::ios::binary) << s;
    if (executavel) fs::permissions(p, fs::perms::owner_all);
}

// Used to check for leftovers. The folder must exist, as directory_iterator throws otherwise.
std::vector<std::string> conteudo(const fs::path& pasta) {
    std::vector<std::string> nomes;
    for (const auto& e : fs::directory_iterator(pasta)) nomes.push_back(e.path().filename().string());
    return nomes;
}

// A stand-in for the PDF printing program: records its arguments and the file it was
// given, writes `erros` to standard error and exits with `codigo`.
std::string programa_falso(const fs::path& registro, int codigo, const std::string& erros) {
    // "$5" is the temporary file, after -print-to, the printer name, -silent and -exit-when-done.
    // It is copied while the script runs because the caller removes it afterwards. `erros` is the
    // printf format itself, so \\377 in a case becomes the byte 0xFF; a percent sign in it would
    // be read as a conversion.
    return "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + registro.string() + "/args'\ncp \"$5\" '" +
           registro.string() + "/copia'\nprintf '" + erros + "' >&2\nexit " + std::to_string(codigo) + "\n";
}

class ImprimirPdf : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char modelo[] = "/tmp/lumeno-pdf-XXXXXX";
        ASSERT_NE(mkdtemp(modelo), nullptr);
        raiz_ = modelo;
        exe_ = raiz_ / "exe";
        tmp_ = raiz_ / "tmp";
        // Kept apart from tmp_, so that the script's records are not taken for a temporary file
        // left behind.
        reg_ = raiz_ / "registro";
        for (auto p : {exe_, tmp_, reg_}) fs::create_directories(p);
        caminhos_ = plataforma::caminhos_fixos(exe_, std::nullopt, tmp_);
    }
    void TearDown() override { fs::remove_all(raiz_); }

    Status imprimir(const std::string& nome, const std::vector<std::uint8_t>& bytes) {
        // Built anew for each call from the current members, so a test can replace caminhos_ or
        // change spooler_ before printing. It holds references, and the fixture keeps the objects
        // alive.
        AmbienteDoPdf ambiente{*caminhos_, *processos_, spooler_, [] { return std::int64_t(1234567890123); }};
        return imprimir_pdf_sumatra(nome, bytes, ambiente);
    }
    fs::path temporario() const { return tmp_ / "zelvor-a4-1234567890123.pdf"; }

    fs::path raiz_;
    fs::path exe_, tmp_, reg_;
    std::shared_ptr<plataforma::Caminhos> caminhos_;
    std::shared_ptr<plataforma::Processos> processos_ = plataforma::processos_do_sistema();
    SpoolerFalso spooler_;
    std::vector<std::uint8_t> pdf_ = [] {
        std::string s = "%PDF-1.4\n\x00\x0A\xFF fim\n";
        s += std::string(5000, 'x');
        return std::vector<std::uint8_t>(s.begin(), s.end());
    }();
};


// The cases fix the order of the checks: "COM1" with 0 bytes reports the port, not the lack of
// content, and a blank name comes before both. The texts carry the trimmed name.
TEST_F(ImprimirPdf, ChecagensAntesDoArquivo) {
    struct Caso {
        std::string nome;
        size_t bytes;
        std::string texto;
    } casos[] = {
        {"  ", 0, "impressora não informada"},
        {"COM1", 0, "COM1 é uma porta de impressora térmica — o A4 precisa de uma impressora do sistema"},
        {" /dev/usb/lp0 ", 0, "/dev/usb/lp0 é uma porta de impressora térmica — o A4 precisa de uma impressora do sistema"},
        {"\\\\.\\COM2", 10, "\\\\.\\COM2 é uma porta de impressora térmica — o A4 precisa de uma impressora do sistema"},
        {"Compartilhada", 10, "Compartilhada é uma porta de impressora térmica — o A4 precisa de uma impressora do sistema"},
        {"HP LaserJet", 0, "nada para imprimir"},
    };
    for (const auto& c : casos) {
        auto r = imprimir(c.nome, bytes_de_teste(c.bytes));
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.texto_erro(), c.texto);
        EXPECT_TRUE(conteudo(tmp_).empty());
    }
}

TEST_F(ImprimirPdf, ProgramaAoLadoOuEmBinRecebeOsArgumentos) {
    for (auto pasta : {exe_, exe_ / "bin"}) {
        // Clears the program of the previous round. Otherwise the one beside the executable would
        // be found first and bin never tried.
        fs::remove_all(exe_);
        fs::create_directories(pasta);
        gravar(pasta / "SumatraPDF.exe", programa_falso(reg_, 0, ""), true);
        auto r = imprimir("  HP LaserJet 1020 ", pdf_);
        ASSERT_TRUE(r.ok()) << r.texto_erro();
        // One argument per line shows that a name with inner spaces arrives as a single argument,
        // trimmed at its ends only.
        EXPECT_EQ(ler(reg_ / "args"), "-print-to\nHP LaserJet 1020\n-silent\n-exit-when-done\n" +
                                          temporario().string() + "\n");
        EXPECT_EQ(ler(reg_ / "copia"), std::string(pdf_.begin(), pdf_.end()));
        EXPECT_TRUE(conteudo(tmp_).empty()) << "o temporário ficou";
        EXPECT_TRUE(spooler_.registro.chamadas.empty());
    }
}

TEST_F(ImprimirPdf, ProgramaQueRecusa) {
    struct Caso {
        int codigo;
        std::string erros, texto;
    } casos[] = {
        {1, "  sem papel na bandeja 2 \\n", "impressora recusou: sem papel na bandeja 2"},
        {3, "", "impressora recusou: "},
        {1, "falha \\377 grave", "impressora recusou: falha \uFFFD grave"},
    };
    // Any exit code but 0 is a refusal, even with nothing on standard error, and then the text
    // ends after the colon and space.
    for (const auto& c : casos) {
        gravar(exe_ / "SumatraPDF.exe", programa_falso(reg_, c.codigo, c.erros), true);
        auto r = imprimir("HP", pdf_);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.texto_erro(), c.texto);
        EXPECT_TRUE(conteudo(tmp_).empty());
    }
}

TEST_F(ImprimirPdf, ProgramaQueEscreveMuitoNaoTravaAEspera) {
    // Both outputs well past a pipe's buffer: they are drained while the program runs.
    gravar(exe_ / "SumatraPDF.exe",
           "#!/bin/sh\nhead -c 300000 /dev/zero\nhead -c 300000 /dev/zero >&2\necho '  bandeja vazia' >&2\nexit 1\n",
           true);
    auto r = imprimir("HP", pdf_);
    ASSERT_FALSE(r.ok());
    const std::string fim = "bandeja vazia";
    ASSERT_GE(r.texto_erro().size(), fim.size());
    EXPECT_EQ(r.texto_erro().substr(r.texto_erro().size() - fim.size()), fim);
    // NUL is valid UTF-8 and not white space, so the 300000 zero bytes survive both decoding and
    // trimming. They also shield the 2 spaces after them; only the final LF is trimmed.
    EXPECT_EQ(r.texto_erro().size(), std::string("impressora recusou: ").size() + 300000 + 2 + fim.size());
    EXPECT_TRUE(conteudo(tmp_).empty());
}

TEST_F(ImprimirPdf, ProgramaQueNaoIniciaRemoveOTemporario) {
    // The search for the program asks only whether the file exists, so this one is chosen and the
    // failure comes from starting it.
    gravar(exe_ / "SumatraPDF.exe", "não é um programa");  // no permission to run
    auto r = imprimir("HP", pdf_);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.texto_erro(), "não foi possível imprimir: Permission denied (os error 13)");
    EXPECT_TRUE(conteudo(tmp_).empty());
}

TEST_F(ImprimirPdf, SemProgramaESemSpoolerDePdf) {
    auto r = imprimir("HP", pdf_);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.texto_erro(), "SumatraPDF.exe não encontrado ao lado do executável — reinstale o PDV");
    // The temporary was written before the program was looked for, so an empty folder here proves
    // its removal.
    EXPECT_TRUE(conteudo(tmp_).empty());
    EXPECT_TRUE(spooler_.registro.chamadas.empty());
}

TEST_F(ImprimirPdf, SemPastaDoExecutavel) {
    // An unknown executable folder is treated as a program not found.
    caminhos_ = plataforma::caminhos_fixos(std::nullopt, std::nullopt, tmp_);
    auto r = imprimir("HP", pdf_);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.texto_erro(), "SumatraPDF.exe não encontrado ao lado do executável — reinstale o PDV");
    EXPECT_TRUE(conteudo(tmp_).empty());
}

TEST_F(ImprimirPdf, SemProgramaOSpoolerImprimeOPdf) {
    spooler_.pdf = true;
    ASSERT_TRUE(imprimir(" HP ", pdf_).ok());
    EXPECT_EQ(spooler_.registro.chamadas.front(), "abrir HP");
    EXPECT_EQ(spooler_.documento, "Zelvor PDV - A4");
    EXPECT_EQ(spooler_.formato, plataforma::FormatoDoDocumento::Pdf);
    EXPECT_EQ(spooler_.recebido, std::string(pdf_.begin(), pdf_.end()));
    EXPECT_TRUE(conteudo(tmp_).empty());

    // The second print fails on opening the queue. The spooler's error passes through without a
    // prefix from the PDF code, and the temporary is removed on this path too.
    spooler_.falha_em = "abrir";
    spooler_.mensagem = "The printer or class does not exist.";
    auto r = imprimir("HP", pdf_);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.texto_erro(), "abrir a fila \"HP\": The printer or class does not exist.");
    EXPECT_TRUE(conteudo(tmp_).empty());
}

TEST_F(ImprimirPdf, ArquivoOuLigacaoJaNoCaminhoNuncaEGravado) {
    gravar(exe_ / "SumatraPDF.exe", programa_falso(reg_, 0, ""), true);
    const fs::path alvo = raiz_ / "alvo";
    struct Caso {
        std::string nome;
        std::function<void()> plantar;
    } casos[] = {
        {"arquivo", [&] { gravar(temporario(), "alheio"); }},
        {"ligação", [&] { gravar(alvo, "alheio"); fs::create_symlink(alvo, temporario()); }},
        {"ligação solta", [&] { fs::create_symlink(alvo, temporario()); }},
    };
    for (const auto& c : casos) {
        // Planted files outlive each round because the code must leave them alone. Removing a link
        // does not touch its target, hence the separate removal of alvo.
        fs::remove(alvo);
        fs::remove(temporario());
        fs::remove(reg_ / "args");
        c.plantar();
        const bool alvo_existia = fs::exists(alvo);
        auto r = imprimir("HP", pdf_);
        ASSERT_FALSE(r.ok()) << c.nome;
        EXPECT_EQ(r.texto_erro(), "gravar temporário: File exists (os error 17)") << c.nome;
        // exists follows links and is false for a dangling one, so is_symlink is asked as well.
        EXPECT_TRUE(fs::is_symlink(temporario()) || fs::exists(temporario())) << c.nome << ": removido";
        if (alvo_existia)
            EXPECT_EQ(ler(alvo), "alheio") << c.nome;
        else
            EXPECT_FALSE(fs::exists(alvo)) << c.nome;
        EXPECT_FALSE(fs::exists(reg_ / "args")) << c.nome << ": o programa rodou";
    }
}

TEST_F(ImprimirPdf, PastaTemporariaInexistente) {
    caminhos_ = plataforma::caminhos_fixos(exe_, std::nullopt, raiz_ / "nao-existe");
    auto r = imprimir("HP", pdf_);
    ASSERT_FALSE(r.ok());
    // The folder's content is not listed here, since there is no folder to iterate.
    EXPECT_EQ(r.texto_erro(), "gravar temporário: No such file or directory (os error 2)");
}

TEST(ImprimirPdfNoCups, SemProgramaOPdfVaiAFilaSemMudanca) {
    std::string motivo;
    auto servidor = teste::ServidorCups::iniciar(motivo);
    ASSERT_NE(servidor, nullptr) << motivo;
    char modelo[] = "/tmp/lumeno-pdf-XXXXXX";
    ASSERT_NE(mkdtemp(modelo), nullptr);
    const fs::path raiz = modelo;
    // One empty folder serves as both executable and temporary folder. No program is found in it,
    // so the job goes to the queue, and it must be empty again at the end.
    auto caminhos = plataforma::caminhos_fixos(raiz, std::nullopt, raiz);
    auto processos = plataforma::processos_do_sistema();
    auto spooler = plataforma::spooler_do_sistema();
    AmbienteDoPdf ambiente{*caminhos, *processos, *spooler, nanossegundos_desde_1970};
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<<>>\nendobj\n\x00\x0A trailer\n%%EOF\n";
    std::vector<std::uint8_t> bytes(pdf.begin(), pdf.end());
    auto r = imprimir_pdf_sumatra(teste::ServidorCups::fila, bytes, ambiente);
    ASSERT_TRUE(r.ok()) << r.texto_erro();
    auto recebido = servidor->proximo_trabalho();
    ASSERT_TRUE(recebido.has_value());
    EXPECT_EQ(*recebido, pdf);
    EXPECT_TRUE(conteudo(raiz).empty());
    fs::remove_all(raiz);
}

}  // namespace
}  // namespace lumeno::impressao
