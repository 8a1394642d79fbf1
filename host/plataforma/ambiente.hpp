// The process's environment variables as text.
#pragma once

#include <optional>
#include <string>

namespace lumeno::plataforma {

// The variable's value in UTF-8 (an empty value included); none when it is unset or
// its value is not Unicode text (bytes that are not UTF-8, an unpaired surrogate).
std::optional<std::string> variavel_de_ambiente(const char* nome);

}  // namespace lumeno::plataforma
