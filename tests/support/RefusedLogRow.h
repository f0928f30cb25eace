#pragma once

#include <QString>
#include <functional>

namespace db {
class DemoConnection;
}

namespace testsupport {

// A way for the demo database to refuse a write, made by a native script
// and taken away by another.
struct Refusal {
    const char *what;
    const char *make;
    const char *undo;    // empty: the refusal stays
    const char *reason;  // the database's reason; empty: the engine's own words
};

// The ways a save's station-log row is refused: a trigger that fails the
// row alone, one that takes the whole transaction back with it, and the log
// table gone. The last never comes back: it belongs at a test's end.
inline constexpr Refusal kLogRowRefusals[] = {
    {"log row refused alone",
     "CREATE TRIGGER log_full BEFORE INSERT ON STATION__tbStationLogs BEGIN SELECT RAISE(ABORT, 'disk full'); END;",
     "DROP TRIGGER log_full;", "disk full"},
    {"log row refused with the transaction",
     "CREATE TRIGGER log_full BEFORE INSERT ON STATION__tbStationLogs BEGIN SELECT RAISE(ROLLBACK, 'disk full'); END;",
     "DROP TRIGGER log_full;", "disk full"},
    {"log table missing", "DROP TABLE STATION__tbStationLogs;", "", ""},
};

// Runs `save` under the refusal, with the program log in a temporary file
// of its own, takes the refusal away again, and answers what the program
// log got.
QString programLogOfRefusedSave(db::DemoConnection &conn, const Refusal &refusal, const std::function<void()> &save);

// The start of what a save undone with its refused log row tells the nurse,
// in the save's words: up to the database's reason when the refusal names
// none, the whole sentence when it does.
QString undoneWithLogRow(const QString &nothingDone, const Refusal &refusal);

} // namespace testsupport
