// The blocking work behind the printing commands, with the platform services it uses
// passed in, so that each piece can be run against a real or a stand-in service.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/resultado.hpp"
#include "host/plataforma/caminhos.hpp"
#include "host/plataforma/portas.hpp"
#include "host/plataforma/processos.hpp"
#include "host/plataforma/spooler.hpp"

namespace lumeno::impressao {

using Bytes = std::span<const std::uint8_t>;

// True when a (trimmed) printer name is a device path rather than a spooler queue:
// it begins with "/" or with two backslashes, or it begins with "COM" in any case.
// Only the first characters count, so a queue named "Compartilhada" is a device too.
bool nome_e_porta(std::string_view nome);

// Device ports are fed in small pieces with a pause after each, the last one too:
// slow serial printers have small buffers and no flow control.
constexpr std::size_t tamanho_do_pedaco = 256;
constexpr std::chrono::milliseconds pausa_entre_pedacos{40};
using Pausa = std::function<void(std::chrono::milliseconds)>;
void pausa_real(std::chrono::milliseconds tempo);

Status enviar_bytes_impressora(const std::string& impressora, Bytes bytes, plataforma::Portas& portas,
                               plataforma::Spooler& spooler, const Pausa& pausar = pausa_real);

// One job on a spooler queue; the name is already trimmed.
Status imprimir_na_fila(const std::string& fila, const std::string& documento, plataforma::FormatoDoDocumento formato,
                        Bytes bytes, plataforma::Spooler& spooler);
Status imprimir_fila_raw(const std::string& fila, Bytes bytes, plataforma::Spooler& spooler);

struct AmbienteDoPdf {
    plataforma::Caminhos& caminhos;
    plataforma::Processos& processos;
    plataforma::Spooler& spooler;
    // Nanoseconds since 1970, for the temporary file's name.
    std::function<std::int64_t()> agora_ns;
};
std::int64_t nanossegundos_desde_1970();

Status imprimir_pdf_sumatra(const std::string& impressora, Bytes bytes, AmbienteDoPdf& ambiente);

constexpr std::chrono::milliseconds limite_das_listas{8000};

std::vector<std::string> executar_oculto_linhas(const std::vector<std::string>& comando,
                                                std::chrono::milliseconds limite, plataforma::Processos& processos);
std::vector<std::string> listar_impressoras(plataforma::Spooler& spooler, plataforma::Processos& processos);
std::vector<std::string> listar_portas_seriais(plataforma::Portas& portas);

}  // namespace lumeno::impressao
