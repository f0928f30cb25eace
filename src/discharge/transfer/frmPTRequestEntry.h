#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmPTRequestEntry;
}
namespace ui {
class FlexGrid;
}

// "Rehabilitation Medicine - Request Entry": free-text requests to the
// rehabilitation department for the chart's patient, with the requesting
// doctor, and the admission's requests with their state; a request the
// department has not processed can be cancelled. The chart sets the ten
// header properties before the showing.
class frmPTRequestEntry : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString PName WRITE setPName)
    Q_PROPERTY(QString AdmMD WRITE setAdmMD)
    Q_PROPERTY(QString AtnMD WRITE setAtnMD)
    Q_PROPERTY(QString ID WRITE setID)
    Q_PROPERTY(QString Hosp WRITE setHosp)
    Q_PROPERTY(QString AdmDate WRITE setAdmDate)
    Q_PROPERTY(QString Bdate WRITE setBdate)
    Q_PROPERTY(QString Room WRITE setRoom)
    Q_PROPERTY(QString Age WRITE setAge)
    Q_PROPERTY(QString Sex WRITE setSex)
public:
    explicit frmPTRequestEntry(QWidget *parent = nullptr);
    ~frmPTRequestEntry() override;

    void setPName(const QString &v) { m_props[0] = v; }
    void setAdmMD(const QString &v) { m_props[1] = v; }
    void setAtnMD(const QString &v) { m_props[2] = v; }
    void setID(const QString &v) { m_props[3] = v; }
    void setHosp(const QString &v) { m_props[4] = v; }
    void setAdmDate(const QString &v) { m_props[5] = v; }
    void setBdate(const QString &v) { m_props[6] = v; }
    void setRoom(const QString &v) { m_props[7] = v; }
    void setAge(const QString &v) { m_props[8] = v; }
    void setSex(const QString &v) { m_props[9] = v; }

    // The window's loading (done when it is shown).
    void load();
    void refresh();
    // The doctor boxes' validation; answers whether the request may carry
    // the doctor.
    bool validateDoctor();
    // "&Save" and "Revoke"; answer whether something was written.
    bool save();
    bool revoke();

    ui::FlexGrid *list() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void lookUpDoctor();
    void colourRows();

    std::unique_ptr<Ui::frmPTRequestEntry> ui;
    QString m_props[10];
    QString m_validatedCode;
    bool m_validated = false;
    bool m_loaded = false;
};
