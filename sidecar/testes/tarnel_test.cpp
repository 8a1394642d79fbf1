#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "sidecar/biblioteca.hpp"
#include "sidecar/protocolo.hpp"
#include "sidecar/testes/executar.hpp"

namespace {

const std::string kOk = R"({"ok":true,"nome":"ACBrLibNFe Substituta","versao":"1.2.3"})";

std::string substituta(const std::string& variante) { return std::string(SUBSTITUTAS_DIR) + "/" + variante; }

std::string erro(const std::string& msg) { return R"({"ok":false,"erro":")" + msg + "\"}"; }

Execucao tarnel(const std::string& entrada, const std::string& acbr = substituta("normal")) {
    return executar(TARNEL_BIN, entrada, {{"ACBR_DIR", acbr}});
}

struct CasoProtocolo {
    const char* nome;
    std::string entrada;
    std::string saida;
};

TEST(Tarnel, ProtocoloDeLinhas) {
    const CasoProtocolo casos[] = {
        {"fim imediato", "", ""},
        {"só linhas em branco", "\n   \n\t\r\n", ""},
        {"um comando", "{\"cmd\":\"versao\"}\n", kOk + "\n"},
        {"última linha sem LF", "{\"cmd\":\"versao\"}", kOk + "\n"},
        {"dois comandos em volta de uma linha vazia", "{\"cmd\":\"versao\"}\n\n{\"cmd\":\"versao\"}\n",
         kOk + "\n" + kOk + "\n"},
        {"CRLF e brancos", "  \t{\"cmd\":\"versao\"}  \r\n", kOk + "\n"},
        {"espaço Unicode em volta", "\u00a0\u3000{\"cmd\":\"versao\"}\u2003\n", kOk + "\n"},
        {"membro a mais", "{\"cmd\":\"versao\",\"extra\":1}\n", kOk + "\n"},
        {"membro a mais antes", "{\"x\":[1,{\"y\":null}],\"cmd\":\"versao\"}\n", kOk + "\n"},
        {"escape no nome", "{\"cmd\":\"vers\\u0061o\"}\n", kOk + "\n"},
        {"maiúsculas", "{\"cmd\":\"VERSAO\"}\n",
         erro("comando inválido: unknown variant `VERSAO`, expected `versao` at line 1 column 15") + "\n"},
        {"objeto vazio", "{}\n", erro("comando inválido: missing field `cmd` at line 1 column 2") + "\n"},
        {"texto depois", "{\"cmd\":\"versao\"} x\n",
         erro("comando inválido: trailing characters at line 1 column 18") + "\n"},
        {"não é objeto", "[1,2]\n",
         erro("comando inválido: invalid type: sequence, expected internally tagged enum Comando at line 1 column 5") +
             "\n"},
        {"número", "5\n",
         erro("comando inválido: invalid type: integer `5`, expected internally tagged enum Comando at line 1 column 1") +
             "\n"},
        {"texto solto", "\"versao\"\n",
         erro("comando inválido: invalid type: string \\\"versao\\\", expected internally tagged enum Comando at line 1 "
              "column 8") +
             "\n"},
        {"cmd não é texto", "{\"cmd\":1}\n",
         erro("comando inválido: invalid type: integer `1`, expected variant identifier at line 1 column 8") + "\n"},
        {"cmd duas vezes", "{\"cmd\":\"versao\",\"cmd\":\"versao\"}\n",
         erro("comando inválido: duplicate field `cmd` at line 1 column 22") + "\n"},
        {"JSON quebrado", "{\"cmd\":\n", erro("comando inválido: EOF while parsing a value at line 1 column 7") + "\n"},
        {"chave sem aspas", "{cmd:1}\n", erro("comando inválido: key must be a string at line 1 column 2") + "\n"},
        {"lixo", "oi\n", erro("comando inválido: expected value at line 1 column 1") + "\n"},
        {"erro não para o laço", "{}\n{\"cmd\":\"versao\"}\n",
         erro("comando inválido: missing field `cmd` at line 1 column 2") + "\n" + kOk + "\n"},
        {"UTF-8 inválido encerra sem resposta", "{\"cmd\":\"versao\"}\n{\"cmd\":\"\xff\"}\n{\"cmd\":\"versao\"}\n",
         kOk + "\n"},
        {"UTF-8 inválido numa linha em branco encerra", "  \xc3\n{\"cmd\":\"versao\"}\n", ""},
        // Nesting is bounded: far too deep is an invalid command, the deepest allowed still runs.
        {"aninhamento de 50 mil listas", std::string(50000, '[') + "\n",
         erro("comando inválido: recursion limit exceeded at line 1 column 129") + "\n"},
        {"aninhamento de 50 mil objetos num membro", "{\"cmd\":\"versao\",\"x\":" + [] {
             std::string s;
             for (int i = 0; i < 50000; ++i) s += "{\"a\":";
             return s;
         }() + "\n",
         erro("comando inválido: recursion limit exceeded at line 1 column 656") + "\n"},
        {"128 níveis ainda respondem",
         "{\"x\":" + std::string(127, '[') + std::string(127, ']') + ",\"cmd\":\"versao\"}\n", kOk + "\n"},
    };
    for (const auto& c : casos) {
        auto r = tarnel(c.entrada);
        EXPECT_EQ(r.saida, c.saida) << c.nome;
        EXPECT_EQ(r.erros, "") << c.nome;
        EXPECT_EQ(r.codigo, 0) << c.nome;
    }
}

