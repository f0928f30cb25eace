/*
 * Tells whether a report's target path is one of the program's own files, and words the refusal.
 * ownFiles rebuilds the list on each call from the current session, and ownFileRefusal compares
 * the path with each entry until one matches. Printing to a PDF file and savePdf both ask here
 * before they open the file for writing.
 */
#include "shell/report/ProgramFiles.h"

#include "platform/app/ProgramLog.h"
#include "platform/db/DbError.h"
#include "platform/db/DemoConnection.h"
#include "platform/ui/FileDialogs.h"
#include "shell/Session.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

namespace report {

namespace {

struct OwnFile {
    QString path;
    QString database;  // for a file beside the database: the database file
    enum Kind { Database, BesideDatabase, Settings, Log } kind;
};

// Without a session only the default settings path and the log are listed. A connection that is
// not a DemoConnection adds no database path of its own.
QList<OwnFile> ownFiles()
{
    QStringList databases;
    QString settings = ConnectionSettings::defaultPath();
    if (gSession) {
        settings = gSession->settingsFile();
        try {
            if (const auto *demo = dynamic_cast<const db::DemoConnection *>(&gSession->sqlConnection()))
                databases << demo->databaseName();
        } catch (const db::DbError &) {
            // Not connected: the settings still name the file.
        }
        // The configured file can differ from the connected one, so both are listed. When they are
        // the same, the duplicate does no harm, because the first match decides.
        if (gSession->settings().backend == ConnectionSettings::Backend::Demo)
            databases << QDir::current().absoluteFilePath(gSession->settings().effectiveDemoFile());
    }
    QList<OwnFile> files;
    for (const QString &database : std::as_const(databases)) {
        files.append({database, QString(), OwnFile::Database});
        // The engine's write-ahead log, its shared-memory index (where the
        // locks of every program on the file are kept) and its rollback
        // journal.
        for (const char *ending : {"-wal", "-shm", "-journal"})
            files.append({database + QLatin1String(ending), database, OwnFile::BesideDatabase});
    }
    files.append({settings, QString(), OwnFile::Settings});
    files.append({app::programLogPath(), QString(), OwnFile::Log});
    return files;
}

} // namespace

QString ownFileRefusal(const QString &path)
{
    for (const OwnFile &own : ownFiles()) {
        // Compares the files rather than the spelling of the paths; the message still shows the
        // path as it was given.
        if (!ui::namesSameFile(path, own.path))
            continue;
        const QString shown = QDir::toNativeSeparators(path);
        QString what;
        switch (own.kind) {
        case OwnFile::Database:
            what = QStringLiteral("%1 is the program's own database file, which holds the ward's records.").arg(shown);
            break;
        case OwnFile::BesideDatabase:
            what = QStringLiteral("%1 belongs to the program's own database file %2: it holds the latest saves.")
                       .arg(shown, QDir::toNativeSeparators(own.database));
            break;
        case OwnFile::Settings:
            what = QStringLiteral("%1 is the program's connection settings file.").arg(shown);
            break;
        case OwnFile::Log:
            what = QStringLiteral("%1 is the program's own log file.").arg(shown);
            break;
        }
        return what + QStringLiteral(" The report was not written there. Please choose another name for the report.");
    }
    return QString();
}

} // namespace report
