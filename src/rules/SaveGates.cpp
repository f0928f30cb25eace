/*
 * Builds ordered lists of conditions that can refuse a charge, request, transfer or discharge, and
 * runs them for the windows. A row is either about the patient's account, with a test, its words
 * and a stage, or about one line of the save, answering a finding. While the user works, passes,
 * passesShown and linePasses show the message of a refusing row; checkAgain asks the list once
 * more for the save and throws SaveRefused instead of showing anything. The first row that refuses
 * decides, so the order of a list is the order of its messages. A line's repeatSeen mark carries
 * the user's answer from the first asking to the second.
 */
#include "rules/SaveGates.h"

#include "platform/db/Connection.h"
#include "platform/requests/PendingRequests.h"
#include "platform/text/OldForms.h"
#include "rules/AccountChecks.h"
#include "rules/Mailboxes.h"

#include <memory>
#include <stdexcept>

namespace rules {

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kCrLf = QStringLiteral("\r\n");

// Line rows are left out because they can only be asked with a GateLine. Without a stage every
// account row counts; with one, only the rows of that stage.
bool asked(const SaveGate &gate, std::optional<GateStage> stage)
{
    return !gate.isLineRow() && (!stage || gate.stage == *stage);
}

bool hasLineRows(const SaveGates &gates)
{
    for (const SaveGate &gate : gates)
        if (gate.isLineRow())
            return true;
    return false;
}

// Stops at the first row that refuses, so the rows after it cost no database read. The words are
// fetched straight after the row's own test, and dischargeTabGates depends on that: its words read
// what the test has just found.
std::optional<GateRefusal> first(db::Connection &conn, const SaveGates &gates, const GateSubject &subject,
                                 std::optional<GateStage> stage)
{
    for (const SaveGate &gate : gates) {
        if (asked(gate, stage) && gate.refuses(conn, subject))
            return gate.words(subject);
    }
    return std::nullopt;
}

// Rows that more than one kind shares.
SaveGate accountOpen()
{
    // The account is read when the row is asked, not when the list is built, so the same list
    // asked again sees an account closed in between.
    return {[](db::Connection &conn, const GateSubject &s) { return isAccountClosed(conn, s.admissionId); },
            [](const GateSubject &) { return accountClosedRefusal(); }};
}

// requestGates keeps this test but puts longer words in place of these, so a change to the text
// here does not reach the request windows.
SaveGate noFinalOrder()
{
    return {[](db::Connection &conn, const GateSubject &s) { return isFinalDischargeOrderSent(conn, s.admissionId); },
            [](const GateSubject &s) {
                return GateRefusal{QStringLiteral("Final discharge order was already sent for ") + s.patientName
                                       + QStringLiteral("."),
                                   kNotification, ui::Icon::Critical};
            }};
}

} // namespace

// Asks the account rows of every stage. Line rows are passed over without a word, so a caller
// whose list has them must also go through lineFinding or linePasses.
std::optional<GateRefusal> firstRefusal(db::Connection &conn, const SaveGates &gates, const GateSubject &subject)
{
    return first(conn, gates, subject, std::nullopt);
}

std::optional<GateRefusal> firstRefusal(db::Connection &conn, const SaveGates &gates, const GateSubject &subject,
                                        GateStage stage)
{
    return first(conn, gates, subject, stage);
}

void tell(const GateRefusal &refusal)
{
    ui::msgBox(refusal.text, ui::Buttons::Ok, refusal.icon, refusal.title);
}

// Shows one message at most, that of the first refusing row. True holds only for this stage and
// for the moment of asking, which is why a save still goes through checkAgain.
bool passes(db::Connection &conn, const SaveGates &gates, const GateSubject &subject, GateStage stage)
{
    if (const auto refusal = firstRefusal(conn, gates, subject, stage)) {
        tell(*refusal);
        return false;
    }
    return true;
}

