#pragma once
// The progress window of long file operations: a small titled window with a
// one-line message, prepared when the operation starts and shown only once
// the operation has lasted longer than the caller's delay, so short
// operations never flash a window. Times come from the clock seam's tick
// count. One object per window; it owns its form.

#include <QString>
#include <memory>

namespace mv {

class TForm;

class ProgLinkClass final {
public:
    ProgLinkClass();
    ~ProgLinkClass();
    ProgLinkClass(const ProgLinkClass&) = delete;
    ProgLinkClass& operator=(const ProgLinkClass&) = delete;

    // Builds the window (title on red, an empty message, a red frame), placed
    // in grid units around the middle of the screen, without showing it.
    void LoadProgLink(const QString& rfTitleStr, double rfWidth, double rfTop);
    // Shows the window once more than `rfShowAfterTicCount` ms have passed
    // since LoadProgLink; while it is shown, writes `rfLinkToShow` as the
    // message and repaints it at once.
    void ShowProgLink(qint64 rfShowAfterTicCount, const QString& rfLinkToShow);
    // Unloads the window and releases its form.
    void UnLoadProgLink();

    // The window while it is loaded (null otherwise), and whether it was shown.
    TForm* Form() const { return moFrm.get(); }
    bool Shown() const { return shown_; }

private:
    std::unique_ptr<TForm> moFrm;
    qint64 loadedAt_ = 0;
    bool shown_ = false;
};

}  // namespace mv
