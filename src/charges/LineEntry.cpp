/*
 * Runs the steps of a charge-entry grid: when a cell is entered, columnStep sends the text to the
 * department, item, quantity or unit price step, and each answers with an EntryOutcome telling the
 * grid whether to stop, move, or change its edit box. Which checks run, and in what order, comes
 * from the window's LineEntryRules; site settings are read through settings(). The steps share the
 * table's cells, a hidden note per row with the department and item last accepted, and the
 * m_priceMissing flag. The department must be accepted before an item is taken, and an item priced
 * before its quantity gives an amount.
 */
#include "charges/LineEntry.h"

#include "charges/ChargePricing.h"
#include "charges/Oxygen.h"
#include "charges/clsDrug.h"
#include "charges/frmDoctorsFee.h"
#include "charges/frmPSIReading.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/text/OldForms.h"
#include "platform/ui/EntryLines.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "rules/AccountChecks.h"
#include "rules/Mailboxes.h"
#include "rules/RateLookups.h"
#include "rules/SlipChecks.h"
#include "shell/Components.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/clsParameters.h"

#include <QRegularExpression>

namespace charges {

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");
const QString kCrLf = QStringLiteral("\r\n");

void info(const QString &text)
{
    ui::msgBox(text, ui::Buttons::Ok, ui::Icon::Information, kNotification);
}

void critical(const QString &text, const QString &title = kNotification)
{
    ui::msgBox(text, ui::Buttons::Ok, ui::Icon::Critical, title);
}

bool askYesNo(const QString &text, int defaultButton = 0)
{
    return ui::msgBox(text, ui::Buttons::YesNo, ui::Icon::Question, kConfirmation, defaultButton) == ui::Answer::Yes;
}

// The outcome of a refused step. The column stays -1 when the step names no cell to go to.
EntryOutcome stopped(int col = -1)
{
    EntryOutcome o;
    o.stopped = true;
    o.moveToCol = col;
    return o;
}

EntryOutcome hidden()
{
    EntryOutcome o = stopped();
    o.hideBox = true;
    return o;
}

bool isVisit(const QString &admissionId)
{
    return rules::isOutPatientNumber(admissionId);
}

} // namespace

// Takes a fresh snapshot of the session's globals and parameters. LineEntry::settings calls this
// each time unless it was given settings of its own, so a setting changed while a window is open
// counts from the next step.
EntrySettings EntrySettings::current()
{
    EntrySettings s;
    s.showAmount = gIsShowAmount;
    s.checkStock = gAllowZeroOnHand;
    s.stat = gIsStat;
    s.statRate = gCashStatRate;
    s.appendDescription = gAppendDrugDescCharge;
    s.psiComputationType = gPSIOxygenComputationType;
    s.listCost = gIsListCost;
    s.maxItems = gAssessmentMaxItems;
    s.clientName = gClientName;
    s.checkFormulary = gParameters.CheckPNF();
    s.formularyWithoutBypass = gParameters.NoPNFByPass();
    s.roomClassRate = gParameters.InventoryRoomClassRate();
    s.companyPrice = gIsCompanyPrice;
    s.askDosage = gParameters.ShowDosagePostMedicines();
    s.openCloseTank = gParameters.AllowOpenCloseTank();
    s.tankItemCode = gParameters.OXTankItemCode();
    s.hmoRate = gParameters.EnableHMORate();
    s.icuRate = gParameters.UseICURatePostCharge();
    s.internationalRate = gParameters.AllowInternationalRate();
    s.icuRateClinical = gParameters.UseICURatesClinical();
    s.clinicalProfessionalFee = gParameters.NurseClinicalAssessmentGetPF();
    s.portableAmount = gParameters.PortableAmount();
    return s;
}

// The context may be null: the admission and room then read as empty, and isDepartment answers no
// to every code.
LineEntry::LineEntry(ui::CellTable &table, LineEntryRules rules, const ChargeContext *context, QWidget *dialogParent)
    : m_t(table), m_context(context), m_parent(dialogParent), m_rules(std::move(rules))
{
}

LineEntry::~LineEntry() = default;

EntrySettings LineEntry::settings() const
{
    return m_settings ? *m_settings : EntrySettings::current();
}

QString LineEntry::patientAdmissionId() const
{
    return m_context ? m_context->admissionId() : QString();
}

QString LineEntry::patientRoomId() const
{
    return m_context ? m_context->roomId() : QString();
}

bool LineEntry::isDepartment(const QString &code) const
{
    return m_context && CheckDepartment(m_context->departments, code);
}

// Throws instead of returning null, so callers use the result unchecked. The object is the
// session's shared one: what a step sets on it, such as OtherSectionID, stays set for the next
// search.
clsCodeSearch &LineEntry::codeSearch() const
{
    auto *cs = dynamic_cast<clsCodeSearch *>(gCodeSearch.get());
    if (!cs)
        throw db::DbError(QStringLiteral("The code search (Varnel.clsCodeSearch) is not available."));
    return *cs;
}

// Does nothing here. departmentStep calls it last, when the new department is in its cell and
// noted as accepted.
void LineEntry::departmentAccepted(int, const QString &)
{
}

