/*
 * Derives the report and resource folders from one base folder, worked out anew on each call, so a
 * changed override takes effect at once.
 */
#include "platform/app/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>

namespace app {

namespace {
QString &overriddenFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString applicationFolder()
{
    if (!overriddenFolder().isEmpty())
        return overriddenFolder();
    // applicationDirPath needs a live application object; before one exists the current directory
    // stands in.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void setApplicationFolder(const QString &folder)
{
    overriddenFolder() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString reportsFolder()
{
    return QDir(applicationFolder()).filePath(QStringLiteral("reports"));
}

QString resourcesFolder()
{
    return QDir(applicationFolder()).filePath(QStringLiteral("resources"));
}

QString hostName()
{
    return QSysInfo::machineHostName();
}

} // namespace app
