#pragma once

#include <QString>
#include <QWidget>
#include <memory>

namespace Ui {
class VitalSignsPage;
}
class frmFinal;
class QLineEdit;

namespace chartrecords {

// The five boxes of one set of vital signs.
enum class VitalBox { Systolic, Diastolic, Temperature, Respiratory, Pulse };

// What a value of a box calls for: accepted, refused with a message, or a
// question whether the unusual value is meant.
struct VitalCheck {
    enum Outcome { Pass, Refuse, Ask } outcome = Pass;
    QString message;
};

// The check of one box on Enter (and again at Save): the blood pressures
// within 0-300 mmHg and the diastolic not above the systolic (an empty box
// reads 0); temperature 37-42, respiratory rate up to 100 and pulse 50-110
// are asked about when outside. Values are read by their leading number.
VitalCheck checkVital(VitalBox box, const QString &systolic, const QString &diastolic, const QString &value);
// The range part of the pressure checks alone.
VitalCheck checkPressureRange(VitalBox box, const QString &value);
// The systolic against the diastolic.
VitalCheck checkPressureOrder(const QString &systolic, const QString &diastolic);
// A box holds one plain number ("37.5", "120"; not "3/7" or "1.2.3").
bool isOneNumber(const QString &text);
// What typing a character into a box leaves: digits, "." and "/" pass.
bool acceptsVitalKey(QChar typed);

// The Vital Signs page of the chart: one set at a time checked and saved,
// the admission's sets listed and printed.
class VitalSignsPage : public QWidget {
    Q_OBJECT
public:
    explicit VitalSignsPage(frmFinal &chart, QWidget *parent = nullptr);
    ~VitalSignsPage() override;

    // Empties the entry and reloads the list of the chart's admission.
    void Get_VitalSigns();
    void cmdSaveVitalSign_Click();
    void cmdPrintVitalSigns_Click();
    void cmdVitalExit_Click(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *box(VitalBox b) const;
    // Enter in a box: true when the focus may move on.
    bool enterChecks(VitalBox b);
    // Moves the focus to the page's next control that takes it by Tab.
    void focusAfter(QWidget *from);
    void clearEntry();

    std::unique_ptr<Ui::VitalSignsPage> ui;
    frmFinal &m_chart;
};

} // namespace chartrecords
