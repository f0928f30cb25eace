/*
 * Passes procedure calls to a demo database and then reshapes the answers to what a stricter
 * server would give. Four fixed tables drive it: procedures whose answer is dropped, columns that
 * are kept, procedures whose rows may be reversed, and parameter counts that replace the demo's.
 * Table names and incoming names all go through key(), so lookups do not depend on how a caller
 * spells them. The call itself runs first in every case, so its writes happen even when the answer
 * is thrown away.
 */
#include "support/SilentProceduresConnection.h"

#include "support/FiveValuePrintConnection.h"

namespace testsupport {

namespace {

// The one form in which names are stored and looked up here: parsed, canonical and in upper case.
// A name put into a table without it would not be found unless it already had that form.
QString key(const QString &name)
{
    return db::QualifiedName::parse(name).canonical().toUpper();
}

// The base class binds to *inner before the pointer is moved into m_owned. Moving the pointer does
// not move the connection, so the reference stays good; inner must not be null.
class OwningSilentConnection : public SilentProceduresConnection {
public:
    explicit OwningSilentConnection(std::unique_ptr<db::Connection> inner)
        : SilentProceduresConnection(*inner), m_owned(std::move(inner))
    {
    }

private:
    std::unique_ptr<db::Connection> m_owned;
};

} // namespace

const QSet<QString> &proceduresThatAnswerNothing()
{
    // Built once, at the first call, and kept until the program ends, so the returned reference
    // can be held.
    static const QSet<QString> names = [] {
        QSet<QString> s;
        for (const char *name : {
                 "BILLING..sp_BILLING_Consolidate",
                 "BILLING..sp_Billing_RevokeHBPS",
                 "HEMODIALYSIS..sp_Revoke_Hemodialysis_Request",
                 "HEMODIALYSIS..sp_Save_Hemodialysis_Request",
                 "INVENTORY..Pharma_AppendCM",
                 "INVENTORY..Pharma_EraseCM",
                 "LABORATORY..Lab_CleanUp_tbLabRequestForm",
                 "LABORATORY..Lab_NurseCharging2",
                 "LABORATORY..Lab_SaveRequestForm",
                 "PATIENT_DATA..sp_Adm_CensusByStation",
                 "PATIENT_DATA..sp_Adm_RoomTransfer",
                 "RADIOLOGY..SPRADIO_ResultPrint",
                 "SCHEDULE..sp_Revoke_ORSchedule_Request",
                 "SCHEDULE..sp_Save_RequestORSchedule",
                 "STATION..AddAdditionalERFee",
                 "STATION..Nurse_addecg_rep",
                 "STATION..Nurse_addpulmo_rep",
                 "STATION..Nurse_AppendCharging",
                 "STATION..Nurse_AppendDiet",
                 "STATION..Nurse_AppendNurseLogBook",
                 "STATION..Nurse_ComputePipeOxygen",
                 "STATION..Nurse_dischargeList",
                 "STATION..Nurse_Save_Allergy",
                 "STATION..Nurse_Save_Profile",
                 "STATION..Nurse_SaveNursingNotes",
                 "STATION..Nurse_SendDcrNotice",
                 "STATION..Nurse_UpdateCharging",
                 "STATION..Nurse_UpdatePatientHistory",
                 "STATION..Nurse_UpdateVitalSigns",
                 "STATION..NurseReq_RmTransfer",
                 "STATION..SaveAcknowledgement",
                 "STATION..sp_Comm_UpdateMasterFile",
                 "STATION..sp_Nurse_Append_tbBillAdjustInfo",
                 "STATION..sp_Nurse_Change_Maintained_Room",
                 "STATION..sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines",
                 "STATION..sp_Nurse_Revoke_Assessment",
                 "STATION..sp_Nurse_Revoke_Request",
                 "STATION..sp_Nurse_RevokeTranscriptionNotes",
                 "STATION..sp_Nurse_Save_CreditMemo_CommunicationFile",
                 "STATION..sp_Nurse_Save_CTCharging",
                 "STATION..sp_Nurse_Save_HSCharging",
                 "STATION..sp_Nurse_Save_Patient_AdministeredMedicines",
                 "STATION..sp_Nurse_Save_Patient_BillingCheckList",
                 "STATION..sp_Nurse_Save_Patient_HTWT",
                 "STATION..sp_Nurse_Save_USCharging",
                 "STATION..sp_Nurse_Save_XRCharging",
                 "STATION..sp_Nurse_SaveStatRequest",
                 "STATION..sp_Nurse_SaveTranscriptionNote",
                 "STATION..sp_Nurse_Update_DischargeInstructions_MedicationsSheet",
                 "STATION..sp_Nurse_Update_Maintained_Room",
                 "STATION..sp_Nurse_Update_NotificationForRoomTransfer",
                 "STATION..sp_Nurse_Update_NurseNotes_New",
                 "STATION..sp_Nurse_Update_OtherInfo",
                 "STATION..sp_Nurse_Update_Patient_Doctors",
                 "STATION..sp_Nurse_Update_PatientMedicines",
                 "STATION..sp_NWX_AssessmentEntry",
                 "STATION..sp_NWX_PrintAssessment",
                 "STATION..sp_NWX_ReprintChargeSlip",
                 "STATION..sp_NWX_SaveChargePrint",
                 "STATION..sp_OpenCloseTank",
                 "STATION..sp_Save_Oxygen_Monitoring",
                 "STATION..sp_Save_Station_Logs",
                 "STATION..spNurse_PrintToWard",
                 "STATION..spNurse_SaveUserRights",
             })
            s.insert(key(QString::fromLatin1(name)));
        return s;
    }();
    return names;
}

const QHash<QString, QStringList> &columnsTheProceduresAnswer()
{
    static const QHash<QString, QStringList> columns = [] {
        QHash<QString, QStringList> c;
        // The posting of the item today: its time.
        c.insert(key(QStringLiteral("STATION..Nurse_CheckExam_Posted")), {QStringLiteral("ProcessDate")});
        // The stock of an item at a location: the server answers more of the
        // stock row, the quantity on hand not first.
        c.insert(key(QStringLiteral("INVENTORY..Drug_Invent")), {QStringLiteral("ItemID"), QStringLiteral("OnHand")});
        // The unit amount of an item on a charge slip, and whether a stay
        // takes late charges: each the column that holds it, after others.
        c.insert(key(QStringLiteral("INVENTORY..Pharma_GetActualAmount")), {QStringLiteral("ItemID"), QStringLiteral("Amount")});
        c.insert(key(QStringLiteral("PATIENT_DATA..sp_Check_Patient_For_ReceivableUpdate")),
                 {QStringLiteral("IDNum"), QStringLiteral("IsReceivableUpdate")});
        return c;
    }();
    return columns;
}

// Matters only while rowOrder is Reversed; otherwise the rows keep the demo's order.
const QSet<QString> &proceduresAnsweringInNoPromisedOrder()
{
    static const QSet<QString> names{key(QStringLiteral("STATION..Nurse_CheckExam_Posted"))};
    return names;
}

const QHash<QString, int> &parametersOfTheHospitalsProcedures()
{
    static const QHash<QString, int> counts = [] {
        QHash<QString, int> c;
        // A line of the slip, without the slip number.
        c.insert(key(QStringLiteral("STATION..sp_NWX_SaveChargePrint")), fiveValuePrint::kParameters);
        // The revocation guard: admission, item, slip and revenue.
        c.insert(key(QStringLiteral("STATION..sp_VerifyNWX_Charges")), 4);
        return c;
    }();
    return counts;
}

// Each connection keeps its own copy of the two lists, so a test can pass others without touching
// the shared tables. The row order and the parameter counts are not passed here.
SilentProceduresConnection::SilentProceduresConnection(db::Connection &inner, QSet<QString> silent,
                                                       QHash<QString, QStringList> columns)
    : ForwardingConnection(inner)
{
    // The default names are already in key form; converting again lets a test pass plain names in
    // any case.
    for (const QString &name : silent)
        m_silent.insert(key(name));
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        m_columns.insert(key(it.key()), it.value());
}

// Uses the default lists, and hands the result back as a plain db::Connection, so the recorded
// calls are not reachable through the returned type.
std::unique_ptr<db::Connection> SilentProceduresConnection::owning(std::unique_ptr<db::Connection> inner)
{
    return std::make_unique<OwningSilentConnection>(std::move(inner));
}

db::Recordset SilentProceduresConnection::callProcedure(const QString &name, const db::Params &args)
{
    // Goes through the shared print rules, so a reprint empties the print table here as well. An
    // exception from the call leaves nothing recorded in silenced.
    db::Recordset answer = fiveValuePrint::call(inner(), name, args);
    const QString k = key(name);
    // Checked before the columns, so a procedure on both lists answers nothing. The name is
    // recorded as the caller spelled it, not as the key.
    if (m_silent.contains(k)) {
        silenced << name;
        return db::Recordset();
    }
    const auto columns = m_columns.constFind(k);
    const bool reversed = rowOrder == RowOrder::Reversed && proceduresAnsweringInNoPromisedOrder().contains(k);
    // An answer without columns is returned as it is, so a listed procedure that gave no recordset
    // does not gain empty columns. An answer with columns but no rows goes on and comes back with
    // the listed columns and no rows.
    if ((columns == m_columns.cend() && !reversed) || answer.fieldCount() == 0)
        return answer;
    // A procedure that is only reversed keeps all its own columns, in their own order.
    const QStringList names = columns == m_columns.cend() ? answer.columnNames() : *columns;
    db::Recordset server(names);
    for (int i = 0; i < answer.recordCount(); ++i) {
        // With three rows, i = 0, 1, 2 reads rows 2, 1, 0 when reversed.
        const int r = reversed ? answer.recordCount() - 1 - i : i;
        for (const QString &column : names) {
            // Fields are appended one after another in the order of names, so a column the demo
            // lacks still needs its NULL; skipping it would shift the values after it. If the demo
            // answered OnHand but no ItemID, each row would be NULL and then the quantity.
            const int from = answer.columnIndex(column);
            if (from < 0)
                server.appendNull();
            else
                server.appendFieldOf(answer, r, from);
        }
    }
    return server;
}

int SilentProceduresConnection::procedureParameterCount(const QString &name)
{
    // Recorded for every name asked about, whether or not the table below has a count for it.
    parameterCountsRead << name;
    // The table's count wins over the demo's: the charge print reports 5 and the revocation guard
    // 4, while other names are asked of the wrapped connection. Both calls return the same static
    // hash, so the iterator can be compared with its end.
    const auto hospitals = parametersOfTheHospitalsProcedures().constFind(key(name));
    return hospitals != parametersOfTheHospitalsProcedures().cend() ? *hospitals
                                                                    : ForwardingConnection::procedureParameterCount(name);
}

} // namespace testsupport
