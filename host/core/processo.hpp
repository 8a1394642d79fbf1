// Control of the running process that commands need: restarting it (after an update
// is installed). The program's shell releases its single-instance guard before the
// new process starts; the test host only records the request.
#pragma once

namespace lumeno {

class ControleDoProcesso {
public:
    virtual ~ControleDoProcesso() = default;
    // Starts the program again with the same arguments and ends this process.
    virtual void reiniciar() = 0;
};

}  // namespace lumeno
