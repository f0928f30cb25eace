/*
 * Runs the ordering side of the patient chart: ticks in the exam lists, the section buttons, the
 * orders grid, the request lists and the ward reports. One OrderEntry belongs to each chart; it is
 * created and wired on the first call of of(), and Initialize then lays out the grids and fills
 * the lists. A ticked exam passes the rights, clearance, billing, duplicate and price checks and
 * the remarks before it becomes a row of the orders grid, and that row remembers its list line so
 * that removing it can untick the line. Ticks made by code are done with the list's signals
 * blocked, because a change of tick is handled as the user's click.
 */
#include "orders/OrderEntry.h"

#include "orders/CatalogLines.h"
#include "orders/ExamListMeasures.h"
#include "orders/OrderEntryBoxes.h"
#include "orders/OrderRow.h"
#include "orders/RequestLists.h"
#include "orders/SectionWindows.h"
#include "orders/WardReports.h"
#include "patients/ChartTargets.h"
#include "patients/PatientContext.h"
#include "patients/frmFinal.h"
#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/TickList.h"
#include "rules/AccountChecks.h"
#include "rules/ExamChecks.h"
#include "rules/LabRules.h"
#include "rules/Mailboxes.h"
#include "rules/RateLookups.h"
#include "rules/SaveGates.h"
#include "rules/frmRemarks.h"
#include "shell/CommonBoxes.h"
#include "shell/Reports.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/UserRights.h"
#include "shell/clsParameters.h"
#include "shell/frmSupervisorAccessCode.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

// The pictures are compiled into the static library; register them before
// the first use (outside any namespace, as the resource system requires).
static void ensurePictures()
{
    // A local static is initialised once, so later calls cost nothing and the resource is
    // registered a single time.
    static const bool done = [] {
        Q_INIT_RESOURCE(order_pictures);
        return true;
    }();
    Q_UNUSED(done);
}

