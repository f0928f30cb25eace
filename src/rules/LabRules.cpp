/*
 * Looks up a laboratory exam's specimen, STAT priority and profile members, and finds or removes
 * order lines that repeat an exam of a chosen profile. LoadProfileExams fills the profile rows
 * from the database, and the membership tests and removals then work on those rows alone, so the
 * rows must be loaded first. Grid and plain-row versions share the same loops: a grid is wrapped
 * as a cell table, and each removal passes in its own way of dropping a line. The specimen lookup
 * also leaves its answer in the mailboxes gSpecimenCode and gHasSeveralSpecimens.
 */
#include "rules/LabRules.h"

#include "platform/db/Connection.h"
#include "platform/ui/CellTable.h"
#include "platform/ui/EntryLines.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "rules/Mailboxes.h"
#include "shell/Session.h"

#include <QAbstractButton>
#include <QListWidget>

namespace {

// ProfileRow columns.
constexpr int kExamId = 1;
constexpr int kExamName = 2;
constexpr int kProfileId = 3;
constexpr int kProfileName = 4;

// The chart's order grid (OrderRow): the catalogue line's text and its index
// in the laboratory list.
constexpr int kChartCodeColumn = 2;
constexpr int kListLine = 10;
constexpr int kListIndex = 11;

// Codes read through here are trimmed, so a code padded with blanks in an order line still matches
// the same code held without them in a profile row.
QString cell(const ui::CellTable &rows, int row, int col)
{
    return rows.cell(row, col).trimmed();
}

} // namespace

QString GetLabExamSpecimen(const QString &examCode, QString &specimenCode)
{
    const db::Recordset rs = shell::connection().callProcedure(QStringLiteral("STATION..sp_Nurse_GetLabExam_Specimen"),
                                                               {examCode.trimmed()});
    // Written on each successful lookup, in both directions, so that a True left by the previous
    // exam does not stay behind for this one.
    gHasSeveralSpecimens = rs.recordCount() > 1;
    if (rs.recordCount() > 1) {
        gSpecimenCode.clear();
        specimenCode.clear();
        return QString();
    }
    if (rs.recordCount() == 1) {
        gSpecimenCode = rs.text(QStringLiteral("Code"));
        specimenCode = gSpecimenCode;
        return rs.text(QStringLiteral("Description"));
    }
    // The code is "0" and not empty because empty already means that one of several specimens has
    // still to be picked.
    gSpecimenCode = QStringLiteral("0");
    specimenCode = gSpecimenCode;
    return QStringLiteral("None");
}

namespace rules {

// The remainder turns Qt's Sunday, 7, into 0 and leaves the other days alone; adding one then
// gives Sunday 1, Monday 2 and Saturday 7.
int serverWeekday(const QDate &date)
{
    // Qt counts Monday 1 ... Sunday 7.
    return date.dayOfWeek() % 7 + 1;
}

PriorityOptions priorityFor(const QString &statFlag, const QDateTime &serverNow)
{
    PriorityOptions o;
    if (statFlag == QLatin1String("Y")) {
        o.routineEnabled = false;
        o.chooseStat = true;
    } else if (statFlag == QLatin1String("N")) {
        // chooseStat keeps its default of false here, which SetLabExamPriorityOptions applies as
        // Routine, the one option left enabled.
        o.statEnabled = false;
    } else {
        // Compared as time values: 17:00:00 itself is still routine hours.
        const bool saturday = serverWeekday(serverNow.date()) == 7;
        // Only the time of the same day is judged. On a Tuesday 17:00:01 proposes Stat, while
        // 02:00 the next morning proposes Routine; on a Saturday the hour makes no difference.
        const bool after5 = serverNow.time() > QTime(17, 0, 0);
        o.chooseStat = saturday || after5;
    }
    return o;
}

std::optional<PriorityOptions> LabExamPriority(const QString &examCode)
{
    // The weekday and the hour are the server's: its clock is read in the
    // same statement as the exam's flag, and judged as a date-time value.
    const db::Recordset rs = shell::connection().open(
        QStringLiteral("Select isnull(stat,'') AS Stat, GETDATE() AS ServerNow "
                       "from BUILD_FILE..tbcoLabExam Where LabexamID = ?"),
        {examCode});
    if (rs.eof())
        return std::nullopt;
    // A Null flag arrives as empty text through the query's isnull, so it is neither "Y" nor "N"
    // and the server's clock decides.
    return priorityFor(rs.text(QStringLiteral("Stat")), rs.dateTime(QStringLiteral("ServerNow")));
}

} // namespace rules

void SetLabExamPriorityOptions(const QString &examCode, QAbstractButton &routine, QAbstractButton &stat)
{
    const std::optional<rules::PriorityOptions> o = rules::LabExamPriority(examCode);
    if (!o)
        return;
    routine.setEnabled(o->routineEnabled);
    stat.setEnabled(o->statEnabled);
    if (o->chooseStat)
        stat.setChecked(true);
    else
        routine.setChecked(true);
}

