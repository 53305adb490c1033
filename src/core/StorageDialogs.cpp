#include "core/StorageDialogs.h"

#include "forms/MBIBFormModal.h"
#include "forms/ProgLinkClass.h"

namespace mv {

namespace {

// Storage's messages are a little wider than the box's least width, so that
// their file names and reasons sit on one line.
constexpr double kStorageMessageWidth = 240;

class StorageDialogs final : public StorageUi {
public:
    bool Ask(const StorageMessage& m) override {
        const QString text = BoxText(m);
        switch (m.Kind) {
        case StorageMessageKind::SaveQuestion: return AskSaveQuestion(text, m.Title, 0, kStorageMessageWidth);
        case StorageMessageKind::DeleteQuestion: return AskDeleteQuestion(text, m.Title, 1, kStorageMessageWidth);
        case StorageMessageKind::Notice:
        case StorageMessageKind::Failure: break;
        }
        Notice(m);  // not a question: shown, never taken for Yes
        return false;
    }
    void Notice(const StorageMessage& m) override {
        ShowNotice(BoxText(m), m.Title, m.Kind == StorageMessageKind::Notice ? 0 : kStorageMessageWidth);
    }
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
    // The box breaks its lines at carriage returns.
    static QString BoxText(const StorageMessage& m) {
        QString text = m.Text;
        text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
        return text;
    }
    std::unique_ptr<ProgLinkClass> progress_;
};

}  // namespace

std::shared_ptr<StorageUi> MakeStorageDialogs() { return std::make_shared<StorageDialogs>(); }

}  // namespace mv