// An empty answer means the quantity is accepted. Rules that leave quantityNotAboveZero empty
// therefore let a typed 0 through. Row and department play no part here.
QString LineEntry::quantityRefusal(int, const QString &, const db::Decimal &quantity) const
{
    return quantity <= db::Decimal() ? m_rules.quantityNotAboveZero : QString();
}

// True only for a run of digits that Decimal cannot hold. Text with a sign, a point or letters is
// not all digits and answers false, so it gets the ordinary refusals instead.
bool isTooLargeQuantity(const QString &text)
{
    const QString typed = text.trimmed();
    return !typed.isEmpty() && IsAllDigits(typed) && !db::Decimal::parse(typed);
}

QString tooLargeQuantityText()
{
    return QStringLiteral("Quantity is too large. Please enter the quantity used.");
}

// The tests stand in this order so that the revenue location is looked up only when both the
// window's rule and the site's setting ask for the stock check.
bool LineEntry::quantityChecksStock(const QString &dept) const
{
    return m_rules.stockOnQuantity && settings().checkStock && LoadRevenueLocation(dept);
}

// Writes quantity times unit price: 3 at 12.50 gives 37.50. The price is read as the window's
// cellReading says, so under StrictOrError an unreadable price throws before the amount is
// touched.
void LineEntry::amountForQuantity(int row, const db::Decimal &quantity)
{
    m_t.setCell(row, colAmount, plain(quantity * strictCell(row, colUnitPrice)));
}

// Reads a cell as a number in the window's own way: the number at its start, zero when the whole
// text is no number, or an exception. Under StrictOrError an empty cell throws too, so a caller
// should read before it writes cells that belong together.
db::Decimal LineEntry::strictCell(int row, int col) const
{
    const QString text = m_t.cell(row, col);
    switch (m_rules.cellReading) {
    case CellReading::Leading:
        return text::leadingNumber(text);
    case CellReading::StrictOrZero:
        return db::Decimal::parse(text.trimmed()).value_or(db::Decimal());
    case CellReading::StrictOrError:
        break;
    }
    // Takes an optional sign, then digits with an optional point, or a point followed by digits:
    // "5.", ".5" and "-3" pass, while "1,000", "12abc" and an empty cell throw.
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    if (!number.match(text).hasMatch())
        throw std::runtime_error("Type mismatch");
    return text::leadingNumber(text);
}

// Both ends are included. The range is cut at the table's last column, so a window with fewer
// columns can use the same constants.
void LineEntry::clearColumns(int row, int from, int to)
{
    for (int c = from; c <= to && c < m_t.cols(); ++c)
        m_t.setCell(row, c, QString());
}

// Empties everything from the code onwards and leaves the department. Callers that still need a
// value from the line, such as the repeat answer, keep it in a variable and write it back
// afterwards.
void LineEntry::clearItem(int row)
{
    clearColumns(row, colCode, m_t.cols() - 1);
}

// Any cell with text from the code onwards counts, so a line with only a quantity left in it also
// holds something a department change must clear.
bool LineEntry::holdsItem(int row) const
{
    for (int c = colCode; c < m_t.cols(); ++c) {
        if (!m_t.cell(row, c).trimmed().isEmpty())
            return true;
    }
    return false;
}

namespace {
// A control character that stands between department and code in the row note, so that neither
// part needs escaping.
const QChar kNoteSeparator(0x1f);
}

// Reads back what noteAccepted wrote, but only while the cells still agree with it. With a note of
// department PH and code 100, a code cell of 100 gives both back, while 200 or an empty cell gives
// nothing. A note without a code, written when only the department was accepted, holds as long as
// the code cell is empty.
std::optional<LineEntry::Accepted> LineEntry::accepted(int row) const
{
    const QString note = m_t.rowNote(row);
    const qsizetype at = note.indexOf(kNoteSeparator);
    if (at < 0)
        return std::nullopt;
    Accepted a{note.left(at), note.mid(at + 1)};
    const QString code = m_t.cell(row, colCode).trimmed();
    // A line emptied or filled since by other hands (a deletion, a refusal,
    // a package) no longer holds what was accepted.
    if (m_t.cell(row, colDept).trimmed().isEmpty())
        return std::nullopt;
    if (code.isEmpty() ? !a.code.isEmpty() : !ui::sameCode(a.code, code))
        return std::nullopt;
    return a;
}

// Writes the note that accepted() splits again. Call it only once the cells hold the accepted
// values, for accepted() compares the note's code with the code cell.
void LineEntry::noteAccepted(int row, const QString &dept, const QString &code)
{
    m_t.setRowNote(row, dept.trimmed() + kNoteSeparator + code.trimmed());
}

// True when the code entered is the one the line already took, which lets the item steps keep its
// price and quantity. The description must be there too: a line whose description was emptied is
// filled anew. The department needs no comparison, since departmentStep empties the line when it
// changes.
bool LineEntry::holdsAcceptedItem(int row, const QString &code) const
{
    const std::optional<Accepted> a = accepted(row);
    return a && ui::sameCode(a->code, code) && !m_t.cell(row, colDescription).trimmed().isEmpty();
}

