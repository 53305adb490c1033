#pragma once
// Storage's questions, notices and progress window shown to the user: the
// system's message box and the progress window. Installed once at start-up
// into App().storageUi; without it storage stays silent and answers No.

#include <memory>

#include "storage/StorageUi.h"

namespace mv {

std::shared_ptr<StorageUi> MakeStorageDialogs();

}  // namespace mv
