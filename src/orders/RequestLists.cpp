#include "orders/RequestLists.h"

#include "patients/frmFinal.h"
#include "platform/components/ActivityRequest.h"
#include "platform/db/Connection.h"
#include "platform/requests/PendingRequests.h"
#include "platform/text/OldForms.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "shell/Components.h"
#include "shell/Reports.h"
#include "shell/Session.h"
#include "shell/Settings.h"

#include <QBackingStore>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QPainter>
#include <QProgressBar>
#include <QWindow>
#include <vector>

namespace orders {

namespace {

const char *const kColumns = "Description AS [ITEM DESCRIPTION], Quantity AS QTY, RevenueID AS DEPT, "
                             "RequestDate AS [Request Date/Time], ItemID AS Code, RequestBy AS [REQUESTED BY], "
                             "ProcessDate AS [PROCESS DATE/TIME], ProcessBy AS [PROCESSED BY], "
                             "ResultDate AS [RESULT DATE/TIME], ResultBy AS [RESULT BY], Remarks";

// The same rows with their dates as the ward reads them.
db::Recordset withDateTexts(const db::Recordset &rs)
{
    db::Recordset out(rs.columnNames());
    out.reserve(rs.recordCount());
    for (int r = 0; r < rs.recordCount(); ++r) {
        QList<QVariant> row;
        for (int c = 0; c < rs.fieldCount(); ++c) {
            const QVariant v = rs.at(r, c);
            const QString name = rs.columnNames().at(c);
            if (v.isValid() && name.contains(QLatin1String("DATE/TIME"), Qt::CaseInsensitive)) {
                const QDateTime dt = db::Recordset::valueToDateTime(v);
                row.append(dt.isValid() ? QVariant(text::usDateTime(dt)) : v);
            } else {
                row.append(v);
            }
        }
        out.appendRow(row);
    }
    return out;
}

::ui::FlexGrid *grid(frmFinal &chart, const char *name)
{
    return chart.findChild<::ui::FlexGrid *>(QLatin1String(name));
}

int twips(const ::ui::FlexGrid *g)
{
    return g->width() * 15;
}

const QStringList &headings()
{
    static const QStringList h = {QString(), QStringLiteral("ITEM DESCRIPTION"), QStringLiteral("QTY"),
                                  QStringLiteral("DEPT"), QStringLiteral("REQUEST DATE/TIME"), QStringLiteral("Code"),
                                  QStringLiteral("REQUESTED BY"), QStringLiteral("PROCESS DATE/TIME"),
                                  QStringLiteral("PROCESSED BY"), QStringLiteral("RESULT DATE/TIME"),
                                  QStringLiteral("RESULT BY"), QStringLiteral("REMARKS")};
    return h;
}

// Clears a request grid to its headings and one empty row.
void prepare(::ui::FlexGrid *g, int cols, bool pendingOnly)
{
    g->clearGrid();
    g->setRows(2);
    g->setCols(cols);
    g->resetToOneEmptyRow();
    for (int c = 0; c < 12; ++c)
        g->setTextMatrix(0, c, headings().at(c));
    const int w = twips(g);
    const int widths[] = {1, 3001, w / 13, w / 13, 2001, w / 13 + (pendingOnly ? 200 : 0), w / 5,
                          pendingOnly ? 0 : 2001, pendingOnly ? 0 : w / 5, pendingOnly ? 0 : 2001,
                          pendingOnly ? 0 : w / 5, 3001};
    for (int c = 0; c < 12; ++c)
        g->setColWidthTwips(c, widths[c]);
    if (cols > 12)
        g->setColWidthTwips(12, 1000);
}

db::Recordset requests(frmFinal &chart, const QString &kind)
{
    // The component start-up created; a desktop without it (tests) reads the
    // same lists directly.
    auto *component = dynamic_cast<components::ActivityRequest *>(gActivityRequests.get());
    const QString admission = chart.box(QStringLiteral("txtId"));
    if (component) {
        // Each call hands the component the session's connection, as the
        // list's callers pass their connection with every request.
        component->InitConnection(shell::connection());
        return component->GetRequests(admission, kind);
    }
    return listRequests(shell::connection(), admission, kind);
}

void loadPending(frmFinal &chart)
{
    ::ui::FlexGrid *g = grid(chart, "mshflexProcessed_1");
    const db::Recordset rs = requests(chart, QStringLiteral("2"));
    if (rs.eof()) {
        g->setRows(2);
        g->setEnabled(false);
        return;
    }
    // Bound as the recordset comes: its headings, the widths prepared.
    QList<int> widths;
    for (int c = 0; c < g->cols(); ++c)
        widths << g->colWidthTwips(c);
    g->bindRecordset(rs);
    for (int c = 0; c < widths.size() && c < g->cols(); ++c)
        g->setColWidthTwips(c, widths[c]);
    g->setEnabled(true);
}

// Paints the widget alone into its window's surface and shows it there at
// once. A widget's own repaint() flushes every pending paint of its window:
// the chart being filled, the header just loaded, the page laid out again
// when the meter appeared, which made each step of the meter a paint of the
// whole chart. Whatever else waits is painted in the ordinary way, once the
// chart's loading returns to the event loop.
void paintAlone(QWidget &w)
{
    QWidget *window = w.window();
    QBackingStore *store = window->backingStore();
    QWindow *handle = window->windowHandle();
    if (!store || !handle || !handle->isExposed() || !w.isVisible() || store->size().isEmpty())
        return;
    const QRegion visible = w.visibleRegion();
    if (visible.isEmpty())
        return;
    const QPoint offset = w.mapTo(window, QPoint(0, 0));
    const QRegion area = visible.translated(offset) & QRect(QPoint(0, 0), store->size());
    if (area.isEmpty())
        return;
    store->beginPaint(area);
    if (QPaintDevice *device = store->paintDevice()) {
        QPainter painter(device);
        painter.setClipRegion(area);
        w.render(&painter, offset, visible, QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    store->endPaint();
    store->flush(area, handle);
}

// The meter's step: its box (the bar with its caption) painted alone, rather
// than through the bar's own repaint (see paintAlone), and no more than once
// a frame: the lines are already read when they are put in the list, so a
// list of a few dozen lines fills in well under a frame, and painting each
// of its tenths would cost more than the filling (about 20 paints, 10 ms, at
// every chart opening).
int gMeterPaintMs = 16;

void stepMeter(frmFinal &chart, QProgressBar &meter, int value, QElapsedTimer &sincePaint)
{
    if (meter.value() == value)
        return;
    const bool updates = meter.updatesEnabled();
    meter.setUpdatesEnabled(false);
    meter.setValue(value);
    meter.setUpdatesEnabled(updates);
    if (gMeterPaintMs > 0 && sincePaint.elapsed() < gMeterPaintMs)
        return;
    sincePaint.start();
    QWidget *box = meter.parentWidget();
    paintAlone(box && box != &chart ? *box : meter);
}

void fill(frmFinal &chart, ::ui::FlexGrid *g, db::Recordset rs)
{
    if (rs.eof()) {
        g->setFormatString(QStringLiteral(" |<ITEM DESCRIPTION                                     |QTY|DEPT|<DATE/TIME                     |<Code"));
        for (int c = 5; c < g->cols(); ++c)
            g->setTextMatrix(0, c, c == 5 ? QStringLiteral("Code") : QString());
        g->setRows(2);
        g->setEnabled(false);
        return;
    }
    auto *meter = chart.findChild<QProgressBar *>(QStringLiteral("ProgressBarMeter"));
    static const char *const fields[] = {"ITEM DESCRIPTION", "QTY", "DEPT", "Request Date/Time", "Code",
                                         "REQUESTED BY", "PROCESS DATE/TIME", "PROCESSED BY", "RESULT DATE/TIME",
                                         "RESULT BY", "Remarks"};
    const int count = rs.recordCount();
    // The columns are looked up once for the whole list (one the result
    // lacks is asked for by name, which reports it).
    std::vector<int> columns;
    for (const char *f : fields)
        columns.push_back(rs.columnIndex(QLatin1String(f)));
    // The first step is painted after a frame of filling: a list that fills
    // faster shows no meter steps at all.
    QElapsedTimer sincePaint;
    sincePaint.start();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        // The meter advances by tenths, painted as it goes (see stepMeter).
        if (meter)
            stepMeter(chart, *meter, (rs.position() + 1) * 10 / count * 10, sincePaint);
        QStringList cells;
        for (size_t i = 0; i < columns.size(); ++i)
            cells << (columns[i] >= 0 ? rs.text(columns[i]) : rs.text(QLatin1String(fields[i])));
        g->appendLine(cells);
    }
    g->setEnabled(true);
}

} // namespace

db::Recordset listRequests(db::Connection &conn, const QString &admission, const QString &kind)
{
    const QString k = kind.trimmed();
    QString sql;
    if (k == QLatin1String("1"))
        sql = QStringLiteral("SELECT %1 FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? AND RecordStatus = 'X' "
                             "ORDER BY RequestDate DESC, RequestID DESC");
    else if (k == QLatin1String("3"))
        sql = QStringLiteral("SELECT %1 FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? AND ResultDate IS NOT NULL "
                             "ORDER BY ResultDate DESC, RequestID DESC");
    else if (k == QLatin1String("2"))
        sql = QStringLiteral("SELECT %1, RequestNum FROM STATION..tbNurseCommunicationFile NC WHERE IDNum = ? AND ")
              + requests::pendingRequestCondition() + QStringLiteral(" ORDER BY RequestDate DESC, RequestID DESC");
    else
        return db::Recordset();
    return withDateTexts(conn.open(sql.arg(QLatin1String(kColumns)), {admission.trimmed()}));
}

void registerRequestKinds()
{
    for (const char *kind : {"1", "2", "3"})
        components::ActivityRequest::registerKind(
            QLatin1String(kind), [k = QString::fromLatin1(kind)](db::Connection &conn, const QString &admission) {
                return listRequests(conn, admission, k);
            });
}

bool Get_CanPenProc(frmFinal &chart)
{
    try {
        prepare(grid(chart, "mshflexProcessed_0"), 12, false);
        prepare(grid(chart, "mshflexProcessed_1"), 13, false);
        prepare(grid(chart, "mshflexProcessed_2"), 12, false);
        loadPending(chart);
        fill(chart, grid(chart, "mshflexProcessed_0"), requests(chart, QStringLiteral("1")));
        fill(chart, grid(chart, "mshflexProcessed_2"), requests(chart, QStringLiteral("3")));

        ::ui::FlexGrid *list = grid(chart, "mshflexList");
        list->clearGrid();
        list->setRows(2);
        list->setCols(12);
        const db::Recordset rs = shell::connection().callProcedure(
            QStringLiteral("STATION..sp_Nurse_Clinical_AssessmentStatus"), {chart.box(QStringLiteral("txtId"))});
        list->bindRecordset(rs);
        if (list->cols() < 12)
            list->setCols(12);
        const int widths[] = {1, 0, 0, 1000, 0, gIsShowAmount ? 3000 : 0, 0, 0, 2500, 1000, 0, 1000};
        for (int c = 0; c < 12; ++c)
            list->setColWidthTwips(c, widths[c]);
        QLineEdit *message = chart.findChild<QLineEdit *>(QStringLiteral("txtMessage"));
        if (rs.isEmpty()) {
            if (message)
                message->show();
        } else {
            if (message)
                message->hide();
            list->setRow(1);
        }
        return true;
    } catch (const std::exception &e) {
        if (const auto *dbe = dynamic_cast<const db::DbError *>(&e))
            ShowErrorMessage(*dbe);
        else
            ShowErrorMessage(e);
        return false;
    }
}

void setMeterPaintInterval(int ms)
{
    gMeterPaintMs = ms;
}

void Reload_PendingRequests(frmFinal &chart)
{
    prepare(grid(chart, "mshflexProcessed_1"), 13, true);
    loadPending(chart);
}

void printPendingRequests(bool allStations)
{
    ::ui::guarded([&] {
        OpenCrystalReport(reportTemplatePath(QStringLiteral("List_Of_All_PendingRequest_ByAll_Station.Rpt")),
                          {allStations ? QString() : gStationCode});
        ShowCrystalReport(false,
                          allStations ? QStringLiteral("List of All Pending Requests By All Station")
                                      : QStringLiteral("List of All Pending Requests By Station"),
                          false, false);
    });
}

} // namespace orders
