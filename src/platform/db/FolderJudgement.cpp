#include "platform/db/FolderJudgement.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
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
        // btrfs). A block device is judged by what the system says it is
        // (a loop device by its image file, one of device-mapper or md by
        // the devices under it).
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
        {"iso9660", K::OwnDisk, 0x9660, true},
        {"udf", K::OwnDisk, 0x15013346},
        {"squashfs", K::OwnDisk, 0x73717368, true},
        {"erofs", K::OwnDisk, 0xE0F5E1E2, true},
        {"minix", K::OwnDisk},
        {"zfs", K::OwnDisk, 0x2FC12FC1},
        {"tmpfs", K::OwnDisk, 0x01021994},
        {"ramfs", K::OwnDisk, 0x858458F6},
        // This computer's memory under other names: devtmpfs (always on the
        // way to /dev/shm; the kernel numbers it as tmpfs), the initial
        // root, hugetlbfs.
        {"devtmpfs", K::OwnDisk},
        {"rootfs", K::OwnDisk},
        {"hugetlbfs", K::OwnDisk, 0x958458F6},
        // The kernel's own files (/proc, /sys, /dev/pts, cgroups and the
        // like): no file a program made lies in them, so none is a demo
        // file's disk. A name may lead through them elsewhere, into what
        // this program's mount table does not list (/proc/<pid>/root/... into
        // another mount namespace): judged as the file's disk, they refuse;
        // on a name's way, what is mounted over them is judged.
        {"proc", K::KernelsOwn, 0x9FA0},
        {"sysfs", K::KernelsOwn, 0x62656572},
        {"devpts", K::KernelsOwn, 0x1CD1},
        {"mqueue", K::KernelsOwn},
        {"cgroup", K::KernelsOwn, 0x27E0EB},
        {"cgroup2", K::KernelsOwn, 0x63677270},
        {"debugfs", K::KernelsOwn, 0x64626720},
        {"tracefs", K::KernelsOwn, 0x74726163},
        {"securityfs", K::KernelsOwn, 0x73636673},
        {"selinuxfs", K::KernelsOwn, 0xF97CFF8C},
        {"pstore", K::KernelsOwn, 0x6165676C},
        {"bpf", K::KernelsOwn, 0xCAFE4A11},
        {"efivarfs", K::KernelsOwn, 0xDE5E81E4},
        {"configfs", K::KernelsOwn},
        {"fusectl", K::KernelsOwn},
        {"binfmt_misc", K::KernelsOwn, 0x42494E4D},
        {"nsfs", K::KernelsOwn, 0x6E736673},
        {"rpc_pipefs", K::KernelsOwn},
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
        // Over the folders of its layers, which the mount table names.
        {"overlay", K::Layers, 0x794C7630},
        // Over folders they do not name (encfs, fuse-overlayfs, securefs);
        // plain "fuse" names no program.
        {"fuse", K::FoldersUnnamed, 0x65735546},
        {"fuse.encfs", K::FoldersUnnamed},
        {"fuse.fuse-overlayfs", K::FoldersUnnamed},
        {"fuse.securefs", K::FoldersUnnamed},
        // An automounter's mark (systemd's automount, autofs maps): it holds
        // no files, what is mounted over it does.
        {"autofs", K::NoFiles, 0x0187},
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

// Folders and devices in turn: a file system over a folder or an image that
// lies on another such file system, and so on, is judged this deep and no
// deeper.
constexpr int kDeepestInTurn = 8;

Judgement tooDeep(const FolderDisk &disk)
{
    return {FolderVerdict::CannotTell, disk,
            QStringLiteral("It keeps its files through more file systems, one over another, than the program follows "
                           "(%1): keep the demo database on a file system nearer this computer's own disk.")
                .arg(kDeepestInTurn)};
}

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

