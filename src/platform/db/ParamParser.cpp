#include "ParamParser.h"
#include "SqlQuoting.h"

namespace db {

namespace {
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// Where q'<d>...<d>' that starts at `i` ends (the text's end when it is not closed), or -1 when
// no such literal starts there.
int alternativeQuoteEnd(const QString& sql, int i)
{
    const int n = sql.size();
    const QChar q = sql.at(i);
    if ((q != QLatin1Char('q') && q != QLatin1Char('Q')) || i + 2 >= n || sql.at(i + 1) != QLatin1Char('\'')
        || (i > 0 && isNameChar(sql.at(i - 1))))
        return -1;
    const bool pair = sql.at(i + 2).isHighSurrogate() && i + 3 < n;
    const char32_t open = pair ? QChar::surrogateToUcs4(sql.at(i + 2), sql.at(i + 3)) : sql.at(i + 2).unicode();
    if (!isQuoteDelimiter(open))
        return -1;
    QString close = pair ? sql.mid(i + 2, 2) : QString(QChar(char16_t(closingQuoteDelimiter(open))));
    close += QLatin1Char('\'');
    const int end = sql.indexOf(close, i + (pair ? 4 : 3));
    return end < 0 ? n : end + int(close.size());
}

} // namespace

std::vector<ParamPlace> findParamPlaces(const QString& sql)
{
    std::vector<ParamPlace> places;
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (const int end = alternativeQuoteEnd(sql, i); end >= 0) {
            i = end;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Doubled quotes inside stay inside.
            ++i;
            while (i < n) {
                if (sql.at(i) == c) {
                    if (i + 1 < n && sql.at(i + 1) == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameChar(sql.at(i + 1))
                   && !(i > 0 && (isNameChar(sql.at(i - 1)) || sql.at(i - 1) == QLatin1Char(':')))) {
            int j = i + 1;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            places.push_back({sql.mid(i + 1, j - i - 1), i, j - i});
            i = j;
        } else {
            ++i;
        }
    }
    return places;
}

} // namespace db
