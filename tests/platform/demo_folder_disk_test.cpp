// The demo database serves the programs of one computer from its own disk:
// a demo file in a network folder is refused before anything is opened,
// made or left beside it.
#include "builder/HospitalDb.h"
#include "platform/db/DbError.h"
#include "platform/db/DemoConnection.h"
#include "platform/db/DemoFolderDisk.h"
#include "platform/db/FolderJudgement.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Answers for the file systems of the test's folder in place of the system.
class MountedAs {
public:
    MountedAs(const QString &folder, const db::FolderDisk &disk)
    {
        db::setFolderDiskProbe([folder, disk](const QString &path) {
            return path.startsWith(folder) ? disk : db::FolderDisk{QStringLiteral("ext4"), QStringLiteral("/dev/sda1"),
                                                                   QStringLiteral("/")};
        });
    }
    ~MountedAs() { db::setFolderDiskProbe(nullptr); }
    MountedAs(const MountedAs &) = delete;
    MountedAs &operator=(const MountedAs &) = delete;
};

// Answers for the file systems of folders in place of the system, by a
// function of the folder.
class ProbeAnswers {
public:
    explicit ProbeAnswers(db::FolderDiskProbe probe) { db::setFolderDiskProbe(std::move(probe)); }
    ~ProbeAnswers() { db::setFolderDiskProbe(nullptr); }
    ProbeAnswers(const ProbeAnswers &) = delete;
    ProbeAnswers &operator=(const ProbeAnswers &) = delete;
};

// Answers the system calls of the live probe (the path's device, its
// kernel's file system type, the mount table) in place of the system.
class SystemAnswers {
public:
    SystemAnswers(const QString &device, std::optional<quint64> type, std::optional<QByteArray> table)
    {
        db::setFolderDiskSystemCalls({[device](const QByteArray &) { return device; },
                                      [type](const QByteArray &) { return type; },
                                      [table, reads = m_reads] {
                                          ++*reads;
                                          return table;
                                      }});
    }
    ~SystemAnswers() { db::setFolderDiskSystemCalls({}); }
    SystemAnswers(const SystemAnswers &) = delete;
    SystemAnswers &operator=(const SystemAnswers &) = delete;

    // How often the mount table was read.
    int tableReads() const { return *m_reads; }

private:
    std::shared_ptr<int> m_reads = std::make_shared<int>(0);
};

// Answers the extended attributes of files in place of the system: those
// given, by file and name; none else.
class Attributes {
public:
    explicit Attributes(QHash<QPair<QString, QString>, QByteArray> values = {})
    {
        db::setExtendedAttributeReader([values](const QByteArray &path, const QByteArray &name) -> std::optional<QByteArray> {
            const auto found = values.constFind({QFile::decodeName(path), QString::fromLatin1(name)});
            if (found == values.constEnd())
                return std::nullopt;
            return *found;
        });
    }
    ~Attributes() { db::setExtendedAttributeReader(nullptr); }
    Attributes(const Attributes &) = delete;
    Attributes &operator=(const Attributes &) = delete;
};

// One line of a Linux mount table, its folder written as the kernel writes
// it (a blank as "\040").
QByteArray mountLine(int id, const char *device, const QString &folder, const char *type, const char *source)
{
    QByteArray written = folder.toUtf8();
    written.replace("\\", "\\134").replace(" ", "\\040");
    return QByteArray::number(id) + " 27 " + device + " / " + written + " rw,relatime shared:" + QByteArray::number(id)
           + " - " + type + " " + source + " rw\n";
}

const QByteArray kRootLine = "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n";

// Answers what the system tells of the files behind loop devices in place
// of /sys: the text given by loop name ("loop0"), none else; notes which
// loop devices were asked of.
class LoopBackingFiles {
public:
    explicit LoopBackingFiles(QHash<QString, QByteArray> told = {})
    {
        db::setLoopBackingFileReader([told, asked = m_asked](const QByteArray &loop) -> std::optional<QByteArray> {
            asked->append(QString::fromLatin1(loop));
            const auto found = told.constFind(QString::fromLatin1(loop));
            if (found == told.constEnd())
                return std::nullopt;
            return *found;
        });
    }
    ~LoopBackingFiles() { db::setLoopBackingFileReader(nullptr); }
    LoopBackingFiles(const LoopBackingFiles &) = delete;
    LoopBackingFiles &operator=(const LoopBackingFiles &) = delete;

    const QStringList &asked() const { return *m_asked; }

private:
    std::shared_ptr<QStringList> m_asked = std::make_shared<QStringList>();
};

// Folders under a temp folder, answered for in place of the system: a
// folder of this computer's disk ("{disk}", ext4) and one of a share
// ("{share}", nfs4), each with a folder "ward" and an image file
// "ward.img", and a folder "pool" on which a file system is mounted as the
// test says.
class DiskAndShare {
public:
    DiskAndShare()
    {
        for (const QString &base : {disk, share}) {
            QDir().mkpath(base + QStringLiteral("/ward"));
            QFile image(base + QStringLiteral("/ward.img"));
            image.open(QIODevice::WriteOnly);
        }
        QDir().mkpath(pool);
        db::setFolderDiskProbe([this](const QString &path) {
            const auto under = [&path](const QString &folder) {
                return path == folder || path.startsWith(folder + QLatin1Char('/'));
            };
            if (under(share))
                return db::FolderDisk{QStringLiteral("nfs4"), QStringLiteral("files:/export/ward"), share};
            if (under(pool))
                return m_mounted;
            return db::FolderDisk{QStringLiteral("ext4"), QStringLiteral("/dev/sda1"), QStringLiteral("/")};
        });
    }
    ~DiskAndShare() { db::setFolderDiskProbe(nullptr); }
    DiskAndShare(const DiskAndShare &) = delete;
    DiskAndShare &operator=(const DiskAndShare &) = delete;

    // Names the folders: "{disk}", "{share}", "{root}".
    QString inFolders(const char *text) const
    {
        return QString::fromUtf8(text)
            .replace(QLatin1String("{disk}"), disk)
            .replace(QLatin1String("{share}"), share)
            .replace(QLatin1String("{root}"), root);
    }
    // Mounts a file system of the type, from the source, on the pool.
    void mount(const QString &type, const QString &source) { m_mounted = {type, source, pool}; }
    // The file system mounted on the pool.
    const db::FolderDisk &mounted() const { return m_mounted; }

private:
    QTemporaryDir m_dir;

public:
    const QString root = QFileInfo(m_dir.path()).canonicalFilePath();
    const QString disk = root + QStringLiteral("/disk");
    const QString share = root + QStringLiteral("/share");
    const QString pool = root + QStringLiteral("/pool");

private:
    db::FolderDisk m_mounted;
};

} // namespace

