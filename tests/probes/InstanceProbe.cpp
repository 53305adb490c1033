// A stand-in for a start of the program that does nothing but claim its data
// folder, so that tests can race real processes on one folder:
//   instance_probe FOLDER START_AT_MS HOLD_MS
// waits until the clock reads START_AT_MS (ms since the epoch), claims FOLDER
// and prints "owner", "handed-over", "held" or "unlockable"; an owner keeps
// the folder for HOLD_MS and then prints "received N" (messages of later starts).
#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <QTimer>
#include <cstdio>

#include "forms/SingleInstance.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const qint64 startAt = QByteArray(argv[2]).toLongLong();
    const int holdMs = QByteArray(argv[3]).toInt();
    const qint64 wait = startAt - QDateTime::currentMSecsSinceEpoch();
    if (wait > 0) QThread::msleep(static_cast<unsigned long>(wait));

    mv::SingleInstance instance;
    const char* names[] = {"owner", "handed-over", "held", "unlockable"};
    const mv::FolderClaim claim = instance.Claim(folder, 3000);
    std::printf("%s\n", names[static_cast<int>(claim)]);
    std::fflush(stdout);
    if (claim != mv::FolderClaim::Owner) return 0;
    QTimer::singleShot(holdMs, &app, &QCoreApplication::quit);
    app.exec();
    std::printf("received %d\n", instance.MessagesReceived());
    return 0;
}