namespace orders {

using namespace entry;

namespace {

const QString kMessage = QStringLiteral("Message");

// Item data of a list line.
constexpr int kDeptRole = Qt::UserRole;
constexpr int kSectionRole = Qt::UserRole + 1;
constexpr int kCodeRole = Qt::UserRole + 2;
// The name becomes the description of the order row, while the line's displayed text is what finds
// the line again when it must be unticked.
constexpr int kNameRole = Qt::UserRole + 3;
// The catalogue reading (CatalogueReading::id) whose lines a list holds.
constexpr char kListReading[] = "catalogueReading";

void exclaim(const QString &text, const QString &title = kNotification)
{
    ::ui::msgBox(text, ::ui::Buttons::Ok, ::ui::Icon::Exclamation, title);
}

// The three lists of common exams and what differs between them.
struct ExamList {
    const char *list;
    const char *dept;
    const char *word;       // "Laboratory", "Xray", "Ultrasound"
    bool (components::AdmissionRecord::*okey)() const;
};

const ExamList kExamLists[] = {
    {"lstListLaboratory", "LB", "Laboratory", &components::AdmissionRecord::OkeyLab},
    {"lstListXray", "XR", "Xray", &components::AdmissionRecord::OkeyXray},
    {"lstListUltra", "US", "Ultrasound", &components::AdmissionRecord::OkeyUltra},
};

// The match is exact, and a department outside the three gives null, on which the callers stop
// without a message.
const ExamList *examListByDept(const QString &dept)
{
    for (const ExamList &l : kExamLists)
        if (dept == QLatin1String(l.dept))
            return &l;
    return nullptr;
}

// The sections known by code on the other-departments list.
struct OtherSection {
    const char *code;
    const char *name;        // as the cleared message names it
    const char *window;      // pick-list, or "" for the request entry
    const char *caption;     // frmRequest's caption, or "" for the line's name
    const char *charges;     // "( ... Charges ) by the ..." middle part
    bool creditCollection;   // refers to Credit & Collection
};

// A row with a window is checked by sectionOkey and opens a pick-list; MI and WC have none and are
// checked by a query of the patient's flags. NE needs no charges text because its list opens
// before the cash-basis check.
const OtherSection kOtherSections[] = {
    {"PT", "Physical Therapy", "frmPTFile", "", "Physical Therapy", false},
    {"CT", "CT-Scan ", "frmCTfile", "", "CT Scan", false},
    {"PA", "Pulmonary", "frmRTfile", "", "Pulmonary/RTS", false},
    {"AU", "Audiometry", "frmAudio", "", "Audiometry", true},
    {"NU", "Nuclear Medicine", "frmNuclear", "", "Nuclear Medicine", false},
    {"NE", "Neurology", "frmNeuRoExams", "", "", false},
    {"HS", "Heart Station", "frmHeart", "", "Heart Station/Cardio", false},
    {"MI", "MAGNETIC RESONANCE IMAGING", "", "MRI Request Entry", "MRI", true},
    {"WC", "CENTRE FOR WOMEN", "", "Centre for Women Request Entry", "Center For Women", true},
};

// Null means the section is not in the table. otherSectionClicked then asks the database about the
// cash basis and uses the line's own name as the caption.
const OtherSection *otherSection(const QString &code)
{
    for (const OtherSection &s : kOtherSections)
        if (code == QLatin1String(s.code))
            return &s;
    return nullptr;
}

// Asked for sections that have a pick-list. A code without a check of its own passes, so a new
// section added to the table with a window is let through until it gets a branch here.
bool sectionOkey(const components::AdmissionRecord &a, const QString &code)
{
    if (code == QLatin1String("PT"))
        return a.OkeyPT();
    if (code == QLatin1String("CT"))
        return a.OkeyCT();
    if (code == QLatin1String("PA"))
        return a.OkeyRTS();
    if (code == QLatin1String("AU"))
        return a.OkeyAU();
    if (code == QLatin1String("NU"))
        return a.OkeyNU();
    if (code == QLatin1String("HS"))
        return a.OkeyHS();
    return true;
}

const QString kCashBasis = QStringLiteral("The patient's account has been placed under cash basis ");
const QString kAdviseBilling =
    QStringLiteral("Please advise the patient/watcher to see the Billing staff immediately for further instructions.");
const QString kReferCredit = QStringLiteral("Please refer to Credit & Collection Department for further instructions.");
const QString kClosed = QStringLiteral("The patient's account has already been closed . ")
                        + QStringLiteral("If you have charges to make, notify the Billing staff")
                        + QStringLiteral(" immediately for further instructions.");

QString clearedMessage(const QString &firstPart)
{
    return firstPart + QStringLiteral("If you have requests to make, notify the Billing staff")
           + QStringLiteral(" immediately for further instructions.");
}

// The ten report pictures, by key (resources/reports, compiled in).
QPixmap reportPicture(const char *key)
{
    ensurePictures();
    return QPixmap(QStringLiteral(":/reports/") + QLatin1String(key) + QStringLiteral(".png"));
}

// The result has the size of the lower picture. Without a lower picture it is null, and without an
// upper one the lower picture is returned unchanged, since drawing a null pixmap does nothing.
QPixmap overlay(const char *under, const char *over)
{
    QPixmap base = reportPicture(under);
    if (base.isNull())
        return base;
    QPainter painter(&base);
    painter.drawPixmap(0, 0, reportPicture(over));
    return base;
}

} // namespace

// ----------------------------------------------------------------- set-up

OrderEntry::OrderEntry(frmFinal &chart) : QObject(&chart), m_chart(chart)
{
    // of() finds the existing object by this name, so the two strings must stay the same;
    // otherwise each call would create and wire another one.
    setObjectName(QStringLiteral("orderEntry"));
}

// Gives the chart's single OrderEntry. The signals are connected only when the object is created,
// which keeps one click from being handled twice.
OrderEntry &OrderEntry::of(frmFinal &chart)
{
    if (auto *existing = chart.findChild<OrderEntry *>(QStringLiteral("orderEntry"), Qt::FindDirectChildrenOnly))
        return *existing;
    // The constructor makes the chart its parent, so the chart deletes it and callers must not.
    auto *entry = new OrderEntry(chart);
    entry->wire();
    return *entry;
}

QString OrderEntry::box(const char *name) const
{
    return m_chart.box(QLatin1String(name));
}

::ui::FlexGrid *OrderEntry::grid(const char *name) const
{
    return m_chart.findChild<::ui::FlexGrid *>(QLatin1String(name));
}

// The chart's own lists come first, then the lists of the pick-list windows when that hook is set.
// The result may be null, and untickLine relies on being able to pass that by.
QListWidget *OrderEntry::listByName(const QString &listName) const
{
    if (auto *own = m_chart.findChild<QListWidget *>(listName))
        return own;
    if (gSectionWindows.pickList)
        return gSectionWindows.pickList(listName);
    return nullptr;
}

void OrderEntry::wire()
{
    // Every handler reports a database error with the common error box.
    auto guarded = [](auto fn) {
        // The handler is captured by value, because the returned function outlives this call.
        return [fn] {
            ::ui::guarded([&] {
                fn();
            });
        };
    };
    for (const char *name : {"lstListLaboratory", "lstListXray", "lstListUltra", "lstListOthers"}) {
        QListWidget *list = m_chart.findChild<QListWidget *>(QLatin1String(name));
        if (!list)
            continue;
        list->setSortingEnabled(true);
        showExamLines(list, QLatin1String(name) == QLatin1String("lstListOthers") ? ExamLinesDelegate::Layout::Section
                                                                                  : ExamLinesDelegate::Layout::Exam);
        // itemChanged comes for any change to a line, including a tick set by code. Code that
        // ticks or unticks therefore blocks the list's signals first, or it would land in
        // listClicked.
        connect(list, &QListWidget::itemChanged, this, [this, list, guarded](QListWidgetItem *item) {
            guarded([&] { listClicked(list, item); })();
        });
        ::ui::tickOnClick(list);
    }
    const struct {
        const char *button;
        const char *dept;
    } buttons[] = {{"cmdLabMore", "LB"}, {"cmdXrayMore", "XR"}, {"cmdUltraMore", "US"}};
    for (const auto &b : buttons)
        if (auto *button = m_chart.findChild<QAbstractButton *>(QLatin1String(b.button)))
            connect(button, &QAbstractButton::clicked, this,
                    [this, guarded, d = QLatin1String(b.dept)] { guarded([&] { sectionButtonClicked(d); })(); });
    if (::ui::FlexGrid *orders = grid("mshflexOrders"))
        connect(orders, &::ui::FlexGrid::cellDoubleClickedAt, this, [this](int row, int) {
            // Row 0 is the heading, so a double click there must not remove anything.
            if (row > 0)
                removeCurrentOrder();
        });
    if (auto *del = m_chart.findChild<QAbstractButton *>(QStringLiteral("cmdDelete")))
        connect(del, &QAbstractButton::clicked, this, [this] { removeCurrentOrder(); });
    // The number is captured because the three lists share one handler: list 1 revokes, the others
    // only refresh. The temporary name given to grid() lives until that call has returned.
    for (int i = 0; i < 3; ++i)
        if (::ui::FlexGrid *g = grid(QStringLiteral("mshflexProcessed_%1").arg(i).toLatin1().constData()))
            connect(g, &::ui::FlexGrid::cellDoubleClickedAt, this, [this, i](int row, int) {
                if (row > 0)
                    requestListDoubleClicked(i);
            });
    if (::ui::FlexGrid *reports = grid("mshflexReports"))
        connect(reports, &::ui::FlexGrid::cellDoubleClickedAt, this, [this](int row, int) {
            if (row > 0)
                reportDoubleClicked();
        });
    if (auto *refresh = m_chart.findChild<QAbstractButton *>(QStringLiteral("cmdView_0")))
        connect(refresh, &QAbstractButton::clicked, this, [this] { orders::Get_CanPenProc(m_chart); });
    if (auto *exit = m_chart.findChild<QAbstractButton *>(QStringLiteral("cmdView_1")))
        connect(exit, &QAbstractButton::clicked, this, [this] { m_chart.cmdExit_Click(); });
    for (int i = 0; i < 2; ++i)
        if (auto *img = m_chart.findChild<QAbstractButton *>(QStringLiteral("imgPendingRequest_%1").arg(i))) {
            img->setIcon(QIcon(reportPicture(i == 0 ? "Orders" : "Document")));
            img->setIconSize(QSize(24, 24));
            connect(img, &QAbstractButton::clicked, this, [i] { printPendingRequests(i == 1); });
        }
    // The profile grid is working storage for the members of chosen profiles. It is hidden but
    // must exist, since the exam checks read and change it.
    if (::ui::FlexGrid *profile = grid("mshflexProfileList"))
        profile->hide();
    // Orders and ticks belong to the patient on the chart, so they are dropped before another one
    // can inherit them.
    connect(&m_chart, &frmFinal::patientLeaving, this, [this] { forgetEntries(); });
}

// ------------------------------------------------------------------ reset

void OrderEntry::Initialize()
{
    // Wraps only the steps that have no handling of their own here. loadLists stands outside it
    // because it catches a failed change mark, window or catalogue itself and carries on with the
    // next list.
    auto quietly = [](auto fn) {
        try {
            fn();
        } catch (...) {
            // The reset goes on with its next step whatever fails.
        }
    };
    quietly([&] { loadReportList(); });
    // The same starting values are set in forgetEntries; a change to one place belongs in the
    // other too.
    gSpecimenCode = QStringLiteral("0");
    gTransplantId = QStringLiteral("0");
    gDialysisId = QStringLiteral("0");
    quietly([&] { layOutOrderGrid(); });
    quietly([&] { layOutProfileGrid(); });
    gMsgSameExamRequested = QStringLiteral("The same exam had been requested at...");
    gMsgExamPending = QStringLiteral("   and it is pending.");
    loadLists();
}

void OrderEntry::loadReportList()
{
    ::ui::FlexGrid *g = grid("mshflexReports");
    if (!g)
        return;
    g->clearGrid();
    g->setCols(4);
    g->setRows(2);
    g->resetToOneEmptyRow();
    // The fields land in columns 1 to 3: the report type, kept at width 0 for reportDoubleClicked,
    // an empty field that makes room for the picture, and the name.
    const db::Recordset rs = shell::connection().open(
        QStringLiteral("Select ReportType,'',ReportName [Report Name] From STATION..tbNurse_ReportList Where RecordStatus=1 "
                       "Order By ReportName"));
    if (!rs.isEmpty()) {
        g->bindRecordset(rs);
        g->setEnabled(true);
    } else {
        g->setTextMatrix(0, 1, QString());
        g->setTextMatrix(0, 3, QStringLiteral("Report Name"));
        // The one row left is only a blank filler. reportDoubleClicked tests this state, so a
        // double click on the filler prints nothing.
        g->setEnabled(false);
    }
    g->setTextMatrix(0, 2, QString());
    const int widths[] = {0, 0, 350, 4800};
    for (int c = 0; c < 4; ++c)
        g->setColWidthTwips(c, widths[c]);
    if (rs.isEmpty())
        return;
    g->setIconSize(QSize(16, 16));
    for (int r = 1; r < g->rows(); ++r) {
        g->setRowHeightTwips(r, 280);
        QPixmap picture;
        // The picture follows the row's place in the order of names, not the report type. A report
        // whose name sorts between two others takes the picture of that place and moves the later
        // ones on by one; from row 10 on there is none.
        switch (r) {
        case 1: picture = reportPicture("Census"); break;
        case 2: picture = reportPicture("Diet"); break;
        case 3: picture = overlay("Home", "Run"); break;
        case 4: picture = overlay("Document", "Cash"); break;
        case 5: picture = reportPicture("Cash"); break;
        case 6: picture = reportPicture("Medicine"); break;
        case 7: picture = reportPicture("Orders"); break;
        case 8: picture = reportPicture("Supplies"); break;
        case 9: picture = reportPicture("Notice"); break;
        default: break;
        }
        // The grid counts its heading as row 0 while the table items do not, so grid row 1 is item
        // row 0.
        if (QTableWidgetItem *item = g->item(r - 1, 2)) {
            item->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
            // Rows 1 to 9 keep their number and later rows get 0, in step with the pictures above.
            item->setData(Qt::UserRole, r <= 9 ? r : 0);
        }
    }
}

void OrderEntry::layOutOrderGrid()
{
    ::ui::FlexGrid *g = grid("mshflexOrders");
    g->clearGrid();
    // Drawing stays off until the last width is set, so the columns are not seen jumping; it must
    // be switched on again at the end.
    g->setRedraw(false);
    g->setRows(2);
    g->setCols(kOrderCols);
    g->resetToOneEmptyRow();
    // The order of these titles fixes the column numbers used elsewhere: DEPT is 1, CODE 2,
    // REMARKS 8, LIST 9, STRING 10 and INDEX 11. A title put in between would shift the numbers
    // that the duplicate check and the removal read.
    g->setFormatString(QStringLiteral(" |<DEPT|<CODE|<DESCRIPTION") + QString(38, QLatin1Char(' '))
                       + QStringLiteral("|QTY|<AMOUNT|<SECTION|STAT|<REMARKS|LIST|STRING|INDEX|SPECIMEN|TRANSPLANT|DIALYSIS"));
    // The widths follow the width the grid was laid out for, not the size
    // it has now: the first reset runs before the chart is shown, the later
    // ones on a grid the layout has widened, and each must give the same
    // columns. REMARKS gives way when they do not all fit, so that it stays
    // in view.
    const int w = kOrderGridTwips;
    g->setFreeTextColumn(8);
    // A thirteenth of the layout width plus 500 twips: a width of 13000 would give 1000 + 500 =
    // 1500.
    const int narrow = int(qRound(w / 13.0)) + 500;
    g->setColWidthTwips(0, 1);
    // Built on the width of column 0, which therefore has to be set first.
    g->setColWidthTwips(3, g->colWidthTwips(0) + 4000);
    for (int c : {1, 2, 4})
        g->setColWidthTwips(c, narrow);
    // Loaded before gIsShowAmount is read, so the next line goes by the settings as they are at
    // this reset.
    LoadSettings(true);
    // Width 0 only hides the amount. The order row is still given one, and an exam without a price
    // is refused whether or not the column shows.
    g->setColWidthTwips(5, gIsShowAmount ? narrow : 0);
    g->setColWidthTwips(6, narrow);
    g->setColWidthTwips(7, narrow);
    g->setColWidthTwips(8, int(qRound(w / 13.0)) + 3000);
    // The hidden columns carry what the user need not see, among it the list, text and index with
    // which removeCurrentOrder finds the line to untick.
    for (int c = 9; c < kOrderCols; ++c)
        g->setColWidthTwips(c, 0);
    g->setRedraw(true);
}

// Leaves the grid with one blank row and these columns: exam code and name, then the code and name
// of the profile the exam belongs to.
void OrderEntry::layOutProfileGrid()
{
    ::ui::FlexGrid *g = grid("mshflexProfileList");
    g->clearGrid();
    g->setRows(2);
    g->setCols(5);
    g->resetToOneEmptyRow();
    g->setFormatString(QStringLiteral(" |<ExamID|<ExamName") + QString(25, QLatin1Char(' ')) + QStringLiteral("|<ProfileID|<ProfileName")
                       + QString(22, QLatin1Char(' ')));
    const int widths[] = {1, 700, 2000, 700, 2000};
    for (int c = 0; c < 5; ++c)
        g->setColWidthTwips(c, widths[c]);
}

// Brings every list that exists to an unticked state with the current catalogue. A list that
// already holds the lines of this reading is only cleaned, others are emptied and filled again,
// and a failure with one list does not stop the rest.
void OrderEntry::loadLists()
{
    db::Connection &conn = shell::connection();
    // One mark for the round: a catalogue kept from a reading before it is
    // taken again when anything changed since (another desktop's commit
    // too), as the reset read every catalogue afresh.
    db::Connection::ChangeMark mark;
    try {
        mark = conn.changeMark();
    } catch (...) {
        // Unknown: every catalogue is read.
    }
    // The pick-lists' windows exist only once their subsystem is in; until
    // then their catalogues are not read.
    for (const CatalogueInfo &c : catalogues()) {
        QListWidget *list = m_chart.findChild<QListWidget *>(QLatin1String(c.listName));
        if (!list && gSectionWindows.pickList) {
            // A window that cannot be opened counts as a missing list, so the remaining catalogues
            // are still loaded.
            try {
                list = gSectionWindows.pickList(QLatin1String(c.listName));
            } catch (...) {
                list = nullptr;
            }
        }
        if (!list)
            continue;
        keepLineMeasures(list);
        CatalogueReading reading;
        try {
            reading = readCatalogue(conn, c, mark);
        } catch (...) {
            // A catalogue that cannot be read leaves its list empty.
        }
        // Clearing ticks below would otherwise reach listClicked, which takes an unticked exam as
        // a wish to remove its order.
        const QSignalBlocker block(list);
        // A pick-list window outlives the chart: when it holds this very
        // reading's lines, the reset leaves it as a refill would, every line
        // there, none ticked, none current, at the top.
        if (reading.lines && list->property(kListReading).toULongLong() == reading.id
            && list->count() == reading.lines->size()) {
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->checkState() != Qt::Unchecked)
                    list->item(i)->setCheckState(Qt::Unchecked);
            list->setCurrentItem(nullptr);
            list->clearSelection();
            list->scrollToTop();
            list->horizontalScrollBar()->setValue(0);
            continue;
        }
        list->clear();
        // The mark is dropped before the list is filled. A list left empty by a failed reading
        // then has no reading to match, as a property that is not set reads as 0, and is filled at
        // the next reset.
        list->setProperty(kListReading, QVariant());
        if (!reading.lines)
            continue;
        // The lines come in the list's order, so they are appended rather
        // than each sought its place among the others.
        list->setSortingEnabled(false);
        // Each line gets its text, tick and data while it belongs to no list yet, so none of these
        // settings counts as a change of the list.
        for (const CatalogueLine &line : *reading.lines) {
            auto *item = new QListWidgetItem;
            item->setText(line.text);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            item->setData(kDeptRole, line.department);
            item->setData(kSectionRole, line.section);
            item->setData(kCodeRole, line.code);
            item->setData(kNameRole, line.name);
            list->addItem(item);
        }
        list->setSortingEnabled(true);
        // Set last, once all lines are in, so the mark stands for a complete list.
        list->setProperty(kListReading, QVariant::fromValue<qulonglong>(reading.id));
    }
}

