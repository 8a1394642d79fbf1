/*
 * Receives gzip SQL batches, whole or in pieces, and runs them on a connection closed right after.
 * A batch is inflated twice: a first pass checks the gzip framing, the size and the UTF-8 without
 * running anything, and a second one inflates it again and runs each statement as it completes.
 * Batches in pieces are checked as they arrive and kept compressed in a draft file until they are
 * applied or dropped. The map of open batches has its own mutex and each batch another; a thread
 * may take the map's while holding a batch's, not the reverse.
 */
#include "host/dados/lote.hpp"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <random>

#include "host/dados/ajustes.hpp"
#include "host/dados/conexao.hpp"
#include "host/dados/sentencas.hpp"
#include "host/dados/transacao.hpp"
#include "host/dados/valores.hpp"
#include "host/plataforma/arquivo_de_rascunho.hpp"
#include "host/plataforma/caminhos.hpp"

namespace lumeno::dados {

namespace {

Erro falha_gunzip(const std::string& causa) { return erro("gunzip: " + causa); }

// zlib's own message wins when it left one; the codes named here are those that can come without
// it. Z_BUF_ERROR means inflate could make no progress, which for a stream out of input is a cut
// one.
std::string causa_zlib(const z_stream& z, int rc) {
    if (z.msg) return z.msg;
    if (rc == Z_MEM_ERROR) return "out of memory";
    if (rc == Z_BUF_ERROR) return "unexpected end of file";
    return std::string("zlib error ") + std::to_string(rc);
}

// Where a UTF-8 sequence cut by the end of the text starts (the text's length when
// none is).
std::size_t inicio_do_corte(std::string_view t) {
    const std::size_t n = t.size();
    // Four bytes back is enough, the longest UTF-8 sequence. For "a" and 0xC3, n is 2 and the lead
    // at volta 1 wants 2 bytes, so the cut is at 1; with 0xA9 after it the lead is found at volta
    // 2, is complete, and the answer is n.
    for (std::size_t volta = 1; volta <= std::min<std::size_t>(4, n); ++volta) {
        const auto b = static_cast<unsigned char>(t[n - volta]);
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte: its lead is further back
        // A byte that can't lead a sequence counts as length 1, so it stays in the part that is
        // checked now instead of being held back.
        const std::size_t comprimento = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        return comprimento > volta ? n - volta : n;
    }
    return n;
}

// A statement longer than a connection takes can never run; waiting for its end
// would only hold more of the batch in memory.
constexpr const char* kBrancos = " \t\r\n\f";

// 32 MiB plus 1 MiB of slack, 34603008 bytes. The slack leaves room for what follows a statement
// within the same piece.
constexpr std::size_t kMaiorPendente = std::size_t(kMaiorSentenca) + (std::size_t(1) << 20);

}  // namespace

// The block of 256 KiB is also the largest piece ao_pedaco_ is handed at once, however much a
// stream expands.
Inflador::Inflador(std::size_t maximo, AoPedaco ao_pedaco)
    : z_(std::make_unique<z_stream>()), maximo_(maximo), ao_pedaco_(std::move(ao_pedaco)),
      bloco_(std::size_t(1) << 18) {
    // Adding 16 to the window bits makes zlib expect a gzip wrapper. A constructor can't return
    // the failure, so it is kept for the first alimentar, and z_ is emptied so the destructor
    // doesn't end a stream that never began.
    if (inflateInit2(z_.get(), 16 + MAX_WBITS) != Z_OK) {
        z_.reset();
        falha_ = falha_gunzip("out of memory");
    }
}

Inflador::~Inflador() {
    if (z_) inflateEnd(z_.get());
}

// Failures stick: once one is kept, alimentar and terminar answer it again without touching the
// stream.
Status Inflador::falhar(Erro e) {
    falha_ = e;
    return e;
}

// Takes input cut at any byte and goes through as many gzip members as it holds. A lone 0x1f at
// the end of one call waits in magica_, and the next call's 0x8b completes the header.
Status Inflador::alimentar(const std::uint8_t* dados, std::size_t n) {
    if (falha_) return *falha_;
    while (n > 0) {
        if (estado_ != Estado::Membro) {
            // A member starts only with the two bytes of a gzip header, which may come
            // in two pieces.
            while (n_magica_ < 2 && n > 0) {
                magica_[n_magica_++] = *dados++;
                --n;
            }
            if (n_magica_ < 2) return sucesso();
            if (magica_[0] != 0x1f || magica_[1] != 0x8b)
                return falhar(falha_gunzip(estado_ == Estado::Inicio ? "invalid gzip header"
                                                                      : "trailing garbage after gzip member"));
            // The first member uses the state inflateInit2 left; later ones need a reset. total_
            // is not reset, so the size limit covers all members together.
            if (estado_ == Estado::EntreMembros) inflateReset(z_.get());
            estado_ = Estado::Membro;
            n_magica_ = 0;
            // These two bytes were already taken from the input, so zlib must get them from here
            // before the rest of the member.
            const std::uint8_t* m = magica_;
            std::size_t k = 2;
            if (auto st = inflar(m, k); !st) return st;
        }
        if (auto st = inflar(dados, n); !st) return st;
    }
    return sucesso();
}

// Inflates what it can of the current member and moves dados and n past the bytes used. It may
// return with input left, which alimentar's loop then handles.
Status Inflador::inflar(const std::uint8_t*& dados, std::size_t& n) {
    // Nothing is sized from the trailer's length field: it is the sender's claim, and a
    // few bytes can claim gigabytes. The text is counted as it is actually inflated.
    z_stream& z = *z_;
    // zlib counts input in a uInt; a longer input is cut here and the rest goes in on the caller's
    // next turn.
    const uInt agora = uInt(std::min<std::size_t>(n, UINT_MAX));
    z.next_in = const_cast<unsigned char*>(dados);
    z.avail_in = agora;
    int rc = Z_OK;
    // A full block may leave more text waiting inside zlib even with no input left, so the loop
    // goes on until a block comes back partly empty.
    do {
        z.next_out = reinterpret_cast<unsigned char*>(bloco_.data());
        z.avail_out = uInt(bloco_.size());
        rc = inflate(&z, Z_NO_FLUSH);
        // Z_BUF_ERROR is let through because it also comes when the last block was filled exactly
        // and nothing more was waiting.
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) return falhar(falha_gunzip(causa_zlib(z, rc)));
        const std::size_t novos = bloco_.size() - z.avail_out;
        // total_ never passes maximo_, so the subtraction can't wrap: with a limit of 100 and 90
        // counted, 11 new bytes exceed the 10 left. The test comes before delivery, so the
        // receiver gets no text beyond the limit.
        if (novos > maximo_ - total_)
            return falhar(falha_gunzip("decompressed text larger than " + std::to_string(maximo_) + " bytes"));
        total_ += novos;
        if (novos > 0)
            if (auto st = ao_pedaco_(std::string_view(bloco_.data(), novos)); !st) return falhar(st.erro());
    } while (rc == Z_OK && (z.avail_in > 0 || z.avail_out == 0));
    // At the end of a member the bytes zlib left unused may be the start of the next one, so only
    // the used ones are skipped.
    const std::size_t usados = agora - z.avail_in;
    dados += usados;
    n -= usados;
    if (rc == Z_STREAM_END) estado_ = Estado::EntreMembros;
    // No way forward with input left over: never the case for a sound stream.
    else if (usados == 0 && n > 0) return falhar(falha_gunzip(causa_zlib(z, rc)));
    return sucesso();
}

