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
        {"fuse.gvfsd-fuse", "gvfsd-fuse", "/run/user/1000/gvfs/sftp:host=ward-pc/home/db", true},
        {"fuse.gvfsd-fuse", "gvfsd-fuse", "/run/user/1000/gvfs/smb-share:server=files,share=ward/db", true},
        // This computer's own disks.
        {"ext4", "/dev/sda1", "", false},
        {"xfs", "/dev/mapper/vg-home", "", false},
        {"btrfs", "/dev/nvme0n1p2", "", false},
        {"tmpfs", "tmpfs", "", false},
        {"overlay", "overlay", "", false},
        {"fuseblk", "/dev/sdb1", "", false},
        {"fuse.fuse-overlayfs", "fuse-overlayfs", "", false},
        {"fuse.gvfsd-fuse", "gvfsd-fuse", "/run/user/1000/gvfs/mtp:host=phone/db", false},
        {"", "", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.source + " " + c.path);
        EXPECT_EQ(db::isNetworkFileSystem({QLatin1String(c.type), QLatin1String(c.source), QStringLiteral("/mnt")},
                                          QLatin1String(c.path)),
                  c.network);
    }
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
