#include "platform/db/DemoFolderDisk.h"

#include "platform/db/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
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
        // A desktop's user-space mount of its remote places: every folder
        // under it is a place on another computer, a service or a device.
        QStringLiteral("gvfsd-fuse"), QStringLiteral("kio-fuse"),
    };
    return types;
}

// A mount table's text unescaped: blanks, tabs, newlines and backslashes in
// folder names and sources are written as octal escapes ("\040").
QString unescapedMountField(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = true;
            for (const char d : digits)
                ok = ok && d >= '0' && d <= '7';
            if (ok) {
                out.append(char(digits.toInt(nullptr, 8)));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QString::fromUtf8(out);
}

// Whether the folder mountPoint holds the absolute path.
bool holds(const QString &mountPoint, const QString &path)
{
    if (mountPoint == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == mountPoint || (path.startsWith(mountPoint) && path.at(mountPoint.size()) == QLatin1Char('/'));
}

#ifdef Q_OS_LINUX
// The kernel's own name for the file system that holds a path, by its
// statfs type, for the kinds whose files lie elsewhere ("fuse": a user-space
// one, which the mount table names); empty for the others.
QString kernelFileSystemName(unsigned long type)
{
    switch (type) {
    case 0x6969: return QStringLiteral("nfs");
    case 0x517B: return QStringLiteral("smb");
    case 0xFF534D42: return QStringLiteral("cifs");
    case 0xFE534D42: return QStringLiteral("smb3");
    case 0x5346414F:
    case 0x6B414653: return QStringLiteral("afs");
    case 0x73757245: return QStringLiteral("coda");
    case 0x564C: return QStringLiteral("ncpfs");
    case 0x00C36400: return QStringLiteral("ceph");
    case 0x01161970: return QStringLiteral("gfs2");
    case 0x7461636F: return QStringLiteral("ocfs2");
    case 0x65735546: return QStringLiteral("fuse");
    default: return QString();
    }
}

// The file system on top at path, by the kernel's own answers for it: its
// device picks its entry of the mount table, and its type stands when the
// table cannot be read or names a file system of this computer where the
// kernel names one that lies elsewhere.
FolderDisk linuxFolderDisk(const QString &at)
{
    QString path = QFileInfo(at).canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(at);
    const QByteArray native = QFile::encodeName(path);
    QString device;
    struct stat st {};
    if (::stat(native.constData(), &st) == 0)
        device = QStringLiteral("%1:%2").arg(major(st.st_dev)).arg(minor(st.st_dev));
    QString kernelName;
    struct statfs fs {};
    if (::statfs(native.constData(), &fs) == 0)
        kernelName = kernelFileSystemName(static_cast<unsigned long>(fs.f_type));

    FolderDisk disk;
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (table.open(QIODevice::ReadOnly))
        disk = folderDiskInMountTable(table.readAll(), device, path);
    if (!kernelName.isEmpty() && kernelName != QLatin1String("fuse") && !isNetworkFileSystem(disk))
        disk = FolderDisk{kernelName, QString(), disk.mountPoint};
    else if (disk.fileSystem.isEmpty())
        disk.fileSystem = kernelName;
    return disk;
}
#endif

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
#ifdef Q_OS_LINUX
    // The mount table lists every file system mounted at a folder, the
    // covered ones too; the kernel's device for the path says which one
    // holds its files.
    return linuxFolderDisk(at);
#else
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
#endif
}

FolderDisk folderDiskInMountTable(const QByteArray &mountInfo, const QString &device, const QString &path)
{
    // Each line: id, parent id, major:minor, root, mount point, options,
    // optional fields, "-", type, source, super options.
    FolderDisk ofDevice;
    FolderDisk nearest;
    for (const QByteArray &line : mountInfo.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf(QByteArray("-"), 6);
        if (fields.size() < 6 || dash < 0 || dash + 2 >= fields.size())
            continue;
        const FolderDisk entry{unescapedMountField(fields[dash + 1]), unescapedMountField(fields[dash + 2]),
                               unescapedMountField(fields[4])};
        if (!holds(entry.mountPoint, path))
            continue;
        // Of equal folders the later line, mounted over the earlier one.
        if (entry.mountPoint.size() >= nearest.mountPoint.size())
            nearest = entry;
        if (!device.isEmpty() && QString::fromLatin1(fields[2]) == device
            && entry.mountPoint.size() >= ofDevice.mountPoint.size())
            ofDevice = entry;
    }
    return ofDevice.mountPoint.isEmpty() ? nearest : ofDevice;
}

bool isNetworkFileSystem(const FolderDisk &disk, const QString & /*path*/)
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
    // "//host/share", "scheme://host/...", "user@host:folder", "host:/export"
    // (a host may be "[ipv6]"). A local one is mounted from a device, its
    // folders ("/mnt/a:/mnt/b") or a name, which may hold a colon
    // ("pool:main") but names no host.
    static const QRegularExpression remoteSource(
        QStringLiteral(R"(^(//[^/\s]+/|\\\\[^\\\s]+\\|[a-z][a-z0-9+.-]*://[^/\s]|[^/\s@:]+@(\[[^\]\s]+\]|[^/\s:\[]+):|(\[[^\]\s]+\]|[^/\s:@\[]+):/))"),
        QRegularExpression::CaseInsensitiveOption);
    return remoteSource.match(disk.source.trimmed()).hasMatch();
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