TEST(Tarnel, LeitorQueFoiEmboraEncerraComZero) {
    // Many commands with the output closed at once: writes fail, the loop ends quietly.
    std::string muitos;
    for (int i = 0; i < 2000; ++i) muitos += "{}\n";
    std::string cmd = std::string("sh -c '") + TARNEL_BIN + " >&- 2>/dev/null; echo $?' ";
    FILE* p = popen(("printf '{}\\n{}\\n' | " + cmd).c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[32] = {};
    ASSERT_NE(fgets(buf, sizeof buf, p), nullptr);
    pclose(p);
    EXPECT_STREQ(buf, "0\n");
}

struct CasoSonda {
    const char* variante;
    std::string resposta;
};

TEST(Tarnel, SondaDaBiblioteca) {
    const std::string rel = "nfe/linux-x64/libacbrnfe64.so";
    const CasoSonda casos[] = {
        {"normal", kOk},
        {"sem_opcionais", R"({"ok":true})"},
        {"sem_nome", R"({"ok":true,"versao":"1.2.3"})"},
        {"texto_falha", R"({"ok":true,"versao":"1.2.3"})"},
        {"inicializar_falha", erro("NFE_Inicializar devolveu -10")},
        {"tamanho_negativo", R"({"ok":true,"nome":"ACBrLibNFe Substituta","versao":""})"},
        {"tamanho_com_nul", R"({"ok":true,"nome":"ACBrLibNFe Substituta","versao":"1.2.3\u0000"})"},
        {"nao_existe", erro("biblioteca não encontrada em " + substituta("nao_existe") + "/" + rel)},
    };
    for (const auto& c : casos) {
        auto r = tarnel("{\"cmd\":\"versao\"}\n", substituta(c.variante));
        EXPECT_EQ(r.saida, c.resposta + "\n") << c.variante;
        EXPECT_EQ(r.erros, "") << c.variante;
    }
    // Above the buffer's room: the first 8192 bytes, the zero fill included.
    auto grande = tarnel("{\"cmd\":\"versao\"}\n", substituta("tamanho_grande"));
    std::string nuls;
    for (int i = 0; i < 8192 - 5; ++i) nuls += "\\u0000";
    EXPECT_EQ(grande.saida, R"({"ok":true,"nome":"ACBrLibNFe Substituta","versao":"1.2.3)" + nuls + "\"}\n");
}

TEST(Tarnel, CadaComandoTerminaAInstanciaQueIniciou) {
    auto marca = std::filesystem::temp_directory_path() / "tarnel-marca.txt";
    std::filesystem::remove(marca);
    auto r = executar(TARNEL_BIN, "{\"cmd\":\"versao\"}\n{\"cmd\":\"versao\"}\n",
                      {{"ACBR_DIR", substituta("normal")}, {"SUBSTITUTA_MARCA", marca.string()}});
    EXPECT_EQ(r.saida, kOk + "\n" + kOk + "\n");
    std::ifstream f(marca);
    std::string conteudo((std::istreambuf_iterator<char>(f)), {});
    EXPECT_EQ(conteudo, "finalizar 0\nfinalizar 0\n");
    std::filesystem::remove(marca);
}

