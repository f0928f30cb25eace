#pragma once

#include "platform/db/DemoConnection.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

// A fresh demo hospital database for one test: a copy of a database built
// once per test run from hospital-db/, in a folder removed afterwards. Its
// connections refuse a write inside a transaction that declared no hold.
class TestDatabase {
public:
    explicit TestDatabase(const db::ClockSetting &clock = {});
    ~TestDatabase();

    db::DemoConnection &conn() { return *m_conn; }
    const QString &path() const { return m_path; }
    // Another connection to the same file, as a second desktop would have.
    std::unique_ptr<db::DemoConnection> openAnother() const;

    // Throws, saying why, where no demo database can be made for a test in
    // this program: its temp folder is where the demo file's rules refuse
    // one, or an earlier test's could not be made.
    static void throwUnlessItCanBeMade();

private:
    QTemporaryDir m_dir;
    QString m_path;
    db::ClockSetting m_clock;
    std::unique_ptr<db::DemoConnection> m_conn;
};

// Fixture base for tests that need the database.
class DemoDbTest : public ::testing::Test {
protected:
    // Where no demo database can be made, the fixture is not made: each
    // test fails with the reason, and neither a SetUp nor a TearDown of a
    // fixture over this one runs without its database.
    DemoDbTest() { TestDatabase::throwUnlessItCanBeMade(); }
    void SetUp() override { m_db = std::make_unique<TestDatabase>(clock()); }
    void TearDown() override { m_db.reset(); }
    // The server clock for the whole test; override to fix another. By
    // default the ward's morning of the seed's day, so that no test reads the
    // desktop's clock.
    virtual db::ClockSetting clock() const { return wardMorning(); }
    static db::ClockSetting wardMorning()
    {
        db::ClockSetting c;
        c.fixed = db::clockReading(QDate(2026, 12, 14), QTime(10, 0));
        return c;
    }
    db::DemoConnection &conn() { return m_db->conn(); }
    TestDatabase &database() { return *m_db; }

private:
    std::unique_ptr<TestDatabase> m_db;
};

} // namespace testsupport
