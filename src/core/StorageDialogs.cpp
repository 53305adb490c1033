#include "core/StorageDialogs.h"

#include "forms/MBIBFormModal.h"
#include "forms/ProgLinkClass.h"

namespace mv {

namespace {

class StorageDialogs final : public StorageUi {
public:
    bool Ask(const StorageMessage& m) override { return Show(m); }
    void Notice(const StorageMessage& m) override { Show(m); }
    void LoadProgress(const QString& title, int width, int top) override {
        progress_ = std::make_unique<ProgLinkClass>();
        progress_->LoadProgLink(title, width, top);
    }
    void ShowProgress(int showAfterMs, const QString& text) override {
        if (progress_) progress_->ShowProgLink(showAfterMs, text);
    }
    void UnloadProgress() override {
        if (progress_) progress_->UnLoadProgLink();
        progress_.reset();
    }

private:
    static bool Show(const StorageMessage& m) {
        // The box breaks its lines at carriage returns.
        QString text = m.Text;
        text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
        return ShowMessageBox(m.Title, 0, 0, m.Width, text, m.ButtonStyle, m.DefButton, m.ForeColor, m.BackColor,
                              m.FontName, m.FontSize, m.TextJusti, m.BUI, 0, m.CentreOnScreen ? 0 : 1);
    }
    std::unique_ptr<ProgLinkClass> progress_;
};

}  // namespace

std::shared_ptr<StorageUi> MakeStorageDialogs() { return std::make_shared<StorageDialogs>(); }

}  // namespace mv
