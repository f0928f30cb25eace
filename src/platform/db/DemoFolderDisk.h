#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// Where the demo database's file lies: on this computer's own disk, or in a
// network folder (a disk of another computer mounted here), or on a file
// system the program cannot tell to be either, which is refused too. The demo
// database keeps its write-ahead log's index in memory that only the
// programs of one computer share, and file locks between computers on a
// network file system are not to be relied on: two computers writing one
// demo file lose saves that each was told were done. Several computers share
// the hospital's SQL Server instead.
namespace db {

// The file system that holds a folder, as the system mounts it.
struct FolderDisk {
    QString fileSystem;  // its type: "ext4", "nfs4", "cifs", "fuse.sshfs", ...
    QString source;      // what is mounted: a device, "server:/export", "//server/share", ...
    QString mountPoint;  // the folder it is mounted on
    // The number of its device as the mount table gives it, "major:minor":
    // a block device's where the kernel opened one for it (a kernel kind on
    // a disk, fuseblk), else one of its own ("0:52"); empty when not said.
    QString device = {};
    // Its super options as the mount table writes them, its octal escapes
    // kept ("rw,lowerdir=/a:/b,upperdir=/c,workdir=/d"); empty when not
    // said.
    QString options = {};
    // Its line in the mount table (0: the first), which tells one mount
    // from another, not the order they were mounted in (a copied mount
    // namespace lists them as a tree); -1 when not said.
    int order = -1;
};

// What the system tells of a block device under /sys/dev/block/M:m/.
struct BlockDeviceTold {
    QString name;       // the device's own name: "loop0p1", "dm-0", "md0", "nbd0", "sda1"
    QString whole;      // of a partition, its whole device's name ("loop0"); else its own name
    QStringList under;  // the numbers ("8:1") of the devices it is made of (its whole device's slaves)
};

// What the kernel keeps of the image file behind a loop device, as it was
// when attached (LOOP_GET_STATUS64): the number of the device that holds it
// ("0:52", its file system's) and its inode (0: not said), whatever its name
// leads to now; and the name it was attached by, as its attacher gave it
// (lo_file_name; empty where none was given, or where it may have been cut
// short to the kernel's 63 bytes).
struct LoopImage {
    QString device;
    quint64 inode = 0;
    QString name = {};
};

// One look at where files lie, made for one sign-in: the system's mount
// table is read at the first folder asked and serves every folder asked
// after it (a second file, and the folders that a file system over folders
// keeps its files in, each in turn).
class FolderLook {
public:
    // The file system that holds path: the file's own when it is there (its
    // links followed), else that of the nearest folder above it that is
    // there. Where several file systems are mounted at one folder (an
    // automounter's trigger with the share mounted over it), it is the one
    // on top, whose files are seen there. Empty when the system does not
    // say.
    FolderDisk diskOf(const QString &path);

    // The file behind the loop device named loop ("loop0"), as the system
    // tells it (/sys/block/loop0/loop/backing_file); none when it cannot be
    // read.
    std::optional<QString> loopBackingFile(const QString &loop);

    // The number ("7:0") of the block device whose node path is, its links
    // followed (stat's st_rdev): a node is judged by the device it is, not
    // by its name, wherever it was made. None when path is no block
    // device's node or cannot be read.
    std::optional<QString> deviceNodeNumber(const QString &path);

    // What the system tells of the block device of number ("7:0") under
    // /sys/dev/block/; none when it does not say. The devices of a mount
    // table or of folders that a test answers for are the test's own: the
    // system's /sys is not asked of them.
    std::optional<BlockDeviceTold> blockDevice(const QString &number);

    // The value of the extended attribute name of the file path; none when
    // it cannot be read. mergerfs tells its branches so.
    std::optional<QByteArray> extendedAttribute(const QString &path, const QByteArray &name);

    // Every file system mounted on the way to path (its links followed): at
    // its folder or at a folder above it, the covered ones too, as the
    // mount table lists them. Where the table is not known (a test answers
    // by folder), the one that holds path.
    std::vector<FolderDisk> disksOnPath(const QString &path);

    // The file systems the mount table lists with the device number ("0:52");
    // none where it has no such line or is not known.
    std::vector<FolderDisk> disksOfDevice(const QString &number);

    // The number ("major:minor") of the device that holds path (stat's
    // st_dev); empty when the system does not say.
    QString deviceOfPath(const QString &path);

