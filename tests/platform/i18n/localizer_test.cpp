/*
 * Tests i18n::Localizer against translation files written into a temporary folder. Each test
 * writes INI-style content with write(), loads it through loadIfPresent or loadFromFile, then
 * checks the language list, the selected index and the texts returned by text() or the free
 * function i18n::builtInText. builtInText returns its fallback argument unless a localizer is
 * active. A successful loadIfPresent makes it active; after loadFromFile, activate() is needed.
 * Destroying that localizer ends the translation. Read and parse failures throw
 * TranslationFileError, whose message names the path and, for parse errors, the line.
 */
#include "platform/i18n/Localizer.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class LocalizerTest : public ::testing::Test {
protected:
    // Writes to the same file name every time and truncates any earlier content. The bytes go in
    // unchanged, so each test controls line endings, byte-order marks and encoding.
    QString write(const QByteArray& content)
    {
        const QString path = dir.filePath(QStringLiteral("traducaodevexpress.ini"));
        QFile file(path);
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
        // void; a failed open is reported and the path is still returned.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }

    // Removed with the fixture along with its contents, so each test starts without a translation
    // file.
    QTemporaryDir dir;
};

TEST_F(LocalizerTest, WithTwoLanguagesTheSecondIsUsed)
{
    // CRLF endings, a comment line, blanks around key and value and an escaped \n; the
    // expectations show " Today " trimmed to "Today" and \n turned into a real newline.
    const QString path = write("; built-in texts\r\n"
                               "[Portuguese]\r\n"
                               "cxSDatePopupToday=Hoje\r\n"
                               "[English]\r\n"
                               "cxSDatePopupToday = Today \r\n"
                               "cxSFilterBoxCaption=Custom\\nfilter\r\n");
    i18n::Localizer localizer;
    ASSERT_TRUE(localizer.loadIfPresent(path));

    EXPECT_EQ(localizer.languageNames(), (QStringList{"Portuguese", "English"}));
    EXPECT_EQ(localizer.selectedLanguage(), 1);
    EXPECT_TRUE(localizer.isActive());
    // The second argument is only a fallback; the loaded text wins over it.
    EXPECT_EQ(i18n::builtInText("cxSDatePopupToday", "Today?"), QStringLiteral("Today"));
    EXPECT_EQ(i18n::builtInText("cxSFilterBoxCaption", "x"), QStringLiteral("Custom\nfilter"));
    // A key missing from the file yields the fallback unchanged.
    EXPECT_EQ(i18n::builtInText("cxSDatePopupClear", "Clear"), QStringLiteral("Clear"));
}

TEST_F(LocalizerTest, WithOneLanguageThatOneIsUsed)
{
    // A byte-order mark and non-ASCII text, as an editor on the workstation saves it.
    const QString path = write("\xEF\xBB\xBF[Portuguese]\ncxSDatePopupToday=Hoje\ncxSDatePopupClear=Limpar seleção\n");
    i18n::Localizer localizer;
    ASSERT_TRUE(localizer.loadIfPresent(path));

    EXPECT_EQ(localizer.languageNames(), QStringList{"Portuguese"});
    EXPECT_EQ(localizer.selectedLanguage(), 0);
    EXPECT_EQ(i18n::builtInText("cxSDatePopupClear", "Clear"), QStringLiteral("Limpar seleção"));
}

TEST_F(LocalizerTest, AMissingFileIsNoErrorAndKeepsTheBuiltInTexts)
{
    i18n::Localizer localizer;
    // A missing file returns false instead of throwing, and nothing becomes active.
    EXPECT_FALSE(localizer.loadIfPresent(dir.filePath(QStringLiteral("traducaodevexpress.ini"))));
    EXPECT_FALSE(localizer.isActive());
    EXPECT_EQ(i18n::builtInText("cxSDatePopupToday", "Today"), QStringLiteral("Today"));
    // Asked to load it outright, the same missing file is an error.
    EXPECT_THROW(localizer.loadFromFile(dir.filePath(QStringLiteral("traducaodevexpress.ini"))),
                 i18n::TranslationFileError);
}

