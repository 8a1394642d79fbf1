// Semantic-version precedence, for deciding whether a published version is newer than
// the running one: numbers compared numerically, a pre-release below its release,
// pre-release identifiers compared one by one, build metadata ignored.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lumeno::atualizador {

struct VersaoSemantica {
    unsigned long long maior = 0, menor = 0, correcao = 0;
    std::vector<std::string> pre;  // pre-release identifiers; empty for a release
};

// Strict MAJOR.MINOR.PATCH[-pre][+build], no leading zeros; a leading "v" is allowed.
std::optional<VersaoSemantica> ler_versao(const std::string& texto);

// <0, 0 or >0 as a has lower, equal or higher precedence than b.
int comparar_versoes(const VersaoSemantica& a, const VersaoSemantica& b);

}  // namespace lumeno::atualizador
