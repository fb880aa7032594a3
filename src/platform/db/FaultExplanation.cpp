#include "FaultExplanation.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <unistd.h>

namespace db {
namespace {

// The file an Oracle-style message names ("ORA-01110: data file 2: '/plant/db/zepra_fis.db'").
QString namedFile(const QString& technical)
{
    static const QRegularExpression file(QStringLiteral("ORA-01110: data file \\d+: '([^']*)'"));
    return file.match(technical).captured(1);
}

bool folderWritable(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

QString readOnly(const QString& file, const std::function<bool(const QString&)>& writable)
{
    if (file.isEmpty())
        return QStringLiteral("O banco de dados só pode ser lido: o programa não consegue gravar nele. Peça ao "
                              "suporte acesso de gravação à pasta do banco de dados.");
    const QString folder = QFileInfo(file).absolutePath();
    if (!writable(folder))
        return QStringLiteral("A pasta do banco de dados \"%1\" é somente leitura: o programa não consegue gravar "
                              "nela. Peça ao suporte acesso de gravação à pasta (ou que a monte com gravação).")
            .arg(QDir::toNativeSeparators(folder));
    return QStringLiteral("O arquivo do banco de dados \"%1\" é somente leitura: o programa não consegue gravar "
                          "nele. Peça ao suporte acesso de gravação ao arquivo.")
        .arg(QDir::toNativeSeparators(file));
}

} // namespace

QString faultExplanation(const QString& technical, const std::function<bool(const QString&)>& writable)
{
    static const QRegularExpression codeOf(QStringLiteral("ORA-(\\d{5})"));
    const QString code = codeOf.match(technical).captured(1);
    const QString file = namedFile(technical);
    const QString which = file.isEmpty() ? QStringLiteral("um dos arquivos do banco de dados")
                                         : QStringLiteral("o arquivo \"%1\"").arg(QDir::toNativeSeparators(file));
    QString text;
    if (code == QLatin1String("01122") || code == QLatin1String("01578"))
        text = QStringLiteral("O banco de dados está danificado: %1 não passou na verificação. Feche o programa e "
                              "peça ao suporte que restaure o arquivo da cópia de segurança.")
                   .arg(which);
    else if (code == QLatin1String("00372") || code == QLatin1String("16000"))
        text = readOnly(file, writable ? writable : folderWritable);
    else if (code == QLatin1String("01157") || code == QLatin1String("01116"))
        text = QStringLiteral("Falta %1: foi apagado ou movido. Peça ao suporte que o restaure na pasta do banco de "
                              "dados.")
                   .arg(which);
    else if (code == QLatin1String("00054"))
        text = QStringLiteral("O banco de dados está ocupado por outro programa. Tente de novo em instantes.");
    else if (code == QLatin1String("01114") || code == QLatin1String("01115"))
        text = QStringLiteral("Erro do disco ao %1 o banco de dados (disco cheio ou com defeito). Peça ao suporte que "
                              "verifique o disco.")
                   .arg(code == QLatin1String("01115") ? QStringLiteral("ler") : QStringLiteral("gravar"));
    if (text.isEmpty())
        return {};
    return QStringLiteral("%1 (ORA-%2)").arg(text, code);
}

} // namespace db
