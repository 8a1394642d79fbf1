// Stand-ins for the platform services, for the failures a real spooler or device
// cannot be made to produce on demand; each records the calls it got.
#pragma once

#include <string>
#include <vector>

#include "host/impressao/trabalhos.hpp"

namespace lumeno::teste {

struct Registro {
    std::vector<std::string> chamadas;
};

// A spooler whose step `falha_em` fails with `mensagem`; `aceita` bytes per write.
class SpoolerFalso final : public plataforma::Spooler {
public:
    std::string falha_em;  // "abrir", "documento", "pagina", "escrever", or empty
    std::string mensagem = "falha do spooler";
    std::size_t aceita = SIZE_MAX;
    bool pdf = false;
    Registro registro;
    std::string documento;
    plataforma::FormatoDoDocumento formato{};
    std::string recebido;

    Resultado<std::unique_ptr<plataforma::FilaAberta>> abrir(const std::string& fila) override {
        registro.chamadas.push_back("abrir " + fila);
        if (falha_em == "abrir") return erro(mensagem);
        return std::unique_ptr<plataforma::FilaAberta>(std::make_unique<Aberta>(*this));
    }
    bool imprime_pdf() const override { return pdf; }
    std::vector<std::string> comando_que_lista_filas() const override { return {"true"}; }

private:
    class Aberta final : public plataforma::FilaAberta {
    public:
        explicit Aberta(SpoolerFalso& s) : s_(s) {}
        Status iniciar_documento(const std::string& nome, plataforma::FormatoDoDocumento f) override {
            s_.registro.chamadas.push_back("documento");
            s_.documento = nome;
            s_.formato = f;
            if (s_.falha_em == "documento") return erro(s_.mensagem);
            return sucesso();
        }
        Status iniciar_pagina() override {
            s_.registro.chamadas.push_back("pagina");
            if (s_.falha_em == "pagina") return erro(s_.mensagem);
            return sucesso();
        }
        Resultado<std::size_t> escrever(std::span<const std::uint8_t> b) override {
            s_.registro.chamadas.push_back("escrever");
            if (s_.falha_em == "escrever") return erro(s_.mensagem);
            std::size_t n = std::min(s_.aceita, b.size());
            s_.recebido.append(reinterpret_cast<const char*>(b.data()), n);
            return n;
        }
        void terminar_pagina() override { s_.registro.chamadas.push_back("fim da pagina"); }
        void terminar_documento() override { s_.registro.chamadas.push_back("fim do documento"); }
        void fechar() override { s_.registro.chamadas.push_back("fechar"); }

    private:
        SpoolerFalso& s_;
    };
};

// A device that takes at most `por_escrita` bytes per write and fails (or takes
// nothing) from write number `falha_na_escrita` on (counted from 1; 0 = never).
class PortasFalsas final : public plataforma::Portas {
public:
    std::optional<plataforma::ErroAoAbrir> erro_ao_abrir;
    std::size_t por_escrita = SIZE_MAX;
    int falha_na_escrita = 0;
    bool falha_sem_bytes = false;  // the failing write takes 0 bytes instead of failing
    std::string aberto;
    Registro* registro = nullptr;  // writes as "escrever N", closing as "fechar"
    std::string recebido;
    bool fechado = false;

    std::variant<std::unique_ptr<plataforma::Dispositivo>, plataforma::ErroAoAbrir> abrir_existente(
        const std::string& caminho) override {
        aberto = caminho;
        if (erro_ao_abrir) return *erro_ao_abrir;
        return std::unique_ptr<plataforma::Dispositivo>(std::make_unique<Falso>(*this));
    }
    std::vector<std::string> listar() override { return {"/dev/ttyUSB0"}; }

private:
    class Falso final : public plataforma::Dispositivo {
    public:
        explicit Falso(PortasFalsas& p) : p_(p) {}
        Resultado<std::size_t> escrever(std::span<const std::uint8_t> b) override {
            ++escritas_;
            if (p_.falha_na_escrita != 0 && escritas_ >= p_.falha_na_escrita) {
                if (p_.falha_sem_bytes) return std::size_t(0);
                return erro("Input/output error (os error 5)");
            }
            std::size_t n = std::min(p_.por_escrita, b.size());
            p_.recebido.append(reinterpret_cast<const char*>(b.data()), n);
            if (p_.registro) p_.registro->chamadas.push_back("escrever " + std::to_string(n));
            return n;
        }
        void fechar() override {
            p_.fechado = true;
            if (p_.registro) p_.registro->chamadas.push_back("fechar");
        }

    private:
        PortasFalsas& p_;
        int escritas_ = 0;
    };
};

inline std::vector<std::uint8_t> bytes_de_teste(std::size_t n) {
    std::vector<std::uint8_t> b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = std::uint8_t(i * 7 % 256);
    return b;
}

}  // namespace lumeno::teste
