/*
 * Lists the station's operating-room schedule requests, colours the settled ones and revokes one
 * that is still open. The constructor loads the list, so the station code must be known by then,
 * and a click on a row enables the revoke. The window first checks the state shown in the grid;
 * revokeScheduleRequest then reads the list again under a hold and writes only if the request is
 * still there and open. After a revoke or a refusal found there, the list is loaded anew.
 */
#include "discharge/transfer/frmScheduleRequestStatus.h"

#include "discharge/transfer/TransferCommon.h"
#include "patients/frmSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/WindowFrame.h"
#include "shell/Session.h"
#include "ui_frmScheduleRequestStatus.h"


using discharge::transfer::ask;
using discharge::transfer::info;

namespace {

constexpr int kColumns = 10;
// Widths are in twips. Column 0 is practically invisible and holds no field, so field n of the
// recordset stands in column n + 1.
constexpr int kWidths[kColumns] = {1, 2500, 2500, 2500, 2500, 1800, 1000, 1000, 1000, 500};

} // namespace

namespace discharge::transfer {

// Blanks and letter case do not count, so " Confirmed " is settled. Any other text, an empty state
// included, leaves the request open to a revoke.
bool scheduleRequestSettled(const QString &state)
{
    const QString s = state.trimmed().toUpper();
    return s == QLatin1String("CONFIRMED") || s == QLatin1String("REVOKED");
}

// Compares what the window relied on with a fresh reading of the list and calls the revoke
// procedure only when they agree. The outcome tells a request that has left the list from one that
// was settled meanwhile. The first two key values are matched exactly as displayed, while the last
// is trimmed on both sides, so callers pass the grid's text unchanged. Database errors are left to
// the caller.
ScheduleRevoke revokeScheduleRequest(db::Connection &conn, const QString &stationCode, const ScheduleRequestKey &key,
                                     const QString &employeeCode)
{
    // The list's positions: the revoke's values in columns 6, 7 and 9 of the
    // grid, the state in 8; the grid's column 0 holds no field.
    constexpr int kFirst = 5, kSecond = 6, kState = 7, kLast = 8;
    ScheduleRevoke outcome;
    const QString last = key.last.trimmed();
    // Two desktops revoking the same request exclude each other; the
    // operating room's confirmation is its own program's.
    const db::Hold hold = db::Hold::orScheduleRequest(key.first, last);
    // The state the window revoked on: the request on the station's list,
    // neither confirmed nor revoked. The list is read again under the hold.
    db::LoadedRecord shown;
    // These names and values must mirror what the reading below builds for an open request, or no
    // revoke would go through.
    shown.set(QStringLiteral("Listed"), true).set(QStringLiteral("Settled"), false);
    const auto read = [&](db::Connection &c) {
        db::LoadedRecord now;
        const db::Recordset listed = c.callProcedure(QStringLiteral("SCHEDULE..sp_ListORSchedule_Request"), {stationCode});
        // With fewer than nine fields there is no column for the last key value, so no row is
        // examined and the request counts as not listed.
        for (int r = 0; listed.fieldCount() > kLast && r < listed.recordCount(); ++r) {
            if (listed.displayText(r, kFirst) != key.first || listed.displayText(r, kSecond) != key.second
                || listed.displayText(r, kLast).trimmed() != last)
                continue;
            // Kept outside the record so that the window can tell the nurse which state stopped
            // the revoke.
            outcome.state = listed.displayText(r, kState);
            return now.set(QStringLiteral("Listed"), true)
                .set(QStringLiteral("Settled"), scheduleRequestSettled(outcome.state));
        }
        return now.set(QStringLiteral("Listed"), false);
    };
    // An empty result means the write was made; otherwise it carries the record as just read.
    const std::optional<db::LoadedRecord> changed = db::writeBackIfUnchanged(conn, hold, shown, read, [&] {
        db::callWrittenBack(conn, QStringLiteral("SCHEDULE..sp_Revoke_ORSchedule_Request"),
                            {key.first, key.second, employeeCode, last.toInt()});
    });
    outcome.revoked = !changed;
    // A revoke that went through implies the request was listed, so the record is asked only after
    // a refusal.
    outcome.listed = !changed || changed->value(QStringLiteral("Listed")).toBool();
    return outcome;
}

} // namespace discharge::transfer

frmScheduleRequestStatus::frmScheduleRequestStatus(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::frmScheduleRequestStatus>())
{
    ui->setupUi(this);
    // It stays where it opens: the window manager offers no moving.
    ::ui::setWindowMovable(*this, false);
    // loadList shows the frame once there are rows.
    ui->fraPendingRequest->hide();
    // The description gives way to the dates that tell the requests apart.
    ui->mshflexPending->setFreeTextColumn(QStringLiteral("Description"));
    connect(ui->mshflexPending, &ui::FlexGrid::cellClickedAt, this, [this](int row, int) {
        // Row 0 is the heading; clicking it neither selects a request nor enables the revoke.
        if (row >= 1) {
            ui->mshflexPending->setRow(row);
            ui->cmdPending_1->setEnabled(true);
            showPosition();
        }
    });
    connect(ui->cmdPending_1, &QPushButton::clicked, this, [this] { revoke(); });
    connect(ui->cmdPending_2, &QPushButton::clicked, this, &QDialog::reject);
    loadList();
}

