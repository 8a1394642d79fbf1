// The update flow against an update server on 127.0.0.1 started by the test. Packages are
// built here (a small ustar writer, gzip by zlib, and one by GNU tar) and signed with
// Debian's minisign tool and the test key in host/seguranca/testes.
#include "host/shell/atualizador.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "host/core/emissor.hpp"
#include "host/core/processo.hpp"
#include "host/seguranca/cripto.hpp"
#include "host/shell/baixador_https.hpp"
#include "host/shell/pacote_linux.hpp"
#include "host/shell/versao_semantica.hpp"

namespace lumeno::atualizador {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The build passes this folder in as a macro. It holds the test key pair (chave.key, chave.pub)
// and ready-made signature files.
const std::string kFixtures = LUMENO_FIXTURES_MINISIGN;

// A file that can't be opened reads as an empty string, so a missing file shows up as a content
// mismatch in the comparisons below.
std::string ler_arquivo(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
// Creates the parent folders and replaces an existing file. The stream is a temporary, so the file
// is flushed and closed before the function returns.
void gravar(const fs::path& p, const std::string& conteudo) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << conteudo;
}

// ---- a loopback HTTP server answering fixed paths ----
class Servidor {
public:
    struct Resposta {
        int status = 200;
        std::string corpo;
        // Pasted into the header block as it stands, so each line given here must end in \r\n.
        std::string extra;  // more header lines
    };
    // Binds to port 0 so the system picks a free port, then reads it back with getsockname for
    // base(). The thread starts last, in the body, when all members, including those declared
    // after thread_, are already constructed.
    Servidor() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int um = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        socklen_t n = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        porta_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { servir(); });
    }
    // The thread is normally blocked in accept. shutdown makes that call fail, so servir returns;
    // without it the join could wait forever.
    ~Servidor() {
        parar_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(porta_); }
    // A second call for the same path replaces the answer, which lets a test change the server's
    // behaviour between commands. The lock is needed because the server thread reads the map.
    void por(const std::string& caminho, Resposta r) {
        std::lock_guard<std::mutex> l(m_);
        rotas_[caminho] = std::move(r);
    }
    // Counts unknown paths too; a path that was never requested gives 0, because operator[]
    // inserts a zero.
    int pedidos(const std::string& caminho) {
        std::lock_guard<std::mutex> l(m_);
        return contagem_[caminho];
    }

private:
    // Handles one connection at a time and one request per connection, which is why each answer
    // carries "Connection: close".
    void servir() {
        while (!parar_) {
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            std::string pedido;
            char buf[4096];
            // A request may arrive in several pieces, so reading goes on until the blank line that
            // ends the headers. A request body is not read.
            while (pedido.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                pedido.append(buf, size_t(n));
            }
            // Offset 4 skips "GET ". In "GET /beta/latest.json HTTP/1.1" the next space is at 21,
            // so 21 - 4 = 17 characters are taken. Only GET requests fit this.
            std::string caminho = pedido.substr(4, pedido.find(' ', 4) - 4);
            Resposta r{404, "", ""};
            {
                std::lock_guard<std::mutex> l(m_);
                ++contagem_[caminho];
                // Copies the answer under the lock, so sending runs without it and por can replace
                // the route meanwhile. An unregistered path keeps the 404.
                if (rotas_.count(caminho)) r = rotas_[caminho];
            }
            std::string texto = "HTTP/1.1 " + std::to_string(r.status) + " X\r\nConnection: close\r\n" + r.extra;
            // A 204 answer has no body and must not carry Content-Length. For the rest the length
            // follows the stored body, so a shortened package still arrives as a complete HTTP
            // answer.
            if (r.status != 204) texto += "Content-Length: " + std::to_string(r.corpo.size()) + "\r\n";
            texto += "\r\n" + r.corpo;
            ::send(c, texto.data(), texto.size(), MSG_NOSIGNAL);
            ::close(c);
        }
    }
    int fd_ = -1;
    int porta_ = 0;
    std::atomic<bool> parar_{false};
    std::thread thread_;
    std::mutex m_;
    std::map<std::string, Resposta> rotas_;
    std::map<std::string, int> contagem_;
};

