// A template cannot hide or swell the calendar: the window fits the work
// area and can be reached wherever the template put it, objects stay within
// a screen's size, and a picture or help file that is not a regular file (a
// FIFO) is never opened.
#include <QFile>
#include <QDir>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "core/CalendarEvent.h"
#include "core/CalendarFixture.h"
#include "base/StdProc.h"
#include "core/HelpWindow.h"
#include "forms/Controls.h"
#include "support/ModalAnswers.h"

namespace {

using mvtest::ModalAnswers;

// The window goes onto the area it overlaps most, or onto the nearest if it overlaps none; it is
// shrunk to fit, then shifted inside: 1800 + 500 passes 1920, so it moves to 1420; 1000 + 400
// passes 1040, so it moves to 640; beyond both monitors it lands on the right one at 1920 + 1280 −
// 500 = 2700 and 984 − 400 = 584.
TEST(KeepOnWorkAreas, TheWindowLiesWholeOnTheWorkAreaItCoversMost) {
    const QRect left(0, 0, 1920, 1040), right(1920, 0, 1280, 984), panelOnTop(0, 30, 1920, 1050);
    const struct {
        const char* name;
        QRect window;
        QList<QRect> areas;
        QRect expected;
    } cases[] = {
        {"inside: unchanged", {100, 100, 800, 600}, {left}, {100, 100, 800, 600}},
        {"huge: as large as the work area", {0, 0, 32767, 32767}, {left}, {0, 0, 1920, 1040}},
        {"far up and left: the top-left corner", {-10000, -8333, 500, 400}, {left}, {0, 0, 500, 400}},
        {"past the right edge and the task bar", {1800, 1000, 500, 400}, {left}, {1420, 640, 500, 400}},
        {"under the panel at the top", {100, 0, 500, 400}, {panelOnTop}, {100, 30, 500, 400}},
        {"on the second monitor: unchanged", {2000, 100, 500, 400}, {left, right}, {2000, 100, 500, 400}},
        {"made on a wider desktop, now one monitor", {2500, 100, 500, 400}, {left}, {1420, 100, 500, 400}},
        {"across two monitors: onto the one it covers most", {1500, 100, 500, 400}, {left, right},
         {1420, 100, 500, 400}},
        {"beyond every monitor: onto the nearest", {4000, 2000, 500, 400}, {left, right}, {2700, 584, 500, 400}},
        {"no work area known: unchanged", {-50, -50, 10, 10}, {}, {-50, -50, 10, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mv::KeepOnWorkAreas(c.window, c.areas), c.expected);
    }
}

// Unblocks a reader stuck opening `fifo` once `afterMs` have passed: opens
// the FIFO's writing end (which succeeds only while a reader waits) and
// closes it, so the reader reads an empty file. fired() tells whether it had to.
class FifoWatchdog {
public:
    // The path is kept as encoded bytes for ::open.
    FifoWatchdog(const QString& fifo, int afterMs) : path_(QFile::encodeName(fifo)) {
        thread_ = std::thread([this, afterMs] {
            // Polls every 10 ms until the destructor sets done_; after afterMs it keeps trying on
            // each turn.
            for (int waited = 0; !done_; waited += 10) {
                if (waited >= afterMs) {
                    // O_NONBLOCK makes the open fail at once while no reader waits, so it succeeds
                    // only while a reader is stuck opening the FIFO.
                    const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0) {
                        fired_ = true;
                        ::close(fd);
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~FifoWatchdog() {
        // Stopping and joining here keeps the thread from outliving path_ and the flags it uses.
        done_ = true;
        thread_.join();
    }
    bool fired() const { return fired_; }

private:
    QByteArray path_;
    // Atomic because the thread writes them while the test reads them.
    std::atomic<bool> done_{false}, fired_{false};
    std::thread thread_;
};

QString MakeFifo(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    // Mode 0600; a failing mkfifo is reported without ending the test.
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    return path;
}

class TemplateBoundsTest : public mvtest::CalendarFixture {
protected:
    void SetUp() override {
        CalendarFixture::SetUp();
        // Every test here sees the same 1920 × 1040 work area; TearDown clears it again.
        mv::SetWorkAreaForTests(kWorkArea);
        mv::BuildCalendarWindow();
    }
    void TearDown() override {
        mv::SetWorkAreaForTests({});
        CalendarFixture::TearDown();
    }
    static constexpr QRect kWorkArea{0, 0, 1920, 1040};
};

// 200 × 100 scales to 600 × 225 (×3 across, ×2.25 down); a left of 1e300 is held at 1920 − 600 =
// 1320, and −1e300 at top 0; 900 × 3 = 2700 also ends at 1320, while 50 × 2.25 = 112.5 gives 113;
// unreadable text keeps the place the previous case left, since the cases share one window.
TEST_F(TemplateBoundsTest, ATemplateFarAwayOrHugeGivesACalendarOnTheWorkArea) {
    const struct {
        const char* name;
        QStringList window;  // left, top, width, height as the file holds them
        QRect expected;
    } cases[] = {
        {"a huge window", {"0", "0", "32767", "32767"}, kWorkArea},
        {"a window far up and left", {"-10000", "-8333", "200", "100"}, {0, 0, 600, 225}},
        {"a window beyond any number", {"1e300", "-1e300", "200", "100"}, {1320, 0, 600, 225}},
        {"a window made on a wider desktop", {"900", "50", "200", "100"}, {1320, 113, 600, 225}},
        {"an unreadable place keeps the last", {"x", "", "200", "100"}, {1320, 113, 600, 225}},
    };
    QStringList fields = Fields(R"({"name": "Far", "window": [0, 0, 0, 0],
        "labels": {"4": {"rect": [20, 40, 30, 16]}, "12": {"rect": [20, 40, 30, 16]}}})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Overwrites the four window fields that start at tf::Left.
        for (int i = 0; i < 4; ++i) fields[mv::tf::Left + i] = c.window[i];
        mv::App().TemplateLines = {mv::MakeLocatedLine(1, 0, mv::JoinFields(fields))};
        mv::App().CurrentTemplateIndex = 0;
        mv::ApplyTemplate();
        EXPECT_EQ(Window().geometry(), c.expected);
    }
}

TEST_F(TemplateBoundsTest, ObjectsStayWithinAScreensSize) {
    QStringList fields = Fields(R"({"name": "Swollen", "window": [10, 10, 200, 100],
        "labels": {"43": {"rect": [0, 0, 10, 10]}, "4": {"rect": [20, 40, 30, 16]}, "12": {"rect": [20, 40, 30, 16]}},
        "images": {"47": {"rect": [5, 5, 99999, 99999]}}})");
    const int heading = mv::ObjectFieldOffset(mv::obj::Heading);
    // The heading's four rect fields get numbers far beyond any screen; image 47 was given 99999 ×
    // 99999.
    for (int i = 0; i < 4; ++i) fields[heading + i] = QStringList{"-1e12", "1e12", "1e12", "1e300"}[i];
    mv::App().TemplateLines = {mv::MakeLocatedLine(1, 0, mv::JoinFields(fields))};
    mv::App().CurrentTemplateIndex = 0;
    mv::ApplyTemplate();
    for (QWidget* w : {static_cast<QWidget*>(&Label(mv::obj::Heading)),
                       static_cast<QWidget*>(mv::CalendarImage(mv::obj::Background1))}) {
        const QRect r = w->geometry();
        // Each position is bounded by the work area's size, in either direction.
        EXPECT_LE(std::abs(r.left()), kWorkArea.width());
        EXPECT_LE(std::abs(r.top()), kWorkArea.height());
        EXPECT_LE(r.width(), kWorkArea.width());
        EXPECT_LE(r.height(), kWorkArea.height());
    }
}

TEST_F(TemplateBoundsTest, APictureThatIsAFifoIsNotOpened) {
    // Opening a FIFO for reading blocks until a writer comes; if that happens, the watchdog
    // releases it after two seconds, and fired() records it.
    const QString fifo = MakeFifo(dataDir() + "IMAGES/pipe.png");
    FifoWatchdog watchdog(fifo, 2000);
    UseTemplate(R"({"name": "Pipe", "window": [10, 10, 200, 100],
        "labels": {"4": {"rect": [20, 40, 30, 16]}, "12": {"rect": [20, 40, 30, 16]}},
        "images": {"47": {"rect": [5, 5, 50, 20], "picture": "pipe.png"}}})");
    EXPECT_FALSE(watchdog.fired()) << "the template's picture was opened and waited for a writer";
    // The picture stays empty, and FileExists does not count a FIFO as a file.
    EXPECT_TRUE(mv::CalendarImage(mv::obj::Background1)->Picture().isNull());
    EXPECT_FALSE(mv::FileExists(fifo));
}

TEST_F(TemplateBoundsTest, AHelpFileThatIsAFifoIsNotFound) {
    // The help file in the data folder is a FIFO; the one queued Enter closes the not-found
    // notice.
    const QString fifo = MakeFifo(dataDir() + mv::kHelpFileName);
    FifoWatchdog watchdog(fifo, 2000);
    ModalAnswers::Queue({"Enter"});
    mv::ShowHelpFile();
    EXPECT_FALSE(watchdog.fired()) << "the help file was opened and waited for a writer";
    EXPECT_EQ(ModalAnswers::Texts(), QStringList{"Help File Not Found."});
    mv::CloseHelpWindow();
}

}  // namespace
