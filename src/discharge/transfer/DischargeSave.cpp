/*
 * Decides whether a discharge entry may be saved, then writes it as one unit. checkDischarge works
 * on plain values and look-up callbacks, needs no connection, and settles the codes that the entry
 * should carry into saveDischarge. saveDischarge compares the stored record, read by
 * dischargeRecordOf, with what the window showed, and then writes the discharge, diagnosis, codes,
 * reasons and log row. Inside those writes an Undone exception ends the transaction with an
 * outcome for the nurse, while database errors pass on to the caller.
 */
#include "discharge/transfer/DischargeSave.h"

#include "platform/components/PatientSearch.h"
#include "platform/db/ClockReading.h"
#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "rules/AccountChecks.h"
#include "shell/StationLog.h"

namespace discharge {

namespace {

// Drops the milliseconds, so that two moments within the same second compare as equal.
QDateTime toSecond(const QDateTime &dt)
{
    return db::clockReading(dt.date(), QTime(dt.time().hour(), dt.time().minute(), dt.time().second()));
}

// Works on its own copy and serves only the test for a blank diagnosis; the stored diagnosis keeps
// its inner line breaks.
QString withoutLineBreaks(QString text)
{
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    return text;
}

// The reasons go into the stay's own record: an admission's, or a visit's
// kept on the ward, whose record has the same places under the same names.
void saveReferral(db::Connection &conn, const rules::StayTables &tables, const QString &admissionId,
                  const QString &reason, const QString &hospital)
{
    // A hospital missing from the catalogue gets an empty HospID, and its name survives in
    // ReferredTo, where transferredToOf finds it. Called with empty texts, this clears an earlier
    // referral.
    db::writeBack(conn,
                  QStringLiteral("UPDATE %1 SET ReasonReferredTo = ?, ReferredTo = ?, HospID = ? WHERE IDNum = ?")
                      .arg(tables.stay),
                  {reason.trimmed(), hospital, hospitalIdOf(conn, hospital).trimmed(), admissionId});
}

// The reason goes to the history table, not the stay table that holds the referral. An empty
// reason clears the stored one.
void saveHamaReason(db::Connection &conn, const rules::StayTables &tables, const QString &admissionId,
                    const QString &reason)
{
    db::writeBack(conn, QStringLiteral("UPDATE %1 SET HAMAReason = ? WHERE IDNum = ?").arg(tables.history),
                  {reason.trimmed(), admissionId});
}

} // namespace

// One matching code is enough, and each is compared only with its own table's codes: result "4"
// exempts with whatever disposition, while a result of "2" does not count as a transfer. Trimming
// lets a padded "2 " match.
bool isExemptFromStayRule(const QString &resultCode, const QString &dispositionCode)
{
    const QString r = resultCode.trimmed();
    const QString d = dispositionCode.trimmed();
    return r == QLatin1String(kResultDied) || d == QLatin1String(kDispositionTransferred)
           || d == QLatin1String(kDispositionAbsconded) || d == QLatin1String(kDispositionHama);
}

// With the server at 10:15:30.200, a value of 10:15:30.900 is accepted because both become
// 10:15:30, while 10:15:31 is refused.
bool isValidDischargeDate(const QDateTime &value, const QDateTime &admission, const QDateTime &serverNow)
{
    // Compared as the clock readings they show, to the second.
    const QDateTime v = toSecond(value), from = toSecond(admission), to = toSecond(serverNow);
    // An invalid moment has no meaningful place in the order, so it is refused before the
    // comparison.
    if (!v.isValid() || !from.isValid() || !to.isValid())
        return false;
    return from <= v && v <= to;
}

// The result is filled step by step, and a refusal returns what was settled up to then. The caller
// can therefore read the codes, look-up messages and both flags even when the save is refused.
DischargeCheck checkDischarge(const DischargeForm &form, const DischargeCheckSettings &settings,
                              const DischargeLookups &lookups)
{
    DischargeCheck out;
    // Returns a copy of the outcome so far with the refusal added. The focus is None here, so
    // refusals that must move the nurse to a field are assigned directly instead.
    const auto refuse = [&out](const QString &text, ui::Icon icon) {
        out.refusal = Refusal{text, icon, Refusal::Focus::None};
        return out;
    };
    // The codes come first: the stay rule's exemptions are judged by what
    // is about to be saved, in both kinds of choice.
    if (form.fromTables) {
        // Trimming serves only the blank test; the look-ups receive the texts as they were
        // entered.
        if (form.resultText.trimmed().isEmpty() || form.dispositionText.trimmed().isEmpty())
            return refuse(QStringLiteral("Please provide RESULT and DISPOSITION."), ui::Icon::Critical);
        const QString invalidResult = QStringLiteral("Invalid selection for RESULT.");
        const QString invalidDisposition = QStringLiteral("Invalid selection for DISPOSITION.");
        // Both look-ups run before either one refuses. If neither text matches, the nurse gets two
        // look-up messages, but the refusal names only RESULT.
        out.resultCode = lookups.resultId(form.resultText);
        if (out.resultCode.isEmpty())
            out.lookupMessages << Refusal{invalidResult, ui::Icon::Critical, Refusal::Focus::None};
        out.dispositionCode = lookups.dispositionId(form.dispositionText);
        if (out.dispositionCode.isEmpty())
            out.lookupMessages << Refusal{invalidDisposition, ui::Icon::Critical, Refusal::Focus::None};
        if (out.resultCode.isEmpty())
            return refuse(invalidResult, ui::Icon::Critical);
        if (out.dispositionCode.isEmpty())
            return refuse(invalidDisposition, ui::Icon::Critical);
    } else {
        // These may still be empty. An empty choice exempts nobody, so the stay rule can refuse
        // before the nurse is asked to choose.
        out.resultCode = form.resultChoice;
        out.dispositionCode = form.dispositionChoice;
    }
    // The order of the conditions spares look-ups: insured is asked only when the rule applies, no
    // override is set and the codes are not exempt, and stayedOneDay only for an insured patient.
    // Result "4", for example, asks neither.
    if (settings.phicOneDay && !form.shortStayOverride && !isExemptFromStayRule(out.resultCode, out.dispositionCode)
        && lookups.insured() && !lookups.stayedOneDay())
        return refuse(QStringLiteral("PhilHealth requires a 24 hour hospital stay: you may not proceed until the "
                                     "time has expired."),
                      ui::Icon::Information);
    // Also set when the rule was off, overridden or not applicable, and it stays set if a later
    // check refuses.
    out.stayRulePassed = true;
    // Saving only skips this check because that mode does not write the discharge date.
    if (!settings.saveOnly && !isValidDischargeDate(form.dischargeDate, settings.admissionDate, settings.serverNow))
        return refuse(QStringLiteral("Invalid discharge date."), ui::Icon::Exclamation);
    // Passed on unchanged to keep its focus on the diagnosis box.
    if (auto refusal = checkFinalDiagnosis(form.finalDiagnosis)) {
        out.refusal = refusal;
        return out;
    }
    // Empty codes from the tables were refused above, so only the option buttons can still lack a
    // choice.
    if (!form.fromTables) {
        if (out.resultCode.isEmpty())
            return refuse(QStringLiteral("Please choose discharge result for the patient."), ui::Icon::Information);
        if (out.dispositionCode.isEmpty())
            return refuse(QStringLiteral("Please choose discharge disposition for the patient."),
                          ui::Icon::Information);
    }
    // A refusal over the reasons leaves this true, which separates it from a refusal of the codes
    // themselves.
    out.codesAccepted = true;
    out.refusal = checkReasons(out.dispositionCode, form.reason, form.transferTo, settings.askForReasonTransfer,
                               settings.askForHamaDetails);
    return out;
}

std::optional<Refusal> checkFinalDiagnosis(const QString &finalDiagnosis)
{
    if (withoutLineBreaks(finalDiagnosis).trimmed().isEmpty())
        return Refusal{QStringLiteral("Please enter FINAL DIAGNOSIS."), ui::Icon::Critical, Refusal::Focus::FinalDiagnosis};
    return std::nullopt;
}

std::optional<Refusal> checkReason(const QString &reason, const QString &what)
{
    const QString r = reason.trimmed();
    if (r.isEmpty())
        return Refusal{QStringLiteral("Please provide ") + what + QLatin1Char('.'), ui::Icon::Information,
                       Refusal::Focus::ReasonPanel};
    // The length is taken after trimming, but inner spaces count: " Too far " has 7 characters and
    // is refused, while "Too far." has 8 and passes.
    if (r.size() < 8)
        return Refusal{QStringLiteral("Length of ") + what + QStringLiteral(" too short."), ui::Icon::Information,
                       Refusal::Focus::ReasonPanel};
    return std::nullopt;
}

// Each switch governs its whole requirement: with askForReasonTransfer off, a transfer needs
// neither a reason nor a hospital. Other dispositions pass, whatever the reason box holds.
std::optional<Refusal> checkReasons(const QString &dispositionCode, const QString &reason, const QString &transferTo,
                                    bool askForReasonTransfer, bool askForHamaDetails)
{
    const QString d = dispositionCode.trimmed();
    if (d == QLatin1String(kDispositionTransferred) && askForReasonTransfer) {
        if (auto refusal = checkReason(reason, QStringLiteral("reason for transfer")))
            return refusal;
        if (transferTo.trimmed().isEmpty())
            return Refusal{QStringLiteral("Please provide where patient was transferred to."), ui::Icon::Critical,
                           Refusal::Focus::ReasonPanel};
    }
    if (d == QLatin1String(kDispositionHama) && askForHamaDetails)
        return checkReason(reason, QStringLiteral("reason for DAMA/HAMA"));
    return std::nullopt;
}

// If several rows carry the same name, the first one returned supplies the code.
QString hospitalIdOf(db::Connection &conn, const QString &hospitalName)
{
    const db::Recordset rs = conn.open(
        QStringLiteral("SELECT HospitalID FROM BUILD_FILE..tbCoHospital WHERE HospitalName = ?"), {hospitalName.trimmed()});
    return rs.eof() ? QString() : rs.text(0);
}

QString noHistoryMessage(const QString &admissionId, SaveMode mode)
{
    const QString what = mode == SaveMode::Discharge ? QStringLiteral("The patient was not discharged")
                                                     : QStringLiteral("Nothing was saved");
    return what + QStringLiteral(": admission ") + admissionId.trimmed()
           + QStringLiteral(" has no patient history record, so its final diagnosis cannot be stored.\r\n\r\n"
                            "Please notify your IT department.");
}

// A stay without a history record still gives its codes and referral, with an empty diagnosis,
// because of the outer join. Without a stay row the record has no fields.
db::LoadedRecord dischargeRecordOf(db::Connection &conn, const QString &admissionId)
{
    // The stay's own record: an admission's, or a visit's with the same
    // places.
    const rules::StayTables tables = rules::stayTablesOf(admissionId);
    const db::Recordset rs = conn.open(
        QStringLiteral("SELECT H.FinalDiagnosis, H.HAMAReason, P.ResultID, P.DispositionID, P.ReasonReferredTo, "
                       "P.ReferredTo, P.HospID FROM %1 P LEFT OUTER JOIN %2 H ON H.IDNum = P.IDNum WHERE P.IDNum = ?")
            .arg(tables.stay, tables.history),
        {admissionId.trimmed()});
    db::LoadedRecord record;
    if (rs.eof())
        return record;
    // The field names come from the query itself, so a column added to or renamed in the SELECT
    // changes what the save compares. The record shown by the window must be built with the same
    // names.
    const QStringList &columns = rs.columnNames();
    for (int c = 0; c < columns.size(); ++c)
        record.set(columns[c], rs.text(c));
    return record;
}

// Does not repeat the checks of checkDischarge, so the entry must have passed them first.
// admission may be null in the save-only mode, where it is not needed.
SaveOutcome saveDischarge(db::Connection &conn, components::AdmissionRecord *admission, const DischargeEntry &entry,
                          SaveMode mode, bool autoBillingDate, const QString &userId, const QString &stationCode)
{
    const QString id = entry.admissionId.trimmed();
    // An emergency-room or out-patient visit on the ward is discharged as an
    // admission is, into its own record and history, which have the same
    // places under the same names.
    const rules::StayTables tables = rules::stayTablesOf(id);
    // A save that ends without its writes: all of them are undone.
    struct Undone {
        // Thrown out of the write callback, so that control leaves the transaction before the
        // outcome is returned.
        SaveOutcome outcome;
        // The component read the discharge that was undone.
        bool refresh = false;
    };
    const bool discharging = mode == SaveMode::Discharge;
    stationlog::RowOfSave log(
        {.nothingDone = discharging ? QStringLiteral("The patient was not discharged")
                                    : QStringLiteral("Nothing was saved"),
         .action = discharging ? QStringLiteral("discharge") : QStringLiteral("save"),
         .stillSo = QString(),
         .notDone = discharging ? QStringLiteral("Patient not discharged")
                                : QStringLiteral("Discharge entry not saved")},
        id,
        stationlog::dischargeRemark(entry.resultCode, entry.finalDiagnosis, entry.dispositionCode, entry.reason,
                                    entry.transferTo),
        userId, stationCode);
    try {
        // The discharge and billing dates are what other saves of the stay
        // decide from. The diagnosis, codes and reasons are written back
        // only over what the window showed: another desktop's correction is
        // never replaced unseen.
        const auto changedElsewhere = db::writeBackIfUnchanged(
            conn, db::Hold::admission(id), entry.shown, [&id](db::Connection &c) { return dischargeRecordOf(c, id); },
            [&] {
                // The final diagnosis goes into the admission's history
                // record, which the admitting program makes: without it the
                // diagnosis would be stored nowhere while the nurse is told
                // it was saved.
                if (conn.open(QStringLiteral("SELECT 1 FROM %1 WHERE IDNum = ?").arg(tables.history), {id}).isEmpty())
                    throw Undone{SaveOutcome::NoHistory};
                // The component's discharge comes after the history check, so a missing history
                // record is found before the component has done anything.
                if (mode == SaveMode::Discharge) {
                    if (!admission)
                        throw db::DbError(QStringLiteral("The patient component is not available."));
                    // The component works on conn, which keeps its writes in the same transaction
                    // as those below. Its refusal needs no refresh, unlike a failure after it has
                    // discharged the patient.
                    if (!admission->DischargePatientOn(conn, id, text::usDateTime(entry.dischargeDate),
                                                       entry.resultCode, entry.dispositionCode, userId.trimmed(),
                                                       entry.room, entry.doctorCode))
                        throw Undone{SaveOutcome::NotDischarged};
                }
                // No row updated means that the history record vanished after the check above. By
                // then the component may hold the discharge that is being undone, hence the
                // refresh flag.
                if (conn.execute(QStringLiteral("UPDATE %1 SET FinalDiagnosis = ? WHERE IDNum = ?").arg(tables.history),
                                 {entry.finalDiagnosis.trimmed(), id})
                    == 0)
                    throw Undone{SaveOutcome::NoHistory, true};
                // Only this mode writes the codes here; when discharging, the component received
                // them above. autoBillingDate has no effect when saving only.
                if (mode == SaveMode::SaveOnly) {
                    conn.execute(QStringLiteral("UPDATE %1 SET DispositionID = ?, ResultID = ? WHERE IDNum = ?")
                                     .arg(tables.stay),
                                 {entry.dispositionCode, entry.resultCode, id});
                } else if (autoBillingDate) {
                    // An existing billing date is kept, and updating no row is not treated as a
                    // failure. The date comes from the database server's clock.
                    conn.execute(QStringLiteral("UPDATE %1 SET BillingDate = GETDATE() "
                                                "WHERE IDNum = ? AND BillingDate IS NULL")
                                     .arg(tables.stay),
                                 {id});
                }
                // Each branch writes both reason places, so a changed disposition leaves no stale
                // reason. A stay saved earlier as "2" with a hospital and now as "5" loses its
                // referral and gets the HAMA reason.
                const QString d = entry.dispositionCode.trimmed();
                if (d == QLatin1String(kDispositionHama)) {
                    saveReferral(conn, tables, id, QString(), QString());
                    saveHamaReason(conn, tables, id, entry.reason);
                } else if (d == QLatin1String(kDispositionTransferred)) {
                    saveHamaReason(conn, tables, id, QString());
                    saveReferral(conn, tables, id, entry.reason, entry.transferTo);
                } else {
                    // With other dispositions, a text left in the reason or hospital box is not
                    // stored in the stay's record.
                    saveReferral(conn, tables, id, QString(), QString());
                    saveHamaReason(conn, tables, id, QString());
                }
                // The save stands or falls with its log row: the engine may
                // undo both together.
                log.write(conn);
            });
        // Leaves before the log is marked as committed, since nothing of this save was stored.
        if (changedElsewhere)
            return SaveOutcome::ChangedElsewhere;
        // Reached only after the write-back has returned without an exception, so the log row is
        // not confirmed for a save that was undone.
        log.committed();
    } catch (const Undone &undone) {
        // Runs after the transaction was left, so that the component reads the stored state again
        // instead of keeping the undone discharge.
        if (undone.refresh && admission)
            admission->Refresh();
        return undone.outcome;
    }
    return mode == SaveMode::SaveOnly ? SaveOutcome::Saved : SaveOutcome::Discharged;
}

} // namespace discharge
