#include "host/core/arquivos.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "host/plataforma/abridor.hpp"
#include "host/plataforma/caminhos.hpp"

namespace lumeno::arquivos {
namespace {

namespace fs = std::filesystem;

// Records what would have been handed to the desktop, and can refuse.
class AbridorGravador final : public plataforma::Abridor {
public:
    Status abrir_pasta(const fs::path& p) override {
        pastas.push_back(p);
        return falha.empty() ? sucesso() : Status(erro(falha));
    }
    Status abrir_endereco(const std::string& e) override {
        enderecos.push_back(e);
        return falha.empty() ? sucesso() : Status(erro(falha));
    }
    std::vector<fs::path> pastas;
    std::vector<std::string> enderecos;
    std::string falha;
};

std::string ler(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void gravar(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << bytes;
}

std::vector<std::string> conteudo_da_pasta(const fs::path& p) {
    std::vector<std::string> nomes;
    for (const auto& e : fs::directory_iterator(p)) nomes.push_back(e.path().filename().string());
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}

// Runs the writable-folder check in a child after `limitar` took away what the child may
// do (limits that must not reach the test process itself), and hands back the child's
// answer as JSON text ("falhou" for an error, empty if the child died first) and how it ended.
struct RespostaDoFilho {
    std::string saida;
    int estado = -1;
};

template <class Limitar>
RespostaDoFilho pasta_nao_gravavel_num_filho(Servicos& servicos, Limitar limitar) {
    RespostaDoFilho resposta;
    int tubo[2];
    if (::pipe(tubo) != 0) {
        ADD_FAILURE() << "pipe failed";
        return resposta;
    }
    pid_t filho = ::fork();
    if (filho < 0) {
        ADD_FAILURE() << "fork failed";
        ::close(tubo[0]);
        ::close(tubo[1]);
        return resposta;
    }
    if (filho == 0) {
        ::close(tubo[0]);
        limitar();
        Argumentos nada;
        auto r = pasta_nao_gravavel(nada, servicos);
        std::string saida = r.ok() ? r.valor().dump() : "falhou";
        (void)!::write(tubo[1], saida.data(), saida.size());
        ::_exit(0);
    }
    ::close(tubo[1]);
    char buf[512];
    ssize_t n;
    while ((n = ::read(tubo[0], buf, sizeof buf)) > 0) resposta.saida.append(buf, size_t(n));
    ::close(tubo[0]);
    ::waitpid(filho, &resposta.estado, 0);
    return resposta;
}

struct Arquivos : ::testing::Test {
    fs::path raiz;
    fs::path base;
    Servicos servicos;
    std::shared_ptr<AbridorGravador> abridor = std::make_shared<AbridorGravador>();

    void SetUp() override {
        char modelo[] = "/tmp/lumeno-arquivos-XXXXXX";
        raiz = ::mkdtemp(modelo);
        base = raiz / "pdv";
        fs::create_directories(base);
        usar_base(base);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(raiz, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(raiz, ec);
    }
    void usar_base(std::optional<fs::path> b) {
        servicos = Servicos{};
        servicos.gerir<plataforma::Caminhos>(plataforma::caminhos_fixos(b, b, raiz));
        servicos.gerir<plataforma::Abridor>(abridor);
        registrar(servicos);
    }
    Resultado<json> log(const std::string& data, const std::string& nome, const std::string& linha) {
        Argumentos a;
        a.por_texto("date", data);
        a.por_texto("name", nome);
        a.por_texto("line", linha);
        return append_log(a, servicos);
    }
    Resultado<json> gravar_conf(const std::string& conteudo) {
        Argumentos a;
        a.por_texto("content", conteudo);
        return write_conf_ini(a, servicos);
    }
    Resultado<json> url(const std::string& u) {
        Argumentos a;
        a.por_texto("url", u);
        return abrir_url(a, servicos);
    }
};

TEST_F(Arquivos, AppendLogAceitaSoNomesSimplesENadaCriaAoRecusar) {
    struct Caso {
        std::string data, nome;
        bool aceito;
    } casos[] = {
        {"2026-01-31", "geral", true},
        {"abcdef", "inicializacao", true},  // the date is not checked to be a date
        {"2026_01", "x-Y_9", true},
        {"2026-01-31", "geral.log", false},
        {"", "geral", false},
        {"2026-01-31", "", false},
        {"..", "geral", false},
        {"2026-01-31", "../conf", false},
        {"2026/01", "geral", false},
        {"2026-01-31", "a\\b", false},
        {"2026-01-31", "gera\xc3\xa7\xc3\xa3o", false},
        {"2026 01", "geral", false},
        {"2026-01-31", "geral\n", false},
    };
    for (const auto& c : casos) {
        fs::remove_all(base / "logs");
        auto r = log(c.data, c.nome, "linha");
        SCOPED_TRACE(c.data + " / " + c.nome);
        if (c.aceito) {
            ASSERT_TRUE(r.ok()) << r.texto_erro();
            EXPECT_EQ(r.valor(), json(nullptr));
            EXPECT_EQ(ler(base / "logs" / c.data / (c.nome + ".log")), "linha\n\n");
        } else {
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.texto_erro(), "data/nome de log inválidos");
            EXPECT_FALSE(fs::exists(base / "logs"));
        }
    }
    EXPECT_EQ(conteudo_da_pasta(raiz), std::vector<std::string>{"pdv"});
}

TEST_F(Arquivos, AppendLogAcrescentaCadaLinhaSeguidaDeUmaLinhaVazia) {
    ASSERT_TRUE(log("2026-01-31", "geral", "2026-01-31 10:00:00 | v1 | a | primeira").ok());
    ASSERT_TRUE(log("2026-01-31", "geral", "erro\n  em x").ok());
    ASSERT_TRUE(log("2026-01-31", "geral", "").ok());
    ASSERT_TRUE(log("2026-01-31", "requisicao", "outra").ok());
    EXPECT_EQ(ler(base / "logs" / "2026-01-31" / "geral.log"),
              "2026-01-31 10:00:00 | v1 | a | primeira\n\nerro\n  em x\n\n\n\n");
    EXPECT_EQ(ler(base / "logs" / "2026-01-31" / "requisicao.log"), "outra\n\n");
}

TEST_F(Arquivos, AppendLogRelataOErroDoSistemaQuandoNaoCriaAPasta) {
    gravar(base / "logs", "não é pasta");
    auto r = log("2026-01-31", "geral", "x");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.texto_erro(), "Not a directory (os error 20)");
}

TEST_F(Arquivos, SemPastaDoExecutavel) {
    usar_base(std::nullopt);
    Argumentos nada;
    auto r = read_conf_ini(nada, servicos);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valor(), json(nullptr));
    EXPECT_EQ(log("d", "n", "l").texto_erro(), "sem diretório do executável");
    EXPECT_EQ(gravar_conf("x").texto_erro(), "sem diretório do executável");
    EXPECT_EQ(abrir_pasta_logs(nada, servicos).texto_erro(), "sem diretório do executável");
    auto g = pasta_nao_gravavel(nada, servicos);
    ASSERT_TRUE(g.ok());
    EXPECT_EQ(g.valor(), json("sem diretório do executável"));
}

TEST_F(Arquivos, ReadConfIni) {
    Argumentos nada;
    // No file: a first run.
    auto r = read_conf_ini(nada, servicos);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valor(), json(nullptr));

