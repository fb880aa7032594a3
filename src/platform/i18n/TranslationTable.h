#pragma once
#include "Language.h"
#include <QByteArray>
#include <QString>
#include <vector>

namespace i18n {

// One translated property of a form: the control by object name (empty for the form itself),
// the Qt property ("windowTitle", "text", "toolTip") and its text in each language.
// A null text leaves the designed value in that language.
struct Translation {
    QString objectName;
    QByteArray property;
    QString portuguese;
    QString spanish;
    QString english;

    const QString& text(Language language) const;
};

using TranslationTable = std::vector<Translation>;

} // namespace i18n
