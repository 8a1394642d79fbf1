// The system's print spooler: one job at a time on a named queue, in the steps every
// spooler knows (open the queue, start a document, start a page, hand over the data,
// end the page, end the document, close). The steps are kept apart so that the
// caller decides the clean-up after each failure. Error texts are the spooler's own
// message, without a code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/core/resultado.hpp"

namespace lumeno::plataforma {

enum class FormatoDoDocumento {
    Bruto,  // bytes the printer understands as they are (ESC/POS)
    Pdf,
};

class FilaAberta {
public:
    virtual ~FilaAberta() = default;
    virtual Status iniciar_documento(const std::string& nome_do_documento, FormatoDoDocumento formato) = 0;
    virtual Status iniciar_pagina() = 0;
    // Hands the bytes over in one write; answers how many the spooler took.
    virtual Resultado<std::size_t> escrever(std::span<const std::uint8_t> bytes) = 0;
    // The ending steps cannot change the outcome of a job; they answer nothing.
    virtual void terminar_pagina() = 0;
    virtual void terminar_documento() = 0;
    virtual void fechar() = 0;
};

class Spooler {
public:
    virtual ~Spooler() = default;
    virtual Resultado<std::unique_ptr<FilaAberta>> abrir(const std::string& fila) = 0;
    // True when the spooler itself renders PDF documents sent to a queue, so that no
    // outside PDF printing program is needed.
    virtual bool imprime_pdf() const = 0;
    // The program and arguments that print the names of the queues, one per line.
    virtual std::vector<std::string> comando_que_lista_filas() const = 0;
};

std::shared_ptr<Spooler> spooler_do_sistema();

}  // namespace lumeno::plataforma
