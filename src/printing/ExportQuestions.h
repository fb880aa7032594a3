#pragma once
#include <QString>

namespace printing {

// False when the file exists and the user would rather keep it.
bool mayReplace(const QString& path);

// Tells the user the report was exported, with how many texts were cut to a cell's limit.
void tellExported(int cutTexts = 0);

} // namespace printing
