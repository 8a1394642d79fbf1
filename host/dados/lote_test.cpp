// SQL batches: the gzip stream, the script's own commits, and what a failure keeps.
// Also the database address they open.
#include "host/dados/lote.hpp"
#include "host/dados/teste_banco.hpp"

#include <algorithm>
#include <fstream>

namespace lumeno::dados::teste {
namespace {

std::vector<std::uint8_t> juntar(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class Lote : public BancoTemporario {
protected:
    Resultado<json> rodar(std::vector<std::uint8_t> gz) {
        Argumentos a;
        a.por_bytes("gz", std::move(gz));
        return execute_sql_gz(a, servicos);
    }
    static Argumentos do_lote(const std::string& id) {
        Argumentos a;
        a.por_texto("lote", id);
        return a;
    }
    Resultado<json> acrescentar(const std::string& id, std::vector<std::uint8_t> gz) {
        Argumentos a = do_lote(id);
        a.por_bytes("gz", std::move(gz));
        return lote_acrescentar(a, servicos);
    }
    // The same batch sent in pieces of `tamanho` bytes, as the page sends a download;
    // the first refused piece is the answer.
    Resultado<json> rodar_em_pedacos(const std::vector<std::uint8_t>& gz, std::size_t tamanho) {
        auto aberto = lote_abrir({}, servicos);
        if (!aberto.ok()) return aberto;
        const std::string id = aberto.valor().get<std::string>();
        for (std::size_t i = 0; i < gz.size(); i += tamanho) {
            const auto fim = gz.begin() + std::ptrdiff_t(std::min(gz.size(), i + tamanho));
            if (auto r = acrescentar(id, {gz.begin() + std::ptrdiff_t(i), fim}); !r.ok()) return r;
        }
        return lote_aplicar(do_lote(id), servicos);
    }
    // Whole, or in pieces when tamanho is not 0.
    Resultado<json> rodar(const std::vector<std::uint8_t>& gz, std::size_t tamanho) {
        return tamanho == 0 ? rodar(gz) : rodar_em_pedacos(gz, tamanho);
    }
    // A new batch in pieces: its id.
    std::string abrir() {
        auto id = lote_abrir({}, servicos);
        EXPECT_TRUE(id.ok()) << id.texto_erro();
        return id.ok() ? id.valor().get<std::string>() : std::string();
    }
    std::filesystem::path lotes() const { return pasta / "db" / "lotes"; }
    // What is in db/lotes (a batch's pieces wait there).
    // `aberto`: a batch still open, whose spool keeps its name in the folder on Windows
    // until it is closed (on Linux the name goes as soon as the file is open).
    std::vector<std::string> na_pasta_dos_lotes(const std::string& aberto = {}) const {
        std::vector<std::string> nomes;
        std::error_code ec;
        for (auto it = std::filesystem::directory_iterator(lotes(), ec); !ec && it != std::filesystem::directory_iterator();
             it.increment(ec))
            if (aberto.empty() || it->path().filename().string() != "lote-" + aberto + ".gz")
                nomes.push_back(it->path().filename().string());
        std::sort(nomes.begin(), nomes.end());
        return nomes;
    }
};

TEST_F(Lote, CasosDeLote) {
    const std::string tres = "INSERT INTO t(v) VALUES('a'); INSERT INTO t(v) VALUES('a'); INSERT INTO t(v) VALUES('c');";
    auto cortado = gzip("INSERT INTO t(v) VALUES('a');");
    cortado.resize(cortado.size() - 6);
    struct Caso {
        const char* nome;
        std::vector<std::uint8_t> gz;
        const char* resposta;  // "" = null; else the start of the error text
        const char* linhas;    // group_concat(v) of t afterwards, in id order
    };
    const std::vector<Caso> casos = {
        {"texto vazio", gzip(""), "", ""},
        {"só comentários e brancos", gzip("  -- nada\n/* nada */ ;\n"), "", ""},
        {"três sentenças", gzip("INSERT INTO t(v) VALUES('a');\nINSERT INTO t(v) VALUES('b')\n;INSERT INTO t(v) VALUES('c')"),
         "", "a,b,c"},
        {"dois membros gzip seguidos", juntar(gzip("INSERT INTO t(v) VALUES('a');"), gzip("INSERT INTO t(v) VALUES('b');")),
         "", "a,b"},
        {"bytes que não são gzip", {'I', 'N', 'S', 'E', 'R', 'T'}, "gunzip: ", ""},
        {"nenhum byte", {}, "gunzip: ", ""},
        {"gzip cortado", cortado, "gunzip: ", ""},
        {"lixo depois do gzip", juntar(gzip("INSERT INTO t(v) VALUES('a');"), {'x', 'y'}), "gunzip: ", ""},
        {"conteúdo que não é UTF-8", gzip("INSERT INTO t(v) VALUES('\xff');"), "gunzip: ", ""},
        {"a segunda sentença falha: a primeira fica, a terceira não roda", gzip(tres), "UNIQUE constraint failed: t.v",
         "a"},
        {"script com BEGIN que falha antes do COMMIT não guarda nada",
         gzip("BEGIN; INSERT INTO t(v) VALUES('x'); INSERT INTO t(v) VALUES('x'); COMMIT;"),
         "UNIQUE constraint failed: t.v", ""},
        {"script com BEGIN e COMMIT", gzip("BEGIN; INSERT INTO t(v) VALUES('x'); INSERT INTO t(v) VALUES('y'); COMMIT;"),
         "", "x,y"},
        {"BEGIN nunca fechado é descartado", gzip("BEGIN; INSERT INTO t(v) VALUES('x');"), "", ""},
        {"byte nulo no meio do texto", gzip(std::string("INSERT INTO t(v) VALUES('a');") + '\0' + "DROP TABLE t;"),
         "o texto SQL contém um byte nulo", "a"},
        {"ATTACH de outro arquivo é recusado", gzip("ATTACH '/tmp/lumeno-lote-intruso.db' AS x; CREATE TABLE x.y(z);"),
         "o SQL não pode anexar outro banco (ATTACH)", ""},
        {"VACUUM INTO outro arquivo é recusado", gzip("VACUUM INTO '/tmp/lumeno-lote-intruso.db';"),
         "o SQL não pode anexar outro banco (ATTACH)", ""},
        // It attaches a database of its own; the terminal never runs it.
        {"VACUUM simples é recusado", gzip("INSERT INTO t(v) VALUES('a'); VACUUM;"),
         "o SQL não pode anexar outro banco (ATTACH)", "a"},
    };
    // Whole, and sent in pieces (cut inside gzip headers, between members, in the trailer).
    for (std::size_t tamanho : {std::size_t(0), std::size_t(1), std::size_t(3), std::size_t(64)}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.nome) + (tamanho ? " em pedaços de " + std::to_string(tamanho) : " inteiro"));
            Direto(arquivo()).exec("DELETE FROM t");
            auto r = rodar(c.gz, tamanho);
            if (*c.resposta == '\0') {
                ASSERT_TRUE(r.ok()) << r.texto_erro();
                EXPECT_TRUE(r.valor().is_null());
            } else {
                ASSERT_FALSE(r.ok());
                EXPECT_EQ(r.texto_erro().rfind(c.resposta, 0), 0u) << r.texto_erro();
            }
            EXPECT_EQ(linhas("SELECT group_concat(v) FROM (SELECT v FROM t ORDER BY id)"), c.linhas);
            EXPECT_EQ(na_pasta_dos_lotes(), std::vector<std::string>{});
        }
    }
    EXPECT_FALSE(std::filesystem::exists("/tmp/lumeno-lote-intruso.db"));
    EXPECT_EQ(linhas("PRAGMA integrity_check"), "ok");
}

