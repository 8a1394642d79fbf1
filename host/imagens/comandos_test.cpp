// The store commands on a real folder: what is written where, what a listing shows,
// which calls count as done and which are errors.
#include "host/imagens/comandos_teste.hpp"

#include <thread>

namespace lumeno::imagens::teste_armazem {
namespace {

TEST_F(Armazem, SalvarCriaAPastaDeOitoDigitosSemDeixarParcial) {
    ASSERT_TRUE(salvar(7, "foto.jpg", {'a', 'b', 'c'}).ok());
    EXPECT_EQ(conteudo(produto("00000007") / "foto.jpg"), "abc");
    EXPECT_FALSE(fs::exists(produto("00000007") / "foto.jpg.parcial"));
    // Contents travel as Base64 text: the bytes of "abc" come back as "YWJj".
    EXPECT_EQ(ler(7, "foto.jpg").valor(), "YWJj");

    // Eight digits is a minimum width, not a limit: 7 becomes "00000007", while a nine-digit id
    // keeps all its digits.
    ASSERT_TRUE(salvar(123456789, "x.png", {1}).ok());
    EXPECT_TRUE(fs::exists(produto("123456789") / "x.png"));
}

TEST_F(Armazem, SalvarDeNovoSubstituiEVazioLeComoTextoVazio) {
    // The sizes shrink from 100 bytes to 2 to 0, so a save that failed to discard the old content
    // would show up in the next read. The bytes FF D8 encode as "/9g=".
    ASSERT_TRUE(salvar(3, "a.jpg", Bytes(100, 'x')).ok());
    ASSERT_TRUE(salvar(3, "a.jpg", {0xFF, 0xD8}).ok());
    EXPECT_EQ(ler(3, "a.jpg").valor(), "/9g=");
    ASSERT_TRUE(salvar(3, "a.jpg", {}).ok());
    EXPECT_EQ(ler(3, "a.jpg").valor(), "");
}

// Each command gets different blanks around the name, and all must reach the same file. If one
// skipped the trimming, the read would fail or the removal would leave the file listed.
TEST_F(Armazem, NomeComEspacosUsaONomeAparadoEmTudo) {
    ASSERT_TRUE(salvar(5, "  foto.jpg ", {'z'}).ok());
    EXPECT_EQ(listar(5), std::vector<std::string>{"foto.jpg"});
    EXPECT_EQ(ler(5, " foto.jpg").valor(), "eg==");
    ASSERT_TRUE(img_remover(args(5, "foto.jpg  "), servicos).ok());
    EXPECT_TRUE(listar(5).empty());
}

TEST_F(Armazem, ListarSemPastaEhVazio) { EXPECT_TRUE(listar(55).empty()); }

TEST_F(Armazem, UmNomeTerminadoEmParcialEhRecusadoENadaGrava) {
    EXPECT_EQ(salvar(6, "z.parcial", {'z'}).texto_erro(), R"(nome de arquivo recusado: "z.parcial")");
    // The name is refused before any file step, so not even the product folder is created.
    EXPECT_FALSE(fs::exists(produto("00000006")));
    EXPECT_EQ(renomear(6, "z.jpg", "z.parcial").texto_erro(), R"(nome de arquivo recusado: "z.parcial")");
}

TEST_F(Armazem, ProdutosComPastaSemImgEhVazio) {
    auto r = img_produtos_com_pasta({}, servicos);
    ASSERT_TRUE(r.ok());
    // The answer has to be an empty array, not null, so a caller can iterate over it without a
    // special case.
    EXPECT_EQ(r.valor(), json::array());
}

// Removal is judged by its end state, so repeating it is harmless: a missing file or a missing
// product folder both count as done.
TEST_F(Armazem, RemoverOQueNaoExisteContaComoFeito) {
    auto a = img_remover(args(8, "nada.jpg"), servicos);
    EXPECT_TRUE(a.ok()) << a.texto_erro();
    auto b = img_remover_produto(args(8), servicos);
    EXPECT_TRUE(b.ok()) << b.texto_erro();
    EXPECT_FALSE(fs::exists(base() / "img"));  // removing creates nothing
}

// An empty logo file is a valid one and reads as "", which keeps it distinct from a missing logo,
// an error.
TEST_F(Armazem, LogoVazioLeComoTextoVazio) {
    escrever(base() / "img" / "empresa" / "logo", "");
    auto r = logo_ler({}, servicos);
    ASSERT_TRUE(r.ok()) << r.texto_erro();
    EXPECT_EQ(r.valor(), "");
    escrever(base() / "img" / "empresa" / "logo", "\x89PNG");
    EXPECT_EQ(logo_ler({}, servicos).valor(), "iVBORw==");
}

// The two files hold different bytes, so the read shows which one survived: "bg==" is 'n', the
// content of the renamed file, and 'v' is gone.
TEST_F(Armazem, RenomearSubstituiODestino) {
    ASSERT_TRUE(salvar(2, "002_a.jpg", {'n'}).ok());
    ASSERT_TRUE(salvar(2, "001_a.jpg", {'v'}).ok());
    ASSERT_TRUE(renomear(2, " 002_a.jpg", "001_a.jpg ").ok());
    EXPECT_EQ(listar(2), std::vector<std::string>{"001_a.jpg"});
    EXPECT_EQ(ler(2, "001_a.jpg").valor(), "bg==");
}

TEST_F(Armazem, IdAbaixoDeUmRecusadoEmCadaComando) {
    // 0 is the first value below the valid range and -5 a plainly negative one; the message
    // repeats the id as given.
    for (std::int64_t id : {0, -5}) {
        const std::string texto = "produto_id inválido: " + std::to_string(id);
        EXPECT_EQ(salvar(id, "a.jpg", {1}).texto_erro(), texto);
        EXPECT_EQ(ler(id, "a.jpg").texto_erro(), texto);
        EXPECT_EQ(img_listar(args(id), servicos).texto_erro(), texto);
        EXPECT_EQ(img_remover(args(id, "a.jpg"), servicos).texto_erro(), texto);
        EXPECT_EQ(renomear(id, "a.jpg", "b.jpg").texto_erro(), texto);
        EXPECT_EQ(img_remover_produto(args(id), servicos).texto_erro(), texto);
    }
    EXPECT_FALSE(fs::exists(base() / "img"));
}

TEST_F(Armazem, ONomeEhVerificadoAntesDoId) {
    EXPECT_EQ(salvar(0, "a/b", {1}).texto_erro(), R"(nome de arquivo recusado: "a/b")");
    EXPECT_EQ(ler(0, "..").texto_erro(), R"(nome de arquivo recusado: "..")");
    EXPECT_EQ(img_remover(args(-1, ".x"), servicos).texto_erro(), R"(nome de arquivo recusado: ".x")");
    // Three things are wrong here, and the answer names only "de". The next two calls correct one
    // argument at a time, which brings out the "para" error and then the id error.
    EXPECT_EQ(renomear(0, "a:b", "c/d").texto_erro(), R"(nome de arquivo recusado: "a:b")");
    EXPECT_EQ(renomear(0, "a.jpg", "c/d").texto_erro(), R"(nome de arquivo recusado: "c/d")");
    EXPECT_EQ(renomear(0, "a.jpg", "b.jpg").texto_erro(), "produto_id inválido: 0");
}

TEST_F(Armazem, SemPastaDoExecutavel) {
    Servicos sem;
    // The first two paths are absent and only the third is set, which must not serve as a
    // substitute for the program's folder.
    sem.gerir<plataforma::Caminhos>(plataforma::caminhos_fixos(std::nullopt, std::nullopt, base()));
    const std::string texto = "sem diretório do executável";
    EXPECT_EQ(img_listar(args(1), sem).texto_erro(), texto);
    EXPECT_EQ(img_produtos_com_pasta({}, sem).texto_erro(), texto);
    EXPECT_EQ(logo_ler({}, sem).texto_erro(), texto);
    // The id is checked before the base folder is looked up, so a bad id wins even when there is
    // no folder at all.
    EXPECT_EQ(img_listar(args(0), sem).texto_erro(), "produto_id inválido: 0");
}

TEST_F(Armazem, GravacoesSimultaneasDoMesmoNomeTerminamComUmArquivoInteiro) {
    // Big enough that interleaved writers would mix or truncate each other's file.
    constexpr int escritores = 8;
    std::vector<Bytes> corpos;
    for (int i = 0; i < escritores; ++i) corpos.emplace_back(1 << 20, static_cast<std::uint8_t>('A' + i));
    // Each thread writes only its own slot, so no lock is needed, and the slots are read only
    // after the joins. Failures are recorded here and checked on the main thread.
    std::vector<std::string> falhas(escritores);
    std::vector<std::thread> ts;
    for (int i = 0; i < escritores; ++i)
        ts.emplace_back([&, i] {
            for (int vez = 0; vez < 5; ++vez) {
                auto r = salvar(11, "mesmo.jpg", corpos[i]);
                if (!r.ok()) falhas[i] = r.texto_erro();
            }
        });
    for (auto& t : ts) t.join();
    for (const auto& f : falhas) EXPECT_EQ(f, "");
    auto final = conteudo(produto("00000011") / "mesmo.jpg");
    ASSERT_EQ(final.size(), std::size_t{1} << 20);
    // Each writer uses a single letter, 'A' to 'H', so a file made only of its first byte came
    // whole from one writer, whichever finished last. The size check comes first because an empty
    // file would pass this count as 0 == 0.
    EXPECT_EQ(std::count(final.begin(), final.end(), final[0]), static_cast<std::ptrdiff_t>(final.size()));
    EXPECT_EQ(listar(11), std::vector<std::string>{"mesmo.jpg"});
    EXPECT_FALSE(fs::exists(produto("00000011") / "mesmo.jpg.parcial"));
}

}  // namespace
}  // namespace lumeno::imagens::teste_armazem