// The folders of an overlay's layers as its super options name them:
// lowerdir's folders (split at its colons, "\:" being a colon of a folder's
// name, "::" setting off the layers of data only), those of lowerdir+= and
// datadir+= one each, upperdir and workdir. Nothing said (the mount table
// was not read, and the kernel's type stands): no folder to judge. Not
// found where the options name no lower folder, or a folder by no whole
// path.
KeptIn layersOf(const QString &options)
{
    if (options.trimmed().isEmpty())
        return {};
    KeptIn kept;
    bool lower = false;
    for (const QString &option : options.trimmed().split(QLatin1Char(','))) {
        const qsizetype equals = option.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = option.left(equals);
        const QString value = unescapedMountText(option.mid(equals + 1));
        if (key == QLatin1String("lowerdir")) {
            lower = true;
            QString folder;
            for (qsizetype i = 0; i < value.size(); ++i) {
                if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
                    folder += value[++i];
                } else if (value[i] == QLatin1Char(':')) {
                    if (!folder.isEmpty())
                        kept.folders << folder;
                    folder.clear();
                } else {
                    folder += value[i];
                }
            }
            if (!folder.isEmpty())
                kept.folders << folder;
        } else if (key == QLatin1String("lowerdir+") || key == QLatin1String("datadir+")) {
            lower = true;
            kept.folders << value;
        } else if (key == QLatin1String("upperdir") || key == QLatin1String("workdir")) {
            kept.folders << value;
        }
    }
    if (!lower || kept.folders.isEmpty())
        return notFound(QStringLiteral("Its mount table names no lower folder (lowerdir) it keeps its files in."));
    for (const QString &folder : std::as_const(kept.folders))
        if (!folder.startsWith(QLatin1Char('/')))
            return notFound(QStringLiteral("It names a layer it keeps its files in by no whole path (%1): mount it "
                                           "with each layer's whole path.")
                                .arg(folder));
    return kept;
}

// fromDevice: its source names a block device, which is judged apart.
KeptIn foldersUnder(const FolderDisk &disk, Keeps under, bool fromDevice, FolderLook &look)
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
        if (fromDevice || source.startsWith(QLatin1String("/dev/")))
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
    case Keeps::Layers:
        return layersOf(disk.options);
    default:
        return notFound();
    }
}

// The file systems being judged, each over the next: none of them can be
// what one of them keeps its files in (each was mounted after what it keeps
// its files in).
using Chain = std::vector<FolderDisk>;

// Whether two file systems are one line of the mount table (or, its lines
// not known, one answer).
bool sameMount(const FolderDisk &a, const FolderDisk &b)
{
    if (a.order >= 0 || b.order >= 0)
        return a.order == b.order;
    return a.fileSystem == b.fileSystem && a.source == b.source && a.mountPoint == b.mountPoint;
}

bool inChain(const Chain &chain, const FolderDisk &disk)
{
    return std::any_of(chain.begin(), chain.end(), [&disk](const FolderDisk &d) { return sameMount(d, disk); });
}

Judgement judgeAt(const FolderDisk &disk, FolderLook &look, int depth, const Chain &chain);

// How a file system was given what it keeps its files in: by a name when
// it was mounted (a folder, an image file, a device, its layers), or, a
// loop device, by the name of its image file when it was attached.
enum class Given { Mounted, Attached };

// The words of a file system given what it keeps its files in so: when it
// was given it, and how to give it again.
struct GivenWords {
    QString when;      // "when it was mounted"
    QString again;     // "mount it again"
    QString againNow;  // "mount it again from where that lies now"
};

GivenWords wordsOf(Given how)
{
    if (how == Given::Attached)
        return {QStringLiteral("when it was attached"),
                QStringLiteral("detach the loop device and attach the image again"),
                QStringLiteral("detach the loop device and attach the image again from where it lies now")};
    return {QStringLiteral("when it was mounted"), QStringLiteral("mount it again"),
            QStringLiteral("mount it again from where that lies now")};
}

