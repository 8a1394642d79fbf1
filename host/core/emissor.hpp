// Events from the host to the web application (update progress, close requests).
// The shell delivers them to the page's listeners; any thread may emit.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace lumeno {

class Emissor {
public:
    virtual ~Emissor() = default;
    virtual void emitir(const std::string& evento, const nlohmann::json& carga) = 0;
};

}  // namespace lumeno
