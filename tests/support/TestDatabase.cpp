#include "support/TestDatabase.h"

#include "builder/HospitalDb.h"

#include "platform/db/DemoFolderDisk.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>

#include <memory>
#include <stdexcept>

namespace testsupport {

namespace {

// Building from the text files takes a while; every test copies one build.
// The seed's dates stand relative to the server clock, so each clock a test
// program uses gets its build.
struct Templates {
    QMutex mutex;
    // Removed when the test program ends: each test runs as its own
    // program, and a template left behind by each would fill the disk.
    std::unique_ptr<QTemporaryDir> dir;
    QHash<QString, QString> paths;
    // Why the first template that could not be made was not: every later
    // test fails with it at once.
    QString failure;
};

Templates &templates()
{
    static Templates t;
    return t;
}

// The folder the templates lie in, made at the first call; throws where it
// cannot be made. The caller holds the mutex.
QTemporaryDir &templateFolder(Templates &t)
{
    if (!t.dir)
        t.dir = std::make_unique<QTemporaryDir>();
    if (!t.dir->isValid())
        throw std::runtime_error(
            QStringLiteral("Cannot make a temporary folder for the demo database in %1: %2")
                .arg(QDir::toNativeSeparators(QDir::tempPath()), t.dir->errorString())
                .toStdString());
    return *t.dir;
}

QString templatePath(const db::ClockSetting &clock)
{
    Templates &t = templates();
    QMutexLocker lock(&t.mutex);
    if (!t.failure.isEmpty())
        throw std::runtime_error(t.failure.toStdString());
    const QString key = (clock.fixed ? clock.fixed->toString(Qt::ISODateWithMs) : QStringLiteral("desktop"))
                        + QLatin1Char('|') + QString::number(clock.offsetSeconds);
    auto it = t.paths.constFind(key);
    if (it != t.paths.constEnd())
        return *it;
    try {
        const QString path = templateFolder(t).filePath(QStringLiteral("template-%1.db").arg(t.paths.size()));
        hospitaldb::createDemoDatabase(path, clock);
        t.paths.insert(key, path);
        return path;
    } catch (const std::exception &e) {
        t.failure = QString::fromUtf8(e.what());
        throw;
    }
}

} // namespace

TestDatabase::TestDatabase(const db::ClockSetting &clock) : m_clock(clock)
{
    m_path = m_dir.filePath(QStringLiteral("hospital.db"));
    if (!QFile::copy(templatePath(m_clock), m_path))
        throw std::runtime_error("cannot copy the demo database template");
    QFile(m_path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    m_conn = hospitaldb::openDemoDatabase(m_path, m_clock);
    m_conn->setRefuseUndeclaredWrites(true);
}

TestDatabase::~TestDatabase() = default;

void TestDatabase::throwUnlessItCanBeMade()
{
    Templates &t = templates();
    QMutexLocker lock(&t.mutex);
    if (!t.failure.isEmpty())
        throw std::runtime_error(t.failure.toStdString());
    // The demo database's own rules for where its file may lie, asked of
    // the folder the templates are made in.
    const QString probe = templateFolder(t).filePath(QStringLiteral("template.db"));
    QString refusal = db::networkFolderRefusalText(probe, false);
    if (refusal.isEmpty())
        refusal = db::readOnlyFileSystemText(probe);
    if (!refusal.isEmpty()) {
        t.failure = QStringLiteral("Cannot create the demo database for the tests: %1").arg(refusal);
        throw std::runtime_error(t.failure.toStdString());
    }
}

std::unique_ptr<db::DemoConnection> TestDatabase::openAnother() const
{
    auto conn = hospitaldb::openDemoDatabase(m_path, m_clock);
    conn->setRefuseUndeclaredWrites(true);
    return conn;
}

} // namespace testsupport