TEST_F(Lote, LimitesDoTextoDescompactado) {
    // A bomb: 8 MiB of zeros in a few kilobytes, against a limit of 4 MiB.
    servicos.obter<AjustesDoBanco>().maximo_lote = std::size_t(4) << 20;
    auto bomba = gzip("INSERT INTO t(v) VALUES('a');" + std::string(std::size_t(8) << 20, ' '));
    ASSERT_LT(bomba.size(), 64u * 1024);
    auto r = rodar(bomba);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.texto_erro(), "gunzip: decompressed text larger than 4194304 bytes");
    EXPECT_EQ(linhas("SELECT count(*) FROM t"), "0");
    // Right at the limit it runs.
    const std::string sql = "INSERT INTO t(v) VALUES('a');";
    EXPECT_TRUE(rodar(gzip(sql + std::string((std::size_t(4) << 20) - sql.size(), ' '))).ok());
    EXPECT_EQ(linhas("SELECT count(*) FROM t"), "1");

    // The default bound is a few times a very large shop's first download.
    EXPECT_EQ(AjustesDoBanco{}.maximo_lote, std::size_t(8) << 30);
}

// A script long enough to be run in several pieces, with no transaction of its own: a
// failure found late must still leave every row out.
TEST_F(Lote, GzipDanificadoNoFimNaoAplicaNada) {
    std::string texto;
    // Few statements (each commits, and waits for the disk), long ones.
    for (int i = 0; i < 300; ++i)
        texto += "INSERT INTO t(v) VALUES('" + std::to_string(i) + std::string(4000, 'x') + "');\n";
    ASSERT_GT(texto.size(), std::size_t(1) << 20);  // several pieces of what is inflated at once
    const auto inteiro = gzip(texto);
    auto danificado = inteiro;
    danificado[danificado.size() - 12] ^= 0x55;  // the last deflate bytes, before the trailer
    auto crc = inteiro;
    crc[crc.size() - 6] ^= 0x01;  // the trailer's check of the whole text
    auto cortado = inteiro;
    cortado.resize(cortado.size() * 3 / 4);
    auto invalido = gzip(texto + "INSERT INTO t(v) VALUES('\xC3');");  // UTF-8 cut at the very end
    for (std::size_t tamanho : {std::size_t(0), std::size_t(1000), std::size_t(64) << 10}) {
        Direto(arquivo()).exec("DELETE FROM t");
        for (const auto& [nome, gz] : std::vector<std::pair<const char*, std::vector<std::uint8_t>>>{
                 {"danificado", danificado}, {"soma errada", crc}, {"cortado", cortado}, {"UTF-8 inválido", invalido}}) {
            SCOPED_TRACE(std::string(nome) + (tamanho ? " em pedaços de " + std::to_string(tamanho) : " inteiro"));
            auto r = rodar(gz, tamanho);
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.texto_erro().rfind("gunzip: ", 0), 0u) << r.texto_erro();
            EXPECT_EQ(linhas("SELECT count(*) FROM t"), "0");
            EXPECT_EQ(na_pasta_dos_lotes(), std::vector<std::string>{});
        }
        ASSERT_TRUE(rodar(inteiro, tamanho).ok());
        EXPECT_EQ(linhas("SELECT count(*) FROM t"), "300");
    }
}

