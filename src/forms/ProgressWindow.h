#pragma once
// The progress window of a long import: the desktop's progress dialog with a
// Cancel button, shown only once the work proves long (more records than the
// caller's bound), so a short file never flashes a window. Each step lets the
// dialog take its events, so Cancel can be pressed while the work runs.
//
//     ProgressWindow window("Import Events", "Importing Events...", 3000);
//     ImportEventsIcs(path, [&window](qint64 done, qint64 total) { return window.Step(done, total); });

#include <QString>
#include <memory>

class QProgressDialog;

namespace mv {

class ProgressWindow final {
public:
    ProgressWindow(const QString& title, const QString& text, qint64 showAbove);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    // `done` of `total` records; false once Cancel was pressed.
    bool Step(qint64 done, qint64 total);

private:
    QString title_, text_;
    qint64 showAbove_;
    std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace mv
