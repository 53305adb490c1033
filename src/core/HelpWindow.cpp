#include "core/HelpWindow.h"

#include <QFile>
#include <algorithm>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "forms/MBIBFormModal.h"
#include "base/StdProc.h"

namespace mv {

namespace {

// A plain reading window: the page, and a Close button (Esc closes too).
class HelpWindowForm final : public QWidget {
public:
    HelpWindowForm() : QWidget(nullptr, Qt::Window) {
        setAttribute(Qt::WA_DeleteOnClose);
        // The calendar's windows are tool windows, so this may be the program's
        // only ordinary window: closing it must not end the program.
        setAttribute(Qt::WA_QuitOnClose, false);
        setWindowTitle(QStringLiteral("Tolvenmark Murvane Help"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(6, 6, 6, 6);
        browser_ = new QTextBrowser(this);
        browser_->setReadOnly(true);
        browser_->setOpenLinks(true);
        browser_->setOpenExternalLinks(false);
        layout->addWidget(browser_);
        auto* close = new QPushButton(QStringLiteral("Close"), this);
        close->setAutoDefault(false);
        layout->addWidget(close, 0, Qt::AlignRight);
        connect(close, &QPushButton::clicked, this, &QWidget::close);
    }
    QTextBrowser* Browser() const { return browser_; }
protected:
    // Esc closes the window; the page passes the keys it does not use up to here.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) close();
        else QWidget::keyPressEvent(e);
    }
private:
    QTextBrowser* browser_ = nullptr;
};

struct HelpWindowState {
    QPointer<HelpWindowForm> window;
    ~HelpWindowState() { delete window.data(); }
};

QPointer<HelpWindowForm>& Window() { return Module<HelpWindowState>().window; }

// Two thirds of the screen's work area, centred on it.
QRect HelpGeometry() {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize size(std::max(480, area.width() * 2 / 3), std::max(360, area.height() * 2 / 3));
    return QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size);
}

}  // namespace

void ShowHelpFile() {
    const QString path = ProgramFile(QString::fromLatin1(kHelpFileName));
    QFile file(path);
    if (!FileExists(path) || !file.open(QIODevice::ReadOnly)) {
        ShowNotice(QStringLiteral("Help File Not Found."), kProgramTitle, 200);
        return;
    }
    const QString html = QString::fromUtf8(file.readAll());
    if (!Window()) {
        Window() = new HelpWindowForm();
        Window()->setGeometry(HelpGeometry());
    }
    HelpWindowForm* w = Window();
    // Pictures and links of the page are looked up beside the file.
    w->Browser()->setSearchPaths({FolderPart(path)});
    w->Browser()->setHtml(html);
    w->setWindowFlag(Qt::WindowStaysOnTopHint, App().Settings.AlwaysOnTop == 1);
    w->show();
    w->raise();
    w->activateWindow();
}

QWidget* HelpWindowIfOpen() { return Window() && Window()->isVisible() ? Window().data() : nullptr; }

QTextBrowser* HelpText() { return Window() ? Window()->Browser() : nullptr; }

void CloseHelpWindow() {
    if (Window()) {
        // Gone at once, not at the next turn of the event loop.
        HelpWindowForm* w = Window();
        Window() = nullptr;
        w->hide();
        delete w;
    }
}

}  // namespace mv