// Input may end only between members with no header byte held. Empty input, or a single 0x1f, is
// still in Inicio and fails as an invalid header.
Status Inflador::terminar() {
    if (falha_) return *falha_;
    switch (estado_) {
        case Estado::Inicio: return falhar(falha_gunzip("invalid gzip header"));
        case Estado::Membro: return falhar(falha_gunzip("unexpected end of file"));
        case Estado::EntreMembros:
            if (n_magica_ > 0) return falhar(falha_gunzip("trailing garbage after gzip member"));
            return sucesso();
    }
    return sucesso();
}

// Pieces reach ao_pedaco before the end of the stream is known to be sound, so a failure can
// follow pieces already delivered.
Status inflar_gzip(const std::vector<std::uint8_t>& gz, std::size_t maximo,
                   const std::function<Status(std::string_view)>& ao_pedaco) {
    Inflador inflador(maximo, ao_pedaco);
    if (auto st = inflador.alimentar(gz.data(), gz.size()); !st) return st;
    return inflador.terminar();
}

// The callback holds this, so the object must stay at the address where it was built.
ConferenciaDeLote::ConferenciaDeLote(std::size_t maximo)
    : inflador_(maximo, [this](std::string_view pedaco) { return conferir(pedaco); }) {}

// A character split between pieces is checked once its other bytes arrive: the cut tail, at most 3
// bytes, is kept and put before the next piece. Without this a sound "é" split as 0xC3 and 0xA9
// would be refused.
Status ConferenciaDeLote::conferir(std::string_view pedaco) {
    total_ += pedaco.size();
    std::string_view texto = pedaco;
    if (!cortado_.empty()) {
        juntos_ = cortado_;
        juntos_.append(pedaco);
        texto = juntos_;
    }
    const std::size_t corte = inicio_do_corte(texto);
    if (!utf8_valido(texto.substr(0, corte))) return falha_gunzip("stream did not contain valid UTF-8");
    cortado_.assign(texto.substr(corte));
    return sucesso();
}

