#pragma once
#include <QByteArray>
#include <functional>
#include <set>

namespace report::pdf {

// A TrueType font file holding only the outlines of the glyphs given (and of the glyphs their
// composites are made of). Glyph numbers stay as they were, so text written before the set of
// glyphs was known needs no renumbering; the other glyphs become empty, which costs a few
// bytes each in the index. `table` answers a table of the whole font by its tag ("glyf").
// Returns an empty array when the font has no TrueType outlines.
QByteArray subsetTrueType(const std::function<QByteArray(const char* tag)>& table, const std::set<quint16>& glyphs);

} // namespace report::pdf