// Clears what was entered for the patient without reading the catalogues again: the lines in the
// lists stay, only their ticks, the order rows and the remembered exam go.
void OrderEntry::forgetEntries()
{
    gSpecimenCode = QStringLiteral("0");
    gTransplantId = QStringLiteral("0");
    gDialysisId = QStringLiteral("0");
    m_currentExamCode.clear();
    m_clickedLine.clear();
    m_orderFound = false;
    // An empty orders grid already has the right layout, so it is left alone.
    if (::ui::FlexGrid *orders = grid("mshflexOrders"); orders && !orders->isEmptyGrid())
        layOutOrderGrid();
    layOutProfileGrid();
    for (const CatalogueInfo &c : catalogues()) {
        QListWidget *list = m_chart.findChild<QListWidget *>(QLatin1String(c.listName));
        if (!list && gSectionWindows.loadedPickList)
            list = gSectionWindows.loadedPickList(QLatin1String(c.listName));
        if (!list)
            continue;
        // Without the block each cleared tick would run the whole click handling, with its rights
        // and billing checks and messages, while the patient is leaving.
        const QSignalBlocker block(list);
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() != Qt::Unchecked)
                list->item(i)->setCheckState(Qt::Unchecked);
    }
}

// -------------------------------------------------------------- list ticks

