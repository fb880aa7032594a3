#include "ReportCommand.h"
#include "host/HostSession.h"
#include "platform/config/DeploymentSettings.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultExplanation.h"
#include "platform/db/Query.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/PrinterDevice.h"
#include "platform/report/ReportError.h"
#include "platform/xlsx/StreamWorkbook.h"
#include "printing/SpreadsheetExport.h"
#include "reports/r212/FilterChecks.h"
#include "reports/r212/R212Report.h"
#include "reports/r212/SummaryLayout.h"
#include "server/DatabaseFolder.h"
#include "server/NetworkFolder.h"
#include "server/SuiteServer.h"
#include "session/U_ZEPRA.h"
#include <QDir>
#include <QFileInfo>
#include <optional>
#include <stdexcept>

namespace cli {
namespace {

// A failure with the exit code it ends the command with.
struct Stop {
    ExitCode code;
    QString message;
};

struct Options {
    QString settingsFile;
    QString databaseFolder;
    int company = 1;
    int line = 0;
    std::optional<QDate> from, to;
    double productionOrder = 0;
    double salesOrder = 0;
    QString product = QStringLiteral("0");
    bool uncollected = false;
    QString pdf, xlsx;
    bool print = false;
    QString printer;
    bool summary = false;
};

QDate parseDay(const QString& option, const QString& text)
{
    for (const char* format : {"dd/MM/yyyy", "yyyy-MM-dd"}) {
        const QDate day = QDate::fromString(text, QLatin1String(format));
        if (day.isValid())
            return day;
    }
    throw Stop{BadOption, QStringLiteral("--%1: \"%2\" não é uma data (dd/mm/aaaa ou aaaa-mm-dd).").arg(option, text)};
}

double parseWhole(const QString& option, const QString& text, bool zeroAllowed)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < 0 || (!zeroAllowed && value == 0))
        throw Stop{BadOption, QStringLiteral("--%1: \"%2\" não é um número válido.").arg(option, text)};
    return double(value);
}

Options parse(const QStringList& arguments)
{
    Options o;
    bool lineGiven = false;
    for (int i = 0; i < arguments.size(); ++i) {
        QString name = arguments[i];
        if (!name.startsWith(QLatin1String("--")))
            throw Stop{BadOption, QStringLiteral("Argumento inesperado: \"%1\".").arg(name)};
        name = name.mid(2);
        QString value;
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        const bool inlineValue = equals >= 0;
        if (inlineValue) {
            value = name.mid(equals + 1);
            name = name.left(equals);
        }
        const auto takeValue = [&]() {
            if (inlineValue)
                return value;
            if (i + 1 >= arguments.size())
                throw Stop{BadOption, QStringLiteral("--%1 pede um valor.").arg(name)};
            return arguments[++i];
        };
        const auto noValue = [&] {
            if (inlineValue)
                throw Stop{BadOption, QStringLiteral("--%1 não leva valor.").arg(name)};
        };
        if (name == QLatin1String("line")) {
            o.line = int(parseWhole(name, takeValue(), false));
            lineGiven = true;
        } else if (name == QLatin1String("from")) {
            o.from = parseDay(name, takeValue());
        } else if (name == QLatin1String("to")) {
            o.to = parseDay(name, takeValue());
        } else if (name == QLatin1String("production-order")) {
            o.productionOrder = parseWhole(name, takeValue(), true);
        } else if (name == QLatin1String("sales-order")) {
            o.salesOrder = parseWhole(name, takeValue(), true);
        } else if (name == QLatin1String("product")) {
            o.product = takeValue().trimmed();
            if (o.product.isEmpty())
                o.product = QStringLiteral("0");
        } else if (name == QLatin1String("uncollected")) {
            noValue();
            o.uncollected = true;
        } else if (name == QLatin1String("summary")) {
            noValue();
            o.summary = true;
        } else if (name == QLatin1String("settings")) {
            o.settingsFile = takeValue();
        } else if (name == QLatin1String("db")) {
            o.databaseFolder = takeValue();
        } else if (name == QLatin1String("company")) {
            o.company = int(parseWhole(name, takeValue(), true));
        } else if (name == QLatin1String("pdf")) {
            o.pdf = takeValue();
        } else if (name == QLatin1String("xlsx")) {
            o.xlsx = takeValue();
        } else if (name == QLatin1String("print")) {
            noValue();
            o.print = true;
        } else if (name == QLatin1String("printer")) {
            o.printer = takeValue();
            o.print = true;
        } else {
            throw Stop{BadOption, QStringLiteral("Opção desconhecida: --%1 (veja --help).").arg(name)};
        }
    }
    if (!lineGiven)
        throw Stop{BadOption, QStringLiteral("Falta --line: a linha de produção do relatório.")};
    if (o.pdf.isEmpty() && o.xlsx.isEmpty() && !o.print)
        throw Stop{BadOption, QStringLiteral("Nada a fazer: informe --pdf, --xlsx ou --print.")};
    if (o.summary && o.pdf.isEmpty() && !o.print)
        throw Stop{BadOption, QStringLiteral("--summary acrescenta páginas ao relatório: informe --pdf ou --print.")};
    return o;
}