frmScheduleRequestStatus::~frmScheduleRequestStatus() = default;

ui::FlexGrid *frmScheduleRequestStatus::list() const
{
    return ui->mshflexPending;
}

QString frmScheduleRequestStatus::recordPosition() const
{
    return ui->lblRecNum->text();
}

// The heading is not counted: with six grid rows and row 2 current, the numbers passed are 2 and
// 5.
void frmScheduleRequestStatus::showPosition()
{
    const ui::FlexGrid *g = ui->mshflexPending;
    ui->lblRecNum->setText(frmSearch::recNumText(g->row(), g->rows() - 1));
}

// Starts from a heading and one blank row, so that an empty list and a failed call look the same
// to the checks after the query.
void frmScheduleRequestStatus::loadList()
{
    ui::FlexGrid *g = ui->mshflexPending;
    g->clearGrid();
    g->setCols(kColumns);
    g->setRows(2);
    for (int c = 0; c < kColumns; ++c)
        g->setColWidthTwips(c, kWidths[c]);
    ::ui::guarded([&] {
        const db::Recordset rs =
            shell::connection().callProcedure(QStringLiteral("SCHEDULE..sp_ListORSchedule_Request"), {gStationCode});
        if (!rs.isEmpty()) {
            g->bindRecordset(rs);
            // Brings the grid back to ten columns whatever number of fields was bound, because the
            // code reads columns up to 9.
            g->setCols(kColumns);
            for (int c = 0; c < kColumns; ++c)
                g->setColWidthTwips(c, kWidths[c]);
            ui->fraPendingRequest->show();
        }
    });
    const bool empty = g->textMatrix(1, 1).isEmpty();
    // The grid is disabled only when the first cell is blank and there is no more than one row
    // below the heading.
    g->setEnabled(!(empty && g->rows() <= 2));
    if (!empty) {
        showPosition();
        colourRows();
    }
    // The revoke needs a fresh click after each load, since the earlier row may now be another
    // request.
    ui->cmdPending_1->setEnabled(false);
}

void frmScheduleRequestStatus::colourRows()
{
    ui::FlexGrid *g = ui->mshflexPending;
    for (int r = 1; r < g->rows(); ++r) {
        // The colour follows the state whatever its letter case and blanks.
        const QString state = g->textMatrix(r, 8).trimmed().toUpper();
        // In Visual Basic's byte order, with red lowest, 0x0000FF is red and 0xC00000 a dark blue.
        // Rows in any other state keep their colour.
        QColor colour;
        if (state == QLatin1String("REVOKED"))
            colour = ::ui::vbColor(0x0000FF);
        else if (state == QLatin1String("CONFIRMED"))
            colour = ::ui::vbColor(0xC00000);
        else
            continue;
        for (int c = 0; c < g->cols(); ++c)
            g->setCellForeColor(r, c, colour);
    }
}

// Answers true only when the revoke was written. The state is checked twice: in the grid, which
// may be out of date, and again under the hold.
bool frmScheduleRequestStatus::revoke()
{
    ui::FlexGrid *g = ui->mshflexPending;
    const int row = g->row();
    if (row < 1 || g->textMatrix(row, 1).isEmpty())
        return false;
    // A confirmed or revoked request is refused whatever the letter case
    // the operating room wrote its state in.
    const auto refused = [](const QString &stateText) {
        // An open state gives false without a message; a settled one is told to the nurse and
        // gives true.
        if (!discharge::transfer::scheduleRequestSettled(stateText))
            return false;
        if (stateText.trimmed().toUpper() == QLatin1String("CONFIRMED")) {
            info(QStringLiteral("Can't revoke this request! It is already been CONFIRMED."), ::ui::Icon::Exclamation);
            return true;
        }
        info(QStringLiteral("Can't revoke this request! It is already been REVOKED."), ::ui::Icon::Exclamation);
        return true;
    };
    // Spares the nurse the question when the list already shows the request as settled.
    if (refused(g->textMatrix(row, 8)))
        return false;
    if (!ask(QStringLiteral("Are you sure to revoke  this request?")))
        return false;
    discharge::transfer::ScheduleRevoke done;
    if (!::ui::guarded([&] {
        // Columns 6, 7 and 9 are the fields 5, 6 and 8 that revokeScheduleRequest matches; the two
        // sets of positions must change together.
        done = discharge::transfer::revokeScheduleRequest(
            shell::connection(), gStationCode, {g->textMatrix(row, 6), g->textMatrix(row, 7), g->textMatrix(row, 9)},
            shell::employeeCode());
    }))
        return false;
    if (!done.revoked) {
        if (!done.listed)
            info(QStringLiteral("This request is no longer on the list; nothing was revoked."), ::ui::Icon::Exclamation);
        else
            refused(done.state);
        loadList();
        return false;
    }
    info(QStringLiteral("OR Schedule request successfully revoked."), ::ui::Icon::Exclamation);
    loadList();
    return true;
}
