// Runs a program with given standard input bytes and environment, capturing its
// standard output and error and its exit code.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct Execucao {
    std::string saida;
    std::string erros;
    int codigo = -1;
};

Execucao executar(const std::string& programa, const std::string& entrada,
                  const std::vector<std::pair<std::string, std::string>>& ambiente, bool sem_acbr_dir = false);
