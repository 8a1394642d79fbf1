// Managed state of the host: one instance per type, registered at start-up in a fixed
// order and reached by the commands that need it (the open-transaction slot, the
// platform services, the event emitter).
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace lumeno {

class Servicos {
public:
    template <class T>
    void gerir(std::shared_ptr<T> instancia) {
        itens_[std::type_index(typeid(T))] = std::move(instancia);
    }

    template <class T>
    T* procurar() const {
        auto it = itens_.find(std::type_index(typeid(T)));
        return it == itens_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    template <class T>
    T& obter() const {
        if (T* p = procurar<T>()) return *p;
        throw std::logic_error(std::string("serviço não registrado: ") + typeid(T).name());
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> itens_;
};

}  // namespace lumeno
