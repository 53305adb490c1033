// The line codec on any text (UTF-8, so every Unicode character can appear):
// an encoded line keeps the line files' form (one byte per character, no
// blank, no line end, no tombstone before its carriage return) and decodes
// to the text; any text that is not blank is written to a line file and
// reads back as it was.
#include <QStringList>

#include "FuzzSupport.h"
#include "base/AppState.h"
#include "base/Clock.h"
#include "base/DVCodec.h"
#include "storage/MurvaneDBProc.h"

namespace {

const QString kCodec = QStringLiteral("DV");

QString Trimmed(const QString& text) {
    qsizetype start = 0, end = text.size();
    while (start < end && text[start] == u' ') ++start;
    while (end > start && text[end - 1] == u' ') --end;
    return text.mid(start, end - start);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mv::ResetApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const QString line = mv::EncodeLine(text, kCodec);
    FUZZ_CHECK(line.endsWith(u'\r'));
    const QString body = line.chopped(1);
    for (QChar c : body) {
        const char16_t code = c.unicode();
        FUZZ_CHECK(code <= 255 && code != u' ' && code != u'\r' && code != u'\n' && code != 2);
    }
    FUZZ_CHECK(mv::DVDecode(body) == text);

    // Through a file.
    const QString file = mvfuzz::ScratchFolder() + QStringLiteral("Codec.mvf");
    mvfuzz::WriteFile(file, QByteArray());
    const bool written = mv::AppendLine(file, text, kCodec) > 0;
    FUZZ_CHECK(written == !mv::IsBlankText(text));
    QStringList list{QString()};
    mv::ReadLineFile(file, list, 0, kCodec, 0);
    FUZZ_CHECK(list == QStringList{written ? Trimmed(text) : QString()});
    return 0;
}
