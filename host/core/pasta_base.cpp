#include "host/core/pasta_base.hpp"

#include "host/plataforma/caminhos.hpp"

namespace lumeno {

Resultado<std::filesystem::path> pasta_base(const Servicos& servicos) {
    // The platform folds "the system could not name the executable" and "it has no
    // parent" into one empty answer; both leave the program without a base folder.
    auto pasta = servicos.obter<plataforma::Caminhos>().pasta_do_executavel();
    if (!pasta || pasta->empty()) return erro("sem diretório do executável");
    return *pasta;
}

}  // namespace lumeno
