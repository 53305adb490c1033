// One program per data folder. In-process: the owner takes the lock and
// listens; a later claim hands over. Across real processes (instance_probe,
// a start that only claims its folder): starts racing at the same instant,
// through a symlink, with USER unset or different, with the socket's place
// taken by another file, after an owner was killed; each time exactly one
// process owns the folder.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTest>
#include <sys/stat.h>

#include "forms/FormHooks.h"
#include "forms/SingleInstance.h"
#include "support/TestSupport.h"

namespace {

using mv::FolderClaim;

using SingleInstanceTest = mvtest::AppFixture;

// A hook counts how often the owner opens the today list. The owner claims first, then two later
// instances claim the same folder one after another. Each must hand over, and the hook must fire
// once for each hand-over.
TEST_F(SingleInstanceTest, SecondStartHandsOverToTheRunningProgram) {
    int opened = 0;
    mv::TheFormHooks().OpenTodayList = [&] { ++opened; };
    mv::SingleInstance owner;
    ASSERT_EQ(owner.Claim(dataDir()), FolderClaim::Owner);
    EXPECT_TRUE(owner.Listening());
    EXPECT_TRUE(QFile::exists(dataDir() + mv::kFolderLockName)) << "the lock lies in the folder itself";

    // Each later instance is destroyed at the end of its pass, so the second claim starts afresh.
    // qWaitFor keeps handling events for up to 2000 ms, which gives the owner time to read the
    // message. Waiting for 1 and then 2 shows one call per hand-over, not one call for both.
    for (int expected : {1, 2}) {
        mv::SingleInstance later;
        EXPECT_EQ(later.Claim(dataDir()), FolderClaim::HandedOver);
        EXPECT_TRUE(QTest::qWaitFor([&] { return opened == expected; }, 2000));
    }
    EXPECT_EQ(owner.MessagesReceived(), 2);
}

TEST_F(SingleInstanceTest, TheFolderIsFreeAgainWhenItsOwnerEnds) {
    // The socket path is worked out from the folder alone, before any owner exists, so the same
    // path can be checked after the owner is gone.
    const QString socket = mv::HandOverSocketPath(dataDir());
    {
        mv::SingleInstance owner;
        ASSERT_EQ(owner.Claim(dataDir()), FolderClaim::Owner);
        EXPECT_TRUE(QFile::exists(socket));
    }
    // The owner lives only inside the block above, so by now its destructor has run and must have
    // removed both the lock file and the socket.
    EXPECT_FALSE(QFile::exists(dataDir() + mv::kFolderLockName));
    EXPECT_FALSE(QFile::exists(socket));
    mv::SingleInstance next;
    EXPECT_EQ(next.Claim(dataDir()), FolderClaim::Owner);
}

TEST_F(SingleInstanceTest, TheSocketIsNamedFromTheCanonicalFolderInAPrivateFolder) {
    QDir().mkpath(dataDir() + "real");
    ASSERT_TRUE(QFile::link(dataDir() + "real", dataDir() + "link"));
    // The socket name must come from the resolved folder. A symlink with a trailing slash and a
    // path through `..` both name the same socket as the real folder, while the parent data folder
    // names a different one.
    const QString socket = mv::HandOverSocketPath(dataDir() + "real");
    EXPECT_EQ(mv::HandOverSocketPath(dataDir() + "link/"), socket);
    EXPECT_EQ(mv::HandOverSocketPath(dataDir() + "real/../real"), socket);
    EXPECT_NE(mv::HandOverSocketPath(dataDir()), socket);
    EXPECT_EQ(mv::CanonicalFolder(dataDir() + "link/"), mv::CanonicalFolder(dataDir() + "real"));

    // USER is cleared only after the first path was computed, so equal results show the name
    // ignores it.
    qunsetenv("USER");
    EXPECT_EQ(mv::HandOverSocketPath(dataDir() + "real"), socket) << "the user's name plays no part";
    struct stat st {};
    // lstat does not follow a final symlink, so S_ISDIR proves the socket's parent is a real
    // directory. The mask 077 checks that no group or other permission bits are set.
    ASSERT_EQ(::lstat(QFile::encodeName(QFileInfo(socket).path()).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u) << "nobody else may enter the socket's folder";
    EXPECT_EQ(st.st_uid, ::geteuid());
}

// Three folders that cannot hold a lock are tried: a regular file, a symlink whose target does not
// exist, and a path that was never made. Each claim must end as Unlockable, never as Owner.
TEST_F(SingleInstanceTest, AFolderThatCannotHoldALockIsOwnedByNobody) {
    QFile file(dataDir() + "a-file");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::link(dataDir() + "nowhere", dataDir() + "dangling"));
    for (const QString& folder : {dataDir() + "a-file", dataDir() + "dangling", dataDir() + "missing"}) {
        SCOPED_TRACE(folder.toStdString());
        mv::SingleInstance instance;
        EXPECT_EQ(instance.Claim(folder, 100), FolderClaim::Unlockable);
    }
}

// ---- real processes ----

struct Probe {
    // A probe names the folder its process claims and the environment edits applied to that
    // process.
    Probe(QString f, QStringList env = {}) : folder(std::move(f)), environmentChanges(std::move(env)) {}
    QString folder;
    QStringList environmentChanges;  // "NAME=value" sets, "NAME" unsets
};

struct ProbeResult {
    QString claim;
    // This stays -1 when a probe printed no "received N" line. An owner that reports no count
    // therefore fails the received check in ExpectOneOwner, where the expected count is at least
    // 1.
    int received = -1;
};

// Starts the probes, lets them claim at the same instant once every one is
// ready (a slow start must not miss the race), and returns what each said.
// The owner keeps the folder until every other probe has handed over, for
// `holdMs` at most.
std::vector<ProbeResult> Race(const std::vector<Probe>& probes, int holdMs = 8000) {
    // Every process is started before any is waited on, so their start-ups overlap.
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const Probe& p : probes) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(mvtest::EnvironmentWith(p.environmentChanges));
        process->start(MURVANE_INSTANCE_PROBE,
                       {p.folder, QString::number(holdMs), QString::number(probes.size() - 1)});
        processes.push_back(std::move(process));
    }
    for (auto& process : processes) {
        // These are EXPECT checks, so a probe that never says "ready" within 30 s fails the test,
        // but the race still goes ahead for the rest.
        EXPECT_TRUE(process->waitForReadyRead(30000));
        EXPECT_EQ(process->readLine().trimmed(), "ready");
    }
    for (auto& process : processes) process->write("go\n");
    // Every "go" line is queued before any is flushed, so the probes are released as close
    // together as the writes allow.
    for (auto& process : processes) EXPECT_TRUE(process->waitForBytesWritten(5000));  // QProcess buffers until asked
    std::vector<ProbeResult> results;
    for (auto& process : processes) {
        // The wait allows holdMs plus 10 s, because an owner may keep the folder for the full
        // holdMs. The output is split into non-empty Latin-1 lines.
        EXPECT_TRUE(process->waitForFinished(holdMs + 10000));
        const QStringList lines = QString::fromLatin1(process->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        ProbeResult r;
        // value(0) gives an empty string when a probe printed nothing, so a silent probe matches
        // no claim word. mid(9) skips the nine characters of "received ".
        r.claim = lines.value(0);
        if (lines.size() > 1 && lines[1].startsWith("received ")) r.received = lines[1].mid(9).toInt();
        results.push_back(r);
    }
    return results;
}

