// Qt's own texts follow the interface language: the context menu of a field in Portuguese,
// Spanish and English sessions.
#include "platform/i18n/Dispatcher.h"
#include "platform/i18n/QtTexts.h"
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>
#include <memory>

namespace {

QStringList contextMenuTexts()
{
    QLineEdit edit(QStringLiteral("texto"));
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            texts << a->text().section(QLatin1Char('\t'), 0, 0);
    return texts;
}

TEST(QtTexts, TheFieldsContextMenuSpeaksTheSessionsLanguage)
{
    i18n::Dispatcher dispatcher;
    const QStringList english = contextMenuTexts();   // before any catalogue
    ASSERT_TRUE(english.contains(QStringLiteral("&Undo")));
    {
        i18n::QtTexts texts(dispatcher);   // Portuguese, the designed language
        ASSERT_TRUE(texts.translated()) << "Qt's translations are installed by scripts/install-deps";
        EXPECT_TRUE(contextMenuTexts().contains(QStringLiteral("&Desfazer"))) << contextMenuTexts().join(',').toStdString();
        dispatcher.setLanguage(i18n::Spanish);
        EXPECT_TRUE(contextMenuTexts().contains(QStringLiteral("&Deshacer"))) << contextMenuTexts().join(',').toStdString();
        dispatcher.setLanguage(i18n::English);
        EXPECT_FALSE(texts.translated());
        EXPECT_EQ(contextMenuTexts(), english);
        dispatcher.setLanguage(i18n::Portuguese);
        EXPECT_TRUE(texts.translated());
    }
    EXPECT_EQ(contextMenuTexts(), english);   // gone with the object
}

} // namespace
