#pragma once

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace Ui {
class frmSearch;
}
namespace ui {
class FlexGrid;
}
class QAction;
class QMdiArea;
class mdiOrMenu;

// "Patient List": the ward's patients (or all patients), billed and
// cash-basis patients marked by colour. Choosing a patient makes it the
// selected patient (gSelectedPatient, set whole); a double-click, Enter or
// a link opens the chart for it.
class frmSearch : public QWidget {
    Q_OBJECT
public:
    explicit frmSearch(mdiOrMenu *mainWindow = nullptr, QWidget *parent = nullptr);
    ~frmSearch() override;

    // The patient list that is open, or null.
    static frmSearch *instance();
    // Opens the list as the main window's child, maximized (or brings the
    // open one forward).
    static frmSearch *showIn(mdiOrMenu &mainWindow);

    // The grid's columns.
    enum Column { colHospNum = 1, colAdmNum, colName, colAdmDate, colDcrDate, colBillDate, colCashBasis, colCashNote };

    ::ui::FlexGrid *grid() const;
    // In-patient mode (optPatientType(0)); nothing in the program turns it off.
    bool isInPatientMode() const;

    // The window's load: resets the grid and the links and searches.
    void loadWindow();
    // "&Search", "&Refresh", Enter in a search box.
    void search();
    // Choosing the patient of a row (a click).
    void choosePatient(int row);
    // Double-click or Enter: the chart on its first page, after a pending
    // room transfer was settled.
    void openChart();
    // The links: the chart on page 0, 2 or 6 for the current row.
    void openChartByLink(int link);
    // What the chart's "&Back to Patient List" does here.
    void chartClosed();

    // Asks the nurse to confirm or revoke a room transfer recorded for the
    // admission and not yet confirmed; True when the chart must not open.
    bool ConfirmPendingRoomTransfer(const QString &hospitalNumber, const QString &admissionId);

    // Colours the rows: white and light blue stripes; billed rows blue
    // (and their cash-basis flag cleared), cash-basis rows red.
    static void ColourPatientRows(::ui::FlexGrid &grid);
    // How a data row of the list looks, from its billing date and cash-basis
    // flag; a billed row's flag reads 0.
    struct RowLook {
        QColor back, text;
        bool billed = false;
    };
    static RowLook rowLook(int row, const QString &billingDate, const QString &cashBasis);
    // "3  out of  25"
    static QString recNumText(int row, int dataRows);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The search without forgetting the chosen patient: what a link runs
    // after opening the chart.
    void searchAgain();
    // After a link's search: the row of the patient whose chart opened is
    // the current row again.
    void showChosenRow(const QString &hospitalNumber, const QString &admissionId);
    void LoadPatientList();
    void resetGrid();
    void currentRow(int row);
    void enableLinks(bool on);
    void setMenu(const char *name, bool enabled);
    void onSearchTypeClicked();
    void onSearchBoxFocus(int index);
    void showInquiryMenu(const QPoint &globalPos);
    static void bringChartToFront(QWidget *chart);
    void applyColumnWidths();

    std::unique_ptr<Ui::frmSearch> ui;
    QPointer<mdiOrMenu> m_main;
    QHash<int, int> m_nurseWidths;  // the columns the nurse dragged, by column
    bool m_settingWidths = false;
    // The search box the focus moved to by itself while the list was hidden
    // for a moment; its focus put back as the list shows again is no choice
    // of the nurse's.
    QPointer<QWidget> m_focusMovedAloneTo;
};
