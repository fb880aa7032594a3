// zepra-report --summary: the summary pages, read back by pdftotext, agree with the figures
// that Python works out on its own from the workbook of the same run, read by openpyxl; the
// PDF's outline, read by qpdf, gains "Resumo" with a node per product.
#include "../reports/r212/query/ReportDatabase.h"
#include "ZepraReportRun.h"
#include "host/HostSession.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "support/PdfText.h"
#include "support/SuiteDatabase.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>

namespace {

using clitest::Outcome;
using clitest::zepraReport;

// The summary's figures from the workbook's rows (the report's rows in report order), by the
// definitions the summary promises: per product in order of first appearance; a lot wherever
// ID_LOTE_SEPARACAO changes; sample standard deviations (n - 1, 0 for one value); the largest
// difference in size, the first on a tie; limits at the product's mean +/- 3 standard
// deviations of the lots' means.
const char* const kFigures = R"PY(
import datetime, json, statistics, sys, openpyxl
# A missing value is an empty cell.
empty = lambda v: v is None
sheet = openpyxl.load_workbook(sys.argv[1], read_only=True).worksheets[0]
rows = sheet.iter_rows(values_only=True)
col = {str(name): i for i, name in enumerate(next(rows))}
products, order, last = {}, [], object()
for row in rows:
    if all(v is None for v in row):
        continue
    get = lambda name: row[col[name]]
    code = get('CODIGO_PRODUTO')
    p = products.get(code)
    if p is None:
        p = products[code] = {'description': get('DESCRICAO_PRODUTO'), 'samples': 0, 'collected': 0, 'net': 0.0,
                              'input': 0.0, 'diffs': [], 'largest': None, 'lots': []}
        order.append(code)
    if get('ID_LOTE_SEPARACAO') != last:
        p['lots'].append([])
        last = get('ID_LOTE_SEPARACAO')
    d = get('DIFERENCA_PESO') or 0.0
    p['samples'] += 1
    p['collected'] += not empty(get('DATA_COLETA_AMOSTRA'))
    p['net'] += get('PESO_LIQUIDO') or 0.0
    p['input'] += get('PESO') or 0.0
    p['diffs'].append(d)
    p['lots'][-1].append(d)
    if p['largest'] is None or abs(d) > abs(p['largest'][0]):
        p['largest'] = (d, str(get('ETIQUETA')), str(get('NUMERO_LOTE')))
out = []
for code in order:
    p = products[code]
    n = p['samples']
    mean = sum(p['diffs']) / n
    means = [sum(l) / len(l) for l in p['lots']]
    spread = statistics.stdev(means) if len(means) > 1 else 0.0
    upper, lower = mean + 3 * spread, mean - 3 * spread
    out.append({'description': p['description'], 'samples': n, 'collected': p['collected'],
                'uncollected': n - p['collected'], 'lots': len(p['lots']), 'net': p['net'], 'input': p['input'],
                'difference': sum(p['diffs']), 'mean': mean,
                'stddev': statistics.stdev(p['diffs']) if n > 1 else 0.0,
                'largest': p['largest'][0], 'label': p['largest'][1], 'lot': p['largest'][2], 'upper': upper,
                'beyond': sum(1 for m in means if m > upper + 1e-9 or m < lower - 1e-9),
                'lotsWithoutInput': sum(1 for l in p['lots'] if all(v == 0 for v in l))})
print(json.dumps(out))
)PY";

QJsonArray figuresFromWorkbook(const QString& xlsx, QString& error)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kFigures), xlsx});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        error = QString::fromUtf8(p.readAllStandardError()) + p.errorString();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// A number as the summary prints it in pt-BR ("-1.234,567").
double printedNumber(QString text)
{
    text.remove(QLatin1Char('.'));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? v : std::nan("");
}

// The word that follows `label` on the summary's text; with `number`, the first such that is
// a number.
QString after(const QString& section, const QString& label, bool number = false)
{
    const QString value = number ? QStringLiteral("(-?[\\d.]*\\d(?:,\\d+)?)(?!\\S)") : QStringLiteral("(\\S+)");
    const QRegularExpression re(QStringLiteral("(?:^|\\s)%1\\s+%2").arg(QRegularExpression::escape(label), value));
    const QRegularExpressionMatch m = re.match(section);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("<%1 not found>").arg(label);
}

