#include "TranslationFile.h"
#include <QFile>
#include <QStringDecoder>

namespace i18n {
namespace {

[[noreturn]] void fail(int line, const QString& why)
{
    throw TranslationFileError(QStringLiteral("line %1: %2").arg(line).arg(why));
}

QString unescaped(QStringView text, int line)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            fail(line, QStringLiteral("a text ends with a lone backslash"));
        if (text[i] == u'n')
            out += u'\n';
        else if (text[i] == u'\\')
            out += u'\\';
        else
            fail(line, QStringLiteral("unknown escape \\%1").arg(text[i]));
    }
    return out;
}

} // namespace

std::vector<LanguageSection> parseTranslationText(const QString& text)
{
    std::vector<LanguageSection> sections;
    const QStringList lines = text.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const int lineNo = static_cast<int>(n + 1);
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                fail(lineNo, QStringLiteral("a section header lacks its closing \"]\""));
            const QString name = line.mid(1, line.size() - 2).trimmed();
            if (name.isEmpty())
                fail(lineNo, QStringLiteral("a section has no name"));
            for (const LanguageSection& s : sections)
                if (s.name.compare(name, Qt::CaseInsensitive) == 0)
                    fail(lineNo, QStringLiteral("the section [%1] appears twice").arg(name));
            sections.push_back({name, {}});
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            fail(lineNo, QStringLiteral("expected key=text or [section]"));
        if (sections.empty())
            fail(lineNo, QStringLiteral("a text comes before the first [section]"));
        const QString key = line.left(eq).trimmed();
        if (key.isEmpty())
            fail(lineNo, QStringLiteral("a text has no key"));
        auto& texts = sections.back().texts;
        if (texts.contains(key))
            fail(lineNo, QStringLiteral("the key %1 appears twice in [%2]").arg(key, sections.back().name));
        texts.insert(key, unescaped(QStringView(line).mid(eq + 1).trimmed(), lineNo));
    }
    return sections;
}

std::vector<LanguageSection> readTranslationFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TranslationFileError(
            QStringLiteral("Cannot read the translation file %1: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw TranslationFileError(
            QStringLiteral("Cannot read the translation file %1: %2").arg(path, file.errorString()));

    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(bytes);
    if (decode.hasError())
        throw TranslationFileError(QStringLiteral("The translation file %1 is not UTF-8 text").arg(path));
    try {
        return parseTranslationText(text);
    } catch (const TranslationFileError& e) {
        throw TranslationFileError(QStringLiteral("The translation file %1 cannot be read, %2")
                                       .arg(path, e.message()));
    }
}

} // namespace i18n
