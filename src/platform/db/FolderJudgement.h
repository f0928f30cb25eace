#pragma once

#include "platform/db/DemoFolderDisk.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// The judgement of a file system (what the program knows of where it keeps
// its files), apart from how the system is asked where a folder lies.
namespace db::folders {

// Where a kind of file system keeps its files, as the program knows it.
enum class Keeps {
    OwnDisk,             // this computer's block devices or memory
    OtherComputers,      // another computer's disk, or a disk several computers share
    HostsFolders,        // a virtual machine's view of its host's folders
    RemotePlaces,        // a desktop's user-space mount of its remote places
    SourceFolder,        // over the folder its source names
    SourceFileOrDevice,  // over the image file or the device its source names
    BranchesTold,        // over the branches its control file tells (mergerfs)
    Layers,              // over the folders of its layers, which its super options name (overlay)
    FoldersUnnamed,      // over folders it does not name
    NoFiles,             // none: a mark that what is mounted over it holds them (autofs)
    KernelsOwn,          // none a program made: the kernel's own (/proc, /sys), through which a name may lead elsewhere
};

// A kind of file system: its type as the mount table names it (in lower
// case), where it keeps its files, and the kernel's number for it (statfs's
// f_type; 0: none of its own).
struct Kind {
    const char *type;
    Keeps keeps;
    quint64 magic = 0;
    // Read-only by its kind (an image made to be read, a disc): no mount
    // makes it writable.
    bool readOnly = false;
};

// Every kind the program knows, in one table: the judgement and the
// kernel's numbers follow it, and the README's list of kinds; a kind not in
// it cannot be told.
const std::vector<Kind> &kinds();

// The kind of a type (trimmed, in lower case), also a user-space program of
// another computer's disk after "fuse." ("fuse.sshfs"); none when the
// program does not know it.
const Kind *kindOf(const QString &type);

// Whether a type (trimmed, in lower case) is a kind that is read-only
// whatever way it is mounted (squashfs, erofs, iso9660).
bool readOnlyByKind(const QString &type);

// The kernel's type number as the table names it ("ext4", "nfs", "fuse");
// one it does not know as "0x...".
QString kernelTypeName(quint64 magic);

// A verdict and the file system that gave it: the one judged, or one that a
// folder it keeps its files in lies on.
struct Judgement {
    FolderVerdict verdict;
    FolderDisk by;
    // Why it cannot tell, where a sentence of the program's says more than
    // the file systems named, and what to do about it; else empty.
    QString reason = {};
};

// What the program knows of where disk keeps its files; the folders that a
// file system over folders keeps its files in are found through look, each
// judged in turn.
Judgement judge(const FolderDisk &disk, FolderLook &look);

// The article a word takes as it is spoken: "an" before a vowel's sound
// ("an ext4", "an nfs4", "an NTFS", "an overlay"), else "a" ("a btrfs",
// "a fuse.sshfs", "a UDF", "a 9p"). A type of no vowel in its first three
// letters is spoken letter by letter.
QString articleFor(const QString &word);

// A file system as the program's words name it: "/mnt/ward, an nfs4 file
// system" (without its folder where the system does not name one).
QString described(const FolderDisk &disk);

// Whether a type (trimmed, in lower case) is a user-space file system:
// "fuse", "fuseblk" or "fuse.<program>".
bool isUserSpaceType(const QString &type);

// Whether a type (trimmed, in lower case) is, whole, a kind whose files lie
// on another computer's disk, on a disk several computers share, in a
// virtual machine's host's folders or in a desktop's remote places.
bool keepsFilesElsewhere(const QString &type);

} // namespace db::folders
