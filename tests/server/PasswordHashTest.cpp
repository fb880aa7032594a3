#include "server/PasswordHash.h"
#include <QStringList>
#include <gtest/gtest.h>

namespace ph = server::password_hash;

namespace {

struct KnownAnswer {
    const char* password;
    const char* salt;
    int iterations;
    int length;
    const char* hex;
};

// Published PBKDF2-HMAC-SHA256 vectors (RFC 7914 section 11 and the widely used RFC 6070 analogues).
TEST(PasswordHash, DerivesTheKnownAnswers)
{
    const KnownAnswer cases[] = {
        {"password", "salt", 1, 32, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {"password", "salt", 2, 32, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
        {"password", "salt", 4096, 32, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
        // Two blocks: the block counter must advance.
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ph::pbkdf2Sha256(c.password, c.salt, c.iterations, c.length).toHex(), QByteArray(c.hex))
            << c.password << " / " << c.iterations;
}

TEST(PasswordHash, VerifiesOnlyTheRightPassword)
{
    const QString stored = ph::make(QStringLiteral("Çarne-Seca 2024"), 50);
    EXPECT_TRUE(ph::verify(QStringLiteral("Çarne-Seca 2024"), stored));
    for (const char* wrong : {"çarne-seca 2024", "Çarne-Seca 2024 ", "", "Carne-Seca 2024"})
        EXPECT_FALSE(ph::verify(QString::fromUtf8(wrong), stored)) << wrong;
}

TEST(PasswordHash, StoresNeitherThePasswordNorARepeatableValue)
{
    const QString a = ph::make(QStringLiteral("segredo"), 10);
    const QString b = ph::make(QStringLiteral("segredo"), 10);
    EXPECT_NE(a, b);   // fresh salt each time
    EXPECT_FALSE(a.contains(QStringLiteral("segredo")));
    EXPECT_TRUE(a.startsWith(QStringLiteral("pbkdf2-sha256$10$")));
    EXPECT_TRUE(ph::verify(QStringLiteral("segredo"), b));
}

TEST(PasswordHash, RefusesMalformedOrTamperedHashes)
{
    const QString good = ph::make(QStringLiteral("x"), 5);
    const QStringList parts = good.split(QLatin1Char('$'));
    QString flipped = parts[3];
    flipped[2] = flipped[2] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    const QString cases[] = {
        QString(),
        QStringLiteral("x"),
        QStringLiteral("md5$5$") + parts[2] + QLatin1Char('$') + parts[3],
        parts[0] + QStringLiteral("$0$") + parts[2] + QLatin1Char('$') + parts[3],
        parts[0] + QStringLiteral("$abc$") + parts[2] + QLatin1Char('$') + parts[3],
        parts[0] + QStringLiteral("$999999999$") + parts[2] + QLatin1Char('$') + parts[3],
        parts[0] + QStringLiteral("$5$!!$") + parts[3],
        parts[0] + QStringLiteral("$5$") + parts[2] + QStringLiteral("$"),
        parts[0] + QStringLiteral("$5$") + parts[2] + QLatin1Char('$') + flipped,
        good + QStringLiteral("$extra"),
    };
    for (const QString& c : cases)
        EXPECT_FALSE(ph::verify(QStringLiteral("x"), c)) << c.toStdString();
    EXPECT_TRUE(ph::verify(QStringLiteral("x"), good));
}

} // namespace
