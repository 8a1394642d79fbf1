// Device ports a receipt printer hangs on: serial and USB printer devices, opened as
// files that must already exist.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "host/core/resultado.hpp"

namespace lumeno::plataforma {

class Dispositivo {
public:
    virtual ~Dispositivo() = default;
    // One write; answers how many bytes the device took (possibly fewer than given,
    // possibly 0), or the system's error text with its code.
    virtual Resultado<std::size_t> escrever(std::span<const std::uint8_t> bytes) = 0;
    virtual void fechar() = 0;
};

enum class FalhaAoAbrir { NaoExiste, SemPermissao, Outra };

struct ErroAoAbrir {
    FalhaAoAbrir tipo;
    std::string descricao;  // the system's error text with its code
};

class Portas {
public:
    virtual ~Portas() = default;
    // Opens an existing device for writing only: never creates or truncates. A
    // terminal device is put in raw mode first, so no byte is changed on the way.
    virtual std::variant<std::unique_ptr<Dispositivo>, ErroAoAbrir> abrir_existente(const std::string& caminho) = 0;
    // The serial and USB printer devices present, in a stable order.
    virtual std::vector<std::string> listar() = 0;
};

std::shared_ptr<Portas> portas_do_sistema();

#ifndef _WIN32
// The listing of portas_do_sistema, over another device folder (for tests).
std::vector<std::string> listar_portas_em(const std::filesystem::path& pasta_dev);
#endif

}  // namespace lumeno::plataforma
