// The preview's own export, driven by the mouse and the keyboard as a user would: the PDF file
// of the pages (the report's title as the document's, a bookmark per lot) and the workbook of
// the report's query, read back by qpdf, pdfinfo and openpyxl.
#include "PreviewSampleReport.h"
#include "PrintingTestSupport.h"
#include "forms/NumEdit.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/QueryReader.h"
#include "platform/report/Report.h"
#include "platform/report/viewer/Viewer.h"
#include "printing/U_Preview.h"
#include "support/WorkbookCells.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace printingtest;

namespace {

const QString kTitle = QStringLiteral("Controle de Amostras Produção");

// What a program prints, or "<failed ...>".
QString output(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<failed %1: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The document's title as pdfinfo reads it.
QString pdfTitle(const QString& file)
{
    for (const QString& line : output(QStringLiteral("pdfinfo"), {file}).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Title:")))
            return line.mid(6).trimmed();
    return {};
}

// The bookmarks as qpdf reads them: "Página 1/1001" for a node under a page's node.
QStringList pdfBookmarks(const QString& file)
{
    const QJsonDocument json =
        QJsonDocument::fromJson(output(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=outlines"), file})
                                    .toUtf8());
    QStringList marks;
    std::function<void(const QJsonArray&, const QString&)> walk = [&](const QJsonArray& nodes, const QString& above) {
        for (const QJsonValue& node : nodes) {
            const QString title = above + node[QStringLiteral("title")].toString();
            marks << title;
            walk(node[QStringLiteral("kids")].toArray(), title + QLatin1Char('/'));
        }
    };
    walk(json[QStringLiteral("outlines")].toArray(), {});
    return marks;
}

class PreviewExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        database.setParams({QStringLiteral("SERVER NAME=") + dir.path(), QStringLiteral("USER NAME=x"),
                            QStringLiteral("PASSWORD=x")});
        run("create table amostra (lote number, etiqueta varchar2(10), peso number)");
        run("insert into amostra values (1001, '1001001', 20.5)");
        run("insert into amostra values (1001, '1001002', 21.25)");
        run("insert into amostra values (1002, '1002001', null)");   // not weighed
        run("insert into amostra values (1003, '1003001', 19)");
        query.setText(QStringLiteral("select lote, etiqueta, peso from amostra order by lote, etiqueta"));
        query.setUniDirectional(true);   // as the report windows read their queries
        query.open();
        report.layout().title = kTitle;
        report.setPipeline(&reader);
    }

    static void run(const char* sql)
    {
        db::Query q;
        q.setText(QString::fromUtf8(sql));
        q.execute();
    }

    QString file(const char* name) const { return QDir(dir.path()).filePath(QString::fromUtf8(name)); }

    // Picks `item` from the export menu once the menu shows: with the mouse, or by its key.
    void chooseWhenMenuShows(QAction* item, bool byKey)
    {
        QMenu* menu = preview->MenuExportar;
        auto* poll = new QTimer(preview.get());
        QObject::connect(poll, &QTimer::timeout, preview.get(), [=] {
            if (QApplication::activePopupWidget() != menu)
                return;
            poll->stop();
            poll->deleteLater();
            if (byKey)
                QTest::keyClick(menu, Qt::Key_A);   // "Pl&anilha Excel ..."
            else
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        });
        poll->start(10);
    }

    // The export button clicked with the mouse, then the PDF item.
    void exportPdfByMouse()
    {
        chooseWhenMenuShows(preview->ExportaPdf1, false);
        QTest::mouseClick(preview->B_Exportar, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return script.pendingAnswers() == 0; })) << "the export did not ask all it should";
    }

    QTemporaryDir dir;
    db::Database database{QStringLiteral("Data_Base")};
    db::Query query;
    report::QueryReader reader{query};
    report::Report report{sampleListing(true)};
    std::unique_ptr<TF_Preview> preview = std::make_unique<TF_Preview>();
    Script script;
};

