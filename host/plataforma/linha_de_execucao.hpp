// A thread with a stack of a given size, waited for before returning: start-up builds
// the built-in configuration on one (its tables are large and built recursively).
#pragma once

#include <cstddef>
#include <functional>

#include "host/core/resultado.hpp"

namespace lumeno::plataforma {

// Runs corpo on a new thread named nome with a stack of pilha bytes and joins it.
// Fails, with the system's error text, only when the thread cannot be created.
Status executar_em_thread(std::size_t pilha, const char* nome, std::function<void()> corpo);

}  // namespace lumeno::plataforma