// Takes the window's own reading of the condition in place of the row's test, so nothing is read
// from the database and the message agrees with what the list on screen shows. Because the test is
// not run, a row whose words depend on its test cannot be asked this way. A list without the row
// passes: roomTransferGates leaves PendingRequest out when pending requests are allowed.
bool passesShown(const SaveGates &gates, GateRow row, const GateSubject &subject, bool listShowsIt)
{
    if (!listShowsIt)
        return true;
    for (const SaveGate &gate : gates) {
        if (!gate.isLineRow() && gate.stage == GateStage::Shown && gate.row == row) {
            tell(gate.words(subject));
            return false;
        }
    }
    return true;
}

// The short form for a list with at most one Shown row: it finds that row and hands its GateRow to
// the form above.
bool passesShown(const SaveGates &gates, const GateSubject &subject, bool listShowsIt)
{
    const SaveGate *shown = nullptr;
    for (const SaveGate &gate : gates) {
        if (gate.isLineRow() || gate.stage != GateStage::Shown)
            continue;
        // One flag cannot say which of two rows it answers for. The throw does not wait for
        // listShowsIt to be true, so a list that gains a second Shown row fails at the first call
        // and not only when a condition happens to hold.
        if (shown)
            throw std::logic_error("a list with several Shown rows is asked by the row the window reads");
        shown = &gate;
    }
    return !shown || passesShown(gates, shown->row, subject, listShowsIt);
}

void checkAgain(db::Connection &conn, const SaveGates &gates, const GateSubject &subject)
{
    // Comes before any database read and whatever the data, since a list with line rows given to
    // this form would otherwise have its lines go through unasked.
    if (hasLineRows(gates))
        throw std::logic_error("a list with line rows is asked again with the save's lines");
    // No stage is given, so the Shown rows are now tested against the database too, even where the
    // window went by its own list through passesShown.
    if (const auto refusal = firstRefusal(conn, gates, subject))
        throw SaveRefused(*refusal);
}

// The account rows come first, then the lines in the order given, each line against all its rows
// before the next line is looked at. An empty set of lines leaves only the account rows.
void checkAgain(db::Connection &conn, const SaveGates &gates, const GateSubject &subject, const GateLines &lines)
{
    if (const auto refusal = firstRefusal(conn, gates, subject))
        throw SaveRefused(*refusal);
    for (const GateLine &line : lines) {
        // Nobody is asked anything here: a finding that carries a question is thrown with its
        // refusal text all the same. The line's row goes along with the refusal, and a negative
        // one is raised to 0, so -1 is reported as 0.
        if (const auto found = lineFinding(conn, gates, subject, line))
            throw SaveRefused(found->refusal, std::max(line.row, 0));
    }
}

// Answers the finding without showing it and leaves the line unchanged, so that the save can use
// it where no message box may appear. linePasses walks the rows by the same rule but talks to the
// user.
std::optional<LineFinding> lineFinding(db::Connection &conn, const SaveGates &gates, const GateSubject &subject,
                                       const GateLine &line, LineCondition which)
{
    for (const SaveGate &gate : gates) {
        // LineCondition::Any takes every line row; any other value takes only the rows that guard
        // that condition, which lets a window ask one of them at a time.
        if (!gate.isLineRow() || (which != LineCondition::Any && gate.guards != which))
            continue;
        if (auto found = gate.findsOnLine(conn, subject, line))
            return found;
    }
    return std::nullopt;
}

// Changes the line: a Yes to a repeat is kept in its repeatSeen. The caller must hand this same
// line, or its mark, to checkAgain later, or the save will not know of the answer.
bool linePasses(db::Connection &conn, const SaveGates &gates, const GateSubject &subject, GateLine &line,
                LineCondition which)
{
    for (const SaveGate &gate : gates) {
        if (!gate.isLineRow() || (which != LineCondition::Any && gate.guards != which))
            continue;
        const auto found = gate.findsOnLine(conn, subject, line);
        if (!found)
            continue;
        // An empty question marks a plain refusal, as refusedWith builds it; there is nothing to
        // answer, so the line stops here.
        if (found->question.isEmpty()) {
            tell(found->refusal);
            return false;
        }
        if (ui::msgBox(found->question, ui::Buttons::YesNo, ui::Icon::Critical, found->questionTitle)
            != ui::Answer::Yes)
            return false;
        // Remembers exactly which postings the user agreed to repeat over, so that checkAgain lets
        // the line pass while they are unchanged. The loop goes on, so a Yes to one row does not
        // excuse the line from the rows after it.
        line.repeatSeen = found->mark;
    }
    return true;
}

