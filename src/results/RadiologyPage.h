#pragma once

#include "results/RadiologyPrint.h"

#include <QWidget>
#include <memory>

class frmFinal;
class QLabel;
class QPushButton;
class QTextEdit;
namespace Ui {
class RadiologyPage;
}
namespace ui {
class FlexGrid;
}

namespace results {

// One radiology page of the chart's View Results tab (X-ray, Ultrasound or
// CT-Scan): the admission's results of the section, the header boxes and the
// interpretation of the chosen one, and its View (print), Refresh and Exit
// buttons. The three pages share this form; the controls get the section's
// names (mshflexXray, cmdResultX_2, lblXrayInfo_6, ...).
class RadiologyPage : public QWidget {
    Q_OBJECT
public:
    enum class Section { Xray, Ultrasound, CT };

    RadiologyPage(frmFinal &chart, Section section, QWidget *parent = nullptr);
    ~RadiologyPage() override;

    Section section() const { return m_section; }

    // GetXrayResults, GetUltraResults, GetCTResults. Errors are shown in the
    // common error box; the list keeps its empty row.
    void load();
    // The grid's Click: shows the chosen row.
    void showChosen();
    // The Click of the section's button array (0 Refresh, 1 Exit, 2 View).
    void buttonClicked(int index);

    ::ui::FlexGrid *grid() const;
    QPushButton *button(int index) const;
    QTextEdit *interpretation() const;
    // The value box of the header: 0 trans. no., 1 trans. date, 2 result
    // date, 3 exam, 4 films, 5 reading doctor.
    QLabel *valueBox(int which) const;

protected:
    // The print button follows the hospital's setting as the chart last
    // loaded it.
    void showEvent(QShowEvent *event) override;

private:
    struct Names;
    static const Names &namesOf(Section s);
    void print();

    std::unique_ptr<Ui::RadiologyPage> ui;
    frmFinal &m_chart;
    Section m_section;
};

} // namespace results
