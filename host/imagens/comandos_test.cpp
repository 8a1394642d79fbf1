// The store commands on a real folder: what is written where, what a listing shows,
// which calls count as done and which are errors.
#include "host/imagens/comandos.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "host/imagens/servidor_teste.hpp"
#include "host/plataforma/caminhos.hpp"

namespace lumeno::imagens {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class Armazem : public ::testing::Test {
protected:
    void SetUp() override {
        servicos.gerir<plataforma::Caminhos>(plataforma::caminhos_fixos(base(), base(), base()));
        registrar(servicos);
    }
    const fs::path& base() const { return pasta.caminho(); }
    fs::path produto(const std::string& nome) const { return base() / "img" / nome; }

    static Argumentos args(std::int64_t id, std::string arquivo = {}) {
        Argumentos a;
        a.por_inteiro("produtoId", id);
        a.por_texto("arquivo", std::move(arquivo));
        return a;
    }
    Resultado<json> salvar(std::int64_t id, const std::string& arquivo, Bytes bytes) {
        auto a = args(id, arquivo);
        a.por_bytes("bytes", std::move(bytes));
        return img_salvar(a, servicos);
    }
    Resultado<json> ler(std::int64_t id, const std::string& arquivo) { return img_ler(args(id, arquivo), servicos); }
    std::vector<std::string> listar(std::int64_t id) {
        auto r = img_listar(args(id), servicos);
        EXPECT_TRUE(r.ok()) << r.texto_erro();
        auto v = r.ok() ? r.valor().get<std::vector<std::string>>() : std::vector<std::string>{};
        std::sort(v.begin(), v.end());
        return v;
    }
    Resultado<json> renomear(std::int64_t id, const std::string& de, const std::string& para) {
        Argumentos a;
        a.por_inteiro("produtoId", id);
        a.por_texto("de", de);
        a.por_texto("para", para);
        return img_renomear(a, servicos);
    }
    static void escrever(const fs::path& p, const std::string& conteudo) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << conteudo;
    }
    static std::string conteudo(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }

    teste::PastaTemporaria pasta;
    Servicos servicos;
};

TEST_F(Armazem, SalvarCriaAPastaDeOitoDigitosSemDeixarParcial) {
    ASSERT_TRUE(salvar(7, "foto.jpg", {'a', 'b', 'c'}).ok());
    EXPECT_EQ(conteudo(produto("00000007") / "foto.jpg"), "abc");
    EXPECT_FALSE(fs::exists(produto("00000007") / "foto.jpg.parcial"));
    EXPECT_EQ(ler(7, "foto.jpg").valor(), "YWJj");

    ASSERT_TRUE(salvar(123456789, "x.png", {1}).ok());
    EXPECT_TRUE(fs::exists(produto("123456789") / "x.png"));
}

TEST_F(Armazem, SalvarDeNovoSubstituiEVazioLeComoTextoVazio) {
    ASSERT_TRUE(salvar(3, "a.jpg", Bytes(100, 'x')).ok());
    ASSERT_TRUE(salvar(3, "a.jpg", {0xFF, 0xD8}).ok());
    EXPECT_EQ(ler(3, "a.jpg").valor(), "/9g=");
    ASSERT_TRUE(salvar(3, "a.jpg", {}).ok());
    EXPECT_EQ(ler(3, "a.jpg").valor(), "");
}

TEST_F(Armazem, NomeComEspacosUsaONomeAparadoEmTudo) {
    ASSERT_TRUE(salvar(5, "  foto.jpg ", {'z'}).ok());
    EXPECT_EQ(listar(5), std::vector<std::string>{"foto.jpg"});
    EXPECT_EQ(ler(5, " foto.jpg").valor(), "eg==");
    ASSERT_TRUE(img_remover(args(5, "foto.jpg  "), servicos).ok());
    EXPECT_TRUE(listar(5).empty());
}

TEST_F(Armazem, UmParcialDeixadoParaTrasOuPlantadoNaoEhSeguido) {
    // A link planted under the partial name must not carry the write outside the folder.
    escrever(base() / "fora.txt", "intacto");
    fs::create_directories(produto("00000009"));
    fs::create_symlink(base() / "fora.txt", produto("00000009") / "a.jpg.parcial");
    escrever(produto("00000009") / "b.jpg.parcial", "lixo de uma gravação interrompida, mais longo");

    ASSERT_TRUE(salvar(9, "a.jpg", {'n', 'o', 'v', 'o'}).ok());
    ASSERT_TRUE(salvar(9, "b.jpg", {'b'}).ok());
    EXPECT_EQ(conteudo(base() / "fora.txt"), "intacto");
    EXPECT_EQ(conteudo(produto("00000009") / "a.jpg"), "novo");
    EXPECT_FALSE(fs::is_symlink(produto("00000009") / "a.jpg"));
    EXPECT_EQ(conteudo(produto("00000009") / "b.jpg"), "b");
    EXPECT_FALSE(fs::exists(fs::symlink_status(produto("00000009") / "a.jpg.parcial")));
    EXPECT_FALSE(fs::exists(produto("00000009") / "b.jpg.parcial"));
}

