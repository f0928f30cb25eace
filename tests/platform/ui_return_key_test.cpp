/*
 * Checks which keyboard presses of Return or keypad Enter click a button in a dialog. A table
 * pairs button factories with a key and an expected click count, and one test runs each row in a
 * fresh dialog. A second test sends Return to a line edit and expects the push button beside it to
 * stay unpressed.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct ReturnCase {
    const char *name;
    // The widget passed in becomes the button's parent and so deletes it.
    std::function<QAbstractButton *(QWidget *)> make;
    Qt::Key key;
    int clicks;   // how many times Return on the focused button presses it
};

QAbstractButton *plainPush(QWidget *parent)
{
    auto *b = new QPushButton("Save", parent);
    // Must be explicit, since a push button inside a QDialog is autoDefault unless told otherwise.
    b->setAutoDefault(false);
    return b;
}

QAbstractButton *autoDefaultPush(QWidget *parent)
{
    auto *b = new QPushButton("Save", parent);
    // QPushButton clicks itself on Return in this mode, so a second handler acting on the same key
    // would make the count 2.
    b->setAutoDefault(true);
    return b;
}

QAbstractButton *toolButton(QWidget *parent)
{
    return new QToolButton(parent);
}

QAbstractButton *checkBox(QWidget *parent)
{
    return new QCheckBox("Tick", parent);
}

const ReturnCase returnCases[] = {
    {"push button without autoDefault, Return", plainPush, Qt::Key_Return, 1},
    {"push button without autoDefault, keypad Enter", plainPush, Qt::Key_Enter, 1},
    {"autoDefault push button, pressed once only", autoDefaultPush, Qt::Key_Return, 1},
    {"tool button", toolButton, Qt::Key_Return, 1},
    {"check box is not ticked by Return", checkBox, Qt::Key_Return, 0},
};

} // namespace

TEST(ReturnKey, ReturnPressesTheFocusedButtonOfADialogOnce)
{
    for (const ReturnCase &c : returnCases) {
        SCOPED_TRACE(c.name);
        QDialog dlg;
        auto *layout = new QVBoxLayout(&dlg);
        auto *box = new QLineEdit(&dlg);
        layout->addWidget(box);
        QAbstractButton *button = c.make(&dlg);
        button->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(button);
        int clicks = 0;
        QObject::connect(button, &QAbstractButton::clicked, &dlg, [&clicks] { ++clicks; });
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        button->setFocus();
        // Focus needs an active window; a failure here ends the whole test, skipping the remaining
        // rows.
        ASSERT_TRUE(button->hasFocus());

        QTest::keyClick(button, c.key);

        EXPECT_EQ(clicks, c.clicks);
        // The key must not close the dialog either, even for the check box row with 0 clicks.
        EXPECT_TRUE(dlg.isVisible());
    }
}

TEST(ReturnKey, ReturnInATextBoxDoesNotPressAButton)
{
    QDialog dlg;
    auto *layout = new QVBoxLayout(&dlg);
    auto *box = new QLineEdit(&dlg);
    auto *save = new QPushButton("Save", &dlg);
    // Otherwise the dialog could take Save as its default button and click it on Return from the
    // line edit.
    save->setAutoDefault(false);
    layout->addWidget(box);
    layout->addWidget(save);
    int clicks = 0;
    QObject::connect(save, &QAbstractButton::clicked, &dlg, [&clicks] { ++clicks; });
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    box->setFocus();

    QTest::keyClick(box, Qt::Key_Return);

    EXPECT_EQ(clicks, 0);
}