TEST(DemoFolderDisk, NetworkFileSystemsAreKnownByTypeOrByWhereTheyAreMountedFrom)
{
    // The folders a file system over folders keeps its files in are judged
    // in turn: on this computer's own disk here. No pool tells its branches.
    const MountedAs pooled(QStringLiteral("/elsewhere"), {QStringLiteral("nfs4"), QStringLiteral("files:/x"), {}});
    const Attributes none;
    // A folder of this computer's disk that a file system over folders is
    // mounted from ("{disk}").
    const QTemporaryDir dir;
    const QString disk = QFileInfo(dir.path()).canonicalFilePath();
    const struct {
        const char *type, *source, *path;
        bool network;
    } cases[] = {
        {"nfs", "server:/export/home", "", true},
        {"nfs4", "server:/home", "", true},
        {"cifs", "//server/share", "", true},
        {"smb3", "//server/share", "", true},
        {"fuse.sshfs", "nurse@ward-pc:/data", "", true},
        {"fuse.sshfs", "localhost:/srv/ward", "", true},
        {"FUSE.SSHFS", "ward", "", true},
        {"fuse", "nurse@ward-pc:/data", "", true},
        {"fuse", "//server/share", "", true},
        {"fuse.rclone", "remote:", "", true},
        {"glusterfs", "gluster1:/vol", "", true},
        // Unknown user-space file systems mounted from another computer.
        {"fuse", "nurse@ward-pc:data", "", true},
        {"fuse.mystery", "ward-pc:/srv/ward", "", true},
        {"fuse.mystery", "[fd00::5]:/srv/ward", "", true},
        {"fuse.mystery", "nurse@[fd00::5]:", "", true},
        {"fuse.mystery", "https://files.hospital/dav", "", true},
        {"fuse.mystery", "\\\\files\\ward", "", true},
        // A desktop's mount of its remote places, every place in it.
        {"fuse.gvfsd-fuse", "gvfsd-fuse", "/run/user/1000/gvfs/sftp:host=ward-pc/home/db", true},
        {"fuse.gvfsd-fuse", "gvfsd-fuse", "/run/user/1000/gvfs/smb-share:server=files,share=ward/db", true},
        {"fuse.gvfsd-fuse", "gvfsd-fuse", "/run/user/1000/gvfs/smb-share:domain=HOSPITAL,server=files,share=ward/db", true},
        {"fuse.gvfsd-fuse", "gvfsd-fuse", "/run/user/1000/gvfs/google-drive:host=hospital.org,user=nurse/db", true},
        {"fuse.gvfsd-fuse", "gvfsd-fuse", "/run/user/1000/gvfs/mtp:host=phone/db", true},
        {"fuse.kio-fuse", "kio-fuse", "/run/user/1000/kio-fuse-AbCdEf/sftp/ward-pc/home/db", true},
        // This computer's own disks.
        {"ext4", "/dev/sda1", "", false},
        {"xfs", "/dev/mapper/vg-home", "", false},
        {"btrfs", "/dev/nvme0n1p2", "", false},
        {"tmpfs", "tmpfs", "", false},
        {"overlay", "overlay", "", false},
        {"fuseblk", "/dev/sdb1", "", false},
        {"fuse.bindfs", "{disk}", "", false},
        // A folder's own name says nothing of the disk it lies on.
        {"fuse.bindfs", "{disk}", "/srv/pool/sftp:host=x/db", false},
        {"ext4", "/dev/sda1", "/home/nurse/smb-share:server=files,share=ward/db", false},
        // Over folders it cannot find: the name a pool is mounted from, or
        // folders it names that its branches need not be, where the pool
        // does not tell its branches; an overlay that names no layer.
        {"fuse.mergerfs", "pool:main", "", true},
        {"fuse.mergerfs", "/mnt/disk1:/mnt/disk2", "", true},
        {"fuse.fuse-overlayfs", "fuse-overlayfs", "", true},
        // The system does not say: not known to be this computer's own disk.
        {"", "", "", true},
    };
    for (const auto &c : cases) {
        const QString source = QString::fromUtf8(c.source).replace(QLatin1String("{disk}"), disk);
        SCOPED_TRACE(std::string(c.type) + " " + source.toStdString() + " " + c.path);
        EXPECT_EQ(db::isNetworkFileSystem({QLatin1String(c.type), source, QStringLiteral("/mnt")}, QLatin1String(c.path)),
                  c.network);
    }
}

// Where two file systems are mounted at one folder (an automounter's trigger
// and the share over it, or a local disk over a share), the files seen there
// are the top one's: the one of the file's own device, else the later line.
TEST(DemoFolderDisk, TheFileSystemOnTopAtAFolderHoldsItsFiles)
{
    struct Entry {
        const char *device, *folder, *type, *source;
        bool network;
    };
    const Entry trigger{"0:50", "/home/ward", "autofs", "systemd-1", false};
    const Entry share{"0:51", "/home/ward", "nfs4", "files:/export/ward", true};
    const Entry tmp{"0:52", "/mnt/ward\\040db", "tmpfs", "tmpfs", false};
    const Entry sshShare{"0:53", "/mnt/ward\\040db", "fuse.sshfs", "nurse@ward-pc:/srv/ward", true};
    const Entry disk{"8:17", "/home/ward", "ext4", "/dev/sdb1", false};
    const struct {
        Entry below, above;
        const char *path;
    } pairs[] = {
        {trigger, share, "/home/ward/demo.db"},
        {share, disk, "/home/ward/demo.db"},
        {tmp, sshShare, "/mnt/ward db/demo.db"},
        {sshShare, tmp, "/mnt/ward db/demo.db"},
    };
    const auto line = [](int id, const Entry &e) {
        return QStringLiteral("%1 27 %2 / %3 rw,relatime shared:%1 - %4 %5 rw\n")
            .arg(id)
            .arg(QLatin1String(e.device), QLatin1String(e.folder), QLatin1String(e.type), QLatin1String(e.source))
            .toUtf8();
    };
    const QByteArray root = "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n";
    for (const auto &p : pairs) {
        for (const bool byDevice : {true, false}) {
            SCOPED_TRACE(std::string(p.above.type) + " over " + p.below.type + (byDevice ? ", by device" : ", by order"));
            const QByteArray table = root + line(60, p.below) + line(61, p.above);
            const db::FolderDisk seen = db::folderDiskInMountTable(
                table, byDevice ? QLatin1String(p.above.device) : QString(), QString::fromUtf8(p.path));
            EXPECT_EQ(seen.fileSystem, QLatin1String(p.above.type));
            EXPECT_EQ(seen.source, QLatin1String(p.above.source));
            EXPECT_EQ(seen.mountPoint, QFileInfo(QString::fromUtf8(p.path)).path());
            EXPECT_EQ(db::isNetworkFileSystem(seen), p.above.network);
        }
    }

    // A share mounted at a folder below, then covered by a file system
    // mounted over a folder above it: the file's device finds the cover.
    const QByteArray covered = root + line(60, {"0:51", "/srv/ward", "nfs4", "files:/export/ward", true})
                               + line(61, {"0:54", "/srv", "tmpfs", "tmpfs", false});
    EXPECT_EQ(db::folderDiskInMountTable(covered, QStringLiteral("0:54"), QStringLiteral("/srv/ward/demo.db")).fileSystem,
              QStringLiteral("tmpfs"));
    // A device in no entry (a disk's inner volume) is judged by the folders;
    // a folder holds only its own path and what lies under it.
    const QByteArray beside = root + line(60, {"0:51", "/srv/ward", "nfs4", "files:/export/ward", true});
    EXPECT_EQ(db::folderDiskInMountTable(beside, QStringLiteral("0:99"), QStringLiteral("/srv/ward/demo.db")).fileSystem,
              QStringLiteral("nfs4"));
    EXPECT_EQ(db::folderDiskInMountTable(beside, QStringLiteral("254:0"), QStringLiteral("/srv/ward2/demo.db")).fileSystem,
              QStringLiteral("ext4"));
    EXPECT_EQ(db::folderDiskInMountTable(beside, QString(), QStringLiteral("/srv/ward")).fileSystem, QStringLiteral("nfs4"));
}

