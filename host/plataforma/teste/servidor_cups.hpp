// Test-only: a real CUPS server of the test's own, on a loopback port, in a temporary
// folder, with one raw queue whose device is a loopback listener of the test, so a
// job can be checked byte for byte. Points libcups (and its command-line tools) at
// it through CUPS_SERVER. Everything it started is stopped and removed at the end.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace lumeno::teste {

class ServidorCups {
public:
    // Answers nothing (and leaves `motivo` set) when the server could not be started.
    static std::unique_ptr<ServidorCups> iniciar(std::string& motivo);
    ~ServidorCups();

    static constexpr const char* fila = "zelvor_teste";
    // The bytes of the next job the listener receives, waiting up to `limite`.
    std::optional<std::string> proximo_trabalho(std::chrono::milliseconds limite = std::chrono::seconds(20));
    // Jobs the server still holds (not completed) on the queue.
    int trabalhos_pendentes() const;

private:
    ServidorCups() = default;
    void ouvir();

    std::filesystem::path pasta_;
    int ouvinte_ = -1;
    int porta_ouvinte_ = 0;
    int porta_cups_ = 0;
    int pid_cupsd_ = -1;
    std::thread thread_;
    std::mutex m_;
    std::condition_variable c_;
    std::deque<std::string> recebidos_;
    bool parar_ = false;
};

}  // namespace lumeno::teste
