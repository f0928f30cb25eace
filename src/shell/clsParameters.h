/*
 * Keeps the ward's setup switches in memory as plain values, so that windows can ask for them
 * without a database call. LoadParameters replaces all of them in one assignment, with
 * resetToDefaults and apply as its private steps, and the getters only hand out what the last load
 * left. Until the first load the member initialisers apply, and two of them differ from the
 * defaults a load starts from. The single inline object at the end is shared by every source file
 * that includes this header, so one load serves them all.
 */
#pragma once

#include <QString>

namespace db {
// A forward declaration is enough because the class takes the connection by reference and does not
// store it; it is needed only during LoadParameters.
class Connection;
}

// The ward's key/value switches of STATION..tbNurseSetup (active rows,
// status '1'). A flag is on only when a row for its key holds exactly "1";
// a text switch takes a row's value when it is not empty; keys compare
// exactly, letter case included.
class clsParameters {
public:
    // Resets every switch to its default, then reads the active rows. A
    // RadioPortableAmount that is not a number ends the load at that row
    // (the switches read before it keep their values). Throws db::DbError
    // when the table cannot be read.
    void LoadParameters(db::Connection &conn);

    // The getters read the stored value, so a change made in the table shows only after the next
    // LoadParameters.
    bool ShowNewPatients() const { return m_showNewPatients; }
    bool AllowInternationalRate() const { return m_allowInternationalRate; }
    bool ShowFluidIO() const { return m_showFluidIO; }
    bool Has3rd4thDxFields() const { return m_has3rd4thDxFields; }
    bool showUserLogs() const { return m_showUserLogs; }
    bool showDietCounsel() const { return m_showDietCounsel; }
    bool FifteenCSlipFormat() const { return m_fifteenCSlipFormat; }
    // Empty before the first load; after a load without a filled BirCSlipFormat row it is the text
    // "False", so testing it for emptiness does not tell whether a row was given. The text getters
    // return references into this object, and a later load changes what such a reference shows;
    // copy the text to keep it.
    const QString &BirCSlipFormat() const { return m_birCSlipFormat; }
    // Filled from the key "CSlipFormat", without the "New" of the getter. Several keys differ from
    // their getters like this, so look them up in the tables of apply before editing a row.
    const QString &NewCSlipFormat() const { return m_newCSlipFormat; }
    bool DcrOrderValidateCF4() const { return m_dcrOrderValidateCF4; }
    bool NursePrintCF4() const { return m_nursePrintCF4; }
    bool ShowCF4() const { return m_showCF4; }
    bool AskForHAMADetails() const { return m_askForHAMADetails; }
    const QString &RequireCF4Start() const { return m_requireCF4Start; }
    bool AskForReasonTransfer() const { return m_askForReasonTransfer; }
    bool NoPNFByPass() const { return m_noPNFByPass; }
    bool CheckPNF() const { return m_checkPNF; }
    bool AllowOpenCloseTank() const { return m_allowOpenCloseTank; }
    const QString &TestServer() const { return m_testServer; }
    const QString &LiveServer() const { return m_liveServer; }
    bool HideServerIP() const { return m_hideServerIP; }
    bool PipeOXNoInitialCharge() const { return m_pipeOXNoInitialCharge; }
    // A whole number, rounded from the row's text with halves going to the even side. Zero and
    // negative amounts are taken as they are, so a row of "0" gives 0 and not the default of 100.
    qint32 PortableAmount() const { return m_portableAmount; }
    const QString &OXTankItemCode() const { return m_oxTankItemCode; }
    bool ChkUnpaidAssessDOrder() const { return m_chkUnpaidAssessDOrder; }
    bool EnableHMORate() const { return m_enableHMORate; }
    bool DisableRoomTransferNotice() const { return m_disableRoomTransferNotice; }
    bool HideCSPHRequestAmt() const { return m_hideCSPHRequestAmt; }
    bool UseICURatePostCharge() const { return m_useICURatePostCharge; }
    bool UseICURatesClinical() const { return m_useICURatesClinical; }
    bool ClinAssessRequireDx() const { return m_clinAssessRequireDx; }
    bool HidePackageItemPrice() const { return m_hidePackageItemPrice; }
    bool OnlyShowPackageCSlip() const { return m_onlyShowPackageCSlip; }
    bool DontMixPackages() const { return m_dontMixPackages; }
    bool NoDirectReturnSupplies() const { return m_noDirectReturnSupplies; }
    bool NoPackageItemExclude() const { return m_noPackageItemExclude; }
    bool DisablePackageIfNotTagged() const { return m_disablePackageIfNotTagged; }
    bool DisableAutoUCaseHBPS() const { return m_disableAutoUCaseHBPS; }
    bool InventoryRoomClassRate() const { return m_inventoryRoomClassRate; }
    bool ShowDosagePostMedicines() const { return m_showDosagePostMedicines; }
    bool ERFeeOnDischarge() const { return m_erFeeOnDischarge; }
    bool FreeTypingPT() const { return m_freeTypingPT; }
    bool NurseClinicalAssessmentGetPF() const { return m_nurseClinicalAssessmentGetPF; }
    bool ReqDoctorAssessment() const { return m_reqDoctorAssessment; }

private:
    // Meant for the object LoadParameters is building; called on the live one, it would drop the
    // loaded switches.
    void resetToDefaults();
    // Handles one row. It can throw a type known only inside the source file, so it must be called
    // within the try block of LoadParameters.
    void apply(const QString &field, const QString &value);

