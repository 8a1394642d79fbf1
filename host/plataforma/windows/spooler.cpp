// The Windows print spooler through winspool, one call per step. The job description
// is level 1: the document's name, no output file and the data type; the spooler
// hands RAW data to the printer's port unchanged. Error texts are the system's message
// for the call's last error, without the code.
#include "host/plataforma/spooler.hpp"

#include "host/plataforma/windows/sistema.hpp"
#include <winspool.h>

namespace lumeno::plataforma {

namespace {

Erro erro_do_spooler() { return erro(windows::mensagem_do_sistema(::GetLastError())); }

class FilaWindows final : public FilaAberta {
public:
    explicit FilaWindows(HANDLE h) : h_(h) {}
    ~FilaWindows() override { fechar(); }

    Status iniciar_documento(const std::string& nome, FormatoDoDocumento formato) override {
        // Both formats go out as RAW: a PDF reaches a printer that reads PDF itself
        // as it is (the program prints A4 through its PDF printing program instead).
        (void)formato;
        nome_ = windows::largo(nome);
        DOC_INFO_1W info{};
        info.pDocName = nome_.data();
        info.pOutputFile = nullptr;
        info.pDatatype = tipo_.data();
        if (::StartDocPrinterW(h_, 1, reinterpret_cast<BYTE*>(&info)) == 0) return erro_do_spooler();
        return sucesso();
    }

    Status iniciar_pagina() override {
        if (!::StartPagePrinter(h_)) return erro_do_spooler();
        return sucesso();
    }

    Resultado<std::size_t> escrever(std::span<const std::uint8_t> bytes) override {
        DWORD escrito = 0;
        if (!::WritePrinter(h_, const_cast<std::uint8_t*>(bytes.data()), DWORD(bytes.size()), &escrito))
            return erro_do_spooler();
        return std::size_t(escrito);
    }

    void terminar_pagina() override { ::EndPagePrinter(h_); }
    void terminar_documento() override { ::EndDocPrinter(h_); }
    void fechar() override {
        if (h_) ::ClosePrinter(h_);
        h_ = nullptr;
    }

private:
    HANDLE h_;
    std::wstring nome_;
    std::wstring tipo_ = L"RAW";
};

class SpoolerWindows final : public Spooler {
public:
    Resultado<std::unique_ptr<FilaAberta>> abrir(const std::string& fila) override {
        std::wstring nome = windows::largo(fila);
        HANDLE h = nullptr;
        if (!::OpenPrinterW(nome.data(), &h, nullptr)) return erro_do_spooler();
        return std::unique_ptr<FilaAberta>(std::make_unique<FilaWindows>(h));
    }

    bool imprime_pdf() const override { return false; }
    std::vector<std::string> comando_que_lista_filas() const override {
        return {windows::powershell_do_sistema(), "-NoProfile", "-Command", "Get-Printer | Select-Object -ExpandProperty Name"};
    }
};

}  // namespace

std::shared_ptr<Spooler> spooler_do_sistema() { return std::make_shared<SpoolerWindows>(); }

}  // namespace lumeno::plataforma