namespace rules {

QList<ProfileExam> profileExams(db::Connection &conn, const QString &examCode)
{
    db::Recordset rs = conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Get_ProfileList"), {examCode.trimmed()});
    QList<ProfileExam> out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        // Null reads as empty text.
        out.append({rs.text(QStringLiteral("ExamID")), rs.text(QStringLiteral("ExamName")),
                    rs.text(QStringLiteral("ProfileID")), rs.text(QStringLiteral("ProfileName"))});
    }
    return out;
}

} // namespace rules

namespace {

// A grid's cells, read only.
ui::GridCells cellsOf(const ui::FlexGrid &grid)
{
    // GridCells is built on a non-const grid, hence the cast. Callers must only read through the
    // result, since the grid was handed in as const.
    return ui::GridCells(const_cast<ui::FlexGrid &>(grid));
}

bool isEmptyRows(const ui::CellTable &t)
{
    // Row 0 is the heading, so fewer than two rows means no data. Otherwise only the first column
    // of the first data row is looked at: a blank there marks the blanked line that stands for an
    // empty table.
    return t.rows() < 2 || t.cell(1, 1).isEmpty();
}


using RemoveLine = std::function<void(int row)>;

// Takes out one line per pass and then starts again from row 1, because a removal shifts the lines
// below it. With lines A, B, C and members A and B, removing A moves B to row 1, where the next
// pass finds it. The loop ends only if removeLine really shortens the table or blanks the line; a
// blanked line has no code and is skipped.
void removeProfileExams(const ui::CellTable &profile, const ui::CellTable &orders, int codeColumn,
                        const ReturnToCatalogue &returnToCatalogue, const RemoveLine &removeLine)
{
    bool removed = true;
    while (removed) {
        removed = false;
        for (int o = 1; o < orders.rows() && !removed; ++o) {
            const QString code = cell(orders, o, codeColumn);
            if (code.isEmpty())
                continue;
            for (int p = 1; p < profile.rows(); ++p) {
                if (code != cell(profile, p, kExamId))
                    continue;
                // The hand-back must come before removeLine, because the list index and the text
                // are read from the line about to go. A line whose index cell is not a number is
                // removed without being handed back.
                if (codeColumn == kChartCodeColumn && returnToCatalogue) {
                    bool isIndex = false;
                    const int listIndex = cell(orders, o, kListIndex).toInt(&isIndex);
                    if (isIndex)
                        returnToCatalogue(listIndex, orders.cell(o, kListLine));
                }
                // The only line is blanked rather than removed: the grid
                // keeps one data row.
                removeLine(o);
                removed = true;
                break;
            }
        }
    }
}

// Matches on the profile's code, not the exam's, and restarts after each removal for the same
// reason as removeProfileExams.
void removeProfile(const QString &profileCode, const ui::CellTable &profile, const RemoveLine &removeLine)
{
    const QString code = profileCode.trimmed();
    bool removed = true;
    while (removed) {
        removed = false;
        for (int p = 1; p < profile.rows(); ++p) {
            // Skipping blank rows also guarantees an end: with an empty profile code, a blanked
            // only row would otherwise match on every pass.
            if (cell(profile, p, kExamId).isEmpty() && cell(profile, p, kProfileId).isEmpty())
                continue;
            if (cell(profile, p, kProfileId) == code) {
                removeLine(p);
                removed = true;
                break;
            }
        }
    }
}

} // namespace

bool LoadProfileExams(const QString &examCode, ui::FlexGrid &profileGrid)
{
    const QList<rules::ProfileExam> exams = rules::profileExams(shell::connection(), examCode);
    if (exams.isEmpty())
        return false;
    // Columns count from 0, so holding column 4 takes five columns. An already wider grid keeps
    // its width.
    if (profileGrid.cols() <= kProfileName)
        profileGrid.setCols(kProfileName + 1);
    for (const rules::ProfileExam &e : exams)
        profileGrid.appendLine({e.examId, e.examName, e.profileId, e.profileName});
    return true;
}

bool LoadProfileExams(const QString &examCode, ui::CellTable &profileRows)
{
    const QList<rules::ProfileExam> exams = rules::profileExams(shell::connection(), examCode);
    for (const rules::ProfileExam &e : exams) {
        int row = 1;
        // The emptiness test is repeated for each exam. The first one reuses the blank row 1, or
        // creates it when only the heading exists; once that row holds an exam id, the following
        // ones are appended as rows 2, 3 and so on.
        if (!isEmptyRows(profileRows)) {
            profileRows.appendRow();
            row = profileRows.lastRow();
        } else if (profileRows.rows() < 2) {
            profileRows.appendRow();
        }
        profileRows.setCell(row, kExamId, e.examId);
        profileRows.setCell(row, kExamName, e.examName);
        profileRows.setCell(row, kProfileId, e.profileId);
        profileRows.setCell(row, kProfileName, e.profileName);
    }
    return !exams.isEmpty();
}