// The system is asked of the nearest folder that is there: a demo file not
// made yet, in folders not made yet, is judged by the disk they would be on.
TEST(DemoFolderDisk, AFileNotThereYetIsJudgedByTheFolderAboveItThatIs)
{
    QTemporaryDir dir;
    const db::FolderDisk disk = db::folderDiskOf(dir.filePath(QStringLiteral("not/made/yet/demo.db")));
    EXPECT_FALSE(disk.fileSystem.isEmpty());
    EXPECT_FALSE(disk.mountPoint.isEmpty());
    QString seen;
    db::setFolderDiskProbe([&seen](const QString &path) {
        seen = path;
        return db::FolderDisk{};
    });
    db::folderDiskOf(dir.filePath(QStringLiteral("not/made/yet/demo.db")));
    db::setFolderDiskProbe(nullptr);
    EXPECT_EQ(seen, QFileInfo(dir.path()).absoluteFilePath());
}

// Opened in a network folder, the demo file is refused in the program's
// words (where it lies, why, what to do) whether it is there already or
// would be made at this first start, and the folder is left as it was: no
// file made, no lock, no journal.
TEST(DemoFolderDisk, ADemoFileInANetworkFolderIsRefusedWithNothingLeft)
{
    for (const bool whole : {true, false}) {
        for (const bool named : {true, false}) {
            SCOPED_TRACE(std::string(whole ? "whole file" : "first start") + (named ? ", named" : ", default"));
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("demo.db"));
            if (whole)
                hospitaldb::createDemoDatabase(path);
            const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            const MountedAs mounted(dir.path(), {QStringLiteral("nfs4"), QStringLiteral("files:/export/ward"), dir.path()});
            QString said;
            try {
                hospitaldb::openDemoDatabase(path, db::ClockSetting(), {}, named);
                ADD_FAILURE() << "opened";
            } catch (const db::DbError &e) {
                said = e.description();
            }
            EXPECT_TRUE(said.startsWith(QStringLiteral("The demo database %1 ").arg(QDir::toNativeSeparators(path))))
                << said.toStdString();
            for (const char *words : {"lies in a network folder", "nfs4", "serves the programs of one computer",
                                      "own disk", "demoFile=", "SQL Server"})
                EXPECT_TRUE(said.contains(QLatin1String(words))) << words << ": " << said.toStdString();
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
        }
    }
}

// The same file on this computer's own disk opens as ever.
TEST(DemoFolderDisk, ADemoFileOnThisComputersDiskOpens)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.db"));
    const MountedAs mounted(QStringLiteral("/elsewhere"), {QStringLiteral("nfs4"), QStringLiteral("files:/x"), {}});
    auto conn = hospitaldb::openDemoDatabase(path);
    EXPECT_FALSE(conn->open(QStringLiteral("SELECT TOP 1 EmployeeID FROM BUILD_FILE..tbCoUsers")).eof());
}

// A demo file opens only on a file system that the program knows to keep
// its files on this computer's own disk; every other kind is refused, not
// guessed (a wrong refusal costs one setting, a wrong opening lost saves):
// the kinds that reach another computer's disk whatever their source is
// called, a virtual machine's view of its host's folders, and any kind the
// program does not know, whatever its source.
TEST(DemoFolderDisk, OnlyAFileSystemKnownToBeThisComputersOwnDiskOpens)
{
    const MountedAs elsewhere(QStringLiteral("/elsewhere"), {QStringLiteral("nfs4"), QStringLiteral("files:/x"), {}});
    const Attributes none;
    const struct {
        const char *type, *source;
        bool opens;
    } cases[] = {
        // Other computers' disks, under names of no remote shape.
        {"fuse.mfs", "mfsmaster:9421", false},
        {"fuse.lizardfs", "mfsmaster:9421", false},
        {"fuse.seaweedfs", "localhost:8888:/", false},
        {"fuse.blobfuse2", "blobfuse2", false},
        {"fuse.geesefs", "ward-bucket", false},
        {"fuse.mount-s3", "mountpoint-s3", false},
        {"fuse.ossfs", "ossfs", false},
        {"fuse.onedriver", "onedriver", false},
        {"fuse.google-drive-ocamlfuse", "google-drive-ocamlfuse", false},
        // A virtual machine's view of its host's folders.
        {"fuse.vmhgfs-fuse", "vmhgfs-fuse", false},
        {"9p", "hostshare", false},
        {"virtiofs", "ward", false},
        {"vboxsf", "ward", false},
        // Kinds the program does not know, whatever they are mounted from.
        {"fuse.mystery", "mystery", false},
        {"fuse.mystery", "/dev/sda1", false},
        {"fuse", "/dev/sda1", false},
        // An automounter's mark holds no files: the file system mounted
        // over it holds them.
        {"autofs", "systemd-1", false},
        // A kernel kind it does not know, also from a device: a cluster file
        // system on a disk several computers share is mounted from a device
        // on each of them.
        {"vxfs", "/dev/vx/dsk/wardgroup/wardvol", false},
        {"acfs", "/dev/asm/wardvol-123", false},
        {"mystery", "/dev/sdb1", false},
        // User-space kinds whose folders cannot be found: encfs,
        // fuse-overlayfs and securefs name none, a pool's name drops what
        // its branches' names share (and tells no branch here), and plain
        // "fuse" names no program (bindfs from a folder, ntfs-3g on an
        // image file).
        {"fuse.encfs", "encfs", false},
        {"fuse.fuse-overlayfs", "fuse-overlayfs", false},
        {"fuse.securefs", "securefs", false},
        {"fuse.mergerfs", "pool:main", false},
        {"fuse.mergerfs", "disk1:nas", false},
        {"fuse", "/srv/disk/ward", false},
        {"fuse", "/srv/disk/ward.img", false},
        // Kinds of this computer's folders, mounted from another computer.
        {"fuse.bindfs", "nurse@ward-pc:/srv/ward", false},
        {"fuse.mergerfs", "ward-pc:/srv/a", false},
        // This computer's block devices, memory, pools and subvolumes.
        {"ext4", "/dev/sda1", true},
        {"ext3", "/dev/sda2", true},
        {"xfs", "/dev/mapper/vg-home", true},
        {"btrfs", "/dev/nvme0n1p2", true},
        {"f2fs", "/dev/mmcblk0p2", true},
        {"vfat", "/dev/sdc1", true},
        {"exfat", "/dev/sdc1", true},
        {"ntfs3", "/dev/sdd1", true},
        {"iso9660", "/dev/sr0", true},
        {"zonefs", "/dev/nvme1n1", true},
        {"fuseblk", "/dev/sdb1", true},
        {"zfs", "rpool/home/nurse", true},
        {"tmpfs", "tmpfs", true},
        {"ramfs", "ramfs", true},
        {"overlay", "overlay", true},
        // This computer's memory under other names, which a name may pass
        // on its way (/dev/shm).
        {"devtmpfs", "udev", true},
        {"rootfs", "rootfs", true},
        {"hugetlbfs", "hugetlbfs", true},
        // The kernel's own files hold no file a program made: a name the
        // mount table finds in them leads through them to what it does not
        // list (/proc/<pid>/root/...), which cannot be told.
        {"proc", "proc", false},
        {"sysfs", "sysfs", false},
        {"devpts", "devpts", false},
        {"mqueue", "mqueue", false},
        {"cgroup2", "cgroup2", false},
        {"binfmt_misc", "binfmt_misc", false},
        // User-space kinds on this computer's devices.
        {"fuse.ntfs-3g", "/dev/sdb1", true},
        {"fuse.ext4", "/dev/sdc1", true},
        {"fuse.ext2", "/dev/sdc2", true},
        // Windows (a mapped network drive is said as smb) and macOS.
        {"NTFS", "\\\\?\\Volume{4c1b02c1-d990-11dc-99ae-806e6f6e6963}\\", true},
        {"ReFS", "\\\\?\\Volume{4c1b02c2-d990-11dc-99ae-806e6f6e6963}\\", true},
        {"FAT32", "\\\\?\\Volume{4c1b02c3-d990-11dc-99ae-806e6f6e6963}\\", true},
        {"exFAT", "\\\\?\\Volume{4c1b02c4-d990-11dc-99ae-806e6f6e6963}\\", true},
        {"CDFS", "\\\\?\\Volume{4c1b02c5-d990-11dc-99ae-806e6f6e6963}\\", true},
        {"UDF", "\\\\?\\Volume{4c1b02c6-d990-11dc-99ae-806e6f6e6963}\\", true},
        {"smb", "\\\\?\\Volume{4c1b02c7-d990-11dc-99ae-806e6f6e6963}\\", false},
        {"apfs", "/dev/disk3s1", true},
        {"hfs", "/dev/disk2s2", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " from " + c.source);
        EXPECT_EQ(db::isNetworkFileSystem({QLatin1String(c.type), QLatin1String(c.source), QStringLiteral("/srv/ward")}),
                  !c.opens);
    }
}

