// Resultado<T>: a value or the Portuguese error text the caller shows.
// Failures travel as values from the platform layer up to the command channel;
// nothing in the command path throws across a module boundary.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace lumeno {

struct Erro {
    std::string texto;
};

inline Erro erro(std::string texto) { return Erro{std::move(texto)}; }

template <class T>
class [[nodiscard]] Resultado {
public:
    Resultado(T valor) : v_(std::in_place_index<0>, std::move(valor)) {}
    Resultado(Erro e) : v_(std::in_place_index<1>, std::move(e)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& valor() & { return std::get<0>(v_); }
    const T& valor() const& { return std::get<0>(v_); }
    T&& valor() && { return std::get<0>(std::move(v_)); }
    const std::string& texto_erro() const { return std::get<1>(v_).texto; }
    Erro erro() const { return std::get<1>(v_); }

private:
    std::variant<T, Erro> v_;
};

// For operations that answer nothing but may fail.
struct Nada {};
using Status = Resultado<Nada>;
inline Status sucesso() { return Nada{}; }

}  // namespace lumeno