bool IsOrderInProfile(const ui::CellTable &profileRows, const ui::CellTable &orderRows, int codeColumn)
{
    for (int o = 1; o < orderRows.rows(); ++o) {
        const QString code = cell(orderRows, o, codeColumn);
        // A blank line is no exam.
        if (code.isEmpty())
            continue;
        for (int p = 1; p < profileRows.rows(); ++p) {
            if (code != cell(profileRows, p, kExamId))
                continue;
            ui::msgBox(QStringLiteral("The Exam ") + cell(profileRows, p, kExamName) +
                           QStringLiteral(" in the ORDER LIST is included in this Profile(") +
                           cell(profileRows, p, kProfileName) + QLatin1Char(')'),
                       ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Notification"));
            // Stops at the first match, so the nurse sees one box even when several order lines
            // belong to the profile.
            return true;
        }
    }
    return false;
}

bool IsOrderInProfile(const ui::FlexGrid &profileGrid, const ui::FlexGrid &orderGrid, int codeColumn)
{
    return IsOrderInProfile(cellsOf(profileGrid), cellsOf(orderGrid), codeColumn);
}

void RemoveProfileExamsFromOrders(const ui::FlexGrid &profileGrid, ui::FlexGrid &orderGrid, int codeColumn,
                                  const ReturnToCatalogue &returnToCatalogue)
{
    if (orderGrid.isEmptyGrid())
        return;
    // The wrapped grid is read again after each removeLine, so the loop sees the current line
    // count. Both wrappers are temporaries that live until this call returns.
    removeProfileExams(cellsOf(profileGrid), ui::GridCells(orderGrid), codeColumn, returnToCatalogue,
                       [&](int row) { orderGrid.removeLine(row); });
}

void RemoveProfileExamsFromOrders(const ui::CellTable &profileRows, ui::CellTable &orderRows, int codeColumn,
                                  const ReturnToCatalogue &returnToCatalogue)
{
    if (isEmptyRows(orderRows))
        return;
    removeProfileExams(profileRows, orderRows, codeColumn, returnToCatalogue,
                       [&](int row) { ui::removeOrEmptyLine(orderRows, row, orderRows.cols()); });
}
void ReturnLineToList(QListWidget &list, int listIndex, const QString &lineText)
{
    // The index was taken when the line was ticked; lines handed back since
    // have moved the ones after them, so the line is found by its text when
    // the index no longer points at it.
    int at = -1;
    // Both the index and the text must agree. With A, B, C ticked at 0, 1, 2, handing back A gives
    // B, C, A; index 2 then shows A, so C is searched for by text and found at 1.
    if (listIndex >= 0 && listIndex < list.count() && list.item(listIndex)->text() == lineText) {
        at = listIndex;
    } else {
        for (int i = 0; i < list.count() && at < 0; ++i) {
            if (list.item(i)->text() == lineText)
                at = i;
        }
    }
    // takeItem gives up the list's ownership, so the item has to be deleted here. When no line has
    // the text, nothing is taken out and the line is still added below.
    if (at >= 0)
        delete list.takeItem(at);
    auto *item = new QListWidgetItem(lineText, &list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Besides clearing the tick, setting a state is what makes Qt show a check box on a new item.
    item->setCheckState(Qt::Unchecked);
}

bool IsExamInChosenProfile(const QString &examCode, const ui::CellTable &profileRows)
{
    for (int p = 1; p < profileRows.rows(); ++p) {
        const QString examId = cell(profileRows, p, kExamId);
        // Blank rows are passed over first, so an empty exam code does not match a blanked line.
        // The exam code itself is compared as given, against the trimmed cell.
        if (examId.isEmpty() || examCode != examId)
            continue;
        ui::msgBox(QStringLiteral("This Exam ") + cell(profileRows, p, kExamName) +
                       QStringLiteral(" is included in this Profile(") + cell(profileRows, p, kProfileName) +
                       QLatin1Char(')'),
                   ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Notification"));
        return true;
    }
    return false;
}

bool IsExamInChosenProfile(const QString &examCode, const ui::FlexGrid &profileGrid)
{
    return IsExamInChosenProfile(examCode, cellsOf(profileGrid));
}

void RemoveProfileRows(const QString &profileCode, ui::FlexGrid &profileGrid)
{
    if (profileGrid.isEmptyGrid())
        return;
    removeProfile(profileCode, ui::GridCells(profileGrid), [&](int row) { profileGrid.removeLine(row); });
}

void RemoveProfileRows(const QString &profileCode, ui::CellTable &profileRows)
{
    if (isEmptyRows(profileRows))
        return;
    removeProfile(profileCode, profileRows,
                  [&](int row) { ui::removeOrEmptyLine(profileRows, row, profileRows.cols()); });
}
