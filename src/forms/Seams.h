#pragma once
// What only a real desktop has, behind small interfaces that tests replace:
// the file and colour choices, sound playing, the printer, desktop
// notifications, and watchers that
// see every message and input box and every modal form as it opens. The
// program uses the real implementations (installed by default); a test
// installs recording fakes in the one place, TheSeams(). The clock has its own
// seam (Clock.h).
//
// Test side (tests/support/ModalAnswers.h installs all fakes for every
// mvtest::AppFixture test and puts the real ones back afterwards):
//     mvtest::FakeDialogs().QueueFile("/tmp/x.wav");   // next file choice
//     mvtest::FakeDialogs().QueueColour(mv::Rgb(1, 2, 3));
//     ... run the code under test ...
//     EXPECT_EQ(mvtest::FakeDialogs().FileRequests.at(0).title, "Select Sound File for Reminder");
//     EXPECT_EQ(mvtest::FakeSound().Played, QStringList{path});
//     EXPECT_THAT(mvtest::FakePrinterOut().Ops, Contains("PAGE"));

#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

#include "base/AppState.h"

namespace mv {

class MBIBFormModal;
class TForm;

// ---- file and colour choices ------------------------------------------------

class ChoiceDialogs {
public:
    virtual ~ChoiceDialogs() = default;
    // Full path of an existing file picked in a file-open dialog; "" when
    // cancelled. `filter` is description "|" patterns, patterns separated
    // by ";" ("(wav)|*.wav"); several pairs may follow each other.
    virtual QString OpenFileName(const QString& title, const QString& filter, const QString& folder) = 0;
    // Full path of a file to write, picked in a file-save dialog that
    // proposes `proposed` (folder and name); "" when cancelled. The dialog
    // asks before an existing file is replaced.
    virtual QString SaveFileName(const QString& title, const QString& filter, const QString& proposed) = 0;
    // The colour picked starting from `initial`; `initial` when cancelled.
    virtual Colour PickColour(Colour initial) = 0;
};

// QFileDialog and QColorDialog, not the desktop's own, centred on the screen.
class RealChoiceDialogs final : public ChoiceDialogs {
public:
    QString OpenFileName(const QString& title, const QString& filter, const QString& folder) override;
    QString SaveFileName(const QString& title, const QString& filter, const QString& proposed) override;
    Colour PickColour(Colour initial) override;
};

// The filter of a file choice ("(wav)|*.wav") as QFileDialog reads it
// ("(wav) (*.wav)"; pairs joined by ";;").
QString QtFileFilter(const QString& filter);

// Records every request and gives the answers queued for it, in order;
// with nothing queued a file choice is cancelled ("") and a colour choice
// returns its starting colour. Open and save choices share one queue.
class FakeChoiceDialogs final : public ChoiceDialogs {
public:
    struct FileRequest {
        QString title, filter, folder;
        QString proposed{};  // a save choice's proposed file; "" for an open choice
    };
    void QueueFile(const QString& path) { files_.push_back(path); }
    void QueueColour(Colour c) { colours_.push_back(c); }
    QString OpenFileName(const QString& title, const QString& filter, const QString& folder) override;
    QString SaveFileName(const QString& title, const QString& filter, const QString& proposed) override;
    Colour PickColour(Colour initial) override;
    std::vector<FileRequest> FileRequests;
    std::vector<Colour> ColourRequests;  // the starting colours asked with
private:
    std::deque<QString> files_;
    std::deque<Colour> colours_;
};

// ---- sound ------------------------------------------------------------------

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts playing a wave file once, asynchronously, ending whatever was
    // still playing. A blank path, a missing file or no sound device: nothing.
    virtual void Play(const QString& path) = 0;
    virtual void Stop() = 0;
};

class RealSoundPlayer final : public SoundPlayer {
public:
    RealSoundPlayer();
    ~RealSoundPlayer() override;
    void Play(const QString& path) override;
    void Stop() override;
private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class FakeSoundPlayer final : public SoundPlayer {
public:
    void Play(const QString& path) override { Played.append(path); }
    void Stop() override { ++Stops; }
    QStringList Played;  // every path asked for, blank ones included
    int Stops = 0;
};

// ---- desktop notifications --------------------------------------------------

class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    // Shows a notification of the desktop and returns at once; nothing when
    // the desktop has no notification service. `icon` a file or an icon name.
    virtual void Notify(const QString& title, const QString& text, const QString& icon) = 0;
};

// The freedesktop notification service (org.freedesktop.Notifications) on
// the session bus, or on the bus at `busAddress`. The message is sent
// without waiting for an answer; no bus or no service is silence.
class RealDesktopNotifier final : public DesktopNotifier {
public:
    explicit RealDesktopNotifier(QString busAddress = {});
    ~RealDesktopNotifier() override;
    void Notify(const QString& title, const QString& text, const QString& icon) override;
private:
    QString busAddress_;
    QString connectionName_;
};

class FakeDesktopNotifier final : public DesktopNotifier {
public:
    void Notify(const QString& title, const QString& text, const QString& icon) override {
        Sent.append({title, text, icon});
    }
    QList<QStringList> Sent;  // title, text, icon of each
};

// ---- printer ----------------------------------------------------------------