// What the file system over keeps its files in, path, is not there now as
// it was named (shown so): it lies under the folder over is mounted at,
// which covers it; or over is an overlay (which its runtime may have
// mounted outside this container, where other folders are seen); or it was
// moved, or what held it unmounted, since.
Judgement notThere(const FolderDisk &over, const QString &path, const QString &shown, Given how)
{
    const QString folder = QDir::cleanPath(over.mountPoint);
    if (how == Given::Mounted && !over.mountPoint.isEmpty() && folder != QLatin1String("/")
        && path.startsWith(folder + QLatin1Char('/')))
        return {FolderVerdict::CannotTell, over,
                QStringLiteral("What it keeps its files in, %1, lies under the folder it is mounted at (%2), which "
                               "covers it: the program cannot see it to judge it. Mount it at a folder outside what "
                               "it keeps its files in.")
                    .arg(shown, QDir::toNativeSeparators(folder))};
    const Kind *const kind = kindOf(over.fileSystem.trimmed().toLower());
    if (how == Given::Mounted && kind && kind->keeps == Keeps::Layers)
        return {FolderVerdict::CannotTell, over,
                QStringLiteral("What it keeps its files in, %1, is not there as it was named when it was mounted: the "
                               "overlay was mounted where other folders are seen than here (as a container's runtime "
                               "mounts an overlay volume, outside the container), or that layer was moved, or what "
                               "held it unmounted, since. Keep the demo database on a file system whose folders are "
                               "all seen here (in a container, a volume of the host's disk).")
                    .arg(shown)};
    // A loop device's image named by the host's path is not there as named
    // inside a container either, where nothing can be attached again.
    if (how == Given::Attached)
        return {FolderVerdict::CannotTell, over,
                QStringLiteral("What it keeps its files in, %1, is not there as it was named %2 (it was moved, or what "
                               "held it was unmounted, or it lies where this program cannot see, as the host's disks "
                               "from inside a container): %3, or keep the demo database in a folder on this "
                               "computer's own disk that lies in no image file.")
                    .arg(shown, wordsOf(how).when, wordsOf(how).againNow)};
    return {FolderVerdict::CannotTell, over,
            QStringLiteral("What it keeps its files in, %1, is not there as it was named %2 (it was moved, or what "
                           "held it was unmounted): %3.")
                .arg(shown, wordsOf(how).when, wordsOf(how).againNow)};
}

// A folder or file that the file system over keeps its files in, judged by
// every file system its name may have led to when over was given it: the
// one it leads to now and every one mounted on its way (at its folder,
// covered, or at a folder above it), in whatever order the mount table
// lists them, which need not be the order they were mounted in. It opens
// only where every one of them is this computer's own disk; where one of
// them lies elsewhere or cannot be told, what it keeps its files in cannot
// be told. One that is not there (moved, or a file system below it
// unmounted since) or one named through a symbolic link (which may lead
// elsewhere now than then) cannot be told either; one whose link leads to
// a network folder now is said as lying there.
Judgement judgeKeptIn(const QString &named, const FolderDisk &over, FolderLook &look, int depth, const Chain &chain,
                      Given how = Given::Mounted)
{
    if (depth >= kDeepestInTurn)
        return tooDeep(over);
    const QString path = QDir::cleanPath(named);
    const QString real = QFileInfo(path).canonicalFilePath();
    const QString shown = QDir::toNativeSeparators(path);
    const GivenWords given = wordsOf(how);
    if (real.isEmpty())
        return notThere(over, path, shown, how);
    // Where the name leads now: the file system that holds it.
    const FolderDisk now = look.diskOf(real);
    if (real != path) {
        const Judgement judgedNow = judgeAt(now, look, depth + 1, chain);
        if (judgedNow.verdict == FolderVerdict::Network)
            return judgedNow;
        // Where the link leads now need not be what the file system keeps
        // its files in: that is where it led when it was mounted.
        return {FolderVerdict::CannotTell, over,
                QStringLiteral("What it keeps its files in, %1, is named through a symbolic link, which may lead "
                               "elsewhere now (to %2) than %3: %4 naming what it should keep its files in by its "
                               "real path, not through a link.")
                    .arg(shown, QDir::toNativeSeparators(real), given.when, given.again)};
    }
    bool any = false;
    if (!inChain(chain, now)) {
        any = true;
        const Judgement judgedNow = judgeAt(now, look, depth + 1, chain);
        if (judgedNow.verdict != FolderVerdict::OwnDisk)
            return judgedNow;
    }
    for (const FolderDisk &on : look.disksOnPath(real)) {
        if (sameMount(on, now) || inChain(chain, on))
            continue;
        // An automounter's mark holds no files: what is mounted over it is
        // on the way too, and is judged.
        const Kind *const onKind = kindOf(on.fileSystem.trimmed().toLower());
        if (onKind && (onKind->keeps == Keeps::NoFiles || onKind->keeps == Keeps::KernelsOwn))
            continue;
        any = true;
        const Judgement judgedOn = judgeAt(on, look, depth + 1, chain);
        if (judgedOn.verdict == FolderVerdict::OwnDisk)
            continue;
        const QString which = judgedOn.verdict == FolderVerdict::Network
                                  ? QStringLiteral("lies in a network folder")
                                  : QStringLiteral("the program cannot tell is on this computer's own disk");
        return {FolderVerdict::CannotTell, over,
                QStringLiteral("What it keeps its files in, %1, may have led, %2, into %3, which is mounted on its "
                               "way under what it leads into now (%4) and which %5: which of them it keeps its files "
                               "in cannot be told. Keep what it keeps its files in where only file systems of this "
                               "computer's own disk are mounted on its way, and %6 from there.")
                    .arg(shown, given.when, described(judgedOn.by), described(now), which, given.again)};
    }
    // Only the file systems over it lie on its way: the name led, when it
    // was given, to one no longer mounted here.
    if (!any)
        return notThere(over, path, shown, how);
    return {FolderVerdict::OwnDisk, over};
}