TEST(Tarnel, ExportacaoObrigatoriaAusenteEBibliotecaInvalida) {
    auto r = tarnel("{\"cmd\":\"versao\"}\n", substituta("sem_finalizar"));
    EXPECT_EQ(r.saida.rfind(R"({"ok":false,"erro":"NFE_Finalizar ausente: dlsym failed: )", 0), 0u) << r.saida;

    auto dir = std::filesystem::temp_directory_path() / "tarnel-lib-invalida";
    std::filesystem::create_directories(dir / "nfe/linux-x64");
    std::ofstream(dir / "nfe/linux-x64/libacbrnfe64.so") << "não é uma biblioteca";
    auto inv = tarnel("{\"cmd\":\"versao\"}\n", dir.string());
    EXPECT_EQ(inv.saida.rfind(R"({"ok":false,"erro":"não foi possível carregar a lib: dlopen failed: )", 0), 0u)
        << inv.saida;
    std::filesystem::remove_all(dir);
}

TEST(Tarnel, PastaDaBiblioteca) {
    // Empty ACBR_DIR: relative to the current folder.
    auto vazio = executar(TARNEL_BIN, "{\"cmd\":\"versao\"}\n", {{"ACBR_DIR", ""}});
    EXPECT_EQ(vazio.saida, erro("biblioteca não encontrada em nfe/linux-x64/libacbrnfe64.so") + "\n");
    // Unset: acbr/ beside the executable.
    auto sem = executar(TARNEL_BIN, "{\"cmd\":\"versao\"}\n", {}, true);
    auto esperado = std::filesystem::path(TARNEL_BIN).parent_path() / "acbr";
    EXPECT_EQ(sem.saida, erro("biblioteca não encontrada em " + esperado.string() + "/nfe/linux-x64/libacbrnfe64.so") + "\n");
    // Not valid UTF-8: treated as unset.
    auto invalido = executar(TARNEL_BIN, "{\"cmd\":\"versao\"}\n", {{"ACBR_DIR", "/tmp/\xff"}});
    EXPECT_EQ(invalido.saida, sem.saida);
    // A base folder ending in a separator gets no second one.
    auto barra = tarnel("{\"cmd\":\"versao\"}\n", substituta("normal") + "/");
    EXPECT_EQ(barra.saida, kOk + "\n");
}

TEST(Tarnel, TextoDoBuffer) {
    struct Caso {
        std::string bytes;
        int tamanho;
        std::string texto;
    };
    const Caso casos[] = {
        {"  abc \t", 7, "abc"},
        {"abc", 0, ""},
        {"abc", -3, ""},
        {std::string("abc\0", 4), 4, std::string("abc\0", 4)},
        {"a\xff" "b", 3, "a\xEF\xBF\xBD" "b"},
        {"a\xe2\x82", 3, "a\xEF\xBF\xBD"},
        {"\xf0\x9f\x98\x80", 4, "\xf0\x9f\x98\x80"},
        {"\xed\xa0\x80", 3, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : casos) {
        std::vector<char> buf(tarnel::kTamanhoBuffer, 0);
        std::copy(c.bytes.begin(), c.bytes.end(), buf.begin());
        EXPECT_EQ(tarnel::texto_do_buffer(buf.data(), c.tamanho), c.texto) << c.bytes;
    }
}

TEST(Tarnel, SerializacaoDaResposta) {
    tarnel::Resposta r;
    r.ok = true;
    r.nome = "a\"b\\c\n\x01é";
    EXPECT_EQ(tarnel::serializar_resposta(r).value(), "{\"ok\":true,\"nome\":\"a\\\"b\\\\c\\n\\u0001é\"}");
    EXPECT_EQ(tarnel::resposta_reserva(), R"({"ok":false,"erro":"falha ao serializar a resposta"})");
}

}  // namespace
