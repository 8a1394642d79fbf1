// What the loopback test server does the same on every platform: the canned answers,
// the routes and their counts, and one request read and answered through whatever the
// platform's socket layer (and TLS, where there is one) reads and writes.
#include "host/imagens/servidor_teste.hpp"

namespace lumeno::imagens::teste {

std::vector<Pedaco> resposta(int status, const std::string& corpo, const std::string& cabecalhos_extra) {
    std::string cab = "HTTP/1.1 " + std::to_string(status) + " X\r\n";
    if (status != 204 && status != 304) cab += "Content-Length: " + std::to_string(corpo.size()) + "\r\n";
    cab += "Connection: close\r\n" + cabecalhos_extra + "\r\n";
    return {{cab + corpo, {}}};
}

void ServidorTeste::rota(const std::string& caminho, std::vector<Pedaco> pedacos) {
    std::lock_guard<std::mutex> l(m_);
    rotas_[caminho] = std::move(pedacos);
}

int ServidorTeste::pedidos(const std::string& caminho) {
    std::lock_guard<std::mutex> l(m_);
    return contagem_[caminho];
}

bool ServidorTeste::esperar(std::chrono::milliseconds ms) {
    std::unique_lock<std::mutex> l(m_);
    return !cv_.wait_for(l, ms, [this] { return parar_.load(); });
}

void ServidorTeste::responder(const std::function<int(char*, int)>& ler, const std::function<bool(const std::string&)>& escrever) {
    std::string pedido;
    char buf[4096];
    while (pedido.find("\r\n\r\n") == std::string::npos) {
        int n = ler(buf, sizeof buf);
        if (n <= 0) break;
        pedido.append(buf, static_cast<std::size_t>(n));
    }
    std::string caminho;
    if (auto a = pedido.find(' '); a != std::string::npos)
        if (auto b = pedido.find(' ', a + 1); b != std::string::npos) caminho = pedido.substr(a + 1, b - a - 1);

    std::vector<Pedaco> pedacos;
    {
        std::lock_guard<std::mutex> l(m_);
        ++contagem_[caminho];
        auto it = rotas_.find(caminho);
        pedacos = it != rotas_.end() ? it->second : resposta(404, "nada aqui");
    }
    for (const auto& p : pedacos) {
        if (!p.bytes.empty() && !escrever(p.bytes)) break;
        if (p.pausa_depois.count() && !esperar(p.pausa_depois)) break;
    }
}

}  // namespace lumeno::imagens::teste
