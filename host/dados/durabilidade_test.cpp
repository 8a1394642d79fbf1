// A process killed in the middle of a native transaction leaves none of its rows and
// a sound database file.
#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

#include "host/dados/teste_banco.hpp"

namespace lumeno::dados::teste {
namespace {

class Durabilidade : public BancoTemporario {};

TEST_F(Durabilidade, SigkillNoMeioDaTransacaoNaoDeixaNenhumaLinha) {
    Direto(arquivo()).exec("INSERT INTO t(v) VALUES('antes')");
#ifdef _WIN32
    // The same child, ended by TerminateProcess: no code of its own runs after that.
    SECURITY_ATTRIBUTES herdavel{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE ler = nullptr, escrever = nullptr;
    ASSERT_TRUE(CreatePipe(&ler, &escrever, &herdavel, 0));
    SetHandleInformation(ler, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = escrever;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    // Enough rows to overflow the page cache, so uncommitted pages reach the WAL file.
    std::wstring linha = L"\"" + std::filesystem::path(LUMENO_FILHO_TRANSACAO).wstring() + L"\" \"" + pasta.wstring() +
                         L"\" 3000";
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(nullptr, linha.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi));
    CloseHandle(pi.hThread);
    CloseHandle(escrever);
    char buf[16] = {};
    DWORD n = 0;
    ReadFile(ler, buf, sizeof buf - 1, &n, nullptr);
    CloseHandle(ler);
    ASSERT_GT(n, 0u) << "the child did not get to open its transaction";
    ASSERT_STREQ(buf, "pronto\r\n");
    EXPECT_GT(std::filesystem::file_size(pasta / "db" / "data.db-wal"), 4u << 20);

    ASSERT_TRUE(TerminateProcess(pi.hProcess, 137));
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD codigo = 0;
    GetExitCodeProcess(pi.hProcess, &codigo);
    CloseHandle(pi.hProcess);
    ASSERT_EQ(codigo, 137u);
#else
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
#endif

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
