#pragma once

#include "charges/ChargeLines.h"
#include "platform/db/Decimal.h"
#include "rules/RateLookups.h"
#include "rules/SaveGates.h"
#include "rules/clsCodeSearch.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace components {
struct DrugItem;
}

namespace charges {

// What a column step leaves the window to do.
struct EntryOutcome {
    // The step refused or ended: the row-and-cursor step does not run.
    bool stopped = false;
    // Where the cursor goes when the step moved it (-1: it stays).
    int moveToCol = -1;
    // The box is hidden (and emptied when clearBox).
    bool hideBox = false;
    bool clearBox = false;
    // The box takes this text when set.
    std::optional<QString> boxText;
};

// The checks an inventory item meets before it fills the line. FoundCode
// is the point where the typed text becomes the item's own code.
enum class ItemCheck { Inactive, NoStock, FoundCode, Formulary, Repeat, Duplicate };
// The checks of a service, in their order.
enum class ServiceCheck { Repeat, Duplicate, OpenTank };
// A window's own rule for the price of an item, before the stay's: none,
// the list-cost rule (isListCost: an admission of type 9 pays the average
// cost), or the site's (the HIPTO site's pharmacy lines take the
// out-patient price).
enum class ItemPriceRule { Stay, ListCost, SitePharmacy };
// When a line whose unit price came out 0 is refused.
enum class ZeroPrice { WhenAmountsHidden, Always, Never };
// How a doctor's line is priced: by the doctor's fee table and rates, or
// at nothing (the line takes no fee).
enum class DoctorFee { FeeTable, None };
// The surcharge of the Stat/Holiday answer: none asked, that of one unit,
// or that of every unit.
enum class StatSurcharge { None, OneUnit, EveryUnit };
// What Enter in the unit-price column does: nothing, keep the price at or
// above the looked-up one, or take any price above 0.
enum class UnitPriceRule { None, NotBelowBase, AboveZero };
// How a price or quantity cell is read where a well-formed number is
// expected: its leading number, an error, or 0.
enum class CellReading { Leading, StrictOrError, StrictOrZero };
// Which text the description of an item is when descriptions are appended.
enum class ItemDescription { NameOnly, DescriptionThenName, NameThenDescription };
// What an oxygen line answered Yes without a reading keeps of its PSI
// marks: all of them, none unless priced per unit, or none.
enum class PsiWithoutReading { KeepMarks, ClearUnlessPerUnit, Clear };

// A refusal that empties part of the line and sends the cursor back to the
// department column.
struct LineRefusal {
    QString text;
    QString title;
    int clearFrom = 1;
    int clearTo = 15;
};

// The AR code arguments of a window's lines (station, kind); the station
// left empty stands for the signed-in station.
struct ArCodeArguments {
    QString station;
    QString kind;
};

// The rules of one entry window's line entry: everything in which the
// windows' entries differ, so that one engine serves them all.
struct LineEntryRules {
    // Department column.
    QString unknownDepartment;
    bool restoreRefusedDepartment = false;
    // A new department on a line that holds an item always empties the
    // line; this asks first (on a line with a description or code).
    bool departmentChangeAsks = false;
    // The line counts as filled by its code rather than its description.
    bool filledByCode = false;
    bool changeQuestionTrimsDescription = true;

    // Item column, inventory items.
    // Typed text whose leading number is not above 0 opens the pick list
    // (otherwise only a leading number of exactly 0 does).
    bool pickUnlessPositive = true;
    bool stopOnEmptyPick = false;
    bool searchWithAdmission = true;
    QList<ItemCheck> typedItemChecks;
    QList<ItemCheck> pickedItemChecks;
    // A refusal after the item's code was found leaves that code in the box.
    bool refusalShowsFoundCode = false;
    ItemDescription itemDescription = ItemDescription::NameOnly;
    // The window's own price rule, which its item pick-list shows too.
    ItemPriceRule itemPrice = ItemPriceRule::Stay;
    std::optional<ArCodeArguments> arCode;
    bool askDosage = false;
    // A picked dosage's quantity is charged at once.
    bool dosageChargesItsQuantity = false;

    // Item column, services.
    QList<ServiceCheck> serviceChecks{ServiceCheck::Duplicate};
    QString sameService;
    bool serviceRefusalShowsCode = false;

    // Item column, doctors.
    DoctorFee doctorFee = DoctorFee::FeeTable;
    bool doctorDepartmentTrimmed = false;
    LineRefusal missingDoctorFee;

    // After the item.
    ZeroPrice zeroPrice = ZeroPrice::WhenAmountsHidden;
    LineRefusal zeroPriceRefusal;

