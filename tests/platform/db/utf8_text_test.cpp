// The byte-level text path is taken only for what Qt's decoder reads unchanged, so the two paths
// of the text functions can never give different texts.
#include "platform/db/sqlite/functions/Utf8Text.h"
#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(Utf8Text, WellFormedIsWhatQtReadsUnchanged)
{
    const QByteArray samples[] = {
        "", "abc", "a\xc3\xa7\xc3\xa3o", "\xf0\x9f\x98\x80", "x\xef\xbb\xbf", "\xef\xbf\xbe",   // U+FEFF, U+FFFE
        "\xf4\x8f\xbf\xbf",                       // U+10FFFF
        "\xc8", "x\xc8y", "\xc0\x80", "\xc1\xbf", // lone lead byte, overlong NUL and DEL
        "\xe0\x9f\xbf", "\xe0\xa0\x80",           // overlong and first three-byte form
        "\xed\x9f\xbf", "\xed\xa0\x80",           // last before the surrogates, a surrogate
        "\xf0\x8f\xbf\xbf", "\xf0\x90\x80\x80",   // overlong and first four-byte form
        "\xf4\x90\x80\x80", "\xf5\x80\x80\x80",   // past U+10FFFF
        "\x80", "\xbf", "\xe2\x82", "\xe2\x82x", "\xf0\x9f\x98", "\xfe", "\xff",
    };
    for (const QByteArray& bytes : samples) {
        const bool qtKeepsIt = QString::fromUtf8(bytes).toUtf8() == bytes;
        EXPECT_EQ(db::sqlite::wellFormedUtf8(std::string_view(bytes.constData(), size_t(bytes.size()))), qtKeepsIt)
            << bytes.toHex().constData();
    }
    // Qt drops a byte-order mark that starts a text; Oracle keeps it as the character U+FEFF it
    // is, and so does the byte path.
    EXPECT_TRUE(db::sqlite::wellFormedUtf8("\xef\xbb\xbf" "bom"));
}

TEST(Utf8Text, CountsAndFindsCharacters)
{
    const std::string_view text = "a\xc3\xa7\xf0\x9f\x98\x80z";   // a, ç, 😀, z
    EXPECT_EQ(db::sqlite::utf8Length(text), 4u);
    const size_t offsets[] = {0, 1, 3, 7, 8, 8};
    for (size_t n = 0; n < std::size(offsets); ++n)
        EXPECT_EQ(db::sqlite::utf8Offset(text, n), offsets[n]) << n;
}

} // namespace
