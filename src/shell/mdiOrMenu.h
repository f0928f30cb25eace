#pragma once

#include <QMainWindow>

class QMdiArea;

// The main window: a multiple-document frame in which the patient list, the
// chart and the entry windows open as child windows.
class mdiOrMenu : public QMainWindow {
    Q_OBJECT
public:
    explicit mdiOrMenu(QWidget *parent = nullptr);

    QMdiArea *mdiArea() const { return m_mdi; }

private:
    QMdiArea *m_mdi;
};
