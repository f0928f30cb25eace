#include "platform/db/DemoFolderDisk.h"

#include "platform/db/DbRefusal.h"
#include "platform/db/FolderJudgement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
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

DeviceNodeReader &nodeReader()
{
    static DeviceNodeReader reader;
    return reader;
}

BlockDeviceReader &blockDeviceReader()
{
    static BlockDeviceReader reader;
    return reader;
}

ReadOnlyFileSystemReader &readOnlyReader()
{
    static ReadOnlyFileSystemReader reader;
    return reader;
}

LoopImageReader &loopImageReader()
{
    static LoopImageReader reader;
    return reader;
}

FileSystemDevicesReader &devicesReader()
{
    static FileSystemDevicesReader reader;
    return reader;
}

// Whether a test answers for the mount table or for where folders lie: the
// devices it names are its own, not this computer's.
bool testAnswersForMounts()
{
    return bool(probeOverride()) || bool(systemCalls().mountTable);
}

// Whether a test answers for the block devices or the loop devices: the
// devices it names are its own, and the system is not asked more of them.
bool testAnswersForDevices()
{
    return testAnswersForMounts() || bool(backingFileReader()) || bool(blockDeviceReader()) || bool(nodeReader());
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
    // Where the kernel's type stands, so does its device: the table's line
    // is not the file system's.
    if (listed.isEmpty() || (folders::keepsFilesElsewhere(kernelName) && !folders::keepsFilesElsewhere(listed))
        || (kernelName == QLatin1String("fuse") && !folders::isUserSpaceType(listed)))
        disk = FolderDisk{kernelName, QString(), disk.mountPoint, device};
    return disk;
}

std::optional<QString> systemDeviceNodeNumber(const QByteArray &path)
{
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !S_ISBLK(st.st_mode))
        return std::nullopt;
    return QStringLiteral("%1:%2").arg(major(st.st_rdev)).arg(minor(st.st_rdev));
}