// Whether an overlay's layer cannot be seen from here: it is not there, or
// only the file systems being judged (the overlay itself) lie on its way.
bool layerUnseen(const QString &named, FolderLook &look, const Chain &chain)
{
    const QString real = QFileInfo(QDir::cleanPath(named)).canonicalFilePath();
    if (real.isEmpty())
        return true;
    for (const FolderDisk &on : look.disksOnPath(real))
        if (!inChain(chain, on))
            return false;
    return true;
}

// The root of this program's own mount namespace made by a container's
// runtime: an overlay (the kernel's, or fuse-overlayfs, which names none)
// whose layers are folders outside the namespace, which cannot be seen
// from inside it. The runtime makes it for this one container, its upper
// layer of its own, which no other computer mounts (the kernel takes no
// network folder as an overlay's upper layer): the layers that cannot be
// seen are taken on trust as this computer's own disk, while those that can
// be seen (an upper layer on a loop image here) are judged as any overlay's.
// None where disk is no such root: an overlay whose layers are all seen is
// judged by them.
std::optional<Judgement> judgedAsContainersRoot(const FolderDisk &disk, const QString &type, FolderLook &look,
                                                int depth, const Chain &chain)
{
    if (type != QLatin1String("overlay") && type != QLatin1String("fuse.fuse-overlayfs"))
        return std::nullopt;
    if (!look.isNamespaceRoot(disk))
        return std::nullopt;
    const Judgement trusted{FolderVerdict::OwnDisk, disk};
    if (type != QLatin1String("overlay"))
        return trusted;
    const KeptIn layers = layersOf(disk.options);
    if (!layers.found)
        return trusted;
    QStringList seen;
    for (const QString &layer : layers.folders)
        if (!layerUnseen(layer, look, chain))
            seen << layer;
    if (seen.size() == layers.folders.size())
        return std::nullopt;
    for (const QString &layer : std::as_const(seen)) {
        const Judgement below = judgeKeptIn(layer, disk, look, depth, chain);
        if (below.verdict != FolderVerdict::OwnDisk)
            return below;
    }
    return trusted;
}

// A device number "major:minor" as two numbers; none when it is none.
std::optional<std::pair<uint, uint>> numbersOf(const QString &device)
{
    const qsizetype colon = device.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return std::nullopt;
    bool majorRead = false, minorRead = false;
    const uint major = device.left(colon).toUInt(&majorRead);
    const uint minor = device.mid(colon + 1).toUInt(&minorRead);
    if (!majorRead || !minorRead)
        return std::nullopt;
    return std::pair{major, minor};
}

// The block devices of the kernel's fixed numbers that the judgement needs
// where the system does not say.
constexpr uint kLoopMajor = 7;
constexpr uint kNetworkBlockMajor = 43;

bool isLoopName(const QString &name)
{
    static const QRegularExpression loop(QStringLiteral(R"(^loop\d+$)"));
    return loop.match(name).hasMatch();
}

// A device that tells nothing of the disk or file it stands on: a network
// block device (nbd) or a Ceph one (rbd), which several computers may use.
bool isNetworkBlockName(const QString &name)
{
    static const QRegularExpression network(QStringLiteral(R"(^(nbd|rbd)\d+$)"));
    return network.match(name).hasMatch();
}

