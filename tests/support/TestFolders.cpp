/*
 * Settles the report folder: the environment's candidate if it holds reports, else the program's
 * parent.
 */
#include "support/TestFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace testsupport {

QString applicationFolder()
{
    const auto hasTemplates = [](const QString &folder) {
        // An empty path would mean the current folder to QDir, so it is refused first.
        return !folder.isEmpty() && QFileInfo(QDir(folder).filePath(QStringLiteral("reports"))).isDir();
    };
    const QString given = qEnvironmentVariable("NS_TEST_APPLICATION_FOLDER");
    if (hasTemplates(given))
        return QDir::cleanPath(given);
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
}

} // namespace testsupport
