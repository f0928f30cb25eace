// A demo file is judged by what the system says its file system stands on,
// not by the names it was mounted by: a block device by its number, an
// overlay by its layers, a name that now leads into a file system mounted
// after it as one that cannot be told. And the words of the refusals.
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

#include <sqlite3.h>

#ifdef Q_OS_LINUX
#include <sys/stat.h>
#endif

namespace {

// A computer made up by the test, answering for the system: folders under a
// temp folder ("{root}"), among them one of this computer's disk ("{disk}",
// on the root file system) and one of a share ("{share}", sshfs), each with
// an image file "ward.img"; its mount table, a line added for each mount in
// the order mounted; its device nodes (by their real names, links
// followed); what /sys tells of its block devices; the files behind its loop
// devices; its pools' control files.
class Machine {
public:
    // rootLine: the mount table's first line, the root of the program's
    // mount namespace.
    explicit Machine(const QByteArray &rootLine = "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n")
    {
        for (const QString &base : {disk, share}) {
            QDir().mkpath(base + QStringLiteral("/ward"));
            QFile image(base + QStringLiteral("/ward.img"));
            image.open(QIODevice::WriteOnly);
        }
        m_table = std::make_shared<QByteArray>(in(QString::fromUtf8(rootLine)).toUtf8());
        mount("0:60", share, "fuse.sshfs", QStringLiteral("nurse@ward-pc:/srv/ward"));
        // The path's device is left unsaid: each folder is found by its
        // place in the mount table.
        db::setFolderDiskSystemCalls({[devices = m_pathDevices](const QByteArray &path) {
                                          return devices->value(QFile::decodeName(path));
                                      },
                                      [](const QByteArray &) { return std::optional<quint64>(); },
                                      [table = m_table] { return std::optional<QByteArray>(*table); }});
        db::setDeviceNodeReader([nodes = m_nodes](const QByteArray &path) -> std::optional<QString> {
            const QString real = QFileInfo(QFile::decodeName(path)).canonicalFilePath();
            const auto found = nodes->constFind(real);
            return found == nodes->constEnd() ? std::nullopt : std::optional<QString>(*found);
        });
        db::setBlockDeviceReader([devices = m_devices](const QString &number) -> std::optional<db::BlockDeviceTold> {
            const auto found = devices->constFind(number);
            return found == devices->constEnd() ? std::nullopt : std::optional<db::BlockDeviceTold>(*found);
        });
        db::setLoopBackingFileReader([loops = m_loops](const QByteArray &loop) -> std::optional<QByteArray> {
            const auto found = loops->constFind(QString::fromLatin1(loop));
            return found == loops->constEnd() ? std::nullopt : std::optional<QByteArray>(*found);
        });
        db::setLoopImageReader([images = m_images](const QByteArray &loop) -> std::optional<db::LoopImage> {
            const auto found = images->constFind(QString::fromLatin1(loop));
            return found == images->constEnd() ? std::nullopt : std::optional<db::LoopImage>(*found);
        });
        db::setFileSystemDevicesReader([all = m_fileSystems](const QString &, const QString &number) -> std::optional<QStringList> {
            for (const QStringList &devices : std::as_const(*all))
                if (devices.contains(number))
                    return devices;
            return std::nullopt;
        });
        db::setExtendedAttributeReader([attributes = m_attributes](const QByteArray &path,
                                                                   const QByteArray &name) -> std::optional<QByteArray> {
            const auto found = attributes->constFind(QFile::decodeName(path) + QLatin1Char('|') + QLatin1String(name));
            return found == attributes->constEnd() ? std::nullopt : std::optional<QByteArray>(*found);
        });
    }
    ~Machine()
    {
        db::setFolderDiskSystemCalls({});
        db::setDeviceNodeReader(nullptr);
        db::setBlockDeviceReader(nullptr);
        db::setLoopBackingFileReader(nullptr);
        db::setLoopImageReader(nullptr);
        db::setFileSystemDevicesReader(nullptr);
        db::setExtendedAttributeReader(nullptr);
    }
    Machine(const Machine &) = delete;
    Machine &operator=(const Machine &) = delete;

    // Names the folders: "{root}", "{disk}", "{share}".
    QString in(const QString &text) const
    {
        return QString(text)
            .replace(QLatin1String("{root}"), root)
            .replace(QLatin1String("{disk}"), disk)
            .replace(QLatin1String("{share}"), share);
    }
    QString in(const char *text) const { return in(QString::fromUtf8(text)); }

    // Mounts a file system of the type from the source at the folder (made
    // if need be), its device numbered so, with its super options as the
    // kernel writes them.
    void mount(const char *device, const QString &folder, const char *type, const QString &source,
               const QString &options = QStringLiteral("rw"))
    {
        QDir().mkpath(folder);
        *m_table += QStringLiteral("%1 27 %2 / %3 rw,relatime - %4 %5 %6\n")
                        .arg(++m_id)
                        .arg(QLatin1String(device), folder, QLatin1String(type), source, options)
                        .toUtf8();
    }
    // A device node (a plain file stands for it) and its number.
    void node(const QString &path, const char *number)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile made(path);
        made.open(QIODevice::WriteOnly);
        m_nodes->insert(QFileInfo(path).canonicalFilePath(), QLatin1String(number));
    }
    // What /sys tells of the block device of a number.
    void device(const char *number, const char *name, const char *whole, const QStringList &under = {})
    {
        m_devices->insert(QLatin1String(number), {QLatin1String(name), QLatin1String(whole), under});
    }
    // The file behind a loop device, as /sys tells it.
    void loop(const char *name, const QString &backing) { m_loops->insert(QLatin1String(name), backing.toUtf8() + '\n'); }
    // What the kernel keeps of a loop device's image: its file system's
    // device number, its inode, the name it was attached by.
    void image(const char *loop, const char *device, quint64 inode = 12, const QString &name = {})
    {
        m_images->insert(QLatin1String(loop), {QLatin1String(device), inode, name});
    }
    // The device that holds a file (stat's st_dev), as the system tells
    // it; unsaid for the others.
    void pathDevice(const QString &path, const char *number)
    {
        m_pathDevices->insert(QFileInfo(path).canonicalFilePath(), QLatin1String(number));
    }
    // A file system of several devices, by their numbers.
    void devices(const QStringList &numbers) { m_fileSystems->append(numbers); }
    // What a pool's control file tells.
    void attribute(const QString &path, const char *name, const QString &value)
    {
        m_attributes->insert(path + QLatin1Char('|') + QLatin1String(name), value.toUtf8());
    }

private:
    QTemporaryDir m_dir;
    std::shared_ptr<QByteArray> m_table;
    std::shared_ptr<QHash<QString, QString>> m_nodes = std::make_shared<QHash<QString, QString>>();
    std::shared_ptr<QHash<QString, db::BlockDeviceTold>> m_devices =
        std::make_shared<QHash<QString, db::BlockDeviceTold>>();
    std::shared_ptr<QHash<QString, QByteArray>> m_loops = std::make_shared<QHash<QString, QByteArray>>();
    std::shared_ptr<QHash<QString, QByteArray>> m_attributes = std::make_shared<QHash<QString, QByteArray>>();
    std::shared_ptr<QHash<QString, db::LoopImage>> m_images = std::make_shared<QHash<QString, db::LoopImage>>();
    std::shared_ptr<QList<QStringList>> m_fileSystems = std::make_shared<QList<QStringList>>();
    std::shared_ptr<QHash<QString, QString>> m_pathDevices = std::make_shared<QHash<QString, QString>>();
    int m_id = 40;

public:
    const QString root = QFileInfo(m_dir.path()).canonicalFilePath();
    const QString disk = root + QStringLiteral("/disk");
    const QString share = root + QStringLiteral("/share");
};

// What the program says of a demo file: its verdict and its refusal.
struct Said {
    db::FolderVerdict verdict;
    QString refusal;
};

Said judged(const QString &file)
{
    return {db::folderVerdictOf(file), db::networkFolderRefusalText(file, true)};
}

const char *verdictName(db::FolderVerdict verdict)
{
    switch (verdict) {
    case db::FolderVerdict::OwnDisk:
        return "own disk";
    case db::FolderVerdict::Network:
        return "network";
    case db::FolderVerdict::CannotTell:
        return "cannot tell";
    }
    return "?";
}

} // namespace