// Tells the refusal, clears the columns it names and sends the cursor back to the department with
// an empty box. The row note is left alone; accepted() stops trusting it once the code cell no
// longer matches.
EntryOutcome LineEntry::refuseLine(int row, const LineRefusal &refusal)
{
    critical(refusal.text, refusal.title);
    clearColumns(row, refusal.clearFrom, refusal.clearTo);
    EntryOutcome o = stopped(colDept);
    o.clearBox = true;
    return o;
}

// The columns without a step of their own answer with a plain EntryOutcome, the same as an
// accepted entry.
EntryOutcome LineEntry::columnStep(int row, int col, const QString &text)
{
    switch (col) {
    case colDept:
        return departmentStep(row, text);
    case colCode:
        return itemStep(row, text);
    case colQuantity:
        return quantityStep(row, text);
    case colUnitPrice:
        return unitPriceStep(row, text);
    default:
        return {};
    }
}

EntryOutcome LineEntry::departmentStep(int row, const QString &text)
{
    // Kept before the cell is overwritten: it is what a refused department or a No to the question
    // puts back.
    const QString previous = m_t.cell(row, colDept);
    // The department the line's item was accepted under; the cell may show
    // a department refused since.
    const std::optional<Accepted> before = accepted(row);
    const QString under = before ? before->dept : previous;
    // Written before the check, so an unknown department stays visible in the cell unless
    // restoreRefusedDepartment is set. That is why the comparison below uses the accepted
    // department and not the cell.
    m_t.setCell(row, colDept, text);
    if (!isDepartment(text)) {
        info(m_rules.unknownDepartment);
        if (m_rules.restoreRefusedDepartment)
            m_t.setCell(row, colDept, previous);
        return stopped();
    }
    // A new department empties the line it had: the item, its location,
    // prices and readings belong to the other department, and a line left
    // half of one and half of the other would post as neither. The same
    // department entered again (in any case, with blanks, after a refused
    // one) changes nothing and keeps the line.
    const QString description = m_t.cell(row, colDescription);
    // Decides only whether the question is asked. A line with some cells filled but this one empty
    // is cleared without asking.
    const bool filled = !m_t.cell(row, m_rules.filledByCode ? colCode : colDescription).trimmed().isEmpty();
    // Example: the item was accepted under PH, then XX was typed and refused. Typing "ph" now
    // compares with PH, not XX, and the item stays; typing another known department clears it.
    if (!under.trimmed().isEmpty() && !ui::sameCode(under, text) && holdsItem(row)) {
        if (m_rules.departmentChangeAsks && filled
            && !askYesNo(QStringLiteral("This will remove ")
                         + (m_rules.changeQuestionTrimsDescription ? description.trimmed() : description)
                         + QStringLiteral(".") + kCrLf + kCrLf + QStringLiteral("Are you sure you want to continue?"))) {
            m_t.setCell(row, colDept, previous);
            return hidden();
        }
        clearItem(row);
    }
    // The code is read after any clearing: a changed department is noted with no code, an
    // unchanged one with the item it still holds.
    noteAccepted(row, text, m_t.cell(row, colCode));
    departmentAccepted(row, text);
    return {};
}

// Asks the repeat question for an item that stands on no line of a table. True means the charge is
// not to go on. With no line there is no earlier answer to reuse, and the admission is the
// caller's own, not that of a context.
bool LineEntry::IsItemRepeatRefused(const QString &admissionId, const QString &itemCode, const QString &department)
{
    rules::GateLine line;
    line.dept = department.trimmed();
    line.code = itemCode.trimmed();
    // Asked from nothing seen: a posting of the item today asks the question.
    line.repeatSeen = rules::GateLine::nothingSeen();
    return !rules::linePasses(shell::connection(), rules::chargeGates(), {admissionId, QString(), QString()}, line,
                              rules::LineCondition::NotPostedToday);
}

// Built anew for each check, so the stock setting in force at that moment decides.
rules::SaveGates LineEntry::lineGates() const
{
    rules::LineTerms terms;
    terms.checkStock = settings().checkStock;
    return rules::stockGates(terms);
}

// Gathers what the gates need to judge a line. The code and description are passed in because the
// item being checked is not in the cells yet. The quantity starts at one; dosage and quantityStep,
// which know the real quantity, replace it before they check.
rules::GateLine LineEntry::lineOf(int row, const QString &dept, const QString &code, const QString &description,
                                  const QString &location) const
{
    rules::GateLine line;
    line.row = row;
    line.dept = dept.trimmed();
    line.code = code.trimmed();
    line.description = description;
    line.location = location.trimmed();
    line.quantity = db::Decimal(1);
    // A repeat the nurse answered for the item the line holds still stands;
    // for another item the question is asked from nothing seen.
    if (ui::sameCode(m_t.cell(row, colCode), code))
        line.repeatSeen = m_t.cell(row, colRepeatSeen);
    // An empty cell means no answer was recorded, which the gates must get as nothingSeen.
    if (line.repeatSeen.isEmpty())
        line.repeatSeen = rules::GateLine::nothingSeen();
    return line;
}

// The line is passed by reference because the repeat check leaves its answer in repeatSeen; the
// item steps read it from there and store it in colRepeatSeen. Callers show no message of their
// own when this fails.
bool LineEntry::linePasses(rules::GateLine &line, rules::LineCondition which) const
{
    return rules::linePasses(shell::connection(), lineGates(), {patientAdmissionId(), QString(), QString()}, line,
                             which);
}

