#include "U_ZEPRA.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"
#include <QStringList>
#include <cmath>

QString NomeEmpresa(double codigoEmpresa)
{
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    db::Query q;
    q.setText(QStringLiteral("select RAZAO_SOCIAL NOME from ZEPRA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    q.setFloat(QStringLiteral("empresa"), codigoEmpresa);
    q.open();
    QString name = q.fieldByName(QStringLiteral("NOME")).asString();
    // Only a to z: accented letters keep their case, as the suite's reports always showed them.
    for (QChar& c : name)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return name;
}

QImage LogotipoEmpresa()
{
    try {
        db::Query q;
        q.addLine(QStringLiteral("SELECT LOGOTIPO FROM ZEPRA_FIS.EMPRESA"));
        q.addLine(QStringLiteral(" WHERE CODIGO_EMPRESA = ZEPRA.PKG_ZEPRA.GET_EMPRESA"));
        q.open();
        if (q.isEmpty())
            return {};
        const db::Field logo = q.fieldByName(QStringLiteral("LOGOTIPO"));
        if (logo.isNull())
            return {};
        QImage image;
        image.loadFromData(logo.asVariant().toByteArray(), "BMP");
        return image;
    } catch (...) {
        // A missing or unreadable logo only leaves the picture empty.
        return {};
    }
}

QVariant BuscaValor(const QString& table, const QString& field, const QString& key,
                    const QString& condition, const QVariant& value)
{
    db::Query q;
    q.addLine(QStringLiteral("SELECT ") + field + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") + key
              + QStringLiteral(" = :1"));
    if (!condition.isEmpty())
        q.addLine(QStringLiteral("AND (") + condition + QStringLiteral(")"));

    QString key_text;
    if (!value.isNull()) {
        bool isNumber = false;
        const double d = value.toDouble(&isNumber);
        const int type = value.typeId();
        if (isNumber && (type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int
                         || type == QMetaType::LongLong || type == QMetaType::UInt || type == QMetaType::ULongLong))
            key_text = db::FormatSettings::floatToText(d);
        else if (type == QMetaType::QDate)   // the module's date format, never Qt's ISO text
            key_text = db::FormatSettings::dateToText(value.toDate());
        else if (type == QMetaType::QDateTime)
            key_text = db::FormatSettings::dateTimeToText(value.toDateTime());
        else
            key_text = value.toString();
    }
    q.setString(QStringLiteral("1"), key_text);
    q.open();
    if (q.isEmpty())
        return {};
    return q.field(0).asVariant();
}

QVariant EmpresaAtual()
{
    db::Query q;
    q.setText(QStringLiteral("select ZEPRA.PKG_ZEPRA.Get_Empresa EMPRESA from dual"));
    q.open();
    return QVariant(q.fieldByName(QStringLiteral("EMPRESA")).asInteger());
}

QDateTime DataServidor()
{
    db::Query q;
    q.setText(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
    q.open();
    return q.fieldByName(QStringLiteral("Data")).asDateTime();
}

QString ParametrosSessao()
{
    db::Query q;
    q.setText(QStringLiteral("select * from zepra.zepra_session where name like '*BDE*%' order by n_value"));
    q.open();
    QString text;
    for (; !q.eof(); q.next()) {
        QString name = q.fieldByName(QStringLiteral("name")).asString();
        name.remove(QStringLiteral("*BDE*"), Qt::CaseSensitive);
        text += name + QLatin1Char('=') + q.fieldByName(QStringLiteral("c_value")).asString()
                + QStringLiteral("\r\n");
    }
    q.setText(QStringLiteral("delete zepra.zepra_session where name like '*BDE*%'"));
    q.execute();
    return text;
}
