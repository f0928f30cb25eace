#include "chart/VitalSignsPage.h"

#include "chart/ChartPages.h"
#include "patients/frmFinal.h"
#include "platform/components/ActivityRequest.h"
#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MessageBox.h"
#include "shell/CommonBoxes.h"
#include "shell/Reports.h"
#include "shell/Session.h"
#include "ui_VitalSignsPage.h"

#include <QKeyEvent>
#include <QRegularExpression>

namespace chartrecords {

namespace {

const QString kNotification = QStringLiteral("Notification");

VitalCheck refuse(const char *text)
{
    return {VitalCheck::Refuse, QString::fromLatin1(text)};
}

VitalCheck ask()
{
    return {VitalCheck::Ask, QStringLiteral("Is this Entry Correct ?")};
}

const char *boxName(VitalBox b)
{
    switch (b) {
    case VitalBox::Systolic:
        return "systolic";
    case VitalBox::Diastolic:
        return "diastolic";
    case VitalBox::Temperature:
        return "temperature";
    case VitalBox::Respiratory:
        return "respiratory rate";
    case VitalBox::Pulse:
        return "pulse rate";
    }
    return "";
}

// The box's name as a refused paste names it, each word capitalised
// ("Respiratory Rate").
QString fieldName(VitalBox b)
{
    QStringList words = QString::fromLatin1(boxName(b)).split(QLatin1Char(' '));
    for (QString &word : words)
        word[0] = word[0].toUpper();
    return words.join(QLatin1Char(' '));
}

} // namespace

VitalCheck checkPressureRange(VitalBox box, const QString &value)
{
    const db::Decimal v = text::leadingNumber(value);
    if (v < db::Decimal(0) || v > db::Decimal(300))
        return box == VitalBox::Systolic ? refuse("Please validate systolic. Range is from 0 - 300 mmHg.")
                                         : refuse("Please validate diastolic. Range is from 0 - 300 mmHg.");
    return {};
}

VitalCheck checkPressureOrder(const QString &systolic, const QString &diastolic)
{
    if (text::leadingNumber(diastolic) > text::leadingNumber(systolic))
        return refuse("Please verify blood pressure. Systolic must always be higher than diastolic.");
    return {};
}

VitalCheck checkVital(VitalBox box, const QString &systolic, const QString &diastolic, const QString &value)
{
    switch (box) {
    case VitalBox::Systolic:
    case VitalBox::Diastolic: {
        const VitalCheck range = checkPressureRange(box, value);
        if (range.outcome != VitalCheck::Pass)
            return range;
        return checkPressureOrder(systolic, diastolic);
    }
    case VitalBox::Temperature: {
        const db::Decimal v = text::leadingNumber(value);
        return v < db::Decimal(37) || v > db::Decimal(42) ? ask() : VitalCheck{};
    }
    case VitalBox::Respiratory:
        return text::leadingNumber(value) > db::Decimal(100) ? ask() : VitalCheck{};
    case VitalBox::Pulse: {
        const db::Decimal v = text::leadingNumber(value);
        return v < db::Decimal(50) || v > db::Decimal(110) ? ask() : VitalCheck{};
    }
    }
    return {};
}

bool isOneNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return number.match(text).hasMatch();
}

bool acceptsVitalKey(QChar typed)
{
    return typed.isDigit() || typed == QLatin1Char('.') || typed == QLatin1Char('/');
}