// Asks the same gates as linePasses but hands back the finding and leaves the line unchanged, for
// a caller such as dosage that words its own refusal.
std::optional<rules::LineFinding> LineEntry::lineFinding(const rules::GateLine &line, rules::LineCondition which) const
{
    return rules::lineFinding(shell::connection(), lineGates(), {patientAdmissionId(), QString(), QString()}, line,
                              which);
}

rules::PatientPricing LineEntry::pricing() const
{
    const QString id = patientAdmissionId();
    const QString type = m_context ? m_context->patientType()
                                   : (isVisit(id) ? QStringLiteral("O") : QStringLiteral("I"));
    const EntrySettings s = settings();
    return rules::patientPricing(id, type, patientRoomId(), s.hmoRate, s.internationalRate);
}

// The one rule by which both the pick list and the line price an item. It starts from the
// patient's and department's rule, and the window's itemPrice may then replace the price to use.
// The room-class rate applies only when the setting and the window's searchWithAdmission are both
// on.
pricing::ItemRule LineEntry::itemRule(int row) const
{
    const EntrySettings s = settings();
    const QString dept = m_t.cell(row, colDept);
    pricing::ItemRule rule = rules::itemRule(patientAdmissionId(), dept.trimmed(),
                                             s.roomClassRate && m_rules.searchWithAdmission, s.companyPrice);
    switch (m_rules.itemPrice) {
    case ItemPriceRule::Stay:
        break;
    case ItemPriceRule::ListCost:
        if (s.listCost) {
            // An admission whose type cannot be found makes the item unpriced, so that it is
            // refused and not charged at a guessed price. Types other than 9 keep the rule as it
            // was.
            const std::optional<QString> type = rules::admissionType(patientAdmissionId());
            if (!type)
                rule.window = pricing::WindowPrice::Unpriced;
            else if (*type == QLatin1String("9"))
                rule.window = pricing::WindowPrice::AverageCost;
        }
        break;
    case ItemPriceRule::SitePharmacy:
        // The department as the line holds it, not trimmed.
        if (dept == QLatin1String("PH") && s.clientName == QLatin1String("HIPTO"))
            rule.window = pricing::WindowPrice::OutPatient;
        break;
    }
    return rule;
}

// A missing price is kept apart from a price of zero: the cell is left as it is and the flag
// raised, and itemStep turns the flag into a refusal once the item step returns.
bool LineEntry::setUnitPrice(int row, const std::optional<db::Decimal> &price)
{
    if (!price) {
        m_priceMissing = true;
        return false;
    }
    m_t.setCell(row, colUnitPrice, plain(*price));
    return true;
}

// Picks the route by department, then judges the price the route left in the line. A department
// with a revenue location is handled as inventory even if it is also the doctors' one; the rest
// are services.
EntryOutcome LineEntry::itemStep(int row, const QString &text)
{
    const QString dept = m_t.cell(row, colDept);
    if (!isDepartment(dept))
        return {};  // ignored: the row-and-cursor step goes on
    // Reset on each entry, so that a price missing on an earlier line does not refuse this one.
    m_priceMissing = false;
    const bool doctor = (m_rules.doctorDepartmentTrimmed ? dept.trimmed() : dept) == QLatin1String("MD");
    EntryOutcome out;
    if (LoadRevenueLocation(dept.trimmed()))
        out = inventoryItem(row, text, dept.trimmed());
    else if (doctor)
        out = doctorItem(row, text);
    else
        out = serviceItem(row, text, dept.trimmed());
    // A refusal was already told by the route; returning here also leaves the item out of the row
    // note.
    if (out.stopped)
        return out;
    if (m_priceMissing) {
        // No price for this patient is no price on any route: never a
        // silent 0, nor another class's rate.
        LineRefusal refusal = m_rules.zeroPriceRefusal;
        // A window with no zero-price refusal of its own names no text or columns, so the clearing
        // starts at the code and the department stays.
        if (refusal.text.isEmpty())
            refusal.clearFrom = colCode;
        refusal.text = rules::missingRateMessage();
        refusal.title = QStringLiteral("Notification");
        m_priceMissing = false;
        return refuseLine(row, refusal);
    }
    // A price below zero counts as zero here. Depending on the window, such a line is refused
    // always, never, or only when amounts are hidden from the user.
    const bool zero = cellNumber(m_t, row, colUnitPrice) <= db::Decimal();
    switch (m_rules.zeroPrice) {
    case ZeroPrice::WhenAmountsHidden:
        if (zero && !settings().showAmount)
            return refuseLine(row, m_rules.zeroPriceRefusal);
        break;
    case ZeroPrice::Always:
        if (zero)
            return refuseLine(row, m_rules.zeroPriceRefusal);
        break;
    case ZeroPrice::Never:
        break;
    }
    // Noted only after the price has passed, so a refused item is not later mistaken for one the
    // line already holds.
    noteAccepted(row, dept, m_t.cell(row, colCode));
    return out;
}

