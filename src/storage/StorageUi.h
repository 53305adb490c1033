#pragma once
// Storage's only way to the user. Storage never opens a window: its questions,
// notices and the progress window of a purge go through StorageUi, which the
// forms layer implements with ShowMessageBox and ProgLinkClass. The default
// answers No and shows nothing, so storage and its tests never block.
// Every message carries its full look, so the implementation only shows it.

#include <QString>
#include <memory>

#include "base/AppState.h"

namespace mv {

// The arguments of ShowMessageBox, with the look of a plain notice.
struct StorageMessage {
    QString Title = QStringLiteral("Tolvenmark Murvane");
    QString Text;                  // lines separated by "\n"
    int ButtonStyle = 0;           // 0 "OK", 2 "Yes"/"No"
    int DefButton = 0;             // 1: the second button has the focus
    Colour ForeColor = kBlack;
    Colour BackColor = kSilver;
    QString FontName = QStringLiteral("ARIAL");
    int FontSize = 10;
    QString TextJusti = QStringLiteral("2");  // centred
    QString BUI = QStringLiteral("1");        // bold
    int Width = 200;               // design-grid units
    bool CentreOnScreen = true;
};

class StorageUi {
public:
    virtual ~StorageUi() = default;
    // A question; true only for Yes.
    virtual bool Ask(const StorageMessage& message) { return false; }
    virtual void Notice(const StorageMessage& message) {}
    // The progress window (LoadProgLink, ShowProgLink, UnLoadProgLink): loaded
    // hidden, shown by ShowProgress only once `showAfterMs` have passed since
    // it was loaded, then showing `text`.
    virtual void LoadProgress(const QString& title, int width, int top) {}
    virtual void ShowProgress(int showAfterMs, const QString& text) {}
    virtual void UnloadProgress() {}
};

// App().storageUi, or the silent default when none is installed.
StorageUi& TheStorageUi();

// ---- The messages storage shows ----

// "Do you Really Want To Purge  ?" (title "Purge Data", Yes/No, No focused, white on red).
StorageMessage PurgeLineFileQuestion();
// A plain notice ("OK", black on silver) with the given lines.
StorageMessage StorageNotice(const QString& text);
// Text refused by the line-file codec; `characters` are the ones it cannot store.
StorageMessage UnstorableTextNotice(const QString& characters);
// event.mvf exists but cannot be read as the organiser's database.
StorageMessage DamagedDatabaseNotice(const QString& fileName, const QString& detail);
// A record could not be written (`action` "Save" or "Delete"); `reason` is one line.
StorageMessage RecordWriteNotice(const QString& action, const QString& reason);

}  // namespace mv
