// The stored password field is a salted slow hash; entries are compared
// exactly, letter case included; an old plain field still opens once.
#include "core/PasswordHash.h"

#include <gtest/gtest.h>

namespace {

using mv::PasswordCheck;

// Only the exact entry verifies against the hash; a change of letter case, a trailing blank or an
// empty entry each gives Mismatch.
TEST(PasswordHashTest, HashVerifiesOnlyTheExactEntry) {
    const QString stored = mv::HashPassword("Secret1");
    ASSERT_TRUE(mv::IsPasswordHash(stored));
    // The hash text must not contain the password it was made from.
    EXPECT_FALSE(stored.contains("Secret1"));
    struct Case { const char* entry; PasswordCheck expected; };
    const Case cases[] = {
        {"Secret1", PasswordCheck::Match},
        {"secret1", PasswordCheck::Mismatch},  // letter case counts
        {"SECRET1", PasswordCheck::Mismatch},
        {"Secret1 ", PasswordCheck::Mismatch},
        {"", PasswordCheck::Mismatch},
    };
    for (const auto& c : cases) {
        // Each failure is labelled with the entry being checked, so the loop's cases can be told
        // apart.
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(mv::CheckPassword(stored, c.entry), c.expected);
    }
}

// Two hashes of one password differ, yet each still verifies, so each hash carries its own salt.
TEST(PasswordHashTest, SamePasswordHashesDifferentlyEachTime) {
    const QString a = mv::HashPassword("abc");
    const QString b = mv::HashPassword("abc");
    EXPECT_NE(a, b) << "salted";
    EXPECT_EQ(mv::CheckPassword(a, "abc"), PasswordCheck::Match);
    EXPECT_EQ(mv::CheckPassword(b, "abc"), PasswordCheck::Match);
}

// A field that is not a hash is compared as plain text, exactly, and a match is reported as
// LegacyMatch; an empty stored field matches nothing, not even an empty entry.
TEST(PasswordHashTest, OldPlainFieldMatchesExactlyAndIsReportedAsLegacy) {
    EXPECT_FALSE(mv::IsPasswordHash("Secret1"));
    EXPECT_EQ(mv::CheckPassword("Secret1", "Secret1"), PasswordCheck::LegacyMatch);
    EXPECT_EQ(mv::CheckPassword("Secret1", "secret1"), PasswordCheck::Mismatch);
    EXPECT_EQ(mv::CheckPassword("", ""), PasswordCheck::Mismatch) << "no password is not a password";
}

TEST(PasswordHashTest, NonAsciiPasswordsRoundTrip) {
    const QString stored = mv::HashPassword(QString::fromUtf8("Grüße"));
    EXPECT_EQ(mv::CheckPassword(stored, QString::fromUtf8("Grüße")), PasswordCheck::Match);
    // A spelling with plain letters must not match the non-ASCII password.
    EXPECT_EQ(mv::CheckPassword(stored, "Grusse"), PasswordCheck::Mismatch);
}

}  // namespace