// A file system over folders is judged by the folders it keeps its files
// in, each in turn by the file system it lies on: the folder its source
// names (bindfs, gocryptfs, cryfs, ecryptfs), the image file or device of
// fuse2fs, the branches mergerfs tells on its control file ".mergerfs" (not
// the name it is mounted from, which drops what the branches' names share).
// Over a network folder it is refused, over this computer's own disk it
// opens, and where its folders cannot be found or judged (a pool that does
// not tell its branches, a pattern that matches no folder, a branch that is
// no folder, a file system over itself, a kind that names no folder) it is
// refused.
TEST(DemoFolderDisk, AFileSystemOverFoldersIsJudgedByTheFoldersInTurn)
{
    QTemporaryDir dir;
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    const QString disk = root + QStringLiteral("/disk");
    const QString share = root + QStringLiteral("/share");
    // Every folder and image named below is there, as when it was mounted.
    for (const QString &base : {disk, share})
        for (const char *folder : {"pool1", "pool2", "ward", "cipher", "base", ".Private", ".ward-crypt"})
            ASSERT_TRUE(QDir().mkpath(base + QLatin1Char('/') + QLatin1String(folder)));
    for (const char *folder : {"self", "onshare/ward", "ondisk/ward"})
        ASSERT_TRUE(QDir(root).mkpath(QLatin1String(folder)));
    for (const QString &image : {disk + QStringLiteral("/ward.img"), share + QStringLiteral("/ward.img")}) {
        QFile made(image);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    const auto under = [](const QString &path, const QString &folder) {
        return path == folder || path.startsWith(folder + QLatin1Char('/'));
    };
    const QString self = root + QStringLiteral("/self");
    const QString onShare = root + QStringLiteral("/onshare");
    const QString onDisk = root + QStringLiteral("/ondisk");
    const ProbeAnswers answers([=](const QString &path) {
        if (under(path, share))
            return db::FolderDisk{QStringLiteral("nfs4"), QStringLiteral("files:/export/ward"), share};
        if (under(path, self))
            return db::FolderDisk{QStringLiteral("fuse.bindfs"), self, self};
        if (under(path, onShare))
            return db::FolderDisk{QStringLiteral("fuse.bindfs"), share, onShare};
        if (under(path, onDisk))
            return db::FolderDisk{QStringLiteral("fuse.bindfs"), disk, onDisk};
        return db::FolderDisk{QStringLiteral("ext4"), QStringLiteral("/dev/sda1"), QStringLiteral("/")};
    });
    const QString pool = QStringLiteral("/srv/ward");
    const QString control = pool + QStringLiteral("/.mergerfs");
    const struct {
        const char *type, *source;  // in folders named by the probe's answers above
        const char *attribute;      // what mergerfs's control file tells, by name
        const char *branches;
        bool opens;
    } cases[] = {
        {"fuse.bindfs", "{disk}/ward", nullptr, nullptr, true},
        {"fuse.bindfs", "{share}/ward", nullptr, nullptr, false},
        {"fuse.bindfs", "{share}", nullptr, nullptr, false},
        {"fuse.gocryptfs", "{disk}/cipher", nullptr, nullptr, true},
        {"fuse.gocryptfs", "{share}/cipher", nullptr, nullptr, false},
        {"fuse.cryfs", "cryfs@{disk}/base", nullptr, nullptr, true},
        {"fuse.cryfs", "cryfs@{share}/base", nullptr, nullptr, false},
        {"ecryptfs", "{disk}/.Private", nullptr, nullptr, true},
        {"ecryptfs", "{share}/.Private", nullptr, nullptr, false},
        // fuse2fs, by its image's folder or its device.
        {"fuse.ext4", "{disk}/ward.img", nullptr, nullptr, true},
        {"fuse.ext4", "{share}/ward.img", nullptr, nullptr, false},
        {"fuse.ext3", "/dev/sdc1", nullptr, nullptr, true},
        {"fuse.fuse2fs", "{disk}/ward.img", nullptr, nullptr, true},
        {"fuse.fuse2fs", "{share}/ward.img", nullptr, nullptr, false},
        // Kinds that name no folder they keep their files in, whatever they
        // are mounted from.
        {"fuse.encfs", "{disk}/.ward-crypt", nullptr, nullptr, false},
        {"fuse.encfs", "encfs", nullptr, nullptr, false},
        {"fuse.securefs", "{disk}/cipher", nullptr, nullptr, false},
        {"fuse.fuse-overlayfs", "fuse-overlayfs", nullptr, nullptr, false},
        {"fuse", "{disk}/ward", nullptr, nullptr, false},
        // Pools, by the branches they tell (each with its mode, perhaps a
        // pattern), never by the name they are mounted from.
        {"fuse.mergerfs", "pool1:pool2", "user.mergerfs.branches", "{disk}/pool1=RW:{disk}/pool2=RW", true},
        {"fuse.mergerfs", "disk:share", "user.mergerfs.branches", "{disk}/pool1=RW:{share}/pool1=RW", false},
        {"fuse.mergerfs", "pool1:pool2", "user.mergerfs.branches", "{disk}/pool1=RW:{disk}/pool2=NC,100G", true},
        {"fuse.mergerfs", "share:disk", "user.mergerfs.branches", "{share}/pool1=RO:{disk}/pool2=RW", false},
        {"fuse.mergerfs", "pool*", "user.mergerfs.branches", "{disk}/pool*=RW", true},
        {"fuse.mergerfs", "pool*", "user.mergerfs.branches", "{disk}/pool*:{share}/pool*", false},
        {"fuse.mergerfs", "none*", "user.mergerfs.branches", "{disk}/none*", false},
        {"fuse.mergerfs", "pool1:main", "user.mergerfs.branches", "{disk}/pool1:main", false},
        {"fuse.mergerfs", "ondisk:onshare", "user.mergerfs.branches", "{ondisk}/a=RW:{onshare}/b=RW", false},
        {"fuse.mergerfs", "pool1:pool2", "user.mergerfs.srcmounts", "{disk}/pool1:{disk}/pool2", true},
        {"fuse.mergerfs", "disk:share", "user.mergerfs.srcmounts", "{disk}/pool1:{share}/pool1", false},
        {"fuse.mergerfs", "{disk}/pool1:{disk}/pool2", nullptr, nullptr, false},
        {"fuse.mergerfs", "disk1:nas", nullptr, nullptr, false},
        // Over a folder of another such file system, and that one over
        // its folder; over itself it cannot be judged.
        {"fuse.bindfs", "{ondisk}/ward", nullptr, nullptr, true},
        {"fuse.bindfs", "{onshare}/ward", nullptr, nullptr, false},
        {"fuse.bindfs", "{self}", nullptr, nullptr, false},
    };
    const auto inFolders = [&](const char *text) {
        return QString::fromUtf8(text)
            .replace(QLatin1String("{disk}"), disk)
            .replace(QLatin1String("{share}"), share)
            .replace(QLatin1String("{ondisk}"), onDisk)
            .replace(QLatin1String("{onshare}"), onShare)
            .replace(QLatin1String("{self}"), self);
    };
    for (const auto &c : cases) {
        const QString source = inFolders(c.source);
        SCOPED_TRACE(std::string(c.type) + " from " + source.toStdString() + " telling "
                     + (c.branches ? inFolders(c.branches).toStdString() : "nothing"));
        QHash<QPair<QString, QString>, QByteArray> told;
        if (c.attribute)
            told.insert({control, QLatin1String(c.attribute)}, inFolders(c.branches).toUtf8());
        const Attributes attributes(told);
        EXPECT_EQ(db::isNetworkFileSystem({QLatin1String(c.type), source, pool}), !c.opens);
    }

    // The refusal names the file system and the one its folder lies on.
    const QString refusal = db::networkFolderRefusalText(onShare + QStringLiteral("/demo.db"), true);
    EXPECT_TRUE(refusal.contains(QStringLiteral("lies in a network folder (%1, a fuse.bindfs file system over %2, an "
                                                "nfs4 file system)")
                                     .arg(QDir::toNativeSeparators(onShare), QDir::toNativeSeparators(share))))
        << refusal.toStdString();
}

// The refusal says where the file lies and what the program knows of it (a
// network folder, or a file system it names and cannot tell to be this
// computer's own disk), why the demo file must lie on this computer's own
// disk, and both steps that, followed to the letter, sign in: a file named
// on this computer's own disk, made there as an empty file.
TEST(DemoFolderDisk, TheRefusalNamesTheFileSystemAndBothStepsThatSignIn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.db"));
    const QString folder = QDir::toNativeSeparators(dir.path());
    const QString settingsFile = QDir::toNativeSeparators(dir.filePath(QStringLiteral("connection.ini")));
    const struct {
        const char *type, *source;
        bool mounted;  // the system names the folder it is mounted on
        QString lies;
    } kinds[] = {
        {"nfs4", "files:/export/ward", true, QStringLiteral("lies in a network folder (%1, an nfs4 file system)").arg(folder)},
        {"fuse.mystery", "mystery", true,
         QStringLiteral("lies in a folder (%1, a fuse.mystery file system) that the program cannot tell is on this "
                        "computer's own disk")
             .arg(folder)},
        {"", "", false,
         QStringLiteral("lies in a folder (a file system the system does not name) that the program cannot tell is on "
                        "this computer's own disk")},
    };
    for (const auto &kind : kinds) {
        const MountedAs mounted(dir.path(), {QLatin1String(kind.type), QLatin1String(kind.source),
                                             kind.mounted ? dir.path() : QString()});
        for (const bool named : {true, false}) {
            SCOPED_TRACE(std::string(kind.type) + (named ? ", named" : ", default"));
            const QString said = db::networkFolderRefusalText(path, named, settingsFile);
            const QString where = named ? QStringLiteral("The demo database %1 named by demoFile in the connection "
                                                         "settings (%2) ")
                                              .arg(QDir::toNativeSeparators(path), settingsFile)
                                        : QStringLiteral("The demo database %1 ").arg(QDir::toNativeSeparators(path));
            const QString steps =
                named ? QStringLiteral("Name a file on this computer's own disk by demoFile= in those settings, and make "
                                       "it there as an empty file before you sign in again: an empty file is made into "
                                       "a new demo database")
                      : QStringLiteral("Keep the demo database on this computer's own disk: make an empty file there, "
                                       "name it by demoFile= in the [database] section of the connection settings "
                                       "(%1), and sign in again: an empty file is made into a new demo database")
                            .arg(settingsFile);
            EXPECT_TRUE(said.startsWith(where + kind.lies + QStringLiteral(". "))) << said.toStdString();
            for (const QString &words :
                 {QStringLiteral("The demo database serves the programs of one computer, from that computer's own disk"),
                  QStringLiteral("The demo database was neither opened nor made, and no journal file was made "
                                 "beside it."),
                  steps, QStringLiteral("SQL Server")})
                EXPECT_TRUE(said.contains(words)) << words.toStdString() << ": " << said.toStdString();
        }
    }
}

#ifdef Q_OS_LINUX
// Where two file systems are mounted at one folder, the live probe takes
// the one of the path's own device, the covered one as well as the one on
// top.
TEST(DemoFolderDisk, TheLiveProbeTakesTheEntryOfThePathsOwnDevice)
{
    QTemporaryDir dir;
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    struct Mounted {
        const char *device, *type, *source;
        quint64 kernelType;
        bool opens;
    };
    const Mounted disk{"8:17", "ext4", "/dev/sdb1", 0xEF53, true};
    const Mounted share{"0:51", "nfs4", "files:/export/ward", 0x6969, false};
    for (const auto &[first, second] : {std::pair{disk, share}, std::pair{share, disk}}) {
        const QByteArray table = kRootLine + mountLine(60, first.device, folder, first.type, first.source)
                                 + mountLine(61, second.device, folder, second.type, second.source);
        for (const Mounted &holder : {first, second}) {
            SCOPED_TRACE(std::string(holder.type) + " of " + first.type + " then " + second.type);
            const SystemAnswers answers(QLatin1String(holder.device), holder.kernelType, table);
            const db::FolderDisk seen = db::folderDiskOf(dir.filePath(QStringLiteral("demo.db")));
            EXPECT_EQ(seen.fileSystem, QLatin1String(holder.type));
            EXPECT_EQ(seen.source, QLatin1String(holder.source));
            EXPECT_EQ(seen.mountPoint, folder);
            EXPECT_EQ(db::isNetworkFileSystem(seen), !holder.opens);
        }
    }
}

// Where the mount table cannot be read, the kernel's own type for the path
// stands: a kind of this computer's disks opens, a network one is refused,
// and one the program does not know is refused by its number.
TEST(DemoFolderDisk, TheKernelsTypeStandsWhenTheMountTableCannotBeRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.db"));
    const struct {
        std::optional<quint64> kernelType;
        const char *named;
        bool opens;
    } cases[] = {
        {0xEF53, "ext4", true},
        {0x58465342, "xfs", true},
        {0x9123683E, "btrfs", true},
        {0xF2F52010, "f2fs", true},
        {0x01021994, "tmpfs", true},
        {0x858458F6, "ramfs", true},
        {0x794C7630, "overlay", true},
        {0x2FC12FC1, "zfs", true},
        {0x6969, "nfs", false},
        {0xFF534D42, "cifs", false},
        {0x6B414653, "afs", false},
        {0x01021997, "9p", false},
        {0x6A656A63, "virtiofs", false},
        {0x786F4256, "vboxsf", false},
        {0x65735546, "fuse", false},
        {0x12345678, "0x12345678", false},
        {std::nullopt, "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.named);
        const SystemAnswers answers(QStringLiteral("0:77"), c.kernelType, std::nullopt);
        const db::FolderDisk seen = db::folderDiskOf(path);
        EXPECT_EQ(seen.fileSystem, QLatin1String(c.named));
        EXPECT_EQ(db::isNetworkFileSystem(seen), !c.opens);
        const QString said = db::networkFolderRefusalText(path, true);
        EXPECT_EQ(said.isEmpty(), c.opens) << said.toStdString();
        if (!c.opens && *c.named)
            EXPECT_TRUE(said.contains(QStringLiteral("%1 %2 file system")
                                          .arg(db::folders::articleFor(QLatin1String(c.named)), QLatin1String(c.named))))
                << said.toStdString();
    }
}

// The mount table's entry for the path names a file system of this
// computer's disk, or a kernel one, where the kernel says the path lies on
// a network file system (or a user-space one): the kernel's answer stands,
// and the file is refused. Where both name this computer's disks, the
// table's entry stands.
TEST(DemoFolderDisk, TheKernelsNetworkTypeOverrulesTheMountTable)
{
    QTemporaryDir dir;
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const struct {
        const char *listedType, *listedSource;
        quint64 kernelType;
        const char *seen;
        bool opens;
    } cases[] = {
        {"ext4", "/dev/sda1", 0x6969, "nfs", false},
        {"ext4", "/dev/sda1", 0x517B, "smb", false},
        {"ext4", "/dev/sda1", 0xFF534D42, "cifs", false},
        {"ext4", "/dev/sda1", 0xFE534D42, "smb3", false},
        {"ext4", "/dev/sda1", 0x6B414653, "afs", false},
        {"ext4", "/dev/sda1", 0x00C36400, "ceph", false},
        {"tmpfs", "tmpfs", 0x6969, "nfs", false},
        {"ext4", "/dev/sda1", 0x65735546, "fuse", false},
        {"ext4", "/dev/sda1", 0xEF53, "ext4", true},
        {"ext4", "/dev/sda1", 0x01021994, "ext4", true},
        {"ext4", "/dev/sda1", 0x12345678, "ext4", true},
        {"fuse.ext4", "/dev/sdc1", 0x65735546, "fuse.ext4", true},
        {"fuse.mergerfs", "pool:main", 0x65735546, "fuse.mergerfs", false},
        {"fuseblk", "/dev/sdb1", 0x65735546, "fuseblk", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.listedType) + " listed, kernel " + QByteArray::number(c.kernelType, 16).toStdString());
        const SystemAnswers answers(QStringLiteral("8:1"), c.kernelType,
                                    kRootLine + mountLine(60, "8:1", folder, c.listedType, c.listedSource));
        const db::FolderDisk seen = db::folderDiskOf(dir.filePath(QStringLiteral("demo.db")));
        EXPECT_EQ(seen.fileSystem, QLatin1String(c.seen));
        EXPECT_EQ(seen.mountPoint, folder);
        EXPECT_EQ(db::isNetworkFileSystem(seen), !c.opens);
    }
}

// A pool as mergerfs mounts it by default: named by what is left of its
// branches' names ("disk:share"), its branches told whole on its control
// file. Judged through the live look, one reading of the mount table serves
// the file and every folder under it in turn; a refusal of a missing file
// that also judges another place reads it no more.
TEST(DemoFolderDisk, APoolIsJudgedByTheBranchesItTellsWithOneReadingOfTheMountTable)
{
    QTemporaryDir dir;
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    for (const char *folder : {"pool", "disk", "share", "mnt/disk"})
        ASSERT_TRUE(QDir(root).mkpath(QLatin1String(folder)));
    const QString pool = root + QStringLiteral("/pool");
    const QByteArray table = kRootLine + mountLine(60, "0:60", root + QStringLiteral("/share"), "fuse.sshfs", "nurse@ward-pc:/srv/ward")
                             + mountLine(61, "0:61", root + QStringLiteral("/mnt/disk"), "fuse.bindfs", (root + QStringLiteral("/disk")).toUtf8().constData())
                             + mountLine(62, "0:62", pool, "fuse.mergerfs", "disk:share");
    const struct {
        const char *branches;  // as the control file tells them
        bool opens;
    } cases[] = {
        {"{root}/disk=RW:{root}/mnt/disk=RW", true},
        {"{root}/disk=RW:{root}/share=NC", false},
        {"{root}/mnt/disk=RW:{root}/share=RW", false},
        {nullptr, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.branches ? c.branches : "nothing told");
        QHash<QPair<QString, QString>, QByteArray> told;
        if (c.branches)
            told.insert({pool + QStringLiteral("/.mergerfs"), QStringLiteral("user.mergerfs.branches")},
                        QByteArray(c.branches).replace("{root}", root.toUtf8()));
        const Attributes attributes(told);
        // The device is left unsaid: each folder is found by its place.
        const SystemAnswers answers(QString(), std::nullopt, table);
        const QString file = pool + QStringLiteral("/demo.db");
        const QString said = db::networkFolderRefusalText(file, true);
        EXPECT_EQ(said.isEmpty(), c.opens) << said.toStdString();
        EXPECT_EQ(answers.tableReads(), 1);
        db::FolderLook look;
        EXPECT_EQ(db::folderVerdictOf(file, &look) == db::FolderVerdict::OwnDisk, c.opens);
        EXPECT_EQ(db::folderVerdictOf(root + QStringLiteral("/share/demo.db"), &look), db::FolderVerdict::Network);
        EXPECT_EQ(answers.tableReads(), 2);
    }
}

// A folder or image file that a file system keeps its files in is judged as
// its mount names it, as it is now and as it was when mounted: one that is
// no longer there (moved, or the file system that held it unmounted, which
// leaves the folder above it) or one named through a symbolic link (which
// may lead elsewhere now than when it was mounted) cannot be told, and the
// refusal says why; a link that leads to a network folder now is refused as
// lying there.
TEST(DemoFolderDisk, TheFoldersUnderAFileSystemAreJudgedAsTheyAreAndAsTheyWereMounted)
{
    DiskAndShare places;
    ASSERT_TRUE(QDir(places.root).mkpath(QStringLiteral("unmounted")));
    ASSERT_TRUE(QFile::link(places.disk, places.root + QStringLiteral("/todisk")));
    ASSERT_TRUE(QFile::link(places.share, places.root + QStringLiteral("/toshare")));
    const Attributes none;
    const struct {
        const char *type, *source;
        db::FolderVerdict verdict;
        const char *says;  // in the refusal, its folders named
    } cases[] = {
        // As it is: judged by where it lies.
        {"fuse.bindfs", "{disk}/ward", db::FolderVerdict::OwnDisk, nullptr},
        {"fuse.gocryptfs", "{disk}/ward", db::FolderVerdict::OwnDisk, nullptr},
        {"fuse.ext4", "{disk}/ward.img", db::FolderVerdict::OwnDisk, nullptr},
        {"fuse.bindfs", "{share}/ward", db::FolderVerdict::Network, "over {share}, an nfs4 file system)"},
        // Not there any more: the folder above it is not what was mounted.
        {"fuse.bindfs", "{disk}/gone", db::FolderVerdict::CannotTell,
         "What it keeps its files in, {disk}/gone, is not there as it was named when it was mounted (it was moved, or "
         "what held it was unmounted): mount it again from where that lies now."},
        {"fuse.gocryptfs", "{root}/never/made", db::FolderVerdict::CannotTell, "What it keeps its files in, {root}/never/made, is not there"},
        {"fuse.ext4", "{root}/unmounted/ward.img", db::FolderVerdict::CannotTell, "What it keeps its files in, {root}/unmounted/ward.img, is not"},
        {"ecryptfs", "{disk}/.Private", db::FolderVerdict::CannotTell, "is not there as it was named"},
        // Named through a link, to this computer's disk or to a share.
        {"fuse.gocryptfs", "{root}/todisk/ward", db::FolderVerdict::CannotTell,
         "What it keeps its files in, {root}/todisk/ward, is named through a symbolic link, which may lead elsewhere "
         "now (to {disk}/ward) than when it was mounted: mount it again naming what it should keep its files in by "
         "its real path, not through a link."},
        {"fuse.ext4", "{root}/todisk/ward.img", db::FolderVerdict::CannotTell, "is named through a symbolic link"},
        {"fuse.bindfs", "{root}/todisk", db::FolderVerdict::CannotTell, "is named through a symbolic link"},
        {"fuse.gocryptfs", "{root}/toshare/ward", db::FolderVerdict::Network, "over {share}, an nfs4 file system)"},
        // An image named as it was typed, relative to a folder unknown now.
        {"fuse.ext4", "ward.img", db::FolderVerdict::CannotTell,
         "It names the image file it keeps its files in by no whole path (ward.img): mount it with the image's whole "
         "path."},
        {"fuse.fuse2fs", "images/ward.img", db::FolderVerdict::CannotTell, "mount it with the image's whole path."},
        {"fuse.bindfs", "ward", db::FolderVerdict::CannotTell, "mount it with the folder's whole path."},
    };
    for (const auto &c : cases) {
        places.mount(QLatin1String(c.type), places.inFolders(c.source));
        SCOPED_TRACE(std::string(c.type) + " from " + places.mounted().source.toStdString());
        const QString file = places.pool + QStringLiteral("/demo.db");
        EXPECT_EQ(db::folderVerdictOf(file), c.verdict);
        EXPECT_EQ(db::isNetworkFileSystem(places.mounted()), c.verdict != db::FolderVerdict::OwnDisk);
        const QString said = db::networkFolderRefusalText(file, true);
        EXPECT_EQ(said.isEmpty(), c.verdict == db::FolderVerdict::OwnDisk) << said.toStdString();
        if (c.says)
            EXPECT_TRUE(said.contains(places.inFolders(c.says))) << said.toStdString();
    }
}

// A loop device is an image file in a folder: whatever kind is mounted from
// it (a kernel one, fuse2fs, ntfs-3g through fuseblk) is judged by where the
// file behind it lies, as the system tells it, in turn; refused where the
// system does not tell it, or the file is not there as named (deleted since,
// "(deleted)"). Other devices are no folders, also where the system does not
// show them (a container's), and open as ever without asking.
TEST(DemoFolderDisk, AFileSystemOnALoopDeviceIsJudgedByTheFileBehindIt)
{
    DiskAndShare places;
    ASSERT_TRUE(QFile::link(places.disk, places.root + QStringLiteral("/todisk")));
    const Attributes none;
    const struct {
        const char *type, *source;
        const char *backing;  // what the system tells of the loop device; none: it cannot be read
        db::FolderVerdict verdict;
        const char *says;
    } cases[] = {
        {"ext4", "/dev/loop0", "{disk}/ward.img\n", db::FolderVerdict::OwnDisk, nullptr},
        {"btrfs", "/dev/loop0p2", "{disk}/ward.img\n", db::FolderVerdict::OwnDisk, nullptr},
        {"fuse.ext4", "/dev/loop0", "{disk}/ward.img\n", db::FolderVerdict::OwnDisk, nullptr},
        {"fuseblk", "/dev/loop0", "{disk}/ward.img", db::FolderVerdict::OwnDisk, nullptr},
        {"ext4", "/dev/loop0", "{share}/ward.img\n", db::FolderVerdict::Network,
         "an ext4 file system over {share}, an nfs4 file system)"},
        {"xfs", "/dev/loop0p1", "{share}/ward.img\n", db::FolderVerdict::Network, "over {share}, an nfs4 file system)"},
        {"fuse.ext4", "/dev/loop0", "{share}/ward.img\n", db::FolderVerdict::Network, "over {share}, an nfs4"},
        {"fuseblk", "/dev/loop0", "{share}/ward.img\n", db::FolderVerdict::Network, "over {share}, an nfs4"},
        {"fuse.ntfs-3g", "/dev/loop0", "{share}/ward.img\n", db::FolderVerdict::Network, "over {share}, an nfs4"},
        {"ext4", "/dev/loop0", nullptr, db::FolderVerdict::CannotTell,
         "The file behind its loop device /dev/loop0 cannot be read (the system tells it in "
         "/sys/block/loop0/loop/backing_file)."},
        {"ext4", "/dev/loop0", "", db::FolderVerdict::CannotTell, "The file behind its loop device /dev/loop0"},
        {"ext4", "/dev/loop0", "{disk}/gone.img (deleted)\n", db::FolderVerdict::CannotTell,
         "The image file {disk}/gone.img behind its loop device /dev/loop0 was deleted since it was attached: what it "
         "holds is kept only until the loop device is detached. Copy the demo database from it to a folder of this "
         "computer's own disk before you detach it."},
        {"ext4", "/dev/loop0", "{disk}/old.img\n", db::FolderVerdict::CannotTell,
         "What it keeps its files in, {disk}/old.img, is not there as it was named when it was attached (it was moved, "
         "or what held it was unmounted, or it lies where this program cannot see, as the host's disks from inside a "
         "container): detach the loop device and attach the image again from where it lies now, or keep the demo "
         "database in a folder on this computer's own disk that lies in no image file."},
        {"ext4", "/dev/loop0", "{root}/todisk/ward.img\n", db::FolderVerdict::CannotTell,
         "What it keeps its files in, {root}/todisk/ward.img, is named through a symbolic link, which may lead "
         "elsewhere now (to {disk}/ward.img) than when it was attached: detach the loop device and attach the image "
         "again naming what it should keep its files in by its real path, not through a link."},
    };
    for (const auto &c : cases) {
        places.mount(QLatin1String(c.type), QLatin1String(c.source));
        SCOPED_TRACE(std::string(c.type) + " from " + c.source + " of " + (c.backing ? c.backing : "(unread)"));
        QHash<QString, QByteArray> told;
        if (c.backing)
            told.insert(QStringLiteral("loop0"), places.inFolders(c.backing).toUtf8());
        const LoopBackingFiles backing(told);
        const QString file = places.pool + QStringLiteral("/demo.db");
        EXPECT_EQ(db::folderVerdictOf(file), c.verdict);
        EXPECT_EQ(backing.asked(), QStringList{QStringLiteral("loop0")});
        const QString said = db::networkFolderRefusalText(file, true);
        EXPECT_EQ(said.isEmpty(), c.verdict == db::FolderVerdict::OwnDisk) << said.toStdString();
        if (c.says)
            EXPECT_TRUE(said.contains(places.inFolders(c.says))) << said.toStdString();
    }

    for (const char *device : {"/dev/sda1", "/dev/mapper/vg-home", "/dev/root", "/dev/nvme0n1p2", "/dev/loopback"}) {
        SCOPED_TRACE(device);
        places.mount(QStringLiteral("ext4"), QLatin1String(device));
        const LoopBackingFiles backing;
        EXPECT_EQ(db::folderVerdictOf(places.pool + QStringLiteral("/demo.db")), db::FolderVerdict::OwnDisk);
        EXPECT_TRUE(backing.asked().isEmpty());
    }
}

// A pool that tells no branches (as one mounted with -o xattr=nosys does
// once a file is written in it) is refused saying so; a branch's mode and
// least free space ("=NC,100G") are no part of its folder's name.
TEST(DemoFolderDisk, APoolIsRefusedSayingWhyItsBranchesAreNotKnown)
{
    DiskAndShare places;
    places.mount(QStringLiteral("fuse.mergerfs"), QStringLiteral("disk:ward"));
    const QString file = places.pool + QStringLiteral("/demo.db");
    const QPair<QString, QString> branches{places.pool + QStringLiteral("/.mergerfs"),
                                           QStringLiteral("user.mergerfs.branches")};
    {
        const Attributes none;
        EXPECT_EQ(db::folderVerdictOf(file), db::FolderVerdict::CannotTell);
        const QString said = db::networkFolderRefusalText(file, true);
        EXPECT_TRUE(said.contains(QStringLiteral("The pool does not tell its branches on its control file .mergerfs (a "
                                                 "pool mounted with -o xattr=nosys stops telling them once a file is "
                                                 "written in it): mount it without xattr=nosys.")))
            << said.toStdString();
    }
    const struct {
        const char *told;
        db::FolderVerdict verdict;
    } cases[] = {
        {"{disk}/ward=RW,100G", db::FolderVerdict::OwnDisk},
        {"{disk}/ward=NC,4G:{disk}=RO", db::FolderVerdict::OwnDisk},
        {"{disk}=rw,1G:{share}/ward=NC,100G", db::FolderVerdict::Network},
        {"{disk}/ward=RW,100G:{disk}/gone=RW,100G", db::FolderVerdict::CannotTell},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.told);
        const Attributes told({{branches, places.inFolders(c.told).toUtf8()}});
        EXPECT_EQ(db::folderVerdictOf(file), c.verdict);
    }
}

