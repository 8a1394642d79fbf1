// Test-only host: serves the program's own command table over loopback HTTP so the
// web application's tests run against the real commands, real SQLite and real files.
//   lumeno-host-teste --base DIR [--recursos DIR] [--porta N]
// Prints "PORTA <n>" once listening. POST /invocar {"cmd", "args", "bytes"?} answers
// {"ok": true, "valor": …} or {"ok": false, "valor": <error>}. GET /eventos?desde=N
// answers the events emitted after N (long poll, 10 s). Never built into the product.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <future>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/contexto/configuracao.hpp"
#include "host/core/despacho.hpp"
#include "host/core/emissor.hpp"
#include "host/core/inicio.hpp"
#include "host/core/faixas.hpp"
#include "host/core/pool.hpp"
#include "host/core/processo.hpp"
#include "host/plataforma/caminhos.hpp"
#include "host/shell/comandos_do_shell.hpp"

using namespace lumeno;
using nlohmann::json;

namespace {

// Set on the loop's thread while it runs a task.
thread_local bool no_laco_agora = false;

class ExecutorDeTeste final : public Executor {
public:
    ExecutorDeTeste() : laco_(1) {}
    void em_segundo_plano(Faixa f, std::function<void()> t) override { faixas_.postar(f, std::move(t)); }
    void no_laco(std::function<void()> t) override {
        laco_.postar([t = std::move(t)] {
            no_laco_agora = true;
            t();
            no_laco_agora = false;
        });
    }

private:
    FaixasDeTrabalho faixas_;
    FilaDeTarefas laco_;
};

class EmissorDeTeste final : public Emissor {
public:
    void emitir(const std::string& evento, const json& carga) override {
        {
            std::lock_guard<std::mutex> l(m_);
            eventos_.push_back({{"evento", evento}, {"carga", carga}});
        }
        c_.notify_all();
    }
    json desde(size_t n) {
        std::unique_lock<std::mutex> l(m_);
        c_.wait_for(l, std::chrono::seconds(10), [&] { return eventos_.size() > n; });
        json r = json::array();
        for (size_t i = n; i < eventos_.size(); ++i) r.push_back(eventos_[i]);
        return r;
    }

private:
    std::mutex m_;
    std::condition_variable c_;
    std::vector<json> eventos_;
};

// Restart cannot replace the test host: the request is recorded as an event instead.
class ControleDeTeste final : public ControleDoProcesso {
public:
    explicit ControleDeTeste(std::shared_ptr<Emissor> emissor) : emissor_(std::move(emissor)) {}
    void reiniciar() override { emissor_->emitir("processo-reiniciar", json::object()); }

private:
    std::shared_ptr<Emissor> emissor_;
};

bool ler_tudo(int fd, std::string& buf, size_t ate) {
    char tmp[65536];
    while (buf.size() < ate) {
        ssize_t n = ::recv(fd, tmp, sizeof tmp, 0);
        if (n <= 0) return false;
        buf.append(tmp, size_t(n));
    }
    return true;
}

void responder_http(int fd, int status, const std::string& corpo) {
    std::string cab = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Erro") +
                      "\r\nContent-Type: application/json\r\nAccess-Control-Allow-Origin: *\r\n"
                      "Access-Control-Allow-Headers: content-type\r\nAccess-Control-Allow-Methods: GET, POST\r\n"
                      "Connection: keep-alive\r\nContent-Length: " +
                      std::to_string(corpo.size()) + "\r\n\r\n";
    std::string tudo = cab + corpo;
    size_t enviado = 0;
    while (enviado < tudo.size()) {
        ssize_t n = ::send(fd, tudo.data() + enviado, tudo.size() - enviado, MSG_NOSIGNAL);
        if (n <= 0) return;
        enviado += size_t(n);
    }
}

// The value of a header (its name in lower case), when the request has it.
std::optional<std::string> cabecalho(const std::string& cab, const std::string& nome) {
    std::string minus = cab;
    for (auto& ch : minus) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    auto p = minus.find("\r\n" + nome + ":");
    if (p == std::string::npos) return std::nullopt;
    p += nome.size() + 3;
    auto fim = cab.find("\r\n", p);
    std::string v = cab.substr(p, fim == std::string::npos ? std::string::npos : fim - p);
    v.erase(0, v.find_first_not_of(' '));
    return v;
}

// encodeURIComponent undone.
std::string desescapar(const std::string& t) {
    std::string r;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '%' && i + 2 < t.size() && std::isxdigit(static_cast<unsigned char>(t[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(t[i + 2]))) {
            r.push_back(char(std::stoi(t.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            r.push_back(t[i]);
        }
    }
    return r;
}

// An answer that a lane's thread writes to the connection itself.
struct EscritaDaFaixa {
    std::atomic<bool> feita{false};
    void esperar() { feita.wait(false); }
};

// The call goes to the dispatcher from this connection's thread. An asynchronous
// command's lane thread writes the answer to the connection itself, as the program's own
// channel answers without a further stop: the client has it without waiting for this
// thread to wake, and this thread goes back to reading at once, waiting for that write
// (answered by the lane's returned state) only before it next writes or closes the
// connection, by which time a client that asks again only after an answer finds it done.
// The loop hands its answers back here to be written, so that one large answer never
// holds the loop.
std::shared_ptr<EscritaDaFaixa> chamar_e_responder(int fd, Despachante& despachante, const json& cmd, Carga carga) {
    auto escrita = std::make_shared<EscritaDaFaixa>();
    auto do_laco = std::make_shared<std::promise<Resposta>>();
    auto futuro = do_laco->get_future();
    const bool pela_faixa =
        despachante.chamar_de_qualquer_thread(cmd.get<std::string>(), std::move(carga), [fd, escrita, do_laco](Resposta r) {
            if (no_laco_agora) {
                do_laco->set_value(std::move(r));
                return;
            }
            responder_http(fd, 200, escrever_envelope(r));
            escrita->feita.store(true);
            escrita->feita.notify_one();
        });
    if (pela_faixa) return escrita;
    responder_http(fd, 200, escrever_envelope(futuro.get()));
    return nullptr;
}

void atender(int fd, Despachante& despachante, EmissorDeTeste& emissor) {
    std::string buf;
    std::shared_ptr<EscritaDaFaixa> pendente;
    const auto em_dia = [&pendente] {
        if (pendente) pendente->esperar();
        pendente.reset();
    };
    const auto fechar = [&] {
        em_dia();
        ::close(fd);
    };
    for (;;) {
        size_t fim_cab;
        while ((fim_cab = buf.find("\r\n\r\n")) == std::string::npos) {
            char tmp[65536];
            ssize_t n = ::recv(fd, tmp, sizeof tmp, 0);
            if (n <= 0) {
                fechar();
                return;
            }
            buf.append(tmp, size_t(n));
        }
        std::string cab = buf.substr(0, fim_cab);
        size_t tamanho = 0;
        {
            std::string minus = cab;
            for (auto& ch : minus) ch = char(std::tolower(static_cast<unsigned char>(ch)));
            auto p = minus.find("content-length:");
            if (p != std::string::npos) tamanho = std::stoul(minus.substr(p + 15));
        }
        if (!ler_tudo(fd, buf, fim_cab + 4 + tamanho)) {
            fechar();
            return;
        }
        em_dia();
        std::string linha = cab.substr(0, cab.find("\r\n"));
        // A call whose byte argument is the request's body, as the program's channel sends
        // a Uint8Array: the rest of the call in a header.
        if (linha.rfind("POST /invocar", 0) == 0) {
            if (auto chamada = cabecalho(cab, "x-lumeno-chamada")) {
                Carga carga;
                json pedido = json::parse(desescapar(*chamada), nullptr, false);
                const auto* inicio = reinterpret_cast<const std::uint8_t*>(buf.data()) + fim_cab + 4;
                carga.corpo.assign(inicio, inicio + tamanho);
                buf.erase(0, fim_cab + 4 + tamanho);
                buf.shrink_to_fit();
                if (!pedido.is_object() || !pedido.contains("cmd") || !pedido["cmd"].is_string() ||
                    !pedido.contains("corpo") || !pedido["corpo"].is_string()) {
                    responder_http(fd, 400, json({{"ok", false}, {"valor", "pedido inválido"}}).dump());
                    continue;
                }
                carga.objeto = pedido.contains("args") ? pedido["args"] : json::object();
                carga.chave_do_corpo = pedido["corpo"].get<std::string>();
                pendente = chamar_e_responder(fd, despachante, pedido["cmd"], std::move(carga));
                continue;
            }
        }
        std::string corpo = buf.substr(fim_cab + 4, tamanho);
        buf.erase(0, fim_cab + 4 + tamanho);
        if (linha.rfind("OPTIONS ", 0) == 0) {
            responder_http(fd, 200, "");
        } else if (linha.rfind("GET /eventos", 0) == 0) {
            size_t desde = 0;
            auto p = linha.find("desde=");
            if (p != std::string::npos) desde = std::stoul(linha.substr(p + 6));
            responder_http(fd, 200, emissor.desde(desde).dump());
        } else if (linha.rfind("POST /invocar", 0) == 0) {
            json pedido = aninhamento_excede(corpo) ? json(nullptr) : json::parse(corpo, nullptr, false);
            if (pedido.is_discarded() || !pedido.is_object() || !pedido.contains("cmd") || !pedido["cmd"].is_string()) {
                responder_http(fd, 400, json({{"ok", false}, {"valor", "pedido inválido"}}).dump());
                continue;
            }
            Carga carga;
            carga.bytes_crus = pedido.value("bytes", false);
            carga.objeto = pedido.contains("args") ? pedido["args"] : json::object();
            pendente = chamar_e_responder(fd, despachante, pedido["cmd"], std::move(carga));
        } else {
            responder_http(fd, 404, "{}");
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    std::optional<std::filesystem::path> base, recursos;
    int porta = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string op = argv[i];
        if (op == "--base") base = std::filesystem::absolute(argv[i + 1]);
        else if (op == "--recursos") recursos = std::filesystem::absolute(argv[i + 1]);
        else if (op == "--porta") porta = std::stoi(argv[i + 1]);
    }
    if (!base) {
        std::cerr << "uso: lumeno-host-teste --base DIR [--recursos DIR] [--porta N]\n";
        return 2;
    }
    std::filesystem::create_directories(*base);
    if (!recursos) recursos = base;

    Servicos servicos;
    auto emissor = std::make_shared<EmissorDeTeste>();
    servicos.gerir<Emissor>(emissor);
    registrar_servicos(servicos, plataforma::caminhos_fixos(base, recursos, std::filesystem::temp_directory_path()));
    auto configuracao = std::make_shared<contexto::Configuracao>(contexto::contexto_gerado());
    configuracao->atualizador.argumentos_instalador.push_back("/D=" + base->string());
    servicos.gerir<contexto::Configuracao>(configuracao);
    servicos.gerir<ControleDoProcesso>(std::make_shared<ControleDeTeste>(emissor));
    ExecutorDeTeste executor;
    Despachante despachante(servicos, executor, contexto::comandos_do_shell_permitidos());
    registrar_comandos_do_shell(despachante, nullptr);

    int srv = ::socket(AF_INET, SOCK_STREAM, 0);
    int um = 1;
    ::setsockopt(srv, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    sockaddr_in end{};
    end.sin_family = AF_INET;
    end.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    end.sin_port = htons(uint16_t(porta));
    if (::bind(srv, reinterpret_cast<sockaddr*>(&end), sizeof end) != 0 || ::listen(srv, 64) != 0) {
        std::cerr << "lumeno-host-teste: " << std::strerror(errno) << "\n";
        return 1;
    }
    socklen_t len = sizeof end;
    ::getsockname(srv, reinterpret_cast<sockaddr*>(&end), &len);
    std::cout << "PORTA " << ntohs(end.sin_port) << std::endl;
    for (;;) {
        int fd = ::accept(srv, nullptr, nullptr);
        if (fd < 0) continue;
        std::thread([fd, &despachante, emissor] { atender(fd, despachante, *emissor); }).detach();
    }
}