Resultado<std::size_t> ConferenciaDeLote::terminar() {
    if (auto st = inflador_.terminar(); !st) return st.erro();
    // Bytes still held mean the text ended inside a character.
    if (!cortado_.empty()) return falha_gunzip("stream did not contain valid UTF-8");
    return total_;
}

Resultado<std::size_t> conferir_gzip(const std::vector<std::uint8_t>& gz, std::size_t maximo) {
    ConferenciaDeLote conferencia(maximo);
    if (auto st = conferencia.alimentar(gz.data(), gz.size()); !st) return st.erro();
    return conferencia.terminar();
}

Status RoteiroEmPedacos::acrescentar(std::string_view pedaco) {
    // Blanks between statements run as nothing: never kept, however many come.
    if (pendente_.empty()) {
        // Done only with nothing pending; inside an unfinished statement the same blanks may
        // belong to a quoted text.
        const std::size_t texto = pedaco.find_first_not_of(kBrancos);
        if (texto == std::string_view::npos) return sucesso();
        pedaco.remove_prefix(texto);
    }
    // Where this piece begins; a ";" before it was already tried when its own piece came.
    const std::size_t novo = pendente_.size();
    pendente_.append(pedaco);
    // Every complete statement up to the last ";" that ends one runs now. A ";" inside a
    // quoted text, a comment or a trigger's body ends nothing: the text waits for more,
    // and only a ";" that came with this piece can change that.
    const std::size_t ponto = pendente_.rfind(';');
    if (ponto != std::string::npos && ponto >= novo) {
        // sqlite3_complete reads up to a NUL: one put for a moment right after the ";".
        const bool no_fim = ponto + 1 == pendente_.size();
        const char depois = no_fim ? '\0' : pendente_[ponto + 1];
        if (!no_fim) pendente_[ponto + 1] = '\0';
        // pendente_ starts at the beginning of a statement, which sqlite3_complete needs to tell
        // whether the ";" falls inside quotes, a comment or a trigger.
        const bool completo = sqlite3_complete(pendente_.c_str()) != 0;
        if (!no_fim) pendente_[ponto + 1] = depois;
        if (completo) {
            // With "A;B" pending, ponto is 1: "A;" runs and "B" stays. The text that ran is erased
            // even if it failed, and only then is the failure returned.
            Status st = executar_script(db_, pendente_.substr(0, ponto + 1));
            const std::size_t resto = pendente_.find_first_not_of(kBrancos, ponto + 1);
            pendente_.erase(0, resto == std::string::npos ? pendente_.size() : resto);
            if (!st) return st;
        }
    }
    // Measured after the complete statements have left, so only the unfinished text counts.
    if (pendente_.size() > kMaiorPendente)
        return erro("o lote tem uma sentença maior que " + std::to_string(kMaiorSentenca) + " bytes");
    return sucesso();
}

