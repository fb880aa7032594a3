#include "ServerTestDatabase.h"
#include "platform/db/Query.h"
#include "reports/r212/ReportStatement.h"
#include "server/DemoCatalog.h"
#include "server/DemoGenerator.h"
#include "server/DirectDatabase.h"
#include "server/Schema.h"
#include "server/SuiteServer.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using server_test::demoSettings;

namespace {

const QDate kLastDay(2024, 3, 15);

server::DemoOptions options(qint64 scale, quint64 seed = 212)
{
    server::DemoOptions o;
    o.preLabels = scale;
    o.lastDay = kLastDay;
    o.seed = seed;
    o.passwordIterations = 1000;
    return o;
}

// Every row of every table but the password hashes (salted, so new on every run).
QByteArray contentDigest(const QString& folder)
{
    server::DirectDatabase db(folder, server::suiteSchemas());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& schema : server::suiteSchemas()) {
        server::Statement tables(db.handle(), QStringLiteral("SELECT name FROM \"%1\".sqlite_master "
                                                             "WHERE type = 'table' ORDER BY name").arg(schema));
        while (tables.step()) {
            const QString table = schema + QLatin1Char('.') + tables.column(0).toString();
            server::Statement rows(db.handle(), QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
            while (rows.step()) {
                hash.addData(table.toUtf8());
                for (int i = 0; i < rows.columnCount(); ++i) {
                    const QVariant v = rows.column(i);
                    const QByteArray bytes = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
                    if (!bytes.startsWith("pbkdf2-sha256$"))
                        hash.addData(bytes);
                }
            }
        }
    }
    return hash.result().toHex();
}

class DemoGenerator : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server::registerSuiteServer();
        dir = new QTemporaryDir;
        summary = server::generateDemoDatabase(dir->path(), options(4000), demoSettings());
        direct = new server::DirectDatabase(dir->path(), server::suiteSchemas());
    }
    static void TearDownTestSuite()
    {
        delete direct;
        delete dir;
    }
    static qint64 count(const QString& sql) { return direct->scalar(sql).toLongLong(); }

    static QTemporaryDir* dir;
    static server::DirectDatabase* direct;
    static server::DemoSummary summary;
};
QTemporaryDir* DemoGenerator::dir = nullptr;
server::DirectDatabase* DemoGenerator::direct = nullptr;
server::DemoSummary DemoGenerator::summary;

TEST_F(DemoGenerator, SameSeedSameDatabaseOtherSeedOther)
{
    QTemporaryDir again, other;
    server::generateDemoDatabase(again.path(), options(4000), demoSettings());
    server::generateDemoDatabase(other.path(), options(4000, 7), demoSettings());
    const QByteArray first = contentDigest(dir->path());
    EXPECT_EQ(contentDigest(again.path()), first);
    EXPECT_NE(contentDigest(other.path()), first);
}

TEST_F(DemoGenerator, ScaleIsTheNumberOfPreLabels)
{
    EXPECT_EQ(summary.preLabels, 4000);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM zepra_pcp.pre_etiqueta")), 4000);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM zepra_pcp.pre_etiqueta WHERE amostra = 'S'")), summary.samples);

    QTemporaryDir empty;
    const auto none = server::generateDemoDatabase(empty.path(), options(0), demoSettings());
    EXPECT_EQ(none.preLabels, 0);
    server::DirectDatabase db(empty.path(), server::suiteSchemas());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM zepra_pcp.linha_producao")).toInt(),
              int(server::demoLines().size()));
}

