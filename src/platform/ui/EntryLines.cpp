/*
 * Helpers for windows that edit lines in a grid whose row 0 is the heading, so lines count from 1.
 * Before a delete, a window can pass the result of rowHasEntry and the text of deleteQuestion to
 * confirmLineDelete. After a yes it calls removeOrEmptyLine, then renumberLines to close the gap
 * in the numbers. No state is kept between calls.
 */
#include "platform/ui/EntryLines.h"

#include "platform/ui/CellTable.h"
#include "platform/ui/MessageBox.h"

namespace ui {

bool confirmLineDelete(bool hasEntry, const QString &question)
{
    if (!hasEntry) {
        msgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), Buttons::Ok, Icon::Information,
               QStringLiteral("Notification"));
        return false;
    }
    return msgBox(question, Buttons::YesNo, Icon::Question, QStringLiteral("Confirmation")) == Answer::Yes;
}

QString deleteQuestion(const QString &description)
{
    return QStringLiteral("Are you sure to delete ") + description + QStringLiteral("?");
}

bool rowHasEntry(const CellTable &cells, int row)
{
    for (int c = 1; c < cells.cols(); ++c)
        if (!cells.cell(row, c).trimmed().isEmpty())
            return true;
    return false;
}

bool removeOrEmptyLine(CellTable &cells, int row, int columns)
{
    // rows() counts the heading too: 3 means two lines, so one can go, while 2 means the last
    // line, which is only emptied.
    if (cells.rows() > 2) {
        cells.removeRow(row);
        return true;
    }
    for (int c = 1; c < columns; ++c)
        cells.setCell(1, c, QString());
    return false;
}

void renumberLines(CellTable &cells, int column)
{
    for (int r = 1; r <= cells.lastRow(); ++r)
        cells.setCell(r, column, QString::number(r));
}

bool sameCode(const QString &a, const QString &b)
{
    const QString x = a.trimmed();
    return !x.isEmpty() && x.compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace ui
