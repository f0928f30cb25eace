#pragma once

#include <QString>
#include <QWidget>
#include <memory>

class frmFinal;
class QPushButton;
namespace Ui {
class LabPage;
}
namespace ui {
class FlexGrid;
}

namespace results {

// The Laboratory page of the chart's View Results tab: the admission's
// results tinted by section, the hand-over of a result or a charge slip to
// the laboratory result viewer, the table by day and its trend graph.
class LabPage : public QWidget {
    Q_OBJECT
public:
    explicit LabPage(frmFinal &chart, QWidget *parent = nullptr);
    ~LabPage() override;

    // GetLabResults: the list and the table. Errors are shown in the common
    // error box.
    void load();
    void listClicked(int row);
    void viewClicked(int index);
    void switchViews();
    void tableClicked(int row);

    // The section tint of a row, or an invalid colour for a section outside
    // the eight (compared exactly after trimming).
    static QColor sectionTint(const QString &sectionName);

    ::ui::FlexGrid *list() const;
    ::ui::FlexGrid *table() const;
    QPushButton *viewButton(int index) const;
    QPushButton *tabularButton() const;
    QString selectedChargeSlip() const { return m_chargeSlip; }

private:
    void showList();

    std::unique_ptr<Ui::LabPage> ui;
    frmFinal &m_chart;
    QString m_chargeSlip;
    int m_selectedRow = 0;  // the list row last clicked since the last load; 0 = none
};

} // namespace results
