#pragma once
#include <QChar>
#include <QString>
#include <QtGlobal>

namespace db::sqlite {

// The characters a number format model takes from the session or from the call's NLS
// parameters: D, G (NLS_NUMERIC_CHARACTERS) and L (NLS_CURRENCY).
struct NumberSymbols {
    QChar decimal = QLatin1Char('.');
    QChar group = QLatin1Char(',');
    QString currency = QStringLiteral("$");
};

// Text read as a number without a mask, as Oracle converts text implicitly: a sign, digits
// with at most one `decimal`, an exponent, blanks around. Throws DbError (ORA-01722) otherwise.
double parseNumberText(const QString& text, QChar decimal);

// True when the mask reads as a number format model: 9 0 , . D G FM S MI PR L $ B V EEEE TM.
bool isNumberMask(const QString& mask);

// TO_CHAR(number, mask): rounded half away from zero to the mask's places, '#' across the
// whole width when the integer part does not fit. Throws DbError (ORA-01481) for a mask that
// is no number format model.
QString formatNumber(double value, const QString& mask, const NumberSymbols& symbols);
// A whole number, every digit kept (a double holds 15 of an id's 18).
QString formatNumber(qint64 value, const QString& mask, const NumberSymbols& symbols);

// TO_NUMBER(text, mask). Throws DbError: ORA-01722 when the text does not fit the mask,
// ORA-01481 for a mask that is no number format model.
double parseNumber(const QString& text, const QString& mask, const NumberSymbols& symbols);

} // namespace db::sqlite
