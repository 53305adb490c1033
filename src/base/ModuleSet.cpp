#include "base/ModuleSet.h"

#include <QCoreApplication>

namespace mv {

ModuleSet::~ModuleSet() {
    if (!QCoreApplication::instance()) {
        // The process is ending: windows cannot be deleted without their application.
        for (Entry& e : entries_) (void)e.object.release();
        return;
    }
    while (!entries_.empty()) entries_.pop_back();
}

}  // namespace mv
