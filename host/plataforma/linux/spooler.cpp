// The spooler on Linux is CUPS, reached through libcups on a connection of each job's
// own. The steps map onto IPP: the document is Create-Job, the page is the start of
// Send-Document, and the data is only taken when the server has answered the end of
// Send-Document, so the write step waits for that answer. A job that was created
// but never got its data is cancelled when the document ends, instead of lingering
// in the queue.
#include "host/plataforma/spooler.hpp"

#include <cups/cups.h>

namespace lumeno::plataforma {

namespace {

std::string mensagem_do_cups() {
    const char* m = cupsLastErrorString();
    std::string texto = m ? m : "";
    while (!texto.empty() && (texto.back() == ' ' || texto.back() == '\n' || texto.back() == '\r' || texto.back() == '\t'))
        texto.pop_back();
    return texto;
}

http_t* conectar() {
    return httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
}

class FilaCups final : public FilaAberta {
public:
    FilaCups(http_t* http, std::string fila) : http_(http), fila_(std::move(fila)) {}
    ~FilaCups() override { fechar(); }

    Status iniciar_documento(const std::string& nome, FormatoDoDocumento formato) override {
        nome_ = nome;
        formato_ = formato == FormatoDoDocumento::Pdf ? CUPS_FORMAT_PDF : CUPS_FORMAT_RAW;
        trabalho_ = cupsCreateJob(http_, fila_.c_str(), nome_.c_str(), 0, nullptr);
        if (trabalho_ == 0) return erro(mensagem_do_cups());
        return sucesso();
    }

    Status iniciar_pagina() override {
        if (cupsStartDocument(http_, fila_.c_str(), trabalho_, nome_.c_str(), formato_, 1) != HTTP_STATUS_CONTINUE)
            return erro(mensagem_do_cups());
        return sucesso();
    }

    Resultado<std::size_t> escrever(std::span<const std::uint8_t> bytes) override {
        if (cupsWriteRequestData(http_, reinterpret_cast<const char*>(bytes.data()), bytes.size()) !=
            HTTP_STATUS_CONTINUE)
            return erro(mensagem_do_cups());
        if (cupsFinishDocument(http_, fila_.c_str()) >= IPP_STATUS_REDIRECTION_OTHER_SITE)
            return erro(mensagem_do_cups());
        entregue_ = true;
        return bytes.size();
    }

    void terminar_pagina() override {}

    void terminar_documento() override {
        if (trabalho_ == 0 || entregue_) return;
        // The connection may be in the middle of an unfinished request: cancel on a
        // fresh one.
        if (http_t* outra = conectar()) {
            cupsCancelJob2(outra, fila_.c_str(), trabalho_, 0);
            httpClose(outra);
        }
        trabalho_ = 0;
    }

    void fechar() override {
        if (http_) httpClose(http_);
        http_ = nullptr;
    }

private:
    http_t* http_;
    std::string fila_;
    std::string nome_;
    const char* formato_ = CUPS_FORMAT_RAW;
    int trabalho_ = 0;
    bool entregue_ = false;
};

class SpoolerCups final : public Spooler {
public:
    Resultado<std::unique_ptr<FilaAberta>> abrir(const std::string& fila) override {
        http_t* http = conectar();
        if (!http) return erro(mensagem_do_cups());
        cups_dest_t* destino = cupsGetNamedDest(http, fila.c_str(), nullptr);
        if (!destino) {
            std::string texto = mensagem_do_cups();
            httpClose(http);
            return erro(texto);
        }
        cupsFreeDests(1, destino);
        return std::unique_ptr<FilaAberta>(std::make_unique<FilaCups>(http, fila));
    }

    bool imprime_pdf() const override { return true; }
    // lpstat answers from the same server libcups would use (CUPS_SERVER included).
    std::vector<std::string> comando_que_lista_filas() const override { return {"lpstat", "-e"}; }
};

}  // namespace

std::shared_ptr<Spooler> spooler_do_sistema() { return std::make_shared<SpoolerCups>(); }

}  // namespace lumeno::plataforma
