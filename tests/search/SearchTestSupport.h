#pragma once
#include "platform/db/Database.h"
#include "search/PgStyle.h"
#include "support/Shots.h"
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <ostream>
#include <gtest/gtest.h>

class TF_PesquisaGlobal5;
class QTableView;
namespace search { class SearchDialog; }

// Readable failure messages for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace searchtest {

// A private embedded database named Data_Base, logged in by itself.
class DatabaseFixture : public ::testing::Test {
protected:
    void SetUp() override;

    // Runs a statement without rows; fails the test on a database error.
    static void execute(const QString& sql);
    // The first column of every row of a statement, as text.
    static QStringList firstColumn(const QString& sql);

    QTemporaryDir dir;
    db::Database database{QStringLiteral("Data_Base")};
};

// The products every dialog test searches:
//   1 Carne Bovina Moída      5 Bacon d'Ouro
//   2 Costela bovina          6 (no description)
//   3 Frango Inteiro          7 Lombo SUÍNO
//   4 Coxa de frango          8 lombo suíno defumado
void createProducts();
// A table `numeros` of n rows, column n from 1 to 10,000 (rows of 10^k digits combined).
void createNumbers();

// The arguments of one call of the word search dialog.
struct Call {
    QString sql;
    int resultField = 1;
    int defaultField = 2;
    int defaultOperator = 3;
    pgStyle style = pgWordSearch;
    QString orderField;
};

// Calls `open` (which shows `dialog` modally) and runs `script` once the dialog is shown and
// active; a dialog the script leaves open is a failure, then cancelled. Returns what `open`
// returns.
void armScript(QTimer& timer, search::SearchDialog& dialog, const std::function<void()>& script);

template <class Open>
auto runShown(search::SearchDialog& dialog, const std::function<void()>& script, Open open)
{
    // A timer of this call only: if `open` fails before the modal display, it never fires later.
    QTimer timer;
    armScript(timer, dialog, script);
    return open();
}

// The texts of one grid column of any search dialog, every row the grid holds.
QStringList gridTexts(const QTableView* grid, int column);

// Calls Open and runs `script` once the modal display is active, as the user would act on
// the dialog. A dialog the script leaves open is a failure, then cancelled.
QVariant runDialog(TF_PesquisaGlobal5& dialog, const Call& call,
                   const std::function<void(TF_PesquisaGlobal5&)>& script);

// The texts of one grid column, every row the grid holds.
QStringList gridColumn(const TF_PesquisaGlobal5& dialog, int column);

using testsupport::keepShot;

// Presses a key in a control as the user would, shortcuts included.
void press(QWidget* control, int key);

} // namespace searchtest
