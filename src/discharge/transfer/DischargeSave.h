#pragma once

#include "platform/db/LoadedRecord.h"
#include "platform/ui/MessageBox.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace components {
class AdmissionRecord;
}
namespace db {
class Connection;
}

// The discharge of a patient from the ward's discharge list: the checks of
// what the nurse entered, the PhilHealth 24-hour stay rule and the writes,
// apart from the window so that they can be run on their own.
namespace discharge {

// Result and disposition codes of the discharge tables.
inline constexpr const char *kResultDied = "4";
inline constexpr const char *kDispositionTransferred = "2";
inline constexpr const char *kDispositionAbsconded = "3";
inline constexpr const char *kDispositionHama = "5";

// A patient who died, was transferred, absconded or left against advice
// may leave before 24 hours whatever PhilHealth requires.
bool isExemptFromStayRule(const QString &resultCode, const QString &dispositionCode);

// A refusal of the entry, worded for the nurse.
struct Refusal {
    QString text;
    ui::Icon icon = ui::Icon::Information;
    // Where the window puts the nurse afterwards.
    enum class Focus { None, FinalDiagnosis, ReasonPanel } focus = Focus::None;
};

// The discharge moment lies between the admission and the server's present
// time, both ends allowed, compared to the second.
bool isValidDischargeDate(const QDateTime &value, const QDateTime &admission, const QDateTime &serverNow);

// The final diagnosis without its line breaks must not be blank.
std::optional<Refusal> checkFinalDiagnosis(const QString &finalDiagnosis);

// The reason asked for (8 characters or more, trimmed): "Please provide
// <what>." when blank, "Length of <what> too short." when shorter.
std::optional<Refusal> checkReason(const QString &reason, const QString &what);

// The reasons a disposition requires by the station's switches: a transfer
// its reason and receiving hospital, DAMA/HAMA its reason.
std::optional<Refusal> checkReasons(const QString &dispositionCode, const QString &reason, const QString &transferTo,
                                    bool askForReasonTransfer, bool askForHamaDetails);

// What the save checks, as the window shows it.
struct DischargeForm {
    // The result and disposition come from the drop-down lists of the
    // tables (their texts), otherwise from the option buttons (their codes,
    // empty when none is chosen).
    bool fromTables = false;
    QString resultText;
    QString dispositionText;
    QString resultChoice;
    QString dispositionChoice;
    QDateTime dischargeDate;
    QString finalDiagnosis;
    QString reason;
    QString transferTo;
    // The short-stay override (F2) is set for this save.
    bool shortStayOverride = false;
};

// The ward's settings and the moments the checks go by.
struct DischargeCheckSettings {
    bool phicOneDay = false;           // the 24-hour stay rule applies
    bool saveOnly = false;             // result and disposition only, no discharge
    bool askForReasonTransfer = false;
    bool askForHamaDetails = false;
    QDateTime admissionDate;
    QDateTime serverNow;
};

// What the checks look up (the database, in the window). The code look-ups
// answer empty when the text matches no row.
struct DischargeLookups {
    std::function<QString(const QString &text)> resultId;
    std::function<QString(const QString &text)> dispositionId;
    std::function<bool()> insured;        // a PhilHealth member for the stay
    std::function<bool()> stayedOneDay;   // the admission has lasted 24 hours
};

// The outcome of the save's checks.
struct DischargeCheck {
    QString resultCode;
    QString dispositionCode;
    // The code look-ups' own messages, shown before the refusal.
    QList<Refusal> lookupMessages;
    // The first refusal, or none: the save goes on.
    std::optional<Refusal> refusal;
    // The checks went past the stay rule: the override has served.
    bool stayRulePassed = false;
    // The codes passed their own checks.
    bool codesAccepted = false;
};

// The checks of a save, in their order: the codes (a table text that
// matches no row refused after its look-up's own message), the 24-hour
// stay rule judged by the codes about to be saved, the discharge date
// (not when saving only), the final diagnosis, the chosen codes, the
// reasons the disposition requires. Each look-up is asked only when the
// checks before it passed.
DischargeCheck checkDischarge(const DischargeForm &form, const DischargeCheckSettings &settings,
                              const DischargeLookups &lookups);

// What the nurse entered for the opened patient.
struct DischargeEntry {
    QString admissionId;       // trimmed
    QString room;              // the list row's room
    QString doctorCode;        // the list row's attending doctor
    QDateTime dischargeDate;   // the picker's value
    QString finalDiagnosis;    // the box as typed
    QString resultCode;
    QString dispositionCode;
    QString reason;            // the reason box as typed
    QString transferTo;        // the receiving-hospital box as typed
    // What the save writes over, as the window showed it when the row was
    // opened (dischargeRecordOf, the final diagnosis as the box showed it).
    db::LoadedRecord shown;
};

// What a save of the discharge entry writes over: the final diagnosis, the
// result and disposition codes and the reasons, as stored now; each a
// text, a Null read as empty.
db::LoadedRecord dischargeRecordOf(db::Connection &conn, const QString &admissionId);

enum class SaveMode { SaveOnly, Discharge };
// NoHistory: the admission has no history record to take the final
// diagnosis (the admitting program makes it); nothing was written.
// ChangedElsewhere: another desktop changed what the window showed since
// the row was opened; nothing was written.
enum class SaveOutcome { Saved, Discharged, NotDischarged, NoHistory, ChangedElsewhere };

// Writes the entry in one transaction on `conn` and on no other connection
// (the patient component's discharge and the station-log row included),
// only over the record the window showed (entry.shown; else nothing is
// written and the answer is ChangedElsewhere): in
// the save-only mode the final diagnosis and the codes; otherwise the
// discharge through the patient component and then the final diagnosis and
// (with autoBillingDate) the billing date where it is still empty; in both
// the reasons of the disposition (the other reasons emptied) and the
// station-log row. Any failed write rolls all back and throws db::DbError.
// A station-log row refused alone leaves the save standing (the program log
// keeps the row); when the database undid the whole transaction with it,
// the DbError says that nothing was saved (the patient was not discharged).
// A discharge the component refuses rolls back and answers NotDischarged;
// an admission without a history record writes nothing and answers
// NoHistory. Texts are stored as given, whatever quotes they hold.
SaveOutcome saveDischarge(db::Connection &conn, components::AdmissionRecord *admission, const DischargeEntry &entry,
                          SaveMode mode, bool autoBillingDate, const QString &userId, const QString &stationCode);

// What the window says when the save answers NoHistory: what did not
// happen, and why.
QString noHistoryMessage(const QString &admissionId, SaveMode mode);

// The receiving hospital's code in the catalogue by its exact name
// (trimmed); empty when the hospital is not catalogued.
QString hospitalIdOf(db::Connection &conn, const QString &hospitalName);

} // namespace discharge