GateRefusal accountClosedRefusal()
{
    return {QStringLiteral("The patient's account has already been closed. ") + QStringLiteral("\n\n")
                + QStringLiteral("If you have transactions to make, please notify the Billing staff")
                + QStringLiteral(" immediately for further instructions."),
            kNotification, ui::Icon::Exclamation};
}

// The caller passes the figure its own test read, so the message states the very quantity the line
// was refused on.
GateRefusal notEnoughStockRefusal(const db::Decimal &onHand)
{
    return {QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: ") + onHand.toPlainString(),
            kNotification, ui::Icon::Information};
}

GateRefusal openTankRefusal()
{
    return {QStringLiteral("Sorry, patient still has an open oxygen tank."), QStringLiteral("Warning"),
            ui::Icon::Critical};
}

GateRefusal invoicedAccountRefusal()
{
    return {QStringLiteral("Record indicates that the Patient's Account was already been invoiced ! ") + kCrLf
                + QStringLiteral(" Please contact Accounts Receivable Section."),
            kNotification, ui::Icon::Information};
}

db::Decimal stockOnHand(db::Connection &conn, const QString &location, const QString &itemCode)
{
    // The row the item component keeps and a save's stock write changes.
    const db::Recordset rs =
        conn.open(QStringLiteral("SELECT ISNULL(OnHand, 0) FROM INVENTORY..tbInvStock WHERE LocationID = ? AND ItemID = ?"),
                  {location.trimmed(), itemCode.trimmed()});
    // A missing row counts as 0 and not as unknown, so an item that the location does not list is
    // refused by stockGates as out of stock.
    return rs.eof() ? db::Decimal() : rs.number(0);
}

bool hasUnadministeredMeds(db::Connection &conn, const QString &admissionId, const QString &itemCode, int mode)
{
    const db::Recordset rs = conn.callProcedure(QStringLiteral("STATION..Check_NotAdministeredMeds"),
                                                {admissionId, itemCode, QString::number(mode)});
    // No row means nothing is left to give; a row counts only when its Unused is above 0.
    return !rs.eof() && rs.number(QStringLiteral("Unused")) > db::Decimal();
}

bool takesLateCharges(db::Connection &conn, const QString &admissionId)
{
    const db::Recordset rs = conn.callProcedure(
        QStringLiteral("PATIENT_DATA..sp_Check_Patient_For_ReceivableUpdate"), {admissionId.trimmed()});
    // No row, or a null flag, answers false. accountNotInvoiced turns that into a refusal, so an
    // admission the procedure says nothing about takes no late charges.
    if (rs.eof() || rs.isNull(QStringLiteral("IsReceivableUpdate")))
        return false;
    return rs.boolean(QStringLiteral("IsReceivableUpdate"));
}

bool hasPendingRequest(db::Connection &conn, const QString &admissionId)
{
    // The condition is joined on as SQL text after the AND, while the admission is the one value
    // bound. A condition that brought a parameter of its own would leave the statement one value
    // short.
    return !conn.open(QStringLiteral("SELECT TOP 1 1 FROM STATION..tbNurseCommunicationFile NC WHERE NC.IDNum = ? AND ")
                          + requests::pendingRequestCondition(),
                      {admissionId.trimmed()})
                .isEmpty();
}

bool hasRemoteControlCharges(db::Connection &conn, const QString &admissionId)
{
    const db::Recordset rs =
        conn.callProcedure(QStringLiteral("Station..sp_Check_RemoteControl_Charges"), {admissionId.trimmed()});
    // No row and an amount of 0 both count as no charges, and so does a negative amount.
    return !rs.eof() && rs.number(QStringLiteral("Amount")) > db::Decimal(0);
}

