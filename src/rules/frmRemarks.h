#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class frmRemarks;
}
namespace rules {
struct PatientTagCodes;
}

// "Remarks Entry": the modal dialog every exam passes through before it is
// added to an order. It asks for the priority, remarks, the reason of the
// procedure, the laboratory specimen, morning pick-up and, for x-ray and
// ultrasound, the portable machine, and leaves the answers in the mailboxes
// of rules/Mailboxes.h. Every showing starts from empty answers and the
// transplant and dialysis codes of the admission it is opened for. Left by
// Esc it answers nothing but gIsRemarksCancelled, and the exam is not added.
class frmRemarks : public QDialog {
    Q_OBJECT
public:
    explicit frmRemarks(QWidget *parent = nullptr);
    ~frmRemarks() override;

    // Set by the opener before the dialog is shown: the exam's section
    // (LB, XR, US, CT, ...), the laboratory exam code (LB only) and the
    // admission the exam is requested for.
    QString DeptID;
    QString ExamID;
    QString AdmissionID;

    // Showing loads the dialog afresh.
    void setVisible(bool visible) override;

public slots:
    // The "Enter" button.
    void Command1_Click();
    // The specimen button "...": lists the exam's specimens when it has
    // several.
    void cmdSpecimen_Click();
    // A click on a row of the specimen list picks it (row 1 is the first).
    void mshflexSpecimen_Click(int row);
    // Esc: the exam is not added.
    void reject() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void load();
    void activate();
    void prepareSpecimenGrid();
    void chkAMPickUp_Click(bool ticked);
    void applyLabPriority(const QString &examCode);
    // Shows the admission's tags and keeps them as loaded.
    void showTagCodes(const rules::PatientTagCodes &codes);

    std::unique_ptr<Ui::frmRemarks> ui;
    // The admission's own codes as loaded: an unknown text in a tag box
    // keeps them.
    QString m_transplantId = QStringLiteral("0");
    QString m_dialysisId = QStringLiteral("0");
};

namespace rules {

// One confirmed showing of the remarks dialog, as the order line takes it.
struct RequestRemarks {
    QString statFlag;       // "Y" / "N"
    QString remarks;
    QString reason;
    QString specimenCode;
    QString transplantId;
    QString dialysisId;
    bool amPickUp = false;
    bool usePortableMachine = false;
};

// Shows the remarks dialog for an exam of a section; none when the nurse
// left it without Enter, and the exam is then not added.
std::optional<RequestRemarks> AskRequestRemarks(QWidget *parent, const QString &deptId, const QString &examId,
                                                const QString &admissionId);

// The transplant ("0"/"1") and dialysis ("0"/"1"/"2") codes of an
// admission; "0" for each when it has none recorded. Errors reach the
// caller.
struct PatientTagCodes {
    QString transplantId = QStringLiteral("0");
    QString dialysisId = QStringLiteral("0");
};
PatientTagCodes ReadPatientTagCodes(const QString &admissionId);

// Writes the codes back for the admission (STATION..sp_Nurse_Update_OtherInfo)
// and sets gTransplantId, gDialysisId and their texts; then the chart's
// tags are refreshed through gPatientTagsSaved. It writes under the
// admission's hold. The dialog's tag boxes are hidden: a tag whose code is
// still the one loaded (`asLoaded`) is written as it is stored at the save,
// so another desktop's change of it stands and the mailboxes carry it. Only
// a tag the dialog changed is compared: when another desktop changed that
// one since, nothing is written and the codes stored now are answered.
// Errors reach the caller.
std::optional<PatientTagCodes> SavePatientTagCodes(const QString &admissionId, const PatientTagCodes &asLoaded,
                                                   const PatientTagCodes &codes);

// Installed by the chart: reloads its patient tags (LoadPatientOtherInfo)
// after the remarks dialog wrote them back for the admission.
inline std::function<void(const QString &admissionId)> gPatientTagsSaved;

// The texts of the codes ("Non_Transplant"/"Transplant"; "None",
// "Pre-Dialysis", "Post-Dialysis"); empty for an unknown code.
QString transplantText(const QString &code);
QString dialysisText(const QString &code);

} // namespace rules
