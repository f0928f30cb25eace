/*
 * Starts a second copy of the running test program to look at a database file from a separate
 * process. The file and query travel in environment variables; the copy finds them in
 * runAsAnotherProgramIfAsked, does its look and prints one marked line, which the parent picks out
 * of the output. The copy's main must therefore ask before it runs any tests, or it would run them
 * instead.
 */
#include "support/AnotherProgram.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace testsupport {

namespace {

const char *const kFile = "NS_TEST_ANOTHER_PROGRAM_FILE";
const char *const kQuery = "NS_TEST_ANOTHER_PROGRAM_QUERY";
const QLatin1String kAnswer("another program: ");

int look(const QByteArray &file, const QByteArray &query)
{
    bool locked = false;
    const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        // The engine's shared lock: a read lock on the bytes just past its
        // pending and reserved bytes, at the first gigabyte of the file.
        struct flock lock {};
        // Asks about a write lock because that conflicts even with a shared one. F_GETLK takes no
        // lock; it sets l_type to F_UNLCK if the range is free.
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0x40000000 + 2;
        lock.l_len = 510;
        locked = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
        // No lock of this program's own on the file yet: closing its
        // descriptor drops nothing.
        ::close(fd);
    }
    sqlite3 *handle = nullptr;
    if (sqlite3_open_v2(file.constData(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::printf("cannot open: %s\n", sqlite3_errmsg(handle));
        sqlite3_close(handle);
        return 1;
    }
    sqlite3_stmt *stmt = nullptr;
    std::string value;
    int rc = sqlite3_prepare_v2(handle, query.constData(), -1, &stmt, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char *text = sqlite3_column_text(stmt, 0);
        value = text ? reinterpret_cast<const char *>(text) : "NULL";
    }
    // A query without rows also succeeds and leaves the value empty.
    const bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    // The error text belongs to the handle, so it is printed before the handle is closed.
    if (!ok)
        std::printf("query failed: %s\n", sqlite3_errmsg(handle));
    sqlite3_finalize(stmt);
    sqlite3_close(handle);
    if (!ok)
        return 1;
    std::printf("%s%s %s\n", kAnswer.data(), locked ? "locked" : "unlocked", value.c_str());
    return 0;
}

} // namespace

QString anotherProgramLooks(const QString &file, const QString &query)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kFile), file);
    env.insert(QString::fromLatin1(kQuery), query);
    p.setProcessEnvironment(env);
    // Error output is merged in so that a failure's text reaches the caller.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), {});
    const bool ran = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    const QString printed = QString::fromLocal8Bit(p.readAll());
    for (const QString &line : printed.split(QLatin1Char('\n')))
        if (ran && line.startsWith(kAnswer))
            return line.mid(kAnswer.size()).trimmed();
    return QStringLiteral("the other program failed: ") + printed;
}

std::optional<int> runAsAnotherProgramIfAsked()
{
    const QByteArray file = qgetenv(kFile);
    if (file.isEmpty())
        return std::nullopt;
    const int code = look(file, qgetenv(kQuery));
    // Output to a pipe is buffered, so it is pushed out before the copy ends.
    std::fflush(stdout);
    return code;
}

} // namespace testsupport
