// The back office's data batches: a gzip stream of SQL text, run on a connection of its
// own, outside the native transaction's slot. The stream is inflated twice and never
// kept whole: once to check it, then statement by statement as it runs, so a batch of
// any size takes the memory of its compressed bytes and of its longest statement. A
// batch may also come in pieces (LotesRecebidos below): then it is checked as the pieces
// come and kept on disk, and not even its compressed bytes are held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sqlite3.h>

#include "host/core/argumentos.hpp"
#include "host/core/servicos.hpp"

struct z_stream_s;

namespace lumeno::plataforma {
class ArquivoDeRascunho;
}

namespace lumeno::dados {

// A gzip stream inflated as its bytes come, in pieces of any size: each piece of text
// goes to ao_pedaco as it comes, and nothing is kept. Concatenated gzip members are
// read as one stream, as zcat does. Failures: "gunzip: " and the cause (damaged or cut
// stream, or a text longer than maximo), or what ao_pedaco failed with, which stops the
// inflating; a failure stays, and every later call answers it again.
class Inflador {
public:
    using AoPedaco = std::function<Status(std::string_view)>;
    Inflador(std::size_t maximo, AoPedaco ao_pedaco);
    ~Inflador();
    Inflador(const Inflador&) = delete;
    Inflador& operator=(const Inflador&) = delete;

    Status alimentar(const std::uint8_t* dados, std::size_t n);
    // The stream is over: it must end where a member ends.
    Status terminar();

private:
    enum class Estado { Inicio, Membro, EntreMembros };
    Status inflar(const std::uint8_t*& dados, std::size_t& n);
    Status falhar(Erro e);

    std::unique_ptr<z_stream_s> z_;
    std::size_t maximo_;
    AoPedaco ao_pedaco_;
    Estado estado_ = Estado::Inicio;
    std::uint8_t magica_[2] = {0, 0};  // the first bytes of a member, until both have come
    std::size_t n_magica_ = 0;
    std::size_t total_ = 0;
    std::vector<char> bloco_;
    std::optional<Erro> falha_;
};

Status inflar_gzip(const std::vector<std::uint8_t>& gz, std::size_t maximo,
                   const std::function<Status(std::string_view)>& ao_pedaco);

// The stream checked as it comes, without keeping it: sound gzip, UTF-8 text, at most
// maximo bytes of it. terminar answers the text's length.
class ConferenciaDeLote {
public:
    explicit ConferenciaDeLote(std::size_t maximo);
    Status alimentar(const std::uint8_t* dados, std::size_t n) { return inflador_.alimentar(dados, n); }
    Resultado<std::size_t> terminar();

private:
    Status conferir(std::string_view pedaco);

    Inflador inflador_;
    std::size_t total_ = 0;
    std::string cortado_;  // a sequence cut between two pieces, checked once the rest has come
    std::string juntos_;
};

Resultado<std::size_t> conferir_gzip(const std::vector<std::uint8_t>& gz, std::size_t maximo);

// A script run as its text arrives in pieces of any size: each complete statement runs
// once the text holding its end has come, as if the whole text had been run at once.
class RoteiroEmPedacos {
public:
    explicit RoteiroEmPedacos(sqlite3* db) : db_(db) {}
    Status acrescentar(std::string_view pedaco);
    // Runs what is left (an unfinished last statement fails as it would whole).
    Status terminar();

private:
    sqlite3* db_;
    std::string pendente_;
};

// null, or the text of the failure. Nothing touches the database before the whole
// batch has been inflated and checked.
Resultado<json> executar_lote_gz(Servicos& servicos, const std::vector<std::uint8_t>& gz);

// Batches that come in pieces. Each is spooled as its pieces come into a scratch file
// of its own under db/lotes (gone when the batch is applied or dropped, whatever the
// outcome) and checked on the way, then run from there as execute_sql_gz runs a whole
// one. The page knows a batch only by the id it was given here: an id is never part of
// a path, and one this table does not hold names nothing.
class LotesRecebidos {
public:
    LotesRecebidos();
    ~LotesRecebidos();

    // A new batch's id.
    Resultado<std::string> abrir(Servicos& servicos);
    // The next piece of the stream. A piece that spoils the stream (damaged gzip, text
    // past the bound, not UTF-8) or that cannot be written drops the whole batch.
    Status acrescentar(const std::string& id, const std::uint8_t* dados, std::size_t n);
    // Runs the batch and drops it, whatever the outcome.
    Resultado<json> aplicar(Servicos& servicos, const std::string& id);
    // Drops the batch (an unknown id: nothing to drop).
    void descartar(const std::string& id);
    // Drops every batch in progress (the page that sent them is gone).
    void descartar_todos();
    // Removes what a crash left in the folder, never a batch in progress.
    void varrer(const std::filesystem::path& pasta);

    // How many batches are in progress at most.
    static constexpr std::size_t kMaximoAbertos = 8;

private:
    struct Lote;
    std::shared_ptr<Lote> achar(const std::string& id);

    std::mutex m_;
    std::map<std::string, std::shared_ptr<Lote>> lotes_;
};

// db/lotes under the base folder, where the pieces of batches wait (not created here).
Resultado<std::filesystem::path> pasta_dos_lotes(Servicos& servicos);

}  // namespace lumeno::dados
