#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmSearcher;
}

// A pick list: the opener gives a query, the first search text and a
// caption, and reads back whether a row was selected and its code and
// description. The query's first column is the description, its second the
// code. Every '?' of the query receives the search text as a bound prefix
// pattern (likePrefix), so the template writes "LIKE ? ESCAPE '\'".
class frmSearcher : public QDialog {
    Q_OBJECT
public:
    explicit frmSearcher(QWidget *parent = nullptr);
    ~frmSearcher() override;

    void setQuery(const QString &sql) { m_query = sql; }
    void setCriteria(const QString &text) { m_criteria = text; }
    void setSearchCaption(const QString &caption) { m_caption = caption; }
    const QString &Query() const { return m_query; }

    // True when a row was selected with SELECT during this showing.
    bool Valid() const { return m_valid; }
    const QString &Code() const { return m_code; }
    const QString &Description() const { return m_description; }

    // The prefix pattern of a search text: the text with the escape
    // character "\", "%", "_" and "[" escaped, then "%".
    static QString likePrefix(const QString &text);

    // Each showing starts unselected and runs the first search.
    void setVisible(bool visible) override;

public slots:
    void RunSearch(const QString &text);
    void select();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::frmSearcher> ui;
    QString m_query;
    QString m_criteria;
    QString m_caption;
    bool m_valid = false;
    QString m_code;
    QString m_description;
};

// Resolves a typed key to a code and a description, directly when the key
// names exactly one record, else through frmSearcher.
class clsSearcher {
public:
    // The hospital whose name begins with the key: True with Code (its
    // HospitalID) and Description (its name) set; they keep their values
    // when the look-up fails.
    bool SearchHospital(const QString &key, QWidget *parent = nullptr);

    const QString &Code() const { return m_code; }
    const QString &Description() const { return m_description; }

private:
    QString m_code;
    QString m_description;
};
