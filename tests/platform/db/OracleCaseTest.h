#pragma once
#include "SqliteTestSupport.h"
#include <span>

// Tables of statements and what Oracle answers for them, run through a real connection.
namespace sqlite_test {

// TESTE.PORTUGUES: what the suite's SET_NLS_PARAMETERS does to the date language (NLS_LANGUAGE
// sets it), for statements run after "BEGIN TESTE.PORTUGUES; END;".
inline void addPortugueseDateLanguage(ServerModel& model)
{
    model.addProcedure(QStringLiteral("TESTE.PORTUGUES"), 0, [](ServerSession& s, const std::vector<QVariant>&) {
        s.dateLanguage = QStringLiteral("BRAZILIAN PORTUGUESE");
        return QVariant();
    });
}

struct OracleCase {
    const char* sql;
    // The rows as show() writes them ("a|b", rows joined by ';'), or the start of the error
    // ("ORA-01476") the statement must fail with.
    const char* expected;
};

class OracleCaseTest : public DriverTest {
protected:
    void expectOracle(std::span<const OracleCase> cases)
    {
        for (const OracleCase& c : cases) {
            const QString expected = QString::fromUtf8(c.expected);
            std::vector<Row> result;
            const QString error = errorOf([&] { result = rows(QString::fromUtf8(c.sql)); });
            if (expected.startsWith(QLatin1String("ORA-"))) {
                EXPECT_TRUE(error.startsWith(expected))
                    << c.sql << "\n  gave: " << (error.isEmpty() ? show(result) : error).toStdString();
            } else {
                EXPECT_TRUE(error.isEmpty()) << c.sql << "\n  failed: " << error.toStdString();
                EXPECT_EQ(show(result).toStdString(), expected.toStdString()) << c.sql;
            }
        }
    }
};

} // namespace sqlite_test
