// A stand-in for a start of the program that does nothing but claim its data
// folder, so that tests can race real processes on one folder:
//   instance_probe FOLDER HOLD_MS [EXPECTED]
// prints "ready" and waits for a line on its input (so that a test lets every
// probe claim at once, however slowly each one started), claims FOLDER and
// prints "owner", "handed-over", "held" or "unlockable"; an owner keeps the
// folder for HOLD_MS, or only until EXPECTED later starts have handed over,
// and then prints "received N" (messages of later starts). Waiting for the
// hand-overs, not a fixed time, keeps a slow later start on a busy machine
// from finding the folder already free.
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

#include "forms/SingleInstance.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4) return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int holdMs = QByteArray(argv[2]).toInt();
    const int expected = argc == 4 ? QByteArray(argv[3]).toInt() : -1;
    std::printf("ready\n");
    std::fflush(stdout);
    char go[8];
    if (!std::fgets(go, sizeof go, stdin)) return 2;

    mv::SingleInstance instance;
    const char* names[] = {"owner", "handed-over", "held", "unlockable"};
    const mv::FolderClaim claim = instance.Claim(folder, 3000);
    std::printf("%s\n", names[static_cast<int>(claim)]);
    std::fflush(stdout);
    if (claim != mv::FolderClaim::Owner) return 0;
    QTimer::singleShot(holdMs, &app, &QCoreApplication::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (expected >= 0 && instance.MessagesReceived() >= expected) app.quit();
    });
    poll.start(10);
    app.exec();
    std::printf("received %d\n", instance.MessagesReceived());
    return 0;
}
