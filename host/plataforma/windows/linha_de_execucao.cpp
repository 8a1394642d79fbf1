// Windows threads: CreateThread takes the stack size to reserve.
#include "host/plataforma/linha_de_execucao.hpp"

#include <memory>

#include "host/plataforma/windows/sistema.hpp"

namespace lumeno::plataforma {

namespace {

struct Tarefa {
    std::function<void()> corpo;
    std::wstring nome;
};

DWORD WINAPI rodar(void* p) {
    std::unique_ptr<Tarefa> t(static_cast<Tarefa*>(p));
    // Only for debuggers and crash reports; a system without it runs the thread unnamed.
    using FnDescricao = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    if (HMODULE k = ::GetModuleHandleW(L"kernel32.dll"))
        if (auto f = reinterpret_cast<FnDescricao>(reinterpret_cast<void*>(::GetProcAddress(k, "SetThreadDescription"))))
            f(::GetCurrentThread(), t->nome.c_str());
    t->corpo();
    return 0;
}

}  // namespace

Status executar_em_thread(std::size_t pilha, const char* nome, std::function<void()> corpo) {
    auto* tarefa = new Tarefa{std::move(corpo), windows::largo(nome ? nome : "")};
    HANDLE h = ::CreateThread(nullptr, pilha, rodar, tarefa, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (h == nullptr) {
        DWORD e = ::GetLastError();
        delete tarefa;
        return erro(windows::texto_erro_win(e));
    }
    ::WaitForSingleObject(h, INFINITE);
    ::CloseHandle(h);
    return sucesso();
}

}  // namespace lumeno::plataforma