// True means the item must not be charged. The question arises only when the check is on, the
// location is not of type C, the item is not on the list and the admission needs CF4. Without the
// bypass it is refused outright; otherwise a No refuses it.
bool LineEntry::formularyRefused(const QString &code, const QString &location) const
{
    const EntrySettings s = settings();
    if (!s.checkFormulary || code.isEmpty() || GetInventoryType(location) == QLatin1String("C")
        || IsPnfItem(code) || !IsCF4Required(patientAdmissionId()))
        return false;
    if (s.formularyWithoutBypass) {
        info(QStringLiteral("Item is not under PNF list."));
        return true;
    }
    return !askYesNo(QStringLiteral("Item is not under PNF list. Would you like to continue?"));
}

EntryOutcome LineEntry::inventoryItem(int row, QString text, const QString &dept)
{
    // Copied at once because it is a global: the itemStep call to LoadRevenueLocation comes just
    // before, and the dialogs below must not change the location halfway through the line.
    const QString location = gRevenueLocationId;
    const EntrySettings s = settings();
    const db::Decimal leading = text::leadingNumber(text);
    // Text with no number at its start opens the pick list with that text. The windows differ on a
    // negative number such as -5: with pickUnlessPositive it opens the list, otherwise it counts
    // as a typed code.
    const bool typed = m_rules.pickUnlessPositive ? leading > db::Decimal() : !leading.isZero();
    if (!typed) {
        // The list shows the price the line will take for this patient on
        // this window: the line's own rule prices both.
        text = drugList().ShowList(text, false, location, itemRule(row));
        // Where the rules do not stop here, an empty pick goes on to the "Code does not exist"
        // message below.
        if (text.isEmpty() && m_rules.stopOnEmptyPick)
            return stopped();
    }
    const auto item = drug().SearchDrug(text, location);
    if (!item || text.trimmed().isEmpty()) {
        info(QStringLiteral("Code does not exist."));
        return stopped();
    }
    bool codeFound = false;
    QString repeatSeen;
    // The window's list gives both the checks and their order. FoundCode matters most: the
    // formulary, repeat and duplicate checks use the typed text before it and the item's own code
    // after it. The first refusal ends the entry with the line's code and price untouched.
    for (const ItemCheck check : typed ? m_rules.typedItemChecks : m_rules.pickedItemChecks) {
        bool refused = false;
        switch (check) {
        case ItemCheck::FoundCode:
            text = item->DrugCode;
            codeFound = true;
            break;
        case ItemCheck::Inactive:
            if (item->Status) {
                ui::msgBox(QStringLiteral("Record is inactive. Please check build file of items."), ui::Buttons::Ok,
                           ui::Icon::Exclamation, kNotification);
                refused = true;
            }
            break;
        case ItemCheck::NoStock: {
            rules::GateLine line = lineOf(row, dept, item->DrugCode, item->DrugName, location);
            refused = !linePasses(line, rules::LineCondition::InStock);
            break;
        }
        case ItemCheck::Formulary:
            refused = formularyRefused(text, location);
            break;
        case ItemCheck::Repeat: {
            rules::GateLine line = lineOf(row, dept, text, item->DrugName, location);
            refused = !linePasses(line, rules::LineCondition::NotPostedToday);
            // Kept in a variable since the line may be cleared below. If the window has no repeat
            // check it stays empty, and so does the cell.
            repeatSeen = line.repeatSeen;
            break;
        }
        case ItemCheck::Duplicate:
            if (Check_Code(m_t, row, text)) {
                info(QStringLiteral("Can't charge the same Medicine/Supply."));
                m_t.setCell(row, colDescription, QString());
                refused = true;
            }
            break;
        }
        if (refused) {
            EntryOutcome o = stopped();
            if (codeFound && m_rules.refusalShowsFoundCode)
                o.boxText = item->DrugCode;
            return o;
        }
    }
    // Entering the same item again only renews the repeat answer; its price, quantity and dosage
    // stay as the user left them.
    if (holdsAcceptedItem(row, item->DrugCode)) {
        m_t.setCell(row, colRepeatSeen, repeatSeen);
        EntryOutcome kept;
        kept.boxText = item->DrugCode;
        return kept;
    }
    // Emptied before filling, so that no quantity, dosage or oxygen reading of the former item
    // stays with the new one.
    clearItem(row);
    m_t.setCell(row, colCode, item->DrugCode);
    m_t.setCell(row, colRepeatSeen, repeatSeen);
    QString description = item->DrugName;
    if (s.appendDescription && m_rules.itemDescription == ItemDescription::DescriptionThenName)
        description = item->Description + QStringLiteral(" ") + item->DrugName;
    else if (s.appendDescription && m_rules.itemDescription == ItemDescription::NameThenDescription)
        description = item->DrugName + QStringLiteral(" ") + item->Description;
    m_t.setCell(row, colDescription, description);
    priceItem(row, *item);
    m_t.setCell(row, colLocation, location);
    if (m_rules.arCode) {
        // An empty station in the rule means the station of the session.
        const QString station = m_rules.arCode->station.isEmpty() ? gStationCode : m_rules.arCode->station;
        m_t.setCell(row, colARCode, GetARCode(dept, station, m_rules.arCode->kind));
    } else {
        m_t.setCell(row, colARCode, QString());
    }
    // An item without a price is refused before its dosage is asked.
    if (const auto refusal = m_priceMissing ? std::nullopt : dosage(row, *item))
        return *refusal;
    EntryOutcome out;
    out.boxText = item->DrugCode;
    return out;
}

