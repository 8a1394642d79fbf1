/*
 * Checks the channel reader with hand-written messages, then the envelope, the token and the built
 * script, with no window or page involved. The refusal tests compare the full error text, so they
 * also pin which check of ler_mensagem answers first. Rewording an error there means changing it
 * here.
 */
#include "host/shell/mensagem_do_canal.hpp"

#include <gtest/gtest.h>

namespace lumeno::shell {
namespace {

const std::string token = "abc123";

TEST(MensagemDoCanal, RecusaFormasErradas) {
    struct Caso {
        const char* texto;
        const char* erro;
    };
    // The wrong tokens cover a missing one, a shorter prefix, one of equal length that differs in
    // the last byte, and a number; only the equal-length one reaches the byte comparison.
    const Caso casos[] = {
        {"", "mensagem do canal inválida: não é JSON"},
        {"{\"t\":", "mensagem do canal inválida: não é JSON"},
        {"[1,2]", "mensagem do canal inválida: não é um objeto"},
        {"\"texto\"", "mensagem do canal inválida: não é um objeto"},
        {R"({"cmd":"md5_hex","args":{}})", "mensagem do canal recusada"},
        {R"({"t":"abc12","cmd":"md5_hex"})", "mensagem do canal recusada"},
        {R"({"t":"abc124","cmd":"md5_hex"})", "mensagem do canal recusada"},
        {R"({"t":7,"cmd":"md5_hex"})", "mensagem do canal recusada"},
        {R"({"t":"abc123"})", "mensagem do canal inválida: falta o nome do comando"},
        {R"({"t":"abc123","cmd":5})", "mensagem do canal inválida: falta o nome do comando"},
        {R"({"t":"abc123","cmd":"md5_hex","args":[1]})",
         "mensagem do canal inválida: os argumentos de md5_hex não são um objeto"},
        {R"({"t":"abc123","cmd":"md5_hex","args":"x"})",
         "mensagem do canal inválida: os argumentos de md5_hex não são um objeto"},
        {R"({"t":"abc123","cmd":"md5_hex","bytes":"sim"})", "mensagem do canal inválida: \"bytes\" não é booleano"},
    };
    for (const auto& c : casos) {
        auto r = ler_mensagem(c.texto, token);
        ASSERT_FALSE(r.ok()) << c.texto;
        EXPECT_EQ(r.texto_erro(), c.erro) << c.texto;
    }
}

TEST(MensagemDoCanal, AninhamentoLimitado) {
    // Wraps n arrays around dentro inside params, which makes n + 2 levels in all.
    const auto aninhado = [](int n, const std::string& dentro = "1") {
        return R"({"t":"abc123","cmd":"transacao_executar","args":{"sql":"x","params":)" + std::string(n, '[') +
               dentro + std::string(n, ']') + "}}";
    };
    // The message object and its args are two levels: 126 arrays more is the deepest.
    auto fundo = ler_mensagem(aninhado(126), token);
    ASSERT_TRUE(fundo.ok()) << fundo.texto_erro();
    // 127 arrays make 129 levels, one too many. The last two texts are not valid JSON either, yet
    // must get the nesting error, which shows that the depth check runs before the parser.
    for (const std::string& texto : {aninhado(127), aninhado(100000), aninhado(100000, "") + "garbage",
                                     std::string(200000, '{')}) {
        auto r = ler_mensagem(texto, token);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.texto_erro(), "mensagem do canal inválida: aninhada além de 128 níveis");
    }
    // Brackets inside strings (escaped quotes too) are text, not nesting.
    const std::string em_texto = R"({"t":"abc123","cmd":"md5_hex","args":{"text":")" + std::string(1000, '[') +
                                 R"(\"\\)" + std::string(1000, '{') + R"("}})";
    auto t = ler_mensagem(em_texto, token);
    ASSERT_TRUE(t.ok()) << t.texto_erro();
    // 1000 brackets, a quote and a backslash after unescaping, then 1000 braces: 2002 characters.
    EXPECT_EQ(t.valor().carga.objeto["text"].get<std::string>().size(), 2002u);
}

TEST(MensagemDoCanal, LeChamadasValidas) {
    auto r = ler_mensagem(R"({"t":"abc123","cmd":"Append_log ","args":{"date":"x","extra":1}})", token);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valor().nome, "Append_log ");  // the name travels exactly as sent
    EXPECT_FALSE(r.valor().carga.bytes_crus);
    // Argument names are not checked at this stage, so "extra" stays in the object.
    EXPECT_EQ(r.valor().carga.objeto, json({{"date", "x"}, {"extra", 1}}));

    auto sem_args = ler_mensagem(R"({"t":"abc123","cmd":"logo_ler"})", token);
    ASSERT_TRUE(sem_args.ok());
    EXPECT_EQ(sem_args.valor().carga.objeto, json::object());

    auto bytes = ler_mensagem(R"({"t":"abc123","cmd":"append_log","args":{},"bytes":true})", token);
    ASSERT_TRUE(bytes.ok());
    EXPECT_TRUE(bytes.valor().carga.bytes_crus);
}

TEST(MensagemDoCanal, EnvelopeETokenEScript) {
    EXPECT_EQ(envelope({true, json::array({1, 2})}), R"({"ok":true,"valor":[1,2]})");
    EXPECT_EQ(envelope({false, json("Command x not found")}), R"({"ok":false,"valor":"Command x not found"})");
    // Non-ASCII text leaves the envelope escaped, so the answer is pure ASCII.
    EXPECT_EQ(envelope({true, json("ç")}), R"({"ok":true,"valor":"\u00e7"})");
    const auto a = novo_token(), b = novo_token();
    // Two hex digits for each of 24 bytes.
    EXPECT_EQ(a.size(), 48u);
    EXPECT_NE(a, b);
    const auto s = script_do_canal(a, "lumeno");
    // The quotes tie the match to the literal of the TOKEN constant; the two checks after it fail
    // if a marker is left unreplaced.
    EXPECT_NE(s.find("'" + a + "'"), std::string::npos);
    EXPECT_EQ(s.find("@TOKEN@"), std::string::npos);
    EXPECT_EQ(s.find("@NOME@"), std::string::npos);
}

}  // namespace
}  // namespace lumeno::shell