// The system's default printer, in printer pixels. The first output opens a
// document; EndDoc ends it (a document with no output prints nothing).
class Printer {
public:
    virtual ~Printer() = default;
    // Whether the system has a default printer; without one a document can
    // only go to a PDF file.
    virtual bool HasPrinter() = 0;
    // The next document goes to this PDF file instead of the printer.
    virtual void PrintToPdf(const QString& path) = 0;
    // Printable area of an A4 page on this printer (the scale of the page grid).
    virtual QSizeF A4PrintableSize() = 0;
    // Printable area of the paper the printer actually uses.
    virtual QSizeF PageSize() = 0;
    // Font of the following texts and measurements (point size, style).
    virtual void SetFont(const QFont& font) = 0;
    virtual double TextWidth(const QString& text) = 0;
    virtual double TextHeight(const QString& text) = 0;
    // Text with its top-left corner at x, y, drawn transparently.
    virtual void DrawText(double x, double y, const QString& text, Colour colour) = 0;
    virtual void DrawLine(double x1, double y1, double x2, double y2, Colour colour) = 0;
    virtual void NewPage() = 0;
    // Ends the document; false when it could not be opened or the printer
    // reported an error (nothing or not all of it was printed).
    virtual bool EndDoc() = 0;
};

// QPrinter on the system's default printer (through CUPS), or a PDF file
// after PrintToPdf. `systemPrinter` false behaves as a system without a
// printer whatever is installed (tests). A document that cannot be opened
// draws nothing and makes EndDoc false.
class RealPrinter final : public Printer {
public:
    explicit RealPrinter(bool systemPrinter = true);
    ~RealPrinter() override;
    bool HasPrinter() override;
    void PrintToPdf(const QString& path) override;
    QSizeF A4PrintableSize() override;
    QSizeF PageSize() override;
    void SetFont(const QFont& font) override;
    double TextWidth(const QString& text) override;
    double TextHeight(const QString& text) override;
    void DrawText(double x, double y, const QString& text, Colour colour) override;
    void DrawLine(double x1, double y1, double x2, double y2, Colour colour) override;
    void NewPage() override;
    bool EndDoc() override;
private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Measures as a printer of `dpi` would and records every output as a line:
// "PDF path", "TEXT x y family size style colour text", "LINE x1 y1 x2 y2
// colour", "PAGE", "END" (numbers rounded; style = the bold/underline/italic
// digits). `Installed` says whether it stands for an installed printer;
// `FailEnd` makes EndDoc report a failure.
class FakePrinter final : public Printer {
public:
    explicit FakePrinter(QSizeF a4 = QSizeF(2331, 3357), QSizeF page = QSizeF(2331, 3357), int dpi = 300);
    bool HasPrinter() override { return Installed; }
    void PrintToPdf(const QString& path) override { Ops.append(QStringLiteral("PDF ") + path); }
    QSizeF A4PrintableSize() override { return a4_; }
    QSizeF PageSize() override { return page_; }
    void SetFont(const QFont& font) override { font_ = font; }
    double TextWidth(const QString& text) override;
    double TextHeight(const QString& text) override;
    void DrawText(double x, double y, const QString& text, Colour colour) override;
    void DrawLine(double x1, double y1, double x2, double y2, Colour colour) override;
    void NewPage() override { Ops.append(QStringLiteral("PAGE")); }
    bool EndDoc() override {
        Ops.append(QStringLiteral("END"));
        return !FailEnd;
    }
    QStringList Ops;
    bool Installed = true;
    bool FailEnd = false;
    int Dpi() const { return dpi_; }
private:
    QSizeF a4_, page_;
    int dpi_;
    QFont font_;
};

// ---- the modal boxes and forms ----------------------------------------------

// Sees each message and input box once it is open and waiting for the user
// (called from the box's own event loop). Only tests install one.
class ModalBoxWatcher {
public:
    virtual ~ModalBoxWatcher() = default;
    virtual void BoxOpened(MBIBFormModal& box) = 0;
};

// Sees each form shown modally (TForm::ShowModal: the date picker, the date
// range) once it waits for the user, from the form's own event loop. Only
// tests install one.
class ModalFormWatcher {
public:
    virtual ~ModalFormWatcher() = default;
    virtual void FormOpened(TForm& form) = 0;
};

// ---- the one place ----------------------------------------------------------

struct Seams {
    std::unique_ptr<ChoiceDialogs> dialogs;
    std::unique_ptr<SoundPlayer> sound;
    std::unique_ptr<Printer> printer;
    std::unique_ptr<DesktopNotifier> notifier;
    ModalBoxWatcher* modalBoxes = nullptr;  // not owned; null in the program
    ModalFormWatcher* modalForms = nullptr;  // not owned; null in the program
};

// The seams in use; the real implementations until a test replaces them.
Seams& TheSeams();
// Puts the real implementations back and removes the watcher.
void ResetSeams();

// Shorthands for callers.
inline ChoiceDialogs& TheDialogs() { return *TheSeams().dialogs; }
inline SoundPlayer& TheSound() { return *TheSeams().sound; }
inline Printer& ThePrinter() { return *TheSeams().printer; }
inline DesktopNotifier& TheNotifier() { return *TheSeams().notifier; }

}  // namespace mv
