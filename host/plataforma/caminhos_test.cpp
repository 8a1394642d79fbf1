// The folder a file sits in, as the executable's folder is found on both systems.
#include "host/plataforma/caminhos.hpp"

#include <gtest/gtest.h>

namespace lumeno::plataforma {
namespace {

// Compared as text: the test framework cannot print a path.
std::string texto(const std::optional<std::filesystem::path>& p) { return p ? p->string() : "(nenhuma)"; }

TEST(Caminhos, PastaQueContemUmArquivo) {
    struct Caso {
        std::filesystem::path arquivo;
        std::optional<std::filesystem::path> pasta;
    };
    const Caso casos[] = {
#ifdef _WIN32
        {L"C:\\Loja\\lumeno.exe", std::filesystem::path(L"C:\\Loja")},
        {L"\\\\?\\C:\\Loja\\lumeno.exe", std::filesystem::path(L"\\\\?\\C:\\Loja")},
        {L"C:\\lumeno.exe", std::filesystem::path(L"C:\\")},
        {L"C:\\", std::nullopt},
#else
        {"/opt/lumeno/lumeno", std::filesystem::path("/opt/lumeno")},
        {"/lumeno", std::filesystem::path("/")},
        {"/", std::nullopt},
#endif
        {"lumeno", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : casos) EXPECT_EQ(texto(pasta_que_contem(c.arquivo)), texto(c.pasta)) << c.arquivo;
}

}  // namespace
}  // namespace lumeno::plataforma
