/*
 * Runs the exam pick-lists of seven sections from one dialog class, with a table supplying each
 * window's names, section code and pricing rule. Windows live in a shared map by name and are
 * reached through hooks that registerSectionWindows installs, so that call has to come before the
 * hooks are used. Ticking a line passes through the repeat check, the price and the remarks
 * dialog, and then adds a row to the chart's mshflexOrders grid; unticking removes the row again.
 * Closing hides the window and unticks its section in the chart's lstListOthers.
 */
#include "orders/frmSectionExams.h"

#include "orders/OrderEntry.h"
#include "orders/OrderRow.h"
#include "orders/frmRequest.h"
#include "orders/frmRequestReprint.h"
#include "orders/SectionWindows.h"
#include "patients/frmFinal.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/TickList.h"
#include "platform/ui/WindowFrame.h"
#include "rules/AccountChecks.h"
#include "rules/ExamChecks.h"
#include "rules/Mailboxes.h"
#include "rules/RateLookups.h"
#include "rules/frmRemarks.h"
#include "shell/Session.h"
#include "shell/clsParameters.h"
#include "ui_frmSectionExams.h"

#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace orders {

namespace {

// The item data the order-entry reset gives every list line.
constexpr int kDeptRole = Qt::UserRole;
constexpr int kCodeRole = Qt::UserRole + 2;
// These role numbers must agree with the ones used where the list is filled, since listClicked
// reads department, code and name from them.
constexpr int kNameRole = Qt::UserRole + 3;

// The guarded pointers turn null when a window is destroyed elsewhere, so window() then sees an
// empty slot and can create a new one.
QHash<QString, QPointer<frmSectionExams>> &loaded()
{
    static QHash<QString, QPointer<frmSectionExams>> windows;
    return windows;
}

// Runs a handler, reporting what it throws with the common error box.
template <typename Fn>
void guarded(Fn fn)
{
    ::ui::guarded([&] {
        fn();
    });
}

} // namespace

// The list is static because each window keeps a reference to its entry, and callers keep pointers
// into it. Audiometry is the one unpriced entry, and its empty remarks department is what the
// remarks dialog receives.
const QList<frmSectionExams::Member> &frmSectionExams::members()
{
    static const QList<Member> all = {
        {"frmAudio", "Audiometry Examinations", "lstListAudio", "txtAUDept", "cmdAUexit", "AU", "", false},
        {"frmCTfile", "CT Scan Examinations", "lstListCT", "txtCtdept", "cmdCtexit", "CT", "CT", true},
        {"frmHeart", "Heart Station Examinations", "lstListHS", "txtHSDept", "cmdHSexit", "HS", "HS", true},
        {"frmNuclear", "Nuclear Medicine Examinations", "lstListNuclear", "txtNUDept", "cmdNUexit", "NU", "NU", true},
        {"frmPTFile", "PTExaminations", "lstListPT", "txtPtDept", "cmdPTExit", "PT", "PT", true},
        {"frmRTfile", "Pulmonary Examinations", "lstListRTS", "txtRTdept", "cmdRTExit", "PA", "PA", true},
        {"frmNeuRoExams", "Neurology Examinations", "lstListNeuro", "txtNEDept", "cmdNEexit", "NE", "NE", true},
    };
    return all;
}

// Matches the exact, case-sensitive window name and gives null for an unknown one.
const frmSectionExams::Member *frmSectionExams::member(const QString &windowName)
{
    for (const Member &m : members())
        if (windowName == QLatin1String(m.window))
            return &m;
    return nullptr;
}

const frmSectionExams::Member *frmSectionExams::memberByList(const QString &listName)
{
    for (const Member &m : members())
        if (listName == QLatin1String(m.list))
            return &m;
    return nullptr;
}

frmSectionExams *frmSectionExams::window(const QString &windowName, bool create)
{
    const Member *m = member(windowName);
    if (!m)
        return nullptr;
    // The slot is a reference into the map, so assigning to it stores the new window. Asking for a
    // window with create false leaves a null slot behind, which unload later erases.
    QPointer<frmSectionExams> &slot = loaded()[QLatin1String(m->window)];
    if (!slot && create)
        slot = new frmSectionExams(*m);
    return slot.data();
}

void frmSectionExams::unload(const QStringList &windowNames)
{
    for (const QString &name : windowNames) {
        auto it = loaded().find(name);
        if (it == loaded().end())
            continue;
        // Deleting a null pointer does nothing, so a slot whose window is already gone is simply
        // erased. Any ticks in a deleted window are lost.
        delete it.value().data();
        loaded().erase(it);
    }
}