// A batch in pieces is known by the id it was given, and only while it is in progress:
// applied or dropped, it is gone with its file; an id the page makes up names nothing,
// not even a file it points at.
TEST_F(Lote, LoteEmPedacosSoPeloIdQueRecebeu) {
    const auto um = gzip("INSERT INTO t(v) VALUES('um');");
    std::string id = abrir();
    ASSERT_TRUE(acrescentar(id, um).ok());
    // A batch in the folder, as if left there under a name the page could send.
    std::ofstream(lotes() / "lote-0123456789abcdef0123456789abcdef.gz", std::ios::binary)
        .write(reinterpret_cast<const char*>(um.data()), std::streamsize(um.size()));
    for (const std::string& falso : std::vector<std::string>{"", ".", "..", "../data.db", "../../db/data.db", "lote-0123456789abcdef0123456789abcdef.gz",
          "0123456789abcdef0123456789abcdef", id + "/../../data.db", "/" + id, id + " "}) {
        SCOPED_TRACE(falso);
        EXPECT_EQ(acrescentar(falso, um).texto_erro(), "lote desconhecido");
        EXPECT_EQ(lote_aplicar(do_lote(falso), servicos).texto_erro(), "lote desconhecido");
        EXPECT_TRUE(lote_descartar(do_lote(falso), servicos).ok());
    }
    EXPECT_EQ(linhas("SELECT count(*) FROM t"), "0");
    EXPECT_EQ(linhas("PRAGMA integrity_check"), "ok");
    // The real one was left alone by all that.
    ASSERT_TRUE(lote_aplicar(do_lote(id), servicos).ok());
    EXPECT_EQ(linhas("SELECT group_concat(v) FROM t"), "um");
    EXPECT_EQ(lote_aplicar(do_lote(id), servicos).texto_erro(), "lote desconhecido");
    EXPECT_EQ(acrescentar(id, um).texto_erro(), "lote desconhecido");

    // Dropped: gone, nothing applied.
    id = abrir();
    ASSERT_TRUE(acrescentar(id, gzip("INSERT INTO t(v) VALUES('dois');")).ok());
    ASSERT_TRUE(lote_descartar(do_lote(id), servicos).ok());
    EXPECT_EQ(lote_aplicar(do_lote(id), servicos).texto_erro(), "lote desconhecido");
    // The page that sent them is gone: so are they.
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < LotesRecebidos::kMaximoAbertos; ++i) ids.push_back(abrir());
    EXPECT_EQ(lote_abrir({}, servicos).texto_erro(), "lotes demais em andamento (8)");
    ao_perder_a_pagina(servicos);
    for (const auto& i : ids) EXPECT_EQ(lote_aplicar(do_lote(i), servicos).texto_erro(), "lote desconhecido");
    const std::string novo = abrir();
    EXPECT_EQ(linhas("SELECT group_concat(v) FROM t"), "um");
    // The batch planted in the folder went with the first new batch: only ours are here.
    EXPECT_EQ(na_pasta_dos_lotes(novo), std::vector<std::string>{});
}

