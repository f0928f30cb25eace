#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

namespace Ui {
class frmAutoPrint;
}
namespace ui {
class FlexGrid;
}
class QLabel;
class QProgressBar;
class QPushButton;

namespace results {

// "Verified Results": the laboratory, x-ray, CT-scan and ultrasound results
// verified for the ward and not printed yet, printed all at once or the one
// tagged; every printed result is marked, so it leaves the lists and the
// main window's poll. Asks for no right and no sign-in.
class frmAutoPrint : public QDialog {
    Q_OBJECT
public:
    // The tabs, in their order.
    enum Tab { Laboratory = 0, Xray = 1, CT = 2, Ultrasound = 3 };

    explicit frmAutoPrint(QWidget *parent = nullptr);
    ~frmAutoPrint() override;

    // The opener of the verified-results button: shows the window modally,
    // or only the message when nothing is waiting.
    static void showVerifiedResults(QWidget *parent);

    // Whether the load found nothing to list (the message was shown and the
    // window is not to be shown).
    bool closedEmpty() const { return m_closedEmpty; }

    void RefreshAutoPrintLists();
    void loadList(int tab);
    bool hasRows(int tab) const { return m_hasRows[tab]; }

    // Print All and Print Tagged of a tab.
    void printAll(int tab);
    void printTagged(int tab);

    ::ui::FlexGrid *grid(int tab) const;
    QPushButton *printAllButton(int tab) const;
    QPushButton *printTaggedButton(int tab) const;
    QLabel *statusLabel(int tab) const;
    QProgressBar *progressBar(int tab) const;

private:
    void SetAutoPrintColumnWidths();
    void SetAutoPrintTabs();
    // The print buttons follow the signed-in user's right to print results,
    // asked at each reload of the lists; a Print Tagged is still enabled
    // only by a click on its list.
    void offerPrinting();
    // The right asked at the moment of a print; a refusal is told and takes
    // the print buttons away.
    bool printingAllowed();
    // Prints a row of a tab; answers whether it may be marked printed.
    bool printRow(int tab, int row);
    bool PrintLabResult(int row);
    void mark(const QString &requestNum, const QString &code);
    void tellNothingPrinted();
    void finish();

    std::unique_ptr<Ui::frmAutoPrint> ui;
    bool m_hasRows[4] = {false, false, false, false};
    bool m_printAll = false;
    bool m_closedEmpty = false;
    QStringList m_notFound;  // requests a print found no result for
};

} // namespace results