bool hasUnpaidAssessments(db::Connection &conn, const QString &admissionId, const QString &deptCode)
{
    // Any row answered counts as unpaid, whatever its columns hold.
    return !conn.callProcedure(QStringLiteral("STATION..Check_UnpaidAssessments"), {admissionId, deptCode}).isEmpty();
}

bool hasOpenOxygenTank(db::Connection &conn, const QString &admissionId)
{
    // The tank row itself, as Post Charges reads it: a stay without a row of
    // its own elsewhere still has its tank seen.
    return !conn.open(QStringLiteral("Select 1 from STATION..tbOpenClosetank WHERE IDNUM = ? AND STATUS = 1"),
                      {admissionId})
                .isEmpty();
}

namespace {

SaveGate lineRow(LineCondition guards, SaveGate::FindsOnLine finds)
{
    return SaveGate::onLine(guards, std::move(finds));
}

// Leaves question and mark empty, which is how linePasses knows to show the refusal instead of
// asking Yes or No.
std::optional<LineFinding> refusedWith(GateRefusal refusal)
{
    LineFinding found;
    found.refusal = std::move(refusal);
    return found;
}

// The postings (or processings) of the same item of the section today
// (Nurse_CheckExam_Posted), unless they are still those the nurse was asked
// about for the line: a line that the nurse chose to repeat over them
// passes. The procedure may answer every posting of today, in any order, so
// the decision reads them all: the newest and how many there are. `done`
// names what was done to it ("Item has been POSTED", "Request has been
// PROCCESSED"); `when` words the newest posting's time as its window does.
SaveGate repeatRow(LineCondition guards, const QString &done, const QString &questionTitle,
                   std::function<QString(const db::Recordset &)> when)
{
    return lineRow(guards, [=](db::Connection &conn, const GateSubject &s, const GateLine &l)
                       -> std::optional<LineFinding> {
        // An empty mark means that the line is not held to this row at all. Any other mark is
        // compared below with the postings as they stand now.
        if (l.repeatSeen.isEmpty())
            return std::nullopt;
        db::Recordset rs =
            conn.callProcedure(QStringLiteral("STATION..Nurse_CheckExam_Posted"),
                               {s.admissionId.trimmed(), l.code.trimmed(), l.dept.trimmed()});
        if (rs.eof())
            return std::nullopt;
        // The postings are known by their times, the one column the
        // hospital's procedure is known to answer, and by their count, which
        // tells another posting of the same instant from none.
        int newest = 0;
        QDateTime newestAt;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const QDateTime at = rs.dateTime(QStringLiteral("ProcessDate"));
            // The first row is taken even when its time cannot be read, so there is always a row
            // to word. After that only a valid, later time replaces it: with 08:00, 09:30 and
            // 09:30 the second row stays the newest.
            if (rs.position() == 0 || (at.isValid() && (!newestAt.isValid() || at > newestAt))) {
                newest = rs.position();
                newestAt = at;
            }
        }
        // With two postings, the newest at 09:30, the mark ends in "T09:30:00.000|2". A third at
        // 10:15 changes both halves; a third also at 09:30 changes only the count, to 3, and that
        // is enough to ask again. Without any readable time the mark is just the bar and the
        // count, so it is still not empty.
        const QString mark =
            newestAt.toString(Qt::ISODateWithMs) + QLatin1Char('|') + QString::number(rs.recordCount());
        if (mark == l.repeatSeen)
            return std::nullopt;
        // The loop has run past the last row, so the recordset must be put back on the newest
        // posting before `when` reads its time.
        rs.setPosition(newest);
        const QString at = when(rs);
        // What follows "This Item" / "This Request" in the question names
        // the line in the refusal.
        const QString hasBeen = done.mid(done.indexOf(QLatin1Char(' ')));
        // Carries both forms of the answer: linePasses asks the question and stores the mark,
        // while checkAgain throws the refusal. With "Item has been POSTED", hasBeen is " has been
        // POSTED", so the refusal starts with the line's description followed by those words.
        LineFinding found;
        found.question = QStringLiteral("This ") + done + QStringLiteral(" TODAY AT ") + at
                         + QStringLiteral("! Do you wish to REPEAT it ?");
        found.questionTitle = questionTitle;
        found.mark = mark;
        found.refusal = {l.description.trimmed() + hasBeen + QStringLiteral(" TODAY AT ") + at
                             + QStringLiteral(" since it was entered. Nothing was saved.") + kCrLf
                             + QStringLiteral("Save again to answer whether to REPEAT it."),
                         kNotification, ui::Icon::Critical};
        return found;
    });
}

