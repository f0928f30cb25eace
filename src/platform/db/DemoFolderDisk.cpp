#include "platform/db/DemoFolderDisk.h"

#include "platform/db/DbRefusal.h"
#include "platform/db/FolderJudgement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace db {

namespace {

FolderDiskProbe &probeOverride()
{
    static FolderDiskProbe probe;
    return probe;
}

FolderDiskSystemCalls &systemCalls()
{
    static FolderDiskSystemCalls calls;
    return calls;
}

ExtendedAttributeReader &attributeReader()
{
    static ExtendedAttributeReader reader;
    return reader;
}

LoopBackingFileReader &backingFileReader()
{
    static LoopBackingFileReader reader;
    return reader;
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

// A file system as the refusal names it: "/mnt/ward, a nfs4 file system".
QString describedDisk(const FolderDisk &disk)
{
    const QString type = disk.fileSystem.trimmed().isEmpty()
                             ? QStringLiteral("a file system the system does not name")
                             : QStringLiteral("a %1 file system").arg(disk.fileSystem.trimmed());
    return disk.mountPoint.isEmpty() ? type : QStringLiteral("%1, %2").arg(QDir::toNativeSeparators(disk.mountPoint), type);
}

#ifdef Q_OS_LINUX
QString systemDevice(const QByteArray &path)
{
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return QString();
    return QStringLiteral("%1:%2").arg(major(st.st_dev)).arg(minor(st.st_dev));
}

std::optional<quint64> systemFileSystemType(const QByteArray &path)
{
    struct statfs fs {};
    if (::statfs(path.constData(), &fs) != 0)
        return std::nullopt;
    // f_type is signed on some architectures: the magic is its low 32 bits.
    return quint64(quint32(fs.f_type));
}

std::optional<QByteArray> systemMountTable()
{
    const int fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray text(16384, Qt::Uninitialized);
    qsizetype size = 0;
    for (;;) {
        if (size == text.size())
            text.resize(text.size() * 2);
        const ssize_t got = ::read(fd, text.data() + size, size_t(text.size() - size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        size += got;
    }
    ::close(fd);
    text.truncate(size);
    return text;
}

// The file system on top at path, by the kernel's own answers for it: its
// device picks its entry of the mount table, and its type stands when the
// table cannot be read, or names a file system of this computer (or a
// kernel one) where the kernel names one that lies elsewhere (or a
// user-space one).
FolderDisk linuxFolderDisk(const QString &at, const std::optional<QByteArray> &table)
{
    QString path = QFileInfo(at).canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(at);
    const QByteArray native = QFile::encodeName(path);
    const FolderDiskSystemCalls &calls = systemCalls();
    const QString device = calls.device ? calls.device(native) : systemDevice(native);
    const std::optional<quint64> magic = calls.fileSystemType ? calls.fileSystemType(native) : systemFileSystemType(native);
    const QString kernelName = magic ? folders::kernelTypeName(*magic) : QString();

    FolderDisk disk;
    if (table)
        disk = folderDiskInMountTable(*table, device, path);
    const QString listed = disk.fileSystem.trimmed().toLower();
    if (listed.isEmpty() || (folders::keepsFilesElsewhere(kernelName) && !folders::keepsFilesElsewhere(listed))
        || (kernelName == QLatin1String("fuse") && !folders::isUserSpaceType(listed)))
        disk = FolderDisk{kernelName, QString(), disk.mountPoint};
    return disk;
}

std::optional<QByteArray> systemExtendedAttribute(const QByteArray &path, const QByteArray &name)
{
    QByteArray value(4096, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::getxattr(path.constData(), name.constData(), value.data(), size_t(value.size()));
        if (got >= 0) {
            value.truncate(got);
            return value;
        }
        if (errno != ERANGE || value.size() >= (1 << 20))
            return std::nullopt;
        value.resize(value.size() * 4);
    }
}
#endif

} // namespace

std::optional<QByteArray> FolderLook::extendedAttribute(const QString &path, const QByteArray &name)
{
    const QByteArray native = QFile::encodeName(path);
    if (attributeReader())
        return attributeReader()(native, name);
#ifdef Q_OS_LINUX
    return systemExtendedAttribute(native, name);
#else
    return std::nullopt;
#endif
}

std::optional<QString> FolderLook::loopBackingFile(const QString &loop)
{
    const QByteArray name = loop.toLatin1();
    std::optional<QByteArray> text;
    if (backingFileReader()) {
        text = backingFileReader()(name);
    } else {
#ifdef Q_OS_LINUX
        QFile told(QStringLiteral("/sys/block/%1/loop/backing_file").arg(loop));
        if (told.open(QIODevice::ReadOnly))
            text = told.readAll();
#endif
    }
    // One line, the file's name as the kernel spells it.
    if (!text)
        return std::nullopt;
    if (text->endsWith('\n'))
        text->chop(1);
    if (text->isEmpty())
        return std::nullopt;
    return QFile::decodeName(*text);
}

void setFolderDiskProbe(FolderDiskProbe probe)
{
    probeOverride() = std::move(probe);
}

void setFolderDiskSystemCalls(FolderDiskSystemCalls calls)
{
    systemCalls() = std::move(calls);
}

void setExtendedAttributeReader(ExtendedAttributeReader reader)
{
    attributeReader() = std::move(reader);
}

void setLoopBackingFileReader(LoopBackingFileReader reader)
{
    backingFileReader() = std::move(reader);
}

FolderDisk folderDiskOf(const QString &path)
{
    FolderLook look;
    return look.diskOf(path);
}

FolderDisk FolderLook::diskOf(const QString &path)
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
    if (!m_mountTable) {
        const FolderDiskSystemCalls &calls = systemCalls();
        m_mountTable = calls.mountTable ? calls.mountTable() : systemMountTable();
    }
    return linuxFolderDisk(at, *m_mountTable);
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

bool isNetworkFileSystem(const FolderDisk &disk, const QString & /*path*/)
{
    FolderLook look;
    return folders::judge(disk, look).verdict != FolderVerdict::OwnDisk;
}

FolderVerdict folderVerdictOf(const QString &path, FolderLook *look)
{
    FolderLook own;
    FolderLook &used = look ? *look : own;
    return folders::judge(used.diskOf(path), used).verdict;
}

QString networkFolderRefusalText(const QString &path, bool named, const QString &settingsFile, FolderLook *look)
{
    FolderLook own;
    FolderLook &used = look ? *look : own;
    const FolderDisk disk = used.diskOf(path);
    const folders::Judgement judged = folders::judge(disk, used);
    if (judged.verdict == FolderVerdict::OwnDisk)
        return QString();
    const QString file = QDir::toNativeSeparators(path);
    const QString settings = settingsFile.isEmpty()
                                 ? QStringLiteral("the connection settings")
                                 : QStringLiteral("the connection settings (%1)").arg(QDir::toNativeSeparators(settingsFile));
    const QString where = named ? QStringLiteral("The demo database %1 named by demoFile in %2").arg(file, settings)
                                : QStringLiteral("The demo database %1").arg(file);
    // A file system over folders of another one names both.
    QString folder = describedDisk(disk);
    if (judged.by.fileSystem != disk.fileSystem || judged.by.source != disk.source
        || judged.by.mountPoint != disk.mountPoint)
        folder += QStringLiteral(" over %1").arg(describedDisk(judged.by));
    const QString lies = judged.verdict == FolderVerdict::Network
                             ? QStringLiteral("lies in a network folder (%1)").arg(folder)
                             : QStringLiteral("lies in a folder (%1) that the program cannot tell is on this computer's "
                                              "own disk")
                                   .arg(folder);
    // Followed to the letter, the advice signs in: the file named must be
    // there, and an empty one is made into a new demo database.
    const QString fix = named ? QStringLiteral("Name a file on this computer's own disk by demoFile= in those settings, "
                                               "and make it there as an empty file before you sign in again: an empty "
                                               "file is made into a new demo database")
                              : QStringLiteral("Keep the demo database on this computer's own disk: make an empty file "
                                               "there, name it by demoFile= in the [database] section of %1, and sign "
                                               "in again: an empty file is made into a new demo database")
                                    .arg(settings);
    // What was not made is named: the program's own log may well be written
    // in the same folder.
    const QString why = judged.reason.isEmpty() ? QString() : QLatin1Char(' ') + judged.reason;
    return QStringLiteral("%1 %2.%3 The demo database serves the programs of one computer, from that computer's own "
                          "disk: computers sharing it through a network folder lose saves without a word. The demo "
                          "database was neither opened nor made, and no journal file was made beside it. %4. For "
                          "several computers to work on one database, they share the hospital's SQL Server.")
        .arg(where, lies, why, fix);
}

void refuseDemoFileInNetworkFolder(const QString &path, bool named, const QString &settingsFile, FolderLook *look)
{
    // The words are whole: the sign-in screen shows them and writes them to
    // the program's log.
    const QString refusal = networkFolderRefusalText(path, named, settingsFile, look);
    if (!refusal.isEmpty())
        throw DbRefusal(refusal);
}

} // namespace db