void OrderEntry::untick(QListWidget *list, QListWidgetItem *item)
{
    // Both may be null, so callers can pass on the result of a search that found nothing.
    if (!list || !item)
        return;
    // Stops only the signals of the list widget. Its model still tells the view, so the line is
    // drawn unticked while listClicked does not run.
    const QSignalBlocker block(list);
    item->setCheckState(Qt::Unchecked);
}

void OrderEntry::untickLine(const QString &listName, int index, const QString &text)
{
    QListWidget *list = listByName(listName);
    if (!list)
        return;
    QListWidgetItem *item = index >= 0 && index < list->count() ? list->item(index) : nullptr;
    if (!item || item->text() != text) {
        const auto found = list->findItems(text, Qt::MatchExactly);
        item = found.isEmpty() ? nullptr : found.first();
    }
    untick(list, item);
}

// Runs after the tick has changed, so the item's state is already what the user wants. The others
// list holds sections rather than exams and has its own handling.
void OrderEntry::listClicked(QListWidget *list, QListWidgetItem *item)
{
    if (!list || !item)
        return;
    const bool ticked = item->checkState() == Qt::Checked;
    if (list->objectName() == QLatin1String("lstListOthers"))
        otherSectionClicked(list, item, ticked);
    else
        examListClicked(list, item, ticked);
}

