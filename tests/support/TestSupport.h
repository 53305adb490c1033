#pragma once
// Helpers every test program shares: a fresh data folder per test, a fake
// clock, and screenshots of dialogs under build/screenshots/.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class QWidget;

namespace mv {
class FakeClock;
}

namespace mvtest {

// A fresh program state with a fake clock and an empty data folder.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    mv::FakeClock& clock();
    QString dataDir() const { return dir_.path() + "/"; }
private:
    QTemporaryDir dir_;
};

// Writes a PNG of the widget to build/screenshots/<name>.png.
void SaveScreenshot(QWidget* widget, const QString& name);

// This process's environment with changes for a child process: "NAME=value"
// sets a variable, "NAME" alone removes it.
QProcessEnvironment EnvironmentWith(const QStringList& changes);

}  // namespace mvtest
