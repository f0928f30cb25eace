#pragma once

#include "platform/db/Recordset.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmListPosted;
}

namespace ui {
class FlexGrid;
}

namespace returns {

struct PostedTotals;

// The medicines (or supplies) posted to one admission, issues, adjustments
// and returns, with their totals; the credit-memo slip of a return can be
// printed again.
class frmListPosted : public QDialog {
    Q_OBJECT
public:
    explicit frmListPosted(QWidget *parent = nullptr);
    ~frmListPosted() override;

    bool isCSRMode = false;
    QString IdNum;

    // The load steps: the empty list, then the patient and the list of IdNum.
    void loadWindow();
    // The patient and the list of an admission; "Patient number not found."
    // for an unknown one, which changes nothing.
    void loadPatient(const QString &admissionNumber);
    // "&Reprint CM" on the current row.
    void cmdPrint_Click();

    ui::FlexGrid &grid() const;
    // The header boxes in caption order (admission, hospital no., name,
    // doctor, station, room, age, sex) and the totals (posted, returned,
    // adjusted, total).
    QString headerBox(int index) const;
    QString totalBox(int index) const;
    QString currentAdmission() const { return m_admission; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormatPostedList();
    void ClearPatientInfo();
    void ComputePostedTotals();
    void HighlightCurrentCell(bool on);
    void setColumnWidths();

    std::unique_ptr<Ui::frmListPosted> ui;
    QString m_admission;
    int m_litRow = -1;
    int m_litCol = -1;
};

} // namespace returns
