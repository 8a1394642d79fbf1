// Test-only stand-in for the fiscal-document library: the four exports with the same
// names and calling shape, in variants chosen by compile definitions:
//   SEM_OPCIONAIS   no NFE_Nome / NFE_Versao
//   SEM_NOME        no NFE_Nome
//   SEM_FINALIZAR   no NFE_Finalizar
//   INICIALIZAR_FALHA=<n>  NFE_Inicializar answers n
//   TAMANHO_VERSAO=<n>     NFE_Versao reports size n (above the room, negative, …)
//   TEXTO_FALHA     NFE_Nome answers 1 (failure)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
int instancia = 0;
int inicializada = 0;
// the variant without the optional exports writes no text
[[maybe_unused]] std::int32_t escrever(char* buffer, std::int32_t* tamanho, const char* texto) {
    std::int32_t n = std::int32_t(std::strlen(texto));
    if (n > *tamanho) return -1;
    std::memcpy(buffer, texto, size_t(n));
    *tamanho = n;
    return 0;
}
}  // namespace

extern "C" {

std::int32_t NFE_Inicializar(void** handle, const char* config, const char* chave) {
    if (handle == nullptr || *handle != nullptr || config == nullptr || chave == nullptr || config[0] || chave[0])
        return -99;
#ifdef INICIALIZAR_FALHA
    return INICIALIZAR_FALHA;
#else
    *handle = &instancia;
    ++inicializada;
    return 0;
#endif
}

#ifndef SEM_FINALIZAR
std::int32_t NFE_Finalizar(void* handle) {
    if (handle == &instancia) --inicializada;
    // The probe must end every instance it starts: leave a mark the test can read.
    if (const char* marca = std::getenv("SUBSTITUTA_MARCA")) {
        if (FILE* f = std::fopen(marca, "a")) {
            std::fprintf(f, "finalizar %d\n", inicializada);
            std::fclose(f);
        }
    }
    return 0;
}
#endif

#if !defined(SEM_OPCIONAIS) && !defined(SEM_NOME)
std::int32_t NFE_Nome(void* handle, char* buffer, std::int32_t* tamanho) {
    if (handle != &instancia) return -2;
#ifdef TEXTO_FALHA
    (void)buffer;
    (void)tamanho;
    return 1;
#else
    return escrever(buffer, tamanho, "  ACBrLibNFe Substituta \t");
#endif
}
#endif

#ifndef SEM_OPCIONAIS
std::int32_t NFE_Versao(void* handle, char* buffer, std::int32_t* tamanho) {
    if (handle != &instancia) return -2;
    std::int32_t r = escrever(buffer, tamanho, "1.2.3");
#ifdef TAMANHO_VERSAO
    *tamanho = TAMANHO_VERSAO;
#endif
    return r;
}
#endif

}  // extern "C"
