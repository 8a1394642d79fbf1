// The rest of the Windows platform layer: the loader with the system's error dialogs
// off, device ports written as files, the spooler's texts, the single-instance guard,
// the big-stack thread, the executable's folder and the opener.
#include <gtest/gtest.h>

#include <windows.h>
#include <winspool.h>

#include <atomic>
#include <mutex>

#include "host/plataforma/abridor.hpp"
#include "host/plataforma/carregador.hpp"
#include "host/plataforma/instancia_unica.hpp"
#include "host/plataforma/instancia_unica_comum.hpp"
#include "host/plataforma/linha_de_execucao.hpp"
#include "host/plataforma/portas.hpp"
#include "host/plataforma/programa.hpp"
#include "host/plataforma/windows/sistema.hpp"
#include "host/plataforma/spooler.hpp"
#include "host/plataforma/windows/testes/comum.hpp"

namespace lumeno::plataforma {
namespace {

using namespace teste;

// Gives the system's own text for an error code, so that expectations hold in whatever language
// the system answers. The line end and blanks that the system puts after its messages are cut off.
std::string mensagem(DWORD codigo) {
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the call stores a pointer to a buffer of its own here,
    // hence the cast of &buf, and the caller frees it with LocalFree. It stays null when the code
    // has no text, and the result is then empty.
    wchar_t* buf = nullptr;
    ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, codigo, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
    std::wstring w = buf ? buf : L"";
    if (buf) ::LocalFree(buf);
    while (!w.empty() && (w.back() == L'\n' || w.back() == L'\r' || w.back() == L' ')) w.pop_back();
    return fs::path(w).string();
}

// Checks the thread's error mode after failed and successful loads alike, against the value read
// before the first one. A load that left its own mode behind would change how later code in this
// thread meets system errors.
TEST(Carregador, TextosDoCarregadorEModoDeErroDevolvido) {
    const UINT antes = ::GetThreadErrorMode();
    const fs::path pasta = pasta_nova(L"lumeno-carregador");
    // This file exists but is no library, so the load has to fail on its content and not, as in
    // the other case, because nothing is there.
    gravar(pasta / L"não é uma dll.dll", "MZ? não");
    struct Caso {
        const char* nome;
        std::string caminho;
    } casos[] = {
        {"arquivo que falta", (pasta / L"falta.dll").string()},
        {"arquivo que não é biblioteca", (pasta / L"não é uma dll.dll").string()},
    };
    for (const auto& c : casos) {
        auto r = carregar_biblioteca(c.caminho);
        ASSERT_FALSE(r.ok()) << c.nome;
        EXPECT_EQ(r.texto_erro(), "LoadLibraryExW failed") << c.nome;
        EXPECT_EQ(::GetThreadErrorMode(), antes) << c.nome << ": the thread's error mode is put back";
    }
    // kernel32.dll is already loaded in every Windows process, so the bare name is enough and the
    // test needs no library of its own.
    auto k = carregar_biblioteca("kernel32.dll");
    ASSERT_TRUE(k.ok()) << k.texto_erro();
    EXPECT_EQ(::GetThreadErrorMode(), antes);
    auto s = k.valor()->simbolo("GetTickCount64");
    ASSERT_TRUE(s.ok()) << s.texto_erro();
    // The address looked up by name must be that of the function this program calls directly,
    // which shows that the right module was searched.
    EXPECT_EQ(s.valor(), reinterpret_cast<void*>(&::GetTickCount64));
    auto falta = k.valor()->simbolo("NFE_Inicializar");
    ASSERT_FALSE(falta.ok());
    EXPECT_EQ(falta.texto_erro(), "GetProcAddress failed");
    fs::remove_all(pasta);
}

// An ordinary file stands in for the device. It is created beforehand because abrir_existente must
// refuse a name that does not exist, as the cases further down check.
TEST(Portas, DispositivoEscritoComoArquivoQueJaExiste) {
    const fs::path pasta = pasta_nova(L"lumeno-portas");
    const fs::path dispositivo = pasta / L"impressora ção.prn";
    gravar(dispositivo, "");
    auto portas = portas_do_sistema();
    auto aberto = portas->abrir_existente(dispositivo.string());
    // The std::get in the message runs only when the assertion fails. With a device in the variant
    // it would throw.
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Dispositivo>>(aberto)) << std::get<ErroAoAbrir>(aberto).descricao;
    auto& d = *std::get<std::unique_ptr<Dispositivo>>(aberto);
    // The length is given because the text holds a NUL, at which a plain literal would end. The
    // lone LF, the CR LF and 0x1A are bytes that a file opened in text mode could change or take
    // for its end.
    const std::string bytes("\x1b@ol\xc3\xa1\n\r\n\x00\x1a\xff", 12);
    auto escrito = d.escrever(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(escrito.ok()) << escrito.texto_erro();
    EXPECT_EQ(escrito.valor(), bytes.size());
    // The device is closed before the file is read back, so that the comparison sees its final
    // content.
    d.fechar();
    EXPECT_EQ(ler(dispositivo), bytes) << "no byte changed on the way";

    // Never created: what is not there stays not there.
    struct Caso {
        std::string nome;
        FalhaAoAbrir tipo;
        std::string codigo;
    } casos[] = {
        {(pasta / L"COM3-falta.prn").string(), FalhaAoAbrir::NaoExiste, " (os error 2)"},
        {(pasta / L"falta" / L"lp0").string(), FalhaAoAbrir::NaoExiste, " (os error 3)"},
        {"COM97", FalhaAoAbrir::NaoExiste, " (os error 2)"},
        {"com98", FalhaAoAbrir::NaoExiste, " (os error 2)"},
        // A folder in the device's place: the system answers with a denied access.
        {pasta.string(), FalhaAoAbrir::SemPermissao, " (os error 5)"},
    };
    // Each case checks both the kind of failure and the system code that ends the description.
    // NaoExiste covers a missing file or port (2) as well as a missing folder (3), so the kind
    // alone would not tell them apart.
    for (const auto& c : casos) {
        auto r = portas->abrir_existente(c.nome);
        ASSERT_TRUE(std::holds_alternative<ErroAoAbrir>(r)) << c.nome << " opened";
        const auto& e = std::get<ErroAoAbrir>(r);
        EXPECT_EQ(int(e.tipo), int(c.tipo)) << c.nome << ": " << e.descricao;
        EXPECT_TRUE(e.descricao.ends_with(c.codigo)) << c.nome << ": " << e.descricao;
    }
    EXPECT_FALSE(fs::exists(pasta / L"COM3-falta.prn"));
    fs::remove_all(pasta);
}

TEST(Spooler, FilaQueNaoExisteFalhaComOTextoDoSpoolerSemCodigo) {
    auto spooler = spooler_do_sistema();
    auto r = spooler->abrir("Fila Que Não Existe ☃");
    ASSERT_FALSE(r.ok());
    // The spooler's error carries the system's text alone. Elsewhere in these tests the messages
    // end in " (os error N)", and the next check makes sure that this one does not.
    EXPECT_EQ(r.texto_erro(), mensagem(ERROR_INVALID_PRINTER_NAME));
    EXPECT_EQ(r.texto_erro().find("(os error"), std::string::npos);
    EXPECT_FALSE(spooler->imprime_pdf());
    auto comando = spooler->comando_que_lista_filas();
    // The element access and the begin() + 1 below need a list that is not empty, so a wrong size
    // stops the test here.
    ASSERT_EQ(comando.size(), 4u);
    // the system's own PowerShell by its full path, never one found in the working folder
    wchar_t sistema[MAX_PATH];
    // On success the call returns the length without the terminating NUL, which is why n can be
    // used as the string's length below. Zero means failure.
    UINT n = ::GetSystemDirectoryW(sistema, MAX_PATH);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(std::filesystem::path(windows::largo(comando[0])), std::filesystem::path(std::wstring(sistema, n)) / L"WindowsPowerShell" / L"v1.0" / L"powershell.exe");
    EXPECT_EQ((std::vector<std::string>(comando.begin() + 1, comando.end())),
              (std::vector<std::string>{"-NoProfile", "-Command", "Get-Printer | Select-Object -ExpandProperty Name"}));
}

// A printer of the test's own whose port is a file of the host system: wine's spooler
// copies a finished job there, so the bytes that reached the printer can be read back.
struct FilaDeTeste : ::testing::Test {
    // The process id keeps test programs running at the same time from sharing a printer, and the
    // accent takes a name that is not ASCII through the spooler.
    std::wstring nome = L"Térmica Teste " + std::to_wstring(::GetCurrentProcessId());
    fs::path porta;  // the port's file, as this program sees it
    // Finds the host system's name for the port file, then adds a driver and last a printer that
    // refers to both by name. The driver has to come first, as a printer cannot be added with a
    // driver the system does not know.
    void SetUp() override {
        using FnUnix = char*(CDECL*)(const wchar_t*);
        // Only wine's kernel32 exports this function. On Windows itself the lookup gives null and
        // the test is skipped.
        auto unix_de = reinterpret_cast<FnUnix>(
            reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
        if (!unix_de) GTEST_SKIP() << "a file port of the host system needs wine";
        const fs::path pasta = pasta_nova(L"lumeno-fila");
        // ASCII: wine hands the port name to the host system in its own locale.
        porta = pasta / L"saida.prn";
        gravar(porta, "");
        char* unix = unix_de(porta.c_str());
        ASSERT_NE(unix, nullptr);
        // The returned text lies in a buffer from the process heap that the caller must free, so
        // it is copied before the HeapFree below.
        std::wstring porta_unix = fs::path(std::string(unix)).native();
        ::HeapFree(::GetProcessHeap(), 0, unix);
        // The file must be gone before the job is printed: the test takes its return, with enough
        // bytes in it, as the sign that the spooler has delivered.
        fs::remove(porta);

        // The structures below hold pointers to writable text, so the names live in variables that
        // last until both calls are done.
        std::wstring driver = L"Lumeno Teste RAW", ambiente = L"Windows x64", arquivo = L"wineps.drv", raw = L"RAW";
        DRIVER_INFO_3W di{};
        di.cVersion = 3;
        di.pName = driver.data();
        di.pEnvironment = ambiente.data();
        // Driver, data and configuration file are separate fields of the structure, and all three
        // name the same file here.
        di.pDriverPath = di.pDataFile = di.pConfigFile = arquivo.data();
        di.pDefaultDataType = raw.data();
        ASSERT_TRUE(::AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&di), APD_COPY_NEW_FILES));
        std::wstring processador = L"WinPrint";
        PRINTER_INFO_2W pi{};
        pi.pPrinterName = nome.data();
        pi.pPortName = porta_unix.data();
        pi.pDriverName = driver.data();
        pi.pPrintProcessor = processador.data();
        pi.pDatatype = raw.data();
        // AddPrinterW returns an open handle, or null on failure. Closing it leaves the printer in
        // place for the test.
        HANDLE h = ::AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&pi));
        ASSERT_NE(h, nullptr) << ::GetLastError();
        ::ClosePrinter(h);
    }
    // Runs after a skipped or failed SetUp too, so it takes nothing for granted: the printer is
    // deleted only if it can be opened, and the folder only if porta was set.
    void TearDown() override {
        HANDLE h = nullptr;
        // Deleting a printer needs a handle opened with administrative rights over it, which the
        // default access does not include.
        PRINTER_DEFAULTSW acesso{nullptr, nullptr, PRINTER_ALL_ACCESS};
        if (::OpenPrinterW(nome.data(), &h, &acesso)) {
            ::DeletePrinter(h);
            ::ClosePrinter(h);
        }
        if (!porta.empty()) fs::remove_all(porta.parent_path());
    }
};

