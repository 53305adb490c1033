#pragma once
// A client of ours for the sync tests: a data folder of its own whose
// event.mvf the sync writes through a database turn on this thread, with
// the records read and changed as the editors do (recordsets, so the
// database's triggers see them).

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

#include "storage/Database.h"
#include "sync/Sync.h"

namespace mvtest {

class SyncClient {
public:
    QString Path() const { return dir_.path() + QStringLiteral("/event.mvf"); }
    std::unique_ptr<mv::Database> Open() const { return mv::OpenDatabaseFile(Path(), true); }
    // Runs each turn here; `before` (when set) hears the turn's number first.
    mv::DatabaseTurn Turn(std::function<void(int)> before = {}) const;
    mv::SyncReport Sync(const mv::SyncAccount& account, std::function<void(int)> before = {},
                        const std::atomic_bool* cancel = nullptr) const {
        return mv::Synchronise(account, Turn(std::move(before)), cancel);
    }

    // `count` events "<prefix> <n>" on successive days from 2026-01-01, and as many cards.
    void AddEvents(int count, const QString& prefix = QStringLiteral("Event")) const;
    void AddCards(int count, const QString& prefix = QStringLiteral("Card")) const;
    // "2026-01-01 09:30 <text>" of every event, and "<name> | <text>" of every card, sorted.
    QStringList Events() const;
    QStringList Cards() const;
    // Changes the text of the first event (card) whose text (name) is `was`.
    void EditEvent(const QString& was, const QString& text) const;
    void EditCard(const QString& was, const QString& text) const;
    void DeleteEvent(const QString& text) const;
    void DeleteCard(const QString& name) const;

private:
    QTemporaryDir dir_;
};

}  // namespace mvtest
