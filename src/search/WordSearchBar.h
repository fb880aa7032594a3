#pragma once
#include "SearchCondition.h"
#include <QStringList>

class QBoxLayout;
class QComboBox;
class QFrame;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace search {

// The search bar of the word search dialogs: the field list, the operators, the search box and
// the case modes (Maiúsculas checked at first). The radio buttons stand one above the other
// beside the box, or in a row under the field list.
struct WordSearchBar {
    enum class Cases { Beside, Below };

    QFrame* Panel1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;
    QBoxLayout* row = nullptr;     // field list, operators and box, left to right; room for more
    QBoxLayout* cases = nullptr;   // the case modes; room for more below or after them

    CaseMode caseMode() const;
    // The WHERE line for the chosen field and operator and the box's text.
    QString whereLine(const QLineEdit* box) const;
    // The field list: the names given, then entry `defaultField` (1-based) selected.
    void fillFields(const QStringList& names, int defaultField);
};

WordSearchBar buildWordSearchBar(QWidget* parent, QLineEdit* box, const QStringList& operators,
                                 WordSearchBar::Cases cases);

} // namespace search
