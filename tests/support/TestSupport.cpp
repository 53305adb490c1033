/*
 * Gives each test a fresh program state with a fake clock and its own temporary data folder,
 * installs the modal and device fakes once that state exists and removes them before it is reset,
 * and also saves widget screenshots and builds environments for child processes.
 */
#include "support/TestSupport.h"

#include <QDir>
#include <QWidget>

#include "base/AppState.h"
#include "base/Clock.h"
#include "support/ModalAnswers.h"

namespace mvtest {

void AppFixture::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    mv::ResetApp(std::make_unique<mv::FakeClock>());
    mv::App().ProgramFolder = dataDir();
    InstallTestSeams();
}

void AppFixture::TearDown() {
    RemoveTestSeams();
    mv::ResetApp();
}

// The static_cast holds only while the installed clock is the FakeClock that SetUp passed to
// ResetApp.
mv::FakeClock& AppFixture::clock() { return static_cast<mv::FakeClock&>(mv::TheClock()); }

void SaveScreenshot(QWidget* widget, const QString& name) {
    if (!widget) return;
    QDir().mkpath(MURVANE_SCREENSHOT_DIR);
    widget->grab().save(QString(MURVANE_SCREENSHOT_DIR) + "/" + name + ".png");
}

QProcessEnvironment EnvironmentWith(const QStringList& changes) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& change : changes) {
        const qsizetype eq = change.indexOf(u'=');
        // For example "TZ=UTC" sets TZ to UTC, "LANG" removes LANG, and "A=" sets A to an empty
        // value.
        if (eq < 0) env.remove(change);
        else env.insert(change.left(eq), change.mid(eq + 1));
    }
    return env;
}

}  // namespace mvtest