// Looks for m_currentExamCode and leaves the answer in m_orderFound, so the code must be set
// before the call. Only the code is compared, whatever the department of the row.
void OrderEntry::CheckDuplicateOrder()
{
    m_orderFound = false;
    const ::ui::FlexGrid *g = grid("mshflexOrders");
    for (int r = 1; r < g->rows(); ++r)
        if (g->textMatrix(r, 2).trimmed() == m_currentExamCode.trimmed()) {
            m_orderFound = true;
            return;
        }
}

// Removes the first row that has both the current code and this department. It returns at once,
// since removing a row moves the later ones up and the loop's row number would no longer fit.
void OrderEntry::RemoveOrderByCode(const QString &department)
{
    ::ui::FlexGrid *g = grid("mshflexOrders");
    for (int r = 1; r < g->rows(); ++r)
        if (g->textMatrix(r, 2).trimmed() == m_currentExamCode.trimmed()
            && g->textMatrix(r, 1).trimmed() == department.trimmed()) {
            g->removeLine(r);
            return;
        }
}

QString OrderEntry::examAmount(const QString &department, const QString &code)
{
    // Emptied first, so an exam without a price gives an empty text instead of the amount of the
    // exam before it. The price depends on the admission, the patient type and the room.
    gExamAmount.clear();
    const rules::PatientPricing pricing =
        rules::patientPricing(box("txtId"), m_chart.patient().patientType(), box("txtRoom"));
    if (const std::optional<db::Decimal> price = pricing.examPrice(department, code))
        gExamAmount = price->toPlainString();
    return gExamAmount;
}

