// The listing commands' time limit: a child still running after 8 seconds is killed
// together with what it started (a grandchild holding the output would otherwise keep
// the pipe, and the caller, waiting). Its own test program, so that the wait runs
// beside the other tests.
#include <gtest/gtest.h>

#include <sstream>

#include "host/plataforma/processos.hpp"
#include "host/plataforma/windows/testes/comum.hpp"

namespace lumeno::plataforma {
namespace {

using namespace teste;
using namespace std::chrono_literals;

TEST(Limite, FilhoENetoMortosDepoisDeOitoSegundos) {
    const fs::path pasta = pasta_nova(L"lumeno-limite");
    const fs::path ids = pasta / L"ids";
    const auto inicio = std::chrono::steady_clock::now();
    auto r = processos_do_sistema()->saida_com_limite({auxiliar().string(), "neto", ids.string()}, 8000ms);
    const auto passado = std::chrono::steady_clock::now() - inicio;
    EXPECT_EQ(r, std::nullopt);
    EXPECT_GE(passado, 8000ms);
    EXPECT_LT(passado, 20000ms);
    std::istringstream s(ler(ids));
    DWORD filho = 0, neto = 0;
    ASSERT_TRUE(s >> filho >> neto) << "the child never ran";
    for (DWORD pid : {filho, neto}) {
        if (ate([&] { return terminou(pid); })) continue;
        ADD_FAILURE() << "process " << pid << (pid == filho ? " (child)" : " (grandchild)") << " survived";
        // A survivor would hold the test run's own output open: end it here.
        if (HANDLE h = ::OpenProcess(PROCESS_TERMINATE, FALSE, pid)) {
            ::TerminateProcess(h, 1);
            ::CloseHandle(h);
        }
    }
    fs::remove_all(pasta);
}

}  // namespace
}  // namespace lumeno::plataforma
