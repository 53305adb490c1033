// Steps that storage skips without a word to the user are logged in the
// category murvane.storage at info level, naming the file and the reason;
// the category is silent unless switched on.
#include <QLoggingCategory>

#include "base/DVCodec.h"
#include "base/Logging.h"
#include "storage/MurvaneDBProc.h"
#include "storage/TBLProc.h"
#include "support/TestSupport.h"
#include "StorageTestSupport.h"

namespace {

using namespace mv;
using mvtest::WriteBytes;

// A function-local static, so the plain function Collect can reach it. It outlives each test and
// is cleared in SetUp.
QStringList& Logged() {
    static QStringList logged;
    return logged;
}

// Keeps only messages of the murvane.storage category. It does not pass messages on to the
// previous handler, so other output is dropped while the test runs.
void Collect(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (QLatin1String(context.category) == QLatin1String("murvane.storage")) Logged() << message;
}

class SkippedStepLogTest : public mvtest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ui = mvtest::InstallRecordingUi();
        Logged().clear();
        // The previous handler is kept so that TearDown can put it back.
        previous = qInstallMessageHandler(Collect);
    }
    void TearDown() override {
        qInstallMessageHandler(previous);
        // Clearing the rules puts every category back to its default, so the next test starts
        // silent.
        QLoggingCategory::setFilterRules(QString());
        AppFixture::TearDown();
    }
    QString Joined() const { return Logged().join(u'\n'); }
    std::shared_ptr<mvtest::RecordingUi> ui;
    QtMessageHandler previous = nullptr;
};

TEST_F(SkippedStepLogTest, EachSkippedStepNamesItsFileAndReason) {
    // Turns on info level for every murvane.* category, murvane.storage included.
    QLoggingCategory::setFilterRules(QStringLiteral("murvane.*.info=true"));
    const QString lines = dataDir() + QStringLiteral("Tmplt.mvf");
    const QString missing = dataDir() + QStringLiteral("Missing.mvf");
    // Offset 1: a good line; 5: a line with a blank inside; 9: a deleted line.
    WriteBytes(lines, EncodeLine(QStringLiteral("Abc"), QStringLiteral("DV")).toLatin1() + "x y\r\x02zz\r");
    struct Case {
        const char* name;
        std::function<void()> step;
        QString file, reason;
    };
    const Case cases[] = {
        {"a line that does not decode",
         [&] {
             QStringList list{QString()};
             // With a minimum of 0, the good line at offset 1 is read. The line at offset 5 fails
             // to decode, so it is skipped and logged.
             ReadLineFile(lines, list, 1, QStringLiteral("DV"), 0);
         },
         lines, QStringLiteral("offset 5 of %1 - it does not decode").arg(lines)},
        {"a line shorter than the minimum",
         [&] {
             QStringList list{QString()};
             // A minimum of 200 makes the good 3-character line too short, so it is the line that
             // gets skipped.
             ReadLineFile(lines, list, 1, QStringLiteral("DV"), 200);
         },
         lines, QStringLiteral("offset 1 of %1 - only 3 characters, at least 200 needed").arg(lines)},
        {"a stale offset", [&] { DeleteLine(lines, 2); }, lines,
         QStringLiteral("offset 2 of %1 is not the start of a line").arg(lines)},
        {"appending to a missing file", [&] { AppendLine(missing, QStringLiteral("A"), QStringLiteral("DV")); },
         missing, QStringLiteral("no such file")},
        {"a database file that is not one",
         [&] {
             WriteBytes(dataDir() + QStringLiteral("event.mvf"), QByteArray(4096, 'x'));
             OpenEventDatabase();
         },
         dataDir() + QStringLiteral("event.mvf"), QStringLiteral("failed - It Has Been Cut Off")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Logged().clear();
        c.step();
        // The log must not be empty, so the contains checks below cannot pass on nothing.
        ASSERT_FALSE(Logged().isEmpty());
        EXPECT_TRUE(Joined().contains(c.file)) << Joined().toStdString();
        EXPECT_TRUE(Joined().contains(c.reason)) << Joined().toStdString();
    }
    // A deleted line is no damage: reading never mentions offset 9.
    Logged().clear();
    // Reads the same file again, to show that the deleted line is passed over without a log entry.
    QStringList list{QString()};
    ReadLineFile(lines, list, 1, QStringLiteral("DV"), 0);
    EXPECT_FALSE(Joined().contains(QStringLiteral("offset 9"))) << Joined().toStdString();
}

// No filter rule is set here, so the category stays at its default. Both steps skip on a missing
// file and still log nothing.
TEST_F(SkippedStepLogTest, SilentUnlessSwitchedOn) {
    DeleteLine(dataDir() + QStringLiteral("Missing.mvf"), 1);
    AppendLine(dataDir() + QStringLiteral("Missing.mvf"), QStringLiteral("A"), QStringLiteral("DV"));
    EXPECT_TRUE(Logged().isEmpty()) << Joined().toStdString();
}

}  // namespace
