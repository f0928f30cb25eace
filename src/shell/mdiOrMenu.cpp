#include "shell/mdiOrMenu.h"

#include "shell/Version.h"

#include <QMdiArea>

mdiOrMenu::mdiOrMenu(QWidget *parent) : QMainWindow(parent), m_mdi(new QMdiArea(this))
{
    setObjectName(QStringLiteral("mdiOrMenu"));
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_mdi);
    setWindowTitle(QStringLiteral("Ostrel Kelvor ") + shell::programVersion());
    resize(1024, 720);
}