// Runs what is left after the last complete statement, since the final one may come without its
// ";".
Status RoteiroEmPedacos::terminar() {
    std::string resto;
    resto.swap(pendente_);
    return executar_script(db_, resto);
}

namespace {

// Runs a batch already checked whole: `fonte` feeds its stream to the inflater.
Resultado<json> rodar_lote(Servicos& servicos, const std::function<Status(Inflador&)>& fonte) {
    const std::size_t maximo = servicos.obter<AjustesDoBanco>().maximo_lote;
    auto pool = abrir_pool_transacao(servicos);
    if (!pool.ok()) return pool.erro();
    // usar waits for the connection's thread to finish, so the work may hold references to this
    // function's locals.
    Status st = pool.valor()->usar<Nada>([&](sqlite3* db) -> Status {
        RoteiroEmPedacos roteiro(db);
        Inflador inflador(maximo, [&](std::string_view pedaco) { return roteiro.acrescentar(pedaco); });
        Status s = fonte(inflador);
        // The end of the stream is confirmed before the remaining text runs; a cut stream must not
        // have its last, perhaps partial, statement executed.
        if (s) s = inflador.terminar();
        if (s) s = roteiro.terminar();
        // A transaction the batch opened goes with the connection, just below.
        if (!s && sqlite3_errcode(db) == SQLITE_INTERRUPT)
            return erro(s.texto_erro() + "; o lote parou ali e o que não tinha confirmado foi desfeito");
        return s;
    });
    // Closing the connection discards a transaction the script opened and never closed,
    // and with it the write lock.
    pool.valor()->fechar();
    // Looked at only after the close, so a failed batch gives up its connection too.
    if (!st) return st.erro();
    return json(nullptr);
}

}  // namespace

// Checks the whole stream before the first statement runs, so a truncated or oversized one changes
// nothing in the database. The check doesn't cover the SQL itself, which can still fail midway.
Resultado<json> executar_lote_gz(Servicos& servicos, const std::vector<std::uint8_t>& gz) {
    if (auto conferido = conferir_gzip(gz, servicos.obter<AjustesDoBanco>().maximo_lote); !conferido.ok())
        return conferido.erro();
    return rodar_lote(servicos, [&](Inflador& inflador) { return inflador.alimentar(gz.data(), gz.size()); });
}

// Only builds the path; abrir creates the folder.
Resultado<std::filesystem::path> pasta_dos_lotes(Servicos& servicos) {
    auto base = servicos.obter<plataforma::Caminhos>().pasta_do_executavel();
    if (!base || base->empty()) return erro("pasta de dados do PDV: sem diretório do executável");
    return *base / "db" / "lotes";
}

// A batch being received. The map and the calls working on it share ownership, so it can leave the
// map while a piece is still being written.
struct LotesRecebidos::Lote {
    Lote(std::size_t maximo, std::uint64_t maximo_gz) : conferencia(maximo), maximo_gz(maximo_gz) {}
    std::mutex m;  // one piece at a time, and never a piece while the batch runs
    std::unique_ptr<plataforma::ArquivoDeRascunho> arquivo;  // null once the batch is over
    ConferenciaDeLote conferencia;
    std::uint64_t maximo_gz;
    // Compressed bytes accepted so far, at most maximo_gz.
    std::uint64_t tamanho = 0;
};

