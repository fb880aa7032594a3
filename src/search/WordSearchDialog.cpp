#include "WordSearchDialog.h"

namespace search {

WordSearchDialog::WordSearchDialog(const Design& design, const QStringList& operators, WordSearchBar::Cases cases,
                                   QWidget* parent)
    : SearchDialog(design, parent), bar_(buildWordSearchBar(this, Word_Search, operators, cases))
{
    Panel1 = bar_.Panel1;
    ComboBox1 = bar_.ComboBox1;
    ComboBox2 = bar_.ComboBox2;
    RadioMaiuscula = bar_.RadioMaiuscula;
    RadioMinuscula = bar_.RadioMinuscula;
    RadioIdentico = bar_.RadioIdentico;
}

void WordSearchDialog::fillFieldList(int defaultField)
{
    QStringList names;
    for (const db::FieldDef& field : Query.fieldDefs())
        names << field.name;
    bar_.fillFields(names, defaultField);
}

} // namespace search