// The block device a file system is mounted from, as the system tells it,
// and the name its source spells.
struct MountedDevice {
    QString number;   // "7:0"; empty when none is told
    QString spelled;  // the source's name of a loop or network block device, its links followed ("loop0p1")
    QString spelledWhole;  // of a partition so spelled, its whole device's ("loop0")
    bool any() const { return !number.isEmpty() || !spelled.isEmpty(); }
};

// The mount table's number where it is a block device's (a kernel kind on
// a disk, fuseblk), else that of the device node the source names, its
// links followed (a user-space kind mounted from a device, a kernel kind
// that numbers itself, as btrfs does). The name the source spells stands
// only where the system does not say what the number is.
MountedDevice deviceOf(const FolderDisk &disk, FolderLook &look)
{
    MountedDevice device;
    const std::optional<std::pair<uint, uint>> listed = numbersOf(disk.device.trimmed());
    if (listed && listed->first != 0)
        device.number = disk.device.trimmed();
    const QString source = disk.source.trimmed();
    if (!source.startsWith(QLatin1Char('/')))
        return device;
    if (device.number.isEmpty())
        device.number = look.deviceNodeNumber(source).value_or(QString());
    // bcachefs names all its devices, "/dev/sda:/dev/sdb": the first leads
    // to the others.
    if (device.number.isEmpty() && source.contains(QLatin1Char(':')))
        device.number = look.deviceNodeNumber(source.section(QLatin1Char(':'), 0, 0)).value_or(QString());
    // Its links followed, also to a node this computer does not show (as
    // in a container).
    QString real = QFileInfo(source).canonicalFilePath();
    if (real.isEmpty()) {
        real = QDir::cleanPath(source);
        for (int link = 0; link < 16 && QFileInfo(real).isSymLink(); ++link)
            real = QDir::cleanPath(QFileInfo(real).symLinkTarget());
    }
    static const QRegularExpression named(QStringLiteral(R"(^/dev/(((loop|nbd|rbd)\d+)(p\d+)?)$)"));
    const QRegularExpressionMatch m = named.match(real);
    if (m.hasMatch()) {
        device.spelled = m.captured(1);
        device.spelledWhole = m.captured(2);
    }
    return device;
}