// Takes one raw job through the whole order of calls: document, page, bytes, then the page and the
// document ended and the queue closed. The spooler delivers only after that.
TEST_F(FilaDeTeste, TrabalhoRawChegaAImpressoraByteAByte) {
    auto aberta = spooler_do_sistema()->abrir(fs::path(nome).string());
    ASSERT_TRUE(aberta.ok()) << aberta.texto_erro();
    auto& fila = *aberta.valor();
    ASSERT_TRUE(fila.iniciar_documento("Zelvor PDV - cupom", FormatoDoDocumento::Bruto).ok());
    ASSERT_TRUE(fila.iniciar_pagina().ok());
    // ESC/POS: no byte may be translated (LF stays LF, NUL and 0xFF stay).
    const std::string bytes("\x1b@Caf\xc3\xa9\n\r\n\x00\xff\x1dV\x00", 15);
    auto escrito = fila.escrever(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(escrito.ok()) << escrito.texto_erro();
    EXPECT_EQ(escrito.valor(), bytes.size());
    fila.terminar_pagina();
    fila.terminar_documento();
    fila.fechar();
    // The spooler copies the job on its own time, so the file is polled. Its existence alone is
    // not enough, as it may appear before all 15 bytes are in it.
    ASSERT_TRUE(ate([&] { return fs::exists(porta) && fs::file_size(porta) >= bytes.size(); }));
    EXPECT_EQ(ler(porta), bytes);
}

// Shared by the single-instance tests: a name that belongs to this test process, and a callback
// that collects what later starts deliver. The mutex is there because the callback may run on a
// thread other than the test's.
struct Instancia : ::testing::Test {
    std::string id = "com.zelvor.pdv.teste" + std::to_string(::GetCurrentProcessId());
    std::mutex m;
    std::vector<SegundaInstancia> recebidas;
    std::function<void(SegundaInstancia)> guardar() {
        // The callback keeps a pointer to the fixture, so it must not be called once the test has
        // ended.
        return [this](SegundaInstancia s) {
            std::lock_guard l(m);
            recebidas.push_back(std::move(s));
        };
    }
    size_t quantas() {
        std::lock_guard l(m);
        return recebidas.size();
    }
};

// Each start ends in one of two ways: the first to take the name gets guarda, and a later one gets
// entregue and no guarda, its arguments and working folder having gone to the holder's callback.
TEST_F(Instancia, SegundaEntregaArgumentosEPastaEADonaDoNomeLibera) {
    auto primeira = tomar_instancia(id, {"lumeno.exe"}, "C:\\", guardar());
    ASSERT_TRUE(primeira.ok()) << primeira.texto_erro();
    ASSERT_TRUE(primeira.valor().guarda);

    // Two deliveries in a row show that the holder goes on listening after the first. They run one
    // after the other, so recebidas[1] below is the one whose last argument is "1".
    for (int i = 0; i < 2; ++i) {
        auto segunda = tomar_instancia(id, {"lumeno.exe", "--ção", std::to_string(i)}, "C:\\Loja ☃", {});
        ASSERT_TRUE(segunda.ok()) << segunda.texto_erro();
        EXPECT_TRUE(segunda.valor().entregue);
        EXPECT_FALSE(segunda.valor().guarda);
    }
    ASSERT_TRUE(ate([&] { return quantas() == 2; }));
    EXPECT_EQ(recebidas[1].argumentos, (std::vector<std::string>{"lumeno.exe", "--ção", "1"}));
    EXPECT_EQ(recebidas[1].pasta_de_trabalho, "C:\\Loja ☃");

    // Another installation is another name.
    auto outra = tomar_instancia(id + ".outra", {}, "", {});
    ASSERT_TRUE(outra.ok()) << outra.texto_erro();
    EXPECT_TRUE(outra.valor().guarda);

    // Released (restart): the next start takes the name at once.
    primeira.valor().guarda->liberar();
    // The object of the first start still exists at this point, so it is liberar() and not its
    // destruction that frees the name.
    auto depois = tomar_instancia(id, {}, "", {});
    ASSERT_TRUE(depois.ok()) << depois.texto_erro();
    EXPECT_TRUE(depois.valor().guarda);
    // Still the two deliveries from the loop: neither the other name nor the start after the
    // release reached the first callback.
    EXPECT_EQ(quantas(), 2u);
}

// Plays the second start by hand over the raw pipe, since tomar_instancia would read the answer
// straight away and leave no room for the delay under test.
TEST_F(Instancia, ARespostaEsperaPorUmaSegundaQueDemoraALer) {
    // A later start on a loaded machine may read the holder's answer only after the holder
    // has moved on to its next pipe instance; the answer must still be there to read.
    auto primeira = tomar_instancia(id, {"lumeno.exe"}, "C:\\", guardar());
    ASSERT_TRUE(primeira.ok()) << primeira.texto_erro();
    auto u = windows::usuario_atual();
    ASSERT_TRUE(u);
    // The name is made of the user's text and the instance id, and must match the one the holder
    // listens on. If that format changes, this line has to follow.
    const std::wstring nome = L"\\\\.\\pipe\\lumeno-" + u->texto + L"-" + windows::largo(id);
    // Waits up to two seconds for a free pipe instance, as opening the pipe while none is free
    // would fail.
    ASSERT_TRUE(::WaitNamedPipeW(nome.c_str(), 2000)) << mensagem(::GetLastError());
    windows::Alca h(::CreateFileW(nome.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(h) << mensagem(::GetLastError());
    const std::string msg = instancia::mensagem_da_entrega({"lumeno.exe", "--lenta"}, "C:\\");
    // A message goes out as a four-byte length and then that many bytes. escrever_tudo returns 0
    // when everything was written.
    const std::uint32_t tamanho = std::uint32_t(msg.size());
    ASSERT_EQ(windows::escrever_tudo(h.get(), &tamanho, sizeof tamanho), 0u);
    ASSERT_EQ(windows::escrever_tudo(h.get(), msg.data(), msg.size()), 0u);
    // The callback having run proves that the holder has read the whole message. The pause after
    // it then gives the holder time to move on before the answer is read.
    ASSERT_TRUE(ate([&] { return quantas() == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Starts as zero, so a read that brings nothing cannot pass for the expected '1'.
    char resposta = 0;
    DWORD lido = 0;
    EXPECT_TRUE(::ReadFile(h.get(), &resposta, 1, &lido, nullptr)) << mensagem(::GetLastError());
    EXPECT_EQ(resposta, '1');
    h.fechar();
    // The holder goes on serving the next start.
    auto segunda = tomar_instancia(id, {"lumeno.exe"}, "C:\\", {});
    ASSERT_TRUE(segunda.ok()) << segunda.texto_erro();
    EXPECT_TRUE(segunda.valor().entregue);
}

// Deep enough to overflow the default 1 MiB main-thread stack.
int descer(int n) {
    // Every call keeps 64 KiB on the stack, and volatile stops the compiler from dropping the
    // array.
    volatile char pedaco[64 * 1024];
    pedaco[0] = char(n);
    // Adding pedaco[0] after the inner call keeps this frame alive until that call returns, so the
    // frames really pile up. The result is the sum from n down to 0: descer(3) gives 3 + 2 + 1 + 0
    // = 6.
    return n == 0 ? pedaco[0] : descer(n - 1) + pedaco[0];
}

TEST(LinhaDeExecucao, CorpoRodaNumaThreadComAPilhaPedidaEEsperada) {
    DWORD onde = 0;
    int r = -1;
    // The body writes to onde and r by reference, and both are read right after the call. That
    // works only because the call returns once the body has finished.
    auto s = executar_em_thread(8 * 1024 * 1024, "criar configuração", [&] {
        onde = ::GetCurrentThreadId();
        // From 80 down to 0 there are 81 frames of 64 KiB, 5184 KiB in all: too much for 1 MiB,
        // well within the 8 MiB asked for. The sum is 3240.
        r = descer(80);  // about 5 MiB of stack
    });
    ASSERT_TRUE(s.ok()) << s.texto_erro();
    EXPECT_NE(onde, ::GetCurrentThreadId());
    EXPECT_EQ(r, 80 * 81 / 2);
}

TEST(Caminhos, PastaDoExecutavelEPastaDeTrabalho) {
    auto c = caminhos_do_sistema();
    ASSERT_TRUE(c->pasta_do_executavel().has_value());
    EXPECT_TRUE(fs::exists(*c->pasta_do_executavel() / L"auxiliar.exe"));
    EXPECT_EQ(c->pasta_de_recursos(), c->pasta_do_executavel());
    EXPECT_TRUE(fs::is_directory(c->pasta_temporaria()));
    const fs::path pasta = pasta_nova(L"lumeno-trabalho-ção");
    // The working folder belongs to the whole process. It is put back before remove_all because
    // Windows does not delete a folder that is some process's current one, and so that later tests
    // start from the usual place.
    const fs::path antes = fs::current_path();
    fs::current_path(pasta);
    EXPECT_EQ(pasta_de_trabalho(), pasta.string());
    fs::current_path(antes);
    fs::remove_all(pasta);
}

// A scheme handler of the test's own, registered in the test prefix's classes: it records the one
// argument the shell gives it.
struct Abridor : ::testing::Test {
    fs::path pasta, registro;
    // The key's name is also the scheme's name, so it must match the start of the address that the
    // first test opens.
    const wchar_t* chave = L"lumenoteste";
    // Writes the two things the shell looks for: a "URL Protocol" value, which marks the class as
    // a URL scheme, and under shell\open\command the command line to run, with %1 standing for the
    // address.
    void SetUp() override {
        pasta = pasta_nova(L"lumeno-abridor");
        registro = pasta / L"argumentos";
        HKEY k = nullptr;
        ASSERT_EQ(::RegCreateKeyExW(HKEY_CLASSES_ROOT, chave, 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        ::RegSetValueExW(k, L"URL Protocol", 0, REG_SZ, reinterpret_cast<const BYTE*>(L""), sizeof(wchar_t));
        ::RegCloseKey(k);
        // The helper writes each argument after the file name on a line of its own, so an address
        // that arrived in pieces would show up as several lines.
        const std::wstring comando =
            L"\"" + auxiliar().native() + L"\" registra \"" + registro.native() + L"\" \"%1\"";
        ASSERT_EQ(::RegCreateKeyExW(HKEY_CLASSES_ROOT, (std::wstring(chave) + L"\\shell\\open\\command").c_str(), 0,
                                    nullptr, 0, KEY_WRITE, nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        ::RegSetValueExW(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(comando.c_str()),
                         DWORD((comando.size() + 1) * sizeof(wchar_t)));
        ::RegCloseKey(k);
    }
    // The scheme is removed from the registry together with its subkeys, so no handler stays
    // behind that points to a deleted folder.
    void TearDown() override {
        ::RegDeleteTreeW(HKEY_CLASSES_ROOT, chave);
        fs::remove_all(pasta);
    }
};

TEST_F(Abridor, EnderecoChegaInteiroAoProgramaDoEsquema) {
    // Holds characters that a command interpreter would act on (&, |, ^, %) and an escape, %20,
    // that must arrive without being decoded.
    const std::string endereco = "lumenoteste://exemplo.com/a?b=1&c=2|x^y%20z";
    auto s = abridor_do_sistema()->abrir_endereco(endereco);
    ASSERT_TRUE(s.ok()) << s.texto_erro();
    // The opener does not wait for the program it starts, so the file is polled. The helper writes
    // under a temporary name and renames it when done, so once the file exists it is complete.
    ASSERT_TRUE(ate([&] { return fs::exists(registro); }));
    EXPECT_EQ(ler(registro), endereco + "\n");
}

// Nothing registers this scheme, so the failure must come back to the caller. The test accepts
// whichever system code it carries.
TEST_F(Abridor, SemProgramaParaOEsquemaRelataOTextoDoSistema) {
    auto s = abridor_do_sistema()->abrir_endereco("lumeno-sem-programa://x");
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.texto_erro().find(" (os error "), std::string::npos) << s.texto_erro();
}

}  // namespace
}  // namespace lumeno::plataforma