int Count(const std::vector<ProbeResult>& results, const QString& claim) {
    // Count gives the number of results whose first line equals the given claim word.
    return static_cast<int>(std::count_if(results.begin(), results.end(), [&](auto& r) { return r.claim == claim; }));
}

// Exactly one owner; every other start handed over to it (or, when it
// cannot be reached, ended without owning the folder).
void ExpectOneOwner(const std::vector<ProbeResult>& results, bool reachable = true) {
    // ASSERT stops here if there is not exactly one owner, because the remaining checks assume
    // one. When reachable, every other probe must say "handed-over", and the owner's count must
    // equal them. When unreachable, each other probe must say "held".
    ASSERT_EQ(Count(results, "owner"), 1);
    const int others = static_cast<int>(results.size()) - 1;
    if (reachable) {
        EXPECT_EQ(Count(results, "handed-over"), others);
        for (const ProbeResult& r : results) {
            if (r.claim == "owner") {
                EXPECT_EQ(r.received, others);
            }
        }
    } else {
        EXPECT_EQ(Count(results, "held"), others);
    }
}

TEST_F(SingleInstanceTest, TwoStartsAtTheSameInstantLeaveOneOwner) {
    // Twenty rounds give the race many chances to show two owners. After each round the lock file
    // must be gone, so the finished owner released it before the next round starts.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        ExpectOneOwner(Race({{dataDir()}, {dataDir()}}));
        EXPECT_FALSE(QFile::exists(dataDir() + mv::kFolderLockName));
    }
}

