#pragma once

#include "platform/db/DemoFolderDisk.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The judgement of a file system (what the program knows of where it keeps
// its files), apart from how the system is asked where a folder lies.
namespace db::folders {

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

// Whether a type (trimmed, in lower case) is a user-space file system:
// "fuse", "fuseblk" or "fuse.<program>".
bool isUserSpaceType(const QString &type);

// Whether a type (trimmed, in lower case) names a file system whose files
// lie on another computer's disk or on a disk several computers share.
bool isNetworkType(const QString &type);

} // namespace db::folders
