# Secrets as build settings. Each is a CMake cache entry whose default comes from
# tools/desenvolvimento.json (the values the back-office simulator shares); production
# builds give every one at configure time. The values reach the program only masked:
# segredos_gerados.cpp holds each one XOR-ed with a 12-byte pad drawn at random once per
# build folder, and the program rebuilds them per call (montar_segredo).

set(_dev_json ${CMAKE_SOURCE_DIR}/tools/desenvolvimento.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_dev_json})
file(READ ${_dev_json} _dev)
string(JSON _dev_chave GET "${_dev}" chave_assinatura_hex)
string(JSON _dev_token GET "${_dev}" token_canal)
string(JSON _dev_mestra GET "${_dev}" chave_mestra_disco_hex)
string(JSON _dev_rotulo GET "${_dev}" rotulo_chave_disco)
string(JSON _dev_senha GET "${_dev}" senha_suporte)
string(JSON _dev_publica GET "${_dev}" chave_publica_atualizacao)
string(SHA256 _dev_digest "${_dev_senha}")

set(LUMENO_CHAVE_ASSINATURA "${_dev_chave}" CACHE STRING "Request-signing key (HMAC-SHA256), 36 bytes as 72 hex digits")
set(LUMENO_TOKEN_CANAL "${_dev_token}" CACHE STRING "Channel token, a 32-character text")
set(LUMENO_CHAVE_MESTRA_DISCO "${_dev_mestra}" CACHE STRING "Master key of the at-rest cipher, 32 bytes as 64 hex digits")
set(LUMENO_ROTULO_CHAVE_DISCO "${_dev_rotulo}" CACHE STRING "Disk-key label, 30 ASCII characters")
set(LUMENO_SENHA_SUPORTE_SHA256 "${_dev_digest}" CACHE STRING "SHA-256 of the support password, 64 hex digits")
# LUMENO_CHAVE_PUBLICA_ATUALIZACAO is declared at the top level, which resolves it (empty
# means the development key) for the built-in configuration too.
set(_publica "${LUMENO_CHAVE_PUBLICA_EFETIVA}")

function(_exigir_hex nome valor bytes)
  string(LENGTH "${valor}" n)
  math(EXPR esperado "${bytes} * 2")
  if(NOT n EQUAL esperado OR NOT valor MATCHES "^[0-9a-fA-F]*$")
    message(FATAL_ERROR "${nome}: expected ${bytes} bytes as ${esperado} hex digits")
  endif()
endfunction()
_exigir_hex(LUMENO_CHAVE_ASSINATURA "${LUMENO_CHAVE_ASSINATURA}" 36)
_exigir_hex(LUMENO_CHAVE_MESTRA_DISCO "${LUMENO_CHAVE_MESTRA_DISCO}" 32)
_exigir_hex(LUMENO_SENHA_SUPORTE_SHA256 "${LUMENO_SENHA_SUPORTE_SHA256}" 32)
string(HEX "${LUMENO_TOKEN_CANAL}" _token_hex)
string(HEX "${LUMENO_ROTULO_CHAVE_DISCO}" _rotulo_hex)
string(HEX "${_publica}" _publica_hex)
_exigir_hex(LUMENO_TOKEN_CANAL "${_token_hex}" 32)
_exigir_hex(LUMENO_ROTULO_CHAVE_DISCO "${_rotulo_hex}" 30)
if(NOT _publica MATCHES "^[A-Za-z0-9+/=]+$")
  message(FATAL_ERROR "LUMENO_CHAVE_PUBLICA_ATUALIZACAO: expected the base64 text of a minisign public-key file")
endif()

if(NOT LUMENO_MASCARA_SEGREDOS)
  string(RANDOM LENGTH 24 ALPHABET "0123456789abcdef" _m)
  set(LUMENO_MASCARA_SEGREDOS "${_m}" CACHE INTERNAL "Pad that masks the secrets in this build folder")
endif()