void frmSectionExams::registerHooks()
{
    // Creates the window if needed, so a list can be filled before its window has been shown. The
    // name comes from the table, so window() cannot return null here.
    gSectionWindows.pickList = [](const QString &listName) -> QListWidget * {
        const Member *m = memberByList(listName);
        if (!m)
            return nullptr;
        return window(QLatin1String(m->window))->examList();
    };
    // Looks without creating: a section whose window is not loaded gives null.
    gSectionWindows.loadedPickList = [](const QString &listName) -> QListWidget * {
        const Member *m = memberByList(listName);
        frmSectionExams *w = m ? window(QLatin1String(m->window), false) : nullptr;
        return w ? w->examList() : nullptr;
    };
    gSectionWindows.showPickList = [](frmFinal &chart, const QString &windowName, const QString &line) {
        if (frmSectionExams *w = window(windowName))
            w->showFor(chart, line);
    };
    gSectionWindows.unloadPickLists = [](const QStringList &names) { unload(names); };
}

frmSectionExams::frmSectionExams(const Member &member)
    : QDialog(nullptr), ui(std::make_unique<Ui::frmSectionExams>()), m_member(member)
{
    ui->setupUi(this);
    setObjectName(QLatin1String(member.window));
    setWindowTitle(QLatin1String(member.caption));
    ui->lstList->setObjectName(QLatin1String(member.list));
    ui->txtDept->setObjectName(QLatin1String(member.box));
    ui->cmdExit->setObjectName(QLatin1String(member.button));
    // Sorting means that an item's row depends on the other lines present, so row numbers are not
    // a lasting identity for an exam.
    ui->lstList->setSortingEnabled(true);
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::Monospace);
    fixed.setPointSizeF(9.75);
    ui->lstList->setFont(fixed);
    // Neurology keeps its close box; the other six show none.
    if (QLatin1String(member.window) == QLatin1String("frmNeuRoExams"))
        setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    else
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Pulmonary alone may be moved; the others stay where they open.
    ::ui::setWindowMovable(*this, QLatin1String(member.window) == QLatin1String("frmRTfile"));
    ::ui::tickOnClick(ui->lstList);
    // itemChanged also fires when code changes a check state, not just on a user's click, which is
    // why untick blocks the list's signals.
    connect(ui->lstList, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { guarded([&] { listClicked(item); }); });
    connect(ui->cmdExit, &QPushButton::clicked, this, [this] { guarded([&] { closeClicked(); }); });
}

frmSectionExams::~frmSectionExams() = default;

QListWidget *frmSectionExams::examList() const
{
    return ui->lstList;
}

QLineEdit *frmSectionExams::deptBox() const
{
    return ui->txtDept;
}

QPushButton *frmSectionExams::closeButton() const
{
    return ui->cmdExit;
}

void frmSectionExams::showFor(frmFinal &chart, const QString &otherSectionsLine)
{
    // Set before the window is shown, because listClicked ignores ticks while there is no chart.
    m_chart = &chart;
    ui->txtDept->setText(otherSectionsLine);
    ::ui::execModal(*this);
}

void frmSectionExams::untick(QListWidgetItem *item)
{
    if (!item)
        return;
    // Without the block, clearing the tick would re-enter listClicked through its unchecked
    // branch, which removes the chart's order row with the same line text.
    const QSignalBlocker block(ui->lstList);
    item->setCheckState(Qt::Unchecked);
}

// Compares the full line text with column 10 of the order grid, starting at row 1 to skip the
// heading. A chart without the grid counts as not ordered. The caller must have checked m_chart.
bool frmSectionExams::isAlreadyOrdered(const QString &lineText) const
{
    const ::ui::FlexGrid *g = m_chart->findChild<::ui::FlexGrid *>(QStringLiteral("mshflexOrders"));
    for (int r = 1; g && r < g->rows(); ++r)
        if (g->textMatrix(r, 10) == lineText)
            return true;
    return false;
}

void frmSectionExams::removeUncheckedOrder(const QString &lineText)
{
    ::ui::FlexGrid *g = m_chart->findChild<::ui::FlexGrid *>(QStringLiteral("mshflexOrders"));
    if (!g)
        return;
    const int rows = g->rows();
    for (int r = 1; r < rows; ++r)
        if (g->textMatrix(r, 10) == lineText) {
            // Returning right after the first match matters: the removal shifts the later rows up
            // and makes the saved row count stale.
            g->removeLine(r);
            return;
        }
}

// Leaves its result in the shared gExamAmount as well as returning it. An empty result means an
// unpriced section or no rate for this patient.
QString frmSectionExams::price(const QString &dept, const QString &code) const
{
    // Cleared first, so that an exam without a rate cannot pick up the amount of the exam before
    // it.
    gExamAmount.clear();
    if (!m_member.priced)
        return gExamAmount;
    // The price depends on the admission, the patient type and the room, so it is worked out anew
    // for each tick. An amount of 350 becomes "350" under international pricing and " 350"
    // otherwise.
    const rules::PatientPricing pricing = rules::patientPricing(
        m_chart->box(QStringLiteral("txtId")), m_chart->patient().patientType(), m_chart->box(QStringLiteral("txtRoom")));
    const std::optional<db::Decimal> amount = pricing.examPrice(dept, code);
    if (!amount)
        return gExamAmount;
    // The section's own price is written with its leading blank; the
    // international price without.
    gExamAmount = pricing.international ? amount->toPlainString() : QStringLiteral(" ") + amount->toPlainString();
    return gExamAmount;
}

