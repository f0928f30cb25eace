#pragma once

#include <QString>

namespace shell {

// The program's version as shown in the main window's caption: major.minor.patch.
QString programVersion();

} // namespace shell
