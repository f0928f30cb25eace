#include "platform/db/DemoFolderDisk.h"

#include <cstring>
#include <string_view>

// The scan of a Linux mount table (/proc/self/mountinfo) for the file system
// that holds a path.
namespace db {

namespace {

// One field of a mount table's line, as it is written: blanks, tabs,
// newlines and backslashes in folder names and sources are octal escapes
// ("\040").
struct Field {
    const char *begin = nullptr;
    const char *end = nullptr;
    qsizetype size() const { return end - begin; }
    bool operator==(std::string_view text) const
    {
        return size_t(size()) == text.size() && std::memcmp(begin, text.data(), text.size()) == 0;
    }
};

QByteArray unescapedBytes(Field field)
{
    QByteArray out;
    out.reserve(field.size());
    for (const char *c = field.begin; c < field.end; ++c) {
        if (*c == '\\' && field.end - c > 3 && c[1] >= '0' && c[1] <= '7' && c[2] >= '0' && c[2] <= '7' && c[3] >= '0'
            && c[3] <= '7') {
            out.append(char(((c[1] - '0') << 6) | ((c[2] - '0') << 3) | (c[3] - '0')));
            c += 3;
            continue;
        }
        out.append(*c);
    }
    return out;
}

QString unescapedMountField(Field field)
{
    // Most fields hold no escape: read them as they are written.
    if (!std::memchr(field.begin, '\\', size_t(field.size())))
        return QString::fromUtf8(field.begin, field.size());
    return QString::fromUtf8(unescapedBytes(field));
}

// The length of the folder mountPoint when it holds the absolute path (its
// UTF-8 bytes), else -1.
qsizetype heldLength(Field mountPoint, const QByteArray &path)
{
    QByteArray unescaped;
    const char *folder = mountPoint.begin;
    qsizetype size = mountPoint.size();
    if (std::memchr(folder, '\\', size_t(size))) {
        unescaped = unescapedBytes(mountPoint);
        folder = unescaped.constData();
        size = unescaped.size();
    }
    if (size == 1 && folder[0] == '/')
        return path.startsWith('/') ? 1 : -1;
    if (size > path.size() || std::memcmp(folder, path.constData(), size_t(size)) != 0)
        return -1;
    return size == path.size() || path.at(size) == '/' ? size : -1;
}

} // namespace

namespace {

// One line of the table, its fields as they are written.
struct Line {
    Field device, mountPoint, type, source, options;
    int order = -1;  // its line
};

// Calls each(line) for every whole line of the table, in the order written.
// Each line: id, parent id, major:minor, root, mount point, options,
// optional fields, "-", type, source, super options.
template <class Each>
void forEachLine(const QByteArray &mountInfo, Each each)
{
    const char *at = mountInfo.constData();
    const char *const end = at + mountInfo.size();
    for (int line = 0; at < end; ++line) {
        const char *lineEnd = static_cast<const char *>(std::memchr(at, '\n', size_t(end - at)));
        if (!lineEnd)
            lineEnd = end;
        Field fields[6];
        int count = 0;
        const char *cursor = at;
        const auto nextField = [&cursor, lineEnd]() {
            Field f{cursor, static_cast<const char *>(std::memchr(cursor, ' ', size_t(lineEnd - cursor)))};
            if (!f.end)
                f.end = lineEnd;
            cursor = f.end < lineEnd ? f.end + 1 : nullptr;
            return f;
        };
        while (count < 6 && cursor)
            fields[count++] = nextField();
        Field type, source, options;
        bool dash = false;
        while (cursor && !dash)
            dash = nextField() == "-";
        if (dash && cursor) {
            type = nextField();
            if (cursor)
                source = nextField();
            // The super options are the line's last field: no need to seek
            // their end.
            if (cursor)
                options = Field{cursor, lineEnd};
        }
        at = lineEnd < end ? lineEnd + 1 : end;
        if (count < 6 || !source.begin)
            continue;
        each(Line{fields[2], fields[4], type, source, options, line});
    }
}

FolderDisk diskOfLine(const Line &line)
{
    // The super options keep their escapes: a value may hold a separator.
    return FolderDisk{unescapedMountField(line.type),
                      unescapedMountField(line.source),
                      unescapedMountField(line.mountPoint),
                      QString::fromLatin1(line.device.begin, line.device.size()),
                      line.options.begin ? QString::fromUtf8(line.options.begin, line.options.size()) : QString(),
                      line.order};
}

} // namespace

QString unescapedMountText(const QString &written)
{
    const QByteArray bytes = written.toUtf8();
    return unescapedMountField(Field{bytes.constData(), bytes.constData() + bytes.size()});
}

FolderDisk folderDiskInMountTable(const QByteArray &mountInfo, const QString &device, const QString &path)
{
    // The lines are scanned as they are written; only the entry chosen is
    // unescaped.
    struct Entry {
        Line line;
        qsizetype length = -1;  // of the folder, which holds path
    };
    const QByteArray wanted = path.toUtf8();
    const QByteArray wantedDevice = device.toLatin1();
    Entry ofDevice;
    Entry nearest;
    forEachLine(mountInfo, [&](const Line &line) {
        const Entry entry{line, heldLength(line.mountPoint, wanted)};
        if (entry.length < 0)
            return;
        // Of equal folders the later line, mounted over the earlier one.
        if (entry.length >= nearest.length)
            nearest = entry;
        if (!wantedDevice.isEmpty()
            && line.device == std::string_view(wantedDevice.constData(), size_t(wantedDevice.size()))
            && entry.length >= ofDevice.length)
            ofDevice = entry;
    });
    const Entry &chosen = ofDevice.length >= 0 ? ofDevice : nearest;
    if (chosen.length < 0)
        return FolderDisk{};
    return diskOfLine(chosen.line);
}

std::vector<FolderDisk> disksOnPathInMountTable(const QByteArray &mountInfo, const QString &path)
{
    std::vector<FolderDisk> out;
    const QByteArray wanted = path.toUtf8();
    forEachLine(mountInfo, [&](const Line &line) {
        if (heldLength(line.mountPoint, wanted) >= 0)
            out.push_back(diskOfLine(line));
    });
    return out;
}

std::vector<FolderDisk> disksOfDeviceInMountTable(const QByteArray &mountInfo, const QString &device)
{
    std::vector<FolderDisk> out;
    const QByteArray wanted = device.toLatin1();
    if (wanted.isEmpty())
        return out;
    forEachLine(mountInfo, [&](const Line &line) {
        if (line.device == std::string_view(wanted.constData(), size_t(wanted.size())))
            out.push_back(diskOfLine(line));
    });
    return out;
}

} // namespace db
