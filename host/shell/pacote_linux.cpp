/*
 * Unpacks an update archive in memory and lays its files over a folder. ler_pacote inflates the
 * gzip data, walks the tar in 512-byte blocks and normalises the entry names with caminho_seguro,
 * giving back entries only when the whole archive was accepted. instalar_pacote does not check the
 * names again, so it must be given entries that came from ler_pacote. It works in stages: look at
 * the folders on disk, create the missing ones, write new files under temporary names, then rename
 * them. Up to the first rename no existing program file has changed.
 */
#include "host/shell/pacote_linux.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <system_error>

#include "host/core/erro_so.hpp"
#include "host/plataforma/arquivo_novo.hpp"
#include "host/seguranca/cripto.hpp"

namespace lumeno::atualizador {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLimiteDescomprimido = std::size_t(1) << 30;  // 1 GiB: a bigger program is not ours

Resultado<std::vector<std::uint8_t>> gunzip(const std::uint8_t* dados, std::size_t n) {
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return erro("pacote: falha ao iniciar a descompressão");
    std::vector<std::uint8_t> saida;
    z.next_in = const_cast<Bytef*>(dados);
    z.avail_in = static_cast<uInt>(n);
    int r = Z_OK;
    while (r != Z_STREAM_END) {
        // Tested before growing by up to 1 MiB, so a tiny input that expands enormously stops near
        // the limit.
        if (saida.size() >= kLimiteDescomprimido) {
            inflateEnd(&z);
            return erro("pacote: conteúdo grande demais");
        }
        const std::size_t antes = saida.size();
        saida.resize(antes + (std::size_t(1) << 20));
        z.next_out = saida.data() + antes;
        z.avail_out = static_cast<uInt>(saida.size() - antes);
        r = inflate(&z, Z_NO_FLUSH);
        saida.resize(saida.size() - z.avail_out);
        if (r == Z_STREAM_END) break;
        // Input used up while output space remains means the stream was cut short. If the output
        // is full instead, zlib may still hold pending data, and the loop goes round again.
        if (r != Z_OK || (z.avail_in == 0 && z.avail_out != 0)) {
            inflateEnd(&z);
            return erro("pacote: gzip inválido");
        }
    }
    const bool sobra = z.avail_in != 0;
    inflateEnd(&z);
    if (sobra) return erro("pacote: dados depois do fim do gzip");
    return saida;
}

// Reads a tar number field: optional spaces, octal digits, then only NULs or spaces, so "0000644"
// followed by a NUL gives 420. At least one digit is required. The widest field read here has 12
// digits, 36 bits, so v cannot overflow.
Resultado<unsigned long long> octal(const std::uint8_t* p, std::size_t n) {
    unsigned long long v = 0;
    std::size_t i = 0;
    while (i < n && p[i] == ' ') ++i;
    bool algum = false;
    for (; i < n && p[i] >= '0' && p[i] <= '7'; ++i) {
        v = v * 8 + (p[i] - '0');
        algum = true;
    }
    for (; i < n; ++i)
        if (p[i] != 0 && p[i] != ' ') return erro("pacote: cabeçalho tar inválido");
    if (!algum) return erro("pacote: cabeçalho tar inválido");
    return v;
}

std::string campo(const std::uint8_t* p, std::size_t n) {
    std::size_t fim = 0;
    while (fim < n && p[fim] != 0) ++fim;
    return std::string(reinterpret_cast<const char*>(p), fim);
}

std::string minusculas(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Checks a name from the archive and answers it normalised ("./a//b/" -> "a/b").
Resultado<std::string> caminho_seguro(const std::string& nome) {
    auto recusar = [&](const char* porque) { return erro("pacote: entrada recusada (" + std::string(porque) + "): " + nome); };
    if (nome.empty()) return recusar("nome vazio");
    if (nome[0] == '/') return recusar("caminho absoluto");
    // unsigned char matters: as negative chars, UTF-8 bytes would fall below 0x20 and be refused.
    for (unsigned char c : nome)
        if (c < 0x20 || c == 0x7F || c == '\\' || c == ':') return recusar("caractere não permitido");
    std::vector<std::string> partes;
    std::size_t i = 0;
    while (i <= nome.size()) {
        std::size_t j = nome.find('/', i);
        if (j == std::string::npos) j = nome.size();
        std::string p = nome.substr(i, j - i);
        if (p == "..") return recusar("sai da pasta");
        if (!p.empty() && p != ".") partes.push_back(p);
        i = j + 1;
    }
    if (partes.empty()) return recusar("nome vazio");
    // Only the first part is compared, in lower case: "DB/x" is refused, "app/db" is accepted.
    const std::string primeiro = minusculas(partes[0]);
    static const std::set<std::string> dados_do_terminal = {"conf.ini", "db", "img", "logs"};
    if (dados_do_terminal.count(primeiro)) return recusar("dados do terminal");
    std::string r;
    for (const auto& p : partes) r += (r.empty() ? "" : "/") + p;
    return r;
}

}  // namespace

Resultado<std::vector<EntradaDoPacote>> ler_pacote(const std::uint8_t* dados, std::size_t n) {
    auto tar = gunzip(dados, n);
    if (!tar.ok()) return tar.erro();
    const std::vector<std::uint8_t>& t = tar.valor();
    std::vector<EntradaDoPacote> entradas;
    std::set<std::string> vistos;
    std::size_t pos = 0;
    bool fim = false;
    while (pos + 512 <= t.size()) {
        const std::uint8_t* h = t.data() + pos;
        if (std::all_of(h, h + 512, [](std::uint8_t b) { return b == 0; })) {
            fim = true;
            break;
        }
        unsigned soma = 0;
        // The checksum is taken with its own eight bytes counted as spaces, as the tar format
        // defines.
        for (int i = 0; i < 512; ++i) soma += (i >= 148 && i < 156) ? ' ' : h[i];
        auto gravada = octal(h + 148, 8);
        if (!gravada.ok() || gravada.valor() != soma) return erro("pacote: soma de verificação do tar não confere");
        auto tamanho = octal(h + 124, 12);
        auto modo = octal(h + 100, 8);
        if (!tamanho.ok() || !modo.ok()) return erro("pacote: cabeçalho tar inválido");
        std::string nome = campo(h, 100);
        if (std::memcmp(h + 257, "ustar", 5) == 0) {
            std::string prefixo = campo(h + 345, 155);
            if (!prefixo.empty()) nome = prefixo + "/" + nome;
        }
        const char tipo = static_cast<char>(h[156]);
        const std::size_t inicio = pos + 512;
        // The loop condition guarantees inicio <= t.size(), so the subtraction cannot wrap;
        // comparing before the cast keeps a huge size from being narrowed.
        if (tamanho.valor() > t.size() - inicio) return erro("pacote: arquivo tar truncado");
        const std::size_t tam = static_cast<std::size_t>(tamanho.valor());
        // Content is padded to whole blocks: 700 bytes advance 1024, 512 advance 512, 0 advance 0.
        pos = inicio + (tam + 511) / 512 * 512;

        if (tipo == '1' || tipo == '2') return erro("pacote: entrada recusada (ligação): " + nome);
        // '0' and NUL are plain files and '5' is a folder; extension headers, such as pax ones,
        // are refused too.
        if (tipo != '0' && tipo != '\0' && tipo != '5')
            return erro(std::string("pacote: entrada recusada (tipo '") + tipo + "' não aceito): " + nome);
        auto caminho = caminho_seguro(nome);
        if (!caminho.ok()) return caminho.erro();
        // Duplicates are found on the normalised path, so "a" and "./a" collide.
        if (!vistos.insert(caminho.valor()).second) return erro("pacote: entrada repetida: " + nome);
        EntradaDoPacote e;
        e.caminho = caminho.valor();
        e.pasta = tipo == '5';
        // The mask drops the setuid, setgid and sticky bits.
        e.permissoes = static_cast<unsigned>(modo.valor() & 0777);
        if (!e.pasta) e.conteudo.assign(t.begin() + inicio, t.begin() + inicio + tam);
        entradas.push_back(std::move(e));
    }
    // An archive cut exactly between entries is caught only by the absence of the closing zero
    // block.
    if (!fim) return erro("pacote: arquivo tar truncado");
    if (entradas.empty()) return erro("pacote: vazio");
    // A file may not stand where another entry needs a folder.
    for (const auto& e : entradas) {
        if (e.pasta) continue;
        // The slash is part of the comparison: file "bin" clashes with "bin/x" but not with
        // "binario".
        for (const auto& o : entradas)
            if (o.caminho.size() > e.caminho.size() && o.caminho.compare(0, e.caminho.size() + 1, e.caminho + "/") == 0)
                return erro("pacote: " + e.caminho + " é arquivo e pasta");
    }
    return entradas;
}

Status instalar_pacote(const std::vector<EntradaDoPacote>& entradas, const fs::path& pasta) {
    std::error_code ec;
    // Nothing may lead outside the folder through a link already on disk: every folder on
    // the way must be a real folder (a file's own old link is simply replaced by the rename).
    for (const auto& e : entradas) {
        const fs::path relativo(e.caminho);
        fs::path atual = pasta;
        std::size_t k = 0, total = std::size_t(std::distance(relativo.begin(), relativo.end()));
        for (const auto& parte : relativo) {
            atual /= parte;
            const bool ultimo = ++k == total;
            // symlink_status does not follow links, so a link to a folder is not taken for a
            // folder. Past the first part that does not exist there is nothing left to inspect.
            auto st = fs::symlink_status(atual, ec);
            if (ec || st.type() == fs::file_type::not_found) break;
            if (ultimo && !e.pasta) break;
            if (st.type() != fs::file_type::directory)
                return erro("atualização: " + e.caminho + " passa por algo que não é pasta no disco");
        }
        ec.clear();
    }
    for (const auto& e : entradas) {
        if (!e.pasta) continue;
        fs::create_directories(pasta / e.caminho, ec);
        if (ec) return erro("atualização: " + e.caminho + ": " + texto_erro_so(ec.value()));
    }
    // Write every new file beside its target first; only then rename them in.
    auto sufixo = seguranca::aleatorios(6);
    if (!sufixo.ok()) return sufixo.erro();
    const std::string marca = ".atualizacao-" + seguranca::hex(sufixo.valor());
    std::vector<std::pair<fs::path, fs::path>> prontos;
    auto limpar = [&] {
        for (const auto& [novo, _] : prontos) fs::remove(novo, ec);
    };
    for (const auto& e : entradas) {
        if (e.pasta) continue;
        const fs::path destino = pasta / e.caminho;
        fs::create_directories(destino.parent_path(), ec);
        if (ec) {
            limpar();
            return erro("atualização: " + e.caminho + ": " + texto_erro_so(ec.value()));
        }
        // A file cannot be renamed over a folder, so this is refused while the old files are still
        // in place.
        if (fs::is_directory(fs::symlink_status(destino, ec))) {
            limpar();
            return erro("atualização: " + e.caminho + " é uma pasta no disco");
        }
        // Same folder as the target, so the rename stays within one filesystem.
        fs::path novo = destino;
        novo += marca;
        auto s = plataforma::gravar_arquivo_novo(novo, e.conteudo.data(), e.conteudo.size(), e.permissoes);
        if (!s.ok()) {
            limpar();
            return erro("atualização: " + e.caminho + ": " + s.texto_erro());
        }
        prontos.emplace_back(novo, destino);
    }
    // Nothing is rolled back from here on: if the second of three renames fails, the first file is
    // new, the other two stay old and their temporaries are removed.
    for (std::size_t i = 0; i < prontos.size(); ++i) {
        fs::rename(prontos[i].first, prontos[i].second, ec);
        if (ec) {
            // Taken first, because the removals below overwrite ec.
            const std::string texto = texto_erro_so(ec.value());
            for (std::size_t j = i; j < prontos.size(); ++j) fs::remove(prontos[j].first, ec);
            return erro("atualização incompleta: " + prontos[i].second.string() + ": " + texto);
        }
    }
    // A set, so a folder that received several files is handled once, after the last rename.
    std::set<fs::path> pastas;
    for (const auto& [_, destino] : prontos) pastas.insert(destino.parent_path());
    for (const auto& p : pastas) plataforma::sincronizar_pasta(p);
    return sucesso();
}

}  // namespace lumeno::atualizador