// The article of a type goes by how the type is spoken: letter by letter
// ("an NFS", "an XFS", "an SSH...") or as a word ("a fuse", "an overlay").
TEST(FolderWords, TheArticleOfATypeGoesByItsSpokenSound)
{
    const struct {
        const char *type, *article;
    } cases[] = {
        {"ext4", "an"},     {"ext2", "an"},      {"xfs", "an"},        {"nfs", "an"},     {"nfs4", "an"},
        {"NTFS", "an"},     {"ntfs3", "an"},     {"smb3", "an"},       {"sshfs", "an"},   {"f2fs", "an"},
        {"hfs", "an"},      {"hfsplus", "an"},   {"msdos", "an"},      {"s3fs", "an"},    {"rclone", "an"},
        {"overlay", "an"},  {"exFAT", "an"},     {"erofs", "an"},      {"ecryptfs", "an"}, {"iso9660", "an"},
        {"apfs", "an"},     {"afs", "an"},       {"ocfs2", "an"},      {"autofs", "an"},  {"ncpfs", "an"},
        {"btrfs", "a"},     {"tmpfs", "a"},      {"zfs", "a"},         {"cifs", "a"},     {"ceph", "a"},
        {"fuse", "a"},      {"fuseblk", "a"},    {"fuse.sshfs", "a"},  {"fuse.bindfs", "a"}, {"FAT32", "a"},
        {"vfat", "a"},      {"ramfs", "a"},      {"squashfs", "a"},    {"minix", "a"},    {"reiserfs", "a"},
        {"lustre", "a"},    {"nilfs2", "a"},     {"UDF", "a"},         {"ufs", "a"},      {"9p", "a"},
        {"virtiofs", "a"},  {"gpfs", "a"},       {"CDFS", "a"},        {"ReFS", "a"},     {"onedriver", "a"},
        {"0x12345678", "a"}, {"8fs", "an"},      {"11fs", "an"},       {"110fs", "a"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(db::folders::articleFor(QLatin1String(c.type)), QLatin1String(c.article)) << c.type;
    EXPECT_EQ(db::folders::described({QStringLiteral("nfs4"), QStringLiteral("files:/ward"), QStringLiteral("/mnt/ward")}),
              QStringLiteral("/mnt/ward, an nfs4 file system"));
    EXPECT_EQ(db::folders::described({QStringLiteral("btrfs"), QStringLiteral("/dev/sda2"), QString()}),
              QStringLiteral("a btrfs file system"));
}

#ifdef Q_OS_LINUX
// A block device is judged by its number, as the system tells it, not by
// the name it was mounted by: a kernel kind by the mount table's number, a
// user-space kind mounted from a device (fuse2fs, ntfs-3g) by the number of
// the node its source names, its links followed, wherever the node was made.
// A loop device (or a partition of one) is judged by its image, device-
// mapper and md by every device under them, and a network block device
// cannot be told. Disks keep opening by their numbers, also where the
// system does not show their nodes or say what they are.
TEST(FolderDevices, ABlockDeviceIsJudgedByItsNumberNotByTheNameItWasMountedBy)
{
    const struct {
        const char *what;
        const char *device, *type, *source;  // the mount of {root}/ward, as the mount table lists it
        const char *node;                    // what the source leads to: a node made with its number, or a link only
        const char *nodeNumber;
        db::FolderVerdict verdict;
        const char *says;
    } cases[] = {
        // A kernel mount that kept the link's name (--no-canonicalize).
        {"ext4 from a udev link, image on the share", "7:0", "ext4", "/dev/disk/by-uuid/4e1f", nullptr, nullptr,
         db::FolderVerdict::Network, "({root}/ward, an ext4 file system over {share}, a fuse.sshfs file system)"},
        {"ext4 from a udev link, image on the disk", "7:1", "ext4", "/dev/disk/by-uuid/4e1f", nullptr, nullptr,
         db::FolderVerdict::OwnDisk, nullptr},
        // fuse2fs and ntfs-3g from a node by another name: udev's links, a
        // node made outside /dev.
        {"fuse2fs from a by-id link", "0:70", "fuse.ext4", "{root}/dev/disk/by-id/usb-ward", "{root}/dev/loop0", "7:0",
         db::FolderVerdict::Network, "over {share}, a fuse.sshfs file system)"},
        {"fuse2fs from a by-uuid link", "0:70", "fuse.fuse2fs", "{root}/dev/disk/by-uuid/4e1f", "{root}/dev/loop0",
         "7:0", db::FolderVerdict::Network, "over {share}"},
        {"fuse2fs from a node made elsewhere", "0:70", "fuse.ext4", "{root}/nodes/ward", "{root}/nodes/ward", "7:0",
         db::FolderVerdict::Network, "over {share}"},
        {"fuse2fs from a link, image on the disk", "0:70", "fuse.ext4", "{root}/dev/disk/by-id/usb-ward",
         "{root}/dev/loop1", "7:1", db::FolderVerdict::OwnDisk, nullptr},
        {"ntfs-3g as fuseblk from a link", "7:0", "fuseblk", "/dev/disk/by-uuid/4e1f", nullptr, nullptr,
         db::FolderVerdict::Network, "over {share}"},
        {"fuse2fs from /dev//loop0", "0:70", "fuse.ext4", "/dev//loop0", nullptr, nullptr, db::FolderVerdict::Network,
         "over {share}"},
        {"fuse2fs from //dev//loop0, no share's name", "0:70", "fuse.ext4", "//dev//loop0", nullptr, nullptr,
         db::FolderVerdict::Network, "over {share}"},
        {"fuse2fs from a link to a loop device not shown here", "0:70", "fuse.ext4", "{root}/dev/disk/by-uuid/4e1f",
         "/dev/loop70", nullptr, db::FolderVerdict::Network, "over {share}"},
        {"btrfs, numbered by itself, from a link", "0:45", "btrfs", "{root}/dev/disk/by-label/ward", "{root}/dev/loop0",
         "7:0", db::FolderVerdict::Network, "over {share}"},
        // A partition of a loop device, by what /sys tells of its number.
        {"a loop device's partition", "259:1", "ext4", "/dev/disk/by-partuuid/aa-01", nullptr, nullptr,
         db::FolderVerdict::Network, "over {share}"},
        // Device-mapper and md, by the devices under them.
        {"a mapper over a loop device", "253:4", "xfs", "/dev/mapper/ward", nullptr, nullptr,
         db::FolderVerdict::Network, "over {share}"},
        {"md over a disk and a loop device", "9:0", "ext4", "/dev/md0", nullptr, nullptr, db::FolderVerdict::Network,
         "over {share}"},
        {"a mapper over a mapper over a loop device", "253:5", "ext4", "/dev/mapper/outer", nullptr, nullptr,
         db::FolderVerdict::Network, "over {share}"},
        // A device that does not tell what it stands on.
        {"nbd", "43:0", "ext4", "/dev/nbd0", nullptr, nullptr, db::FolderVerdict::CannotTell,
         "It is mounted from /dev/nbd0, a network block device, which does not tell where the disk or file it stands "
         "on lies"},
        {"nbd, /sys unsaid", "43:32", "ext4", "/dev/disk/by-path/nbd", nullptr, nullptr, db::FolderVerdict::CannotTell,
         "It is mounted from the device 43:32, a network block device"},
        {"a mapper over nbd", "253:6", "ext4", "/dev/mapper/crypt", nullptr, nullptr, db::FolderVerdict::CannotTell,
         "It is mounted from /dev/nbd1, a network block device"},
        {"a mapper whose device does not tell its number", "253:7", "ext4", "/dev/mapper/odd", nullptr, nullptr,
         db::FolderVerdict::CannotTell, "A device under /dev/dm-7 does not tell its number"},
        // Disks, by their numbers, told or not, their nodes shown or not.
        {"a disk", "8:1", "ext4", "/dev/sda1", nullptr, nullptr, db::FolderVerdict::OwnDisk, nullptr},
        {"a disk /sys tells", "8:2", "ext4", "/dev/sda2", nullptr, nullptr, db::FolderVerdict::OwnDisk, nullptr},
        {"an nvme partition", "259:3", "xfs", "/dev/nvme0n1p3", nullptr, nullptr, db::FolderVerdict::OwnDisk, nullptr},
        {"a mapper over disks", "253:0", "ext4", "/dev/mapper/vg-home", nullptr, nullptr, db::FolderVerdict::OwnDisk,
         nullptr},
        {"a disk by its link", "8:1", "ext4", "/dev/disk/by-uuid/77aa", nullptr, nullptr, db::FolderVerdict::OwnDisk,
         nullptr},
        {"fuseblk on a disk", "8:17", "fuseblk", "/dev/sdb1", nullptr, nullptr, db::FolderVerdict::OwnDisk, nullptr},
        {"fuse2fs on a disk's node", "0:70", "fuse.ext4", "{root}/dev/sdc1", "{root}/dev/sdc1", "8:33",
         db::FolderVerdict::OwnDisk, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Machine m;
        m.loop("loop0", m.in("{share}/ward.img"));
        m.loop("loop70", m.in("{share}/ward.img"));
        m.loop("loop1", m.in("{disk}/ward.img"));
        m.device("259:1", "loop0p1", "loop0");
        m.device("253:4", "dm-4", "dm-4", {QStringLiteral("7:0")});
        m.device("9:0", "md0", "md0", {QStringLiteral("8:1"), QStringLiteral("7:0")});
        m.device("253:5", "dm-5", "dm-5", {QStringLiteral("253:4")});
        m.device("43:16", "nbd1", "nbd1");
        m.device("253:6", "dm-6", "dm-6", {QStringLiteral("43:16")});
        m.device("253:7", "dm-7", "dm-7", {QString()});
        m.device("8:2", "sda2", "sda");
        m.device("253:0", "dm-0", "dm-0", {QStringLiteral("8:2"), QStringLiteral("8:18")});
        m.device("43:0", "nbd0", "nbd0");
        if (c.node) {
            if (c.nodeNumber)
                m.node(m.in(c.node), c.nodeNumber);
            const QString source = m.in(c.source);
            if (source != m.in(c.node)) {
                QDir().mkpath(QFileInfo(source).path());
                ASSERT_TRUE(QFile::link(m.in(c.node), source));
            }
        }
        m.mount(c.device, m.in("{root}/ward"), c.type, m.in(c.source));
        const Said said = judged(m.in("{root}/ward/demo.db"));
        EXPECT_EQ(said.verdict, c.verdict) << verdictName(said.verdict) << ": " << said.refusal.toStdString();
        EXPECT_EQ(said.refusal.isEmpty(), c.verdict == db::FolderVerdict::OwnDisk) << said.refusal.toStdString();
        if (c.says)
            EXPECT_TRUE(said.refusal.contains(m.in(c.says))) << said.refusal.toStdString();
    }
}

// An overlay keeps its files in its layers: each folder of lowerdir (split
// at its colons, a colon of a folder's name escaped), lowerdir+=, datadir+=,
// upperdir and workdir, as the mount table's super options name them, is
// judged in turn, as a pool's branches are. One whose layers are all on
// this computer's own disk opens.
TEST(FolderDevices, AnOverlayIsJudgedByEachOfItsLayers)
{
    const struct {
        const char *options;  // as the mount table writes them
        db::FolderVerdict verdict;
        const char *says;
    } cases[] = {
        {"rw,lowerdir={disk}/lower,upperdir={disk}/upper,workdir={disk}/work", db::FolderVerdict::OwnDisk, nullptr},
        {"rw,lowerdir={disk}/lower:{disk}/base,upperdir={disk}/upper,workdir={disk}/work,redirect_dir=on",
         db::FolderVerdict::OwnDisk, nullptr},
        {"ro,lowerdir={disk}/lower:{disk}/base", db::FolderVerdict::OwnDisk, nullptr},
        {"rw,lowerdir={disk}/a\\134:b:{disk}/lower,upperdir={disk}/up\\054per,workdir={disk}/work",
         db::FolderVerdict::OwnDisk, nullptr},
        {"rw,lowerdir+={disk}/lower,lowerdir+={disk}/base,datadir+={disk}/data,upperdir={disk}/upper,workdir={disk}/work",
         db::FolderVerdict::OwnDisk, nullptr},
        // A layer on the share, or in an image on the share.
        {"rw,lowerdir={disk}/lower,upperdir={share}/upper,workdir={share}/work", db::FolderVerdict::Network,
         "({root}/merged, an overlay file system over {share}, a fuse.sshfs file system)"},
        {"ro,lowerdir={disk}/lower:{share}/lower", db::FolderVerdict::Network, "over {share}"},
        {"rw,lowerdir={disk}/lower,lowerdir+={share}/lower,upperdir={disk}/upper,workdir={disk}/work",
         db::FolderVerdict::Network, "over {share}"},
        {"rw,lowerdir+={disk}/lower,datadir+={share}/data,upperdir={disk}/upper,workdir={disk}/work",
         db::FolderVerdict::Network, "over {share}"},
        {"rw,lowerdir={disk}/lower,upperdir={root}/image/upper,workdir={root}/image/work", db::FolderVerdict::Network,
         "over {share}, a fuse.sshfs file system)"},
        // Layers it cannot find.
        {"rw,lowerdir={disk}/gone,upperdir={disk}/upper,workdir={disk}/work", db::FolderVerdict::CannotTell,
         "What it keeps its files in, {disk}/gone, is not there"},
        {"rw,lowerdir=lower,upperdir={disk}/upper,workdir={disk}/work", db::FolderVerdict::CannotTell,
         "It names a layer it keeps its files in by no whole path (lower)"},
        {"rw,upperdir={disk}/upper,workdir={disk}/work", db::FolderVerdict::CannotTell,
         "Its mount table names no lower folder (lowerdir)"},
        // A layer under the folder the overlay covers.
        {"rw,lowerdir={root}/merged/lower,upperdir={disk}/upper,workdir={disk}/work", db::FolderVerdict::CannotTell,
         "What it keeps its files in, {root}/merged/lower, lies under the folder it is mounted at ({root}/merged), "
         "which covers it: the program cannot see it to judge it. Mount it at a folder outside what it keeps its "
         "files in."},
    };
    for (const auto &c : cases) {
        Machine m;
        for (const char *folder : {"lower", "base", "upper", "work", "data", "a:b", "up,per"}) {
            QDir().mkpath(m.in("{disk}/") + QLatin1String(folder));
            QDir().mkpath(m.in("{share}/") + QLatin1String(folder));
        }
        // An ext4 image on the share, on a loop device.
        m.loop("loop0", m.in("{share}/ward.img"));
        m.mount("7:0", m.in("{root}/image"), "ext4", QStringLiteral("/dev/loop0"));
        QDir().mkpath(m.in("{root}/image/upper"));
        QDir().mkpath(m.in("{root}/image/work"));
        const QString options = m.in(c.options);
        SCOPED_TRACE(options.toStdString());
        m.mount("0:80", m.in("{root}/merged"), "overlay", QStringLiteral("overlay"), options);
        const Said said = judged(m.in("{root}/merged/demo.db"));
        EXPECT_EQ(said.verdict, c.verdict) << verdictName(said.verdict) << ": " << said.refusal.toStdString();
        if (c.says)
            EXPECT_TRUE(said.refusal.contains(m.in(c.says))) << said.refusal.toStdString();
    }
}

// What a file system keeps its files in (an image, a folder, a layer, a
// branch) is judged by every file system its name may have led to when it
// was mounted: the one it leads to now and every one mounted on its way, at
// its folder (covered) or above it, in whatever order the mount table lists
// them (a copied mount namespace lists them as a tree, a folder bound over
// itself adds a later line). It opens only where every one of them is this
// computer's own disk: a local folder bound over a share's folder keeps the
// share among them.
TEST(FolderDevices, ANameIsJudgedByEveryFileSystemOnItsWayWhateverTheirOrder)
{
    enum class Kind { Loop, Bindfs, Overlay, Pool };
    struct Mount {
        const char *folder = nullptr, *device = nullptr, *type = nullptr, *source = nullptr;
        bool before = false;  // listed before the judged file system's line
    };
    const struct {
        const char *what;
        Kind kind;
        const char *keptIn;  // what the file system keeps its files in, by name
        Mount one, two;      // other lines of the table
        db::FolderVerdict verdict;
        const char *says;
    } cases[] = {
        // A copied namespace, a bind over itself, a pool before its disk.
        {"a local loop image in a tmpfs listed after it", Kind::Loop, "{root}/B/ward.img",
         {"{root}/B", "0:91", "tmpfs", "tmpfs"}, {}, db::FolderVerdict::OwnDisk, nullptr},
        {"a local overlay on a tmpfs listed after it", Kind::Overlay, "{root}/B/upper",
         {"{root}/B", "0:91", "tmpfs", "tmpfs"}, {}, db::FolderVerdict::OwnDisk, nullptr},
        {"a local overlay on a tmpfs listed before it", Kind::Overlay, "{root}/B/upper",
         {"{root}/B", "0:91", "tmpfs", "tmpfs", true}, {}, db::FolderVerdict::OwnDisk, nullptr},
        {"a local overlay on a tmpfs bound over itself since", Kind::Overlay, "{root}/B/upper",
         {"{root}/B", "0:91", "tmpfs", "tmpfs", true}, {"{root}/B", "0:91", "tmpfs", "tmpfs"},
         db::FolderVerdict::OwnDisk, nullptr},
        {"a pool mounted before one of its disks", Kind::Pool, "{root}/disk2/ward",
         {"{root}/disk2", "8:17", "ext4", "/dev/sdb1"}, {}, db::FolderVerdict::OwnDisk, nullptr},
        {"bindfs from a local folder, a tmpfs mounted above it since", Kind::Bindfs, "{disk}/ward",
         {"{disk}", "0:91", "tmpfs", "tmpfs"}, {}, db::FolderVerdict::OwnDisk, nullptr},
        // A local folder bound over a share's folder, before or after.
        {"a loop image on the share, a local folder bound over its folder since", Kind::Loop,
         "{share}/images/ward.img", {"{share}/images", "254:0", "ext4", "/dev/vda"}, {},
         db::FolderVerdict::CannotTell,
         "What it keeps its files in, {share}/images/ward.img, may have led, when it was attached, into {share}, a "
         "fuse.sshfs file system, which is mounted on its way under what it leads into now ({share}/images, an ext4 "
         "file system) and which lies in a network folder: which of them it keeps its files in cannot be told. Keep "
         "what it keeps its files in where only file systems of this computer's own disk are mounted on its way, and "
         "detach the loop device and attach the image again from there."},
        {"a loop image on the share, a local folder bound over its folder before", Kind::Loop,
         "{share}/images/ward.img", {"{share}/images", "254:0", "ext4", "/dev/vda", true}, {},
         db::FolderVerdict::CannotTell, "into {share}, a fuse.sshfs file system"},
        {"bindfs from the share's folder, a local folder bound over it", Kind::Bindfs, "{share}/ward",
         {"{share}/ward", "254:0", "ext4", "/dev/vda", true}, {}, db::FolderVerdict::CannotTell,
         "may have led, when it was mounted, into {share}, a fuse.sshfs file system"},
        {"an overlay's upper layer, a folder bound over it", Kind::Overlay, "{share}/upper",
         {"{share}/upper", "254:0", "ext4", "/dev/vda"}, {}, db::FolderVerdict::CannotTell, "into {share}"},
        {"a pool's branch, a folder bound over it", Kind::Pool, "{share}/ward",
         {"{share}/ward", "254:0", "ext4", "/dev/vda"}, {}, db::FolderVerdict::CannotTell, "into {share}"},
        // This computer's memory under /dev, and a disk an automounter
        // mounted over its mark; a share in the same place.
        {"a local overlay whose upper layer lies in /dev/shm", Kind::Overlay, "{root}/dev/shm/upper",
         {"{root}/dev", "0:5", "devtmpfs", "udev", true}, {"{root}/dev/shm", "0:24", "tmpfs", "tmpfs", true},
         db::FolderVerdict::OwnDisk, nullptr},
        {"an overlay whose upper layer lies on a share mounted at /dev/shm", Kind::Overlay, "{root}/dev/shm/upper",
         {"{root}/dev", "0:5", "devtmpfs", "udev", true},
         {"{root}/dev/shm", "0:90", "fuse.sshfs", "nurse@ward-pc:/srv/other", true}, db::FolderVerdict::Network,
         "over {root}/dev/shm, a fuse.sshfs file system)"},
        {"a loop image in /dev/shm, its status unread", Kind::Loop, "{root}/dev/shm/ward.img",
         {"{root}/dev", "0:5", "devtmpfs", "udev", true}, {"{root}/dev/shm", "0:24", "tmpfs", "tmpfs", true},
         db::FolderVerdict::OwnDisk, nullptr},
        {"a loop image on a share mounted at /dev/shm", Kind::Loop, "{root}/dev/shm/ward.img",
         {"{root}/dev", "0:5", "devtmpfs", "udev", true},
         {"{root}/dev/shm", "0:90", "fuse.sshfs", "nurse@ward-pc:/srv/other", true}, db::FolderVerdict::Network,
         "over {root}/dev/shm, a fuse.sshfs file system)"},
        {"bindfs from an automounted local disk", Kind::Bindfs, "{root}/auto/ward",
         {"{root}/auto", "0:50", "autofs", "systemd-1", true}, {"{root}/auto", "8:17", "ext4", "/dev/sdb1", true},
         db::FolderVerdict::OwnDisk, nullptr},
        {"bindfs from an automounted share", Kind::Bindfs, "{root}/auto/ward",
         {"{root}/auto", "0:50", "autofs", "systemd-1", true}, {"{root}/auto", "0:51", "nfs4", "files:/export/ward", true},
         db::FolderVerdict::Network, "over {root}/auto, an nfs4 file system)"},
        {"a pool from an automounted local disk", Kind::Pool, "{root}/auto/ward",
         {"{root}/auto", "0:50", "autofs", "systemd-1", true}, {"{root}/auto", "8:17", "ext4", "/dev/sdb1", true},
         db::FolderVerdict::OwnDisk, nullptr},
        {"a pool from an automounted share", Kind::Pool, "{root}/auto/ward",
         {"{root}/auto", "0:50", "autofs", "systemd-1", true}, {"{root}/auto", "0:51", "nfs4", "files:/export/ward", true},
         db::FolderVerdict::Network, "over {root}/auto, an nfs4 file system)"},
        // The kernel's own files hold none: on a name's way, what is
        // mounted over them is judged; a name the mount table finds in
        // them alone leads where this program cannot see.
        {"bindfs from a tmpfs mounted under /sys", Kind::Bindfs, "{root}/sys/fs/ward",
         {"{root}/sys", "0:21", "sysfs", "sysfs", true}, {"{root}/sys/fs", "0:94", "tmpfs", "tmpfs", true},
         db::FolderVerdict::OwnDisk, nullptr},
        {"bindfs from another namespace's folder under /proc", Kind::Bindfs, "{root}/proc/4242/root/srv/ward",
         {"{root}/proc", "0:22", "proc", "proc", true}, {}, db::FolderVerdict::CannotTell,
         "It is the kernel's own (proc), which holds no file a program made"},
        {"a local image under a folder of unknown kind", Kind::Loop, "{disk}/odd/ward.img",
         {"{disk}/odd", "0:92", "weirdfs", "odd", true}, {"{disk}/odd", "0:93", "tmpfs", "tmpfs"},
         db::FolderVerdict::CannotTell, "which the program cannot tell is on this computer's own disk"},
        // A share over a local folder now: it leads into the share.
        {"a local loop image, a share mounted over its folder since", Kind::Loop, "{disk}/images/ward.img",
         {"{disk}/images", "0:90", "fuse.sshfs", "nurse@ward-pc:/srv/other"}, {}, db::FolderVerdict::Network,
         "over {disk}/images, a fuse.sshfs file system)"},
        // Controls.
        {"a loop image on the share", Kind::Loop, "{share}/images/ward.img", {}, {}, db::FolderVerdict::Network,
         "over {share}, a fuse.sshfs file system)"},
        {"a local loop image, a share mounted elsewhere", Kind::Loop, "{disk}/images/ward.img",
         {"{root}/other", "0:90", "fuse.sshfs", "nurse@ward-pc:/srv/other"}, {}, db::FolderVerdict::OwnDisk, nullptr},
        {"a pool of local branches", Kind::Pool, "{disk}/ward", {}, {}, db::FolderVerdict::OwnDisk, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Machine m;
        const QString keptIn = m.in(c.keptIn);
        for (const char *folder : {"{disk}/images", "{share}/images", "{disk}/upper", "{disk}/work", "{share}/upper",
                                   "{share}/work", "{disk}/lower", "{root}/B/upper", "{root}/disk2/ward",
                                   "{disk}/odd", "{root}/dev/shm/upper", "{root}/auto/ward", "{root}/sys/fs/ward",
                                   "{root}/proc/4242/root/srv/ward"})
            QDir().mkpath(m.in(folder));
        if (c.kind == Kind::Loop) {
            QFile image(keptIn);
            ASSERT_TRUE(image.open(QIODevice::WriteOnly));
        }
        const auto other = [&m](const Mount &o) {
            if (o.folder)
                m.mount(o.device, m.in(o.folder), o.type, QLatin1String(o.source));
        };
        for (const Mount &o : {c.one, c.two})
            if (o.before)
                other(o);
        const QString ward = m.in("{root}/ward");
        switch (c.kind) {
        case Kind::Loop:
            m.loop("loop0", keptIn);
            m.mount("7:0", ward, "ext4", QStringLiteral("/dev/loop0"));
            break;
        case Kind::Bindfs:
            m.mount("0:71", ward, "fuse.bindfs", keptIn);
            break;
        case Kind::Overlay:
            m.mount("0:72", ward, "overlay", QStringLiteral("overlay"),
                    m.in("rw,lowerdir={disk}/lower,upperdir=%1,workdir={disk}/work").arg(keptIn));
            break;
        case Kind::Pool:
            m.attribute(ward + QStringLiteral("/.mergerfs"), "user.mergerfs.branches", keptIn + QStringLiteral("=RW"));
            m.mount("0:73", ward, "fuse.mergerfs", QStringLiteral("ward"));
            break;
        }
        for (const Mount &o : {c.one, c.two})
            if (!o.before)
                other(o);
        const Said said = judged(ward + QStringLiteral("/demo.db"));
        EXPECT_EQ(said.verdict, c.verdict) << verdictName(said.verdict) << ": " << said.refusal.toStdString();
        if (c.says)
            EXPECT_TRUE(said.refusal.contains(m.in(c.says))) << said.refusal.toStdString();
        EXPECT_FALSE(said.refusal.contains(QStringLiteral("Unmount what was mounted there since")));
    }
}

// A demo file named under /proc/<pid>/root/ (another program's mount
// namespace) lies on a file system this program's mount table does not
// list: the nearest line, the kernel's own /proc (or /sys), holds no file a
// program made and is not taken for its disk; the words say where the name
// leads and what to do. A file system mounted over a kernel's folder is
// judged as any other.
TEST(FolderDevices, TheKernelsOwnFilesAreNoDemoFilesDisk)
{
    const struct {
        const char *what;
        const char *folder, *device, *type, *source;
        const char *file;
        db::FolderVerdict verdict;
        const char *says;
    } cases[] = {
        {"a name under /proc/<pid>/root", "{root}/proc", "0:22", "proc", "proc", "{root}/proc/4242/root/srv/demo.db",
         db::FolderVerdict::CannotTell,
         "lies in a folder ({root}/proc, a proc file system) that the program cannot tell is on this computer's own "
         "disk. It is the kernel's own (proc), which holds no file a program made: the name leads through it to a file "
         "it does not hold, on a file system this program's mount table does not list (as a name under "
         "/proc/<pid>/root/ leads into another program's mount namespace), and where that lies cannot be told. Name "
         "the demo file by its path as this program sees it, on this computer's own disk."},
        {"a name under /sys", "{root}/sys", "0:21", "sysfs", "sysfs", "{root}/sys/ward/demo.db",
         db::FolderVerdict::CannotTell, "It is the kernel's own (sysfs)"},
        {"a tmpfs mounted at a folder of /sys", "{root}/sys/ward", "0:94", "tmpfs", "tmpfs", "{root}/sys/ward/demo.db",
         db::FolderVerdict::OwnDisk, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Machine m;
        if (QLatin1String(c.type) == QLatin1String("tmpfs"))
            m.mount("0:21", m.in("{root}/sys"), "sysfs", QStringLiteral("sysfs"));
        m.mount(c.device, m.in(c.folder), c.type, QLatin1String(c.source));
        QDir().mkpath(QFileInfo(m.in(c.file)).path());
        const Said said = judged(m.in(c.file));
        EXPECT_EQ(said.verdict, c.verdict) << verdictName(said.verdict) << ": " << said.refusal.toStdString();
        if (c.says)
            EXPECT_TRUE(said.refusal.contains(m.in(c.says))) << said.refusal.toStdString();
    }
}

// A loop device's image is judged by what the kernel keeps for it when it
// was attached (the device of its file system, its inode), not by what its
// name leads to now: a share's image stays the share's when a local folder
// is bound over the share's folder, and an image whose file system is
// mounted here no more (a share lazily unmounted) cannot be told, a local
// file of the same name notwithstanding; the words give the name it was
// attached by where the kernel keeps it, else say whose name they give. A
// file system the mount table does not number (a subvolume's) is the one
// the name leads into only where it leads to the image itself. Where the
// kernel's record cannot be read, the image is judged by its name.
TEST(FolderDevices, ALoopDevicesImageIsJudgedByTheDeviceTheKernelKeepsForIt)
{
    const struct {
        const char *what;
        const char *backing;      // as /sys names it
        const char *imageDevice;  // what the kernel keeps; none: it cannot be read
        const char *attached;     // the name it was attached by, as the kernel keeps it; none: not given
        bool coverShare;          // a local folder bound over the share's images folder
        const char *nameDevice;   // the device the name leads into now, as stat tells it; none: unsaid
        bool sameInode;           // the kernel's inode is the one of the file the name leads to
        db::FolderVerdict verdict;
        const char *says;
    } cases[] = {
        {"the share's image, a local folder bound over its folder before mounting", "{share}/images/ward.img", "0:60",
         nullptr, true, nullptr, false, db::FolderVerdict::Network,
         "({root}/ward, an ext4 file system over {share}, a fuse.sshfs file system)"},
        {"the share lazily unmounted, a local file of the name", "{root}/img1.ext4", "0:99", nullptr, false, nullptr,
         false, db::FolderVerdict::CannotTell,
         "The image file behind its loop device /dev/loop0 ({root}/img1.ext4 as the system names it now, not the name "
         "it was attached by) lies on the device 0:99, which no file system mounted here has"},
        {"the share lazily unmounted, the name it was attached by kept", "{root}/img1.ext4", "0:99",
         "{share}/img1.ext4", false, nullptr, false, db::FolderVerdict::CannotTell,
         "The image file behind its loop device /dev/loop0 ({share}/img1.ext4 as it was attached) lies on the device "
         "0:99, which no file system mounted here has"},
        {"a local image", "{root}/img1.ext4", "254:0", nullptr, false, nullptr, false, db::FolderVerdict::OwnDisk,
         nullptr},
        {"a local image in the folder bound over the share's", "{share}/images/ward.img", "254:0", nullptr, true,
         nullptr, false, db::FolderVerdict::OwnDisk, nullptr},
        {"unread: judged by its name, the share among its way", "{share}/images/ward.img", nullptr, nullptr, true,
         nullptr, false, db::FolderVerdict::CannotTell, "into {share}, a fuse.sshfs file system"},
        {"unread: a local image by its name", "{root}/img1.ext4", nullptr, nullptr, false, nullptr, false,
         db::FolderVerdict::OwnDisk, nullptr},
        // A device the mount table does not number, which the name leads
        // into: the image itself, or another file of the name on a file
        // system given the freed number since.
        {"an image on a subvolume the table does not number", "{root}/img1.ext4", "0:99", nullptr, false, "0:99", true,
         db::FolderVerdict::OwnDisk, nullptr},
        {"another file of the name on the image's device number", "{root}/img1.ext4", "0:99", nullptr, false, "0:99",
         false, db::FolderVerdict::CannotTell,
         "The image file behind its loop device /dev/loop0 ({root}/img1.ext4 as the system names it now, not the name "
         "it was attached by) is not the file its name leads to now on the device 0:99, but another one"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Machine m;
        QDir().mkpath(m.in("{share}/images"));
        if (c.coverShare)
            m.mount("254:0", m.in("{share}/images"), "ext4", QStringLiteral("/dev/vda"));
        QFile image(m.in(c.backing));
        ASSERT_TRUE(image.open(QIODevice::WriteOnly));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(image.fileName()).constData(), &st), 0);
        m.loop("loop0", m.in(c.backing));
        if (c.imageDevice)
            m.image("loop0", c.imageDevice, c.sameInode ? quint64(st.st_ino) : quint64(st.st_ino) + 1,
                    c.attached ? m.in(c.attached) : QString());
        if (c.nameDevice)
            m.pathDevice(image.fileName(), c.nameDevice);
        m.mount("7:0", m.in("{root}/ward"), "ext4", QStringLiteral("/dev/loop0"));
        const Said said = judged(m.in("{root}/ward/demo.db"));
        EXPECT_EQ(said.verdict, c.verdict) << verdictName(said.verdict) << ": " << said.refusal.toStdString();
        if (c.says)
            EXPECT_TRUE(said.refusal.contains(m.in(c.says))) << said.refusal.toStdString();
    }
}

// A file system of several devices (btrfs, bcachefs) keeps its files on
// every one of them, as the system tells them, not on the one it was
// mounted from alone; one whose devices the system does not tell cannot be
// told.
TEST(FolderDevices, AFileSystemOfSeveralDevicesIsJudgedByEveryDevice)
{
    const struct {
        const char *what;
        const char *type, *source;
        QStringList devices;  // as the system tells them; empty: it does not say
        db::FolderVerdict verdict;
        const char *says;
    } cases[] = {
        {"btrfs with a second device on the share's image", "btrfs", "{root}/dev/sda2",
         {QStringLiteral("8:2"), QStringLiteral("7:0")}, db::FolderVerdict::Network, "over {share}, a fuse.sshfs"},
        {"btrfs of two disks", "btrfs", "{root}/dev/sda2", {QStringLiteral("8:2"), QStringLiteral("8:3")},
         db::FolderVerdict::OwnDisk, nullptr},
        {"btrfs with a device that does not tell its number", "btrfs", "{root}/dev/sda2",
         {QStringLiteral("8:2"), QString()}, db::FolderVerdict::CannotTell, "One of its devices does not tell its number"},
        {"btrfs the system says nothing of", "btrfs", "{root}/dev/sda2", {}, db::FolderVerdict::CannotTell,
         "The system does not tell its devices (it tells them under /sys/fs/btrfs/), and a file system of several "
         "devices may keep its files on one that is not this computer's own disk."},
        {"bcachefs the system says nothing of", "bcachefs", "{root}/dev/sda2:{root}/dev/sda3", {},
         db::FolderVerdict::CannotTell, "The system does not tell its devices (it tells them under /sys/fs/bcachefs/)"},
        {"bcachefs naming both devices", "bcachefs", "{root}/dev/sda2:{root}/dev/loop0",
         {QStringLiteral("8:2"), QStringLiteral("7:0")}, db::FolderVerdict::Network, "over {share}"},
        {"bcachefs of two disks", "bcachefs", "{root}/dev/sda2:{root}/dev/sda3",
         {QStringLiteral("8:2"), QStringLiteral("8:3")}, db::FolderVerdict::OwnDisk, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Machine m;
        m.node(m.in("{root}/dev/sda2"), "8:2");
        m.node(m.in("{root}/dev/sda3"), "8:3");
        m.node(m.in("{root}/dev/loop0"), "7:0");
        m.loop("loop0", m.in("{share}/ward.img"));
        if (!c.devices.isEmpty())
            m.devices(c.devices);
        m.mount("0:45", m.in("{root}/ward"), c.type, m.in(c.source));
        const Said said = judged(m.in("{root}/ward/demo.db"));
        EXPECT_EQ(said.verdict, c.verdict) << verdictName(said.verdict) << ": " << said.refusal.toStdString();
        if (c.says)
            EXPECT_TRUE(said.refusal.contains(m.in(c.says))) << said.refusal.toStdString();
    }
}

// The root of the program's own mount namespace, an overlay a container's
// runtime made (the kernel's or fuse-overlayfs) whose layers are not seen
// from inside, is this computer's own disk. What is mounted into the
// container is judged as any mount, and an overlay elsewhere whose layers
// are not there, or one over the root, stays refused.
TEST(FolderDevices, TheRootOfAContainerMadeByItsRuntimeIsThisComputersOwnDisk)
{
    const QByteArray docker = "20 1 0:40 / / rw,relatime - overlay overlay rw,lowerdir=/var/lib/docker/overlay2/l/ABC:"
                              "/var/lib/docker/overlay2/l/DEF,upperdir=/var/lib/docker/overlay2/9f/diff,workdir=/var/"
                              "lib/docker/overlay2/9f/work\n";
    const QByteArray fuse = "20 1 0:41 / / rw,nosuid,nodev,relatime - fuse.fuse-overlayfs fuse-overlayfs "
                            "rw,user_id=0,group_id=0,default_permissions,allow_other\n";
    const QByteArray seenOnShare = "20 1 0:40 / / rw,relatime - overlay overlay rw,lowerdir={share}/lower,"
                                   "upperdir={share}/upper,workdir={share}/work\n";
    const QByteArray seenInItself = "20 1 0:40 / / rw,relatime - overlay overlay rw,lowerdir={disk}/lower,"
                                    "upperdir={disk}/upper,workdir={disk}/work\n";
    // One layer unseen, the upper one on a file system seen here: a loop
    // image, or a disk.
    const QByteArray upperOnImage = "20 1 0:40 / / rw,relatime - overlay overlay rw,lowerdir=/var/lib/docker/overlay2/"
                                    "l/ABC,upperdir={root}/image/upper,workdir={root}/image/work\n";
    const QByteArray upperOnDisk = "20 1 0:40 / / rw,relatime - overlay overlay rw,lowerdir=/var/lib/docker/overlay2/"
                                   "l/ABC,upperdir={root}/data/upper,workdir={root}/data/work\n";
    struct Mount {
        const char *folder = nullptr, *device = nullptr, *type = nullptr, *source = nullptr, *options = "rw";
    };
    const struct {
        const char *what;
        const QByteArray &root;
        Mount mounted;
        const char *file;
        db::FolderVerdict verdict;
        const char *says;
        // What the kernel keeps of the loop device's image: the device of
        // its file system (none: its status cannot be read).
        const char *imageDevice = nullptr;
    } cases[] = {
        {"the runtime's overlay root", docker, {}, "{root}/home/demo.db", db::FolderVerdict::OwnDisk, nullptr},
        {"a fuse-overlayfs root", fuse, {}, "{root}/home/demo.db", db::FolderVerdict::OwnDisk, nullptr},
        {"a root whose layers lie in itself", seenInItself, {}, "{root}/home/demo.db", db::FolderVerdict::OwnDisk,
         nullptr},
        {"a volume of the host's disk", docker, {"{root}/data", "8:1", "ext4", "/dev/sda1"}, "{root}/data/demo.db",
         db::FolderVerdict::OwnDisk, nullptr},
        {"a volume from a share", docker, {}, "{share}/demo.db", db::FolderVerdict::Network, "({share}, a fuse.sshfs"},
        {"a volume from NFS", docker, {"{root}/nfs", "0:77", "nfs4", "files:/export/ward"}, "{root}/nfs/demo.db",
         db::FolderVerdict::Network, "({root}/nfs, an nfs4 file system)"},
        {"a root whose layers lie on the share", seenOnShare, {}, "{root}/home/demo.db", db::FolderVerdict::Network,
         "over {share}, a fuse.sshfs file system)"},
        {"a root of an unseen layer, its upper layer on the share's image", upperOnImage,
         {"{root}/image", "7:0", "ext4", "/dev/loop0"}, "{root}/home/demo.db", db::FolderVerdict::Network,
         "(/, an overlay file system over {share}, a fuse.sshfs file system)"},
        // The image's file system is the host's, mounted nowhere in the
        // container: out of sight, not unmounted, and nothing to attach
        // again from inside.
        {"a root of an unseen layer, its upper layer on an image of the host's", upperOnImage,
         {"{root}/image", "7:0", "ext4", "/dev/loop0"}, "{root}/home/demo.db", db::FolderVerdict::CannotTell,
         "lies on the device 0:99, which no file system mounted here has: it lies where this program cannot see "
         "(outside this container, or in another mount namespace), or what held it was unmounted since, and where it "
         "lies cannot be told (perhaps a share). The demo database lies inside that image: keep it in a folder on this "
         "computer's own disk that lies in no image file (in a container, a volume of the host's own disk).",
         "0:99"},
        {"a root of an unseen layer, its upper layer on a disk", upperOnDisk, {"{root}/data", "8:1", "ext4", "/dev/sda1"},
         "{root}/home/demo.db", db::FolderVerdict::OwnDisk, nullptr},
        {"an overlay elsewhere whose layers are not there", docker,
         {"{root}/merged", "0:80", "overlay", "overlay",
          "rw,lowerdir=/var/lib/docker/overlay2/l/XYZ,upperdir=/var/lib/docker/overlay2/77/diff,workdir=/var/lib/"
          "docker/overlay2/77/work"},
         "{root}/merged/demo.db", db::FolderVerdict::CannotTell,
         "What it keeps its files in, /var/lib/docker/overlay2/l/XYZ, is not there as it was named when it was "
         "mounted: the overlay was mounted where other folders are seen than here (as a container's runtime mounts "
         "an overlay volume, outside the container), or that layer was moved, or what held it unmounted, since. Keep "
         "the demo database on a file system whose folders are all seen here (in a container, a volume of the host's "
         "disk)."},
        {"an overlay mounted over the root whose layers are not there", docker,
         {"/", "0:81", "overlay", "overlay",
          "rw,lowerdir=/var/lib/docker/overlay2/l/XYZ,upperdir=/var/lib/docker/overlay2/77/diff,workdir=/var/lib/"
          "docker/overlay2/77/work"},
         "{root}/home/demo.db", db::FolderVerdict::CannotTell, "is not there"},
        {"a fuse-overlayfs elsewhere", docker, {"{root}/merged", "0:82", "fuse.fuse-overlayfs", "fuse-overlayfs"},
         "{root}/merged/demo.db", db::FolderVerdict::CannotTell,
         "It is fuse-overlayfs, which does not tell the folders of its layers"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Machine m(c.root);
        for (const char *folder : {"{disk}/lower", "{disk}/upper", "{disk}/work", "{share}/lower", "{share}/upper",
                                   "{share}/work", "{root}/home", "{root}/image/upper", "{root}/image/work",
                                   "{root}/data/upper", "{root}/data/work"})
            QDir().mkpath(m.in(folder));
        m.loop("loop0", m.in("{share}/ward.img"));
        if (c.imageDevice)
            m.image("loop0", c.imageDevice);
        if (c.mounted.folder)
            m.mount(c.mounted.device, m.in(c.mounted.folder), c.mounted.type, QLatin1String(c.mounted.source),
                    QLatin1String(c.mounted.options));
        const Said said = judged(m.in(c.file));
        EXPECT_EQ(said.verdict, c.verdict) << verdictName(said.verdict) << ": " << said.refusal.toStdString();
        if (c.says)
            EXPECT_TRUE(said.refusal.contains(m.in(c.says))) << said.refusal.toStdString();
        // Nothing a program inside a container could do.
        for (const char *undoable : {"mount it again from where that lies now", "attach the image again", "umount -l"})
            EXPECT_FALSE(said.refusal.contains(QLatin1String(undoable))) << said.refusal.toStdString();
    }
}

// A loop device whose image lies on a file system mounted from another loop
// device is judged through the chain, each image by where it lies; a chain
// deeper than the program follows, or a file system over itself, is refused
// saying why.
TEST(FolderDevices, ALoopDeviceOverALoopDeviceIsJudgedThroughTheChain)
{
    const struct {
        const char *what;
        const char *outerImage;  // the image of the outer loop device, which holds the inner one's
        db::FolderVerdict verdict;
        const char *says;
    } cases[] = {
        {"the outer image on the disk", "{disk}/ward.img", db::FolderVerdict::OwnDisk, nullptr},
        {"the outer image on the share", "{share}/ward.img", db::FolderVerdict::Network,
         "({root}/ward, an ext4 file system over {share}, a fuse.sshfs file system)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Machine m;
        m.loop("loop1", m.in(c.outerImage));
        m.mount("7:1", m.in("{root}/outer"), "ext4", QStringLiteral("/dev/loop1"));
        QFile inner(m.in("{root}/outer/inner.img"));
        ASSERT_TRUE(inner.open(QIODevice::WriteOnly));
        m.loop("loop0", inner.fileName());
        m.mount("7:0", m.in("{root}/ward"), "ext4", QStringLiteral("/dev/loop0"));
        const Said said = judged(m.in("{root}/ward/demo.db"));
        EXPECT_EQ(said.verdict, c.verdict) << verdictName(said.verdict) << ": " << said.refusal.toStdString();
        if (c.says)
            EXPECT_TRUE(said.refusal.contains(m.in(c.says))) << said.refusal.toStdString();
    }

    // A loop device over another's node is judged by that device; over its
    // own node it is followed as deep as the program goes, then refused
    // with the reason. A bindfs over its own folder keeps its files in what
    // lies under it.
    const struct {
        const char *what;
        const char *outerNode;  // the node the outer loop device is attached to
        db::FolderVerdict verdict;
        const char *says;
    } nodes[] = {
        {"loop over loop, the inner image on the share", "{root}/dev/loop0", db::FolderVerdict::Network,
         "over {share}, a fuse.sshfs file system)"},
        {"loop over loop, the inner image on the disk", "{root}/dev/loop2", db::FolderVerdict::OwnDisk, nullptr},
        {"loop over its own node", "{root}/dev/loop1", db::FolderVerdict::CannotTell,
         "It keeps its files through more file systems, one over another, than the program follows"},
    };
    for (const auto &c : nodes) {
        SCOPED_TRACE(c.what);
        Machine m;
        m.node(m.in("{root}/dev/loop0"), "7:0");
        m.node(m.in("{root}/dev/loop1"), "7:1");
        m.node(m.in("{root}/dev/loop2"), "7:2");
        m.loop("loop0", m.in("{share}/ward.img"));
        m.loop("loop2", m.in("{disk}/ward.img"));
        m.loop("loop1", m.in(c.outerNode));
        m.mount("7:1", m.in("{root}/ward"), "ext4", QStringLiteral("/dev/loop1"));
        const Said said = judged(m.in("{root}/ward/demo.db"));
        EXPECT_EQ(said.verdict, c.verdict) << verdictName(said.verdict) << ": " << said.refusal.toStdString();
        if (c.says)
            EXPECT_TRUE(said.refusal.contains(m.in(c.says))) << said.refusal.toStdString();
        EXPECT_FALSE(said.refusal.contains(QStringLiteral("image file"))) << said.refusal.toStdString();
    }
    for (const bool onShare : {false, true}) {
        SCOPED_TRACE(onShare ? "bindfs over its own folder on the share" : "bindfs over its own folder");
        Machine m;
        const QString ward = m.in(onShare ? "{share}/ward" : "{root}/ward");
        m.mount("0:71", ward, "fuse.bindfs", ward);
        EXPECT_EQ(judged(ward + QStringLiteral("/demo.db")).verdict,
                  onShare ? db::FolderVerdict::CannotTell : db::FolderVerdict::OwnDisk);
    }
}

// The system's own readings, on what this computer surely has: a node is
// read through its links (a link to a block device's node is that device),
// and neither a character device nor a plain file is a block device; what
// /sys tells of a block device names it, and a partition's whole device
// (where this computer has a partition).
TEST(FolderDevices, TheSystemsReadersAnswerForRealNodes)
{
    QTemporaryDir dir;
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    db::FolderLook look;
    EXPECT_EQ(look.deviceNodeNumber(QStringLiteral("/dev/null")), std::nullopt);
    EXPECT_EQ(look.deviceNodeNumber(plain.fileName()), std::nullopt);

    // A block device's node that this computer shows, by its number.
    const QDir numbers(QStringLiteral("/sys/dev/block"));
    QString number, name;
    for (const QString &each : numbers.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        const QString own = QFileInfo(numbers.filePath(each)).canonicalFilePath();
        if (!own.isEmpty() && QFileInfo::exists(QStringLiteral("/dev/") + QFileInfo(own).fileName())) {
            number = each;
            name = QFileInfo(own).fileName();
            break;
        }
    }
    if (number.isEmpty())
        GTEST_SKIP() << "this computer shows no block device's node";
    const QString link = dir.filePath(QStringLiteral("by-name"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/") + name, link));
    EXPECT_EQ(look.deviceNodeNumber(link), std::optional<QString>(number));
    const std::optional<db::BlockDeviceTold> told = look.blockDevice(number);
    ASSERT_TRUE(told);
    EXPECT_EQ(told->name, name);
}

TEST(FolderDevices, TheSystemsReaderNamesAPartitionsWholeDevice)
{
    db::FolderLook look;
    const QDir blocks(QStringLiteral("/sys/class/block"));
    for (const QString &each : blocks.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        const QString own = QFileInfo(blocks.filePath(each)).canonicalFilePath();
        if (!QFileInfo::exists(own + QStringLiteral("/partition")))
            continue;
        QFile dev(own + QStringLiteral("/dev"));
        ASSERT_TRUE(dev.open(QIODevice::ReadOnly));
        const std::optional<db::BlockDeviceTold> partition = look.blockDevice(QString::fromLatin1(dev.readAll()).trimmed());
        ASSERT_TRUE(partition);
        EXPECT_EQ(partition->name, each);
        EXPECT_EQ(partition->whole, QFileInfo(QFileInfo(own).path()).fileName());
        return;
    }
    GTEST_SKIP() << "this computer shows no partition";
}

// bindfs as some versions mount it (plain "fuse", its source the folder)
// stays refused, and the words say how to mount it so that it is judged by
// its folder; plain "fuse" from what is no folder is refused without them.
TEST(FolderWords, PlainFuseFromAFolderIsRefusedNamingTheSubtypeOfBindfs)
{
    const struct {
        const char *type, *source;
        db::FolderVerdict verdict;
        bool namesSubtype;
    } cases[] = {
        {"fuse", "{disk}/ward", db::FolderVerdict::CannotTell, true},
        {"fuse", "{share}/ward", db::FolderVerdict::CannotTell, true},
        {"fuse", "{disk}/ward.img", db::FolderVerdict::CannotTell, false},
        {"fuse", "{disk}/gone", db::FolderVerdict::CannotTell, false},
        {"fuse", "encfs", db::FolderVerdict::CannotTell, false},
        {"fuse.bindfs", "{disk}/ward", db::FolderVerdict::OwnDisk, false},
    };
    for (const auto &c : cases) {
        Machine each;
        const QString source = each.in(c.source);
        SCOPED_TRACE(std::string(c.type) + " from " + source.toStdString());
        each.mount("0:71", each.in("{root}/pool"), c.type, source);
        const Said said = judged(each.in("{root}/pool/demo.db"));
        EXPECT_EQ(said.verdict, c.verdict) << said.refusal.toStdString();
        const QString words = QStringLiteral("It is a user-space file system that names no program (its type is plain "
                                             "fuse), mounted from the folder %1, as some versions of bindfs mount it: "
                                             "if it is bindfs, mount it with -o subtype=bindfs")
                                  .arg(source);
        EXPECT_EQ(said.refusal.contains(words), c.namesSubtype) << said.refusal.toStdString();
    }
}
#endif

namespace {

// Answers whether file systems are mounted read-only in place of the
// system.
class ReadOnlyMounts {
public:
    explicit ReadOnlyMounts(std::optional<bool> readOnly)
    {
        db::setReadOnlyFileSystemReader([readOnly](const QByteArray &) { return readOnly; });
    }
    ~ReadOnlyMounts() { db::setReadOnlyFileSystemReader(nullptr); }
    ReadOnlyMounts(const ReadOnlyMounts &) = delete;
    ReadOnlyMounts &operator=(const ReadOnlyMounts &) = delete;
};

// Answers where folders lie: on this computer's disk, a file system of the
// type (ext4 unless said) mounted at the test's folder.
class OnOwnDisk {
public:
    explicit OnOwnDisk(const QString &folder, const QString &type = QStringLiteral("ext4"))
    {
        db::setFolderDiskProbe([folder, type](const QString &) {
            return db::FolderDisk{type, QStringLiteral("/dev/sdb1"), folder};
        });
    }
    ~OnOwnDisk() { db::setFolderDiskProbe(nullptr); }
    OnOwnDisk(const OnOwnDisk &) = delete;
    OnOwnDisk &operator=(const OnOwnDisk &) = delete;
};

} // namespace

// A demo file on a file system mounted read-only is refused saying so, and
// to mount it read-write, not as rights to change: at the opening (the file
// there, or to be made there) and when a save is refused as read-only. On a
// file system mounted read-write it opens as ever.
TEST(FolderWords, ADemoFileOnAReadOnlyFileSystemIsSaidSo)
{
    QTemporaryDir dir;
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const OnOwnDisk disk(folder);
    const QString words = QStringLiteral("lies on a read-only file system (%1, an ext4 file system): nothing can be "
                                         "written there, whatever the file's rights. The program must write to it (the "
                                         "station log, every save): mount that file system read-write")
                              .arg(QDir::toNativeSeparators(folder));
    for (const bool there : {true, false}) {
        SCOPED_TRACE(there ? "the file there" : "the file to be made");
        const QString path = folder + (there ? QStringLiteral("/there.db") : QStringLiteral("/made.db"));
        if (there)
            hospitaldb::createDemoDatabase(path);
        {
            const ReadOnlyMounts readOnly(true);
            QString said;
            try {
                hospitaldb::openDemoDatabase(path);
                ADD_FAILURE() << "opened";
            } catch (const db::DbError &e) {
                said = e.description();
            }
            EXPECT_TRUE(said.startsWith(QStringLiteral("The demo database %1 ").arg(QDir::toNativeSeparators(path))))
                << said.toStdString();
            EXPECT_TRUE(said.contains(words)) << said.toStdString();
            for (const char *rights : {"writable for this user", "read-only for this user", "make the file and its"})
                EXPECT_FALSE(said.contains(QLatin1String(rights))) << said.toStdString();
            EXPECT_TRUE(db::demoErrorText(SQLITE_READONLY, QStringLiteral("attempt to write a readonly database"), path)
                            .contains(words));
            EXPECT_TRUE(db::unwritableDemoFolderText(path, QStringLiteral("the lock file cannot be made")).contains(words));
        }
        for (const std::optional<bool> readOnly : {std::optional<bool>(false), std::optional<bool>()}) {
            const ReadOnlyMounts mounted(readOnly);
            EXPECT_TRUE(db::readOnlyFileSystemText(path).isEmpty());
            EXPECT_NO_THROW(hospitaldb::openDemoDatabase(path));
        }
    }
}

// A kind that is read-only whatever way it is mounted (an image made to be
// read, a disc) is not told to be mounted read-write, which it cannot be,
// but to have the demo database copied to a writable disk; a kind that can
// be mounted read-write is told so.
TEST(FolderWords, AKindThatIsNeverWritableIsNotToldToBeMountedReadWrite)
{
    QTemporaryDir dir;
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const QString path = folder + QStringLiteral("/there.db");
    const ReadOnlyMounts readOnly(true);
    const struct {
        const char *type;
        bool byKind;
    } cases[] = {
        {"squashfs", true}, {"erofs", true}, {"iso9660", true}, {"ext4", false}, {"xfs", false}, {"vfat", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        const OnOwnDisk disk(folder, QLatin1String(c.type));
        const QString said = db::readOnlyFileSystemText(path);
        const QString lies = QStringLiteral("The demo database %1 lies on ").arg(QDir::toNativeSeparators(path));
        EXPECT_TRUE(said.startsWith(lies)) << said.toStdString();
        EXPECT_EQ(said.contains(QLatin1String("mount that file system read-write")), !c.byKind) << said.toStdString();
        EXPECT_EQ(said.contains(QStringLiteral("can never be written (%1, %2 %3 file system): %2 %3 is made to be "
                                               "read only, whatever way it is mounted")
                                    .arg(QDir::toNativeSeparators(folder),
                                         db::folders::articleFor(QLatin1String(c.type)), QLatin1String(c.type))),
                  c.byKind)
            << said.toStdString();
        EXPECT_EQ(said.contains(QLatin1String("copy it to a folder on a writable disk of this computer")), c.byKind)
            << said.toStdString();
    }
}

// An ext4 that the kernel turned read-only after an error on its disk still
// says read-write to statvfs; its super options say emergency_ro. A write
// refused there, at the opening (the journal files cannot be made) or at a
// save (a disk I/O error), is told so and what to do, not in the engine's
// words nor as a program to start again; the same file system without the
// mark keeps the words it had.
TEST(FolderWords, AFileSystemMadeReadOnlyAfterAnErrorIsSaidSo)
{
    QTemporaryDir dir;
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const QString path = folder + QStringLiteral("/there.db");
    hospitaldb::createDemoDatabase(path);
    const ReadOnlyMounts statvfsSays(false);
    const QString words = QStringLiteral("lies on a file system (%1, an ext4 file system) that the system made "
                                         "read-only after an error on its disk")
                              .arg(QDir::toNativeSeparators(folder));
    struct Case {
        const char *options;
        bool told;
    };
    for (const Case c : {Case{"rw,errors=remount-ro,emergency_ro", true}, Case{"rw,errors=remount-ro", false}}) {
        SCOPED_TRACE(c.options);
        const QString options = QString::fromLatin1(c.options);
        db::setFolderDiskProbe([folder, options](const QString &) {
            db::FolderDisk disk{QStringLiteral("ext4"), QStringLiteral("/dev/sdb1"), folder};
            disk.options = options;
            return disk;
        });
        const QString atSave = db::demoErrorText(SQLITE_IOERR_WRITE, QStringLiteral("disk I/O error"), path);
        EXPECT_EQ(atSave.contains(words), c.told) << atSave.toStdString();
        if (!c.told)
            EXPECT_TRUE(atSave.contains(QLatin1String("could not be written on this computer's disk (disk I/O error), "
                                                      "so nothing was saved")))
                << atSave.toStdString();
        const QString atOpening =
            db::demoErrorText(SQLITE_READONLY_CANTINIT, QStringLiteral("attempt to write a readonly database"), path);
        EXPECT_EQ(atOpening.contains(words), c.told) << atOpening.toStdString();
        EXPECT_EQ(atOpening.contains(QLatin1String("close the program and start it again")), !c.told)
            << atOpening.toStdString();
        db::setFolderDiskProbe(nullptr);
    }
}
