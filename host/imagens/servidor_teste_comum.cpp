// What the loopback test server does the same on every platform: the canned answers,
// the routes and their counts, and one request read and answered through whatever the
// platform's socket layer (and TLS, where there is one) reads and writes.
#include "host/imagens/servidor_teste.hpp"

#include <string_view>

namespace lumeno::imagens::teste {

namespace {

constexpr std::string_view kViva = "Connection: keep-alive\r\n";

std::vector<Pedaco> inteira(int status, const std::string& corpo, std::string_view conexao, const std::string& extra) {
    std::string cab = "HTTP/1.1 " + std::to_string(status) + " X\r\n";
    if (status != 204 && status != 304) cab += "Content-Length: " + std::to_string(corpo.size()) + "\r\n";
    cab += std::string(conexao) + extra + "\r\n";
    return {{cab + corpo, {}}};
}

}  // namespace

std::vector<Pedaco> resposta(int status, const std::string& corpo, const std::string& cabecalhos_extra) {
    return inteira(status, corpo, "Connection: close\r\n", cabecalhos_extra);
}

std::vector<Pedaco> resposta_viva(int status, const std::string& corpo, const std::string& cabecalhos_extra) {
    return inteira(status, corpo, kViva, cabecalhos_extra);
}

void ServidorTeste::rota(const std::string& caminho, std::vector<Pedaco> pedacos) {
    std::lock_guard<std::mutex> l(m_);
    rotas_[caminho] = std::move(pedacos);
}

int ServidorTeste::pedidos(const std::string& caminho) {
    std::lock_guard<std::mutex> l(m_);
    return contagem_[caminho];
}

int ServidorTeste::conexoes() {
    std::lock_guard<std::mutex> l(m_);
    return conexoes_aceitas_;
}

void ServidorTeste::atender_por_conexao(int n) {
    std::lock_guard<std::mutex> l(m_);
    por_conexao_ = n;
}

bool ServidorTeste::esperar(std::chrono::milliseconds ms) {
    std::unique_lock<std::mutex> l(m_);
    return !cv_.wait_for(l, ms, [this] { return parar_.load(); });
}

bool ServidorTeste::responder(const std::function<int(char*, int)>& ler, const std::function<bool(const std::string&)>& escrever,
                              int atendidos) {
    std::string pedido;
    char buf[4096];
    while (pedido.find("\r\n\r\n") == std::string::npos) {
        int n = ler(buf, sizeof buf);
        if (n <= 0) break;
        pedido.append(buf, static_cast<std::size_t>(n));
    }
    // A kept connection the client closed (or let go) without another request.
    if (atendidos > 0 && pedido.empty()) return false;
    std::string caminho;
    if (auto a = pedido.find(' '); a != std::string::npos)
        if (auto b = pedido.find(' ', a + 1); b != std::string::npos) caminho = pedido.substr(a + 1, b - a - 1);

    std::vector<Pedaco> pedacos;
    {
        std::lock_guard<std::mutex> l(m_);
        ++contagem_[caminho];
        if (por_conexao_ >= 0 && atendidos >= por_conexao_) return false;
        auto it = rotas_.find(caminho);
        pedacos = it != rotas_.end() ? it->second : resposta(404, "nada aqui");
    }
    for (const auto& p : pedacos) {
        if (!p.bytes.empty() && !escrever(p.bytes)) return false;
        if (p.pausa_depois.count() && !esperar(p.pausa_depois)) return false;
        if (p.fechar) return false;
    }
    // Only an answer that says so keeps the connection.
    if (pedacos.empty()) return false;
    const std::string& primeiro = pedacos.front().bytes;
    return primeiro.find(kViva) < primeiro.find("\r\n\r\n");
}

}  // namespace lumeno::imagens::teste