    // BOM and CRLF come back exactly as on disk.
    const std::string com_bom = "\xef\xbb\xbf; Configura\xc3\xa7\xc3\xa3o\r\nTEF = Sim\r\n";
    gravar(base / "conf.ini", com_bom);
    r = read_conf_ini(nada, servicos);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valor(), json(com_bom));

    // Saved in a legacy code page: unreadable, not missing.
    gravar(base / "conf.ini", "; Configura\xe7\xe3o\nTEF=true\n");
    r = read_conf_ini(nada, servicos);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.texto_erro(), "stream did not contain valid UTF-8");

    fs::remove(base / "conf.ini");
    fs::create_directory(base / "conf.ini");
    r = read_conf_ini(nada, servicos);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.texto_erro(), "Is a directory (os error 21)");

    // A base folder that does not exist yet is a first run too.
    usar_base(raiz / "ainda-nao");
    r = read_conf_ini(nada, servicos);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valor(), json(nullptr));
}

TEST_F(Arquivos, WriteConfIniGravaOsBytesExatosEmUmaPastaCriadaSeFaltar) {
    usar_base(raiz / "a" / "b");
    const std::string texto = "; Configura\xc3\xa7\xc3\xa3o \xe2\x80\x94 x\nTEF=true\n";
    auto r = gravar_conf(texto);
    ASSERT_TRUE(r.ok()) << r.texto_erro();
    EXPECT_EQ(r.valor(), json(nullptr));
    EXPECT_EQ(ler(raiz / "a" / "b" / "conf.ini"), texto);

    // A shorter text replaces the whole file, leaving no tail of the old one.
    ASSERT_TRUE(gravar_conf("TEF=1").ok());
    EXPECT_EQ(ler(raiz / "a" / "b" / "conf.ini"), "TEF=1");
    ASSERT_TRUE(gravar_conf("").ok());
    EXPECT_EQ(fs::file_size(raiz / "a" / "b" / "conf.ini"), 0u);
    EXPECT_EQ(conteudo_da_pasta(raiz / "a" / "b"), std::vector<std::string>{"conf.ini"});
}

