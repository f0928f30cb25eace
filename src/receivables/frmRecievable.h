#pragma once

#include "charges/ChargeLines.h"
#include "charges/ChargeRevocation.h"
#include "charges/EntryBox.h"
#include "receivables/frmSearchRecievable.h"
#include "shell/mdiOrMenu.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

namespace Ui {
class frmRecievable;
}
namespace ui {
class EntryGrid;
class FlexGrid;
}

namespace receivables {
class ReceivableEntry;
}

// "Receivable Update": late charges for a discharged patient whose account
// billing has not invoiced yet. The nurse picks the patient in the
// receivable search, types the lines into the entry grid, posts them under
// one charge slip and sees, reprints and revokes the late charges posted.
// The window holds its own patient: the patient component's current
// admission and the chart's context are left alone.
class frmRecievable : public QWidget, public charges::EntryWindowParts {
    Q_OBJECT
public:
    explicit frmRecievable(QWidget *parent = nullptr);
    ~frmRecievable() override;

    // The menu item's opener: one window at a time, a maximised child of the
    // main area.
    static frmRecievable *open(mdiOrMenu &menu);
    static frmRecievable *current();

    const charges::ChargeContext &context() const { return m_ctx; }
    const QString &PatientTypeCode() const { return m_patientType; }
    ui::FlexGrid *postedList() const { return listGrid(); }
    frmSearchRecievable *searchDialog() const { return m_search; }
    receivables::ReceivableEntry &entry() { return *m_entry; }
    int rowCounter() const { return m_rowCounter; }

    // The main window whose items the search enables and disables.
    void setMenu(mdiOrMenu *menu) { m_menu = menu; }

    // Form_Load: the opening steps, run again after each posting.
    void Form_Load();
    // Loads the patient the receivable context names.
    void LoadReceivablePatient();
    void LoadDepartmentCodes();

    void PutTextBox(int col, int row);
    bool CompleteRow(int row) const;
    void AddRow(int row);
    void DeleteRow(int row);
    bool QualifiedRow(int row) const;
    void Get_Charges();

    void cmdOption_Click(int index);
    void mshflexList_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onEnter(int row, int col);
    void onCellLeft(int row, int col);
    void resetEntryGrid();
    void save();
    void searchPatient();
    void deleteCurrentRow();
    void clearHeader();

    std::unique_ptr<Ui::frmRecievable> ui;
    charges::ChargeContext m_ctx;
    QString m_patientType = QStringLiteral("I");
    std::unique_ptr<receivables::ReceivableEntry> m_entry;
    int m_rowCounter = 1;
    QList<QDateTime> m_postedTimes;
    QPointer<frmSearchRecievable> m_search;
    QPointer<mdiOrMenu> m_menu;
};
