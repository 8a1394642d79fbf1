// The store commands' test fixture: a fresh base folder registered as the program's.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "host/imagens/comandos.hpp"
#include "host/imagens/servidor_teste.hpp"
#include "host/plataforma/caminhos.hpp"

namespace lumeno::imagens::teste_armazem {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class Armazem : public ::testing::Test {
protected:
    void SetUp() override {
        // The same temporary folder is given for all three paths, so whichever one a command uses,
        // it stays inside the test's folder.
        servicos.gerir<plataforma::Caminhos>(plataforma::caminhos_fixos(base(), base(), base()));
        registrar(servicos);
    }
    const fs::path& base() const { return pasta.caminho(); }
    // Takes the folder name as text, so tests spell out the expected digits instead of relying on
    // the code under test to format the id.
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
        // A failure is reported without stopping, since ASSERT_TRUE can't be used in a function
        // that returns a value. The next line then falls back to an empty list instead of reading
        // a value that isn't there.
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
        // The temporary stream closes at the end of this statement, so the content is written out
        // before the test goes on.
        std::ofstream(p, std::ios::binary) << conteudo;
    }
    // A file that can't be opened reads as "", the same as an empty one.
    static std::string conteudo(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }

    // Declared before servicos, so it is destroyed after it.
    teste::PastaTemporaria pasta;
    Servicos servicos;
};

}  // namespace lumeno::imagens::teste_armazem
