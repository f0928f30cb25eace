/*
 * Looks up a ward's employees through a stored procedure and lets the user pick one from a grid. A
 * search, started by Enter, the button or a direct call, hands its rows to showUsers, which
 * refills the grid before searched is emitted. From there a double-click, or Enter if switched on,
 * goes through pickRow, which emits picked. The widgets belong to the caller and are held as plain
 * pointers, so they must live as long as this object uses them.
 */
#include "shell/NurseUsers.h"

#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "shell/Session.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

namespace shell {

QList<NurseUser> searchNurseUsers(const QString &stationCode, const QString &typedText)
{
    // The station code is trimmed, but the typed text goes out untouched, so blanks around it
    // reach the procedure.
    db::Recordset rs = connection().callProcedure(QStringLiteral("STATION..spNurse_SearchNurseUsers"),
                                                  {stationCode.trimmed(), typedText});
    QList<NurseUser> users;
    users.reserve(rs.recordCount());
    // The procedure's columns are read by position, as the grid always has.
    for (; !rs.eof(); rs.moveNext())
        users.append({rs.text(0), rs.text(1), rs.text(2)});
    return users;
}

NurseUserSearch::NurseUserSearch(QLineEdit *searchBox, QAbstractButton *searchButton, QWidget *usersFrame,
                                 ui::FlexGrid *grid, QObject *parent)
    : QObject(parent), m_box(searchBox), m_frame(usersFrame), m_grid(grid)
{
    m_grid->setCols(4);
    // The fixed column is a narrow margin, narrower than a header section's
    // usual least width.
    m_grid->horizontalHeader()->setMinimumSectionSize(1);
    m_grid->setFormatString(QStringLiteral(" | Employee Code | Employee Name | Position "));
    const int widths[] = {80, 1200, 3000, 1900};
    for (int c = 0; c < 4; ++c)
        m_grid->setColWidthTwips(c, widths[c]);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);

    connect(m_box, &QLineEdit::returnPressed, this, &NurseUserSearch::search);
    connect(searchButton, &QAbstractButton::clicked, this, &NurseUserSearch::search);
    connect(m_grid, &ui::FlexGrid::cellDoubleClickedAt, this, [this](int row, int) { pickRow(row); });
    m_box->installEventFilter(this);
    m_grid->installEventFilter(this);
}

bool NurseUserSearch::search()
{
    QList<NurseUser> users;
    try {
        users = searchNurseUsers(gStationCode, m_box->text());
    } catch (const db::DbError &e) {
        // Emptied before the error box opens, so that no rows of an earlier search stand behind
        // it. Listeners then get searched(false), the same answer as for a search without a match.
        showUsers({});
        ShowErrorMessage(e);
        emit searched(false);
        return false;
    }
    showUsers(users);
    emit searched(!users.isEmpty());
    return !users.isEmpty();
}

void NurseUserSearch::showUsers(const QList<NurseUser> &users)
{
    m_frame->setVisible(true);
    m_grid->setRedraw(false);
    m_grid->resetToOneEmptyRow();
    for (const NurseUser &u : users)
        m_grid->appendLine({u.code, u.name, u.position});
    m_grid->setRedraw(true);

    const bool found = !users.isEmpty();
    m_frame->setEnabled(found);
    m_grid->setEnabled(found);
    if (found) {
        m_grid->setCurrentCell(0, NurseUserSearch::ColCode);
        // Qt gives no focus to a disabled widget, so the frame and the grid must be enabled before
        // this.
        m_grid->setFocus();
    }
}

void NurseUserSearch::pickRow(int row)
{
    // The heading row and an emptied grid hold nobody to pick.
    if (row < 1 || row >= m_grid->rows())
        return;
    const QString code = m_grid->textMatrix(row, ColCode);
    if (code.trimmed().isEmpty())
        return;
    emit picked(code, m_grid->textMatrix(row, ColName));
}

bool NurseUserSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (watched == m_box && key == Qt::Key_Down) {
        // Row 1 is the first line below the heading. With no code there the key is passed on and
        // the focus stays in the box.
        if (!m_grid->textMatrix(1, ColCode).isEmpty() && m_grid->isEnabled() && m_grid->isVisible()) {
            m_grid->setFocus();
            return true;
        }
        return false;
    }
    if (watched == m_grid && m_pickOnEnter && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        pickRow(m_grid->row());
        // The key is consumed even when pickRow finds nobody in the row.
        return true;
    }
    return false;
}

} // namespace shell