SaveGate notPostedToday()
{
    return repeatRow(LineCondition::NotPostedToday, QStringLiteral("Item has been POSTED"),
                     QStringLiteral("Confirmation"), [](const db::Recordset &rs) {
                         return text::oldDateText(rs.dateTime(QStringLiteral("ProcessDate"))).trimmed();
                     });
}

// The pending request of the same item of the section (Nurse_CheckExamStatus).
SaveGate notRequestedPending()
{
    return lineRow(LineCondition::NotRequestedPending, [](db::Connection &conn, const GateSubject &s,
                                                          const GateLine &l) -> std::optional<LineFinding> {
        const db::Recordset rs = conn.callProcedure(QStringLiteral("STATION..Nurse_CheckExamStatus"),
                                                    {s.admissionId.trimmed(), l.code.trimmed(), l.dept.trimmed()});
        if (rs.eof())
            return std::nullopt;
        // Only the first row answered is worded, so with several pending requests the message
        // names the date of one.
        return refusedWith({gMsgSameExamRequested + rs.text(QStringLiteral("Requestdate")).trimmed() + gMsgExamPending,
                            QStringLiteral("Confirmation"), ui::Icon::None});
    });
}

// A request of the item processed (or a charge of it posted) today, other
// than the one the nurse chose to repeat the line over.
SaveGate notProcessedToday()
{
    // Reads the same procedure as notPostedToday. The two differ in the condition they guard,
    // their wording, and the time, which is shown here as the database's text and not reformatted.
    return repeatRow(LineCondition::NotProcessedToday, QStringLiteral("Request has been PROCCESSED"),
                     QStringLiteral("Confirmation "),
                     [](const db::Recordset &rs) { return rs.text(QStringLiteral("ProcessDate")).trimmed(); });
}

SaveGate noOpenTankForTheTankItem(const LineTerms &terms)
{
    return lineRow(LineCondition::NoOpenTank, [terms](db::Connection &conn, const GateSubject &s, const GateLine &l)
                       -> std::optional<LineFinding> {
        // The cheap tests stand first, so the tank is looked up only for a line of department OX
        // whose code is the tank item, and only while openCloseTank is on. The terms are captured
        // by value because the row outlives the call that built it.
        if (!terms.openCloseTank || l.dept.trimmed() != QLatin1String("OX") || l.code.trimmed() != terms.tankItemCode
            || !hasOpenOxygenTank(conn, s.admissionId))
            return std::nullopt;
        return refusedWith(openTankRefusal());
    });
}

SaveGate accountNotInvoiced()
{
    // The test is turned round: the procedure says whether late charges are taken, and the row
    // refuses when they are not.
    return {[](db::Connection &conn, const GateSubject &s) { return !takesLateCharges(conn, s.admissionId); },
            [](const GateSubject &) { return invoicedAccountRefusal(); }};
}

// The rows of Post Charges itself.
SaveGates chargeAccountGates()
{
    // A closed account comes before a cleared department, so a patient with both is told of the
    // closed account.
    return {accountOpen(),
            {[](db::Connection &conn, const GateSubject &s) {
                 return isDepartmentCleared(conn, s.admissionId, s.department);
             },
             [](const GateSubject &s) {
                 return GateRefusal{QStringLiteral("Patient is already cleared by (") + s.department
                                        + QStringLiteral(" Department). ")
                                        + QStringLiteral("If you have charges to make, notify the Billing staff")
                                        + QStringLiteral(" immediately for further instructions."),
                                    QStringLiteral("Message"), ui::Icon::Information};
             }}};
}

} // namespace

