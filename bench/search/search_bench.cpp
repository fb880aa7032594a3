// The word search dialogs over a long list: time until the first rows can be shown, 100 rows
// against 1,000,000 (rows are read on demand, so the two should cost the same), and ticking
// every row of 100,000 in the report search dialog.
#include "BenchDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "search/C_PesquisaGlobal5.h"
#include "search/C_PesquisaGlobal5Report.h"
#include "platform/ui/QueryTableModel.h"
#include "search/StatementSections.h"
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <QLineEdit>

namespace {

// A folder holding tables of 100 and 1,000,000 rows, made once per process.
struct Fixture : benchsupport::BenchDatabase {
    Fixture()
    {
        run(QStringLiteral("create table linhas (codigo number, descricao varchar2(40), peso number)"));
        run(QStringLiteral("insert into linhas select n, 'Produto ' || n, n * 0.125 from (") + millionNumbers()
            + QLatin1Char(')'));
        run(QStringLiteral("create table poucas as select * from linhas where codigo <= 100"));
        run(QStringLiteral("create table cem_mil as select * from linhas where codigo <= 100000"));
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

QString statementOver(int64_t rows)
{
    return QStringLiteral("select codigo \"Código\", descricao \"Descrição\", peso \"Peso\" from %1")
        .arg(rows <= 100 ? QStringLiteral("poucas") : QStringLiteral("linhas"));
}

// The statement as the dialog wraps it in its inline view.
QStringList dialogLines(int64_t rows)
{
    return search::inlineView(QStringLiteral("SELECT * FROM ("), statementOver(rows), QStringLiteral(")"));
}

// The dialog's statement opened through the grid's model, and the cells of the first screen read.
void BM_ModelFirstScreen(benchmark::State& state)
{
    fixture();
    const QStringList lines = dialogLines(state.range(0));
    for (auto _ : state) {
        db::Query query;
        ui::QueryTableModel model(query);
        model.change([&] {
            search::setStatementLines(query, lines);
            query.open();
        });
        const int shown = std::min(model.rowCount(), 20);
        for (int row = 0; row < shown; ++row)
            for (int column = 0; column < model.columnCount(); ++column)
                benchmark::DoNotOptimize(model.data(model.index(row, column)));
        model.change([&] { query.close(); });
    }
}

// The same model in a grid of the dialog's size, painted once.
void BM_GridFirstPaint(benchmark::State& state)
{
    fixture();
    const QStringList lines = dialogLines(state.range(0));
    for (auto _ : state) {
        db::Query query;
        ui::QueryTableModel model(query);
        QTableView grid;
        grid.setModel(&model);
        grid.resize(540, 380);
        model.change([&] {
            search::setStatementLines(query, lines);
            query.open();
        });
        benchmark::DoNotOptimize(grid.grab());
        grid.setModel(nullptr);
    }
}

// The whole call: statement opened, field list filled, dialog shown, then cancelled.
void BM_DialogOpen(benchmark::State& state)
{
    fixture();
    TF_PesquisaGlobal5 dialog;
    const QString sql = statementOver(state.range(0));
    for (auto _ : state) {
        QTimer::singleShot(0, &dialog, [&] { dialog.B_CancelaClick(); });
        benchmark::DoNotOptimize(dialog.Open(sql, 1, 2, 3, pgWordSearch, QString()));
    }
}

// A search that matches every row: the time from the click to the decision that more than one
// row matched (the dialog stays open on the first).
void BM_SearchManyMatches(benchmark::State& state)
{
    fixture();
    TF_PesquisaGlobal5 dialog;
    const QString sql = statementOver(state.range(0));
    for (auto _ : state) {
        QTimer::singleShot(0, &dialog, [&] {
            dialog.Word_Search->setText(QStringLiteral("Produto"));
            const auto start = std::chrono::steady_clock::now();
            try {
                dialog.B_LocalizaClick();
                state.SkipWithError("one row matched");
            } catch (const ui::Abort&) {
                // more than one row: the expected end
            }
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            dialog.B_CancelaClick();
        });
        benchmark::DoNotOptimize(dialog.Open(sql, 1, 2, 1, pgWordSearch, QString()));
    }
}

// The report search dialog in multi-select mode: the whole call, shown and cancelled.
void BM_ReportDialogOpen(benchmark::State& state)
{
    fixture();
    TF_PesquisaGlobal5Report dialog;
    const QString sql = QStringLiteral("select 0 sel, codigo, descricao, peso from %1")
                            .arg(state.range(0) <= 100 ? QStringLiteral("poucas") : QStringLiteral("linhas"));
    for (auto _ : state) {
        dialog.parametrosPesquisa.Sql = sql;
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
        QTimer::singleShot(0, &dialog, [&] { dialog.B_CancelaClick(); });
        benchmark::DoNotOptimize(dialog.Open());
    }
}

// Tick all, then invert, over 100,000 rows listed in the report search dialog: the time of the
// two clicks (every row fetched by the first).
void BM_ReportTickAllThenInvert(benchmark::State& state)
{
    fixture();
    TF_PesquisaGlobal5Report dialog;
    for (auto _ : state) {
        dialog.parametrosPesquisa.Sql = QStringLiteral("select 0 sel, codigo, descricao, peso from cem_mil");
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
        QTimer::singleShot(0, &dialog, [&] {
            const auto start = std::chrono::steady_clock::now();
            dialog.b_SelecionarTodosClick();
            dialog.b_InverterSelecaoClick();
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (dialog.DataSource1->rowCount() != 100000 || dialog.DataSource1->isTicked(0, 0))
                state.SkipWithError("not every row was ticked and inverted");
            dialog.B_CancelaClick();
        });
        benchmark::DoNotOptimize(dialog.Open());
    }
}

} // namespace

BENCHMARK(BM_ReportDialogOpen)->Arg(100)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReportTickAllThenInvert)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchManyMatches)->Arg(100)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelFirstScreen)->Arg(100)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridFirstPaint)->Arg(100)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DialogOpen)->Arg(100)->Arg(1000000)->Unit(benchmark::kMicrosecond);
