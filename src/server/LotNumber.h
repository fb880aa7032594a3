#pragma once
#include <QDate>
#include <QString>

namespace server {

// The printable number of a separation lot, as the plant's label printers print it. The format
// comes from the slaughter destination of the lot's sales orders (destino_abate.formatacao_lote):
//   1  domestic market   "L" YYMMDD "-" sequence in 4 digits                 L240315-0007
//   2  by product        DDMMYY "/" sequence in 3 digits                     150324/007
//   3  Julian date       YY, day of the year in 3 digits, "-", sequence in 4 digits   24075-0007
//   4  export            code "/" DDMMYYYY "/" sequence in 4 digits          10101/15032024/0007
// Formats 1 to 3 fit the report's lot box at its designed size; format 4, the importers'
// traceable number, is longer and is drawn smaller there.
// Any other format number is format 1. Longer codes and sequences are written whole.
QString formatLotNumber(const QDate& lotDate, const QString& productCode, qint64 sequence, int format);

} // namespace server