SaveGates stockGates(const LineTerms &terms)
{
    // With checkStock off no row is added, so the callers' loops add nothing and stock is neither
    // read nor refused.
    if (!terms.checkStock)
        return {};
    // An item at 0 must meet this row first to be told that no stock is left; the row below would
    // word it as not enough for the quantity.
    return {lineRow(LineCondition::InStock,
                    [](db::Connection &conn, const GateSubject &, const GateLine &l) -> std::optional<LineFinding> {
                        // A line without a stock location passes both stock rows, since there is
                        // no stock to hold it to.
                        if (l.location.trimmed().isEmpty() || stockOnHand(conn, l.location, l.code) > db::Decimal())
                            return std::nullopt;
                        return refusedWith({l.description.trimmed()
                                                + QStringLiteral(" has no stocks left. The system can't process the "
                                                                 "specified item."),
                                            kNotification, ui::Icon::Critical});
                    }),
            lineRow(LineCondition::EnoughStock,
                    [](db::Connection &conn, const GateSubject &, const GateLine &l) -> std::optional<LineFinding> {
                        if (l.location.trimmed().isEmpty())
                            return std::nullopt;
                        const db::Decimal onHand = stockOnHand(conn, l.location, l.code);
                        // The whole remainder may be taken: with 5 on hand a quantity of 5 passes
                        // and 6 is refused. Each line is compared alone, without adding up other
                        // lines of the same item.
                        if (l.quantity <= onHand)
                            return std::nullopt;
                        return refusedWith(notEnoughStockRefusal(onHand));
                    })};
}

SaveGates chargeGates(const LineTerms &terms)
{
    SaveGates gates = chargeAccountGates();
    for (SaveGate &row : stockGates(terms))
        gates.push_back(std::move(row));
    // The repeat question comes after the stock rows, so the user is not asked to confirm a line
    // that stock would then refuse. The tank row is added whatever the terms say and passes by
    // itself when openCloseTank is off.
    gates.push_back(notPostedToday());
    gates.push_back(noOpenTankForTheTankItem(terms));
    return gates;
}

SaveGates receivableGates(const LineTerms &terms)
{
    // Turns on takesLateCharges in place of the closed-account row, and has neither the repeat nor
    // the tank row that chargeGates adds.
    SaveGates gates{accountNotInvoiced()};
    for (SaveGate &row : stockGates(terms))
        gates.push_back(std::move(row));
    return gates;
}

SaveGates receivableRevocationGates()
{
    // No line rows, so this list may go to the form of checkAgain that takes no lines;
    // receivableGates may not once checkStock is on.
    return {accountNotInvoiced()};
}


SaveGates chargeRevocationGates()
{
    return {accountOpen()};
}

SaveGates returnGates()
{
    return {accountOpen()};
}

SaveGates examOrderGates(bool noRequestingAfterFinalNotice)
{
    SaveGates gates{accountOpen()};
    // The switch is read while the list is built, so a list kept by a window does not follow a
    // later change of the setting.
    if (noRequestingAfterFinalNotice)
        gates.push_back(noFinalOrder());
    // Per line, in the order the ordering windows ask them as an exam is
    // added: the pending request told, then the repeat of a processing of
    // today asked.
    gates.push_back(notRequestedPending());
    gates.push_back(notProcessedToday());
    return gates;
}