// No value means the entry may go on; an outcome means it stops. Asked only for a pharmacy
// department, when both the window and the site want a dosage.
std::optional<EntryOutcome> LineEntry::dosage(int row, const components::DrugItem &item)
{
    const EntrySettings s = settings();
    if (!m_rules.askDosage || !s.askDosage || !IsPharmacyRevenue(m_t.cell(row, colDept)))
        return std::nullopt;
    clsCodeSearch &cs = codeSearch();
    if (cs.SearchListing(QString(), clsCodeSearch::Dosages)) {
        const auto &picked = cs.Record(clsCodeSearch::Dosages);
        m_t.setCell(row, colDosage, picked.ResultCode);
        // The quantity is the number at the start of the dosage's Frequency: a frequency starting
        // with 3 sets the quantity to 3 and, with dosageChargesItsQuantity, the amount to three
        // times the unit price.
        const db::Decimal quantity = text::leadingNumber(picked.field(QStringLiteral("Frequency")));
        m_t.setCell(row, colQuantity, plain(quantity));
        if (m_rules.dosageChargesItsQuantity)
            amountForQuantity(row, quantity);
        rules::GateLine line = lineOf(row, m_t.cell(row, colDept), item.DrugCode, item.DrugName, m_t.cell(row, colLocation));
        line.quantity = quantity;
        // Checked with the dosage's quantity, since the earlier stock check was made for one unit.
        if (lineFinding(line, rules::LineCondition::EnoughStock)) {
            critical(QStringLiteral("There is no stock left for ") + item.DrugName
                     + QStringLiteral(". The system can't process the specified item."));
            clearColumns(row, colCode, colDosage);
            EntryOutcome o = stopped(colCode);
            o.clearBox = true;
            return o;
        }
    } else if (m_t.cell(row, colDosage).isEmpty()) {
        critical(QStringLiteral("DOSAGE ID for ") + item.DrugName
                 + QStringLiteral(" is empty. The system can't process the specified item."));
        // The item's cells stay filled, but being stopped keeps itemStep from noting it as
        // accepted, so entering the code again fills the line afresh.
        return stopped(colCode);
    }
    return std::nullopt;
}

EntryOutcome LineEntry::serviceItem(int row, const QString &text, const QString &dept)
{
    clsCodeSearch &cs = codeSearch();
    // Must be set before the search: the object is shared and may still hold the department of an
    // earlier one.
    cs.OtherSectionID = dept;
    if (!rules::searchTellingNothingFound(cs, text.trimmed(), clsCodeSearch::OtherRevenue))
        return stopped();
    const clsCodeSearch::clsListingRecord record = cs.Record(clsCodeSearch::OtherRevenue);
    const QString code = record.ResultCode;
    const QString description = record.field(QStringLiteral("OtherRevenue"));
    QString repeatSeen;
    // As with inventory items, the window decides which checks run and in what order, and each
    // refusal returns before a cell is changed.
    for (const ServiceCheck check : m_rules.serviceChecks) {
        switch (check) {
        case ServiceCheck::Repeat: {
            rules::GateLine line = lineOf(row, dept, code, description, QString());
            if (!linePasses(line, rules::LineCondition::NotPostedToday))
                return stopped();
            repeatSeen = line.repeatSeen;
            break;
        }
        case ServiceCheck::Duplicate:
            if (Check_Code(m_t, row, code)) {
                info(m_rules.sameService);
                EntryOutcome o = stopped();
                if (m_rules.serviceRefusalShowsCode)
                    o.boxText = code;
                return o;
            }
            break;
        case ServiceCheck::OpenTank: {
            rules::GateLine line = lineOf(row, dept, code, description, QString());
            if (!linePasses(line, rules::LineCondition::NoOpenTank))
                return stopped();
            break;
        }
        }
    }
    EntryOutcome out;
    out.boxText = code;
    if (holdsAcceptedItem(row, code)) {
        m_t.setCell(row, colRepeatSeen, repeatSeen);
        return out;
    }
    clearItem(row);
    m_t.setCell(row, colCode, code);
    m_t.setCell(row, colRepeatSeen, repeatSeen);
    m_t.setCell(row, colDescription, description);
    priceService(row, record, dept);
    if (m_rules.arCode) {
        const QString station = m_rules.arCode->station.isEmpty() ? gStationCode : m_rules.arCode->station;
        m_t.setCell(row, colARCode, GetARCode(dept, station, m_rules.arCode->kind));
    }
    // A service starts at one unit; quantityStep works out the amount when a quantity is entered.
    m_t.setCell(row, colQuantity, QStringLiteral("1"));
    // Copied after priceService has set the unit price. unitPriceStep uses it as the lowest price
    // that may be typed.
    m_t.setCell(row, colBasePrice, m_t.cell(row, colUnitPrice));
    return out;
}

