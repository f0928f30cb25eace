#pragma once

#include "platform/db/ProcedureCatalog.h"

namespace hospitaldb {

// Adds the emulated procedures that are written in C++ because SQL cannot
// say what they do.
void registerNativeProcedures(db::ProcedureCatalog &catalog);

} // namespace hospitaldb
