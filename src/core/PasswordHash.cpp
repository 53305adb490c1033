/*
 * Hashes passwords with libsodium's Argon2 string format and checks an entry against either such a
 * hash or an older plain value. Both hashing and checking first need the one-time sodium_init to
 * have succeeded; otherwise hashing returns an empty string and checking reports Mismatch.
 */
#include "core/PasswordHash.h"

#include <sodium.h>

namespace mv {

namespace {
// The library is set up once per process.
bool SodiumReady() {
    // The static local runs sodium_init only on the first call, and a failure is remembered, so it
    // is never retried.
    static const bool ready = sodium_init() >= 0;
    return ready;
}
}  // namespace

QString HashPassword(const QString& password) {
    if (!SodiumReady()) return {};
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The output string holds the algorithm, parameters, salt and hash, so verifying needs nothing
    // else stored.
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool IsPasswordHash(const QString& stored) {
    return stored.startsWith(QLatin1String("$argon2id$")) || stored.startsWith(QLatin1String("$argon2i$"));
}

PasswordCheck CheckPassword(const QString& stored, const QString& entry) {
    if (stored.isEmpty()) return PasswordCheck::Mismatch;
    // A field without an Argon2 prefix is compared as plain text, with case counting.
    if (!IsPasswordHash(stored)) return stored == entry ? PasswordCheck::LegacyMatch : PasswordCheck::Mismatch;
    if (!SodiumReady()) return PasswordCheck::Mismatch;
    const QByteArray hash = stored.toLatin1();
    const QByteArray utf8 = entry.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0
               ? PasswordCheck::Match
               : PasswordCheck::Mismatch;
}

}  // namespace mv
