// Test fixture: a fresh base folder with its database file, the module's state
// registered as at start-up, and short lock waits so busy cases fail quickly.
#pragma once

#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/core/argumentos.hpp"
#include "host/core/servicos.hpp"
#include "host/dados/ajustes.hpp"
#include "host/dados/comandos.hpp"
#include "host/dados/gzip_teste.hpp"
#include "host/plataforma/caminhos.hpp"

namespace lumeno::dados::teste {

// The refusal of a second transaction while one is open, as the slot words it.
inline const std::string kJa = "já há uma transação aberta";

inline std::filesystem::path pasta_temporaria_nova() {
#ifdef _WIN32
    // No mkdtemp: a random name, taken only if create_directory made it now.
    std::random_device r;
    for (int i = 0; i < 100; ++i) {
        auto p = std::filesystem::temp_directory_path() / ("lumeno-dados-" + std::to_string(r()));
        if (std::filesystem::create_directory(p)) return p;
    }
    throw std::runtime_error("pasta temporária");
#else
    std::string modelo = (std::filesystem::temp_directory_path() / "lumeno-dados-XXXXXX").string();
    if (!mkdtemp(modelo.data())) throw std::runtime_error("mkdtemp");
    return modelo;
#endif
}

// Opens the file directly, outside the host's pools, as another program would.
class Direto {
public:
    explicit Direto(const std::filesystem::path& arquivo, int espera_ms = 5000) {
        const std::u8string nome = arquivo.u8string();
        if (sqlite3_open(reinterpret_cast<const char*>(nome.c_str()), &db_) != SQLITE_OK)
            throw std::runtime_error("sqlite3_open");
        sqlite3_busy_timeout(db_, espera_ms);
    }
    ~Direto() { sqlite3_close_v2(db_); }
    int exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
    std::string erro() const { return sqlite3_errmsg(db_); }
    // First column of the first row, as text ("" when there is none).
    std::string valor(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        std::string r;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW &&
            sqlite3_column_text(s, 0))
            r = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return r;
    }

private:
    sqlite3* db_ = nullptr;
};

class BancoTemporario : public ::testing::Test {
protected:
    void SetUp() override {
        pasta = pasta_temporaria_nova();
        servicos.gerir<plataforma::Caminhos>(plataforma::caminhos_fixos(pasta, pasta, pasta));
        registrar(servicos);
        auto& a = servicos.obter<AjustesDoBanco>();
        a.espera_ocupado = std::chrono::milliseconds(300);
        a.espera_por_conexao = std::chrono::milliseconds(5000);
        std::filesystem::create_directories(pasta / "db");
        Direto d(arquivo());
        d.exec("PRAGMA journal_mode=WAL; CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT UNIQUE)");
    }
    void TearDown() override {
        ao_perder_a_pagina(servicos);
        std::error_code ec;
        std::filesystem::remove_all(pasta, ec);
    }

    std::filesystem::path arquivo() const { return pasta / "db" / "data.db"; }
    std::string endereco() const { return "sqlite:" + arquivo().generic_string(); }

    static Argumentos sql(const std::string& texto, json params = json::array()) {
        Argumentos a;
        a.por_texto("sql", texto);
        a.por_valores("params", std::move(params));
        return a;
    }
    std::string linhas(const std::string& sql_) { return Direto(arquivo()).valor(sql_); }

    std::filesystem::path pasta;
    Servicos servicos;
};

// The database address of a fresh base folder.
class Endereco : public ::testing::Test {
protected:
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(raiz, ec);
    }
    Resultado<json> url(std::optional<std::filesystem::path> base) {
        Servicos s;
        s.gerir<plataforma::Caminhos>(plataforma::caminhos_fixos(base, base, "/tmp"));
        registrar(s);
        return database_url({}, s);
    }
    std::filesystem::path raiz = pasta_temporaria_nova();
};

}  // namespace lumeno::dados::teste
