#include "platform/db/FolderJudgement.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace db::folders {

namespace {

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
        QStringLiteral("mfs"),       QStringLiteral("moosefs"),   QStringLiteral("lizardfs"),
        QStringLiteral("seaweedfs"), QStringLiteral("weed"),      QStringLiteral("blobfuse"),
        QStringLiteral("blobfuse2"), QStringLiteral("geesefs"),   QStringLiteral("mount-s3"),
        QStringLiteral("ossfs"),     QStringLiteral("onedriver"), QStringLiteral("google-drive-ocamlfuse"),
        // A virtual machine's view of its host's folders, which the host
        // and other machines use too.
        QStringLiteral("9p"),        QStringLiteral("v9fs"),      QStringLiteral("virtiofs"),
        QStringLiteral("vboxsf"),    QStringLiteral("vmhgfs"),    QStringLiteral("vmhgfs-fuse"),
        QStringLiteral("prl_fs"),
        // A desktop's user-space mount of its remote places: every folder
        // under it is a place on another computer, a service or a device.
        QStringLiteral("gvfsd-fuse"), QStringLiteral("kio-fuse"),
    };
    return types;
}

// Kernel file systems that keep their files on this computer's own block
// devices or in its memory, by type as Linux, Windows, macOS and the BSDs
// name them. A pool's or a subvolume's name stands as the source of zfs and
// btrfs; overlay's layers are folders of this computer.
const QSet<QString> &localTypes()
{
    static const QSet<QString> types = {
        // Linux
        QStringLiteral("ext2"),     QStringLiteral("ext3"),     QStringLiteral("ext4"),
        QStringLiteral("ext4dev"),  QStringLiteral("xfs"),      QStringLiteral("btrfs"),
        QStringLiteral("f2fs"),     QStringLiteral("jfs"),      QStringLiteral("reiserfs"),
        QStringLiteral("nilfs2"),   QStringLiteral("bcachefs"), QStringLiteral("vfat"),
        QStringLiteral("msdos"),    QStringLiteral("exfat"),    QStringLiteral("ntfs"),
        QStringLiteral("ntfs3"),    QStringLiteral("hfs"),      QStringLiteral("hfsplus"),
        QStringLiteral("iso9660"),  QStringLiteral("udf"),      QStringLiteral("squashfs"),
        QStringLiteral("erofs"),    QStringLiteral("minix"),    QStringLiteral("zfs"),
        QStringLiteral("tmpfs"),    QStringLiteral("ramfs"),    QStringLiteral("overlay"),
        QStringLiteral("zonefs"),
        // Windows (a mapped network drive is said as "smb")
        QStringLiteral("refs"),     QStringLiteral("fat"),      QStringLiteral("fat32"),
        QStringLiteral("cdfs"),
        // macOS and the BSDs
        QStringLiteral("apfs"),     QStringLiteral("ufs"),      QStringLiteral("ffs"),
    };
    return types;
}

// How a file system over folders finds the folders it keeps its files in,
// by its type.
enum class Under {
    SourceFolder,       // the folder its source names ("cryfs@/folder" for cryfs)
    SourceFileOrDevice, // a device, or an image file in a folder
    ControlFile,        // its branches, told by its control file (mergerfs)
};

const QHash<QString, Under> &kindsOverFolders()
{
    static const QHash<QString, Under> kinds = {
        {QStringLiteral("fuse.bindfs"), Under::SourceFolder},
        {QStringLiteral("fuse.gocryptfs"), Under::SourceFolder},
        {QStringLiteral("fuse.cryfs"), Under::SourceFolder},
        {QStringLiteral("ecryptfs"), Under::SourceFolder},
        // fuse2fs shows as "fuse.ext4" (ext2, ext3) from its image or device.
        {QStringLiteral("fuse.fuse2fs"), Under::SourceFileOrDevice},
        {QStringLiteral("fuse.ext2"), Under::SourceFileOrDevice},
        {QStringLiteral("fuse.ext3"), Under::SourceFileOrDevice},
        {QStringLiteral("fuse.ext4"), Under::SourceFileOrDevice},
        {QStringLiteral("fuse.ntfs-3g"), Under::SourceFileOrDevice},
        {QStringLiteral("fuse.ntfs"), Under::SourceFileOrDevice},
        {QStringLiteral("fuse.mergerfs"), Under::ControlFile},
    };
    return kinds;
}

// Folders in turn: a user-space file system over a folder that is itself
// such a file system, and so on, is judged this deep and no deeper.
constexpr int kDeepestFolderInTurn = 4;

