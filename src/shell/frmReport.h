#pragma once

#include <QDate>
#include <QDialog>
#include <memory>

namespace Ui {
class frmReport;
}

// The date-range prompt of the ward's reports ("ENTER Report Date" unless
// the opener gives another caption). OK puts the two dates into
// gReportDateFrom and gReportDateTo; a cancel (or Esc, or the title bar)
// leaves both empty. No date after the server's date can be picked.
class frmReport : public QDialog {
    Q_OBJECT
public:
    explicit frmReport(QWidget *parent = nullptr);
    ~frmReport() override;

    // Shows the prompt modally with the caption; true when two dates were
    // picked (the mailboxes hold them), false after a cancel.
    static bool askDates(const QString &caption = QString(), QWidget *parent = nullptr);

    // The server's date the pickers start from and cannot go past.
    QDate serverDate() const { return m_serverDate; }

    void done(int result) override;

private:
    void ok();

    std::unique_ptr<Ui::frmReport> ui;
    QDate m_serverDate;
};
