#pragma once
#include <QDate>
#include <QString>

namespace server {

// The printable number of a separation lot. The format comes from the slaughter destination
// of the lot's sales orders (destino_abate.formatacao_lote):
//   1  domestic market   "L" YYMMDD "-" sequence in 4 digits            L240315-0007
//   2  by product        code "/" DDMMYYYY "/" sequence in 3 digits     10101/15032024/007
//   3  Julian date       YY, day of the year in 3 digits, code padded with zeros to 6,
//                        sequence in 5 digits                            2407501010100007
//   4  export            "LOTE " code " FAB " DD/MM/YYYY " SEQ " sequence in 4 digits " BRASIL"
//                                                        LOTE 10101 FAB 15/03/2024 SEQ 0007 BRASIL
// Any other format number is format 1. Longer codes and sequences are written whole.
QString formatLotNumber(const QDate& lotDate, const QString& productCode, qint64 sequence, int format);

} // namespace server