    // Quantity column.
    QString quantityNotAboveZero;
    // A refused quantity sends the cursor back to the quantity cell with the
    // box emptied (otherwise the box is only hidden).
    bool quantityRefusalReturnsToCell = false;
    bool stockOnQuantity = true;
    bool oxygenReadings = true;
    // An oxygen line answered No still needs a positive quantity.
    bool oxygenQuantityChecked = false;
    QString psiQuantityPrefix;
    QString psiQuantityWithoutReading = QStringLiteral("1");
    // The hospital's PSI computation type decides the oxygen amount
    // (otherwise the amount is always by the pressure used).
    bool psiFollowsComputationType = true;
    PsiWithoutReading psiWithoutReading = PsiWithoutReading::ClearUnlessPerUnit;
    StatSurcharge stat = StatSurcharge::OneUnit;

    // Unit-price column.
    UnitPriceRule unitPrice = UnitPriceRule::NotBelowBase;
    bool priceKeptOnPsiLine = false;

    CellReading cellReading = CellReading::Leading;
};

// The ward's settings and setup switches a line entry goes by. A window
// reads them once where it loads its settings (at opening and at every
// reset) and hands them to its engine; an engine given none reads the
// current ones at each step.
struct EntrySettings {
    bool showAmount = false;           // gIsShowAmount
    bool checkStock = false;           // gAllowZeroOnHand: True switches the stock checks on
    bool stat = false;                 // gIsStat: the Stat/Holiday question is asked
    db::Decimal statRate;              // gCashStatRate, percent
    bool appendDescription = false;    // gAppendDrugDescCharge
    qint16 psiComputationType = 0;     // gPSIOxygenComputationType
    bool listCost = false;             // gIsListCost
    qint16 maxItems = 0;               // gAssessmentMaxItems, 0 = no limit
    QString clientName;                // gClientName
    // Setup switches.
    bool checkFormulary = false;       // CheckPNF
    bool formularyWithoutBypass = false;  // NoPNFByPass
    bool roomClassRate = false;        // InventoryRoomClassRate
    bool companyPrice = false;         // gIsCompanyPrice
    bool askDosage = false;            // ShowDosagePostMedicines
    bool openCloseTank = false;        // AllowOpenCloseTank
    QString tankItemCode;              // OXTankItemCode
    bool hmoRate = false;              // EnableHMORate
    bool icuRate = false;              // UseICURatePostCharge
    bool internationalRate = false;    // AllowInternationalRate
    bool icuRateClinical = false;      // UseICURatesClinical
    bool clinicalProfessionalFee = false;  // NurseClinicalAssessmentGetPF
    qint32 portableAmount = 0;         // RadioPortableAmount

    // The settings and switches as they are loaded now.
    static EntrySettings current();
};

// The windows that enter lines.
enum class EntryWindow { Charge, Receivable, CashAssessment, WalkInAssessment, ClinicalAssessment };

// The rules of a window's line entry, all windows' side by side.
LineEntryRules lineEntryRules(EntryWindow window);

// A quantity typed as digits whose number is beyond what an amount can be
// counted in (twenty digits), and what the nurse is told of it.
bool isTooLargeQuantity(const QString &text);
QString tooLargeQuantityText();

// The line-entry engine of the entry grids: the column steps run when Enter
// is pressed in the edit box (department, item, quantity, unit price). It
// works on the table's cells and asks its questions through the message
// boxes and modal dialogs of the platform. A window's engine states its
// rules and prices its lines; everything else is this class's.
class LineEntry {
public:
    virtual ~LineEntry();

    const LineEntryRules &rules() const { return m_rules; }

    // The settings the steps go by from now on (the window's, read where it
    // loaded them).
    void setSettings(const EntrySettings &settings) { m_settings = settings; }
    // The settings handed in, or the current ones when none were.
    EntrySettings settings() const;

    // The step of the column (1, 2, 4, 5); others do nothing.
    EntryOutcome columnStep(int row, int col, const QString &text);
    EntryOutcome departmentStep(int row, const QString &text);
    EntryOutcome itemStep(int row, const QString &text);
    EntryOutcome quantityStep(int row, const QString &text);
    EntryOutcome unitPriceStep(int row, const QString &text);

    // IsItemRepeatRefused: the item posted (or processed) today and the
    // nurse declines to repeat it (the repeat row of Post Charges' list,
    // its question asked on the shared connection).
    static bool IsItemRepeatRefused(const QString &admissionId, const QString &itemCode, const QString &department);

