#pragma once
// Storage's only way to the user. Storage never opens a window: its questions,
// notices and the progress window of a purge go through StorageUi, which the
// forms layer implements with its message box and ProgLinkClass. The default
// answers No and shows nothing, so storage and its tests never block.
// Storage says what kind of message it is and what it says; how a kind looks
// (colours, font, width) is for the forms to decide.

#include <QString>
#include <memory>

namespace mv {

enum class StorageMessageKind {
    Notice,          // for the user's information, "OK"
    Failure,         // something could not be done, "OK"
    SaveQuestion,    // "Yes"/"No" before writing
    DeleteQuestion,  // "Yes"/"No" before throwing something away; "No" has the focus
};

struct StorageMessage {
    StorageMessageKind Kind = StorageMessageKind::Notice;
    QString Title = QStringLiteral("Tolvenmark Murvane");
    QString Text;  // lines separated by "\n"
};

class StorageUi {
public:
    virtual ~StorageUi() = default;
    // A question (SaveQuestion, DeleteQuestion); true only for Yes.
    virtual bool Ask(const StorageMessage& message) { return false; }
    // A notice or a failure.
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

// "Do you Really Want To Purge  ?" (title "Purge Data"), a delete question.
StorageMessage PurgeLineFileQuestion();
// A failure with the given lines.
StorageMessage StorageFailure(const QString& text);
// Text refused by the line files; `characters` are the ones they cannot store.
StorageMessage UnstorableTextNotice(const QString& characters);
// event.mvf exists but cannot be read as the organiser's database.
StorageMessage DamagedDatabaseNotice(const QString& fileName, const QString& detail);
// A value does not fit its field's kind, range or length; `reason` is one line.
StorageMessage FieldValueNotice(const QString& reason);
// A record could not be written (`action` "Save" or "Delete"); `reason` is one line.
StorageMessage RecordWriteNotice(const QString& action, const QString& reason);

}  // namespace mv