// Handles a tick or untick in the three exam lists. The order of the steps matters: refusals come
// first, then profile members are recorded, then the remarks are asked, and only after they are
// given are order rows removed or added. A refusal before that point has no order row to undo.
void OrderEntry::examListClicked(QListWidget *list, QListWidgetItem *item, bool ticked)
{
    const QString dept = item->data(kDeptRole).toString();
    const ExamList *kind = examListByDept(dept);
    if (!kind)
        return;
    const bool lab = dept == QLatin1String("LB");
    const QString word = QLatin1String(kind->word);
    const QString admission = box("txtId");
    // Stays empty until the access checks have passed, so a refused click does not leave the code
    // of an earlier exam behind.
    m_currentExamCode.clear();

    if (!CheckUserRight(QStringLiteral("1"))) {
        info(QStringLiteral("Sorry, you don't have access right to Request %1 Exams.").arg(word));
        m_clickedLine = item->text();
        untick(list, item);
        return;
    }
    std::shared_ptr<components::AdmissionRecord> a = m_chart.patient().admission;
    // The billing date and cash-basis checks below read this record, so it is brought up to date
    // before them.
    if (a)
        a->Refresh();
    if (IsDepartmentCleared(admission, dept)) {
        info(clearedMessage(QStringLiteral("Patient is already cleared by (%1 Department). ").arg(word)));
        m_clickedLine = item->text();
        untick(list, item);
        return;
    }
    if (a && a->BillingDate().isValid()) {
        exclaim(kClosed, kMessage);
        return;
    }
    // A chart without an admission is refused in the same way as a cash-basis account. The member
    // pointer calls the check that belongs to the list, such as OkeyXray for XR.
    if (!a || !((*a).*(kind->okey))()) {
        exclaim(kCashBasis + QStringLiteral("for ( %1 Charges ) by the Billing Officer. ").arg(word) + kAdviseBilling);
        m_clickedLine = item->text();
        untick(list, item);
        return;
    }
    m_clickedLine = item->text();
    m_currentExamCode = item->data(kCodeRole).toString();
    const QString code = m_currentExamCode;
    ::ui::FlexGrid *orders = grid("mshflexOrders");
    ::ui::FlexGrid *profile = grid("mshflexProfileList");

    // Unticking takes the order back. For a laboratory profile the recorded members go as well, or
    // they would go on blocking single exams that the profile no longer covers.
    if (!ticked) {
        if (lab)
            RemoveProfileRows(code, *profile);
        RemoveOrderByCode(dept);
        return;
    }
    // The answer is used only after examMayBeOrdered has let the exam through, so a refusal there
    // comes before the message about the orders list.
    CheckDuplicateOrder();
    // No value means the exam is refused. A value, even an empty one, lets it through and is kept
    // for the order row.
    const std::optional<QString> repeatSeen = examMayBeOrdered(admission, code, dept);
    if (!repeatSeen) {
        untick(list, item);
        return;
    }
    if (m_orderFound) {
        exclaim(QStringLiteral("Examination is already in the Orders List."));
        untick(list, item);
        return;
    }
    // An exam without a price for the patient is refused as every route
    // refuses it, before a profile or the remarks change anything: its
    // request would reach the bill with no amount.
    const QString amount = examAmount(dept, code);
    if (amount.isEmpty()) {
        ::ui::msgBox(rules::missingRateMessage(), ::ui::Buttons::Ok, ::ui::Icon::Critical,
                     QStringLiteral("Notification"));
        untick(list, item);
        return;
    }
    bool isProfile = false;
    bool takeOutMembers = false;
    if (lab) {
        // Profiles exist for the laboratory only. A profile may contain exams already ordered
        // singly, which is noted here and acted on later; a single exam already covered by a
        // chosen profile is unticked and not ordered.
        isProfile = LoadProfileExams(code, *profile);
        if (isProfile) {
            takeOutMembers = IsOrderInProfile(*profile, *orders, 2);
        } else if (IsExamInChosenProfile(code, *profile)) {
            untick(list, item);
            return;
        }
    }
    const std::optional<rules::RequestRemarks> remarks =
        rules::AskRequestRemarks(&m_chart, dept, lab ? code : QString(), admission);
    if (!remarks) {
        // The cancellation is dealt with here, so the shared flag is put back and does not linger
        // for a later request.
        gIsRemarksCancelled = false;
        // The profile is not ordered: its members just recorded go again,
        // and the members already ordered stay.
        if (isProfile)
            RemoveProfileRows(code, *profile);
        // No order row: a ticked line would read as ordered.
        untick(list, item);
        return;
    }
    // Waits until the remarks are given. With a member ordered singly and then its profile ticked,
    // cancelling keeps the single order, while going on takes out its row and its tick before the
    // profile's row is added.
    if (takeOutMembers)
        RemoveProfileExamsFromOrders(*profile, *orders, 2, [this](int index, const QString &text) {
            untickLine(QStringLiteral("lstListLaboratory"), index, text);
        });

    OrderRow row;
    row.dept = dept;
    row.code = code;
    row.description = item->data(kNameRole).toString();
    row.quantity = QStringLiteral("1");
    row.amount = amount;
    row.section = lab ? item->data(kSectionRole).toString() : QString();
    row.stat = remarks->statFlag;
    row.remarks = remarks->remarks;
    row.listName = list->objectName();
    // The text and the index below are stored together for untickLine, which trusts the index only
    // while the text at that place is still the same.
    row.listLine = m_clickedLine;
    row.listIndex = QString::number(list->row(item));
    row.specimen = remarks->specimenCode;
    row.transplant = remarks->transplantId;
    row.dialysis = remarks->dialysisId;
    row.amPickUp = remarks->amPickUp ? QStringLiteral("1") : QStringLiteral("0");
    // Empty for the laboratory, where the question does not apply, which is not the same as the
    // "0" of an X-ray or ultrasound without the portable machine.
    row.portable = lab ? QString() : (remarks->usePortableMachine ? QStringLiteral("1") : QStringLiteral("0"));
    row.reason = remarks->reason;
    row.repeatSeen = *repeatSeen;
    appendOrderRow(*orders, row);
}

// ------------------------------------------------------ other departments

void OrderEntry::notAvailable(const QString &function)
{
    info(QStringLiteral("%1 is not available yet in this version.").arg(function));
}

// Opens the section's list through the hook when one is set. Otherwise the user is told and the
// section's line is unticked again, as nothing was opened for it.
void OrderEntry::openPickList(const QString &windowName, const QString &lineText)
{
    if (gSectionWindows.showPickList) {
        gSectionWindows.showPickList(m_chart, windowName, lineText);
        return;
    }
    notAvailable(QStringLiteral("The section exam list (%1)").arg(windowName));
    if (QListWidget *others = m_chart.findChild<QListWidget *>(QStringLiteral("lstListOthers")))
        for (QListWidgetItem *i : others->findItems(lineText, Qt::MatchExactly))
            untick(others, i);
}

// The caption goes to the window unchanged and is trimmed only for the message. Ticks are left to
// the caller, because the section buttons come here without any list line.
void OrderEntry::openRequestEntry(const QString &caption, const QString &department)
{
    if (gSectionWindows.showRequestEntry) {
        gSectionWindows.showRequestEntry(m_chart, caption, department);
        return;
    }
    notAvailable(QStringLiteral("Request entry (%1)").arg(caption.trimmed()));
}

void OrderEntry::openPTRequestEntry()
{
    patients::ChartLaunch launch;
    launch.windowName = QStringLiteral("frmPTRequestEntry");
    const struct {
        const char *property;
        const char *boxName;
    } props[] = {{"PName", "txtPatient"}, {"AdmMD", "txtDoctor1"}, {"AtnMD", "txtDoctor2"}, {"ID", "txtId"},
                 {"Hosp", "txtPno"},      {"Room", "txtRoom"},     {"AdmDate", "txtDateAdmitted"},
                 {"Bdate", "txtDob"},     {"Sex", "txtSex"},       {"Age", "txtAge"}};
    // Copies the chart's boxes into the launch under the property names of the window, so the left
    // names must match that window and the right ones the chart.
    for (const auto &p : props)
        launch.properties.insert(QLatin1String(p.property), box(p.boxName));
    launch.header = m_chart.header();
    patients::openChartWindow(m_chart, launch);
}

