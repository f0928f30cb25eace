/*
 * Gives the program's version from NS_VERSION, which must be a string literal.
 */
#include "shell/Version.h"

#include "version.h"

namespace shell {

QString programVersion()
{
    return QStringLiteral(NS_VERSION);
}

} // namespace shell
