#include "server/ErrorMessage.h"
#include <gtest/gtest.h>
#include <map>

namespace {

QString lookUp(int code)
{
    static const std::map<int, QString> catalogue = {
        {1, QStringLiteral("Registro já cadastrado.")},
        {2292, QStringLiteral("Registro possui dependentes.\nNão pode ser excluído.")},
    };
    const auto it = catalogue.find(code);
    return it == catalogue.end() ? QString() : it->second;
}

TEST(ErrorMessage, MapsTechnicalMessagesToUserTexts)
{
    struct Case {
        const char* technical;
        const char* expected;
    } cases[] = {
        // By the code, whatever else the message says.
        {"ORA-00001: unique constraint (ZEPRA_PCP.PK_TABELA) violated", "Registro já cadastrado."},
        {"ORA-02292: integrity constraint violated - child record found\nORA-06512: at line 1",
         "Registro possui dependentes.\nNão pode ser excluído."},
        // The first code the catalogue knows wins, even after an unknown one.
        {"ORA-06550: line 1, column 7:\nORA-00001: unique constraint violated", "Registro já cadastrado."},
        // Unknown codes: the text without its prefix, position lines dropped, lines kept.
        {"ORA-20001: Lote já encerrado para a ordem 12", "Lote já encerrado para a ordem 12"},
        {"ORA-20010: Produto sem peso padrão\nORA-06512: at \"ZEPRA_PCP.PKG_LOTE\", line 40\nORA-06512: at line 1",
         "Produto sem peso padrão"},
        {"ORA-20002: Primeira linha\r\nORA-20003: Segunda linha", "Primeira linha\nSegunda linha"},
        // Nothing left after the clean-up: the message itself, never an empty text.
        {"ORA-06512: at line 1", "ORA-06512: at line 1"},
        {"ORA-20000:", "ORA-20000:"},
        // Not a server message at all: shown as it is.
        {"Invalid connection handle: 3", "Invalid connection handle: 3"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(server::userErrorMessage(QString::fromUtf8(c.technical), lookUp), QString::fromUtf8(c.expected))
            << c.technical;
}

} // namespace