// ---- packages ----
struct Entrada {
    std::string nome;
    std::string conteudo;
    // The ustar type flag: '0' file, '1' hard link, '2' symbolic link, '5' folder, '6' FIFO. The
    // tests fill this struct by position, so the field order matters.
    char tipo = '0';
    unsigned modo = 0644;
    // Link target, used by types '1' and '2'.
    std::string ligacao = {};
};

// Writes one 512-byte header per entry, then the content padded to a full block. Names are not
// checked or normalised, so the tests can build entries with "..", absolute paths or backslashes.
std::string tar(const std::vector<Entrada>& entradas) {
    std::string t;
    for (const auto& e : entradas) {
        // Starting from zeros supplies the padding of each field that is not filled. Names and
        // link targets longer than 100 bytes are cut.
        char h[512] = {0};
        std::strncpy(h, e.nome.c_str(), 100);
        std::snprintf(h + 100, 8, "%07o", e.modo);
        std::snprintf(h + 108, 8, "%07o", 0);
        std::snprintf(h + 116, 8, "%07o", 0);
        // Numbers in the header are octal text with leading zeros: 200013 bytes becomes
        // "00000606515".
        std::snprintf(h + 124, 12, "%011lo", static_cast<unsigned long>(e.conteudo.size()));
        std::snprintf(h + 136, 12, "%011o", 0);
        // The checksum is defined as the sum of the header with its own field read as eight
        // spaces, so they must be in place before summing.
        std::memset(h + 148, ' ', 8);
        h[156] = e.tipo;
        std::strncpy(h + 157, e.ligacao.c_str(), 100);
        // The literal is split on purpose: joined, "\000" would be read as a single octal escape
        // and the version digits "00" would be lost.
        std::memcpy(h + 257, "ustar\0" "00", 8);
        unsigned soma = 0;
        // The bytes must be added as unsigned; with a signed char, an accented letter in a name
        // would lower the sum.
        for (unsigned char c : h) soma += c;
        // Writes six digits and a NUL, leaving the eighth byte as the space set above. The largest
        // possible sum, 512 * 255 = 130560, is 377000 in octal and still fits.
        std::snprintf(h + 148, 8, "%06o", soma);
        t.append(h, 512);
        t += e.conteudo;
        // The outer modulo avoids an extra block when the size is already a multiple of 512: 1
        // byte gets 511 of padding, 512 bytes or an empty entry get none.
        t.append((512 - e.conteudo.size() % 512) % 512, '\0');
    }
    // Two zero blocks mark the end of the archive.
    t.append(1024, '\0');
    return t;
}

// Compresses in memory with one deflate call. Adding 16 to the window bits selects a gzip wrapper
// instead of a zlib one.
std::string gzip(const std::string& dados) {
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case size for this stream, so a single Z_FINISH call has room
    // to complete; the string is then cut to the bytes written.
    std::string saida(deflateBound(&z, dados.size()) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data()));
    z.avail_in = static_cast<uInt>(dados.size());
    z.next_out = reinterpret_cast<Bytef*>(saida.data());
    z.avail_out = static_cast<uInt>(saida.size());
    deflate(&z, Z_FINISH);
    saida.resize(z.total_out);
    deflateEnd(&z);
    return saida;
}

// Signs with Debian's minisign and the test key; legado selects the non-prehashed form.
std::string assinar(const fs::path& pasta, const std::string& dados, bool legado = false) {
    // The working files go into the folder given. The tests pass raiz, not programa, so they don't
    // upset the file count in esperar_dados_intactos.
    const fs::path arq = pasta / "assinar.bin", sig = pasta / "assinar.bin.minisig";
    gravar(arq, dados);
    // Without this, a failed signing would return the signature of the previous call. Now it
    // returns an empty string.
    fs::remove(sig);
    const std::string cmd = "minisign -S -q " + std::string(legado ? "-l " : "") + "-s '" + kFixtures +
                            "/chave.key' -m '" + arq.string() + "' -x '" + sig.string() + "' -t 'pacote de teste' </dev/null";
    // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns a string.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "minisign is needed (scripts/instalar)";
    return ler_arquivo(sig);
}

