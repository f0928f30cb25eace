/*
 * Turns an admission's laboratory records into a table of examinations by day. A first procedure
 * gives the number of day columns and the start day, a second the results; the grid is then laid
 * out, filled in one pass over the records, and finally stripped of day columns without content.
 * The caller sets AdmissionNumber before loading. Records are joined only with the one just before
 * them, so the procedure's order decides which share a row.
 */
#include "results/clsLaboratoryTabularFormat.h"

#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "shell/Session.h"

#include <QLocale>
#include <QPalette>

namespace {

const QString kDayFormat = QStringLiteral("MM/dd/yy");

QString dayText(const QDateTime &dt)
{
    // The C locale keeps the text independent of the user's settings; headers and result dates are
    // compared as text, so both have to come from this format.
    return dt.isValid() ? QLocale::c().toString(dt.date(), kDayFormat) : QString();
}

} // namespace

clsLaboratoryTabularFormat &labTabularFormat()
{
    // Callers share one object, so AdmissionNumber keeps its last value until it is set again.
    if (!gLabTabularFormat)
        gLabTabularFormat = std::make_unique<clsLaboratoryTabularFormat>();
    return *gLabTabularFormat;
}

void clsLaboratoryTabularFormat::Load_Results(ui::FlexGrid &grid)
{
    Load_Results(grid, shell::connection());
}

void clsLaboratoryTabularFormat::Load_Results(ui::FlexGrid &grid, db::Connection &conn)
{
    const QString admission = AdmissionNumber.trimmed();
    int maxcol = 0;
    QDateTime startDate;
    {
        const db::Recordset rs = conn.callProcedure(QStringLiteral("STATION..sp_Nurse_GetPatient_LabResult_MaxCol"), {admission});
        if (!rs.eof()) {
            // A missing row or a negative count gives no day columns.
            maxcol = int(qMax<qint64>(0, rs.integer(QStringLiteral("maxcol"))));
            startDate = rs.dateTime(QStringLiteral("StartDate"));
        }
    }
    // Both procedures run before the grid is touched, so a database error from either leaves the
    // old table in place and redrawing on.
    db::Recordset rs = conn.callProcedure(QStringLiteral("STATION..sp_Nurse_GetPatient_LabResult_NormalValues"), {admission});
    // Two leading columns and the code column are added to the days: with maxcol 5 there are 8
    // columns, days in 2 to 6 and the code in 7.
    const int cols = maxcol + 3;
    const int last = cols - 1;

    grid.setRedraw(false);
    grid.setRows(2);
    grid.clearGrid();
    grid.resetToOneEmptyRow();
    grid.setCols(cols);
    grid.setColWidthTwips(0, 3500);
    grid.setColWidthTwips(1, 2000);
    grid.setColWidthTwips(last, 0);

    if (rs.isEmpty()) {
        grid.setRows(3);
    } else {
        for (int c = 2; c < last; ++c)
            grid.setColWidthTwips(c, 800);
        // The day headers, each the day after the one before; a start date
        // that reads "01/01/00" (the empty date) leaves them empty.
        if (dayText(startDate) != QLatin1String("01/01/00") && startDate.isValid()) {
            QDate day = startDate.date();
            for (int c = 2; c < last; ++c) {
                grid.setTextMatrix(0, c, QLocale::c().toString(day, kDayFormat));
                day = day.addDays(1);
            }
        }
        grid.setTextMatrix(0, 0, QStringLiteral("             EXAMINATION"));
        grid.setTextMatrix(0, 1, QStringLiteral("NORMAL VALUES"));

        // The grid always ends with one empty spare row while it fills.
        QString currentSection;
        bool headingWritten = false;
        bool havePrevious = false;
        QString previousExam;
        rs.moveFirst();
        currentSection = rs.text(QStringLiteral("Section")).trimmed();
        // Computed at each call, because the last row moves whenever a row is added.
        const auto spare = [&grid] { return grid.rows() - 1; };
        // Finds the day column by its header text. With join set, a cell holding "5.1" that
        // receives "5.4" becomes "5.1, 5.4"; otherwise the result replaces the cell.
        const auto writeResult = [&](int row, const QString &date, const QString &result, bool join) {
            for (int c = 2; c < last; ++c) {
                if (grid.textMatrix(0, c) != date)
                    continue;
                const QString cell = grid.textMatrix(row, c);
                if (join && !cell.isEmpty())
                    grid.setTextMatrix(row, c, cell.trimmed() + QStringLiteral(", ") + result);
                else
                    grid.setTextMatrix(row, c, result);
            }
        };
        for (; !rs.eof(); rs.moveNext()) {
            const QString section = rs.text(QStringLiteral("Section")).trimmed();
            if (section != currentSection) {
                currentSection = section;
                headingWritten = false;
                // Forgetting the previous examination gives one of the same name in the new
                // section its own row.
                havePrevious = false;
            }
            if (!headingWritten) {
                // The heading uses up the spare row, so a new one is added at once.
                grid.setTextMatrix(spare(), 0, currentSection);
                grid.setRows(grid.rows() + 1);
                headingWritten = true;
            }
            QPalette palette = grid.palette();
            palette.setColor(QPalette::Base, ui::vbColor(kResultBackColor));
            grid.setPalette(palette);
            const QString exam = rs.text(QStringLiteral("Exam"));
            const QString date = dayText(rs.dateTime(QStringLiteral("Resultdate")));
            const QString result = rs.text(QStringLiteral("result")).trimmed();
            if (havePrevious && exam == previousExam) {
                // The examination's row is the one above the spare: after a heading in row 1 and
                // an examination in row 2 the spare is row 3, and the next result of that
                // examination goes to row 2.
                const int row = spare() - 1;
                grid.setTextMatrix(row, 0, QLatin1Char(' ') + exam);
                grid.setTextMatrix(row, 1, rs.text(QStringLiteral("NormalValue")).trimmed());
                writeResult(row, date, result, true);
            } else {
                const int row = spare();
                grid.setTextMatrix(row, 0, QLatin1Char(' ') + exam);
                grid.setTextMatrix(row, 1, rs.text(QStringLiteral("NormalValue")));
                grid.setTextMatrix(row, last, rs.text(QStringLiteral("LabExamID")));
                writeResult(row, date, result, false);
                grid.setRows(grid.rows() + 1);
                previousExam = exam;
                havePrevious = true;
            }
        }
        // Drops the spare row left after the last record.
        grid.setRows(grid.rows() - 1);
    }

    // Day columns without any content are hidden.
    for (int c = 2; c < cols; ++c) {
        bool any = false;
        // Starts below the headers, so a date alone does not keep a column visible. The code
        // column has width 0 already and stays hidden either way.
        for (int r = 1; r < grid.rows() && !any; ++r)
            any = !grid.textMatrix(r, c).isEmpty();
        if (!any)
            grid.setColWidthTwips(c, 0);
    }
    grid.setRedraw(true);
}
