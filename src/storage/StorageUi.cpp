/*
 * Builds the messages storage hands to the user and picks the answerer: the StorageUi installed in
 * the program state, or a default that shows nothing and answers No.
 */
#include "storage/StorageUi.h"

#include "base/AppState.h"

namespace mv {

StorageUi& TheStorageUi() {
    // The default answerer holds nothing: one serves every program state.
    static StorageUi silent;
    const auto& installed = App().storageUi;
    return installed ? *installed : silent;
}

StorageMessage PurgeLineFileQuestion() {
    return {StorageMessageKind::DeleteQuestion, QStringLiteral("Purge Data"),
            QStringLiteral("Do you Really Want To Purge ") + QStringLiteral(" ?")};
}

StorageMessage StorageFailure(const QString& text) {
    // Takes its title from a default StorageMessage, so every failure carries the same title.
    return {StorageMessageKind::Failure, StorageMessage().Title, text};
}

StorageMessage UnstorableTextNotice(const QString& characters) {
    QString shown;
    for (QChar c : characters) {
        // Characters that show nothing (the field separator among them) are named by their code.
        const bool invisible = c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
        // Each character gets a leading space, and trimmed() drops the first one; a tab shows as
        // [9], so the characters "a", tab, "b" give "a [9] b".
        shown += u' ' + (invisible ? QStringLiteral("[%1]").arg(c.unicode()) : QString(c));
    }
    return StorageFailure(QStringLiteral("Could Not Save The Text.\nThese Characters Cannot Be Stored:\n") +
                          shown.trimmed());
}

StorageMessage DamagedDatabaseNotice(const QString& fileName, const QString& detail) {
    return StorageFailure(QStringLiteral("Could Not Read DB File ") + fileName + QStringLiteral(".\n") + detail +
                          QStringLiteral("\nThe File Has Been Left Unchanged.\n") +
                          QStringLiteral("Please Restore Your Backup."));
}

StorageMessage FieldValueNotice(const QString& reason) {
    return StorageFailure(QStringLiteral("Could Not Save The Value.\n") + reason);
}

StorageMessage RecordWriteNotice(const QString& action, const QString& reason) {
    return StorageFailure(QStringLiteral("Could Not ") + action + QStringLiteral(" The Record.\n") + reason);
}

}  // namespace mv