// The summary's text, one section per product block, from pdftotext.
QStringList productSections(const QString& pdf)
{
    const QString text = testsupport::pdfText(pdf);
    const qsizetype start = text.indexOf(QStringLiteral("Resumo por Produto"));
    if (start < 0)
        return {QStringLiteral("<no summary page>") + text.right(400)};
    QStringList sections = text.mid(start).split(QRegularExpression(QStringLiteral("\\bProduto:")));
    sections.removeFirst();   // the page header
    return sections;
}

// The top-level bookmarks of a PDF as qpdf reads them: title -> the titles of its children.
QJsonArray outlines(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=outlines"), pdf});
    p.waitForFinished(60000);
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object().value(QStringLiteral("outlines")).toArray();
}

class SummaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        r212test::fillReportFixture();
        testsupport::SuiteDatabase::instance().exportToEnvironment();
        ASSERT_TRUE(out.isValid());
    }
    QString file(const QString& name) const { return QDir(out.path()).filePath(name); }
    QTemporaryDir out;
};

// The demo's line with the most samples and its last week of them.
QStringList demoWeek()
{
    const auto& suite = testsupport::SuiteDatabase::instance();
    host::HostSession host(suite.settings(), host::HostSession::Options{1, 1});
    db::Database dataBase(QStringLiteral("Data_Base"));
    dataBase.adopt(host.handle());
    db::Query q;
    q.setText(QStringLiteral(
        "select t.id_linha_producao, max(t.data_programacao), count(*) n"
        "  from zepra_pcp.pre_etiqueta p, zepra_pcp.tabela_pcp t, zepra_pcp.linha_producao l"
        " where t.id_tabela_pcp = p.id_tabela_pcp and l.id_linha_producao = t.id_linha_producao"
        "   and p.amostra = 'S' and l.ativa = 1 and l.tipo_processo = 'D' and l.codigo_empresa = 1"
        "   and l.id_linha_producao <> 901"
        " group by t.id_linha_producao order by n desc"));
    q.open();
    QStringList week;
    if (!q.eof()) {
        const QDate to = q.field(1).asDateTime().date();
        week = {QStringLiteral("--line"), QString::number(q.field(0).asInteger()), QStringLiteral("--from"),
                to.addDays(-6).toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("--to"),
                to.toString(QStringLiteral("dd/MM/yyyy"))};
    }
    q.close();
    dataBase.release();
    return week;
}

