#include "ErrorMessage.h"
#include "StoredObjects.h"
#include "RoutineArgs.h"
#include "platform/db/sqlite/server/ServerModel.h"
#include <QRegularExpression>
#include <QStringList>

namespace server {

namespace {
const QRegularExpression& codePattern()
{
    static const QRegularExpression re(QStringLiteral("ORA-(\\d{5})"));
    return re;
}

const QRegularExpression& prefixPattern()
{
    static const QRegularExpression re(QStringLiteral("^\\s*ORA-\\d{5}:?\\s*"));
    return re;
}

// "ORA-06512: at line 3", "ORA-06512: em \"ZEPRA.PKG\", line 10": where, not what.
bool isPositionLine(const QString& line)
{
    return line.trimmed().startsWith(QLatin1String("ORA-06512"));
}

QString withoutPrefix(QString line)
{
    return line.remove(prefixPattern()).trimmed();
}
} // namespace

QString userErrorMessage(const QString& technical, const std::function<QString(int code)>& catalogue)
{
    if (technical.trimmed().isEmpty())
        return technical;

    auto codes = codePattern().globalMatch(technical);
    while (codes.hasNext()) {
        const QString text = catalogue(codes.next().captured(1).toInt());
        if (!text.isEmpty())
            return text;
    }

    QStringList kept;
    const QStringList lines = technical.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString& line : lines) {
        if (isPositionLine(line))
            continue;
        const QString text = withoutPrefix(line);
        if (!text.isEmpty())
            kept << text;
    }
    if (!kept.isEmpty())
        return kept.join(QLatin1Char('\n'));
    // Only position lines, or bare codes: the message is all there is to show.
    return technical.trimmed();
}

namespace {
using db::sqlite::ServerSession;

QVariant errorMessageRoutine(ServerSession& s, const std::vector<QVariant>& args)
{
    const QString technical = argText(args.at(0));
    if (technical.isNull())
        return {};
    return userErrorMessage(technical, [&s](int code) {
        const auto rows = s.select("SELECT mensagem FROM zepra.mensagem_erro WHERE codigo_erro = ?1",
                                   {QVariant(qlonglong(code))});
        return rows.empty() ? QString() : rows.front().at(0).toString();
    });
}
} // namespace

void registerErrorRoutines(db::sqlite::ServerModel& model)
{
    model.addFunction(QStringLiteral("ZEPRA.PKG_ERRO.MENSAGEM_ERRO"), 1, errorMessageRoutine);
}

} // namespace server
