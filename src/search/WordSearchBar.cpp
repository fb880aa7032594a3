#include "WordSearchBar.h"
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace search {
namespace {

QRadioButton* radio(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

CaseMode WordSearchBar::caseMode() const
{
    if (RadioMaiuscula->isChecked())
        return CaseMode::Upper;
    if (RadioMinuscula->isChecked())
        return CaseMode::Lower;
    return CaseMode::Identical;
}

QString WordSearchBar::whereLine(const QLineEdit* box) const
{
    return searchWhereLine(ComboBox1->currentText(), ComboBox2->currentText(), box->text(), caseMode());
}

void WordSearchBar::fillFields(const QStringList& names, int defaultField)
{
    ComboBox1->clear();
    ComboBox1->addItems(names);
    ComboBox1->setCurrentIndex(defaultField - 1);
}

WordSearchBar buildWordSearchBar(QWidget* parent, QLineEdit* box, const QStringList& operators,
                                 WordSearchBar::Cases cases)
{
    WordSearchBar bar;
    bar.Panel1 = new QFrame(parent);
    bar.Panel1->setObjectName(QStringLiteral("Panel1"));
    bar.Panel1->setFrameShape(QFrame::StyledPanel);

    bar.ComboBox1 = new QComboBox(bar.Panel1);
    bar.ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    bar.ComboBox1->setMinimumWidth(130);
    bar.ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    bar.ComboBox1->setMinimumContentsLength(12);
    bar.ComboBox2 = new QComboBox(bar.Panel1);
    bar.ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    bar.ComboBox2->addItems(operators);
    box->setParent(bar.Panel1);

    bar.RadioMaiuscula = radio(bar.Panel1, "RadioMaiuscula", QStringLiteral("&Maiúsculas"));
    bar.RadioMinuscula = radio(bar.Panel1, "RadioMinuscula", QStringLiteral("Mi&núsculas"));
    bar.RadioIdentico = radio(bar.Panel1, "RadioIdentico", QStringLiteral("&Idêntico"));
    bar.RadioMaiuscula->setChecked(true);

    bar.row = new QHBoxLayout;
    bar.row->addWidget(bar.ComboBox1);
    bar.row->addWidget(bar.ComboBox2);
    bar.row->addWidget(box, 1);
    if (cases == WordSearchBar::Cases::Beside) {
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        for (QRadioButton* b : {bar.RadioMaiuscula, bar.RadioMinuscula, bar.RadioIdentico})
            column->addWidget(b);
        auto* outer = new QHBoxLayout(bar.Panel1);
        outer->setContentsMargins(6, 4, 6, 4);
        outer->addLayout(bar.row, 1);
        outer->addLayout(column);
        bar.cases = column;
    } else {
        auto* modes = new QHBoxLayout;
        for (QRadioButton* b : {bar.RadioMaiuscula, bar.RadioMinuscula, bar.RadioIdentico})
            modes->addWidget(b);
        modes->addStretch(1);
        auto* outer = new QVBoxLayout(bar.Panel1);
        outer->setContentsMargins(6, 4, 6, 4);
        outer->setSpacing(2);
        outer->addLayout(bar.row);
        outer->addLayout(modes);
        bar.cases = modes;
    }
    return bar;
}

} // namespace search