// An output file must land in a folder that exists and takes files, checked before any work.
void checkWritable(const QString& option, const QString& path)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir() || !folder.isWritable())
        throw Stop{CannotWrite, QStringLiteral("--%1: não é possível gravar em \"%2\": a pasta não existe ou não aceita "
                                               "arquivos.")
                                    .arg(option, file.absolutePath())};
    if (file.isDir())
        throw Stop{CannotWrite, QStringLiteral("--%1: \"%2\" é uma pasta.").arg(option, path)};
}

config::DeploymentSettings settingsFor(const Options& o)
{
    const QString file = config::settingsFileFor(o.settingsFile);
    config::DeploymentSettings settings;
    try {
        settings = config::DeploymentSettings::load(file);
    } catch (const config::SettingsError& e) {
        throw Stop{BadOption, e.message()};
    }
    // The example file as installed, nothing filled in: say what is missing before the
    // database refuses an empty log-in.
    const QString missing = settings.missingCredentials();
    if (!missing.isEmpty())
        throw Stop{BadOption, file.isEmpty()
                                  ? QStringLiteral("Configuração incompleta: faltam %1 (informe --settings ou as "
                                                   "variáveis ZEPRA_USER_NAME, ZEPRA_PASSWORD, ZEPRA_ROLE_PASSWORD).")
                                        .arg(missing)
                                  : QStringLiteral("Configuração incompleta em \"%1\": faltam %2 na seção [database].")
                                        .arg(file, missing)};
    if (!o.databaseFolder.isEmpty())
        settings.server = o.databaseFolder;
    if (settings.server.isEmpty() && settings.embedded())
        settings.server = server::defaultDatabaseFolder();
    if (settings.server.isEmpty())
        throw Stop{BadOption, QStringLiteral("Sem banco de dados: informe --db ou o servidor na configuração.")};
    if (settings.embedded()) {
        if (const QString refusal = server::networkFolderRefusal(settings.server, settings.singleUser); !refusal.isEmpty())
            throw Stop{DatabaseError, refusal};
        if (!server::hasSchemaFiles(settings.server))
            throw Stop{DatabaseError, QStringLiteral("Banco de dados não encontrado em \"%1\".").arg(settings.server)};
    }
    return settings;
}

// The line as the window lists it, or not registered.
void checkLine(double line)
{
    db::Query lines;
    lines.setText(r212::productionLineStatement());
    lines.open();
    lines.fetchAll();
    const int id = lines.fieldIndex(QStringLiteral("ID_LINHA_PRODUCAO"));
    for (int row = 0; row < lines.fetchedCount(); ++row)
        if (lines.value(row, id).toDouble() == line)
            return;
    throw Stop{NotRegistered, QStringLiteral("Linha Produção não cadastrada no Sistema!")};
}