// Fills the line with a doctor and a fee. No repeat or duplicate check is made here, and the same
// doctor entered again keeps the fee already on the line.
EntryOutcome LineEntry::doctorItem(int row, const QString &text)
{
    clsCodeSearch &cs = codeSearch();
    if (!rules::searchTellingNothingFound(cs, text, clsCodeSearch::Doctors))
        return stopped();
    const QString code = cs.DoctorRecord.ResultCode;
    EntryOutcome out;
    out.boxText = code;
    if (holdsAcceptedItem(row, code))
        return out;
    clearItem(row);
    m_t.setCell(row, colCode, code);
    m_t.setCell(row, colDescription,
                cs.DoctorRecord.Lastname.trimmed() + QStringLiteral(", ") + cs.DoctorRecord.FirstName.trimmed());
    m_t.setCell(row, colQuantity, QStringLiteral("1"));
    if (m_rules.doctorFee == DoctorFee::None) {
        m_t.setCell(row, colUnitPrice, QStringLiteral("0"));
        m_t.setCell(row, colBasePrice, QStringLiteral("0"));
        return out;
    }
    db::Decimal fee;
    // The standard rate is used only when the doctor has no fees on file and amounts are shown. It
    // goes by rate type for an out-patient visit and by room class for an admission. In all other
    // cases the fee is picked from a list.
    if (!HasDoctorFees(code.trimmed()) && settings().showAmount) {
        fee = GetDoctorRate(code, isVisit(patientAdmissionId()) ? GetOpdRateType(patientAdmissionId()) : GetRoomClassId(patientRoomId()));
    } else {
        DoctorsFeePicker &picker = DoctorsFeePicker::instance();
        picker.DoctorCode = code;
        picker.DoctorName = m_t.cell(row, colDescription);
        // The picker is one shared instance, so code and name are set before it searches. With
        // nothing to pick from, the line is refused, not charged at zero.
        if (!picker.SearchRecord())
            return refuseLine(row, m_rules.missingDoctorFee);
        fee = picker.pick(m_parent);
    }
    m_t.setCell(row, colUnitPrice, plain(fee));
    // The amount equals the fee because the quantity was just set to one.
    m_t.setCell(row, colAmount, plain(fee));
    m_t.setCell(row, colBasePrice, plain(fee));
    return out;
}

// Adds the Stat/Holiday surcharge to an amount already in the line, so callers write the amount
// first. For a surcharge on every unit, 3 units at 100 with a rate of 20 go from 300 to 360; a No
// leaves 300.
void LineEntry::askStat(int row)
{
    const EntrySettings s = settings();
    if (m_rules.stat == StatSurcharge::None || !s.stat)
        return;
    const bool yes = askYesNo(QStringLiteral("Is it Stat/Holiday?"), 1);
    const db::Decimal amount = cellNumber(m_t, row, colAmount);
    if (m_rules.stat == StatSurcharge::OneUnit) {
        // The surcharge is that of one unit; No keeps the line's own amount
        // (an oxygen line's by the PSI consumed included).
        m_t.setCell(row, colAmount, plain(statAmount(amount, strictCell(row, colUnitPrice), s.statRate, yes)));
    } else if (yes) {
        // The surcharge of every unit: the rate's share of the line's own
        // amount (also for an oxygen line priced by the pressure used).
        m_t.setCell(row, colAmount, plain(amount + amount * s.statRate / db::Decimal(100)));
    }
}

// Checks in order: too large, refused by the window, not a whole number, not enough stock. Only
// then are amount and quantity written, so apart from the stock check, which empties the quantity,
// a refusal leaves the line as it was.
EntryOutcome LineEntry::quantityStep(int row, const QString &text)
{
    const QString dept = m_t.cell(row, colDept).trimmed();
    if (m_rules.oxygenReadings && dept == QLatin1String("OX"))
        return oxygenQuantity(row, text);
    const db::Decimal quantity = text::leadingNumber(text);
    // A number too long to be counted reads as none: it is told as too
    // large, not as one not above zero.
    QString refusal = isTooLargeQuantity(text) ? tooLargeQuantityText() : quantityRefusal(row, dept, quantity);
    // Reached only when nothing was refused before: 2.5 is above zero but not all digits, so it is
    // refused here.
    if (refusal.isEmpty() && !IsAllDigits(text))
        refusal = QStringLiteral("You are only allowed to enter whole number for quantity.");
    if (!refusal.isEmpty()) {
        info(refusal);
        EntryOutcome o = hidden();
        if (m_rules.quantityRefusalReturnsToCell) {
            o.moveToCol = colQuantity;
            o.clearBox = true;
        }
        return o;
    }
    // Comes after the refusals, so stock is asked only for a quantity that could be charged.
    if (quantityChecksStock(dept)) {
        // The stock of this line's own item at its own location.
        rules::GateLine line = lineOf(row, dept, m_t.cell(row, colCode), m_t.cell(row, colDescription),
                                      m_t.cell(row, colLocation));
        line.quantity = quantity;
        if (!linePasses(line, rules::LineCondition::EnoughStock)) {
            m_t.setCell(row, colQuantity, QString());
            EntryOutcome o = hidden();
            o.moveToCol = colQuantity;
            o.clearBox = true;
            return o;
        }
    }
    // The amount comes before askStat, which reads it from the cell and adds to it.
    amountForQuantity(row, quantity);
    m_t.setCell(row, colQuantity, text);
    askStat(row);
    return {};
}

