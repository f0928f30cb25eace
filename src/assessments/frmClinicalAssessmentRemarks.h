#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmClinicalAssessmentRemarks;
}

// "Remarks and Lab Specimen": the remarks of one exam line of a clinical
// assessment and, for a laboratory exam, its specimen. It answers through
// gClinicalSpecimenId and gClinicalRemarks, which it empties when it opens;
// Ok fills them, the close box leaves the remarks empty.
class frmClinicalAssessmentRemarks : public QDialog {
    Q_OBJECT
public:
    explicit frmClinicalAssessmentRemarks(QWidget *parent = nullptr);
    ~frmClinicalAssessmentRemarks() override;

    QString ExamID() const { return m_examId; }
    void setExamID(const QString &id) { m_examId = id; }
    QString DeptID() const { return m_deptId; }
    void setDeptID(const QString &id) { m_deptId = id; }

    // Showing loads the dialog afresh.
    void setVisible(bool visible) override;

    // The specimen list: shown only while the exam has several specimens.
    void cmdSpecimen_Click();
    // A click on a row of the specimen list picks it.
    void pickSpecimen(int row);
    void cmdOption_Click();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void load();
    void resetSpecimenGrid();

    std::unique_ptr<Ui::frmClinicalAssessmentRemarks> ui;
    QString m_examId;
    QString m_deptId;
    QString m_specimenId;
};