// Stands in for the real emitter and keeps events in the order they were sent. Tests read eventos
// directly once chamar has returned.
class EmissorGravador final : public Emissor {
public:
    void emitir(const std::string& nome, const json& carga) override {
        std::lock_guard<std::mutex> l(m);
        eventos.emplace_back(nome, carga);
    }
    std::mutex m;
    std::vector<std::pair<std::string, json>> eventos;
};

// Counts restart requests instead of carrying them out, so the test process survives the command.
class ReinicioGravado final : public ControleDoProcesso {
public:
    void reiniciar() override { ++vezes; }
    int vezes = 0;
};

// Runs each task on the calling thread before returning and ignores the lane. This makes the
// asynchronous updater commands complete inside chamar.
class ExecutorImediato final : public Executor {
public:
    void em_segundo_plano(Faixa, std::function<void()> t) override { t(); }
    void no_laco(std::function<void()> t) override { t(); }
};

struct Fluxo : ::testing::Test {
    // The process id and test name keep runs in parallel apart. programa is built from this
    // member, so it must be declared first.
    fs::path raiz = fs::temp_directory_path() / ("lumeno-atualizador-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path programa = raiz / "programa";
    Servidor servidor;
    Servicos servicos;
    ExecutorImediato executor;
    std::shared_ptr<EmissorGravador> emissor = std::make_shared<EmissorGravador>();
    std::shared_ptr<ReinicioGravado> reinicio = std::make_shared<ReinicioGravado>();
    // Declared after servicos and executor, which it is built with, so it is destroyed before
    // them.
    std::unique_ptr<Despachante> despachante;
    // Content and modification time of each data file at the start. The time also reveals a file
    // rewritten with the same content.
    std::map<fs::path, std::pair<std::string, fs::file_time_type>> dados_do_terminal;

    void SetUp() override {
        fs::remove_all(raiz);
        gravar(programa / "lumeno", "programa antigo");
        gravar(programa / "recursos/bin/tarnel", "companheiro antigo");
        for (const char* p : {"conf.ini", "db/data.db", "img/17/foto.jpg", "img/empresa/logo.png", "logs/2024-05-01/geral"})
            gravar(programa / p, std::string("dado do terminal: ") + p);
        // Records everything except the two program files an update may replace, which leaves five
        // data files.
        for (auto& e : fs::recursive_directory_iterator(programa))
            if (e.is_regular_file() && e.path().filename() != "lumeno" && e.path().filename() != "tarnel")
                dados_do_terminal[e.path()] = {ler_arquivo(e.path()), fs::last_write_time(e.path())};

        AjustesDoAtualizador a;
        a.endpoint = servidor.base() + "/beta/latest.json";
        a.chave_publica = seguranca::base64(seguranca::bytes_de(ler_arquivo(kFixtures + "/chave.pub")));
        a.versao_atual = "1.26.818-beta.1";
        a.plataforma = "linux-x86_64";
        a.pasta_do_programa = programa;
        // The test server speaks plain http on loopback, which is refused without this setting.
        a.http_local = true;
        // Must come before registrar, which would otherwise build an updater from the program's
        // own settings instead of these.
        servicos.gerir<Atualizador>(std::make_shared<Atualizador>(a));
        servicos.gerir<Emissor>(emissor);
        servicos.gerir<ControleDoProcesso>(reinicio);
        despachante = std::make_unique<Despachante>(servicos, executor,
                                                    std::set<std::string>{"updater|check", "updater|download", "updater|install",
                                                                          "updater|download_and_install", "process|restart"});
        registrar(*despachante);
    }
    void TearDown() override { fs::remove_all(raiz); }

    // The callback writes to a local variable by reference. That holds only because
    // ExecutorImediato answers before the call returns; a deferred executor would leave r at its
    // default and the reference dangling.
    Resposta chamar(const std::string& nome) {
        Resposta r;
        despachante->chamar("plugin:" + nome, Carga{}, [&](Resposta x) { r = std::move(x); });
        return r;
    }
    // Serves the package and a manifest pointing at it. The signature is sent as base64 of the
    // whole signature text; plano puts url and signature at the top level instead of under
    // "platforms". The nested form also lists a Windows entry, so the updater has to pick its own
    // platform.
    void publicar(const std::string& versao, const std::string& pacote, const std::string& assinatura, bool plano = false) {
        servidor.por("/pacote.tar.gz", {200, pacote, ""});
        json destino = {{"url", servidor.base() + "/pacote.tar.gz"}, {"signature", seguranca::base64(seguranca::bytes_de(assinatura))}};
        json m = {{"version", versao}, {"notes", "Correções"}, {"pub_date", "2025-01-02T03:04:05Z"}};
        if (plano) m.update(destino);
        else m["platforms"] = {{"windows-x86_64", {{"url", "https://x.invalid/a.exe"}, {"signature", "x"}}}, {"linux-x86_64", destino}};
        servidor.por("/beta/latest.json", {200, m.dump(), "Content-Type: application/json\r\n"});
    }
    // Checks the data files one by one, then counts regular files to catch leftovers.
    void esperar_dados_intactos() {
        for (const auto& [p, v] : dados_do_terminal) {
            EXPECT_EQ(ler_arquivo(p), v.first) << p;
            EXPECT_EQ(fs::last_write_time(p), v.second) << p;
        }
        std::size_t arquivos = 0;
        for (auto& e : fs::recursive_directory_iterator(programa))
            if (e.is_regular_file()) ++arquivos;
        // The 2 are lumeno and tarnel; LEIA.txt exists only after pacote_bom is installed. That
        // makes 5 + 2 = 7 files before and 8 after.
        EXPECT_EQ(arquivos, dados_do_terminal.size() + 2 + (fs::exists(programa / "LEIA.txt") ? 1 : 0))
            << "a temporary file was left behind";
    }
    // Covers an existing folder, two replaced executables, and a new file whose "./" prefix must
    // be dropped. The long run of 'N' makes the content span many tar blocks.
    std::string pacote_bom() {
        return gzip(tar({{"recursos/", "", '5', 0755},
                         {"lumeno", std::string(200000, 'N') + "programa novo", '0', 0755},
                         {"recursos/bin/tarnel", "companheiro novo", '0', 0755},
                         {"./LEIA.txt", "novidades", '0', 0644}}));
    }
};

TEST(VersaoSemantica, Precedencia) {
    // Each pair is lower, then higher. Numeric parts compare as numbers (beta.2 below beta.11,
    // though text order says otherwise), numbers rank below words, and a longer list ranks above
    // its own prefix.
    const std::pair<const char*, const char*> menor_maior[] = {
        {"1.26.818-beta.1", "1.26.818"},        {"1.26.818-beta.1", "1.26.818-beta.2"},
        {"1.26.818-beta.1", "1.26.818-beta.1.1"}, {"1.26.818-alpha.9", "1.26.818-beta.1"},
        {"1.26.818-beta.2", "1.26.818-beta.11"}, {"1.26.818-beta.1", "1.26.819-alpha"},
        {"1.26.818", "1.27.0"},                  {"1.9.0", "1.10.0"},
        {"1.0.0-1", "1.0.0-a"},                  {"1.26.818-beta", "1.26.818-beta.1"},
    };
    for (const auto& [a, b] : menor_maior) {
        auto va = ler_versao(a), vb = ler_versao(b);
        ASSERT_TRUE(va && vb) << a << " " << b;
        EXPECT_LT(comparar_versoes(*va, *vb), 0) << a << " < " << b;
        EXPECT_GT(comparar_versoes(*vb, *va), 0) << b << " > " << a;
    }
    // Build metadata after "+" doesn't count in the comparison, and a leading "v" is accepted.
    EXPECT_EQ(comparar_versoes(*ler_versao("1.26.818-beta.1+abc"), *ler_versao("v1.26.818-beta.1")), 0);
    // Rejected forms include too few or too many numbers, leading zeros, empty identifiers and
    // non-ASCII letters.
    for (const char* ruim : {"", "1.26", "1.26.818.0", "01.2.3", "1.2.3-", "1.2.3-beta..1", "1.2.3-01", "1.2.x", "1.2.3-ação"})
        EXPECT_FALSE(ler_versao(ruim)) << ruim;
}

TEST(Manifesto, FormasEErros) {
    const std::string v = "1.26.818-beta.1", p = "linux-x86_64";
    const json alvo = {{"url", "https://a/p.tar.gz"}, {"signature", "c2ln"}};
    auto aninhado = json{{"version", "1.26.819"}, {"platforms", {{p, alvo}}}}.dump();
    auto plano = json{{"version", "1.26.819"}, {"url", "https://a/p.tar.gz"}, {"signature", "c2ln"}}.dump();
    ASSERT_TRUE(ler_manifesto(200, aninhado, v, p).ok());
    EXPECT_EQ(ler_manifesto(200, aninhado, v, p).valor()->url, "https://a/p.tar.gz");
    EXPECT_EQ(ler_manifesto(200, plano, v, p).valor()->assinatura, "c2ln");
    EXPECT_FALSE(ler_manifesto(204, "", v, p).valor().has_value());
    // The same version is a successful answer holding no update, not an error.
    EXPECT_FALSE(ler_manifesto(200, json{{"version", v}, {"url", "x"}, {"signature", "y"}}.dump(), v, p).valor());
    // These must be errors rather than "no update": a bad status even with a good body, invalid
    // JSON, an incomplete version, a newer version without this platform, and a missing signature.
    const std::pair<long, std::string> falhas[] = {
        {500, aninhado},
        {404, ""},
        {200, "não é json"},
        {200, json{{"version", "2"}, {"url", "x"}, {"signature", "y"}}.dump()},
        {200, json{{"version", "1.27.0"}, {"platforms", {{"windows-x86_64", alvo}}}}.dump()},
        {200, json{{"version", "1.27.0"}, {"url", "x"}}.dump()},
    };
    for (const auto& [status, corpo] : falhas) EXPECT_FALSE(ler_manifesto(status, corpo, v, p).ok()) << status << corpo;
}

TEST(Endereco, SoHttpsOuHttpLocal) {
    // Address, whether local http is allowed, and the expected verdict. "127.0.0.1.exemplo.com"
    // begins like loopback but is another host, so a prefix comparison would not do.
    const std::tuple<const char*, bool, bool> casos[] = {
        {"https://atualiza.exemplo.com.br/beta/latest.json", false, true},
        {"http://atualiza.exemplo.com.br/beta/latest.json", true, false},
        {"http://127.0.0.1:8791/beta/latest.json", true, true},
        {"http://127.0.0.1:8791/beta/latest.json", false, false},
        {"http://localhost/x", true, true},
        {"http://[::1]:80/x", true, true},
        {"http://127.0.0.1.exemplo.com/x", true, false},
        {"ftp://127.0.0.1/x", true, false},
        {"file:///etc/passwd", true, false},
        {"não é endereço", true, false},
    };
    for (const auto& [url, local, ok] : casos) EXPECT_EQ(endereco_permitido(url, local).ok(), ok) << url;
}

TEST_F(Fluxo, SemAtualizacao) {
    // No content, the same version, a lower patch number, and a lower pre-release (alpha.3 is
    // below beta.1).
    const std::pair<int, std::string> casos[] = {
        {204, ""},
        {200, json{{"version", "1.26.818-beta.1"}, {"url", "x"}, {"signature", "y"}}.dump()},
        {200, json{{"version", "1.26.817"}, {"url", "x"}, {"signature", "y"}}.dump()},
        {200, json{{"version", "1.26.818-alpha.3"}, {"url", "x"}, {"signature", "y"}}.dump()},
    };
    for (const auto& [status, corpo] : casos) {
        servidor.por("/beta/latest.json", {status, corpo, ""});
        Resposta r = chamar("updater|check");
        ASSERT_TRUE(r.ok) << r.valor;
        EXPECT_TRUE(r.valor.is_null()) << corpo;
    }
    // With no update found by a check, there is nothing to download or install.
    EXPECT_FALSE(chamar("updater|download").ok);
    EXPECT_FALSE(chamar("updater|install").ok);
    esperar_dados_intactos();
}

TEST_F(Fluxo, DisponivelBaixaComProgressoInstalaEReinicia) {
    const std::string pacote = pacote_bom();
    publicar("1.26.819", pacote, assinar(raiz, pacote));
    Resposta c = chamar("updater|check");
    ASSERT_TRUE(c.ok) << c.valor;
    EXPECT_EQ(c.valor, (json{{"version", "1.26.819"}, {"currentVersion", "1.26.818-beta.1"}, {"body", "Correções"},
                             {"date", "2025-01-02T03:04:05Z"}}));
    Resposta d = chamar("updater|download");
    ASSERT_TRUE(d.ok) << d.valor;
    // At least Started, one Progress and Finished; stopping here also avoids misleading results
    // from the loop below.
    ASSERT_GE(emissor->eventos.size(), 3u);
    std::uint64_t soma = 0;
    for (std::size_t i = 0; i < emissor->eventos.size(); ++i) {
        const auto& [nome, e] = emissor->eventos[i];
        EXPECT_EQ(nome, "updater://download");
        if (i == 0) EXPECT_EQ(e, (json{{"event", "Started"}, {"data", {{"contentLength", pacote.size()}}}}));
        else if (i + 1 == emissor->eventos.size()) EXPECT_EQ(e, (json{{"event", "Finished"}}));
        else soma += e.at("data").at("chunkLength").get<std::uint64_t>();
    }
    EXPECT_EQ(soma, pacote.size());
    EXPECT_EQ(ler_arquivo(programa / "lumeno"), "programa antigo");  // nothing replaced before install

    Resposta i = chamar("updater|install");
    ASSERT_TRUE(i.ok) << i.valor;
    EXPECT_EQ(ler_arquivo(programa / "lumeno"), std::string(200000, 'N') + "programa novo");
    EXPECT_EQ(ler_arquivo(programa / "recursos/bin/tarnel"), "companheiro novo");
    EXPECT_EQ(ler_arquivo(programa / "LEIA.txt"), "novidades");
    EXPECT_TRUE((fs::status(programa / "lumeno").permissions() & fs::perms::owner_exec) != fs::perms::none);
    // Masking with perms::all leaves the nine rwx bits, which must be exactly the 0644 of the
    // archive entry.
    EXPECT_EQ(fs::status(programa / "LEIA.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    esperar_dados_intactos();

    // Installing doesn't restart by itself; the web application must ask for it.
    EXPECT_EQ(reinicio->vezes, 0);
    ASSERT_TRUE(chamar("process|restart").ok);
    EXPECT_EQ(reinicio->vezes, 1);
}

TEST_F(Fluxo, FormaPlanaLegadaComTarDoGnu) {
    // A package made by GNU tar, signed in minisign's legacy (non-prehashed) form.
    const fs::path origem = raiz / "origem";
    gravar(origem / "lumeno", "programa do tar");
    gravar(origem / "recursos/bin/tarnel", "tarnel do tar");
    const fs::path arq = raiz / "p.tar.gz";
    ASSERT_EQ(std::system(("tar --format=ustar -czf '" + arq.string() + "' -C '" + origem.string() + "' lumeno recursos").c_str()), 0);
    const std::string pacote = ler_arquivo(arq);
    // 1.26.818 counts as newer than the running 1.26.818-beta.1 because a release ranks above its
    // pre-releases. The two true arguments choose the legacy signature and the flat manifest.
    publicar("1.26.818", pacote, assinar(raiz, pacote, true), true);
    ASSERT_TRUE(chamar("updater|check").ok);
    Resposta r = chamar("updater|download_and_install");
    ASSERT_TRUE(r.ok) << r.valor;
    EXPECT_EQ(ler_arquivo(programa / "lumeno"), "programa do tar");
    EXPECT_EQ(ler_arquivo(programa / "recursos/bin/tarnel"), "tarnel do tar");
    esperar_dados_intactos();
}

TEST_F(Fluxo, PacoteAdulteradoRecusadoSemTrocarNada) {
    const std::string pacote = pacote_bom();
    const std::string assinatura = assinar(raiz, pacote);
    std::string adulterado = pacote;
    // Flips one bit in the middle, keeping the size unchanged, so only the content differs.
    adulterado[adulterado.size() / 2] ^= 0x01;
    const std::string outra_chave = ler_arquivo(kFixtures + "/arquivo.txt.outra.minisig");
    const std::pair<const char*, std::pair<std::string, std::string>> casos[] = {
        {"byte trocado", {adulterado, assinatura}},
        {"cortado", {pacote.substr(0, pacote.size() - 10), assinatura}},
        {"assinatura de outro arquivo", {pacote, ler_arquivo(kFixtures + "/arquivo.txt.ED.minisig")}},
        {"outra chave", {pacote, outra_chave}},
    };
    for (const auto& [nome, par] : casos) {
        // Each case looks at the last event, so those of the previous case must go.
        emissor->eventos.clear();
        publicar("1.27.0", par.first, par.second);
        ASSERT_TRUE(chamar("updater|check").ok) << nome;
        Resposta d = chamar("updater|download_and_install");
        EXPECT_FALSE(d.ok) << nome;
        // The message must name the signature, which shows the refusal came from that check and
        // not from unpacking a damaged archive.
        EXPECT_NE(d.valor.get<std::string>().find("assinatura"), std::string::npos) << d.valor;
        // Some event must have been sent, but the last must not be Finished: that one is reserved
        // for a package whose signature holds.
        EXPECT_FALSE(emissor->eventos.empty() || emissor->eventos.back().second == (json{{"event", "Finished"}})) << nome;
        // A refused package must not stay behind for a later install command.
        EXPECT_FALSE(chamar("updater|install").ok) << nome;
        EXPECT_EQ(ler_arquivo(programa / "lumeno"), "programa antigo") << nome;
        EXPECT_EQ(ler_arquivo(programa / "recursos/bin/tarnel"), "companheiro antigo") << nome;
    }
    esperar_dados_intactos();
}

TEST_F(Fluxo, EntradasPerigosasRecusamOPacoteInteiro) {
    // Placed first in each archive. If entries were written as they were read, lumeno would
    // already be replaced when the bad one is reached, so the whole list must be checked
    // beforehand.
    const Entrada bom{"lumeno", "programa novo", '0', 0755, ""};
    const std::pair<const char*, Entrada> casos[] = {
        {"sobe de pasta", {"recursos/../../fora", "x"}},
        {"absoluto", {"/tmp/lumeno-fora", "x"}},
        {"ligação simbólica", {"recursos/atalho", "", '2', 0777, "/etc/passwd"}},
        {"ligação física", {"recursos/duro", "", '1', 0644, "lumeno"}},
        {"conf.ini", {"conf.ini", "[x]"}},
        {"conf.ini em maiúsculas", {"CONF.INI", "[x]"}},
        {"banco", {"db/data.db", "x"}},
        {"imagens", {"./img/17/foto.jpg", "x"}},
        {"logs", {"logs/novo", "x"}},
        {"dispositivo", {"recursos/fila", "", '6'}},
        {"barra invertida", {"recursos\\x", "x"}},
    };
    for (const auto& [nome, ruim] : casos) {
        const std::string pacote = gzip(tar({bom, ruim}));
        // The signature here is genuine, so download succeeds and the refusal has to come from
        // install.
        publicar("1.27.0", pacote, assinar(raiz, pacote));
        ASSERT_TRUE(chamar("updater|check").ok) << nome;
        ASSERT_TRUE(chamar("updater|download").ok) << nome;
        Resposta i = chamar("updater|install");
        EXPECT_FALSE(i.ok) << nome;
        EXPECT_EQ(ler_arquivo(programa / "lumeno"), "programa antigo") << nome;
    }
    EXPECT_FALSE(fs::exists("/tmp/lumeno-fora"));
    // "recursos/../../fora" starts in programa and climbs one level above it, which would land
    // here.
    EXPECT_FALSE(fs::exists(raiz / "fora"));
    esperar_dados_intactos();
}

TEST_F(Fluxo, PastaQueELigacaoNoDiscoNaoESeguida) {
    const fs::path fora = raiz / "fora";
    fs::create_directories(fora);
    fs::remove_all(programa / "recursos");
    // The archive has only ordinary names; the link is already on disk. Writing
    // recursos/bin/tarnel through it would end up in fora, outside the program folder.
    fs::create_directory_symlink(fora, programa / "recursos");
    const std::string pacote = gzip(tar({{"lumeno", "novo"}, {"recursos/bin/tarnel", "novo"}}));
    publicar("1.27.0", pacote, assinar(raiz, pacote));
    ASSERT_TRUE(chamar("updater|check").ok);
    EXPECT_FALSE(chamar("updater|download_and_install").ok);
    EXPECT_TRUE(fs::is_empty(fora));
    // lumeno precedes the blocked entry in the archive and must still be untouched.
    EXPECT_EQ(ler_arquivo(programa / "lumeno"), "programa antigo");
}

TEST_F(Fluxo, FalhasDoServidorNaVerificacao) {
    servidor.por("/beta/latest.json", {500, "erro", ""});
    EXPECT_FALSE(chamar("updater|check").ok);
    servidor.por("/beta/latest.json", {302, "", "Location: http://atualiza.invalid/beta/latest.json\r\n"});
    Resposta r = chamar("updater|check");
    EXPECT_FALSE(r.ok);  // an http hop away from loopback is refused before any connection
    EXPECT_NE(r.valor.get<std::string>().find("só https"), std::string::npos) << r.valor;
    // A relative Location is resolved against the manifest address, so this hop stays on loopback
    // and is followed.
    servidor.por("/beta/latest.json", {302, "", "Location: /beta/outro.json\r\n"});
    servidor.por("/beta/outro.json", {204, "", ""});
    r = chamar("updater|check");
    EXPECT_TRUE(r.ok && r.valor.is_null()) << r.valor;
    // Shows that the null answer came from the redirect target, requested exactly once.
    EXPECT_EQ(servidor.pedidos("/beta/outro.json"), 1);
}

TEST(Pacote, GzipOuTarMalFormado) {
    const std::string bom = tar({{"lumeno", "x"}});
    std::string soma_errada = bom;
    // Changes the name without recomputing the header checksum.
    soma_errada[0] = 'L';
    // bom is 2048 bytes: header, one content block and two zero blocks. Keeping 1024 drops just
    // the end mark. "vazio" is an archive with no entries, "repetido" names one file twice once
    // "./" is removed, and the last case uses recursos as both file and folder.
    const std::pair<const char*, std::string> casos[] = {
        {"não é gzip", bom},
        {"gzip cortado", gzip(bom).substr(0, 20)},
        {"tar sem fim", gzip(bom.substr(0, 1024))},
        {"soma errada", gzip(soma_errada)},
        {"vazio", gzip(std::string(1024, '\0'))},
        {"repetido", gzip(tar({{"lumeno", "x"}, {"./lumeno", "y"}}))},
        {"arquivo e pasta", gzip(tar({{"recursos", "x"}, {"recursos/a", "y"}}))},
    };
    for (const auto& [nome, dados] : casos)
        EXPECT_FALSE(ler_pacote(reinterpret_cast<const std::uint8_t*>(dados.data()), dados.size()).ok()) << nome;
}

}  // namespace
}  // namespace lumeno::atualizador