TEST_F(DemoGenerator, HoldsEveryCaseTheReportAndTheFilterShow)
{
    struct Case {
        const char* what;
        const char* sql;
    } cases[] = {
        {"inactive lines", "SELECT count(*) FROM zepra_pcp.linha_producao WHERE ativa = 0"},
        {"lines of another process", "SELECT count(*) FROM zepra_pcp.linha_producao WHERE tipo_processo <> 'D'"},
        {"deboning lines of a second company",
         "SELECT count(*) FROM zepra_pcp.linha_producao WHERE tipo_processo = 'D' AND ativa = 1 AND codigo_empresa <> 1"},
        {"products not pre-weighed", "SELECT count(*) FROM zepra_ven.produto WHERE utiliza_pre_pesagem = 0"},
        {"names with accents", "SELECT count(*) FROM zepra_ven.produto WHERE descricao GLOB '*[^ -~]*'"},
        {"samples collected", "SELECT count(*) FROM zepra_pcp.pre_etiqueta WHERE amostra = 'S' AND data_coleta_amostra IS NOT NULL"},
        {"samples not collected", "SELECT count(*) FROM zepra_pcp.pre_etiqueta WHERE amostra = 'S' AND data_coleta_amostra IS NULL "
                                  "AND usuario_coleta_amostra IS NULL"},
        {"samples heavier than their box",
         "SELECT count(*) FROM zepra_pcp.pre_etiqueta p JOIN zepra_pcp.producao_automatica a ON a.id_pre_etiqueta = p.id_pre_etiqueta "
         "JOIN zepra_pcp.lote_entrada e ON e.id_lote_entrada = a.id_lote_entrada AND e.sequencial_produto = p.sequencial_produto "
         "WHERE p.amostra = 'S' AND p.peso_liquido > e.peso"},
        {"samples lighter than their box",
         "SELECT count(*) FROM zepra_pcp.pre_etiqueta p JOIN zepra_pcp.producao_automatica a ON a.id_pre_etiqueta = p.id_pre_etiqueta "
         "JOIN zepra_pcp.lote_entrada e ON e.id_lote_entrada = a.id_lote_entrada AND e.sequencial_produto = p.sequencial_produto "
         "WHERE p.amostra = 'S' AND p.peso_liquido < e.peso"},
        {"samples whose box is of another product",
         "SELECT count(*) FROM zepra_pcp.pre_etiqueta p JOIN zepra_pcp.producao_automatica a ON a.id_pre_etiqueta = p.id_pre_etiqueta "
         "WHERE p.amostra = 'S' AND a.id_lote_entrada IS NOT NULL AND NOT EXISTS (SELECT 1 FROM zepra_pcp.lote_entrada e "
         "WHERE e.id_lote_entrada = a.id_lote_entrada AND e.sequencial_produto = p.sequencial_produto)"},
        {"samples without any input lot",
         "SELECT count(*) FROM zepra_pcp.pre_etiqueta p WHERE p.amostra = 'S' AND NOT EXISTS (SELECT 1 FROM "
         "zepra_pcp.producao_automatica a WHERE a.id_pre_etiqueta = p.id_pre_etiqueta AND a.id_lote_entrada IS NOT NULL)"},
        {"samples recorded only with an input lot",
         "SELECT count(*) FROM zepra_pcp.pre_etiqueta p WHERE p.amostra = 'S' AND EXISTS (SELECT 1 FROM "
         "zepra_pcp.producao_automatica a WHERE a.id_pre_etiqueta = p.id_pre_etiqueta) AND NOT EXISTS (SELECT 1 FROM "
         "zepra_pcp.producao_automatica a WHERE a.id_pre_etiqueta = p.id_pre_etiqueta AND a.id_lote_entrada IS NULL)"},
        {"pre-labels without automatic record",
         "SELECT count(*) FROM zepra_pcp.pre_etiqueta p WHERE NOT EXISTS (SELECT 1 FROM zepra_pcp.producao_automatica a "
         "WHERE a.id_pre_etiqueta = p.id_pre_etiqueta)"},
        {"items bound for destinations of different lot formats",
         "SELECT count(DISTINCT d.formatacao_lote) - 1 FROM zepra_pcp.item_tabela_pcp i JOIN zepra_ven.ordem_venda o "
         "ON o.id_ordem_venda = i.id_ordem_venda JOIN zepra_pec.destino_abate d ON d.id_destino_abate = o.id_destino_abate"},
    };
    for (const auto& c : cases)
        EXPECT_GT(count(QString::fromUtf8(c.sql)), 0) << c.what;

    // Every day of the period has production, and its last label is made at 23:59:59.
    EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT data_programacao) FROM zepra_pcp.tabela_pcp")), 30);
    const double lastDay = server_test::day(kLastDay);
    EXPECT_NEAR(direct->scalar(QStringLiteral("SELECT max(data_criacao) FROM zepra_pcp.pre_etiqueta")).toDouble(),
                lastDay + (86400.0 - 1) / 86400.0, 1e-7);
    EXPECT_GE(direct->scalar(QStringLiteral("SELECT min(data_criacao) FROM zepra_pcp.pre_etiqueta")).toDouble(),
              lastDay - 29);
}

// The planner's statistics are made with the data: every index the report's statement reads
// has its row counts, the samples' index as many rows as there are samples.
TEST_F(DemoGenerator, StatisticsCoverTheReportsIndexes)
{
    const char* indexes[] = {"ix_pre_etiqueta_amostra", "ix_pre_etiqueta_lote", "ix_item_tabela_produto",
                             "ix_producao_pre_etiqueta", "ix_lote_entrada_item", "ix_tabela_linha_data"};
    for (const char* index : indexes) {
        const QString stat = direct->scalar(QStringLiteral("SELECT stat FROM zepra_pcp.sqlite_stat1 WHERE idx = '%1'")
                                                .arg(QLatin1String(index))).toString();
        EXPECT_FALSE(stat.isEmpty()) << index;
        if (QLatin1String(index) == QLatin1String("ix_pre_etiqueta_amostra")) {
            EXPECT_EQ(stat.section(u' ', 0, 0).toLongLong(), summary.samples);
        }
    }
}

