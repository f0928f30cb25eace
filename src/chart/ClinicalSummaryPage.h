#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <memory>

namespace Ui {
class ClinicalSummaryPage;
}
class frmFinal;
class QTextEdit;

namespace chartrecords {

// Mode 1: a text shorter than the width, trimmed and preceded by blanks up
// to the width; a longer one unchanged. Any other mode: empty.
QString RightAlignText(const QString &text, int width, int mode);
// The blanks that centre a heading line of the document: 40 less half the
// text's length, halves to the even number, never below 0.
int centringBlanks(int length);
// Appends one run at the insertion point of the box in its own format (or
// puts it before the selection).
void WriteClinicalText(QTextEdit &box, const QString &text, int pointSize, const QString &fontName,
                       const QColor &colour, bool italic, bool putBefore = false);

// The Clinical Summary page of the chart: the patient's personal data and
// confinements; a confinement's summary printed or built on the screen.
class ClinicalSummaryPage : public QWidget {
    Q_OBJECT
public:
    explicit ClinicalSummaryPage(frmFinal &chart, QWidget *parent = nullptr);
    ~ClinicalSummaryPage() override;

    void GetClinicalSummary();
    void mshflexClin_Click();
    void cmdClinicalOption_Click(int index);
    void cmdClinical_Click(int index);
    // The document of the grid's current confinement.
    void View();
    const QString &selectedConfinement() const { return m_selected; }

private:
    void meter(int position, int count);

    std::unique_ptr<Ui::ClinicalSummaryPage> ui;
    frmFinal &m_chart;
    QString m_selected;
};

} // namespace chartrecords
