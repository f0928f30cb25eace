#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

#include <QList>

class QAbstractButton;
class QListWidget;

namespace db {
class Connection;
}
namespace ui {
class CellTable;
class FlexGrid;
}

// The laboratory's rules for a request line: its specimen, its priority
// (STAT or routine) and its profiles. None of them catches a database error.

// The specimen of a laboratory exam. One specimen: its code goes to
// gSpecimenCode and specimenCode, its description is answered. None: code
// "0", description "None". Several: both empty, and gHasSeveralSpecimens is
// set so that the remarks dialog opens its picker.
QString GetLabExamSpecimen(const QString &examCode, QString &specimenCode);

namespace rules {

// What the STAT rule offers for a laboratory exam.
struct PriorityOptions {
    bool routineEnabled = true;
    bool statEnabled = true;
    bool chooseStat = false;
};

// The weekday as the database server numbers it by default: Sunday 1 ...
// Saturday 7.
int serverWeekday(const QDate &date);

// The STAT rule on a catalogue's stat flag and the server's date and time:
// "Y" only Stat, "N" only Routine (exact, so "y" is neither); anything else
// offers both and proposes Stat on a Saturday or after 17:00:00.
PriorityOptions priorityFor(const QString &statFlag, const QDateTime &serverNow);

// The options for a laboratory exam from its catalogue row and the server's
// clock; none when the exam is not in the laboratory catalogue.
std::optional<PriorityOptions> LabExamPriority(const QString &examCode);

} // namespace rules

// Applies the STAT rule to a remarks dialog's two options (Routine, Stat);
// a code not in the laboratory catalogue changes nothing.
void SetLabExamPriorityOptions(const QString &examCode, QAbstractButton &routine, QAbstractButton &stat);

// The profile grid (ProfileRow): column 1 ExamID, 2 ExamName, 3 ProfileID,
// 4 ProfileName. The order grids hold the exam code in the given column (2
// on the chart's order grid, 1 on the request entry grid).

// Each rule comes twice: on a window's grid, and on plain rows (a
// ui::CellTable with the same columns), so that an entry grid's rules run
// without widgets. On plain rows the only data row is blanked where a grid
// blanks its only line.

namespace rules {

// One member exam of a profile, as a ProfileRow holds it.
struct ProfileExam {
    QString examId;
    QString examName;
    QString profileId;
    QString profileName;
};

// The member exams of a profile; none when the exam is not a profile.
QList<ProfileExam> profileExams(db::Connection &conn, const QString &examCode);

} // namespace rules

// Appends the member exams of a profile to the profile grid; False (grid
// unchanged) when the exam is not a profile.
bool LoadProfileExams(const QString &examCode, ui::FlexGrid &profileGrid);
bool LoadProfileExams(const QString &examCode, ui::CellTable &profileRows);

// True, after a "Notification" box naming it, when an order line's exam is a
// member held in the profile grid.
bool IsOrderInProfile(const ui::FlexGrid &profileGrid, const ui::FlexGrid &orderGrid, int codeColumn);
bool IsOrderInProfile(const ui::CellTable &profileRows, const ui::CellTable &orderRows, int codeColumn);

// Hands a chart order line's exam back to the laboratory catalogue list: the
// list index (column 11) and the catalogue line's text (column 10).
using ReturnToCatalogue = std::function<void(int listIndex, const QString &lineText)>;

// Takes every order line whose exam is a member held in the profile grid out
// of the order (the only line is blanked instead). On the chart's order grid
// (code column 2) a line picked from the catalogue list is handed back
// through returnToCatalogue.
void RemoveProfileExamsFromOrders(const ui::FlexGrid &profileGrid, ui::FlexGrid &orderGrid, int codeColumn,
                                  const ReturnToCatalogue &returnToCatalogue = {});
void RemoveProfileExamsFromOrders(const ui::CellTable &profileRows, ui::CellTable &orderRows, int codeColumn,
                                  const ReturnToCatalogue &returnToCatalogue = {});

// What the chart's laboratory list does with a line handed back: the line
// leaves (the one at the index, or, when lines have moved since, the one with
// that text) and its text comes back at the end, unticked.
void ReturnLineToList(QListWidget &list, int listIndex, const QString &lineText);

// True, after a "Notification" box, when the exam is a member of a profile
// already chosen.
bool IsExamInChosenProfile(const QString &examCode, const ui::FlexGrid &profileGrid);
bool IsExamInChosenProfile(const QString &examCode, const ui::CellTable &profileRows);

// Takes the rows of one profile out of the profile grid.
void RemoveProfileRows(const QString &profileCode, ui::FlexGrid &profileGrid);
void RemoveProfileRows(const QString &profileCode, ui::CellTable &profileRows);