// A block device judged by what the system says it is: a loop device (or a
// partition of one) by the image file behind it, one of device-mapper or md
// by every device under it in turn; one that tells nothing of what it
// stands on cannot be told; any other is a disk of this computer. Where the
// system does not say, a number of the loop devices' major is loopN, and
// the name spelled stands.
Judgement judgeDevice(const MountedDevice &device, const FolderDisk &disk, FolderLook &look, int depth,
                      const Chain &chain)
{
    if (depth >= kDeepestInTurn)
        return tooDeep(disk);
    const std::optional<BlockDeviceTold> told =
        device.number.isEmpty() ? std::nullopt : look.blockDevice(device.number);
    const std::optional<std::pair<uint, uint>> numbers = numbersOf(device.number);
    // The device's name, and its whole device's (a partition's disk).
    QString name, whole;
    bool networkBlock = false;
    if (told) {
        name = told->name;
        whole = told->whole.isEmpty() ? told->name : told->whole;
    } else if (numbers && numbers->first == kLoopMajor) {
        name = whole = QStringLiteral("loop%1").arg(numbers->second);
    } else if (numbers && numbers->first == kNetworkBlockMajor) {
        networkBlock = true;
    } else if (!device.spelled.isEmpty()) {
        name = device.spelled;
        whole = device.spelledWhole;
    }
    networkBlock = networkBlock || isNetworkBlockName(whole);
    const QString shown = name.isEmpty() ? QStringLiteral("the device %1").arg(device.number) : QStringLiteral("/dev/") + name;
    if (isLoopName(whole)) {
        const std::optional<QString> backing = look.loopBackingFile(whole);
        if (!backing)
            return {FolderVerdict::CannotTell, disk,
                    QStringLiteral("The file behind its loop device %1 cannot be read (the system tells it in "
                                   "/sys/block/%2/loop/backing_file).")
                        .arg(shown, whole)};
        // The system marks the name of a file deleted since it was attached.
        static const QLatin1String deleted(" (deleted)");
        if (backing->endsWith(deleted) && !QFileInfo::exists(*backing))
            return {FolderVerdict::CannotTell, disk,
                    QStringLiteral("The image file %1 behind its loop device %2 was deleted since it was attached: "
                                   "what it holds is kept only until the loop device is detached. Copy the demo "
                                   "database from it to a folder of this computer's own disk before you detach it.")
                        .arg(QDir::toNativeSeparators(backing->chopped(deleted.size())), shown)};
        // A loop device over a device's node (loop over loop, over a
        // partition): that device is judged by its number.
        if (const std::optional<QString> node = look.deviceNodeNumber(*backing)) {
            if (*node == device.number)
                return tooDeep(disk);
            return judgeDevice({*node, QString(), QString()}, disk, look, depth + 1, chain);
        }
        // The kernel keeps the device of the image's file system as it was
        // when attached: that file system is the one of that number, not
        // what the name leads to now (a folder bound over it, a share
        // lazily unmounted from over a folder of the same name).
        const std::optional<LoopImage> image = look.loopImage(whole);
        if (!image || image->device.isEmpty())
            return judgeKeptIn(*backing, disk, look, depth, chain, Given::Attached);
        const std::vector<FolderDisk> holding = look.disksOfDevice(image->device);
        if (!holding.empty()) {
            const Judgement below = judgeAt(holding.front(), look, depth + 1, chain);
            if (below.verdict != FolderVerdict::OwnDisk)
                return below;
            return {FolderVerdict::OwnDisk, disk};
        }
        // A file system the mount table does not number as its files are
        // (a btrfs subvolume's) is the one the name leads into where that
        // has the image's number and the name leads to the image itself
        // (its inode): a number freed when what held the image was
        // unmounted may be given to another file system since.
        const bool onImagesDevice = look.deviceOfPath(*backing) == image->device;
        const bool toImage = image->inode == 0 || look.inodeOfPath(*backing) == std::optional<quint64>(image->inode);
        if (onImagesDevice && toImage)
            return judgeKeptIn(*backing, disk, look, depth, chain, Given::Attached);
        // The system names a file whose file system left the mount table
        // from that file system's own root ("/img.ext4"): the name it was
        // attached by is the one its attacher gave the kernel, where it was
        // given whole.
        const QString named = image->name.startsWith(QLatin1Char('/'))
                                  ? QStringLiteral("%1 as it was attached").arg(QDir::toNativeSeparators(image->name))
                                  : QStringLiteral("%1 as the system names it now, not the name it was attached by")
                                        .arg(QDir::toNativeSeparators(*backing));
        if (onImagesDevice)
            return {FolderVerdict::CannotTell, disk,
                    QStringLiteral("The image file behind its loop device %1 (%2) is not the file its name leads to "
                                   "now on the device %3, but another one: the image was replaced or moved, or what "
                                   "held it was unmounted since and its device's number given to another file "
                                   "system, and where it lies cannot be told. Detach the loop device and attach the "
                                   "image again from where it lies now.")
                        .arg(shown, named, image->device)};
        // Seen from inside a container (or another copied mount
        // namespace) the host's file systems are mounted nowhere here: the
        // image is not lost, only out of sight, and a loop device cannot be
        // attached again from inside. The demo database must lie elsewhere.
        return {FolderVerdict::CannotTell, disk,
                QStringLiteral("The image file behind its loop device %1 (%2) lies on the device %3, which no file "
                               "system mounted here has: it lies where this program cannot see (outside this "
                               "container, or in another mount namespace), or what held it was unmounted since, and "
                               "where it lies cannot be told (perhaps a share). The demo database lies inside that "
                               "image: keep it in a folder on this computer's own disk that lies in no image file (in "
                               "a container, a volume of the host's own disk).")
                    .arg(shown, named, image->device)};
    }
    if (networkBlock)
        return {FolderVerdict::CannotTell, disk,
                QStringLiteral("It is mounted from %1, a network block device, which does not tell where the disk or "
                               "file it stands on lies (another computer's, or one several computers use): keep the "
                               "demo database on this computer's own disk.")
                    .arg(shown)};
    if (told) {
        for (const QString &under : told->under) {
            if (under.isEmpty())
                return {FolderVerdict::CannotTell, disk,
                        QStringLiteral("A device under %1 does not tell its number (the system tells them in "
                                       "/sys/dev/block/%2/slaves).")
                            .arg(shown, device.number)};
            const Judgement below = judgeDevice({under, QString(), QString()}, disk, look, depth + 1, chain);
            if (below.verdict != FolderVerdict::OwnDisk)
                return below;
        }
    }
    return {FolderVerdict::OwnDisk, disk};
}

