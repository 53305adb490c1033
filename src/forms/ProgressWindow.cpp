/*
 * Shows a cancellable percentage dialog only after some step reports more records than the bound.
 * Until then each step answers true and no window is made.
 */
#include "forms/ProgressWindow.h"

#include <QProgressDialog>

namespace mv {

ProgressWindow::ProgressWindow(const QString& title, const QString& text, qint64 showAbove)
    : title_(title), text_(text), showAbove_(showAbove) {}

ProgressWindow::~ProgressWindow() = default;

bool ProgressWindow::Step(qint64 done, qint64 total) {
    if (!dialog_ && total > showAbove_) {
        dialog_ = std::make_unique<QProgressDialog>(text_, QStringLiteral("Cancel"), 0, 100);
        dialog_->setWindowTitle(title_);
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setMinimumDuration(0);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
    }
    if (!dialog_) return true;
    // Example: 1500 of 6000 records sets 25, out of the fixed range 0 to 100.
    dialog_->setValue(static_cast<int>(done * 100 / total));  // lets the Cancel button be pressed
    return !dialog_->wasCanceled();
}

}  // namespace mv
