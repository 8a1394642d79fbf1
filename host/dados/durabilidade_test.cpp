// A process killed in the middle of a native transaction leaves none of its rows and
// a sound database file.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/dados/teste_banco.hpp"

extern char** environ;

namespace lumeno::dados::teste {
namespace {

class Durabilidade : public BancoTemporario {};

TEST_F(Durabilidade, SigkillNoMeioDaTransacaoNaoDeixaNenhumaLinha) {
    Direto(arquivo()).exec("INSERT INTO t(v) VALUES('antes')");
    int tubo[2];
    ASSERT_EQ(pipe(tubo), 0);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, tubo[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&acoes, tubo[0]);
    // Enough rows to overflow the page cache, so uncommitted pages reach the WAL file.
    std::string base = pasta.string(), linhas = "3000";
    char* argv[] = {const_cast<char*>(LUMENO_FILHO_TRANSACAO), base.data(), linhas.data(), nullptr};
    pid_t filho;
    ASSERT_EQ(posix_spawn(&filho, LUMENO_FILHO_TRANSACAO, &acoes, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&acoes);
    close(tubo[1]);
    char buf[16] = {};
    ssize_t n = read(tubo[0], buf, sizeof buf - 1);
    close(tubo[0]);
    ASSERT_GT(n, 0) << "the child did not get to open its transaction";
    ASSERT_STREQ(buf, "pronto\n");
    EXPECT_GT(std::filesystem::file_size(pasta / "db" / "data.db-wal"), 4u << 20);

    kill(filho, SIGKILL);
    int status = 0;
    waitpid(filho, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    Direto depois(arquivo());
    EXPECT_EQ(depois.valor("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(depois.valor("SELECT count(*) FROM t WHERE v LIKE 'filho%'"), "0");
    EXPECT_EQ(depois.valor("SELECT group_concat(v) FROM t"), "antes");
    // Nothing is left holding the write lock.
    EXPECT_TRUE(transacao_iniciar({}, servicos).ok());
    EXPECT_TRUE(transacao_desfazer({}, servicos).ok());
}

}  // namespace
}  // namespace lumeno::dados::teste