// Returns true only when the setting allows it, the user agrees and a supervisor has been entered.
// gIsStatCashBypass is then on, and the caller must open its window under a BypassWindow so that
// it goes off again.
bool OrderEntry::OfferStatCashBypass(const QString &retryTitle)
{
    // Cleared first, so each way out with false leaves the bypass off.
    gIsStatCashBypass = false;
    if (!gIsAllowByPassClinicalDepartmentCashBasis)
        return false;
    const QString lfcr = QStringLiteral("\n\r");
    if (!yes(QStringLiteral("Note: You can by pass the cash basis condition if the request is really a 'STAT'.") + lfcr
                 + QStringLiteral("Provided that you will enter the reason for the STAT request and a Supervisor Log-in.")
                 + lfcr + lfcr + QStringLiteral("Do You want to Proceed?"),
             kConfirmation))
        return false;
    // Repeats until there is a supervisor or the user gives up. A blank gSupervisorId after the
    // dialog counts as no log-in, and answering yes to the question shows the dialog again.
    for (;;) {
        frmSupervisorAccessCode::ask(&m_chart);
        if (!gSupervisorId.trimmed().isEmpty())
            break;
        if (!yes(QStringLiteral("Selected transaction will not continue! ") + kCrLf
                     + QStringLiteral("Are you sure you want to by pass the cash basis condition if the request is really a 'STAT'?"),
                 retryTitle))
            return false;
    }
    gValidatedUserId = gSupervisorId;
    gIsStatCashBypass = true;
    return true;
}

namespace {

// Keeps gIsStatCashBypass True only while the window opened after the
// bypass is open.
struct BypassWindow {
    // Done in the destructor, so the flag also goes off when opening the window throws.
    ~BypassWindow() { gIsStatCashBypass = false; }
};

} // namespace

void OrderEntry::openAfterBypass(const QString &code, const QString &lineText, const QString &lineName)
{
    // Must be a named object at the top: it lives until this function returns, whereas an unnamed
    // one would clear the flag before the window is opened.
    BypassWindow open;
    const OtherSection *s = otherSection(code);
    // The table uses an empty text for no window, so the first character is tested and not the
    // pointer.
    if (s && *s->window) {
        openPickList(QLatin1String(s->window), lineText);
    } else if (code == QLatin1String("MR") || code == QLatin1String("MI")) {
        openRequestEntry(QStringLiteral("MRI Request Entry"), code);
    } else if (s) {
        openRequestEntry(QLatin1String(s->caption), code);
    } else {
        openRequestEntry(lineName, code.trimmed());
    }
}

// Handles a line of the other-departments list, which stands for a section. After the common
// checks there are three ways to decide: sections with a pick-list ask the admission record, MI
// and WC a query of the patient's flags, and sections outside the table a stored procedure. Each
// either opens a window or ends in a refusal text, and the refusals share the bypass offer at the
// end.
void OrderEntry::otherSectionClicked(QListWidget *list, QListWidgetItem *item, bool ticked)
{
    const QString text = item->text();
    const QString code = item->data(kDeptRole).toString();
    // Drops the last two characters of the trimmed text: "Dental DN" gives "Dental " with its
    // blank. The minimum is needed because chopped() must not be asked for more characters than
    // there are, so a text of one character gives an empty name.
    const QString lineName = text.trimmed().chopped(qMin<qsizetype>(2, text.trimmed().size()));
    const QString admission = box("txtId");
    // Used by the checks that run for both directions of the click; a line the user has just
    // unticked needs no change.
    auto untickIt = [&] {
        if (item->checkState() == Qt::Checked)
            untick(list, item);
    };
    if (!CheckUserRight(QStringLiteral("1"))) {
        info(QStringLiteral("Sorry, you don't have access right to Request Exams."));
        untickIt();
        return;
    }
    std::shared_ptr<components::AdmissionRecord> a = m_chart.patient().admission;
    if (a)
        a->Refresh();
    const OtherSection *s = otherSection(code);
    const QString sectionName = s ? QLatin1String(s->name) : lineName;
    if (IsDepartmentCleared(admission, code)) {
        info(clearedMessage(QStringLiteral("Patient is already cleared by (") + sectionName + QStringLiteral(" Department). ")));
        untickIt();
        return;
    }
    if (a && a->BillingDate().isValid()) {
        exclaim(kClosed, kMessage);
        return;
    }
    // Unticking a section has no order row to take back, unlike unticking an exam.
    if (!ticked)
        return;

    QString refusal;
    QString refusalTitle = kNotification;
    if (s && *s->window) {
        if (code == QLatin1String("NE")) {
            openPickList(QLatin1String(s->window), text);
            return;
        }
        if (a && sectionOkey(*a, code)) {
            // Physical therapy has two ways in. With free typing the request window replaces the
            // exam list and the line is unticked at once; otherwise the list opens like that of
            // the other sections.
            if (code == QLatin1String("PT") && gParameters.FreeTypingPT()) {
                openPTRequestEntry();
                untick(list, item);
            } else {
                openPickList(QLatin1String(s->window), text);
            }
            return;
        }
        // The table row shapes the text: CT reads "for ( CT Scan Charges ) by the Billing Officer"
        // and sends the patient to Billing, while AU names the Credit & Collection Officer and
        // ends with that department's advice.
        refusal = kCashBasis + QStringLiteral("for ( %1 Charges ) by the %2 Officer. ")
                                   .arg(QLatin1String(s->charges),
                                        s->creditCollection ? QStringLiteral("Credit & Collection") : QStringLiteral("Billing"))
                  + (s->creditCollection ? kReferCredit : kAdviseBilling);
    } else if (s) {
        // MRI and the women's centre: the patient's own flags.
        const db::Recordset rs = shell::connection().open(
            code == QLatin1String("MI")
                ? QStringLiteral("Select isnull(okeymri,0) OkeyMRI from patient_data..tbpatient2 where idnum = ?")
                : QStringLiteral("Select isnull(okeymammo,0) OkeyMRI from patient_data..tbpatient2 where idnum = ?"),
            {admission.trimmed()});
        if (rs.eof())
            return;
        // Both queries name their result OkeyMRI, so this one test serves MI and WC. A null flag
        // has been turned into 0 by the query and is refused.
        if (rs.boolean(QStringLiteral("OkeyMRI"))) {
            openRequestEntry(QLatin1String(s->caption), code);
            untick(list, item);
            return;
        }
        refusal = kCashBasis + QStringLiteral("\rfor ( %1 Charges ) by the Credit & Collection Officer. \r")
                                   .arg(QLatin1String(s->charges))
                  + kReferCredit;
        if (code == QLatin1String("MI"))
            refusalTitle = kMessage;
    } else {
        // The answer has the opposite sense of the flags above: a true CashBasis is a hold and
        // refuses, where a true OkeyMRI allows.
        const db::Recordset rs = shell::connection().callProcedure(
            QStringLiteral("STATION..sp_Nurse_Check_OtherDept_If_CashBasis"), {admission.trimmed(), code.trimmed()});
        if (rs.eof())
            return;
        // A null hold is no hold.
        if (!rs.boolean(QStringLiteral("CashBasis"))) {
            openRequestEntry(lineName, code);
            untick(list, item);
            return;
        }
        refusal = kCashBasis + QStringLiteral("\rfor ( ") + rs.text(QStringLiteral("Department")).trimmed()
                  + QStringLiteral(" ) by the Credit & Collection Officer. \r") + kReferCredit;
    }
    // The line is unticked before the bypass is offered, so declining needs no further clean-up.
    // The bypass works from the copies of code, text and name taken at the start.
    exclaim(refusal, refusalTitle);
    untick(list, item);
    if (OfferStatCashBypass())
        openAfterBypass(code, text, lineName);
}

