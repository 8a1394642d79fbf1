#include "host/dados/lote.hpp"

#include <zlib.h>

#include <algorithm>
#include <climits>

#include "host/dados/ajustes.hpp"
#include "host/dados/conexao.hpp"
#include "host/dados/sentencas.hpp"
#include "host/dados/transacao.hpp"
#include "host/dados/valores.hpp"

namespace lumeno::dados {

namespace {

Erro falha_gunzip(const std::string& causa) { return erro("gunzip: " + causa); }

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
    for (std::size_t volta = 1; volta <= std::min<std::size_t>(4, n); ++volta) {
        const auto b = static_cast<unsigned char>(t[n - volta]);
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte: its lead is further back
        const std::size_t comprimento = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        return comprimento > volta ? n - volta : n;
    }
    return n;
}

// A statement longer than a connection takes can never run; waiting for its end
// would only hold more of the batch in memory.
constexpr const char* kBrancos = " \t\r\n\f";

constexpr std::size_t kMaiorPendente = std::size_t(kMaiorSentenca) + (std::size_t(1) << 20);

}  // namespace

Status inflar_gzip(const std::vector<std::uint8_t>& gz, std::size_t maximo,
                   const std::function<Status(std::string_view)>& ao_pedaco) {
    if (gz.size() < 2 || gz[0] != 0x1f || gz[1] != 0x8b) return falha_gunzip("invalid gzip header");
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return falha_gunzip("out of memory");
    struct Fim {
        z_stream& z;
        ~Fim() { inflateEnd(&z); }
    } fim{z};
    // Nothing is sized from the trailer's length field: it is the sender's claim, and a
    // few bytes can claim gigabytes. The text is counted as it is actually inflated.
    std::size_t total = 0;
    const unsigned char* entrada = gz.data();
    std::size_t resta = gz.size();
    std::vector<char> bloco(std::size_t(1) << 18);
    int rc = Z_OK;
    for (;;) {
        const uInt agora = uInt(std::min<std::size_t>(resta, UINT_MAX));
        z.next_in = const_cast<unsigned char*>(entrada);
        z.avail_in = agora;
        do {
            z.next_out = reinterpret_cast<unsigned char*>(bloco.data());
            z.avail_out = uInt(bloco.size());
            rc = inflate(&z, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) return falha_gunzip(causa_zlib(z, rc));
            const std::size_t novos = bloco.size() - z.avail_out;
            if (novos > maximo - total)
                return falha_gunzip("decompressed text larger than " + std::to_string(maximo) + " bytes");
            total += novos;
            if (novos > 0)
                if (auto st = ao_pedaco(std::string_view(bloco.data(), novos)); !st) return st;
        } while (rc == Z_OK && (z.avail_in > 0 || z.avail_out == 0));
        const std::size_t usados = agora - z.avail_in;
        entrada += usados;
        resta -= usados;
        if (rc == Z_STREAM_END) {
            if (resta == 0) return sucesso();
            // Another member follows, or bytes that are not gzip at all.
            if (resta < 2 || entrada[0] != 0x1f || entrada[1] != 0x8b)
                return falha_gunzip("trailing garbage after gzip member");
            inflateReset(&z);
            continue;
        }
        if (resta == 0 || rc == Z_BUF_ERROR) return falha_gunzip("unexpected end of file");
    }
}

Resultado<std::size_t> conferir_gzip(const std::vector<std::uint8_t>& gz, std::size_t maximo) {
    // A sequence cut between two pieces is checked once the rest of it has come.
    std::string cortado;
    std::size_t total = 0;
    std::string juntos;
    Status st = inflar_gzip(gz, maximo, [&](std::string_view pedaco) -> Status {
        total += pedaco.size();
        std::string_view texto = pedaco;
        if (!cortado.empty()) {
            juntos = cortado + std::string(pedaco);
            texto = juntos;
        }
        const std::size_t corte = inicio_do_corte(texto);
        if (!utf8_valido(texto.substr(0, corte))) return falha_gunzip("stream did not contain valid UTF-8");
        cortado.assign(texto.substr(corte));
        return sucesso();
    });
    if (!st) return st.erro();
    if (!cortado.empty()) return falha_gunzip("stream did not contain valid UTF-8");
    return total;
}

Status RoteiroEmPedacos::acrescentar(std::string_view pedaco) {
    // Blanks between statements run as nothing: never kept, however many come.
    if (pendente_.empty()) {
        const std::size_t texto = pedaco.find_first_not_of(kBrancos);
        if (texto == std::string_view::npos) return sucesso();
        pedaco.remove_prefix(texto);
    }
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
        const bool completo = sqlite3_complete(pendente_.c_str()) != 0;
        if (!no_fim) pendente_[ponto + 1] = depois;
        if (completo) {
            Status st = executar_script(db_, pendente_.substr(0, ponto + 1));
            const std::size_t resto = pendente_.find_first_not_of(kBrancos, ponto + 1);
            pendente_.erase(0, resto == std::string::npos ? pendente_.size() : resto);
            if (!st) return st;
        }
    }
    if (pendente_.size() > kMaiorPendente)
        return erro("o lote tem uma sentença maior que " + std::to_string(kMaiorSentenca) + " bytes");
    return sucesso();
}

Status RoteiroEmPedacos::terminar() {
    std::string resto;
    resto.swap(pendente_);
    return executar_script(db_, resto);
}

Resultado<json> executar_lote_gz(Servicos& servicos, const std::vector<std::uint8_t>& gz) {
    const std::size_t maximo = servicos.obter<AjustesDoBanco>().maximo_lote;
    if (auto conferido = conferir_gzip(gz, maximo); !conferido.ok()) return conferido.erro();
    auto pool = abrir_pool_transacao(servicos);
    if (!pool.ok()) return pool.erro();
    Status st = pool.valor()->usar<Nada>([&](sqlite3* db) -> Status {
        RoteiroEmPedacos roteiro(db);
        Status s = inflar_gzip(gz, maximo, [&](std::string_view pedaco) { return roteiro.acrescentar(pedaco); });
        if (s) s = roteiro.terminar();
        // A transaction the batch opened goes with the connection, just below.
        if (!s && sqlite3_errcode(db) == SQLITE_INTERRUPT)
            return erro(s.texto_erro() + "; o lote parou ali e o que não tinha confirmado foi desfeito");
        return s;
    });
    // Closing the connection discards a transaction the script opened and never closed,
    // and with it the write lock.
    pool.valor()->fechar();
    if (!st) return st.erro();
    return json(nullptr);
}

}  // namespace lumeno::dados