// Through the live look: an ext4 file system on a loop device, as the mount
// table lists it, is judged by the image behind it, on this computer's disk
// or on a share mounted here; one reading of the mount table serves both.
TEST(DemoFolderDisk, TheLiveLookJudgesALoopDeviceByTheImageBehindIt)
{
    QTemporaryDir dir;
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    for (const char *folder : {"ward", "disk", "share"})
        ASSERT_TRUE(QDir(root).mkpath(QLatin1String(folder)));
    for (const char *image : {"disk/ward.img", "share/ward.img"}) {
        QFile made(root + QLatin1Char('/') + QLatin1String(image));
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    const QByteArray table = kRootLine
                             + mountLine(60, "0:60", root + QStringLiteral("/share"), "fuse.sshfs",
                                         "nurse@ward-pc:/srv/ward")
                             + mountLine(61, "7:0", root + QStringLiteral("/ward"), "ext4", "/dev/loop0");
    const Attributes none;
    for (const char *image : {"disk/ward.img", "share/ward.img"}) {
        SCOPED_TRACE(image);
        const bool onShare = QByteArray(image).startsWith("share");
        const QString behind = root + QLatin1Char('/') + QLatin1String(image);
        const LoopBackingFiles backing({{QStringLiteral("loop0"), (behind + QLatin1Char('\n')).toUtf8()}});
        const SystemAnswers answers(QStringLiteral("7:0"), 0xEF53, table);
        const QString said = db::networkFolderRefusalText(root + QStringLiteral("/ward/demo.db"), true);
        EXPECT_EQ(said.isEmpty(), !onShare) << said.toStdString();
        if (onShare)
            EXPECT_TRUE(said.contains(QStringLiteral("lies in a network folder (%1/ward, an ext4 file system over %1/share, "
                                                     "a fuse.sshfs file system)")
                                          .arg(root)))
                << said.toStdString();
        EXPECT_EQ(answers.tableReads(), 1);
    }
}
#endif