// --------------------------------------------------------- section buttons

void OrderEntry::sectionButtonClicked(const QString &department)
{
    const ExamList *kind = examListByDept(department);
    if (!kind)
        return;
    const QString word = QLatin1String(kind->word);
    if (!CheckUserRight(QStringLiteral("1"))) {
        info(QStringLiteral("Sorry, you don't have access right to Request %1 Exams.").arg(word));
        return;
    }
    std::shared_ptr<components::AdmissionRecord> a = m_chart.patient().admission;
    if (a)
        a->Refresh();
    if (IsDepartmentCleared(box("txtId"), department)) {
        info(clearedMessage(QStringLiteral("Patient is already cleared by (%1 Department). ").arg(word)), kMessage);
        return;
    }
    if (a && a->BillingDate().isValid()) {
        exclaim(kClosed, kMessage);
        return;
    }
    const QString caption = word + QStringLiteral(" Request Entry");
    // Without an admission the test fails and the request goes on to the refusal and the bypass
    // offer, as in the lists.
    if (a && ((*a).*(kind->okey))()) {
        openRequestEntry(caption, department);
        return;
    }
    exclaim(kCashBasis + QStringLiteral("for ( %1 Charges ) by the Billing Officer. ").arg(word)
                + QStringLiteral("Please advice the patient/watcher to see the Billing staff immediately for further instructions."),
            kMessage);
    // The argument is only the title of the question asked after a blank supervisor log-in;
    // ultrasound shows a different one from the other two.
    if (!OfferStatCashBypass(department == QLatin1String("US") ? kMessage : kConfirmation))
        return;
    // Keeps the bypass on until openRequestEntry returns, and must be declared before that call.
    BypassWindow open;
    openRequestEntry(caption, department);
}

// ------------------------------------------------------------ grid editing

void OrderEntry::removeCurrentOrder()
{
    ::ui::FlexGrid *g = grid("mshflexOrders");
    const int row = g->row();
    // Row 0 is the heading, and the current row can lie outside the grid when nothing is selected.
    if (row < 1 || row >= g->rows())
        return;
    const QString listName = g->textMatrix(row, 9);
    // Only rows that came from one of these lists have a line to untick. A row with another list
    // name is removed without touching a list.
    static const QStringList sources = {
        QStringLiteral("lstListUltra"), QStringLiteral("lstListXray"), QStringLiteral("lstListLaboratory"),
        QStringLiteral("lstListAudio"), QStringLiteral("lstListCT"),   QStringLiteral("lstListHS"),
        QStringLiteral("lstListNuclear"), QStringLiteral("lstListPT"), QStringLiteral("lstListRTS"),
        QStringLiteral("lstListNeuro")};
    if (sources.contains(listName)) {
        bool ok = false;
        const int index = g->textMatrix(row, 11).trimmed().toInt(&ok);
        // An index that is not a number becomes -1, which makes untickLine search by the stored
        // text alone.
        untickLine(listName, ok ? index : -1, g->textMatrix(row, 10));
    }
    // Reads the code from the row, so it has to come before the row is removed. If the row was a
    // profile, its recorded members go with it.
    RemoveProfileRows(g->textMatrix(row, 2).trimmed(), *grid("mshflexProfileList"));
    g->removeLine(row);
}

// ------------------------------------------------------------ revocation

void OrderEntry::requestListDoubleClicked(int index)
{
    // Only the middle list starts a revocation, of its current row; a double click in list 0 or 2
    // reads the request lists again.
    if (index != 1) {
        orders::Get_CanPenProc(m_chart);
        return;
    }
    revoke(grid("mshflexProcessed_1")->row());
}

void OrderEntry::reportDoubleClicked()
{
    ::ui::FlexGrid *g = grid("mshflexReports");
    if (!g->isEnabled())
        return;
    // Column 1 is the hidden report type; the name the user sees is in column 3 and is not used
    // for the choice.
    printWardReport(g->textMatrix(g->row(), 1));
}

void OrderEntry::printWardReport(const QString &reportType)
{
    // The namespace must be written out, because inside the class this method hides the free
    // function of the same name.
    orders::printWardReport(m_chart, reportType);
}

} // namespace orders