namespace {

constexpr std::string_view kPrefixo = "lote-";
constexpr std::string_view kSufixo = ".gz";

// 32 hex digits of 4 bits each. The generator is seeded once per thread, so threads need no lock
// to share it.
std::string id_novo() {
    static thread_local std::mt19937_64 gerador{std::random_device{}()};
    static const char hex[] = "0123456789abcdef";
    std::string id(32, '0');
    for (auto& c : id) c = hex[gerador() % 16];
    return id;
}

Erro lote_desconhecido() { return erro("lote desconhecido"); }

}  // namespace

LotesRecebidos::LotesRecebidos() = default;
LotesRecebidos::~LotesRecebidos() = default;

// Answers a shared copy, so the batch outlives the lock on the map even if another thread drops it
// meanwhile.
std::shared_ptr<LotesRecebidos::Lote> LotesRecebidos::achar(const std::string& id) {
    std::lock_guard<std::mutex> g(m_);
    auto it = lotes_.find(id);
    return it == lotes_.end() ? nullptr : it->second;
}

Resultado<std::string> LotesRecebidos::abrir(Servicos& servicos) {
    auto pasta = pasta_dos_lotes(servicos);
    if (!pasta.ok()) return pasta.erro();
    std::error_code ec;
    std::filesystem::create_directories(pasta.valor(), ec);
    // Must come before m_ is taken below, because varrer locks it for each file it considers and
    // std::mutex can't be locked twice by one thread.
    varrer(pasta.valor());
    const auto& ajustes = servicos.obter<AjustesDoBanco>();
    auto lote = std::make_shared<Lote>(ajustes.maximo_lote, ajustes.maximo_lote_gz);
    // Held from the creation of the file until its id is in the map; otherwise a sweep on another
    // thread could take the new file for a leftover and delete it.
    std::lock_guard<std::mutex> g(m_);
    if (lotes_.size() >= kMaximoAbertos)
        return erro("lotes demais em andamento (" + std::to_string(kMaximoAbertos) + ")");
    for (int tentativa = 0;; ++tentativa) {
        std::string id = id_novo();
        if (lotes_.count(id)) continue;
        auto arquivo =
            plataforma::ArquivoDeRascunho::criar(pasta.valor() / (std::string(kPrefixo) + id + std::string(kSufixo)));
        if (!arquivo.ok()) {
            // A failure on tries 0, 1 and 2 picks another name; on try 3 the error is answered.
            if (tentativa < 3) continue;  // a name someone took meanwhile
            return erro("lote: " + arquivo.texto_erro());
        }
        lote->arquivo = std::move(arquivo.valor());
        lotes_.emplace(id, std::move(lote));
        return id;
    }
}

Status LotesRecebidos::acrescentar(const std::string& id, const std::uint8_t* dados, std::size_t n) {
    // Declared before the guard so that it is destroyed after it: this may be the last owner, and
    // the mutex must outlive its lock.
    auto lote = achar(id);
    if (!lote) return lote_desconhecido();
    std::lock_guard<std::mutex> g(lote->m);
    if (!lote->arquivo) return lote_desconhecido();
    // Subtracting keeps the test from overflowing for a huge n, and tamanho never exceeds
    // maximo_gz. Checking comes before writing, so refused bytes don't reach the file.
    Status st = n > lote->maximo_gz - lote->tamanho
                    ? falha_gunzip("compressed stream larger than " + std::to_string(lote->maximo_gz) + " bytes")
                    : lote->conferencia.alimentar(dados, n);
    if (st) st = lote->arquivo->escrever(dados, n);
    if (!st) {
        // Emptying arquivo tells a thread already waiting on this batch's mutex that it is over;
        // descartar then hides it from new calls.
        lote->arquivo.reset();
        descartar(id);
        return st;
    }
    lote->tamanho += n;
    return sucesso();
}