TEST_F(Arquivos, WriteConfIniMantemAsPermissoesDoArquivoSubstituido) {
    gravar(base / "conf.ini", "velho");
    fs::permissions(base / "conf.ini", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(gravar_conf("novo").ok());
    EXPECT_EQ(fs::status(base / "conf.ini").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(Arquivos, WriteConfIniRelataAFalhaENaoDeixaTemporario) {
    fs::create_directory(base / "conf.ini");
    auto r = gravar_conf("TEF=true\n");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.texto_erro(), "Is a directory (os error 21)");
    EXPECT_EQ(conteudo_da_pasta(base), std::vector<std::string>{"conf.ini"});

    gravar(raiz / "arquivo", "x");
    usar_base(raiz / "arquivo" / "pdv");
    EXPECT_EQ(gravar_conf("x").texto_erro(), "Not a directory (os error 20)");
}

// The writer is killed by the kernel in the middle of writing the new text (its file
// size limit is far below the text); the old file must still be whole.
TEST_F(Arquivos, WriteConfIniInterrompidoNoMeioDaGravacaoDeixaOArquivoAntigoInteiro) {
    const std::string antigo = "; antigo\nTEF=true\nIMPRESSORA_COLUNAS=42\n";
    gravar(base / "conf.ini", antigo);
    const std::string novo(256 * 1024, 'n');
    pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        rlimit limite{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limite);
        auto r = gravar_conf(novo);
        ::_exit(r.ok() ? 0 : 3);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFSIGNALED(estado)) << "the writer was expected to die mid-write";
    EXPECT_EQ(WTERMSIG(estado), SIGXFSZ);
    EXPECT_EQ(ler(base / "conf.ini"), antigo);

    // The killed write left its temporary file; the next start removes it and nothing else.
    std::vector<std::string> antes = conteudo_da_pasta(base);
    ASSERT_EQ(std::count_if(antes.begin(), antes.end(), [](auto& n) { return n.starts_with(".conf.ini."); }), 1);
    gravar(base / ".conf.ini.tmp", "outro");
    gravar(base / ".conf.ini.ABCDEFGHIJ.tmp", "outro");
    registrar(servicos);
    EXPECT_EQ(conteudo_da_pasta(base), (std::vector<std::string>{".conf.ini.ABCDEFGHIJ.tmp", ".conf.ini.tmp", "conf.ini"}));

    // The next write goes through and replaces it.
    ASSERT_TRUE(gravar_conf("TEF=false\n").ok());
    EXPECT_EQ(ler(base / "conf.ini"), "TEF=false\n");
}

TEST_F(Arquivos, PastaNaoGravavelEmPastaGravavelNaoDeixaArquivoDeTeste) {
    Argumentos nada;
    auto r = pasta_nao_gravavel(nada, servicos);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valor(), json(nullptr));
    EXPECT_TRUE(conteudo_da_pasta(base).empty());

    // A base folder that does not exist yet is created.
    usar_base(raiz / "nova" / "pdv");
    r = pasta_nao_gravavel(nada, servicos);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valor(), json(nullptr));
    EXPECT_TRUE(conteudo_da_pasta(raiz / "nova" / "pdv").empty());
}