// Why a user-space file system that names no program cannot be told, where
// the program can say more: bindfs, as some versions mount it, names the
// folder it is mounted from but not itself.
QString unnamedProgramReason(const QString &type, const QString &source)
{
    if (type == QLatin1String("fuse.fuse-overlayfs"))
        return QStringLiteral("It is fuse-overlayfs, which does not tell the folders of its layers, so the program "
                              "cannot judge where it keeps its files: keep the demo database in a folder of this "
                              "computer's own disk outside it (an overlay of the kernel's names its layers, and is "
                              "judged by them).");
    if (type != QLatin1String("fuse") && type.startsWith(QLatin1String("fuse.")))
        return QStringLiteral("It is a user-space file system (%1) that does not tell the folders it keeps its files "
                              "in, so the program cannot judge where they lie: keep the demo database in a folder of "
                              "this computer's own disk outside it.")
            .arg(type.mid(5));
    if (type != QLatin1String("fuse") || !source.startsWith(QLatin1Char('/')) || !QFileInfo(source).isDir())
        return QString();
    return QStringLiteral("It is a user-space file system that names no program (its type is plain fuse), mounted "
                          "from the folder %1, as some versions of bindfs mount it: if it is bindfs, mount it with "
                          "-o subtype=bindfs, so that the folder it keeps its files in is judged.")
        .arg(QDir::toNativeSeparators(source));
}

