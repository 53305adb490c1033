#pragma once
// The password that guards the record lists is never kept as typed: the
// settings record holds a salted slow hash (Argon2id). A settings file of an
// older version may still hold the password itself; it is accepted once and
// then replaced by its hash.

#include <QString>

namespace mv {

// The hash to store for a password; empty when hashing failed (out of memory).
QString HashPassword(const QString& password);

// True when the stored field is a hash made by HashPassword.
bool IsPasswordHash(const QString& stored);

enum class PasswordCheck {
    Match,         // the stored hash verifies the entry
    LegacyMatch,   // the stored field is an old plain password equal to the entry
    Mismatch,
};

// Compares an entry with the stored field (a hash, or an old plain password).
// Letter case counts. An empty stored field never matches.
PasswordCheck CheckPassword(const QString& stored, const QString& entry);

}  // namespace mv