TEST_F(Arquivos, PastaNaoGravavelRespondeOMotivoComoResultado) {
    Argumentos nada;
    // The folder cannot be created: a regular file stands in its path.
    gravar(raiz / "arquivo", "x");
    usar_base(raiz / "arquivo" / "pdv");
    auto r = pasta_nao_gravavel(nada, servicos);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valor(), json((raiz / "arquivo" / "pdv").string() + ": Not a directory (os error 20)"));

    // The folder exists but the test file cannot be written there: the path alone, and
    // what stood in the test file's place is left as it was.
    usar_base(base);
    fs::create_directory(base / ".zelvor-escrita-teste");
    r = pasta_nao_gravavel(nada, servicos);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valor(), json(base.string()));
    EXPECT_TRUE(fs::is_directory(base / ".zelvor-escrita-teste"));
}

// A read-only folder, seen by an ordinary user (root ignores permission bits, so the
// check runs in a child that gives its privileges away first).
TEST_F(Arquivos, PastaNaoGravavelEmPastaSomenteLeitura) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to switch to an ordinary user";
    fs::permissions(raiz, fs::perms::all);
    fs::permissions(base, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    auto [saida, estado] = pasta_nao_gravavel_num_filho(servicos, [] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(4);
    });
    ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    EXPECT_EQ(saida, json(base.string()).dump());
    EXPECT_TRUE(conteudo_da_pasta(base).empty());
}

// The test file is created but its byte cannot be written (here a file size limit of
// zero, as a full disk would do): the folder is reported and the empty file removed.
TEST_F(Arquivos, PastaNaoGravavelQuandoAEscritaFalhaRemoveOArquivoCriado) {
    auto resposta = pasta_nao_gravavel_num_filho(servicos, [] {
        ::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of killing
        rlimit limite{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &limite);
    });
    EXPECT_EQ(resposta.saida, json(base.string()).dump());
    EXPECT_TRUE(conteudo_da_pasta(base).empty());
}

TEST_F(Arquivos, AbrirUrlSoHttpEHttpsEEntregaOEnderecoSemMudanca) {
    struct Caso {
        std::string url;
        bool aceito;
    } casos[] = {
        {"https://", true},
        {"http://exemplo.com.br/a?b=1&c=2", true},
        {"https://exemplo.com/x\"&calc.exe;rm -rf ~|%PATH%^", true},
        {"HTTP://exemplo.com", false},
        {"Https://exemplo.com", false},
        {" https://exemplo.com", false},
        {"ftp://exemplo.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https:/exemplo.com", false},
        {"", false},
    };
    for (const auto& c : casos) {
        abridor->enderecos.clear();
        auto r = url(c.url);
        SCOPED_TRACE(c.url);
        if (c.aceito) {
            ASSERT_TRUE(r.ok());
            EXPECT_EQ(r.valor(), json(nullptr));
            EXPECT_EQ(abridor->enderecos, std::vector<std::string>{c.url});
        } else {
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.texto_erro(), "URL inválida (só http/https)");
            EXPECT_TRUE(abridor->enderecos.empty());
        }
    }
    abridor->falha = "Failed to find default application for URI scheme";
    EXPECT_EQ(url("https://x").texto_erro(), "Failed to find default application for URI scheme");
}

TEST_F(Arquivos, AbrirPastaLogsCriaAPastaEAEntregaAoDesktop) {
    Argumentos nada;
    auto r = abrir_pasta_logs(nada, servicos);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valor(), json(nullptr));
    EXPECT_TRUE(fs::is_directory(base / "logs"));
    EXPECT_EQ(abridor->pastas, std::vector<fs::path>{base / "logs"});

    abridor->falha = "sem gerenciador de arquivos";
    EXPECT_EQ(abrir_pasta_logs(nada, servicos).texto_erro(), "sem gerenciador de arquivos");

    fs::remove_all(base / "logs");
    gravar(base / "logs", "x");
    abridor->pastas.clear();
    EXPECT_EQ(abrir_pasta_logs(nada, servicos).texto_erro(), "Not a directory (os error 20)");
    EXPECT_TRUE(abridor->pastas.empty());
}

}  // namespace
}  // namespace lumeno::arquivos
