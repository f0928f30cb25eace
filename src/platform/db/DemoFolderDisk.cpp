#include "platform/db/DemoFolderDisk.h"

#include "platform/db/DbError.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace db {

namespace {

FolderDiskProbe &probeOverride()
{
    static FolderDiskProbe probe;
    return probe;
}

// The path itself when it is there, else the nearest folder above it that is.
QString nearestExisting(const QString &path)
{
    QFileInfo at(QFileInfo(path).absoluteFilePath());
    while (!at.exists()) {
        const QString up = at.absolutePath();
        if (up == at.absoluteFilePath())
            return QString();
        at = QFileInfo(up);
    }
    return at.absoluteFilePath();
}

// Kernel and user-space file systems whose files lie on another computer's
// disk (or on a disk several computers share), by type; a user-space one by
// the name after "fuse.".
const QSet<QString> &networkTypes()
{
    static const QSet<QString> types = {
        QStringLiteral("nfs"),       QStringLiteral("nfs4"),      QStringLiteral("cifs"),
        QStringLiteral("smb"),       QStringLiteral("smb2"),      QStringLiteral("smb3"),
        QStringLiteral("smbfs"),     QStringLiteral("ncpfs"),     QStringLiteral("ncp"),
        QStringLiteral("afs"),       QStringLiteral("coda"),      QStringLiteral("ceph"),
        QStringLiteral("glusterfs"), QStringLiteral("lustre"),    QStringLiteral("gpfs"),
        QStringLiteral("beegfs"),    QStringLiteral("ocfs2"),     QStringLiteral("gfs2"),
        QStringLiteral("orangefs"),  QStringLiteral("pvfs2"),     QStringLiteral("davfs"),
        QStringLiteral("webdav"),    QStringLiteral("sshfs"),     QStringLiteral("s3fs"),
        QStringLiteral("rclone"),    QStringLiteral("curlftpfs"), QStringLiteral("ftpfs"),
        QStringLiteral("gcsfuse"),   QStringLiteral("goofys"),    QStringLiteral("ceph-fuse"),
        QStringLiteral("juicefs"),   QStringLiteral("smbnetfs"),  QStringLiteral("afpfs"),
        QStringLiteral("afpfs-ng"),  QStringLiteral("nfs-ganesha"), QStringLiteral("webdavfs"),
    };
    return types;
}

} // namespace

void setFolderDiskProbe(FolderDiskProbe probe)
{
    probeOverride() = std::move(probe);
}

FolderDisk folderDiskOf(const QString &path)
{
    const QString at = nearestExisting(path);
    if (probeOverride())
        return probeOverride()(at);
    FolderDisk disk;
    if (at.isEmpty())
        return disk;
    const QStorageInfo storage(at);
    if (!storage.isValid())
        return disk;
    disk.fileSystem = QString::fromUtf8(storage.fileSystemType());
    disk.source = QString::fromUtf8(storage.device());
    disk.mountPoint = storage.rootPath();
#ifdef Q_OS_WIN
    // A mapped network drive answers with the share's own file system name;
    // the drive's kind says it is remote.
    const QString root = QDir::toNativeSeparators(storage.rootPath());
    if (root.startsWith(QLatin1String("\\\\"))
        || GetDriveTypeW(reinterpret_cast<const wchar_t *>(root.utf16())) == DRIVE_REMOTE)
        disk.fileSystem = QStringLiteral("smb");
#endif
    return disk;
}

bool isNetworkFileSystem(const FolderDisk &disk, const QString &path)
{
    const QString type = disk.fileSystem.trimmed().toLower();
    if (type.isEmpty())
        return false;
    if (networkTypes().contains(type))
        return true;
    const bool userSpace = type == QLatin1String("fuse") || type == QLatin1String("fuseblk")
                           || type.startsWith(QLatin1String("fuse."));
    if (!userSpace)
        return false;
    if (type.startsWith(QLatin1String("fuse.")) && networkTypes().contains(type.mid(5)))
        return true;
    // Mounted from another computer, whatever the file system calls itself:
    // "user@host:/folder", "host:/export", "//host/share".
    static const QRegularExpression remoteSource(QStringLiteral(R"(^(//[^/]|[^/\s:]+:))"));
    if (remoteSource.match(disk.source.trimmed()).hasMatch())
        return true;
    // A desktop's user-space mount of its remote places, one folder each.
    static const QRegularExpression remotePlace(
        QStringLiteral(R"((^|/)(sftp|smb-share|dav|davs|ftp|ftps|afp-volume|nfs):[^/]*host=|(^|/)smb-share:server=)"));
    return remotePlace.match(QDir::fromNativeSeparators(path)).hasMatch();
}

QString networkFolderRefusalText(const QString &path, bool named, const QString &settingsFile)
{
    const FolderDisk disk = folderDiskOf(path);
    if (!isNetworkFileSystem(disk, QFileInfo(path).absoluteFilePath()))
        return QString();
    const QString file = QDir::toNativeSeparators(path);
    const QString settings = settingsFile.isEmpty()
                                 ? QStringLiteral("the connection settings")
                                 : QStringLiteral("the connection settings (%1)").arg(QDir::toNativeSeparators(settingsFile));
    const QString where = named ? QStringLiteral("The demo database %1 named by demoFile in %2").arg(file, settings)
                                : QStringLiteral("The demo database %1").arg(file);
    const QString folder = disk.mountPoint.isEmpty() ? QString()
                                                     : QStringLiteral(" (%1, a %2 file system)")
                                                           .arg(QDir::toNativeSeparators(disk.mountPoint), disk.fileSystem);
    const QString fix = named ? QStringLiteral("Name a file on this computer's own disk by demoFile= in those settings")
                              : QStringLiteral("Keep the demo database on this computer's own disk: name a file there by demoFile= "
                                               "in the [database] section of %1")
                                    .arg(settings);
    return QStringLiteral("%1 lies in a network folder%2. The demo database serves the programs of one computer, from "
                          "that computer's own disk: computers sharing it through a network folder lose saves without "
                          "a word. Nothing was opened or made. %3. For several computers to work on one database, "
                          "they share the hospital's SQL Server.")
        .arg(where, folder, fix);
}

void refuseDemoFileInNetworkFolder(const QString &path, bool named, const QString &settingsFile)
{
    // The words are whole: the sign-in screen shows them and writes them to
    // the program's log.
    const QString refusal = networkFolderRefusalText(path, named, settingsFile);
    if (!refusal.isEmpty())
        throw DbError(refusal);
}

} // namespace db