SaveGates requestGates(bool noRequestingAfterFinalNotice, bool unusedMedClearance)
{
    SaveGates gates{
        accountOpen(),
        {[](db::Connection &conn, const GateSubject &s) {
             return isDepartmentCleared(conn, s.admissionId, s.department);
         },
         [](const GateSubject &s) {
             // Only "PH" is worded as the pharmacy; every other department code is told as Central
             // Supply, although the test itself uses the code as given.
             return GateRefusal{QStringLiteral("Patient is already cleared by (")
                                    + (s.department.trimmed() == QLatin1String("PH")
                                           ? QStringLiteral("Pharmacy Department")
                                           : QStringLiteral("Central Supply Department"))
                                    + QStringLiteral("). If you have requests to make, notify the Billing staff "
                                                     "immediately for further instructions."),
                                kNotification, ui::Icon::Information};
         }}};
    if (noRequestingAfterFinalNotice) {
        SaveGate finalOrder = noFinalOrder();
        // Only the words are replaced. The test stays that of noFinalOrder, so exam orders and
        // item requests refuse on the same condition.
        finalOrder.words = [](const GateSubject &s) {
            return GateRefusal{QStringLiteral("Final discharge order was already sent for ") + s.patientName
                                   + QStringLiteral(".") + kCrLf + kCrLf
                                   + QStringLiteral("You have to revoke the discharge order to send additional requests."),
                               kNotification, ui::Icon::Critical};
        };
        gates.push_back(finalOrder);
    }
    gates.push_back(notRequestedPending());
    gates.push_back(notProcessedToday());
    if (unusedMedClearance)
        gates.push_back(lineRow(LineCondition::MedicinesGiven,
                                [](db::Connection &conn, const GateSubject &s, const GateLine &l)
                                    -> std::optional<LineFinding> {
                                    // Medicines alone are held to this row: for any department but
                                    // "PH" it passes before the procedure is called.
                                    if (s.department.trimmed() != QLatin1String("PH")
                                        || !hasUnadministeredMeds(conn, s.admissionId, l.code, 2))
                                        return std::nullopt;
                                    return refusedWith(
                                        {QStringLiteral("Please administer previously requested medicines before "
                                                        "requesting again. \r\nPlease check list of medicines for this "
                                                        "patient."),
                                         kNotification, ui::Icon::Information});
                                }));
    return gates;
}

SaveGates roomTransferGates(bool allowPendingRequest, bool refuseOpenTank)
{
    // Each later row has its own stage, so the window asks it at its own moment: the pending
    // request by passesShown, from the list on screen, and the tank when saving. checkAgain asks
    // them all, and then the pending request is read by hasPendingRequest.
    SaveGates gates{accountOpen()};
    if (!allowPendingRequest)
        gates.push_back({[](db::Connection &conn, const GateSubject &s) { return hasPendingRequest(conn, s.admissionId); },
                         [](const GateSubject &) {
                             return GateRefusal{QStringLiteral("Patient can't be transferred at this time. There are "
                                                               "still pending requests."),
                                                kNotification, ui::Icon::Information};
                         },
                         GateStage::Shown, GateRow::PendingRequest});
    if (refuseOpenTank)
        gates.push_back({[](db::Connection &conn, const GateSubject &s) { return hasOpenOxygenTank(conn, s.admissionId); },
                         [](const GateSubject &) {
                             return GateRefusal{QStringLiteral("You can't transfer patient right now, please turn-off "
                                                               "the oxygen tank in Post Charges."),
                                                kNotification, ui::Icon::Critical};
                         },
                         GateStage::Saving});
    return gates;
}

