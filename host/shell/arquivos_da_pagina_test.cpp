#include "host/shell/arquivos_da_pagina.hpp"

#include <gtest/gtest.h>

#include <set>

namespace lumeno::shell {
namespace {

TEST(ArquivosDaPagina, SoOsDadosDaPropriaPagina) {
    struct Caso {
        const char* endereco;
        const char* pagina;
        bool aceito;
    };
    const Caso casos[] = {
        {"blob:lumeno://localhost/5f0c-11", "lumeno://localhost/clientes", true},
        {"data:text/csv;charset=utf-8,a%3Bb", "lumeno://localhost/", true},
        // another page's data, even a blob the application made, once the view left the origin
        {"blob:lumeno://localhost/5f0c-11", "https://exemplo.com/", false},
        {"data:text/csv,a", "https://exemplo.com/", false},
        {"data:text/csv,a", "lumeno://localhost.evil/", false},
        // blobs of other origins and look-alike hosts
        {"blob:https://exemplo.com/5f0c-11", "lumeno://localhost/", false},
        {"blob:lumeno://localhost.evil/5f0c", "lumeno://localhost/", false},
        {"blob:lumeno://localhost:8080/5f0c", "lumeno://localhost/", false},
        // a network download, even from the application origin
        {"https://exemplo.com/planilha.csv", "lumeno://localhost/", false},
        {"lumeno://localhost/ativos/x.csv", "lumeno://localhost/", false},
        {"file:///etc/passwd", "lumeno://localhost/", false},
        {"", "lumeno://localhost/", false},
    };
    for (const auto& c : casos) EXPECT_EQ(download_da_pagina(c.endereco, c.pagina), c.aceito) << c.endereco << " em " << c.pagina;
}

TEST(ArquivosDaPagina, SoUmPdfDaPaginaSeMostraNumQuadroDentroDela) {
    using D = DestinoDosDados;
    struct Caso {
        bool principal;
        const char* endereco;
        const char* tipo;
        const char* pagina;
        D destino;
    };
    const char* app = "lumeno://localhost/checkout";
    const Caso casos[] = {
        // the print preview: the page's own PDF in a frame inside it
        {false, "blob:lumeno://localhost/5f0c-11#view=FitH", "application/pdf", app, D::mostrar},
        {false, "blob:lumeno://localhost/5f0c-11", "Application/PDF; charset=binary", app, D::mostrar},
        // the same PDF never replaces the application: it is saved
        {true, "blob:lumeno://localhost/5f0c-11", "application/pdf", app, D::baixar},
        // in a frame, anything else the page built is saved, never run or shown there
        {false, "blob:lumeno://localhost/5f0c-11", "text/html", app, D::baixar},
        {false, "blob:lumeno://localhost/5f0c-11", "", app, D::baixar},
        {false, "blob:lumeno://localhost/5f0c-11", "application/pdfx", app, D::baixar},
        {false, "data:application/pdf;base64,JVBERi0=", "application/pdf", app, D::baixar},
        {true, "data:text/csv,a", "text/csv", app, D::baixar},
        // data of another origin, or once the view left the application
        {false, "blob:https://videos.exemplo.com/5f0c", "application/pdf", app, D::recusar},
        {false, "blob:lumeno://localhost/5f0c-11", "application/pdf", "https://videos.exemplo.com/", D::recusar},
        {true, "https://exemplo.com/a.pdf", "application/pdf", app, D::recusar},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(destino_dos_dados(c.principal, c.endereco, c.tipo, c.pagina), c.destino)
            << (c.principal ? "principal " : "quadro ") << c.endereco << " " << c.tipo << " em " << c.pagina;
    }
}

TEST(ArquivosDaPagina, NomeQueNaoSaiDaPasta) {
    struct Caso {
        std::string sugerido;
        std::string nome;
    };
    const std::string longo(300, 'a');
    const Caso casos[] = {
        {"Vendas JOAO PEREIRA LIMA.csv", "Vendas JOAO PEREIRA LIMA.csv"},
        {"Contas em Aberto MARIA JOSÉ.csv", "Contas em Aberto MARIA JOSÉ.csv"},
        {"../../.bashrc", "_.._.bashrc"},
        {"/etc/cron.d/tarefa", "_etc_cron.d_tarefa"},
        {"..\\..\\Windows\\x.csv", "_.._Windows_x.csv"},
        {"..", "arquivo"},
        {"", "arquivo"},
        {"  . ", "arquivo"},
        {"a\nb\tc\x7f.csv", "abc.csv"},
        {"Vendas A/B: 1|2?.csv", "Vendas A_B_ 1_2_.csv"},
        {"relatorio.csv.", "relatorio.csv"},
        {longo + ".csv", std::string(176, 'a') + ".csv"},
    };
    for (const auto& c : casos) EXPECT_EQ(nome_seguro(c.sugerido), c.nome) << c.sugerido;
}

TEST(ArquivosDaPagina, CorteLongoNaoPartiCaractere) {
    std::string nome;
    for (int i = 0; i < 100; ++i) nome += "é";  // two bytes each
    const auto r = nome_seguro(nome + ".csv");
    EXPECT_LE(r.size(), 180u);
    EXPECT_EQ(r.substr(r.size() - 4), ".csv");
    // an even number of bytes before the extension: no half character
    EXPECT_EQ((r.size() - 4) % 2, 0u) << r;
}

TEST(ArquivosDaPagina, NomeLivreNuncaSobrescreve) {
    const std::filesystem::path pasta = "/tmp/x";
    std::set<std::string> existentes = {"/tmp/x/Vendas.csv", "/tmp/x/Vendas (1).csv", "/tmp/x/leia-me"};
    const auto reservar = [&](const std::filesystem::path& c) { return existentes.insert(c.string()).second; };
    EXPECT_EQ(reservar_nome_livre(pasta, "Vendas.csv", reservar), std::filesystem::path("/tmp/x/Vendas (2).csv"));
    EXPECT_EQ(reservar_nome_livre(pasta, "Vendas.csv", reservar), std::filesystem::path("/tmp/x/Vendas (3).csv"));
    EXPECT_EQ(reservar_nome_livre(pasta, "Novo.csv", reservar), std::filesystem::path("/tmp/x/Novo.csv"));
    EXPECT_EQ(reservar_nome_livre(pasta, "leia-me", reservar), std::filesystem::path("/tmp/x/leia-me (1)"));
    EXPECT_EQ(reservar_nome_livre(pasta, ".csv", reservar), std::filesystem::path("/tmp/x/.csv"));
    // a folder where nothing can be created gives no name, after a bounded number of tries
    int tentativas = 0;
    EXPECT_FALSE(reservar_nome_livre(pasta, "a.csv", [&](const std::filesystem::path&) { return ++tentativas, false; }));
    EXPECT_EQ(tentativas, 10000);
}

}  // namespace
}  // namespace lumeno::shell
