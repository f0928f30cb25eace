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
    Q_PROPERTY(QString PName READ PName WRITE setPName)
    Q_PROPERTY(QString AdmMD READ AdmMD WRITE setAdmMD)
    Q_PROPERTY(QString AtnMD READ AtnMD WRITE setAtnMD)
    Q_PROPERTY(QString ID READ ID WRITE setID)
    Q_PROPERTY(QString Hosp READ Hosp WRITE setHosp)
    Q_PROPERTY(QString AdmDate READ AdmDate WRITE setAdmDate)
    Q_PROPERTY(QString Bdate READ Bdate WRITE setBdate)
    Q_PROPERTY(QString Room READ Room WRITE setRoom)
    Q_PROPERTY(QString Age READ Age WRITE setAge)
    Q_PROPERTY(QString Sex READ Sex WRITE setSex)
public:
    explicit frmPTRequestEntry(QWidget *parent = nullptr);
    ~frmPTRequestEntry() override;

    // The header values as the chart set them.
    QString PName() const { return m_props[0]; }
    QString AdmMD() const { return m_props[1]; }
    QString AtnMD() const { return m_props[2]; }
    QString ID() const { return m_props[3]; }
    QString Hosp() const { return m_props[4]; }
    QString AdmDate() const { return m_props[5]; }
    QString Bdate() const { return m_props[6]; }
    QString Room() const { return m_props[7]; }
    QString Age() const { return m_props[8]; }
    QString Sex() const { return m_props[9]; }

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