TEST_F(Armazem, ListarMostraSoArquivosComunsSemParciais) {
    const fs::path p = produto("00000004");
    escrever(p / "001_a.jpg", "1");
    escrever(p / "x.PARCIAL", "2");
    escrever(p / "002_b.jpg.parcial", "3");
    escrever(p / ".parcial", "4");
    escrever(p / "sub" / "dentro.jpg", "5");
    escrever(base() / "alvo.jpg", "6");
    fs::create_symlink(base() / "alvo.jpg", p / "link.jpg");
    fs::create_directory_symlink(base(), p / "linkpasta");
    escrever(p / "nao\xff" "utf8.jpg", "7");
    EXPECT_EQ(listar(4), (std::vector<std::string>{"001_a.jpg", "x.PARCIAL"}));
}

TEST_F(Armazem, ListarSemPastaEhVazio) { EXPECT_TRUE(listar(55).empty()); }

TEST_F(Armazem, UmNomeTerminadoEmParcialEhRecusadoENadaGrava) {
    EXPECT_EQ(salvar(6, "z.parcial", {'z'}).texto_erro(), R"(nome de arquivo recusado: "z.parcial")");
    EXPECT_FALSE(fs::exists(produto("00000006")));
    EXPECT_EQ(renomear(6, "z.jpg", "z.parcial").texto_erro(), R"(nome de arquivo recusado: "z.parcial")");
}

TEST_F(Armazem, LinksPlantadosNaoLevamParaForaDaBase) {
    escrever(base() / "fora" / "segredo.txt", "segredo");
    const std::string link_de_arquivo = "Too many levels of symbolic links (os error 40)";
    // A file of the store that is a link: read neither as a product image nor as the logo.
    escrever(produto("00000030") / "real.jpg", "r");
    fs::create_symlink(base() / "fora" / "segredo.txt", produto("00000030") / "a.jpg");
    EXPECT_EQ(ler(30, "a.jpg").texto_erro(), link_de_arquivo);
    EXPECT_EQ(ler(30, "real.jpg").valor(), "cg==");
    fs::create_directories(base() / "img" / "empresa");
    fs::create_symlink(base() / "fora" / "segredo.txt", base() / "img" / "empresa" / "logo");
    EXPECT_EQ(logo_ler({}, servicos).texto_erro(), link_de_arquivo);

    // A product folder that is a link: nothing read, listed or written through it.
    fs::create_directory_symlink(base() / "fora", produto("00000031"));
    const std::string recusada = "pasta de imagens recusada: " + produto("00000031").string() + " é um link";
    EXPECT_EQ(salvar(31, "x.jpg", {'x'}).texto_erro(), recusada);
    EXPECT_EQ(ler(31, "segredo.txt").texto_erro(), recusada);
    EXPECT_EQ(img_listar(args(31), servicos).texto_erro(), recusada);
    EXPECT_EQ(renomear(31, "segredo.txt", "y.txt").texto_erro(), recusada);
    EXPECT_EQ(img_remover(args(31, "segredo.txt"), servicos).texto_erro(), recusada);
    EXPECT_EQ(conteudo(base() / "fora" / "segredo.txt"), "segredo");
    EXPECT_FALSE(fs::exists(base() / "fora" / "x.jpg"));

    // The logo folder, and the img folder itself, as links.
    fs::remove_all(base() / "img" / "empresa");
    fs::create_directory_symlink(base() / "fora", base() / "img" / "empresa");
    EXPECT_EQ(logo_ler({}, servicos).texto_erro(),
              "pasta de imagens recusada: " + (base() / "img" / "empresa").string() + " é um link");
    fs::remove_all(base() / "img");
    fs::create_directory_symlink(base() / "fora", base() / "img");
    EXPECT_EQ(salvar(1, "x.jpg", {'x'}).texto_erro(),
              "pasta de imagens recusada: " + (base() / "img").string() + " é um link");
    EXPECT_FALSE(fs::exists(base() / "fora" / "00000001"));
}

TEST_F(Armazem, ProdutosComPastaSoPastasReaisDeOitoDigitos) {
    for (auto nome : {"00000012", "12", "000000012", "0000001a", "00000000", "empresa", "00000099"})
        fs::create_directories(produto(nome));
    escrever(produto("00000013"), "arquivo");
    fs::create_directory_symlink(produto("00000012"), produto("00000014"));
    auto r = img_produtos_com_pasta({}, servicos);
    ASSERT_TRUE(r.ok()) << r.texto_erro();
    auto ids = r.valor().get<std::vector<std::int64_t>>();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::int64_t>{12, 99}));
}