SaveGates dischargeTabGates(bool dischargeDateValid)
{
    // The returned function keeps the pointer and not a copy of the text, so the text must be a
    // string literal, which lives as long as the program.
    const auto refusal = [](const char *text) {
        return [text](const GateSubject &) {
            return GateRefusal{QLatin1String(text), kNotification, ui::Icon::Exclamation};
        };
    };
    // One reading of the notice decides the row; its words say whether no
    // notice was sent or billing has not processed it yet.
    const auto noticeSent = std::make_shared<bool>(false);
    const auto notSent = refusal("You are not allowed to discharge this patient. Please process/send first the "
                                 "Discharge Order to Billing Dept.");
    const auto notProcessed =
        refusal("You are not allowed to discharge this patient. Wait for the Billing to print the Processing Sheet.");
    // The gates are copied into the list, and noticeSent is a shared pointer so that the copied
    // test and the copied words still use one flag. The flag belongs to one call of this function;
    // copies of the same list share it.
    return {
        {[noticeSent](db::Connection &conn, const GateSubject &s) {
             const db::Recordset rs =
                 conn.callProcedure(QStringLiteral("STATION..Nurse_CheckDischargeNotice"), {s.admissionId});
             *noticeSent = !rs.isEmpty();
             // The first half stops the test before RecordStatus is read from an empty answer.
             // Only a notice with status "P" passes: no notice leaves the flag false, another
             // status leaves it true, and the words choose by that.
             return !*noticeSent || rs.text(QStringLiteral("RecordStatus")).trimmed() != QLatin1String("P");
         },
         [noticeSent, notSent, notProcessed](const GateSubject &s) {
             // Valid only after the test of this same row has run; before that the flag is false
             // and the words would say that no notice was sent.
             return *noticeSent ? notProcessed(s) : notSent(s);
         }},
        {[dischargeDateValid](db::Connection &, const GateSubject &) { return !dischargeDateValid; },
         refusal("Please provide a valid discharge date.")},
        {[](db::Connection &conn, const GateSubject &s) {
             // Asks its own procedure, not hasPendingRequest, so a change to the condition used
             // there does not alter this row.
             return !conn.callProcedure(QStringLiteral("STATION..List_PendingRequest"), {s.admissionId}).isEmpty();
         },
         refusal("Patient has pending request(s)! Can't discharge this patient.")},
    };
}

SaveGates dischargeOrderGates(const DischargeOrderSettings &settings)
{
    // The pending request and the remote-control charges are always in the list; the settings add
    // the other two. The stages spread the rows over the window's course, so the order within the
    // list matters fully only when checkAgain asks them together.
    SaveGates gates{
        {[](db::Connection &conn, const GateSubject &s) { return hasPendingRequest(conn, s.admissionId); },
         [](const GateSubject &) {
             return GateRefusal{
                 QStringLiteral("You can`t send discharge order at this time.There are still pending requests."),
                 kNotification, ui::Icon::Information};
         },
         GateStage::Shown, GateRow::PendingRequest},
        {[](db::Connection &conn, const GateSubject &s) { return hasRemoteControlCharges(conn, s.admissionId); },
         [](const GateSubject &) {
             return GateRefusal{QStringLiteral("Records indicate that the Patient has Remote Control Charges! ") + kCrLf
                                    + QStringLiteral("Please credit first the remote control charge before sending "
                                                     "Discharge Order."),
                                kNotification, ui::Icon::Information};
         },
         GateStage::Opening},
    };
    // An empty department code switches the row off. The code is copied into the test, since
    // settings is only a reference and may be gone when the row is asked.
    if (!settings.noUnpaidAssessmentsIn.isEmpty())
        gates.push_back({[dept = settings.noUnpaidAssessmentsIn](db::Connection &conn, const GateSubject &s) {
                             return hasUnpaidAssessments(conn, s.admissionId, dept);
                         },
                         [](const GateSubject &) {
                             return GateRefusal{QStringLiteral("You can't send discharge order at this time. There are "
                                                               "still unpaid assessments."),
                                                kNotification, ui::Icon::Information};
                         },
                         GateStage::Pressed});
    if (settings.noOpenTank)
        gates.push_back({[](db::Connection &conn, const GateSubject &s) { return hasOpenOxygenTank(conn, s.admissionId); },
                         [plain = settings.window == DischargeOrderWindow::Plain](const GateSubject &) {
                             // Only the wording turns on the window; the test for an open tank is
                             // the same for both. The choice is made when the list is built and
                             // kept as a plain bool.
                             return GateRefusal{
                                 plain ? QStringLiteral("You can't send Notice right now, please turn- off the tank first.")
                                       : QStringLiteral("You can't send discharge order right now, please turn-off the "
                                                        "tank first."),
                                 kNotification, ui::Icon::Critical};
                         },
                         GateStage::BeforeSignIn});
    return gates;
}

} // namespace rules