    // The list of the window's kind of save, whose line rows are the only
    // way the steps check a line against the database (the stock, a posting
    // of the item today, an open tank): the save asks the same rows again of
    // every line under its hold. By default the stock rows.
    virtual rules::SaveGates lineGates() const;

protected:
    // The patient comes from the context when there is one; a window
    // without one answers through the accessors below.
    LineEntry(ui::CellTable &table, LineEntryRules rules, const ChargeContext *context, QWidget *dialogParent);

    virtual QString patientAdmissionId() const;
    virtual QString patientRoomId() const;
    virtual bool isDepartment(const QString &code) const;
    // How the line's patient pays for a service or exam (class, HMO,
    // international), under the window's switches: the one rule every
    // route prices by.
    virtual rules::PatientPricing pricing() const;
    // How the line's stay pays for a medicine, supply or package of the
    // line's department, under the window's switches (room class, company
    // price) and its own price rule: the one rule the line and the item
    // pick-list the line's item is chosen from price by.
    virtual pricing::ItemRule itemRule(int row) const;
    virtual clsCodeSearch &codeSearch() const;

    // The department was accepted for the row.
    virtual void departmentAccepted(int row, const QString &text);
    // The item's quantity, unit price, amount and base price. The line's
    // department plays its part through itemRule(row), which reads it from
    // the row, as the pick-list's price did.
    virtual void priceItem(int row, const components::DrugItem &item) = 0;
    // The service's unit price and amount (code and description written).
    virtual void priceService(int row, const clsCodeSearch::clsListingRecord &record, const QString &dept) = 0;
    // The service (and examination) branch of the item column.
    virtual EntryOutcome serviceItem(int row, const QString &text, const QString &dept);
    // A refusal of a typed quantity other than the common ones (empty: none).
    virtual QString quantityRefusal(int row, const QString &dept, const db::Decimal &quantity) const;
    virtual bool quantityChecksStock(const QString &dept) const;
    // The amount of a quantity at the line's unit price.
    virtual void amountForQuantity(int row, const db::Decimal &quantity);

    // A price or quantity cell read by the window's reading.
    db::Decimal strictCell(int row, int col) const;
    void clearColumns(int row, int from, int to);
    // Empties every column of the line's item (all but its number and
    // department), hidden ones included: called where a new item is about
    // to be written and where the department changes, so that nothing of
    // the earlier item (its stock location, receivable code, prices,
    // readings, dosage, package) is posted with the new one.
    void clearItem(int row);
    bool holdsItem(int row) const;
    // The look-up found the very item the line was last accepted with (its
    // code as the database compares codes) and the line still holds it: the
    // line stays as the nurse finished it, its quantity, readings, dosage
    // and remarks included. Only another item empties it.
    bool holdsAcceptedItem(int row, const QString &code) const;
    EntryOutcome refuseLine(int row, const LineRefusal &refusal);
    // Writes the item's price for the patient into the unit price, or, when
    // it has none, leaves the line to be refused after the item step (with
    // the same message on every route, whatever amounts the window shows).
    // Answers whether there was a price.
    bool setUnitPrice(int row, const std::optional<db::Decimal> &price);

    ui::CellTable &m_t;
    const ChargeContext *m_context;
    QWidget *m_parent;

private:
    // What the line was last accepted under: the department and, once an
    // item was accepted with it, that item's code. Kept as the row's note,
    // it stands while the line still holds that code; a department refused
    // since (which some windows leave in the cell) does not change it.
    struct Accepted {
        QString dept;
        QString code;
    };
    std::optional<Accepted> accepted(int row) const;
    void noteAccepted(int row, const QString &dept, const QString &code);

    // Asks the line rows of the window's list that guard `which` of the
    // line; shows a refusal or asks the question. False: the step stops.
    bool linePasses(rules::GateLine &line, rules::LineCondition which) const;
    std::optional<rules::LineFinding> lineFinding(const rules::GateLine &line, rules::LineCondition which) const;
    rules::GateLine lineOf(int row, const QString &dept, const QString &code, const QString &description,
                           const QString &location) const;

    EntryOutcome inventoryItem(int row, QString text, const QString &dept);
    EntryOutcome doctorItem(int row, const QString &text);
    std::optional<EntryOutcome> dosage(int row, const components::DrugItem &item);
    bool formularyRefused(const QString &code, const QString &location) const;
    EntryOutcome oxygenQuantity(int row, const QString &text);
    void askStat(int row);

    LineEntryRules m_rules;
    std::optional<EntrySettings> m_settings;
    // The item step's item has no price for the patient.
    bool m_priceMissing = false;
};

} // namespace charges