TEST_F(PreviewExportTest, ThePdfCarriesTheReportsTitleAndABookmarkPerLotUnderItsPage)
{
    const QString path = file("amostras.pdf");
    runPreview(*preview, report, [&] {
        script.answer(ui::Answer::file(path)).answer(ui::Answer::button(ui::Button::Ok));
        exportPdfByMouse();
    });
    ASSERT_EQ(script.shown().size(), 2u);
    const ui::ShownDialog& save = script.shown()[0];
    EXPECT_EQ(save.kind, ui::DialogKind::SaveFile);
    EXPECT_TRUE(save.text.endsWith(kTitle + QStringLiteral(".pdf"))) << save.text.toStdString();
    EXPECT_EQ(save.file.defaultExtension, QStringLiteral("pdf"));
    EXPECT_EQ(script.shown()[1].text, QStringLiteral("Relatório exportado com sucesso"));

    EXPECT_EQ(pdfTitle(path), kTitle);
    EXPECT_EQ(pdfBookmarks(path), (QStringList{"Página 1", "Página 1/1001", "Página 2", "Página 2/1002", "Página 3",
                                               "Página 3/1003"}));
    EXPECT_EQ(output(QStringLiteral("pdfinfo"), {path}).contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))), true);
}

TEST_F(PreviewExportTest, AnExistingFileIsReplacedOnlyAfterYesAndACancelledDialogWritesNothing)
{
    const QString path = file("guardado.pdf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    runPreview(*preview, report, [&] {
        // No to replacing: the old file stays and nothing is said to be exported.
        script.answer(ui::Answer::file(path)).answer(ui::Answer::button(ui::Button::No));
        exportPdfByMouse();
        // The save dialog cancelled: nothing more is asked.
        script.answer(ui::Answer::cancel());
        exportPdfByMouse();
        // Yes replaces it.
        script.answer(ui::Answer::file(path)).answer(ui::Answer::button(ui::Button::Yes)).answer(
            ui::Answer::button(ui::Button::Ok));
        exportPdfByMouse();
    });
    const std::vector<ui::ShownDialog>& shown = script.shown();
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[1].text, QStringLiteral("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?"));
    EXPECT_EQ(shown[2].kind, ui::DialogKind::SaveFile);
    EXPECT_EQ(shown[4].text, shown[1].text);
    EXPECT_EQ(shown[5].text, QStringLiteral("Relatório exportado com sucesso"));
    EXPECT_EQ(pdfTitle(path), kTitle);
}

TEST_F(PreviewExportTest, TheWorkbookOfTheReportsQueryByKeysWithItsNullsEmpty)
{
    const QString path = file("amostras.xlsx");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    runPreview(*preview, report, [&] {
        EXPECT_TRUE(preview->ExportaPlanilha1->isEnabled());
        script.answer(ui::Answer::file(path))
            .answer(ui::Answer::button(ui::Button::Yes))    // replace the old file
            .answer(ui::Answer::button(ui::Button::No));    // not opened afterwards
        chooseWhenMenuShows(preview->ExportaPlanilha1, true);
        QTest::keyClick(preview->NumEdit1, Qt::Key_X, Qt::AltModifier);   // "E&xporta"
        ASSERT_TRUE(waitUntil([&] { return script.pendingAnswers() == 0; })) << "the export did not ask all it should";
        EXPECT_EQ(preview->ppViewer1->pageCount(), 3) << "the pages stay whole";
    });
    ASSERT_EQ(script.shown().size(), 3u);
    EXPECT_TRUE(script.shown()[0].text.endsWith(kTitle + QStringLiteral(".xlsx"))) << script.shown()[0].text.toStdString();
    EXPECT_EQ(script.shown()[2].caption, QStringLiteral(".:: Processo Concluído ::."));

    const QMap<QString, QString> cells = testsupport::workbookCells(path);
    ASSERT_FALSE(cells.contains(QStringLiteral("error"))) << cells.value(QStringLiteral("error")).toStdString();
    EXPECT_EQ(cells.value("A1"), "'LOTE'");
    EXPECT_EQ(cells.value("C1"), "'PESO'");
    EXPECT_EQ(cells.value("A2"), "1001\tGeneral");
    EXPECT_EQ(cells.value("B3"), "'1001002'");
    EXPECT_EQ(cells.value("C3"), "21.25\tGeneral");
    EXPECT_EQ(cells.value("B4"), "'1002001'");
    EXPECT_FALSE(cells.contains("C4")) << "the weight not taken is no weight of 0";
    EXPECT_EQ(cells.value("A5"), "1003\tGeneral");
    EXPECT_FALSE(cells.contains("A6"));
}

TEST_F(PreviewExportTest, AReportNotReadFromAQueryOffersOnlyThePdf)
{
    SampleReport sample(2);
    runPreview(*preview, sample.report(), [&] {
        EXPECT_TRUE(preview->ExportaPdf1->isEnabled());
        EXPECT_FALSE(preview->ExportaPlanilha1->isEnabled());
    });
}

} // namespace
