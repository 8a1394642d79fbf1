// Loading a shared library by path, looking up its exports by name, unloading it.
// Used by the fiscal companion to reach the fiscal-document library.
#pragma once

#include <memory>
#include <string>

#include "host/core/resultado.hpp"

namespace lumeno::plataforma {

// Where the fiscal-document library sits under its base folder, and the separator
// put between a base folder and that relative part.
#ifdef _WIN32
inline constexpr const char* kCaminhoRelativoBibliotecaFiscal = "nfe/windows-x64/ACBrNFe64.dll";
inline constexpr char kSeparadorDePasta = '\\';
#else
inline constexpr const char* kCaminhoRelativoBibliotecaFiscal = "nfe/linux-x64/libacbrnfe64.so";
inline constexpr char kSeparadorDePasta = '/';
#endif

class Biblioteca {
public:
    virtual ~Biblioteca() = default;  // unloads
    // The export's address, or the loader's description of why it is missing.
    virtual Resultado<void*> simbolo(const char* nome) = 0;
};

// Loads with the default search flags; while loading, the system's error dialogs are
// off for this thread (where the system has them). Fails with the loader's description.
Resultado<std::unique_ptr<Biblioteca>> carregar_biblioteca(const std::string& caminho);

}  // namespace lumeno::plataforma
