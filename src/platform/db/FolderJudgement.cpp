#include "platform/db/FolderJudgement.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <vector>

namespace db::folders {

namespace {

// Every kind of file system the program knows, and where it keeps its files:
// the one table that the judgement and the kernel's type numbers (statfs)
// follow. A kind not in it cannot be told. A user-space kind of another
// computer's disk is known also after "fuse." ("fuse.sshfs"); the other
// user-space kinds are known by their whole type.
const std::vector<Kind> &kindTable()
{
    using K = Keeps;
    static const std::vector<Kind> table = {
        // This computer's block devices and memory: Linux (fuseblk: a
        // user-space file system on a block device the kernel opened for
        // it; a pool's or subvolume's name stands as the source of zfs and
        // btrfs; overlay's layers are folders of this computer).
        {"ext4", K::OwnDisk, 0xEF53},
        {"ext2", K::OwnDisk},
        {"ext3", K::OwnDisk},
        {"ext4dev", K::OwnDisk},
        {"xfs", K::OwnDisk, 0x58465342},
        {"btrfs", K::OwnDisk, 0x9123683E},
        {"f2fs", K::OwnDisk, 0xF2F52010},
        {"jfs", K::OwnDisk, 0x3153464A},
        {"reiserfs", K::OwnDisk, 0x52654973},
        {"nilfs2", K::OwnDisk, 0x3434},
        {"bcachefs", K::OwnDisk, 0xCA451A4E},
        {"vfat", K::OwnDisk, 0x4D44},
        {"msdos", K::OwnDisk},
        {"exfat", K::OwnDisk, 0x2011BAB0},
        {"ntfs", K::OwnDisk, 0x5346544E},
        {"ntfs3", K::OwnDisk, 0x7366746E},
        {"hfs", K::OwnDisk, 0x4244},
        {"hfsplus", K::OwnDisk, 0x482B},
        {"iso9660", K::OwnDisk, 0x9660},
        {"udf", K::OwnDisk, 0x15013346},
        {"squashfs", K::OwnDisk, 0x73717368},
        {"erofs", K::OwnDisk, 0xE0F5E1E2},
        {"minix", K::OwnDisk},
        {"zfs", K::OwnDisk, 0x2FC12FC1},
        {"tmpfs", K::OwnDisk, 0x01021994},
        {"ramfs", K::OwnDisk, 0x858458F6},
        {"overlay", K::OwnDisk, 0x794C7630},
        {"zonefs", K::OwnDisk, 0x5A4F4653},
        {"fuseblk", K::OwnDisk},
        // Windows (a mapped network drive is said as "smb"), macOS and the
        // BSDs.
        {"refs", K::OwnDisk},
        {"fat", K::OwnDisk},
        {"fat32", K::OwnDisk},
        {"cdfs", K::OwnDisk},
        {"apfs", K::OwnDisk},
        {"ufs", K::OwnDisk},
        {"ffs", K::OwnDisk},
        // Another computer's disk, or a disk several computers share.
        {"nfs", K::OtherComputers, 0x6969},
        {"nfs4", K::OtherComputers},
        {"cifs", K::OtherComputers, 0xFF534D42},
        {"smb", K::OtherComputers, 0x517B},
        {"smb2", K::OtherComputers},
        {"smb3", K::OtherComputers, 0xFE534D42},
        {"smbfs", K::OtherComputers},
        {"ncpfs", K::OtherComputers, 0x564C},
        {"ncp", K::OtherComputers},
        {"afs", K::OtherComputers, 0x5346414F},
        {"afs", K::OtherComputers, 0x6B414653},
        {"coda", K::OtherComputers, 0x73757245},
        {"ceph", K::OtherComputers, 0x00C36400},
        {"glusterfs", K::OtherComputers},
        {"lustre", K::OtherComputers, 0x0BD00BD0},
        {"gpfs", K::OtherComputers, 0x47504653},
        {"beegfs", K::OtherComputers, 0x19830326},
        {"ocfs2", K::OtherComputers, 0x7461636F},
        {"gfs2", K::OtherComputers, 0x01161970},
        {"orangefs", K::OtherComputers, 0x20030528},
        {"pvfs2", K::OtherComputers},
        {"davfs", K::OtherComputers},
        {"webdav", K::OtherComputers},
        {"sshfs", K::OtherComputers},
        {"s3fs", K::OtherComputers},
        {"rclone", K::OtherComputers},
        {"curlftpfs", K::OtherComputers},
        {"ftpfs", K::OtherComputers},
        {"gcsfuse", K::OtherComputers},
        {"goofys", K::OtherComputers},
        {"ceph-fuse", K::OtherComputers},
        {"juicefs", K::OtherComputers},
        {"smbnetfs", K::OtherComputers},
        {"afpfs", K::OtherComputers},
        {"afpfs-ng", K::OtherComputers},
        {"nfs-ganesha", K::OtherComputers},
        {"webdavfs", K::OtherComputers},
        {"mfs", K::OtherComputers},
        {"moosefs", K::OtherComputers},
        {"lizardfs", K::OtherComputers},
        {"seaweedfs", K::OtherComputers},
        {"weed", K::OtherComputers},
        {"blobfuse", K::OtherComputers},
        {"blobfuse2", K::OtherComputers},
        {"geesefs", K::OtherComputers},
        {"mount-s3", K::OtherComputers},
        {"ossfs", K::OtherComputers},
        {"onedriver", K::OtherComputers},
        {"google-drive-ocamlfuse", K::OtherComputers},
        // A virtual machine's view of its host's folders, which the host and
        // other machines use too.
        {"9p", K::HostsFolders, 0x01021997},
        {"v9fs", K::HostsFolders},
        {"virtiofs", K::HostsFolders, 0x6A656A63},
        {"vboxsf", K::HostsFolders, 0x786F4256},
        {"vmhgfs", K::HostsFolders, 0xBACBACBC},
        {"vmhgfs-fuse", K::HostsFolders},
        {"prl_fs", K::HostsFolders, 0x7C7C6673},
        // A desktop's user-space mount of its remote places: every folder
        // under it is a place on another computer, a service or a device.
        {"gvfsd-fuse", K::RemotePlaces},
        {"kio-fuse", K::RemotePlaces},
        // Over folders of this computer, each judged in turn: the folder its
        // source names ("cryfs@/folder" for cryfs), the image file or device
        // of fuse2fs (shown as "fuse.ext4", ext2, ext3) and ntfs-3g, the
        // branches mergerfs tells on its control file. ecryptfs has no number
        // here: only the mount table names the folder it lies over.
        {"fuse.bindfs", K::SourceFolder},
        {"fuse.gocryptfs", K::SourceFolder},
        {"fuse.cryfs", K::SourceFolder},
        {"ecryptfs", K::SourceFolder},
        {"fuse.fuse2fs", K::SourceFileOrDevice},
        {"fuse.ext2", K::SourceFileOrDevice},
        {"fuse.ext3", K::SourceFileOrDevice},
        {"fuse.ext4", K::SourceFileOrDevice},
        {"fuse.ntfs-3g", K::SourceFileOrDevice},
        {"fuse.ntfs", K::SourceFileOrDevice},
        {"fuse.mergerfs", K::BranchesTold},
        // Over folders they do not name (encfs, fuse-overlayfs, securefs);
        // plain "fuse" names no program.
        {"fuse", K::FoldersUnnamed, 0x65735546},
        {"fuse.encfs", K::FoldersUnnamed},
        {"fuse.fuse-overlayfs", K::FoldersUnnamed},
        {"fuse.securefs", K::FoldersUnnamed},
    };
    return table;
}

// The table by type; of two rows of one type (two numbers), the first.
const QHash<QString, const Kind *> &kindsByType()
{
    static const QHash<QString, const Kind *> byType = [] {
        QHash<QString, const Kind *> out;
        for (const Kind &kind : kindTable())
            if (!out.contains(QLatin1String(kind.type)))
                out.insert(QLatin1String(kind.type), &kind);
        return out;
    }();
    return byType;
}

bool liesElsewhere(Keeps keeps)
{
    return keeps == Keeps::OtherComputers || keeps == Keeps::HostsFolders || keeps == Keeps::RemotePlaces;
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

KeptIn foldersUnder(const FolderDisk &disk, Keeps under, FolderLook &look)
{
    QString source = disk.source.trimmed();
    switch (under) {
    case Keeps::SourceFolder: {
        static const QRegularExpression namedAt(QStringLiteral(R"(^cryfs@(?=/))"),
                                                QRegularExpression::CaseInsensitiveOption);
        source.remove(namedAt);
        if (!source.startsWith(QLatin1Char('/')))
            return notFound(QStringLiteral("It names the folder it keeps its files in by no whole path (%1): mount it "
                                           "with the folder's whole path.")
                                .arg(source));
        return {true, {source}, {}};
    }
    case Keeps::SourceFileOrDevice:
        if (source.startsWith(QLatin1String("/dev/")))
            return {};
        // The mount table keeps an image's name as it was typed: a name
        // relative to a folder nobody knows any more.
        if (!source.startsWith(QLatin1Char('/')))
            return notFound(QStringLiteral("It names the image file it keeps its files in by no whole path (%1): mount "
                                           "it with the image's whole path.")
                                .arg(source));
        return {true, {source}, {}};
    case Keeps::BranchesTold: {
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
    default:
        return notFound();
    }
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
    const Kind *const kind = kindOf(type);
    if (kind && liesElsewhere(kind->keeps))
        return {FolderVerdict::Network, disk};
    const bool userSpace = isUserSpaceType(type);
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
    // A kind not known cannot be told: a kernel kind not in the table may
    // be a cluster file system on a disk several computers share, mounted
    // from a device on each of them.
    if (!kind || kind->keeps == Keeps::FoldersUnnamed)
        return {FolderVerdict::CannotTell, disk};
    if (kind->keeps == Keeps::OwnDisk)
        return {FolderVerdict::OwnDisk, disk};
    const KeptIn kept = foldersUnder(disk, kind->keeps, look);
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

bool keepsFilesElsewhere(const QString &type)
{
    const auto found = kindsByType().constFind(type);
    return found != kindsByType().constEnd() && liesElsewhere((*found)->keeps);
}

const Kind *kindOf(const QString &type)
{
    const auto found = kindsByType().constFind(type);
    if (found != kindsByType().constEnd())
        return *found;
    // "fuse.sshfs": a user-space program of another computer's disk.
    if (type.startsWith(QLatin1String("fuse."))) {
        const auto bare = kindsByType().constFind(type.mid(5));
        if (bare != kindsByType().constEnd() && liesElsewhere((*bare)->keeps))
            return *bare;
    }
    return nullptr;
}

QString kernelTypeName(quint64 magic)
{
    for (const Kind &kind : kindTable())
        if (kind.magic != 0 && kind.magic == magic)
            return QLatin1String(kind.type);
    return QStringLiteral("0x%1").arg(magic, 0, 16);
}

const std::vector<Kind> &kinds()
{
    return kindTable();
}

Judgement judge(const FolderDisk &disk, FolderLook &look)
{
    return judgeAt(disk, look, 0);
}

} // namespace db::folders
