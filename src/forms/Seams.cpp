/*
 * Gives the program its desktop services (choice dialogs, sound, printing and notifications)
 * through a single process-wide Seams object. TheSeams fills it with the real versions on first
 * use. Real dialogs are non-native and centred, while the fake ones record each request and answer
 * from queues. RealPrinter makes its device lazily, opens a document on the first drawing call and
 * closes it in EndDoc, after which output goes to the default printer again; PrintToPdf redirects
 * only the next document. ResetSeams puts a fresh real set in place and drops it when the
 * application quits.
 */
#include "forms/Seams.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QMediaDevices>
#include <QAudioDevice>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSoundEffect>
#include <QUrl>
#include <cmath>
#include <optional>

#include "base/Clock.h"
#include "base/StdProc.h"
#include "forms/Controls.h"
#include "forms/StdProc1.h"

namespace mv {

namespace {

// Centred on the screen as the program centres its own windows, and above
// everything when the calendar is kept on top.
void PlaceCentred(QDialog& dialog) {
    // Sized to at least its minimum hint before centring, since the centre depends on the size.
    dialog.resize(dialog.sizeHint().expandedTo(dialog.minimumSizeHint()));
    MoveToScreenCentre(dialog);
    if (App().Settings.AlwaysOnTop == 1) dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Resets CentreNextDialog to 0 after every dialog placed here.
    App().CentreNextDialog = 0;
}

QString StyleDigits(const QFont& f) {
    // Three digits in bold, underline, italic order, as FontStyle uses them: bold italic gives
    // "101".
    return QString("%1%2%3").arg(f.bold() ? 1 : 0).arg(f.underline() ? 1 : 0).arg(f.italic() ? 1 : 0);
}

// The fake printer logs coordinates as whole numbers: 12.5 gives 13.
QString Num(double v) { return QString::number(std::lround(v)); }

}  // namespace

// ---- file and colour choices ------------------------------------------------

QString QtFileFilter(const QString& filter) {
    // Fields alternate description and patterns: "Text|*.txt;*.csv|All|*.*" becomes "Text (*.txt
    // *.csv);;All (*.*)". A final description with no patterns is dropped.
    const QStringList parts = filter.split(QChar('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList patterns = parts[i + 1].split(QChar(';'), Qt::SkipEmptyParts);
        out.append(parts[i].trimmed() + " (" + patterns.join(QChar(' ')).trimmed() + ")");
    }
    return out.join(QStringLiteral(";;"));
}

QString RealChoiceDialogs::OpenFileName(const QString& title, const QString& filter, const QString& folder) {
    QFileDialog dialog(nullptr, title, folder, QtFileFilter(filter));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    PlaceCentred(dialog);
    // Cancel gives an empty string, as does an accepted dialog with no selection.
    if (dialog.exec() != QDialog::Accepted) return QString();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

QString RealChoiceDialogs::SaveFileName(const QString& title, const QString& filter, const QString& proposed) {
    QFileDialog dialog(nullptr, title, proposed, QtFileFilter(filter));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The proposed name's extension becomes the default, so typing "notes" against a proposed
    // "a.ics" saves "notes.ics".
    const QString suffix = QFileInfo(proposed).suffix();
    if (!suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
    PlaceCentred(dialog);
    if (dialog.exec() != QDialog::Accepted) return QString();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

Colour RealChoiceDialogs::PickColour(Colour initial) {
    QColorDialog dialog(ToQColor(initial));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    PlaceCentred(dialog);
    // Cancel or an invalid choice returns the initial colour unchanged.
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid()) return initial;
    return FromQColor(dialog.selectedColor());
}

QString FakeChoiceDialogs::OpenFileName(const QString& title, const QString& filter, const QString& folder) {
    // Every request is recorded first, even when no answer is queued.
    FileRequests.push_back({title, filter, folder});
    // An empty queue answers like a cancelled dialog.
    if (files_.empty()) return QString();
    QString answer = files_.front();
    files_.pop_front();
    return answer;
}

QString FakeChoiceDialogs::SaveFileName(const QString& title, const QString& filter, const QString& proposed) {
    // Save requests record the folder of the proposed name as well as the name itself.
    FileRequests.push_back({title, filter, FolderPart(proposed), proposed});
    if (files_.empty()) return QString();
    QString answer = files_.front();
    files_.pop_front();
    return answer;
}

Colour FakeChoiceDialogs::PickColour(Colour initial) {
    ColourRequests.push_back(initial);
    // With no queued colour the fake answers like a cancelled picker.
    if (colours_.empty()) return initial;
    const Colour answer = colours_.front();
    colours_.pop_front();
    return answer;
}

// ---- sound ------------------------------------------------------------------

struct RealSoundPlayer::Impl {
    // Made on the first play and reused for later sounds.
    std::unique_ptr<QSoundEffect> effect;
};

RealSoundPlayer::RealSoundPlayer() : impl_(std::make_unique<Impl>()) {}
RealSoundPlayer::~RealSoundPlayer() = default;

void RealSoundPlayer::Play(const QString& path) {
    const QFileInfo file(path.trimmed());
    // A missing file or no default audio output plays nothing, without an error.
    if (!FileExists(file.filePath())) return;
    if (QMediaDevices::defaultAudioOutput().isNull()) return;
    if (!impl_->effect) impl_->effect = std::make_unique<QSoundEffect>();
    // A sound still playing is stopped before the source changes, and each call plays just once.
    impl_->effect->stop();
    impl_->effect->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    impl_->effect->setLoopCount(1);
    impl_->effect->play();
}

void RealSoundPlayer::Stop() {
    if (impl_->effect) impl_->effect->stop();
}

// ---- desktop notifications --------------------------------------------------

RealDesktopNotifier::RealDesktopNotifier(QString busAddress) : busAddress_(std::move(busAddress)) {}

RealDesktopNotifier::~RealDesktopNotifier() {
    // Closes only the private connection Notify opened; the session bus is left alone.
    if (!connectionName_.isEmpty()) QDBusConnection::disconnectFromBus(connectionName_);
}

void RealDesktopNotifier::Notify(const QString& title, const QString& text, const QString& icon) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // With a bus address, a private connection under one fixed name is used on every call.
    if (!busAddress_.isEmpty()) {
        if (connectionName_.isEmpty()) connectionName_ = QStringLiteral("murvane-notifications");
        bus = QDBusConnection::connectToBus(busAddress_, connectionName_);
    } else if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") &&
               !QFileInfo::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus"))) {
        return;  // no session bus to find: never start one
    }
    // A bus that did not connect drops the notification.
    if (!bus.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Notify arguments: the application name, replaces id 0 for a new notification, icon, summary,
    // body, no actions, no hints, and a timeout of -1 for the server's default.
    call << QStringLiteral("Tolvenmark Murvane") << uint(0) << icon << title << text << QStringList()
         << QVariantMap() << int(-1);
    call.setAutoStartService(false);  // a desktop without the service stays without it
    // Sent without waiting for a reply.
    bus.send(call);
}

// ---- printer ----------------------------------------------------------------

struct RealPrinter::Impl {
    // False makes Device fall back to PDF output every time.
    bool systemPrinter = true;
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QPainter> painter;
    QFont font;
    std::optional<QFontMetricsF> metrics;  // of `font` on the device, measured once per font
    QString pdf;          // where the next document goes; "" for the printer
    bool failed = false;  // the open document could not be opened

    // Made on first use: a PDF device when a path is set or no default printer exists, otherwise
    // the default printer at high resolution.
    QPrinter& Device() {
        if (!printer) {
            const QPrinterInfo info = systemPrinter ? QPrinterInfo::defaultPrinter() : QPrinterInfo();
            if (info.isNull() || !pdf.isEmpty()) {
                printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
                printer->setOutputFormat(QPrinter::PdfFormat);
                printer->setOutputFileName(pdf);
            } else {
                printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
            }
            printer->setDocName(QStringLiteral("Tolvenmark Murvane"));
        }
        return *printer;
    }

    // The open document's painter; the first output opens the document.
    QPainter* Painter() {
        if (painter) return painter.get();
        // A failed open is remembered, so later drawing calls of the same document do nothing
        // instead of retrying.
        if (failed) return nullptr;
        QPrinter& p = Device();
        auto opened = std::make_unique<QPainter>();
        // A PDF without a file name has nowhere to go.
        if ((p.outputFormat() == QPrinter::PdfFormat && p.outputFileName().isEmpty()) || !opened->begin(&p)) {
            failed = true;
            return nullptr;
        }
        painter = std::move(opened);
        return painter.get();
    }

    // Lines are about 1/150 inch thick and at least one device pixel: 1200 DPI gives 8.
    double LineWidth() { return std::max(1.0, Device().resolution() / 150.0); }

    const QFontMetricsF& Metrics() {
        // Measured against the device, so widths match its resolution; reset whenever the font or
        // the device changes.
        if (!metrics) metrics.emplace(font, &Device());
        return *metrics;
    }
};

RealPrinter::RealPrinter(bool systemPrinter) : impl_(std::make_unique<Impl>()) {
    impl_->systemPrinter = systemPrinter;
}
// Destruction closes any open document.
RealPrinter::~RealPrinter() { EndDoc(); }

// A printer made with false reports no printer even when the system has one.
bool RealPrinter::HasPrinter() { return impl_->systemPrinter && !QPrinterInfo::defaultPrinter().isNull(); }

void RealPrinter::PrintToPdf(const QString& path) {
    // Any open document is finished first, so the path applies only to the next one.
    EndDoc();
    impl_->pdf = path;
    impl_->printer.reset();  // the device is made anew for the file
    impl_->metrics.reset();
}

QSizeF RealPrinter::A4PrintableSize() {
    QPrinter& p = impl_->Device();
    QPageLayout layout = p.pageLayout();
    // The page size is forced to A4 on a copy of the layout, so the device's own page size is
    // untouched.
    layout.setPageSize(QPageSize(QPageSize::A4));
    return layout.paintRectPixels(p.resolution()).size();
}

QSizeF RealPrinter::PageSize() {
    QPrinter& p = impl_->Device();
    return p.pageLayout().paintRectPixels(p.resolution()).size();
}

void RealPrinter::SetFont(const QFont& font) {
    // An equal font keeps the cached metrics.
    if (font == impl_->font) return;
    impl_->font = font;
    impl_->metrics.reset();
}

double RealPrinter::TextWidth(const QString& text) { return impl_->Metrics().horizontalAdvance(text); }

double RealPrinter::TextHeight(const QString& text) {
    // One line height per line: "a\nb" is two heights, and an empty text is one.
    return impl_->Metrics().height() * std::max<qsizetype>(1, text.count(QChar('\n')) + 1);
}

void RealPrinter::DrawText(double x, double y, const QString& text, Colour colour) {
    QPainter* p = impl_->Painter();
    if (!p) return;
    p->setFont(impl_->font);
    p->setPen(ToQColor(colour));
    // y is the top of the text; adding the ascent gives the baseline that drawText expects.
    p->drawText(QPointF(x, y + impl_->Metrics().ascent()), text);
}

void RealPrinter::DrawLine(double x1, double y1, double x2, double y2, Colour colour) {
    QPainter* p = impl_->Painter();
    if (!p) return;
    p->setPen(QPen(ToQColor(colour), impl_->LineWidth()));
    p->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void RealPrinter::NewPage() {
    // Without an open document there is no page to end, so nothing happens.
    if (impl_->painter) impl_->Device().newPage();
}

bool RealPrinter::EndDoc() {
    // A failed open makes the result false even though no painter exists.
    bool ok = !impl_->failed;
    if (impl_->painter) {
        ok = impl_->painter->end() && ok;
        impl_->painter.reset();
        // A device left in its error state also counts as a failure.
        ok = ok && impl_->printer->printerState() != QPrinter::Error;
    }
    // The next document goes to the default printer again, on a fresh device.
    impl_->failed = false;
    impl_->pdf.clear();
    impl_->printer.reset();
    impl_->metrics.reset();
    return ok;
}

FakePrinter::FakePrinter(QSizeF a4, QSizeF page, int dpi) : a4_(a4), page_(page), dpi_(dpi) {}

namespace {
// A surface with the fake printer's resolution, for measuring.
QImage MeasuringSurface(int dpi) {
    QImage surface(1, 1, QImage::Format_RGB32);
    // DPI to dots per metre: 96 / 0.0254 gives about 3780.
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    surface.setDotsPerMeterX(dotsPerMeter);
    surface.setDotsPerMeterY(dotsPerMeter);
    return surface;
}
}  // namespace

double FakePrinter::TextWidth(const QString& text) {
    const QImage surface = MeasuringSurface(dpi_);
    // A fresh one-pixel surface per call gives metrics at the fake's DPI rather than the screen's.
    return QFontMetricsF(font_, &surface).horizontalAdvance(text);
}

double FakePrinter::TextHeight(const QString& text) {
    const QImage surface = MeasuringSurface(dpi_);
    return QFontMetricsF(font_, &surface).height() * std::max<qsizetype>(1, text.count(QChar('\n')) + 1);
}

void FakePrinter::DrawText(double x, double y, const QString& text, Colour colour) {
    // Each drawing becomes one line: TEXT x y family size style colour text, for example "TEXT 10
    // 20 Sans 12 100 0 Total".
    Ops.append(QStringList{"TEXT", Num(x), Num(y), font_.family(), QString::number(font_.pointSizeF()),
                           StyleDigits(font_), QString::number(colour), text}
                   .join(QChar(' ')));
}

void FakePrinter::DrawLine(double x1, double y1, double x2, double y2, Colour colour) {
    // Logged as LINE x1 y1 x2 y2 colour, with coordinates rounded.
    Ops.append(QStringList{"LINE", Num(x1), Num(y1), Num(x2), Num(y2), QString::number(colour)}.join(QChar(' ')));
}

// ---- the one place ----------------------------------------------------------

namespace {
// The seams stand for the desktop, not for a program state: tests replace
// them with InstallTestSeams and ResetSeams.
std::unique_ptr<Seams>& Instance() {
    static std::unique_ptr<Seams> seams;
    return seams;
}
}  // namespace

Seams& TheSeams() {
    // The first use builds the real set.
    if (!Instance()) ResetSeams();
    return *Instance();
}

void ResetSeams() {
    // Built in full before it replaces the current set.
    auto fresh = std::make_unique<Seams>();
    fresh->dialogs = std::make_unique<RealChoiceDialogs>();
    fresh->sound = std::make_unique<RealSoundPlayer>();
    fresh->printer = std::make_unique<RealPrinter>();
    fresh->notifier = std::make_unique<RealDesktopNotifier>();
    Instance() = std::move(fresh);
    // Sound and printer objects go before the application does.
    static bool released = false;
    // The quit hook is connected once per process, by whichever call first finds an application;
    // later resets rely on it.
    if (QCoreApplication* app = QCoreApplication::instance(); app && !released) {
        released = true;
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { Instance().reset(); });
    }
}

}  // namespace mv