void frmSectionExams::listClicked(QListWidgetItem *item)
{
    if (!item || !m_chart)
        return;
    // The text and the already-ordered state are taken before any dialog opens. The unchecked
    // branch then needs nothing but the text to find its row.
    m_lineText = item->text();
    m_alreadyOrdered = isAlreadyOrdered(m_lineText);
    if (item->checkState() != Qt::Checked) {
        removeUncheckedOrder(m_lineText);
        return;
    }
    const QString admission = m_chart->box(QStringLiteral("txtId"));
    const QString dept = item->data(kDeptRole).toString().trimmed();
    const QString code = item->data(kCodeRole).toString().trimmed();
    const QString section = QLatin1String(m_member.section);
    // An empty optional is a refusal. Otherwise the string it holds is kept and stored with the
    // order row as repeatSeen.
    const std::optional<QString> repeatSeen = examMayBeOrdered(admission, code, section);
    if (!repeatSeen) {
        untick(item);
        return;
    }
    // The exam already has a row, so the line stays ticked and no second row is added.
    if (m_alreadyOrdered)
        return;
    const bool audio = !m_member.priced;
    // An exam without a price for the patient is refused as every route
    // refuses it: its request would reach the bill with no amount.
    const QString amount = audio ? QString() : price(dept, code);
    if (!audio && amount.isEmpty()) {
        ::ui::msgBox(rules::missingRateMessage(), ::ui::Buttons::Ok, ::ui::Icon::Critical,
                     QStringLiteral("Notification"));
        untick(item);
        return;
    }
    const std::optional<rules::RequestRemarks> remarks =
        rules::AskRequestRemarks(this, QLatin1String(m_member.remarksDept), QString(), admission);
    if (!remarks) {
        // The shared cancel flag is reset here, so this cancellation does not carry over to a
        // later request.
        gIsRemarksCancelled = false;
        // No order row: a ticked line would read as ordered.
        untick(item);
        return;
    }
    // The row is built after the last refusal point, so a declined check, a missing price or
    // cancelled remarks leave the order grid untouched.
    OrderRow row;
    row.dept = dept;
    row.code = code;
    row.description = item->data(kNameRole).toString().trimmed();
    row.quantity = QStringLiteral("1");
    row.amount = amount;
    // Audiometry rows carry no stat flag, even if one was given in the remarks dialog.
    row.stat = audio ? QString() : remarks->statFlag;
    row.remarks = remarks->remarks;
    row.listName = QLatin1String(m_member.list);
    row.listLine = m_lineText;
    // The position in the sorted list at the moment of ticking.
    row.listIndex = QString::number(ui->lstList->row(item));
    row.specimen = remarks->specimenCode;
    row.transplant = remarks->transplantId;
    row.dialysis = remarks->dialysisId;
    row.amPickUp = remarks->amPickUp ? QStringLiteral("1") : QStringLiteral("0");
    row.reason = remarks->reason;
    row.repeatSeen = *repeatSeen;
    if (::ui::FlexGrid *g = m_chart->findChild<::ui::FlexGrid *>(QStringLiteral("mshflexOrders")))
        appendOrderRow(*g, row);
}

void frmSectionExams::closeClicked()
{
    if (m_chart) {
        if (auto *others = m_chart->findChild<QListWidget *>(QStringLiteral("lstListOthers"))) {
            const QString line = ui->txtDept->text().trimmed();
            // Keeps the chart's list from signalling the untick, so handlers connected to its
            // signals do not run while this window is closing.
            const QSignalBlocker block(others);
            for (int i = 0; i < others->count(); ++i)
                if (others->item(i)->text().trimmed() == line)
                    others->item(i)->setCheckState(Qt::Unchecked);
        }
    }
    // Calls the base done() and not reject(), because the override of reject() comes back here and
    // would recurse. It runs without a chart too, so the window can still be closed.
    QDialog::done(QDialog::Accepted);
}

void frmSectionExams::reject()
{
    // If closeClicked throws before reaching done(), the error is reported and the window stays
    // open.
    guarded([&] { closeClicked(); });
}

void registerSectionWindows()
{
    frmSectionExams::registerHooks();
    registerExamListings();
    frmRequestReprint::registerOpener();
    gSectionWindows.showRequestEntry = [](frmFinal &chart, const QString &caption, const QString &department) {
        frmRequest::open(chart, caption, department);
    };
}

} // namespace orders
