#pragma once

#include <QDialog>
#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace Ui {
class frmSpecificDiagnosis;
}
namespace ui {
class FlexGrid;
}

// "Entry for ICD Description": the nurse picks one of the possible
// descriptions of an ICD code by double-clicking it, may edit it, and
// confirms. OK accepts with a description that is not blank; Cancel rejects.
// The opener reads finalText() after an accepted showing.
class frmSpecificDiagnosis : public QDialog {
    Q_OBJECT
public:
    explicit frmSpecificDiagnosis(QWidget *parent = nullptr);
    ~frmSpecificDiagnosis() override;

    // Lists the insurance's specific descriptions of the code, or else the
    // pieces of the text between ';'.
    void SplitDiagnosis(const QString &text, const QString &icdCode);
    // Lists the one description given (trimmed).
    void SetDiagnosis(const QString &text);

    void setCode(const QString &code);
    void setFinalText(const QString &text);
    QString finalText() const;
    ui::FlexGrid &list() { return *m_list; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setFinalEditable(bool on);
    void ok();

    std::unique_ptr<Ui::frmSpecificDiagnosis> ui;
    QLineEdit *m_code;
    ui::FlexGrid *m_list;
    QPlainTextEdit *m_final;
};

// "Entry for ICD Description" of a procedure: the catalogue's description as
// a reference and the final RVS description the nurse types.
class frmSpecificProcedure : public QDialog {
    Q_OBJECT
public:
    explicit frmSpecificProcedure(QWidget *parent = nullptr);

    void setCode(const QString &code);
    void setOriginal(const QString &text);
    void setProcedure(const QString &text);
    QString procedureText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ok();

    QLineEdit *m_code;
    QPlainTextEdit *m_original;
    QPlainTextEdit *m_procedure;
};
