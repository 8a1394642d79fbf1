#include "host/imagens/armazem.hpp"

#include "host/core/utf8.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#endif

#include <array>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <mutex>

#include "host/core/erro_so.hpp"
#include "host/imagens/base64.hpp"
#include "host/imagens/nomes.hpp"
#include "host/plataforma/arquivo_local.hpp"
#include "host/plataforma/caminhos.hpp"

namespace lumeno::imagens {

namespace {

// One lock per final path, striped over a fixed set so the table never grows. Two
// unrelated paths that share a stripe only wait for each other's file work, which is
// short: the bytes are already in memory.
std::mutex& trava_do_caminho(const fs::path& caminho) {
    static std::array<std::mutex, 64> travas;
    return travas[fs::hash_value(caminho) % travas.size()];
}

// A new file for writing, created now by this call (it fails if the name exists).
std::FILE* abrir_exclusivo(const fs::path& p) {
#ifdef _WIN32
    // The C runtime the program links has no "x" mode.
    int fd = _wopen(p.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* f = _fdopen(fd, "wb");
    if (!f) _close(fd);
    return f;
#else
    return std::fopen(p.c_str(), "wbx");
#endif
}

std::string texto_errno(int codigo, const char* sem_codigo) {
    return codigo != 0 ? texto_erro_so(codigo) : std::string(sem_codigo);
}

struct Arquivo {
    std::FILE* f = nullptr;
    ~Arquivo() {
        if (f) std::fclose(f);
    }
    // Closes and reports the errno of a failed close (0 when fine).
    int fechar() {
        int r = std::fclose(f) == 0 ? 0 : (errno ? errno : EIO);
        f = nullptr;
        return r;
    }
};

}  // namespace

std::string texto_do_erro(const std::error_code& ec) {
    if (ec.category() == std::system_category() || ec.category() == std::generic_category())
        return texto_erro_so(ec.value());
    return ec.message();
}

Resultado<fs::path> pasta_base(const Servicos& servicos) {
    auto pasta = servicos.obter<plataforma::Caminhos>().pasta_do_executavel();
    if (!pasta || pasta->empty()) return erro("sem diretório do executável");
    return *pasta;
}

namespace {

// The img folder and the one below it must be real folders (or not exist yet): a link
// planted in their place would carry reads and writes outside the base folder.
Resultado<fs::path> sem_links(const fs::path& base, const std::string& pasta) {
    const fs::path img = base / "img";
    for (const fs::path& p : {img, img / pasta}) {
        std::error_code ec;
        if (fs::is_symlink(fs::symlink_status(p, ec))) return erro("pasta de imagens recusada: " + utf8_de_caminho(p) + " é um link");
    }
    return img / pasta;
}

}  // namespace

Resultado<fs::path> pasta_imagens_produto(const Servicos& servicos, std::int64_t produto_id) {
    if (produto_id < 1) return erro("produto_id inválido: " + std::to_string(produto_id));
    auto base = pasta_base(servicos);
    if (!base) return base.erro();
    return sem_links(base.valor(), nome_pasta_produto(produto_id));
}

Resultado<fs::path> pasta_logo(const Servicos& servicos) {
    auto base = pasta_base(servicos);
    if (!base) return base.erro();
    return sem_links(base.valor(), "empresa");
}

Status gravar_por_parcial(const fs::path& pasta, const std::string& nome, const std::vector<std::uint8_t>& bytes) {
    // The folder is mostly new (a shop's first batch makes one per product) or there
    // already, and one call makes it or finds it; only a missing folder above it takes
    // the longer way.
    std::error_code ec;
    fs::create_directory(pasta, ec);
    if (ec) {
        ec.clear();
        fs::create_directories(pasta, ec);
    }
    if (ec) return erro(texto_do_erro(ec));

    const fs::path final = pasta / caminho_de_utf8(nome);
    const fs::path parcial = pasta / caminho_de_utf8(nome + std::string(sufixo_parcial));
    std::lock_guard<std::mutex> vez(trava_do_caminho(final));

    // The partial file is created exclusively, so it is ours alone; one left by an
    // earlier failure (or anything planted under that name) goes first and the file is
    // created again.
    Arquivo arq;
    errno = 0;
    arq.f = abrir_exclusivo(parcial);
    if (!arq.f && errno == EEXIST) {
        fs::remove(parcial, ec);
        errno = 0;
        arq.f = abrir_exclusivo(parcial);
    }
    if (!arq.f) return erro(texto_errno(errno, "não foi possível criar o arquivo"));
    // The bytes are in memory already: written straight from there, with no buffer of
    // the stream's own to size and fill.
    std::setvbuf(arq.f, nullptr, _IONBF, 0);
    if (!bytes.empty()) {
        errno = 0;
        if (std::fwrite(bytes.data(), 1, bytes.size(), arq.f) != bytes.size())
            return erro(texto_errno(errno, "falha ao gravar o arquivo"));
    }
    errno = 0;
    if (std::fflush(arq.f) != 0) return erro(texto_errno(errno, "falha ao gravar o arquivo"));
    if (int e = arq.fechar()) return erro(texto_erro_so(e));

    fs::rename(parcial, final, ec);
    if (ec) {
        std::error_code ignorado;
        fs::remove(parcial, ignorado);
        return erro(texto_do_erro(ec));
    }
    return sucesso();
}

Resultado<std::string> ler_em_base64(const fs::path& arquivo) {
    // A link in the file's place is not followed: its target is not the store's.
    auto lido = plataforma::ler_arquivo_sem_seguir_link(arquivo);
    if (!lido) return lido.erro();
    if (!lido.valor()) return erro(texto_erro_so(ENOENT));
    const std::string& b = *lido.valor();
    return base64(std::vector<std::uint8_t>(b.begin(), b.end()));
}

Resultado<std::vector<std::string>> listar_arquivos(const fs::path& pasta) {
    std::vector<std::string> nomes;
    std::error_code ec;
    fs::directory_iterator it(pasta, ec);
    if (ec == std::errc::no_such_file_or_directory) return nomes;
    if (ec) return erro(texto_do_erro(ec));
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code ec_tipo;
        auto estado = it->symlink_status(ec_tipo);  // a link is judged as a link, never followed
        if (ec_tipo || !fs::is_regular_file(estado)) continue;
        std::string nome = utf8_de_caminho(it->path().filename());
        if (!utf8_valido(nome)) continue;
        if (nome.ends_with(sufixo_parcial)) continue;
        nomes.push_back(std::move(nome));
    }
    return nomes;
}

Status remover_arquivo(const fs::path& arquivo) {
    std::error_code ec;
    auto estado = fs::symlink_status(arquivo, ec);
    if (ec == std::errc::no_such_file_or_directory || estado.type() == fs::file_type::not_found) return sucesso();
    if (ec) return erro(texto_do_erro(ec));
    // A file is removed, never a folder that happens to carry the name.
    if (fs::is_directory(estado)) return erro(texto_erro_so(EISDIR));
    fs::remove(arquivo, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) return erro(texto_do_erro(ec));
    return sucesso();
}

Status renomear_arquivo(const fs::path& de, const fs::path& para) {
    std::error_code ec;
    fs::rename(de, para, ec);
    if (ec) return erro(texto_do_erro(ec));
    return sucesso();
}

Status remover_pasta(const fs::path& pasta) {
    std::error_code ec;
    fs::remove_all(pasta, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) return erro(texto_do_erro(ec));
    return sucesso();
}

Resultado<std::vector<std::int64_t>> produtos_com_pasta(const fs::path& pasta_img) {
    std::vector<std::int64_t> ids;
    std::error_code ec;
    fs::directory_iterator it(pasta_img, ec);
    if (ec == std::errc::no_such_file_or_directory) return ids;
    if (ec) return erro(texto_do_erro(ec));
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code ec_tipo;
        auto estado = it->symlink_status(ec_tipo);
        if (ec_tipo || !fs::is_directory(estado)) continue;
        std::int64_t id = 0;
        if (nome_de_pasta_de_produto(utf8_de_caminho(it->path().filename()), id)) ids.push_back(id);
    }
    return ids;
}

}  // namespace lumeno::imagens
