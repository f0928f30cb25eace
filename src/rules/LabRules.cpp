#include "rules/LabRules.h"

#include "platform/db/Connection.h"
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

QString cell(const ui::FlexGrid &grid, int row, int col)
{
    return grid.textMatrix(row, col).trimmed();
}

} // namespace

QString GetLabExamSpecimen(const QString &examCode, QString &specimenCode)
{
    const db::Recordset rs = shell::connection().callProcedure(QStringLiteral("STATION..sp_Nurse_GetLabExam_Specimen"),
                                                               {examCode.trimmed()});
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
    gSpecimenCode = QStringLiteral("0");
    specimenCode = gSpecimenCode;
    return QStringLiteral("None");
}

namespace rules {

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
        o.statEnabled = false;
    } else {
        // Compared as time values: 17:00:00 itself is still routine hours.
        const bool saturday = serverWeekday(serverNow.date()) == 7;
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

bool LoadProfileExams(const QString &examCode, ui::FlexGrid &profileGrid)
{
    const db::Recordset rs = shell::connection().callProcedure(QStringLiteral("STATION..sp_Nurse_Get_ProfileList"),
                                                               {examCode.trimmed()});
    if (rs.isEmpty())
        return false;
    if (profileGrid.cols() <= kProfileName)
        profileGrid.setCols(kProfileName + 1);
    db::Recordset rows = rs;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // Null reads as empty text.
        profileGrid.appendLine({rows.text(QStringLiteral("ExamID")), rows.text(QStringLiteral("ExamName")),
                                rows.text(QStringLiteral("ProfileID")), rows.text(QStringLiteral("ProfileName"))});
    }
    return true;
}

bool IsOrderInProfile(const ui::FlexGrid &profileGrid, const ui::FlexGrid &orderGrid, int codeColumn)
{
    for (int o = 1; o < orderGrid.rows(); ++o) {
        const QString code = cell(orderGrid, o, codeColumn);
        // A blank line is no exam.
        if (code.isEmpty())
            continue;
        for (int p = 1; p < profileGrid.rows(); ++p) {
            if (code != cell(profileGrid, p, kExamId))
                continue;
            ui::msgBox(QStringLiteral("The Exam ") + cell(profileGrid, p, kExamName) +
                           QStringLiteral(" in the ORDER LIST is included in this Profile(") +
                           cell(profileGrid, p, kProfileName) + QLatin1Char(')'),
                       ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Notification"));
            return true;
        }
    }
    return false;
}

void RemoveProfileExamsFromOrders(const ui::FlexGrid &profileGrid, ui::FlexGrid &orderGrid, int codeColumn,
                                  const ReturnToCatalogue &returnToCatalogue)
{
    if (orderGrid.isEmptyGrid())
        return;
    bool removed = true;
    while (removed) {
        removed = false;
        for (int o = 1; o < orderGrid.rows() && !removed; ++o) {
            const QString code = cell(orderGrid, o, codeColumn);
            if (code.isEmpty())
                continue;
            for (int p = 1; p < profileGrid.rows(); ++p) {
                if (code != cell(profileGrid, p, kExamId))
                    continue;
                if (codeColumn == kChartCodeColumn && returnToCatalogue) {
                    bool isIndex = false;
                    const int listIndex = cell(orderGrid, o, kListIndex).toInt(&isIndex);
                    if (isIndex)
                        returnToCatalogue(listIndex, orderGrid.textMatrix(o, kListLine));
                }
                // The only line is blanked rather than removed: the grid
                // keeps one data row.
                orderGrid.removeLine(o);
                removed = true;
                break;
            }
        }
    }
}

void ReturnLineToList(QListWidget &list, int listIndex, const QString &lineText)
{
    // The index was taken when the line was ticked; lines handed back since
    // have moved the ones after them, so the line is found by its text when
    // the index no longer points at it.
    int at = -1;
    if (listIndex >= 0 && listIndex < list.count() && list.item(listIndex)->text() == lineText) {
        at = listIndex;
    } else {
        for (int i = 0; i < list.count() && at < 0; ++i) {
            if (list.item(i)->text() == lineText)
                at = i;
        }
    }
    if (at >= 0)
        delete list.takeItem(at);
    auto *item = new QListWidgetItem(lineText, &list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

bool IsExamInChosenProfile(const QString &examCode, const ui::FlexGrid &profileGrid)
{
    for (int p = 1; p < profileGrid.rows(); ++p) {
        const QString examId = cell(profileGrid, p, kExamId);
        if (examId.isEmpty() || examCode != examId)
            continue;
        ui::msgBox(QStringLiteral("This Exam ") + cell(profileGrid, p, kExamName) +
                       QStringLiteral(" is included in this Profile(") + cell(profileGrid, p, kProfileName) +
                       QLatin1Char(')'),
                   ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Notification"));
        return true;
    }
    return false;
}

void RemoveProfileRows(const QString &profileCode, ui::FlexGrid &profileGrid)
{
    if (profileGrid.isEmptyGrid())
        return;
    const QString code = profileCode.trimmed();
    bool removed = true;
    while (removed) {
        removed = false;
        for (int p = 1; p < profileGrid.rows(); ++p) {
            if (cell(profileGrid, p, kExamId).isEmpty() && cell(profileGrid, p, kProfileId).isEmpty())
                continue;
            if (cell(profileGrid, p, kProfileId) == code) {
                profileGrid.removeLine(p);
                removed = true;
                break;
            }
        }
    }
}