    // Flags have to start as false: apply only ever writes true, so a flag that began as true
    // could not be turned off by any row.
    bool m_showNewPatients = false;
    bool m_allowInternationalRate = false;
    bool m_showFluidIO = false;
    bool m_has3rd4thDxFields = false;
    bool m_showUserLogs = false;
    bool m_showDietCounsel = false;
    bool m_fifteenCSlipFormat = false;
    QString m_birCSlipFormat;
    QString m_newCSlipFormat;
    bool m_dcrOrderValidateCF4 = false;
    bool m_nursePrintCF4 = false;
    bool m_showCF4 = false;
    bool m_askForHAMADetails = false;
    QString m_requireCF4Start;
    bool m_askForReasonTransfer = false;
    bool m_noPNFByPass = false;
    bool m_checkPNF = false;
    bool m_allowOpenCloseTank = false;
    QString m_testServer;
    QString m_liveServer;
    bool m_hideServerIP = false;
    bool m_pipeOXNoInitialCharge = false;
    // Stands at 0 only until the first load, which starts from 100 even when the table has no row
    // for it.
    qint32 m_portableAmount = 0;
    QString m_oxTankItemCode;
    bool m_chkUnpaidAssessDOrder = false;
    bool m_enableHMORate = false;
    bool m_disableRoomTransferNotice = false;
    bool m_hideCSPHRequestAmt = false;
    bool m_useICURatePostCharge = false;
    bool m_useICURatesClinical = false;
    bool m_clinAssessRequireDx = false;
    bool m_hidePackageItemPrice = false;
    bool m_onlyShowPackageCSlip = false;
    bool m_dontMixPackages = false;
    bool m_noDirectReturnSupplies = false;
    bool m_noPackageItemExclude = false;
    bool m_disablePackageIfNotTagged = false;
    bool m_disableAutoUCaseHBPS = false;
    bool m_inventoryRoomClassRate = false;
    bool m_showDosagePostMedicines = false;
    bool m_erFeeOnDischarge = false;
    bool m_freeTypingPT = false;
    bool m_nurseClinicalAssessmentGetPF = false;
    bool m_reqDoctorAssessment = false;
};

// The one switch holder of the program, read by every window.
inline clsParameters gParameters;
