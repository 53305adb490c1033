#include "storage/StorageUi.h"

namespace mv {

StorageUi& TheStorageUi() {
    static StorageUi silent;
    const auto& installed = App().storageUi;
    return installed ? *installed : silent;
}

StorageMessage PurgeLineFileQuestion() {
    StorageMessage m;
    m.Title = QStringLiteral("Purge Data");
    m.Text = QStringLiteral("Do you Really Want To Purge ") + QStringLiteral(" ?");
    m.ButtonStyle = 2;
    m.DefButton = 1;
    m.ForeColor = kWhite;
    m.BackColor = Rgb(210, 0, 0);
    m.Width = 240;
    return m;
}

StorageMessage StorageNotice(const QString& text) {
    StorageMessage m;
    m.Text = text;
    return m;
}

StorageMessage UnstorableTextNotice(const QString& characters) {
    QString shown;
    for (QChar c : characters) shown += u' ' + QString(c);
    StorageMessage m = StorageNotice(QStringLiteral("Could Not Save The Text.\nThese Characters Cannot Be Stored:\n") +
                                     shown.trimmed());
    m.Width = 240;
    return m;
}

StorageMessage DamagedDatabaseNotice(const QString& fileName, const QString& detail) {
    StorageMessage m = StorageNotice(QStringLiteral("Could Not Read DB File ") + fileName + QStringLiteral(".\n") +
                                     detail + QStringLiteral("\nThe File Has Been Left Unchanged.\n") +
                                     QStringLiteral("Please Restore Your Backup."));
    m.Width = 260;
    return m;
}

StorageMessage RecordWriteNotice(const QString& action, const QString& reason) {
    StorageMessage m =
        StorageNotice(QStringLiteral("Could Not ") + action + QStringLiteral(" The Record.\n") + reason);
    m.Width = 240;
    return m;
}

}  // namespace mv