TEST_F(DemoGenerator, CompanyLogosAreBitmaps)
{
    server::Statement logos(direct->handle(), QStringLiteral(
        "SELECT codigo_empresa, logotipo FROM zepra_fis.empresa ORDER BY codigo_empresa"));
    int seen = 0;
    while (logos.step()) {
        const int code = logos.column(0).toInt();
        const auto& company = server::demoCompanies().at(size_t(seen++));
        ASSERT_EQ(code, company.code);
        const QByteArray bytes = logos.column(1).toByteArray();
        if (!company.hasLogo) {
            EXPECT_TRUE(logos.column(1).isNull()) << code;
            continue;
        }
        EXPECT_TRUE(bytes.startsWith("BM")) << code;
        const QImage image = QImage::fromData(bytes, "BMP");
        EXPECT_EQ(image.size(), QSize(240, 104)) << code;
    }
    EXPECT_EQ(seen, int(server::demoCompanies().size()));
}

TEST_F(DemoGenerator, KeepsNoPasswordInTheClear)
{
    const auto& s = demoSettings();
    const QList<QByteArray> secrets = {s.password.toUtf8(), s.rolePassword.toUtf8(), s.restrictedPassword.toUtf8()};
    for (const QString& schema : server::suiteSchemas()) {
        QFile file(QDir(dir->path()).filePath(schema + QStringLiteral(".db")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        for (const QByteArray& secret : secrets)
            EXPECT_FALSE(bytes.contains(secret)) << schema.toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM zepra.usuario WHERE senha_hash NOT LIKE 'pbkdf2-sha256$%'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM zepra.papel WHERE senha_hash NOT LIKE 'pbkdf2-sha256$%'")), 0);
}

TEST_F(DemoGenerator, RefusesAFolderThatHoldsADatabase)
{
    const QByteArray before = contentDigest(dir->path());
    EXPECT_THROW(server::generateDemoDatabase(dir->path(), options(10, 99), demoSettings()), std::exception);
    EXPECT_EQ(contentDigest(dir->path()), before);
}

// The demo through the engine as the module uses it: the restricted user sees only its
// companies' lines, and the main line's last week has samples of every kind.
TEST_F(DemoGenerator, ServesTheModulesStatements)
{
    const auto& s = demoSettings();
    auto open = [&](const QString& user, const QString& password) {
        static int serial = 0;
        auto d = std::make_unique<db::Database>(QStringLiteral("DemoTest%1").arg(++serial));
        d->setParams({QStringLiteral("SERVER NAME=") + dir->path(), QStringLiteral("USER NAME=") + user,
                      QStringLiteral("PASSWORD=") + password});
        db::Query q(d->databaseName());
        q.setText(QStringLiteral("SET ROLE ZEPRA_USER IDENTIFIED BY ") + s.rolePassword);
        q.execute();
        q.setText(QStringLiteral("BEGIN ZEPRA.SET_NLS_PARAMETERS; END;"));
        q.execute();
        return d;
    };

    auto restricted = open(s.restrictedUserName, s.restrictedPassword);
    db::Query lines(restricted->databaseName());
    lines.setText(QStringLiteral("select distinct l.codigo_empresa from zepra_pcp.linha_producao l "
                                 "where ZEPRA.PERMISSAO_EMPRESA(l.codigo_empresa) = 1 order by 1"));
    lines.open();
    QList<int> companies;
    for (; !lines.eof(); lines.next())
        companies << lines.field(0).asInteger();
    EXPECT_EQ(companies, server::restrictedCompanies());

    auto d = open(s.userName, s.password);
    db::Query q(d->databaseName());
    for (const QString& line : r212::reportStatementLines)
        q.addLine(line);
    q.setFloat(QStringLiteral("ID_ORDEM_VENDA"), 0);
    q.setFloat(QStringLiteral("ID_TABELA_PCP"), 0);
    q.setDate(QStringLiteral("DATA_INICIAL"), QDateTime(kLastDay.addDays(-6), QTime(0, 0)));
    q.setDate(QStringLiteral("DATA_FINAL"), QDateTime(kLastDay, QTime(0, 0)));
    q.setString(QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("0"));
    q.setFloat(QStringLiteral("ID_LINHA_PRODUCAO"), 1);
    q.setString(QStringLiteral("FILTRA_SEM_APONTAMENTO"), QStringLiteral("N"));
    q.open();
    int rows = 0, heavier = 0, lighter = 0, blank = 0, collected = 0;
    for (; !q.eof(); q.next(), ++rows) {
        const double diff = q.fieldByName(QStringLiteral("DIFERENCA_PESO")).asFloat();
        heavier += diff > 0;
        lighter += diff < 0;
        blank += q.fieldByName(QStringLiteral("NUMERO_CAIXA")).isNull();
        collected += !q.fieldByName(QStringLiteral("DATA_COLETA_AMOSTRA")).isNull();
    }
    EXPECT_GT(rows, 20);
    EXPECT_GT(heavier, 0);
    EXPECT_GT(lighter, 0);
    EXPECT_GT(blank, 0);
    EXPECT_GT(collected, 0);
    EXPECT_LT(collected, rows);
}

} // namespace