void checkFilters(const r212::ReportParameters& v)
{
    checkLine(v.idLinhaProducao);
    if (v.idTabelaPcp != 0
        && r212::productionOrderDescription(v.idTabelaPcp, v.dataInicial, v.dataFinal, v.idLinhaProducao).isNull())
        throw Stop{NotRegistered, r212::kProductionOrderNotFound};
    if (v.idOrdemVenda != 0
        && r212::salesOrderDescription(v.idOrdemVenda, v.idTabelaPcp, v.dataInicial, v.dataFinal, v.idLinhaProducao)
               .isNull())
        throw Stop{NotRegistered, r212::kSalesOrderNotFound};
    if (v.codigoProduto != QLatin1String("0") && r212::productDescription(v.codigoProduto).isNull())
        throw Stop{NotRegistered, r212::kProductNotFound};
}

void run(const Options& o, QTextStream& err, bool progress)
{
    // A printer that is not there stops the run before anything is made: the pages must not
    // go to another printer.
    if (o.print && !report::printerExists(o.printer))
        throw Stop{BadOption, o.printer.isEmpty() ? QStringLiteral("Nenhuma impressora padrão definida nesta estação.")
                                                  : report::printerNotFound(o.printer)};
    if (o.print)
        if (const QString refusal = report::printerRefusal(o.printer); !refusal.isEmpty())
            throw Stop{Failed, refusal};
    if (!o.pdf.isEmpty())
        checkWritable(QStringLiteral("pdf"), o.pdf);
    if (!o.xlsx.isEmpty())
        checkWritable(QStringLiteral("xlsx"), o.xlsx);
    const config::DeploymentSettings settings = settingsFor(o);

    server::registerSuiteServer();
    host::HostSession session(settings, {o.company, 1});
    db::Database dataBase(QStringLiteral("Data_Base"));
    dataBase.adopt(session.handle());
    struct Release {
        db::Database& database;
        ~Release() { database.release(); }
    } release{dataBase};

    r212::ReportParameters values;
    const QDate today = DataServidor().date();
    values.dataInicial = o.from.value_or(today);
    values.dataFinal = o.to.value_or(today);
    values.idLinhaProducao = o.line;
    values.idTabelaPcp = o.productionOrder;
    values.idOrdemVenda = o.salesOrder;
    values.codigoProduto = o.product;
    values.semApontamentoColeta = o.uncollected;
    checkFilters(values);

    r212::R212Report report;
    bool logoFetched = false;
    report.beforePrint = [&](r212::R212Report& r) {
        if (logoFetched)
            return;
        logoFetched = true;
        r.setLogo(LogotipoEmpresa());
    };

    if (!o.xlsx.isEmpty()) {
        report.open(values);
        printing::WorkbookComponent workbook;
        const int cut = printing::writeWorkbookTypedByField(report.Q_Relatorio, o.xlsx, workbook, nullptr);
        if (cut > 0)
            err << "zepra-report: " << o.xlsx << ": " << printing::cutTextsNotice(cut) << Qt::endl;
        report.Q_Relatorio.close();
    }
    if (o.pdf.isEmpty() && !o.print)
        return;

    report.open(values);
    report.tickSampleBoxes(!o.uncollected, o.uncollected);
    // The summary's pages show the same printing time as the report's.
    const QDateTime printedAt = QDateTime::currentDateTime();
    report.ppRelatorio.setPrintedAt(printedAt);
    report.ppRelatorio.setSummary(o.summary ? &report.summary : nullptr);
    auto generator = report.ppRelatorio.createGenerator();
    // The PDF takes each page as it is made; printing needs the count first, so its pages wait
    // in a store on disk.
    const report::Template& layout = report.ppRelatorio.layout();
    std::optional<report::PdfDevice> pdf;
    if (!o.pdf.isEmpty())
        pdf.emplace(o.pdf, report::PdfInfo{layout.title.isEmpty() ? layout.documentName : layout.title, layout.creator, {}});
    report::PageStore kept;
    int pages = 0;
    while (report::PagePtr page = generator->next()) {
        ++pages;
        if (progress)
            err << "\rGerando página " << pages << Qt::flush;
        if (pdf)
            pdf->addPage(*page);
        if (o.print)
            kept.add(page);
    }
    if (o.summary) {
        // Made from the rows just read; the pages follow the report's, numbered on.
        const r212::SummaryPagesSetup setup{pages + 1, printedAt, report::FormatSettings::fromLocale()};
        for (const report::PagePtr& page : r212::summaryPages(report.summary, setup)) {
            if (pdf)
                pdf->addPage(*page);
            if (o.print)
                kept.add(page);
        }
    }
    if (progress)
        err << "\r" << QString(30, QLatin1Char(' ')) << "\r" << Qt::flush;
    report.Q_Relatorio.close();
    if (pdf)
        pdf->finish();
    if (o.print) {
        report.ppRelatorio.setShowPrintDialog(false);
        report.ppRelatorio.setPrinterName(o.printer);
        report.ppRelatorio.printPages(kept);
    }
}

} // namespace