// The device number a device's folder under /sys tells ("7:0\n").
std::optional<QString> numberInFolder(const QString &folder)
{
    QFile dev(folder + QStringLiteral("/dev"));
    if (!dev.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString number = QString::fromLatin1(dev.readAll()).trimmed();
    return number.isEmpty() ? std::nullopt : std::optional<QString>(number);
}

std::optional<BlockDeviceTold> systemBlockDevice(const QString &number)
{
    // /sys/dev/block/7:0 is a link to the device's folder; a partition's
    // folder lies in its whole device's, which holds the slaves.
    const QString real = QFileInfo(QStringLiteral("/sys/dev/block/") + number).canonicalFilePath();
    if (real.isEmpty())
        return std::nullopt;
    BlockDeviceTold told;
    told.name = QFileInfo(real).fileName();
    const bool partition = QFileInfo::exists(real + QStringLiteral("/partition"));
    const QString whole = partition ? QFileInfo(real).path() : real;
    told.whole = QFileInfo(whole).fileName();
    const QDir slaves(whole + QStringLiteral("/slaves"));
    for (const QString &slave : slaves.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        // One that does not tell its number is kept unnamed: it cannot be
        // judged.
        told.under << numberInFolder(slaves.filePath(slave)).value_or(QString());
    }
    return told;
}

std::optional<LoopImage> systemLoopImage(const QByteArray &loop)
{
    // Its node is the administrator's: an ordinary user may not open it.
    const int fd = ::open(("/dev/" + loop).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    loop_info64 info {};
    const bool read = ::fstat(fd, &st) == 0 && S_ISBLK(st.st_mode) && ::ioctl(fd, LOOP_GET_STATUS64, &info) == 0;
    ::close(fd);
    if (!read)
        return std::nullopt;
    const dev_t device = dev_t(info.lo_device);
    // The kernel keeps at most LO_NAME_SIZE - 1 bytes of the name: one of
    // that length may have been cut short.
    const char *const given = reinterpret_cast<const char *>(info.lo_file_name);
    const size_t length = ::strnlen(given, LO_NAME_SIZE);
    const QString name = length < LO_NAME_SIZE - 1 ? QFile::decodeName(QByteArray(given, qsizetype(length))) : QString();
    return LoopImage{QStringLiteral("%1:%2").arg(major(device)).arg(minor(device)), quint64(info.lo_inode), name};
}

// The numbers of the devices of a file system of several devices, as /sys
// tells them: each device's folder (a link to the block device's own) holds
// its number in "dev". The file system is the one one of whose devices has
// number.
std::optional<QStringList> systemFileSystemDevices(const QString &type, const QString &number)
{
    QString base, pattern, link;
    if (type == QLatin1String("btrfs")) {
        base = QStringLiteral("/sys/fs/btrfs");
        pattern = QStringLiteral("devices");
    } else if (type == QLatin1String("bcachefs")) {
        base = QStringLiteral("/sys/fs/bcachefs");
        link = QStringLiteral("/block");
    } else {
        return std::nullopt;
    }
    const QDir fileSystems(base);
    for (const QString &uuid : fileSystems.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir own(fileSystems.filePath(uuid));
        QStringList folders;
        if (!pattern.isEmpty()) {
            const QDir devices(own.filePath(pattern));
            for (const QString &device : devices.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
                folders << devices.filePath(device);
        } else {
            for (const QString &device : own.entryList({QStringLiteral("dev-*")}, QDir::Dirs | QDir::NoDotAndDotDot))
                folders << own.filePath(device) + link;
        }
        QStringList numbers;
        for (const QString &folder : std::as_const(folders))
            numbers << numberInFolder(folder).value_or(QString());
        if (numbers.contains(number))
            return numbers;
    }
    return std::nullopt;
}

std::optional<bool> systemReadOnly(const QByteArray &path)
{
    struct statvfs fs {};
    if (::statvfs(path.constData(), &fs) != 0)
        return std::nullopt;
    return (fs.f_flag & ST_RDONLY) != 0;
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

std::optional<QString> FolderLook::deviceNodeNumber(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (nodeReader())
        return nodeReader()(native);
#ifdef Q_OS_LINUX
    return systemDeviceNodeNumber(native);
#else
    return std::nullopt;
#endif
}

std::optional<BlockDeviceTold> FolderLook::blockDevice(const QString &number)
{
    if (blockDeviceReader())
        return blockDeviceReader()(number);
    if (testAnswersForMounts())
        return std::nullopt;
#ifdef Q_OS_LINUX
    return systemBlockDevice(number);
#else
    return std::nullopt;
#endif
}

std::optional<LoopImage> FolderLook::loopImage(const QString &loop)
{
    if (loopImageReader())
        return loopImageReader()(loop.toLatin1());
    if (testAnswersForDevices())
        return std::nullopt;
#ifdef Q_OS_LINUX
    return systemLoopImage(loop.toLatin1());
#else
    return std::nullopt;
#endif
}

std::optional<QStringList> FolderLook::fileSystemDevices(const QString &type, const QString &number)
{
    if (devicesReader())
        return devicesReader()(type, number);
    // A test's devices are its own: the file system has the one it was
    // mounted from, and the system is not asked of it.
    if (testAnswersForDevices())
        return QStringList{number};
#ifdef Q_OS_LINUX
    return systemFileSystemDevices(type, number);
#else
    return std::nullopt;
#endif
}

const std::optional<QByteArray> &FolderLook::mountTable()
{
    if (!m_mountTable) {
#ifdef Q_OS_LINUX
        const FolderDiskSystemCalls &calls = systemCalls();
        m_mountTable = calls.mountTable ? calls.mountTable() : systemMountTable();
#else
        m_mountTable = std::optional<QByteArray>();
#endif
    }
    return *m_mountTable;
}

std::vector<FolderDisk> FolderLook::disksOnPath(const QString &path)
{
    if (!probeOverride()) {
        QString real = QFileInfo(path).canonicalFilePath();
        if (real.isEmpty())
            real = QDir::cleanPath(path);
        const std::optional<QByteArray> &table = mountTable();
        if (table) {
            std::vector<FolderDisk> on = disksOnPathInMountTable(*table, real);
            if (!on.empty())
                return on;
        }
    }
    return {diskOf(path)};
}

std::vector<FolderDisk> FolderLook::disksOfDevice(const QString &number)
{
    if (probeOverride())
        return {};
    const std::optional<QByteArray> &table = mountTable();
    return table ? disksOfDeviceInMountTable(*table, number) : std::vector<FolderDisk>{};
}

QString FolderLook::deviceOfPath(const QString &path)
{
    if (probeOverride())
        return probeOverride()(nearestExisting(path)).device;
#ifdef Q_OS_LINUX
    QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty())
        return QString();
    const QByteArray native = QFile::encodeName(real);
    return systemCalls().device ? systemCalls().device(native) : systemDevice(native);
#else
    return QString();
#endif
}

std::optional<quint64> FolderLook::inodeOfPath(const QString &path)
{
#ifdef Q_OS_LINUX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return quint64(st.st_ino);
#else
    Q_UNUSED(path);
    return std::nullopt;
#endif
}

bool FolderLook::isNamespaceRoot(const FolderDisk &disk)
{
    if (disk.mountPoint != QLatin1String("/"))
        return false;
    if (probeOverride())
        return true;
    const std::optional<QByteArray> &table = mountTable();
    if (!table)
        return true;
    const std::vector<FolderDisk> atRoot = disksOnPathInMountTable(*table, QStringLiteral("/"));
    return !atRoot.empty() && atRoot.front().order == disk.order;
}

void setLoopImageReader(LoopImageReader reader)
{
    loopImageReader() = std::move(reader);
}

void setFileSystemDevicesReader(FileSystemDevicesReader reader)
{
    devicesReader() = std::move(reader);
}

void setDeviceNodeReader(DeviceNodeReader reader)
{
    nodeReader() = std::move(reader);
}

void setBlockDeviceReader(BlockDeviceReader reader)
{
    blockDeviceReader() = std::move(reader);
}

void setReadOnlyFileSystemReader(ReadOnlyFileSystemReader reader)
{
    readOnlyReader() = std::move(reader);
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
    return linuxFolderDisk(at, mountTable());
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
    QString folder = folders::described(disk);
    if (judged.by.fileSystem != disk.fileSystem || judged.by.source != disk.source
        || judged.by.mountPoint != disk.mountPoint)
        folder += QStringLiteral(" over %1").arg(folders::described(judged.by));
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

namespace {

// The file system that holds a demo file, as its words name it: " (/mnt,
// an ext4 file system)"; empty when the system does not say.
QString fileSystemNamed(const FolderDisk &disk)
{
    return disk.mountPoint.isEmpty() && disk.fileSystem.trimmed().isEmpty()
               ? QString()
               : QStringLiteral(" (%1)").arg(folders::described(disk));
}

} // namespace

QString readOnlyFileSystemText(const QString &path)
{
    const QString at = nearestExisting(path);
    if (at.isEmpty())
        return QString();
    const QByteArray native = QFile::encodeName(at);
    std::optional<bool> readOnly;
    if (readOnlyReader())
        readOnly = readOnlyReader()(native);
#ifdef Q_OS_LINUX
    else
        readOnly = systemReadOnly(native);
#endif
    if (!readOnly || !*readOnly)
        return QString();
    const FolderDisk disk = folderDiskOf(at);
    const QString where = fileSystemNamed(disk);
    // A kind made to be read only is never mounted read-write: the file
    // must lie elsewhere.
    const QString type = disk.fileSystem.trimmed().toLower();
    if (folders::readOnlyByKind(type))
        return QStringLiteral("The demo database %1 lies on a file system that can never be written%2: %3 %4 is made "
                              "to be read only, whatever way it is mounted, and no file on it can be written or made. "
                              "The program must write to the demo database (the station log, every save): copy it to "
                              "a folder on a writable disk of this computer and name the copy by demoFile= in the "
                              "connection settings.")
            .arg(QDir::toNativeSeparators(path), where, folders::articleFor(type), type);
    // Its rights are not what is wrong: no file there can be written, nor
    // made beside it.
    return QStringLiteral("The demo database %1 lies on a read-only file system%2: nothing can be written there, "
                          "whatever the file's rights. The program must write to it (the station log, every save): "
                          "mount that file system read-write (or name a demo file on a writable disk by demoFile= in "
                          "the connection settings).")
        .arg(QDir::toNativeSeparators(path), where);
}

QString emergencyReadOnlyText(const QString &path)
{
    const QString at = nearestExisting(path);
    if (at.isEmpty())
        return QString();
    // A file system the kernel turned read-only after an error on its disk
    // (ext4's errors=remount-ro) still says read-write to statvfs: only its
    // super options tell, and every write there fails as a disk I/O error.
    // Mounting it read-write again is not enough: its disk wants checking.
    const FolderDisk disk = folderDiskOf(at);
    if (!disk.options.split(QLatin1Char(',')).contains(QLatin1String("emergency_ro")))
        return QString();
    return QStringLiteral("The demo database %1 lies on a file system%2 that the system made read-only after an "
                          "error on its disk: nothing can be written there. The program must write to it (the "
                          "station log, every save): have that disk checked and its file system mounted again (or "
                          "name a demo file on another disk by demoFile= in the connection settings).")
        .arg(QDir::toNativeSeparators(path), fileSystemNamed(disk));
}

} // namespace db