TEST_F(SingleInstanceTest, EveryWayOfNamingTheFolderAndEveryUserNameMeetsTheSameOwner) {
    QDir().mkpath(dataDir() + "data");
    ASSERT_TRUE(QFile::link(dataDir() + "data", dataDir() + "link"));
    const QString data = dataDir() + "data";
    const struct {
        const char* name;
        std::vector<Probe> probes;
    } cases[] = {
        {"through a symlink", {{data}, {dataDir() + "link/"}}},
        {"with a trailing slash and a dot", {{data}, {data + "/./"}}},
        {"USER unset", {{data}, {data, {"USER"}}}},
        {"USER of someone else", {{data, {"USER=alice"}}, {data, {"USER=bob"}}}},
        {"HOME elsewhere and USER unset", {{data}, {data, {"HOME=/nonexistent", "USER"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case names the same folder differently, or changes USER and HOME, for its two
        // probes. Both must still meet one owner and hand over to it.
        ExpectOneOwner(Race(c.probes));
    }
}

TEST_F(SingleInstanceTest, AnotherFileAtTheSocketsPlaceNeitherStopsNorDoublesTheProgram) {
    const QString socket = mv::HandOverSocketPath(dataDir());
    {
        // A regular file put where the socket goes is removed by the owner. The race must then
        // give one owner with one hand-over.
        SCOPED_TRACE("a plain file is cleared by the owner");
        QFile squatter(socket);
        ASSERT_TRUE(squatter.open(QIODevice::WriteOnly));
        squatter.close();
        ExpectOneOwner(Race({{dataDir()}, {dataDir()}}));
    }
    {
        SCOPED_TRACE("a folder cannot be cleared: later starts end without owning");
        ASSERT_TRUE(QDir().mkpath(socket));
        // A directory at the socket's place cannot be removed, so the other probe cannot reach the
        // owner and reports "held". The hold drops to 4000 ms because no hand-over ever ends the
        // owner's wait early. The directory is removed afterwards so later tests start clean.
        ExpectOneOwner(Race({{dataDir()}, {dataDir()}}, 4000), false);
        QDir(socket).removeRecursively();
    }
}

TEST_F(SingleInstanceTest, AKilledOwnerLeavesNothingThatStopsTheNextStart) {
    QProcess owner;
    // A single probe with a 60000 ms hold and no count of others claims the folder alone.
    owner.start(MURVANE_INSTANCE_PROBE, {dataDir(), "60000"});
    ASSERT_TRUE(owner.waitForReadyRead(30000));
    ASSERT_EQ(owner.readLine().trimmed(), "ready");
    owner.write("go\n");
    ASSERT_TRUE(owner.waitForBytesWritten(5000));
    ASSERT_TRUE(owner.waitForReadyRead(30000));
    ASSERT_EQ(owner.readLine().trimmed(), "owner");
    // kill sends SIGKILL on Unix, so the owner runs no clean-up. That is why its lock and socket
    // are expected to remain.
    owner.kill();
    owner.waitForFinished();
    EXPECT_TRUE(QFile::exists(dataDir() + mv::kFolderLockName)) << "the killed owner's lock stays behind";
    EXPECT_TRUE(QFile::exists(mv::HandOverSocketPath(dataDir()))) << "and so does its socket";

    // A new race on the leftovers must still give one owner and a working hand-over, so a stale
    // lock and socket must not block a later start.
    ExpectOneOwner(Race({{dataDir()}, {dataDir()}}));
}

}  // namespace