QString reportCommandHelp()
{
    return QStringLiteral(
        "Uso: zepra-report --line N [filtros] (--pdf ARQUIVO | --xlsx ARQUIVO | --print) [--summary] [conexão]\n"
        "Gera o relatório R212 (Controle de Amostras Produção) sem janela.\n"
        "\n"
        "Filtros:\n"
        "  --line N               linha de produção (obrigatória)\n"
        "  --from DATA            primeiro dia de produção, dd/mm/aaaa ou aaaa-mm-dd (padrão: o dia do servidor)\n"
        "  --to DATA              último dia de produção (padrão: o dia do servidor)\n"
        "  --production-order N   ordem de produção (0: todas)\n"
        "  --sales-order N        ordem de venda (0: todas)\n"
        "  --product CÓDIGO       produto (0: todos)\n"
        "  --uncollected          só amostras sem apontamento de coleta\n"
        "Saídas (gravadas por inteiro ou não gravadas):\n"
        "  --pdf ARQUIVO          o relatório em PDF\n"
        "  --xlsx ARQUIVO         as linhas do relatório em planilha\n"
        "  --print, --printer NOME  imprime na impressora padrão ou na indicada\n"
        "  --summary              acrescenta ao PDF e à impressão o resumo por produto: amostras,\n"
        "                         pesos, diferenças e o gráfico de controle das médias dos lotes\n"
        "Conexão:\n"
        "  --settings ARQUIVO     configuração (padrão: ZEPRA_SETTINGS, senão a credencial zepra.ini de\n"
        "                         CREDENTIALS_DIRECTORY num serviço do systemd, senão o ambiente)\n"
        "  --db PASTA             pasta do banco de dados embutido (padrão: o servidor da configuração,\n"
        "                         senão ~/.local/share/zepra/demo-db)\n"
        "  --company N            empresa da sessão (padrão: 1)\n"
        "Ajuda:\n"
        "  -h, --help             mostra esta ajuda e sai\n"
        "  --version              mostra a versão e sai\n"
        "\n"
        "Saída: 0 feito; 2 opção inválida, impressora inexistente, configuração ausente, ilegível ou incompleta;\n"
        "3 valor de filtro não cadastrado; 4 erro do banco de dados; 5 arquivo que não pode ser gravado; 1 outra falha.\n");
}

int runReportCommand(const QStringList& arguments, QTextStream& err, bool progressToTerminal)
{
    try {
        run(parse(arguments), err, progressToTerminal);
        return Done;
    } catch (const Stop& stop) {
        err << "zepra-report: " << stop.message << Qt::endl;
        return stop.code;
    } catch (const db::DbError& e) {
        // What it means first, then the database's own words for support.
        if (const QString explained = db::faultExplanation(e.message()); !explained.isEmpty())
            err << "zepra-report: " << explained << Qt::endl;
        err << "zepra-report: " << e.message() << Qt::endl;
        return DatabaseError;
    } catch (const xlsx::XlsxError& e) {
        err << "zepra-report: " << QString::fromUtf8(e.what()) << Qt::endl;
        return CannotWrite;
    } catch (const report::ReportError& e) {
        err << "zepra-report: " << e.message() << Qt::endl;
        return CannotWrite;
    } catch (const std::exception& e) {
        err << "zepra-report: " << QString::fromUtf8(e.what()) << Qt::endl;
        return Failed;
    }
}

} // namespace cli