// What a crash leaves of a batch in pieces goes at the next start, or with the next
// batch; nothing else in the folder is touched.
TEST_F(Lote, PedacosDeixadosPorUmaQuedaSaoRemovidos) {
    std::filesystem::create_directories(lotes());
    const auto plantar = [&] {
        std::ofstream(lotes() / "lote-aaaa.gz") << "pedaço";
        std::ofstream(lotes() / "outro.txt") << "fica";
    };
    plantar();
    Servicos nova_execucao;
    nova_execucao.gerir<plataforma::Caminhos>(plataforma::caminhos_fixos(pasta, pasta, pasta));
    registrar(nova_execucao);
    EXPECT_EQ(na_pasta_dos_lotes(), std::vector<std::string>{"outro.txt"});
    plantar();
    const std::string novo = abrir();
    EXPECT_EQ(na_pasta_dos_lotes(novo), std::vector<std::string>{"outro.txt"});
}

// Empty gzip members inflate to nothing, and a stream of them would fill the disk.
TEST_F(Lote, LoteCompactadoAlemDoLimiteEhRecusado) {
    servicos.obter<AjustesDoBanco>().maximo_lote_gz = 1000;
    const auto vazio = gzip("");
    const std::string id = abrir();
    Resultado<json> r = json(nullptr);
    std::size_t enviados = 0;
    while (r.ok() && enviados < 2000) {
        r = acrescentar(id, vazio);
        enviados += vazio.size();
    }
    EXPECT_EQ(r.texto_erro(), "gunzip: compressed stream larger than 1000 bytes");
    EXPECT_GT(enviados, 1000u);
    EXPECT_LE(enviados - vazio.size(), 1000u);
    EXPECT_EQ(lote_aplicar(do_lote(id), servicos).texto_erro(), "lote desconhecido");
}

TEST_F(Lote, SentencaSemFimEhInterrompidaNoLimiteEOLoteDesfeito) {
    servicos.obter<AjustesDoBanco>().limite_por_sentenca = std::chrono::milliseconds(300);
    const auto inicio = std::chrono::steady_clock::now();
    auto r = rodar(gzip("BEGIN IMMEDIATE; INSERT INTO t(v) VALUES('a');"
                        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c;"
                        "COMMIT;"));
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(20));
    EXPECT_EQ(r.texto_erro(),
              "sentença interrompida: passou do limite de 0.3 s; o lote parou ali e o que não tinha confirmado foi desfeito");
    EXPECT_EQ(linhas("SELECT count(*) FROM t"), "0");
    // The write lock went with it: a native transaction (a sale's save) goes through.
    ASSERT_TRUE(transacao_iniciar({}, servicos).ok());
    ASSERT_TRUE(transacao_executar(sql("INSERT INTO t(v) VALUES('venda')"), servicos).ok());
    ASSERT_TRUE(transacao_confirmar({}, servicos).ok());
    EXPECT_EQ(linhas("SELECT group_concat(v) FROM t"), "venda");
    // A long statement that ends within the limit is not cut.
    servicos.obter<AjustesDoBanco>().limite_por_sentenca = std::chrono::milliseconds(60000);
    EXPECT_TRUE(rodar(gzip("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000000) "
                           "SELECT count(*) FROM c;"))
                    .ok());
}

