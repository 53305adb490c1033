#include "base/ModuleSet.h"

#include <QCoreApplication>

namespace mv {

ModuleSet::~ModuleSet() {
    if (!QCoreApplication::instance()) {
        // The process is ending: windows cannot be deleted without their
        // application. The modules are kept as they are, still reachable, so
        // the end of the process finds no lost memory.
        static auto* const leftAlone = new std::vector<Entry>;
        for (Entry& e : entries_) leftAlone->push_back(std::move(e));
        entries_.clear();
        return;
    }
    while (!entries_.empty()) entries_.pop_back();
}

}  // namespace mv
