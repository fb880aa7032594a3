#include "LotNumber.h"
#include "RoutineArgs.h"
#include "StoredObjects.h"
#include "platform/db/sqlite/server/ServerModel.h"

namespace server {

namespace {
// Fixed-width digits, with leading zeros; wider numbers keep every digit. Written by hand: the
// lot number is made for every row of a report, and QDate::toString reads its format each time.
void appendPadded(QString& out, qint64 n, int width)
{
    char digits[24];
    int at = int(sizeof digits);
    const bool negative = n < 0;
    quint64 u = negative ? quint64(0) - quint64(n) : quint64(n);
    do {
        digits[--at] = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative)
        out += QLatin1Char('-');
    for (int w = int(sizeof digits) - at + int(negative); w < width; ++w)
        out += QLatin1Char('0');
    out += QLatin1StringView(digits + at, qsizetype(sizeof digits) - at);
}

// The date's fields as "dd", "MM", "yy" and "yyyy" write them, for years 0 to 9999 (beyond
// them, Qt's own writing).
void appendDate(QString& out, const QDate& d, const char* fields)
{
    if (d.year() < 0 || d.year() > 9999) {
        out += d.toString(QString::fromLatin1(fields));
        return;
    }
    for (const char* f = fields; *f;) {
        if (f[0] == 'y' && f[1] == 'y' && f[2] == 'y' && f[3] == 'y') {
            appendPadded(out, d.year(), 4);
            f += 4;
        } else {
            appendPadded(out, f[0] == 'd' ? d.day() : f[0] == 'M' ? d.month() : d.year() % 100, 2);
            f += 2;
        }
    }
}
} // namespace

QString formatLotNumber(const QDate& d, const QString& code, qint64 sequence, int format)
{
    QString out;
    out.reserve(code.size() + 24);
    switch (format) {
    case 2:
        appendDate(out, d, "ddMMyy");
        out += QLatin1Char('/');
        appendPadded(out, sequence, 3);
        break;
    case 3:
        appendDate(out, d, "yy");
        appendPadded(out, d.dayOfYear(), 3);
        out += QLatin1Char('-');
        appendPadded(out, sequence, 4);
        break;
    case 4:
        out += code;
        out += QLatin1Char('/');
        appendDate(out, d, "ddMMyyyy");
        out += QLatin1Char('/');
        appendPadded(out, sequence, 4);
        break;
    default:
        out += QLatin1Char('L');
        appendDate(out, d, "yyMMdd");
        out += QLatin1Char('-');
        appendPadded(out, sequence, 4);
        break;
    }
    return out;
}

namespace {
using db::sqlite::ServerSession;

QVariant lotNumberRoutine(ServerSession&, const std::vector<QVariant>& args)
{
    const auto date = argDate(args.at(0));
    if (!date)
        return {};
    const auto sequence = argNumber(args.at(2));
    const auto format = argNumber(args.at(3));
    return formatLotNumber(date->date(), argText(args.at(1)), sequence ? qint64(*sequence) : 0,
                           format ? int(*format) : 1);
}
} // namespace

void registerLotRoutines(db::sqlite::ServerModel& model)
{
    model.addFunction(QStringLiteral("ZEPRA_PCP.PKG_LOTE_SEPARACAO.ETIQUETA_LOTE"), 4, lotNumberRoutine);
}

} // namespace server
