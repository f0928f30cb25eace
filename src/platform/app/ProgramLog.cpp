/*
 * Appends timestamped entries to a log file, opening and closing it on each call. One mutex guards
 * both the overriding path and the write, so threads of this process do not mix their entries.
 */
#include "platform/app/ProgramLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QtDebug>

namespace app {

namespace {
QMutex &logMutex()
{
    static QMutex mutex;
    return mutex;
}
QString &overriddenPath()
{
    static QString path;
    return path;
}
} // namespace

QString programLogPath()
{
    QMutexLocker lock(&logMutex());
    if (!overriddenPath().isEmpty())
        return overriddenPath();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("nursing-station.log"));
}

void setProgramLogPath(const QString &path)
{
    QMutexLocker lock(&logMutex());
    overriddenPath() = path;
}

void programLog(const QString &line)
{
    // The path is read before the lock below is taken: programLogPath locks the same non-recursive
    // mutex and would deadlock inside it.
    const QString path = programLogPath();
    QString text = line;
    // CRLF is replaced first, or one break would become two. A text of a, CRLF, b ends as a, then
    // b on its own line after four spaces.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\n    "));
    const QString entry = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                          + QLatin1Char(' ') + text + QLatin1Char('\n');

    QMutexLocker lock(&logMutex());
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)
        || file.write(entry.toUtf8()) < 0) {
        qWarning().noquote() << "programLog: cannot write" << path << "-" << entry.trimmed();
    }
}

} // namespace app