# Writes "0x.., 0x.." for the bytes of hex XOR-ed with the pad.
function(_mascarar hex saida)
  string(TOLOWER "${hex}" hex)
  string(LENGTH "${hex}" n)
  math(EXPR ultimo "${n} / 2 - 1")
  set(bytes "")
  foreach(i RANGE 0 ${ultimo})
    math(EXPR p "${i} * 2")
    math(EXPR q "(${i} % 12) * 2")
    string(SUBSTRING "${hex}" ${p} 2 b)
    string(SUBSTRING "${LUMENO_MASCARA_SEGREDOS}" ${q} 2 m)
    math(EXPR v "0x${b} ^ 0x${m}" OUTPUT_FORMAT HEXADECIMAL)
    list(APPEND bytes "${v}")
  endforeach()
  list(JOIN bytes ", " texto)
  set(${saida} "${texto}" PARENT_SCOPE)
endfunction()

function(_bytes hex saida)  # the pad itself, unmasked
  string(REGEX REPLACE "(..)" "0x\\1, " t "${hex}")
  string(REGEX REPLACE ", $" "" t "${t}")
  set(${saida} "${t}" PARENT_SCOPE)
endfunction()

_bytes("${LUMENO_MASCARA_SEGREDOS}" M_MASCARA)
_mascarar("${LUMENO_CHAVE_ASSINATURA}" M_CHAVE_ASSINATURA)
_mascarar("${_token_hex}" M_TOKEN_CANAL)
_mascarar("${LUMENO_CHAVE_MESTRA_DISCO}" M_CHAVE_MESTRA_DISCO)
_mascarar("${_rotulo_hex}" M_ROTULO_CHAVE_DISCO)
_mascarar("${LUMENO_SENHA_SUPORTE_SHA256}" M_DIGEST_SENHA_SUPORTE)
_mascarar("${_publica_hex}" M_CHAVE_PUBLICA_ATUALIZACAO)
string(LENGTH "${_publica}" N_CHAVE_PUBLICA_ATUALIZACAO)

file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/host/seguranca/segredos_gerados.cpp CONTENT [=[
// Generated at configure time from the build settings; never committed. Every table is
// its secret XOR-ed with the pad (byte i with pad byte i mod 12).
#include "host/seguranca/segredos_gerados.hpp"

namespace lumeno::seguranca::gerado {
const std::uint8_t mascara[12] = {@M_MASCARA@};
const std::uint8_t chave_assinatura[36] = {@M_CHAVE_ASSINATURA@};
const std::uint8_t token_canal[32] = {@M_TOKEN_CANAL@};
const std::uint8_t chave_mestra_disco[32] = {@M_CHAVE_MESTRA_DISCO@};
const std::uint8_t rotulo_chave_disco[30] = {@M_ROTULO_CHAVE_DISCO@};
const std::uint8_t digest_senha_suporte[32] = {@M_DIGEST_SENHA_SUPORTE@};
const std::uint8_t chave_publica_atualizacao[@N_CHAVE_PUBLICA_ATUALIZACAO@] = {@M_CHAVE_PUBLICA_ATUALIZACAO@};
const std::size_t tamanho_chave_publica_atualizacao = @N_CHAVE_PUBLICA_ATUALIZACAO@;
}  // namespace lumeno::seguranca::gerado
]=] @ONLY)

# What the binary check looks for: every secret as raw bytes, and the text ones as text.
set(LUMENO_SEGREDOS_HEX
  "${LUMENO_CHAVE_ASSINATURA};${_token_hex};${LUMENO_CHAVE_MESTRA_DISCO};${_rotulo_hex};${LUMENO_SENHA_SUPORTE_SHA256};${_publica_hex}")
# Whether this build signs with the simulator's development values (the tests compare).
if(LUMENO_CHAVE_ASSINATURA STREQUAL _dev_chave AND LUMENO_TOKEN_CANAL STREQUAL _dev_token
   AND LUMENO_CHAVE_MESTRA_DISCO STREQUAL _dev_mestra AND LUMENO_ROTULO_CHAVE_DISCO STREQUAL _dev_rotulo
   AND LUMENO_SENHA_SUPORTE_SHA256 STREQUAL _dev_digest AND _publica STREQUAL _dev_publica)
  set(LUMENO_SEGREDOS_DE_DESENVOLVIMENTO 1)
else()
  set(LUMENO_SEGREDOS_DE_DESENVOLVIMENTO 0)
endif()
