#pragma once
#include "SearchDialog.h"
#include "WordSearchBar.h"

class QComboBox;
class QFrame;
class QRadioButton;

namespace search {

// A search dialog with the word search bar: field list, operators, search box and case modes.
class WordSearchDialog : public SearchDialog {
    Q_OBJECT
public:
    QFrame* Panel1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;

protected:
    WordSearchDialog(const Design& design, const QStringList& operators, WordSearchBar::Cases cases,
                     QWidget* parent = nullptr);

    // The field list filled from the open query's columns, entry `defaultField` (1-based) chosen.
    void fillFieldList(int defaultField);

    WordSearchBar bar_;
};

} // namespace search
