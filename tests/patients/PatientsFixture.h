#pragma once

#include "../shell/ShellFixture.h"

#include "patients/ChartTargets.h"
#include "patients/PatientContext.h"
#include "patients/clsPatientSearch.h"
#include "patients/frmFinal.h"
#include "patients/frmSearch.h"
#include "platform/db/Connection.h"
#include "rules/Mailboxes.h"
#include "shell/Components.h"
#include "shell/SelectedPatient.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace testsupport {

template <class T>
T *child(QObject &parent, const QString &name)
{
    T *w = parent.findChild<T *>(name);
    if (!w)
        ADD_FAILURE() << "no control " << name.toStdString();
    return w;
}

// The signed-in ward with our patient component in gPatientSearch, and
// nothing left over from an earlier test: no open chart or list, no chosen
// patient, no window openers of later subsystems.
class PatientsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        auto ps = std::make_unique<patients::clsPatientSearch>();
        ps->InitConnection(gSession->sqlConnection());
        gPatientSearch = std::move(ps);
        patients::resetPatientContext();
        patients::resetChartHooks();
        rules::resetMailboxes();
    }
    void TearDown() override
    {
        closeWindows();
        for (const QString &name : m_openers)
            patients::setChartOpener(name, nullptr);
        patients::resetChartHooks();
        patients::clsPatientSearch::pickRoom = nullptr;
        gPatientSearch.reset();
        ShellTest::TearDown();
    }

    static void closeWindows()
    {
        if (frmFinal *chart = frmFinal::instance())
            delete chart;
        if (frmSearch *list = frmSearch::instance())
            delete list;
        QApplication::processEvents();
    }

public:
    // Signs another user in; the patient component follows to the new
    // session's connection.
    void signIn(const QString &employee)
    {
        ShellTest::signIn(employee);
        if (gPatientSearch)
            gPatientSearch->InitConnection(gSession->sqlConnection());
    }

    components::PatientSearch &component() { return *patients::patientSearch(); }
    db::Connection &wardDb() { return gSession->sqlConnection(); }

protected:
    // Queues the transaction sign-in: the user and password typed and Enter
    // pressed; an empty user cancels it.
    void queueSignIn(const QString &user = QStringLiteral("SNURSE"), const QString &password = QStringLiteral("nurse123"))
    {
        dialogs.queue([user, password](QDialog &d) {
            if (user.isEmpty())
                return int(QDialog::Rejected);
            child<QLineEdit>(d, QStringLiteral("txtUserID"))->setText(user);
            QLineEdit *pw = child<QLineEdit>(d, QStringLiteral("txtAccessCode"));
            pw->setText(password);
            QTest::keyClick(pw, Qt::Key_Return);
            return int(QDialog::Rejected);
        });
    }
    void queueSignInCancelled() { queueSignIn(QString(), QString()); }
    // The charge nurse holds the supervisor's right.
    void queueSupervisor() { queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123")); }

    // Records the windows of later subsystems that the chart opens.
    struct Opened {
        QString window;
        patients::ChartLaunch launch;
        QString chartAdmission;
        bool bypass = false;
    };
    QList<Opened> opened;
    void recordChartWindows(const QStringList &names)
    {
        for (const QString &name : names) {
            m_openers << name;
            patients::setChartOpener(name, [this, name](frmFinal &chart, const patients::ChartLaunch &launch) {
                opened.append({name, launch, chart.patient().admissionId, gIsStatCashBypass});
            });
        }
    }
    QStringList openedNames() const
    {
        QStringList out;
        for (const Opened &o : opened)
            out << o.window;
        return out;
    }

    // Opens the chart for an admission and loads its header at once: the
    // work of the chart's first tick runs now rather than after a wait.
    frmFinal *openChart(const QString &hospitalNumber, const QString &admissionId, int page = 0)
    {
        frmFinal *chart = frmFinal::open(nullptr, hospitalNumber, admissionId, page);
        runFirstTick(*chart);
        return chart;
    }
    static void runFirstTick(frmFinal &chart)
    {
        QApplication::processEvents();
        if (QTimer *t = chart.timer(QStringLiteral("Timer1")); t && t->isActive())
            QMetaObject::invokeMethod(t, "timeout");
        QApplication::processEvents();
    }

    int scalar(const QString &sql, const db::Params &params = {})
    {
        const db::Recordset rs = wardDb().open(sql, params);
        return rs.eof() ? 0 : int(rs.integer(0));
    }
    QString text(const QString &sql, const db::Params &params = {})
    {
        const db::Recordset rs = wardDb().open(sql, params);
        return rs.eof() ? QString() : rs.text(0);
    }

private:
    QStringList m_openers;
};

} // namespace testsupport
