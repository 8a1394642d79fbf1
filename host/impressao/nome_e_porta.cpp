#include "host/impressao/trabalhos.hpp"

namespace lumeno::impressao {

bool nome_e_porta(std::string_view nome) {
    if (nome.starts_with("/") || nome.starts_with("\\\\")) return true;
    // Upper-casing cannot turn anything but c, o and m into C, O and M, so comparing
    // the first three bytes without case is the whole test (and implies length > 2).
    auto maiuscula = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; };
    return nome.size() >= 3 && maiuscula(nome[0]) == 'C' && maiuscula(nome[1]) == 'O' && maiuscula(nome[2]) == 'M';
}

}  // namespace lumeno::impressao