VitalSignsPage::VitalSignsPage(frmFinal &chart, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::VitalSignsPage>()), m_chart(chart)
{
    ui->setupUi(this);
    for (VitalBox b : {VitalBox::Systolic, VitalBox::Diastolic, VitalBox::Temperature, VitalBox::Respiratory,
                       VitalBox::Pulse}) {
        box(b)->installEventFilter(this);
        // Pasted or dropped text meets the rule of typed keys; one longer
        // than the box holds, or holding a character the rule drops ("1a2"
        // would read 12), is refused whole, never cut to a different
        // reading.
        const int holds = box(b)->maxLength();
        ::ui::KeyFilter::install(box(b), ::ui::KeyFilter::Modes(), &acceptsVitalKey);
        ::ui::limitText(box(b), holds, fieldName(b))->setRefusesChangedPaste(true);
    }
    // A set typed for the patient the chart leaves is never saved for the
    // next.
    connect(&chart, &frmFinal::patientLeaving, this, [this] {
        for (VitalBox b : {VitalBox::Systolic, VitalBox::Diastolic, VitalBox::Temperature, VitalBox::Respiratory,
                           VitalBox::Pulse})
            box(b)->clear();
    });
    connect(ui->cmdSaveVitalSign, &QPushButton::clicked, this, &VitalSignsPage::cmdSaveVitalSign_Click);
    connect(ui->cmdPrintVitalSigns, &QPushButton::clicked, this, &VitalSignsPage::cmdPrintVitalSigns_Click);
    connect(ui->cmdVitalExit_0, &QPushButton::clicked, this, [this] { cmdVitalExit_Click(0); });
    connect(ui->cmdVitalExit_1, &QPushButton::clicked, this, [this] { cmdVitalExit_Click(1); });
    ui->mshflexProcessed_3->setCols(7);
    ui->mshflexProcessed_3->setRows(2);
}

VitalSignsPage::~VitalSignsPage() = default;

QLineEdit *VitalSignsPage::box(VitalBox b) const
{
    switch (b) {
    case VitalBox::Systolic:
        return ui->txtBloodPressure_0;
    case VitalBox::Diastolic:
        return ui->txtBloodPressure_1;
    case VitalBox::Temperature:
        return ui->txtTemperature;
    case VitalBox::Respiratory:
        return ui->txtRespiratoryrate;
    case VitalBox::Pulse:
        return ui->txtPulserate;
    }
    return nullptr;
}

void VitalSignsPage::clearEntry()
{
    for (VitalBox b : {VitalBox::Systolic, VitalBox::Diastolic, VitalBox::Temperature, VitalBox::Respiratory,
                       VitalBox::Pulse})
        box(b)->clear();
    ui->txtBloodPressure_0->setFocus();
}

void VitalSignsPage::Get_VitalSigns()
{
    ui->cmdPrintVitalSigns->setEnabled(false);
    clearEntry();
    ::ui::FlexGrid *grid = ui->mshflexProcessed_3;
    grid->clearGrid();
    grid->setCols(7);
    grid->resetToOneEmptyRow();
    grid->setFormatString(QStringLiteral(
        "  |<Date / Time         |<Blood Pressure        |<Temperature |<Respiratory Rate|<Pulse Rate |<Encoder"));
    grid->setColWidthTwips(0, 1);
    const int widths[] = {1900, 1200, 1050, 1250, 950, 750};
    for (int c = 1; c <= 6; ++c)
        grid->setColWidthTwips(c, 1 + widths[c - 1]);
    db::Recordset rs = activityRequests().GetRequests(m_chart.box(QStringLiteral("txtId")), QStringLiteral("4"));
    static const char *const fields[] = {"DATE / TIME", "BLOOD PRESSURE", "Temperature", "RESPIRATORY RATE",
                                         "PULSE RATE", "Encoder"};
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        ui->cmdPrintVitalSigns->setEnabled(true);
        QStringList cells;
        for (const char *f : fields)
            cells << rs.text(QLatin1String(f));
        grid->appendLine(cells);
    }
}

bool VitalSignsPage::enterChecks(VitalBox b)
{
    const QString sys = ui->txtBloodPressure_0->text();
    const QString dia = ui->txtBloodPressure_1->text();
    const VitalCheck check = checkVital(b, sys, dia, box(b)->text());
    if (check.outcome == VitalCheck::Pass)
        return true;
    if (check.outcome == VitalCheck::Ask) {
        if (::ui::msgBox(check.message, ::ui::Buttons::YesNo, ::ui::Icon::Question, QStringLiteral("Message"))
            == ::ui::Answer::Yes)
            return true;
        box(b)->setFocus();
        return false;
    }
    ::ui::msgBox(check.message, ::ui::Buttons::Ok, ::ui::Icon::Critical, kNotification);
    const bool rangeFault = checkPressureRange(b, box(b)->text()).outcome != VitalCheck::Pass;
    if (rangeFault) {
        if (b == VitalBox::Systolic)
            ui->txtBloodPressure_0->clear();
    } else {
        ui->txtBloodPressure_0->clear();
        ui->txtBloodPressure_1->clear();
    }
    ui->txtBloodPressure_0->setFocus();
    return false;
}