TEST_F(Armazem, ProdutosComPastaSemImgEhVazio) {
    auto r = img_produtos_com_pasta({}, servicos);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valor(), json::array());
}

TEST_F(Armazem, RemoverOQueNaoExisteContaComoFeito) {
    auto a = img_remover(args(8, "nada.jpg"), servicos);
    EXPECT_TRUE(a.ok()) << a.texto_erro();
    auto b = img_remover_produto(args(8), servicos);
    EXPECT_TRUE(b.ok()) << b.texto_erro();
    EXPECT_FALSE(fs::exists(base() / "img"));  // removing creates nothing
}

TEST_F(Armazem, RemoverProdutoLevaTudoMasNaoSegueLinks) {
    const fs::path p = produto("00000021");
    escrever(p / "a.jpg", "a");
    escrever(p / "sub" / "b.jpg", "b");
    escrever(base() / "fora" / "c.jpg", "c");
    fs::create_directory_symlink(base() / "fora", p / "link");
    ASSERT_TRUE(img_remover_produto(args(21), servicos).ok());
    EXPECT_FALSE(fs::exists(p));
    EXPECT_EQ(conteudo(base() / "fora" / "c.jpg"), "c");
}

TEST_F(Armazem, LerOQueNaoExisteEhErroDoSistema) {
    const std::string sem_arquivo = "No such file or directory (os error 2)";
    EXPECT_EQ(ler(1, "nada.jpg").texto_erro(), sem_arquivo);
    EXPECT_EQ(logo_ler({}, servicos).texto_erro(), sem_arquivo);
    EXPECT_EQ(renomear(1, "nada.jpg", "outro.jpg").texto_erro(), sem_arquivo);
}

TEST_F(Armazem, LogoVazioLeComoTextoVazio) {
    escrever(base() / "img" / "empresa" / "logo", "");
    auto r = logo_ler({}, servicos);
    ASSERT_TRUE(r.ok()) << r.texto_erro();
    EXPECT_EQ(r.valor(), "");
    escrever(base() / "img" / "empresa" / "logo", "\x89PNG");
    EXPECT_EQ(logo_ler({}, servicos).valor(), "iVBORw==");
}

TEST_F(Armazem, RenomearSubstituiODestino) {
    ASSERT_TRUE(salvar(2, "002_a.jpg", {'n'}).ok());
    ASSERT_TRUE(salvar(2, "001_a.jpg", {'v'}).ok());
    ASSERT_TRUE(renomear(2, " 002_a.jpg", "001_a.jpg ").ok());
    EXPECT_EQ(listar(2), std::vector<std::string>{"001_a.jpg"});
    EXPECT_EQ(ler(2, "001_a.jpg").valor(), "bg==");
}

TEST_F(Armazem, IdAbaixoDeUmRecusadoEmCadaComando) {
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
    EXPECT_EQ(renomear(0, "a:b", "c/d").texto_erro(), R"(nome de arquivo recusado: "a:b")");
    EXPECT_EQ(renomear(0, "a.jpg", "c/d").texto_erro(), R"(nome de arquivo recusado: "c/d")");
    EXPECT_EQ(renomear(0, "a.jpg", "b.jpg").texto_erro(), "produto_id inválido: 0");
}

TEST_F(Armazem, SemPastaDoExecutavel) {
    Servicos sem;
    sem.gerir<plataforma::Caminhos>(plataforma::caminhos_fixos(std::nullopt, std::nullopt, base()));
    const std::string texto = "sem diretório do executável";
    EXPECT_EQ(img_listar(args(1), sem).texto_erro(), texto);
    EXPECT_EQ(img_produtos_com_pasta({}, sem).texto_erro(), texto);
    EXPECT_EQ(logo_ler({}, sem).texto_erro(), texto);
    EXPECT_EQ(img_listar(args(0), sem).texto_erro(), "produto_id inválido: 0");
}

TEST_F(Armazem, GravacoesSimultaneasDoMesmoNomeTerminamComUmArquivoInteiro) {
    // Big enough that interleaved writers would mix or truncate each other's file.
    constexpr int escritores = 8;
    std::vector<Bytes> corpos;
    for (int i = 0; i < escritores; ++i) corpos.emplace_back(1 << 20, static_cast<std::uint8_t>('A' + i));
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
    EXPECT_EQ(std::count(final.begin(), final.end(), final[0]), static_cast<std::ptrdiff_t>(final.size()));
    EXPECT_EQ(listar(11), std::vector<std::string>{"mesmo.jpg"});
    EXPECT_FALSE(fs::exists(produto("00000011") / "mesmo.jpg.parcial"));
}

}  // namespace
}  // namespace lumeno::imagens
