#include "host/dados/lote.hpp"

#include <zlib.h>

#include <climits>
#include <cstring>

#include "host/dados/ajustes.hpp"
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

}  // namespace

Resultado<std::string> descompactar_gzip(const std::vector<std::uint8_t>& gz, std::size_t maximo) {
    if (gz.size() < 2 || gz[0] != 0x1f || gz[1] != 0x8b) return falha_gunzip("invalid gzip header");
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return falha_gunzip("out of memory");
    // Nothing is reserved from the trailer's size field: it is the sender's claim, and a
    // few bytes can claim gigabytes. The text grows as it is actually inflated.
    std::string saida;
    const unsigned char* entrada = gz.data();
    std::size_t resta = gz.size();
    char bloco[1 << 16];
    int rc = Z_OK;
    for (;;) {
        const uInt agora = uInt(std::min<std::size_t>(resta, UINT_MAX));
        z.next_in = const_cast<unsigned char*>(entrada);
        z.avail_in = agora;
        do {
            z.next_out = reinterpret_cast<unsigned char*>(bloco);
            z.avail_out = sizeof bloco;
            rc = inflate(&z, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
                std::string causa = causa_zlib(z, rc);
                inflateEnd(&z);
                return falha_gunzip(causa);
            }
            const std::size_t novos = sizeof bloco - z.avail_out;
            if (novos > maximo - saida.size()) {
                inflateEnd(&z);
                return falha_gunzip("decompressed text larger than " + std::to_string(maximo) + " bytes");
            }
            saida.append(bloco, novos);
        } while (rc == Z_OK && (z.avail_in > 0 || z.avail_out == 0));
        const std::size_t usados = agora - z.avail_in;
        entrada += usados;
        resta -= usados;
        if (rc == Z_STREAM_END) {
            if (resta == 0) break;
            // Another member follows, or bytes that are not gzip at all.
            if (resta < 2 || entrada[0] != 0x1f || entrada[1] != 0x8b) {
                inflateEnd(&z);
                return falha_gunzip("trailing garbage after gzip member");
            }
            inflateReset(&z);
            continue;
        }
        if (resta == 0 || rc == Z_BUF_ERROR) {
            inflateEnd(&z);
            return falha_gunzip("unexpected end of file");
        }
    }
    inflateEnd(&z);
    if (!utf8_valido(saida)) return falha_gunzip("stream did not contain valid UTF-8");
    return saida;
}

Resultado<json> executar_lote_gz(Servicos& servicos, const std::vector<std::uint8_t>& gz) {
    auto texto = descompactar_gzip(gz, servicos.obter<AjustesDoBanco>().maximo_lote);
    if (!texto.ok()) return texto.erro();
    auto pool = abrir_pool_transacao(servicos, /*restrita=*/true);
    if (!pool.ok()) return pool.erro();
    Status st = pool.valor()->usar<Nada>([&](sqlite3* db) { return executar_script(db, texto.valor()); });
    // Closing the connection discards a transaction the script opened and never closed.
    pool.valor()->fechar();
    if (!st) return st.erro();
    return json(nullptr);
}

}  // namespace lumeno::dados