// The same script run whole and fed in pieces of every small size: the same rows, the
// same failure. The cuts fall inside quoted texts, comments, a trigger's body and
// multi-byte characters.
TEST(RoteiroEmPedacos, EmPedacosGravaOMesmoQueInteiro) {
    const std::string comum =
        "CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT UNIQUE);\n"
        "-- a comment; with a semicolon\n"
        "INSERT INTO t(v) VALUES('um; dois');/* ; */INSERT INTO t(v) VALUES('três''s;');\n"
        "CREATE TRIGGER g AFTER INSERT ON t BEGIN UPDATE t SET v = v || '!' WHERE id = new.id; END;\n"
        "BEGIN; INSERT INTO t(v) VALUES('ção€\xF0\x9D\x84\x9E'); INSERT INTO t(v) VALUES(';'); COMMIT;\n";
    struct Caso {
        std::string roteiro;
        const char* linhas;
        const char* erro;  // "" = success
    };
    const Caso casos[] = {
        {comum + "INSERT INTO t(v) VALUES('fim')", "um; dois|três's;|ção€\xF0\x9D\x84\x9E!|;!|fim!", ""},
        {comum + "INSERT INTO t(v) VALUES('x');INSERT INTO t(v) VALUES('x!');INSERT INTO t(v) VALUES('y');",
         "um; dois|três's;|ção€\xF0\x9D\x84\x9E!|;!|x!", "UNIQUE constraint failed: t.v"},
        {comum + "INSERT INTO t(v) VALUES('sem fim", "um; dois|três's;|ção€\xF0\x9D\x84\x9E!|;!",
         "unrecognized token: \"'sem fim\""},
    };
    for (const auto& c : casos) {
        for (std::size_t tamanho : {c.roteiro.size(), std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(5),
                                    std::size_t(7), std::size_t(64)}) {
            SCOPED_TRACE(c.roteiro.substr(comum.size()) + " em pedaços de " + std::to_string(tamanho));
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
            RoteiroEmPedacos roteiro(db);
            Status st = sucesso();
            for (std::size_t i = 0; i < c.roteiro.size() && st; i += tamanho)
                st = roteiro.acrescentar(std::string_view(c.roteiro).substr(i, tamanho));
            if (st) st = roteiro.terminar();
            EXPECT_EQ(st ? std::string() : st.texto_erro(), c.erro);
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, "SELECT group_concat(v, '|') FROM (SELECT v FROM t ORDER BY id)", -1, &s, nullptr);
            ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
            const auto* v = sqlite3_column_text(s, 0);
            EXPECT_EQ(v ? reinterpret_cast<const char*>(v) : "", std::string(c.linhas));
            sqlite3_finalize(s);
            sqlite3_close(db);
        }
    }
}

TEST_F(Lote, EsperaOBloqueioDeUmaTransacaoAbertaEFalhaComDatabaseIsLocked) {
    ASSERT_TRUE(transacao_iniciar({}, servicos).ok());
    auto r = rodar(gzip("INSERT INTO t(v) VALUES('a');"));
    EXPECT_EQ(r.texto_erro(), "database is locked");
    ASSERT_TRUE(transacao_confirmar({}, servicos).ok());
    EXPECT_TRUE(rodar(gzip("INSERT INTO t(v) VALUES('a');")).ok());
}

TEST_F(Endereco, MesmaRespostaECriaAPastaDb) {
    auto base = raiz / "PDV";
    auto a = url(base), b = url(base);
    ASSERT_TRUE(a.ok()) << a.texto_erro();
    EXPECT_EQ(a.valor(), "sqlite:" + base.generic_string() + "/db/data.db");
    EXPECT_EQ(a.valor(), b.valor());
    EXPECT_TRUE(std::filesystem::is_directory(base / "db"));
}

TEST_F(Endereco, SemPastaDoExecutavel) {
    auto r = url(std::nullopt);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.texto_erro(), "pasta de dados do PDV: sem diretório do executável");
}

}  // namespace
}  // namespace lumeno::dados::teste