Judgement judgeAt(const FolderDisk &disk, FolderLook &look, int depth, const Chain &over)
{
    const QString type = disk.fileSystem.trimmed().toLower();
    if (type.isEmpty())
        return {FolderVerdict::CannotTell, disk};
    Chain chain = over;
    chain.push_back(disk);
    if (const std::optional<Judgement> root = judgedAsContainersRoot(disk, type, look, depth, chain))
        return *root;
    const Kind *const kind = kindOf(type);
    if (kind && liesElsewhere(kind->keeps))
        return {FolderVerdict::Network, disk};
    const bool userSpace = isUserSpaceType(type);
    const QString source = disk.source.trimmed();
    // A block device is judged by what the system says it is, not by the
    // name it was mounted by: a loop device is a file in a folder, whatever
    // kind is mounted from it. A disk is no folder (and need not be shown
    // here, as in a container).
    const MountedDevice device = deviceOf(disk, look);
    if (device.any()) {
        const Judgement below = judgeDevice(device, disk, look, depth, chain);
        if (below.verdict != FolderVerdict::OwnDisk)
            return below;
        // A file system of several devices keeps its files on every one.
        if (!device.number.isEmpty() && (type == QLatin1String("btrfs") || type == QLatin1String("bcachefs"))) {
            const std::optional<QStringList> all = look.fileSystemDevices(type, device.number);
            if (!all)
                return {FolderVerdict::CannotTell, disk,
                        QStringLiteral("The system does not tell its devices (it tells them under /sys/fs/%1/), and "
                                       "a file system of several devices may keep its files on one that is not this "
                                       "computer's own disk.")
                            .arg(type)};
            for (const QString &other : *all) {
                if (other == device.number)
                    continue;
                if (other.isEmpty())
                    return {FolderVerdict::CannotTell, disk,
                            QStringLiteral("One of its devices does not tell its number (the system tells them "
                                           "under /sys/fs/%1/).")
                                .arg(type)};
                const Judgement each = judgeDevice({other, QString(), QString()}, disk, look, depth + 1, chain);
                if (each.verdict != FolderVerdict::OwnDisk)
                    return each;
            }
        }
    }
    // Mounted from another computer, whatever the file system calls itself:
    // "//host/share", "scheme://host/...", "user@host:folder", "host:/export"
    // (a host may be "[ipv6]"). A local one is mounted from a device (which
    // "//dev/sdb1" names too), a folder or a name, which may hold a colon
    // ("disk1:nas") but names no host.
    static const QRegularExpression remoteSource(
        QStringLiteral(R"(^(//[^/\s]+/|\\\\[^\\\s]+\\|[a-z][a-z0-9+.-]*://[^/\s]|[^/\s@:]+@(\[[^\]\s]+\]|[^/\s:\[]+):|(\[[^\]\s]+\]|[^/\s:@\[]+):/))"),
        QRegularExpression::CaseInsensitiveOption);
    if (userSpace && device.number.isEmpty() && remoteSource.match(source).hasMatch())
        return {FolderVerdict::Network, disk};
    // A kind not known cannot be told: a kernel kind not in the table may
    // be a cluster file system on a disk several computers share, mounted
    // from a device on each of them.
    if (!kind || kind->keeps == Keeps::FoldersUnnamed)
        return {FolderVerdict::CannotTell, disk, unnamedProgramReason(type, source)};
    if (kind->keeps == Keeps::OwnDisk)
        return {FolderVerdict::OwnDisk, disk};
    if (kind->keeps == Keeps::KernelsOwn)
        return {FolderVerdict::CannotTell, disk,
                QStringLiteral("It is the kernel's own (%1), which holds no file a program made: the name leads "
                               "through it to a file it does not hold, on a file system this program's mount table "
                               "does not list (as a name under /proc/<pid>/root/ leads into another program's mount "
                               "namespace), and where that lies cannot be told. Name the demo file by its path as "
                               "this program sees it, on this computer's own disk.")
                    .arg(type)};
    const KeptIn kept = foldersUnder(disk, kind->keeps, !device.number.isEmpty(), look);
    if (!kept.found)
        return {FolderVerdict::CannotTell, disk, kept.reason};
    for (const QString &folder : kept.folders) {
        const Judgement below = judgeKeptIn(folder, disk, look, depth, chain);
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

bool readOnlyByKind(const QString &type)
{
    const auto found = kindsByType().constFind(type);
    return found != kindsByType().constEnd() && (*found)->readOnly;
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

QString articleFor(const QString &word)
{
    const QString w = word.trimmed().toLower();
    if (w.isEmpty())
        return QStringLiteral("a");
    const QChar first = w.front();
    // Numbers: "an 8...", "an 11", "an 18"; "a 9p", "a 0x1234".
    if (first.isDigit()) {
        static const QRegularExpression eleven(QStringLiteral(R"(^(8|1[18](\D|$)))"));
        return eleven.match(w).hasMatch() ? QStringLiteral("an") : QStringLiteral("a");
    }
    // A word spoken as a word ("fuse", "ramfs", "squashfs", "minix"), or a
    // type spoken letter by letter ("nfs4", "xfs", "sshfs", "smb3", "f2fs"):
    // one with no vowel in its first three letters is spelled.
    static const QString vowels = QStringLiteral("aeiouy");
    bool spelled = true;
    for (qsizetype i = 0; i < qMin<qsizetype>(3, w.size()); ++i)
        if (vowels.contains(w[i]))
            spelled = false;
    if (spelled) {
        // Letters whose names begin with a vowel's sound: "an F", "an S".
        static const QString vowelNamed = QStringLiteral("aefhilmnorsx");
        return vowelNamed.contains(first) ? QStringLiteral("an") : QStringLiteral("a");
    }
    // A word: by its first letter's sound, a "u" as in "UDF" or "union",
    // and "one" as it is said.
    if (w.startsWith(QLatin1String("one")) || first == QLatin1Char('u'))
        return QStringLiteral("a");
    return QStringLiteral("aeio").contains(first) ? QStringLiteral("an") : QStringLiteral("a");
}

QString described(const FolderDisk &disk)
{
    const QString named = disk.fileSystem.trimmed();
    const QString type = named.isEmpty() ? QStringLiteral("a file system the system does not name")
                                         : QStringLiteral("%1 %2 file system").arg(articleFor(named), named);
    return disk.mountPoint.isEmpty() ? type : QStringLiteral("%1, %2").arg(QDir::toNativeSeparators(disk.mountPoint), type);
}

Judgement judge(const FolderDisk &disk, FolderLook &look)
{
    return judgeAt(disk, look, 0, {});
}

} // namespace db::folders