    // The inode of path, its links followed (stat's st_ino); none when the
    // system does not say.
    std::optional<quint64> inodeOfPath(const QString &path);

    // Whether disk is the root of this program's own mount namespace: the
    // lowest line the mount table lists at "/" (where the table is not
    // known, any file system answered for at "/").
    bool isNamespaceRoot(const FolderDisk &disk);

    // What the kernel keeps of the image behind the loop device named loop
    // ("loop0"); none where it may not be read (the device's node is the
    // administrator's), or is not there.
    std::optional<LoopImage> loopImage(const QString &loop);

    // The numbers of every device of a file system of several devices
    // (btrfs, bcachefs) of type, one of whose devices has number; none when
    // the system does not say.
    std::optional<QStringList> fileSystemDevices(const QString &type, const QString &number);

private:
    const std::optional<QByteArray> &mountTable();

    // The mount table's text once read (none inside: it cannot be read).
    std::optional<std::optional<QByteArray>> m_mountTable;
};

// The file system that holds path, by a look of its own (FolderLook::diskOf).
FolderDisk folderDiskOf(const QString &path);

// The file system that holds path by a Linux mount table (the text of
// /proc/self/mountinfo, one mount a line, later lines mounted later): the
// entry of path's own device ("major:minor" of its st_dev) whose folder holds
// path most nearly, else, the device unknown or in no entry, the entry whose
// folder holds path most nearly; of equals, the last mounted, which lies on
// top; with its device's number, its super options and its line. path is
// absolute with its links followed. Empty when no entry holds it.
FolderDisk folderDiskInMountTable(const QByteArray &mountInfo, const QString &device, const QString &path);

// Every line of a Linux mount table whose folder holds the absolute path
// (at it or above it), in the table's order.
std::vector<FolderDisk> disksOnPathInMountTable(const QByteArray &mountInfo, const QString &path);

// Every line of a Linux mount table of the device number ("0:52").
std::vector<FolderDisk> disksOfDeviceInMountTable(const QByteArray &mountInfo, const QString &device);

// A field of a Linux mount table with its octal escapes undone ("\040" a
// blank, "\054" a comma, "\134" a backslash).
QString unescapedMountText(const QString &written);

// What the program knows of where a file system keeps its files.
enum class FolderVerdict {
    OwnDisk,     // this computer's own disk
    Network,     // another computer's disk, or a disk several computers share
    CannotTell,  // a kind the program does not know, or whose folders it cannot find
};

// Whether a file system is not surely this computer's own disk: true for a
// network folder and for every kind the program cannot tell, so that a kind
// it does not know is refused, not guessed (a wrong refusal costs one
// setting; a wrong opening loses saves). Which kinds it knows, and where
// each keeps its files, is one table (folders::kinds(), FolderJudgement.h);
// a file system over folders (an overlay's layers among them) is judged by
// those folders in turn, by every file system each name may have led to
// when it was mounted (the one it leads to now, and every one on its way,
// an automounter's mark, which holds no files, passed over). A
// block device is judged by what the system says it is, by its number, not
// by the name it was mounted by: a loop device by the image file behind it
// (by the device the kernel kept for it, where that can be read, and its
// name leading to its inode where the mount table does not list that device),
// device-mapper and md by the devices under them; a network block device
// cannot be told. A user-space one mounted from a source of a remote shape
// ("host:/folder", "user@host:folder", "//host/share", "scheme://host/...")
// is a network folder whatever its kind, and an empty type (the system does
// not say) cannot be told. The file system is judged, not the folder's
// names: path is not consulted.
bool isNetworkFileSystem(const FolderDisk &disk, const QString &path = QString());

// What the program knows of where the file path lies (look: the sign-in's
// look, else one of its own).
FolderVerdict folderVerdictOf(const QString &path, FolderLook *look = nullptr);

// The words that refuse a demo file lying in a network folder, or on a file
// system that the program cannot tell to be this computer's own disk (they
// name its type), and say how to move it there; empty when it lies on this
// computer's own disk. named: the file is named by demoFile in the
// connection settings (else it is the default one in the user's data
// folder); settingsFile: the connection settings' file, when known, to name
// in the words; look: the sign-in's look, else one of its own.
QString networkFolderRefusalText(const QString &path, bool named, const QString &settingsFile = QString(),
                                 FolderLook *look = nullptr);

// Refuses (DbRefusal, with the words above) a demo file in a network
// folder, before anything is opened, made or left beside it.
void refuseDemoFileInNetworkFolder(const QString &path, bool named, const QString &settingsFile = QString(),
                                   FolderLook *look = nullptr);

// For tests: answers folderDiskOf in place of the system (nullptr: the
// system again).
using FolderDiskProbe = std::function<FolderDisk(const QString &path)>;
void setFolderDiskProbe(FolderDiskProbe probe);

// The system's answers that folderDiskOf asks for on Linux, for tests to
// replace (one left empty: the system's own answer). path is the folder's
// name as the system spells it (its links followed).
struct FolderDiskSystemCalls {
    // The device that holds path, "major:minor" of its st_dev; empty when
    // stat fails.
    std::function<QString(const QByteArray &path)> device;
    // The kernel's type of the file system that holds path (statfs's
    // f_type); none when statfs fails.
    std::function<std::optional<quint64>(const QByteArray &path)> fileSystemType;
    // The mount table's text (/proc/self/mountinfo); none when it cannot be
    // read.
    std::function<std::optional<QByteArray>()> mountTable;
};
// Replaces them ({}: the system again).
void setFolderDiskSystemCalls(FolderDiskSystemCalls calls);

// The value of the extended attribute name of the file path (getxattr);
// none when it cannot be read. mergerfs tells its branches so.
using ExtendedAttributeReader = std::function<std::optional<QByteArray>(const QByteArray &path, const QByteArray &name)>;
// For tests: replaces the system's reading (nullptr: the system again).
void setExtendedAttributeReader(ExtendedAttributeReader reader);

// The text of the system's file that tells the file behind the loop device
// named loop ("loop0": /sys/block/loop0/loop/backing_file); none when it
// cannot be read.
using LoopBackingFileReader = std::function<std::optional<QByteArray>(const QByteArray &loop)>;
// For tests: replaces the system's reading (nullptr: the system again).
void setLoopBackingFileReader(LoopBackingFileReader reader);

// What the kernel keeps of the image file behind the loop device named loop
// ("loop0"): LOOP_GET_STATUS64's lo_device and lo_inode; none when it
// cannot be read.
using LoopImageReader = std::function<std::optional<LoopImage>(const QByteArray &loop)>;
// For tests: replaces the system's reading (nullptr: the system again).
void setLoopImageReader(LoopImageReader reader);

// The numbers of every device of the file system of type ("btrfs",
// "bcachefs") one of whose devices has number ("7:0"), as the system tells
// them (/sys/fs/btrfs/<uuid>/devices/, /sys/fs/bcachefs/<uuid>/dev-N/block);
// none when it does not say.
using FileSystemDevicesReader = std::function<std::optional<QStringList>(const QString &type, const QString &number)>;
// For tests: replaces the system's reading (nullptr: the system again).
void setFileSystemDevicesReader(FileSystemDevicesReader reader);

// The number ("7:0") of the block device whose node is path, its links
// followed (stat's st_rdev); none when path is no block device's node or
// cannot be read.
using DeviceNodeReader = std::function<std::optional<QString>(const QByteArray &path)>;
// For tests: replaces the system's reading (nullptr: the system again).
void setDeviceNodeReader(DeviceNodeReader reader);

// What the system tells of the block device of a number ("253:0") under
// /sys/dev/block/M:m/ (the device its link names, a partition's whole
// device, the devices in its whole device's slaves/); none when it does not
// say.
using BlockDeviceReader = std::function<std::optional<BlockDeviceTold>(const QString &number)>;
// For tests: replaces the system's reading (nullptr: the system again).
void setBlockDeviceReader(BlockDeviceReader reader);

// Whether the file system that holds path (the nearest folder above it that
// is there, when it is not) is mounted read-only (statvfs's ST_RDONLY);
// none when the system does not say.
using ReadOnlyFileSystemReader = std::function<std::optional<bool>(const QByteArray &path)>;
// For tests: replaces the system's reading (nullptr: the system again).
void setReadOnlyFileSystemReader(ReadOnlyFileSystemReader reader);

// The words that refuse a demo file on a file system mounted read-only
// (where no file can be written or made, whatever its rights say) and say
// to mount it read-write; empty when it is not mounted read-only, or the
// system does not say.
QString readOnlyFileSystemText(const QString &path);

// The words that tell a demo file's write refused because the kernel made
// its file system read-only after an error on its disk (its super options
// say emergency_ro, while statvfs still says read-write) and say to have the
// disk checked; empty when it was not. Asked only once a write has failed.
QString emergencyReadOnlyText(const QString &path);

} // namespace db