TEST_F(LocalizerTest, AFileThatCannotBeReadIsAnErrorNamingIt)
{
    // A folder in the file's place cannot be read as a file, whoever runs the test.
    const QString path = dir.filePath(QStringLiteral("traducaodevexpress.ini"));
    // A folder at the file's path makes the path exist but fail to read as a file.
    ASSERT_TRUE(QDir().mkdir(path));
    i18n::Localizer localizer;
    try {
        // Expected to throw rather than return false, because the path exists.
        localizer.loadIfPresent(path);
        ADD_FAILURE() << "a folder was read as the translation file";
    } catch (const i18n::TranslationFileError& e) {
        EXPECT_TRUE(e.message().contains(path)) << e.what();
    }
    EXPECT_FALSE(localizer.isActive());
    // After the failure no languages are kept.
    EXPECT_EQ(localizer.languageCount(), 0);
}

TEST_F(LocalizerTest, AFileThatCannotBeParsedIsAnErrorNamingTheLine)
{
    // Pairs file content with text the error must contain: a line label or, for the bad byte, "not
    // UTF-8".
    struct Case {
        const char* content;
        const char* line;
    };
    for (const Case c : {Case{"cxSDatePopupToday=Hoje\n", "line 1"},
                         Case{"[Portuguese]\nHoje\n", "line 2"},
                         Case{"[Portuguese]\n=Hoje\n", "line 2"},
                         Case{"[Portuguese\n", "line 1"},
                         Case{"[]\n", "line 1"},
                         Case{"[English]\na=1\n[english]\n", "line 3"},
                         Case{"[English]\na=1\n\na=2\n", "line 4"},
                         Case{"[English]\na=1\\t\n", "line 2"},
                         Case{"[English]\na=caf\xE9\n", "not UTF-8"}}) {
        const QString path = write(c.content);
        i18n::Localizer localizer;
        try {
            localizer.loadIfPresent(path);
            ADD_FAILURE() << "parsed: " << c.content;
        } catch (const i18n::TranslationFileError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.line))) << e.what();
            EXPECT_TRUE(e.message().contains(path)) << e.what();
        }
        // Every failing case leaves the localizer inactive.
        EXPECT_FALSE(localizer.isActive()) << c.content;
    }
}

TEST_F(LocalizerTest, TheLanguageNumberIsClampedToTheFile)
{
    const QString path = write("[Portuguese]\nk=pt\n[Spanish]\nk=es\n[English]\nk=en\n");
    i18n::Localizer localizer;
    localizer.loadFromFile(path);
    struct Case {
        int index;
        const char* text;
    };
    // Out-of-range numbers are clamped: 5 lands on the last language ("en"), -3 on the first
    // ("pt").
    for (const Case c : {Case{0, "pt"}, Case{2, "en"}, Case{5, "en"}, Case{-3, "pt"}}) {
        localizer.selectLanguage(c.index);
        // text() reads through this localizer directly, unlike builtInText, so activation is not
        // needed here.
        EXPECT_EQ(localizer.text("k", "built-in"), QString::fromUtf8(c.text)) << c.index;
    }
}

TEST_F(LocalizerTest, OnlyTheActiveLocalizerTranslatesUntilItGoes)
{
    const QString path = write("[Portuguese]\nk=pt\n");
    {
        i18n::Localizer localizer;
        localizer.loadFromFile(path);
        // loadFromFile alone does not route builtInText through this localizer.
        EXPECT_EQ(i18n::builtInText("k", "built-in"), QStringLiteral("built-in"));
        localizer.activate();
        EXPECT_EQ(i18n::builtInText("k", "built-in"), QStringLiteral("pt"));
    }
    // The localizer was destroyed at the end of the block, so the fallback returns.
    EXPECT_EQ(i18n::builtInText("k", "built-in"), QStringLiteral("built-in"));
}

} // namespace