bool hasPattern(const QString &name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')) || name.contains(QLatin1Char('['));
}

// The folders (or files) a file system over folders keeps its files in, as
// its mount names them (none for a device), or, not found, why not.
struct KeptIn {
    bool found = true;
    QStringList folders;
    QString reason;  // when not found, a sentence of what to do, if any
};

KeptIn notFound(const QString &reason = QString())
{
    return {false, {}, reason};
}

// The folders of mergerfs's branches as its control file tells them,
// "/mnt/a=RW:/mnt/b=NC,100G", each perhaps a pattern ("/mnt/disk*"); not
// found where one is no folder's full name or a pattern that matches no
// folder.
KeptIn foldersOfBranches(const QString &branches)
{
    // A branch's mode, and its least free space after it ("=NC,100G").
    static const QRegularExpression branchMode(QStringLiteral(R"(=(RW|RO|NC)(,[^:/]*)?$)"),
                                               QRegularExpression::CaseInsensitiveOption);
    KeptIn kept;
    for (QString branch : branches.trimmed().split(QLatin1Char(':'))) {
        branch.remove(branchMode);
        if (!branch.startsWith(QLatin1Char('/')))
            return notFound();
        const QFileInfo at(branch);
        const QString name = at.fileName();
        if (!hasPattern(name)) {
            kept.folders << branch;
            continue;
        }
        const QString parent = at.path();
        if (hasPattern(parent))
            return notFound();
        const QStringList matches = QDir(parent).entryList({name}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        if (matches.isEmpty())
            return notFound();
        for (const QString &match : matches)
            kept.folders << parent + QLatin1Char('/') + match;
    }
    return kept;
}

KeptIn foldersUnder(const FolderDisk &disk, Under under, FolderLook &look)
{
    QString source = disk.source.trimmed();
    switch (under) {
    case Under::SourceFolder: {
        static const QRegularExpression namedAt(QStringLiteral(R"(^cryfs@(?=/))"),
                                                QRegularExpression::CaseInsensitiveOption);
        source.remove(namedAt);
        if (!source.startsWith(QLatin1Char('/')))
            return notFound(QStringLiteral("It names the folder it keeps its files in by no whole path (%1): mount it "
                                           "with the folder's whole path.")
                                .arg(source));
        return {true, {source}, {}};
    }
    case Under::SourceFileOrDevice:
        if (source.startsWith(QLatin1String("/dev/")))
            return {};
        // The mount table keeps an image's name as it was typed: a name
        // relative to a folder nobody knows any more.
        if (!source.startsWith(QLatin1Char('/')))
            return notFound(QStringLiteral("It names the image file it keeps its files in by no whole path (%1): mount "
                                           "it with the image's whole path.")
                                .arg(source));
        return {true, {source}, {}};
    case Under::ControlFile: {
        // The name it is mounted from drops what the branches' names have
        // in common ("disk1:nas"); the control file at its root tells them
        // whole ("srcmounts" in older versions). A pool mounted with
        // xattr=nosys answers no attribute once a file is written in it.
        const QString nosys = QStringLiteral("The pool does not tell its branches on its control file .mergerfs (a "
                                             "pool mounted with -o xattr=nosys stops telling them once a file is "
                                             "written in it): mount it without xattr=nosys.");
        if (disk.mountPoint.isEmpty())
            return notFound();
        const QString control = QDir(disk.mountPoint).filePath(QStringLiteral(".mergerfs"));
        std::optional<QByteArray> branches = look.extendedAttribute(control, "user.mergerfs.branches");
        if (!branches)
            branches = look.extendedAttribute(control, "user.mergerfs.srcmounts");
        if (!branches)
            return notFound(nosys);
        return foldersOfBranches(QString::fromUtf8(*branches));
    }
    }
    return notFound();
}

// A loop device's name ("loop0") when source is one, or a partition of one
// ("/dev/loop0p1"); else empty.
QString loopDeviceOf(const QString &source)
{
    static const QRegularExpression loop(QStringLiteral(R"(^/dev/(loop\d+)(p\d+)?$)"));
    const QRegularExpressionMatch m = loop.match(source);
    return m.hasMatch() ? m.captured(1) : QString();
}

Judgement judgeAt(const FolderDisk &disk, FolderLook &look, int depth);

// A folder or file that the file system over keeps its files in, judged by
// the file system it lies on, as it is and as it was named when over was
// mounted: one that is not there (moved, or a file system below it
// unmounted since) or one named through a symbolic link (which may lead
// elsewhere now than then) cannot be told. One whose link leads to a
// network folder now is said as lying there.
Judgement judgeKeptIn(const QString &named, const FolderDisk &over, FolderLook &look, int depth)
{
    if (depth >= kDeepestFolderInTurn)
        return {FolderVerdict::CannotTell, over};
    const QString path = QDir::cleanPath(named);
    const QString real = QFileInfo(path).canonicalFilePath();
    const QString shown = QDir::toNativeSeparators(path);
    if (real.isEmpty())
        return {FolderVerdict::CannotTell, over,
                QStringLiteral("What it keeps its files in, %1, is not there as it was named when it was mounted (it "
                               "was moved, or what held it was unmounted): mount it again from where that lies now.")
                    .arg(shown)};
    if (real != path) {
        const Judgement now = judgeAt(look.diskOf(real), look, depth + 1);
        if (now.verdict == FolderVerdict::Network)
            return now;
        return {FolderVerdict::CannotTell, over,
                QStringLiteral("What it keeps its files in, %1, is named through a symbolic link, which may lead "
                               "elsewhere now than when it was mounted: mount it from %2, where the link leads.")
                    .arg(shown, QDir::toNativeSeparators(real))};
    }
    return judgeAt(look.diskOf(path), look, depth + 1);
}

Judgement judgeAt(const FolderDisk &disk, FolderLook &look, int depth)
{
    const QString type = disk.fileSystem.trimmed().toLower();
    if (type.isEmpty())
        return {FolderVerdict::CannotTell, disk};
    if (networkTypes().contains(type))
        return {FolderVerdict::Network, disk};
    const bool userSpace = isUserSpaceType(type);
    const QString kind = type.startsWith(QLatin1String("fuse.")) ? type.mid(5) : type;
    if (userSpace && networkTypes().contains(kind))
        return {FolderVerdict::Network, disk};
    const QString source = disk.source.trimmed();
    // Mounted from another computer, whatever the file system calls itself:
    // "//host/share", "scheme://host/...", "user@host:folder", "host:/export"
    // (a host may be "[ipv6]"). A local one is mounted from a device, a
    // folder or a name, which may hold a colon ("disk1:nas") but names no
    // host.
    static const QRegularExpression remoteSource(
        QStringLiteral(R"(^(//[^/\s]+/|\\\\[^\\\s]+\\|[a-z][a-z0-9+.-]*://[^/\s]|[^/\s@:]+@(\[[^\]\s]+\]|[^/\s:\[]+):|(\[[^\]\s]+\]|[^/\s:@\[]+):/))"),
        QRegularExpression::CaseInsensitiveOption);
    if (userSpace && remoteSource.match(source).hasMatch())
        return {FolderVerdict::Network, disk};
    // A loop device is a file in a folder: whatever kind is mounted from it
    // keeps its files where that file lies. Other devices are no folders
    // (and need not be shown here, as in a container).
    const QString loop = loopDeviceOf(source);
    if (!loop.isEmpty()) {
        const std::optional<QString> backing = look.loopBackingFile(loop);
        if (!backing)
            return {FolderVerdict::CannotTell, disk,
                    QStringLiteral("The file behind its loop device %1 cannot be read (the system tells it in "
                                   "/sys/block/%2/loop/backing_file).")
                        .arg(source, loop)};
        // The system marks the name of a file deleted since it was attached.
        static const QLatin1String deleted(" (deleted)");
        if (backing->endsWith(deleted) && !QFileInfo::exists(*backing))
            return {FolderVerdict::CannotTell, disk,
                    QStringLiteral("The image file %1 behind its loop device %2 was deleted since it was attached.")
                        .arg(QDir::toNativeSeparators(backing->chopped(deleted.size())), source)};
        const Judgement below = judgeKeptIn(*backing, disk, look, depth);
        if (below.verdict != FolderVerdict::OwnDisk)
            return below;
    }
    // This computer's block devices and memory (fuseblk: a user-space file
    // system on a block device that the kernel opened for it).
    if (type == QLatin1String("fuseblk") || localTypes().contains(type))
        return {FolderVerdict::OwnDisk, disk};
    // Any other kind is not known: plain "fuse" names no program, the
    // folders of encfs, fuse-overlayfs and securefs cannot be found, and a
    // kernel kind not named above may be a cluster file system on a disk
    // several computers share, mounted from a device on each of them.
    const auto over = kindsOverFolders().constFind(type);
    if (over == kindsOverFolders().constEnd())
        return {FolderVerdict::CannotTell, disk};
    const KeptIn kept = foldersUnder(disk, *over, look);
    if (!kept.found)
        return {FolderVerdict::CannotTell, disk, kept.reason};
    for (const QString &folder : kept.folders) {
        const Judgement below = judgeKeptIn(folder, disk, look, depth);
        if (below.verdict != FolderVerdict::OwnDisk)
            return below;
    }
    return {FolderVerdict::OwnDisk, disk};
}

} // namespace

bool isUserSpaceType(const QString &type)
{
    return type == QLatin1String("fuse") || type == QLatin1String("fuseblk") || type.startsWith(QLatin1String("fuse."));
}

bool isNetworkType(const QString &type)
{
    return networkTypes().contains(type);
}

Judgement judge(const FolderDisk &disk, FolderLook &look)
{
    return judgeAt(disk, look, 0);
}

} // namespace db::folders
