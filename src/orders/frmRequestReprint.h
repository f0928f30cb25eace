#pragma once

#include "patients/frmFinal.h"

#include <QDialog>
#include <QPointer>
#include <memory>

namespace Ui {
class frmRequestReprint;
}

namespace ui {
class FlexGrid;
}

namespace orders {

// "REQUEST FORM REPRINTING": the chart's pharmacy ("PH") or central-supply
// (any other revenue) request saves, one line per save, the items of the
// save clicked, and a DUPLICATE COPY of the chosen save after a sign-in. It
// writes nothing to the database.
class frmRequestReprint : public QDialog {
    Q_OBJECT
public:
    frmRequestReprint(frmFinal &chart, const QString &revenueId, QWidget *parent = nullptr);
    ~frmRequestReprint() override;

    // Shows the window modally for the chart's admission.
    static void open(frmFinal &chart, const QString &revenueId);
    // Opens it from the chart's window routes ("frmRequestReprint", the
    // revenue in the launch's RevenueID property).
    static void registerOpener();

    QString RevenueID() const { return m_revenueId; }
    ui::FlexGrid *transactions() const;
    ui::FlexGrid *items() const;

    // Loads the admission's request saves; with none the list keeps what it
    // showed.
    void loadTransactions();
    // A click in the transaction list: the items of the save in its
    // current row.
    void mshPerTransaction_Click();
    void cmdPrint_Click();

private:
    std::unique_ptr<Ui::frmRequestReprint> ui;
    QPointer<frmFinal> m_chart;
    QString m_revenueId;
};

} // namespace orders
