// The real GIO opener against a desktop of our own: a handler registered for https
// and for folders in private XDG folders, whose program records its arguments.
#include "host/plataforma/abridor.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace lumeno::plataforma {
namespace {

namespace fs = std::filesystem;

struct AbridorGio : ::testing::Test {
    fs::path raiz;
    fs::path saida;

    void SetUp() override {
        char modelo[] = "/tmp/lumeno-abridor-XXXXXX";
        raiz = ::mkdtemp(modelo);
        saida = raiz / "argumentos";
        fs::create_directories(raiz / "dados" / "applications");
        fs::create_directories(raiz / "config");
        const auto programa = raiz / "registrar.sh";
        {
            // One line per argument, written to a temporary name and renamed, so the
            // test never reads it half written.
            std::ofstream f(programa);
            f << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << saida.string()
              << ".tmp\"\nmv \"" << saida.string() << ".tmp\" \"" << saida.string() << "\"\n";
        }
        fs::permissions(programa, fs::perms::owner_all);
        {
            std::ofstream f(raiz / "dados" / "applications" / "lumeno-teste.desktop");
            f << "[Desktop Entry]\nType=Application\nName=Teste\nExec=" << programa.string()
              << " %u\nMimeType=x-scheme-handler/https;x-scheme-handler/http;inode/directory;\n";
        }
        {
            std::ofstream f(raiz / "config" / "mimeapps.list");
            f << "[Default Applications]\nx-scheme-handler/https=lumeno-teste.desktop\n"
                 "x-scheme-handler/http=lumeno-teste.desktop\ninode/directory=lumeno-teste.desktop\n";
        }
        // Before the first GIO call in this process: GIO reads these once.
        ::setenv("XDG_DATA_HOME", (raiz / "dados").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (raiz / "vazio").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (raiz / "config").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", (raiz / "vazio").c_str(), 1);
        ::setenv("GIO_USE_VFS", "local", 1);
        ::unsetenv("XDG_CURRENT_DESKTOP");
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    void TearDown() override { fs::remove_all(raiz); }

    // The handler runs on its own; wait for what it recorded.
    std::string argumentos_recebidos() {
        for (int i = 0; i < 500 && !fs::exists(saida); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream f(saida);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

TEST_F(AbridorGio, EnderecoChegaInteiroComoUmSoArgumento) {
    const std::string endereco = "https://exemplo.com/a?b=1&c=2;touch%20x|y";
    auto s = abridor_do_sistema()->abrir_endereco(endereco);
    ASSERT_TRUE(s.ok()) << s.texto_erro();
    EXPECT_EQ(argumentos_recebidos(), endereco + "\n");
}

TEST_F(AbridorGio, PastaChegaComoCaminho) {
    fs::create_directories(raiz / "logs");
    auto s = abridor_do_sistema()->abrir_pasta(raiz / "logs");
    ASSERT_TRUE(s.ok()) << s.texto_erro();
    // GIO hands a local file address to the program as its path.
    EXPECT_EQ(argumentos_recebidos(), (raiz / "logs").string() + "\n");
}

TEST_F(AbridorGio, SemProgramaPadraoRelataOTextoDoSistema) {
    fs::remove(raiz / "config" / "mimeapps.list");
    fs::remove(raiz / "dados" / "applications" / "lumeno-teste.desktop");
    auto s = abridor_do_sistema()->abrir_endereco("https://exemplo.com");
    ASSERT_FALSE(s.ok());
    EXPECT_FALSE(s.texto_erro().empty());
    EXPECT_FALSE(fs::exists(saida));
}

}  // namespace
}  // namespace lumeno::plataforma