// An oxygen line is charged either by the pressure used, read in a dialog, or by a typed quantity.
// The PSI flag and the reading columns must match the way chosen, so each branch sets or clears
// them.
EntryOutcome LineEntry::oxygenQuantity(int row, const QString &text)
{
    if (askYesNo(QStringLiteral("Is this a PSI Oxygen?"), 1)) {
        m_t.setCell(row, colPsiFlag, QStringLiteral("1"));
        // Readings of an earlier entry are removed before the dialog gets the row.
        clearColumns(row, colInitialPsi, colTank);
        // A dialog closed without a reading counts as nothing consumed.
        const qint32 consumed = frmPSIReading::ask(m_parent, m_t, row).value_or(0);
        m_t.setCell(row, colQuantity,
                    consumed > 0 ? m_rules.psiQuantityPrefix + QString::number(consumed) : m_rules.psiQuantityWithoutReading);
        // Windows that do not follow the site's computation type work with type 0.
        const int computation = m_rules.psiFollowsComputationType ? settings().psiComputationType : 0;
        // With nothing consumed, the window decides whether the line still counts as a PSI line.
        // ClearUnlessPerUnit keeps the marks only for computation type 1.
        bool clearMarks = false;
        if (consumed <= 0) {
            switch (m_rules.psiWithoutReading) {
            case PsiWithoutReading::KeepMarks:
                break;
            case PsiWithoutReading::ClearUnlessPerUnit:
                clearMarks = computation != 1;
                break;
            case PsiWithoutReading::Clear:
                clearMarks = true;
                break;
            }
        }
        if (clearMarks) {
            m_t.setCell(row, colPsiFlag, QStringLiteral("0"));
            clearColumns(row, colInitialPsi, colTank);
        }
        // Without a reading one unit is charged at the line's price.
        const db::Decimal unit = consumed > 0 ? cellNumber(m_t, row, colUnitPrice) : strictCell(row, colUnitPrice);
        m_t.setCell(row, colAmount, plain(oxygenAmount(computation, consumed, unit)));
        askStat(row);
        return {};
    }
    // A number too long to be counted reads as none: the line would be taken
    // at no amount, and no save writes a line without one. It is told as
    // too large, as on every other line.
    if (isTooLargeQuantity(text)) {
        info(tooLargeQuantityText());
        EntryOutcome o = hidden();
        if (m_rules.quantityRefusalReturnsToCell) {
            o.moveToCol = colQuantity;
            o.clearBox = true;
        }
        return o;
    }
    // Unlike other lines, oxygen may be charged by a fraction: 2.5 passes, while 0, -1 and "2
    // tanks" are refused.
    if (m_rules.oxygenQuantityChecked) {
        // Without readings the typed quantity is charged: one positive number.
        static const QRegularExpression positive(QStringLiteral("^\\s*(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
        if (!positive.match(text).hasMatch() || text::leadingNumber(text) <= db::Decimal()) {
            info(m_rules.quantityNotAboveZero);
            return hidden();
        }
    }
    // A typed quantity makes this no PSI line, so the flag and readings of an earlier entry are
    // cleared.
    m_t.setCell(row, colPsiFlag, QStringLiteral("0"));
    clearColumns(row, colInitialPsi, colTank);
    m_t.setCell(row, colAmount, plain(text::leadingNumber(text) * strictCell(row, colUnitPrice)));
    m_t.setCell(row, colQuantity, text);
    askStat(row);
    return {};
}

// Takes a typed price under one of two rules: above zero, or not below the base price. Where the
// rules allow no typing, and on oxygen lines, the entry is ignored without a message.
EntryOutcome LineEntry::unitPriceStep(int row, const QString &text)
{
    if (m_rules.unitPrice == UnitPriceRule::None)
        return {};
    // An oxygen line's price is never typed; a PSI reading is the line's
    // own, not a switch over every line of the window.
    if (m_rules.oxygenReadings
        && (m_t.cell(row, colDept).trimmed() == QLatin1String("OX")
            || (m_rules.priceKeptOnPsiLine && cellNumber(m_t, row, colPsiFlag) > db::Decimal())))
        return {};
    const db::Decimal typed = text::leadingNumber(text);
    if (m_rules.unitPrice == UnitPriceRule::AboveZero) {
        if (typed <= db::Decimal()) {
            info(m_rules.quantityNotAboveZero);
            return stopped();
        }
        // The quantity is read before anything is written, so if it cannot be read under
        // StrictOrError, price and amount both stay as they were.
        m_t.setCell(row, colAmount, plain(typed * strictCell(row, colQuantity)));
        m_t.setCell(row, colUnitPrice, text);
        return {};
    }
    // The base price is the floor. With a base of 50, typing 45 puts 50 back in cell and box and
    // leaves the amount alone; typing 60 for a quantity of 2 gives 120. A price equal to the base
    // is accepted.
    if (strictCell(row, colBasePrice) > typed) {
        ui::msgBox(QStringLiteral("Unit Price should be greater >= ") + m_t.cell(row, colBasePrice), ui::Buttons::Ok,
                   ui::Icon::None, QString());
        m_t.setCell(row, colUnitPrice, m_t.cell(row, colBasePrice));
        EntryOutcome o = stopped();
        o.boxText = m_t.cell(row, colBasePrice);
        return o;
    }
    m_t.setCell(row, colUnitPrice, text);
    m_t.setCell(row, colAmount, plain(cellNumber(m_t, row, colQuantity) * typed));
    return {};
}

} // namespace charges