bool VitalSignsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        for (VitalBox b : {VitalBox::Systolic, VitalBox::Diastolic, VitalBox::Temperature, VitalBox::Respiratory,
                           VitalBox::Pulse}) {
            if (watched != box(b))
                continue;
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                if (enterChecks(b))
                    focusAfter(box(b));
                return true;
            }
            // A shortcut (Ctrl+V pastes) types nothing: what it enters goes
            // through the box's filter.
            if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
                continue;
            const QString typed = key->text();
            if (typed.size() == 1 && typed.at(0).isPrint() && !acceptsVitalKey(typed.at(0)))
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void VitalSignsPage::focusAfter(QWidget *from)
{
    // As Tab would: the labels between the boxes take no focus.
    for (QWidget *next = from->nextInFocusChain(); next && next != from; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisibleTo(this)
            && isAncestorOf(next)) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void VitalSignsPage::cmdSaveVitalSign_Click()
{
    if (ui->txtTemperature->text().isEmpty() || ui->txtBloodPressure_0->text().isEmpty()) {
        ::ui::msgBox(QStringLiteral("Can't Save Incomplete Vital Signs"), ::ui::Buttons::Ok, ::ui::Icon::None);
        return;
    }
    // What Enter checks is checked again here, so that a value typed without
    // Enter is never saved unchecked.
    for (VitalBox b : {VitalBox::Systolic, VitalBox::Diastolic, VitalBox::Temperature, VitalBox::Respiratory,
                       VitalBox::Pulse}) {
        const QString value = box(b)->text();
        if (value.trimmed().isEmpty())
            continue;
        if (!isOneNumber(value)) {
            ::ui::msgBox(QStringLiteral("Please validate %1. It must be a number.").arg(QLatin1String(boxName(b))),
                         ::ui::Buttons::Ok, ::ui::Icon::Critical, kNotification);
            box(b)->setFocus();
            return;
        }
    }
    // Both pressures' ranges before their order, as Enter in each would.
    if (checkPressureRange(VitalBox::Diastolic, ui->txtBloodPressure_1->text()).outcome != VitalCheck::Pass
        && checkPressureRange(VitalBox::Systolic, ui->txtBloodPressure_0->text()).outcome == VitalCheck::Pass) {
        enterChecks(VitalBox::Diastolic);
        return;
    }
    for (VitalBox b : {VitalBox::Systolic, VitalBox::Temperature, VitalBox::Respiratory, VitalBox::Pulse}) {
        if (box(b)->text().trimmed().isEmpty() && b != VitalBox::Systolic)
            continue;
        if (!enterChecks(b))
            return;
    }
    ::ui::guarded([&] {
        GetServerDateTime();
        const QString bp = ui->txtBloodPressure_0->text().trimmed() + QLatin1Char('/')
                           + ui->txtBloodPressure_1->text().trimmed();
        db::Connection &conn = shell::connection();
        // Adds a reading of its own.
        db::Transaction tx(conn, db::Hold::ownRecordOnly());
        conn.callProcedure(QStringLiteral("STATION..Nurse_UpdateVitalSigns"),
                           {m_chart.box(QStringLiteral("txtId")), gServerNow, bp, ui->txtTemperature->text(),
                            ui->txtPulserate->text(), ui->txtRespiratoryrate->text(), shell::employeeCode()});
        tx.commit();
        clearEntry();
        Get_VitalSigns();
    });
}

void VitalSignsPage::cmdPrintVitalSigns_Click()
{
    ::ui::guarded([&] {
        QVariantList values;
        for (const char *name : {"txtId", "txtPatient", "txtDateAdmitted", "txtId", "txtPno", "txtRoom", "txtSex",
                                 "txtAge"})
            values << m_chart.box(QLatin1String(name));
        OpenCrystalReport(reportTemplatePath(QStringLiteral("Vital Signs.rpt")), values);
        ShowCrystalReport(false, QStringLiteral("Vital Signs"), false, false);
    });
}

void VitalSignsPage::cmdVitalExit_Click(int index)
{
    if (index == 0) {
        m_chart.cmdExit_Click();
        return;
    }
    ::ui::guarded([&] {
        Get_VitalSigns();
    });
}

} // namespace chartrecords
