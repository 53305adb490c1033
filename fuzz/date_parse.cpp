// The date reader on any text a user could type or paste, in locales with
// different orders and month names. The first byte picks the locale; the
// rest is the text (UTF-8). A date it reads is valid, and the program's own
// short form of that date reads back as the same date.
#include <QDate>
#include <QLocale>
#include <array>

#include "FuzzSupport.h"
#include "base/DateParse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const std::array<QLocale, 7> locales = {
        QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::French, QLocale::France),        QLocale(QLocale::Japanese, QLocale::Japan),
        QLocale(QLocale::Arabic, QLocale::Egypt),         QLocale(QLocale::Persian, QLocale::Iran),
        QLocale::c()};
    QLocale::setDefault(locales[data[0] % locales.size()]);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    const auto date = mv::ParseUserDate(text);
    FUZZ_CHECK(mv::IsValidDate(text) == date.has_value());
    const int month = mv::MonthFromName(text);
    FUZZ_CHECK(month >= 0 && month <= 12);
    if (!date) return 0;

    FUZZ_CHECK(date->isValid());
    const QString written = mv::ShortDateText(*date);
    FUZZ_CHECK(!written.isEmpty());
    FUZZ_CHECK(mv::ParseUserDate(written) == date);
    return 0;
}
