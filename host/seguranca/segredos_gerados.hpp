// The masked tables of the build's secrets, defined in the segredos_gerados.cpp that
// configuration writes into the build folder (host/seguranca/segredos.cmake). Only
// segredos.cpp reads them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumeno::seguranca::gerado {
extern const std::uint8_t mascara[12];
extern const std::uint8_t chave_assinatura[36];
extern const std::uint8_t token_canal[32];
extern const std::uint8_t chave_mestra_disco[32];
extern const std::uint8_t rotulo_chave_disco[30];
extern const std::uint8_t digest_senha_suporte[32];
extern const std::uint8_t chave_publica_atualizacao[];
extern const std::size_t tamanho_chave_publica_atualizacao;
}  // namespace lumeno::seguranca::gerado
