// The store commands where they meet Linux itself: links planted in the folders (which
// the tests make with symlink(2)) and the system's own error texts.
#include "host/imagens/comandos_teste.hpp"

namespace lumeno::imagens::teste_armazem {
namespace {

// Saving 'a.jpg' goes through 'a.jpg.parcial' in the same folder, so whatever already sits under
// that name is in the way of the write. The test covers both cases: a link and an ordinary
// leftover.
TEST_F(Armazem, UmParcialDeixadoParaTrasOuPlantadoNaoEhSeguido) {
    // A link planted under the partial name must not carry the write outside the folder.
    escrever(base() / "fora.txt", "intacto");
    fs::create_directories(produto("00000009"));
    fs::create_symlink(base() / "fora.txt", produto("00000009") / "a.jpg.parcial");
    // The leftover is longer than the one byte saved next, so reusing it without discarding its
    // content would leave a tail after "b".
    escrever(produto("00000009") / "b.jpg.parcial", "lixo de uma gravação interrompida, mais longo");

    ASSERT_TRUE(salvar(9, "a.jpg", {'n', 'o', 'v', 'o'}).ok());
    ASSERT_TRUE(salvar(9, "b.jpg", {'b'}).ok());
    EXPECT_EQ(conteudo(base() / "fora.txt"), "intacto");
    EXPECT_EQ(conteudo(produto("00000009") / "a.jpg"), "novo");
    // Reading "novo" back would also succeed through a link, so the final name is checked to be a
    // file of its own.
    EXPECT_FALSE(fs::is_symlink(produto("00000009") / "a.jpg"));
    EXPECT_EQ(conteudo(produto("00000009") / "b.jpg"), "b");
    // symlink_status looks at the link itself. A plain exists follows it, and would report a link
    // whose target is gone as absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(produto("00000009") / "a.jpg.parcial")));
    EXPECT_FALSE(fs::exists(produto("00000009") / "b.jpg.parcial"));
}

TEST_F(Armazem, ListarMostraSoArquivosComunsSemParciais) {
    const fs::path p = produto("00000004");
    escrever(p / "001_a.jpg", "1");
    // The listing drops names ending in the exact lower-case suffix, so this one stays, while
    // validar_nome_arquivo compares the suffix in any case.
    escrever(p / "x.PARCIAL", "2");
    escrever(p / "002_b.jpg.parcial", "3");
    escrever(p / ".parcial", "4");
    escrever(p / "sub" / "dentro.jpg", "5");
    escrever(base() / "alvo.jpg", "6");
    fs::create_symlink(base() / "alvo.jpg", p / "link.jpg");
    fs::create_directory_symlink(base(), p / "linkpasta");
    // Byte 0xFF never occurs in UTF-8, so this name can't be returned as text. The listing leaves
    // it out and still succeeds for the others.
    escrever(p / "nao\xff" "utf8.jpg", "7");
    EXPECT_EQ(listar(4), (std::vector<std::string>{"001_a.jpg", "x.PARCIAL"}));
}

// Links are tried at each level in turn: the file, the product folder, the logo folder and the img
// folder itself. A linked file gives the system's error, a linked folder the store's own refusal
// naming the path.
TEST_F(Armazem, LinksPlantadosNaoLevamParaForaDaBase) {
    escrever(base() / "fora" / "segredo.txt", "segredo");
    const std::string link_de_arquivo = "Too many levels of symbolic links (os error 40)";
    // A file of the store that is a link: read neither as a product image nor as the logo.
    escrever(produto("00000030") / "real.jpg", "r");
    fs::create_symlink(base() / "fora" / "segredo.txt", produto("00000030") / "a.jpg");
    EXPECT_EQ(ler(30, "a.jpg").texto_erro(), link_de_arquivo);
    // An ordinary file in the same folder still reads, so the refusal above is due to the link and
    // not to the folder. "r" is byte 0x72, "cg==" in Base64.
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
    // Error texts alone don't prove that nothing happened, so the outside folder is checked too:
    // the file is neither renamed nor removed, and no x.jpg appeared.
    EXPECT_EQ(conteudo(base() / "fora" / "segredo.txt"), "segredo");
    EXPECT_FALSE(fs::exists(base() / "fora" / "x.jpg"));

    // The logo folder, and the img folder itself, as links.
    fs::remove_all(base() / "img" / "empresa");
    // remove_all above deletes the old folder first, since a link can't be created over an
    // existing name.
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
    // Only "00000012" and "00000099" qualify. The others fail on length (two, nine and seven
    // characters), on the letter in "0000001a", or on the value 0, which is below the first valid
    // id.
    for (auto nome : {"00000012", "12", "000000012", "0000001a", "00000000", "empresa", "00000099"})
        fs::create_directories(produto(nome));
    // Well-formed names are not enough: 13 is a file and 14 a link to a real product folder, and
    // neither is reported.
    escrever(produto("00000013"), "arquivo");
    fs::create_directory_symlink(produto("00000012"), produto("00000014"));
    auto r = img_produtos_com_pasta({}, servicos);
    ASSERT_TRUE(r.ok()) << r.texto_erro();
    auto ids = r.valor().get<std::vector<std::int64_t>>();
    // Directory iteration has no guaranteed order, so the ids are sorted before comparing.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::int64_t>{12, 99}));
}

TEST_F(Armazem, RemoverProdutoLevaTudoMasNaoSegueLinks) {
    const fs::path p = produto("00000021");
    escrever(p / "a.jpg", "a");
    escrever(p / "sub" / "b.jpg", "b");
    escrever(base() / "fora" / "c.jpg", "c");
    // The recursive removal must delete this link as an entry of the folder. Descending through it
    // would take c.jpg, which lies outside the product.
    fs::create_directory_symlink(base() / "fora", p / "link");
    ASSERT_TRUE(img_remover_produto(args(21), servicos).ok());
    EXPECT_FALSE(fs::exists(p));
    EXPECT_EQ(conteudo(base() / "fora" / "c.jpg"), "c");
}

// Unlike removal, reading or renaming something absent is an error. Neither the product folder nor
// img exists here, and the text is the same as for a missing file.
TEST_F(Armazem, LerOQueNaoExisteEhErroDoSistema) {
    const std::string sem_arquivo = "No such file or directory (os error 2)";
    EXPECT_EQ(ler(1, "nada.jpg").texto_erro(), sem_arquivo);
    EXPECT_EQ(logo_ler({}, servicos).texto_erro(), sem_arquivo);
    EXPECT_EQ(renomear(1, "nada.jpg", "outro.jpg").texto_erro(), sem_arquivo);
}

}  // namespace
}  // namespace lumeno::imagens::teste_armazem
