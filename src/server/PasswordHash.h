#pragma once
#include <QByteArray>
#include <QString>

namespace server {

// Salted password hashes, PBKDF2-HMAC-SHA256 (RFC 8018), stored as
// "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>" so that the cost can be raised
// for new hashes without breaking old ones.
namespace password_hash {

constexpr int defaultIterations = 100000;

// A new hash with a fresh random salt of 16 bytes.
QString make(const QString& password, int iterations = defaultIterations);
// True when `password` gives `stored`; false for a malformed `stored`. Constant time in the key.
bool verify(const QString& password, const QString& stored);

// The raw derivation, for the known-answer checks.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength);

} // namespace password_hash
} // namespace server