// Takes the batch out of the map first, so a second aplicar or a later piece finds it unknown. A
// batch can be applied once, even if applying fails.
Resultado<json> LotesRecebidos::aplicar(Servicos& servicos, const std::string& id) {
    std::shared_ptr<Lote> lote;
    {
        std::lock_guard<std::mutex> g(m_);
        auto it = lotes_.find(id);
        if (it == lotes_.end()) return lote_desconhecido();
        lote = std::move(it->second);
        lotes_.erase(it);
    }
    // Waits for a piece still being written. If that piece failed, it emptied arquivo, which is
    // what the null test below catches.
    std::lock_guard<std::mutex> g(lote->m);
    // The file goes when this returns, whatever the outcome.
    std::unique_ptr<plataforma::ArquivoDeRascunho> arquivo = std::move(lote->arquivo);
    if (!arquivo) return lote_desconhecido();
    // The pieces were checked as they came; what remains is whether the stream ended whole.
    if (auto conferido = lote->conferencia.terminar(); !conferido.ok()) return conferido.erro();
    // Writing left the position at the end of the file, and the second pass reads from the start.
    if (auto st = arquivo->voltar_ao_inicio(); !st) return erro("lote: " + st.texto_erro());
    return rodar_lote(servicos, [&](Inflador& inflador) -> Status {
        std::vector<std::uint8_t> bloco(std::size_t(1) << 20);
        for (;;) {
            auto lidos = arquivo->ler(bloco.data(), bloco.size());
            if (!lidos.ok()) return erro("lote: " + lidos.texto_erro());
            // A read of 0 bytes is the end of the file.
            if (lidos.valor() == 0) return sucesso();
            if (auto st = inflador.alimentar(bloco.data(), lidos.valor()); !st) return st;
        }
    });
}

void LotesRecebidos::descartar(const std::string& id) {
    // Declared before the guard, so if this is the last owner the file is closed after m_ is
    // released.
    std::shared_ptr<Lote> lote;
    std::lock_guard<std::mutex> g(m_);
    auto it = lotes_.find(id);
    if (it == lotes_.end()) return;
    lote = std::move(it->second);  // its file goes with the last piece still being written
    lotes_.erase(it);
}

void LotesRecebidos::descartar_todos() {
    // Swapped out under the lock and destroyed after it, so letting go of many files doesn't hold
    // up other callers.
    std::map<std::string, std::shared_ptr<Lote>> todos;
    {
        std::lock_guard<std::mutex> g(m_);
        todos.swap(lotes_);
    }
}

// Deletes batch files whose id is not in the map. Names are gathered first and removed after the
// walk, so the folder isn't changed while it is being read; a missing folder only sets ec and ends
// the loop.
void LotesRecebidos::varrer(const std::filesystem::path& pasta) {
    std::error_code ec;
    std::vector<std::filesystem::path> deixados;
    for (auto it = std::filesystem::directory_iterator(pasta, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::u8string largo = it->path().filename().u8string();
        const std::string nome(largo.begin(), largo.end());
        // Prefix and suffix take 8 characters, so "lote-.gz" is passed over for having no id,
        // while "lote-ab.gz" gives "ab".
        if (nome.size() <= kPrefixo.size() + kSufixo.size() || nome.rfind(kPrefixo, 0) != 0 ||
            nome.compare(nome.size() - kSufixo.size(), kSufixo.size(), kSufixo) != 0)
            continue;
        const std::string id = nome.substr(kPrefixo.size(), nome.size() - kPrefixo.size() - kSufixo.size());
        std::lock_guard<std::mutex> g(m_);
        if (!lotes_.count(id)) deixados.push_back(it->path());
    }
    // A link is removed itself, never what it points to.
    for (const auto& p : deixados) std::filesystem::remove(p, ec);
}

}  // namespace lumeno::dados