TEST_F(SummaryTest, TheSummaryPagesShowWhatTheWorkbookOfTheSameRowsAddsUpTo)
{
    struct Case {
        const char* name;
        QStringList filters;
    } cases[] = {
        // Contrafilé Teste: one lot of three samples, one without its input lot; Maminha Teste:
        // one uncollected sample in a lot whose inputs are missing.
        {"the test line", {QStringLiteral("--line"), QStringLiteral("901"), QStringLiteral("--from"),
                           QStringLiteral("03/02/2001"), QStringLiteral("--to"), QStringLiteral("03/02/2001")}},
        {"a week of the demo", demoWeek()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.filters.isEmpty()) << "the demo has no samples";
        const QString pdf = file(QStringLiteral("%1.pdf").arg(QLatin1String(c.name).size()));
        const QString xlsx = file(QStringLiteral("%1.xlsx").arg(QLatin1String(c.name).size()));
        const Outcome run = zepraReport(QStringList(c.filters) << QStringLiteral("--summary") << QStringLiteral("--pdf")
                                                               << pdf << QStringLiteral("--xlsx") << xlsx);
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        if (const QByteArray keep = qgetenv("R212_KEEP_SUMMARY_PDF"); !keep.isEmpty())
            for (const QString& f : {pdf, xlsx})
                QFile::copy(f, QString::fromLocal8Bit(keep) + QFileInfo(f).fileName());

        QString error;
        const QJsonArray expected = figuresFromWorkbook(xlsx, error);
        ASSERT_FALSE(expected.isEmpty()) << error.toStdString();
        const QStringList sections = productSections(pdf);
        ASSERT_EQ(sections.size(), expected.size()) << sections.join(QStringLiteral("\n----\n")).toStdString();

        QStringList descriptions;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const QJsonObject want = expected[i].toObject();
            const QString& got = sections[i];
            descriptions << want[QStringLiteral("description")].toString();
            SCOPED_TRACE(got.toStdString());
            EXPECT_TRUE(got.contains(descriptions.back()));
            const struct {
                const char* label;
                const char* key;
            } figures[] = {
                {"Amostras:", "samples"},           {"Coletadas:", "collected"},
                {"Não coletadas:", "uncollected"},  {"Lotes:", "lots"},
                {"Peso líquido total:", "net"},     {"Peso entrada total:", "input"},
                {"Diferença total:", "difference"}, {"Média da diferença:", "mean"},
                {"Desvio padrão:", "stddev"},       {"Maior diferença:", "largest"},
                {"Lotes fora dos limites:", "beyond"}, {"LC", "mean"},
            };
            for (const auto& f : figures) {
                const double printed = printedNumber(after(got, QString::fromUtf8(f.label), true));
                // Printed to three decimals.
                EXPECT_NEAR(printed, want[QLatin1String(f.key)].toDouble(), 0.0005 + 1e-9) << f.label;
            }
            // The upper limit is named unless it stands on the centre line (one lot, lots alike).
            const QString upper = after(got, QStringLiteral("LSC"), true);
            if (!upper.startsWith(QLatin1Char('<')))
                EXPECT_NEAR(printedNumber(upper), want[QStringLiteral("upper")].toDouble(), 0.0005 + 1e-9);
            else
                EXPECT_NEAR(want[QStringLiteral("upper")].toDouble(), want[QStringLiteral("mean")].toDouble(), 0.01);
            EXPECT_EQ(after(got, QStringLiteral("Etiqueta:")), want[QStringLiteral("label")].toString());
            EXPECT_EQ(after(got, QStringLiteral("Lote:")), want[QStringLiteral("lot")].toString());
        }

        // The bookmarks: the report's pages, then "Resumo" with the products in order.
        const QJsonArray top = outlines(pdf);
        ASSERT_FALSE(top.isEmpty());
        const QJsonObject resumo = top.last().toObject();
        EXPECT_EQ(resumo[QStringLiteral("title")].toString(), QStringLiteral("Resumo"));
        QStringList children;
        for (const QJsonValue& kid : resumo[QStringLiteral("kids")].toArray())
            children << kid.toObject()[QStringLiteral("title")].toString();
        EXPECT_EQ(children, descriptions);

        if (QLatin1String(c.name) == QLatin1String("the test line")) {
            // The cases the fixture stands for are the ones read above.
            ASSERT_EQ(expected.size(), 2);
            const QJsonObject contrafile = expected[0].toObject(), maminha = expected[1].toObject();
            EXPECT_EQ(contrafile[QStringLiteral("lots")].toInt(), 1);
            EXPECT_EQ(maminha[QStringLiteral("collected")].toInt(), 0);
            EXPECT_EQ(maminha[QStringLiteral("lotsWithoutInput")].toInt(), 1);
        } else {
            int lots = 0;
            for (const QJsonValue& p : expected)
                lots += p.toObject()[QStringLiteral("lots")].toInt();
            EXPECT_GT(lots, static_cast<int>(expected.size())) << "some product has more than one lot";
        }
    }
}

// Without --summary the file is the report alone; --summary asks for a PDF or the printer.
TEST_F(SummaryTest, WithoutTheOptionThereIsNoSummaryAndItNeedsAPdfOrThePrinter)
{
    const QStringList line = {QStringLiteral("--line"), QStringLiteral("901"), QStringLiteral("--from"),
                              QStringLiteral("03/02/2001"), QStringLiteral("--to"), QStringLiteral("03/02/2001")};
    const QString pdf = file(QStringLiteral("plain.pdf"));
    const Outcome plain = zepraReport(QStringList(line) << QStringLiteral("--pdf") << pdf);
    ASSERT_EQ(plain.code, 0) << plain.err.toStdString();
    const QString text = testsupport::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("TOTAL")));
    EXPECT_FALSE(text.contains(QStringLiteral("Resumo por Produto")));
    for (const QJsonValue& node : outlines(pdf))
        EXPECT_NE(node.toObject()[QStringLiteral("title")].toString(), QStringLiteral("Resumo"));

    const Outcome workbookOnly =
        zepraReport(QStringList(line) << QStringLiteral("--summary") << QStringLiteral("--xlsx") << file(QStringLiteral("a.xlsx")));
    EXPECT_EQ(workbookOnly.code, 2);
    EXPECT_TRUE(workbookOnly.err.contains(QStringLiteral("--summary"))) << workbookOnly.err.toStdString();
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("a.xlsx"))));
}

} // namespace
