/*
 * Supplies the two pieces the assessment windows share around their grids: a prompt for each typed
 * column, and the filling of a status list from a stored procedure. A failed call and an empty
 * result take the same path, so a caller sees only whether rows are listed.
 */
#include "assessments/AssessmentWindows.h"

#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "shell/Session.h"

namespace assessments {

QString assessmentEntryPrompt(int col)
{
    switch (col) {
    case 1:
        return QStringLiteral("Enter Department Code.");
    case 2:
        return QStringLiteral("Enter the Service Code or First letters of Service Name then Press the <Enter> Key");
    case 4:
        return QStringLiteral("Enter quantity to charge.");
    case 5:
        return QStringLiteral("Enter unit price.");
    default:
        return QString();
    }
}

bool loadStatusList(ui::FlexGrid &list, const StatusList &spec)
{
    list.setRedraw(false);
    list.clearGrid();
    list.setRows(2);
    list.setCols(spec.columns);
    db::Recordset rs;
    const bool loaded = ui::guarded([&] { rs = shell::connection().callProcedure(spec.procedure, spec.arguments); });
    const bool listed = loaded && !rs.isEmpty();
    if (!listed) {
        list.resetToOneEmptyRow();
        list.setCols(spec.columns);
        list.setEnabled(false);
    } else {
        list.bindRecordset(rs);
        // Field 8 is read below, so a result with fewer than nine fields keeps its bound text.
        // Grid row 0 holds the headings, so record 0 goes to row 1.
        for (int r = 0; r < rs.recordCount() && rs.fieldCount() >= 9; ++r) {
            rs.setPosition(r);
            list.setTextMatrix(r + 1, 9, spec.oldDateForm ? text::oldDateText(rs.dateTime(8))
                                                          : text::usDateTime(rs.dateTime(8)));
        }
        list.setEnabled(true);
        list.setRow(1);
    }
    // A width list shorter or longer than the columns is allowed; the surplus on either side is
    // ignored.
    for (int c = 0; c < spec.widths.size() && c < list.cols(); ++c)
        list.setColWidthTwips(c, spec.widths[c]);
    if (!spec.freeText.isEmpty())
        list.setFreeTextColumn(spec.freeText);
    list.setRedraw(true);
    return listed;
}

} // namespace assessments
