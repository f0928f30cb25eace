// The demo database serves the programs of one computer from its own disk:
// a demo file in a network folder is refused before anything is opened,
// made or left beside it.
#include "builder/HospitalDb.h"
#include "platform/db/DbError.h"
#include "platform/db/DemoConnection.h"
#include "platform/db/DemoFolderDisk.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

} // namespace

TEST(DemoFolderDisk, NetworkFileSystemsAreKnownByTypeOrByWhereTheyAreMountedFrom)
{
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
        {"fuse.fuse-overlayfs", "fuse-overlayfs", "", false},
        // Pooled disks: named with a colon, or by their folders; a folder's
        // own name says nothing of the disk it lies on.
        {"fuse.mergerfs", "pool:main", "", false},
        {"fuse.mergerfs", "/mnt/disk1:/mnt/disk2", "", false},
        {"fuse.mergerfs", "pool:main", "/srv/pool/sftp:host=x/db", false},
        {"ext4", "/dev/sda1", "/home/nurse/smb-share:server=files,share=ward/db", false},
        {"", "", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.source + " " + c.path);
        EXPECT_EQ(db::isNetworkFileSystem({QLatin1String(c.type), QLatin1String(c.source), QStringLiteral("/mnt")},
                                          QLatin1String(c.path)),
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
