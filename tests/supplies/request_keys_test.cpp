/*
 * Sends key events to the request entry window in its pharmacy and supply forms and checks where
 * the focus, the current cell and the typed text end up. The tests that loop over `windows` build
 * a fresh window for each policy, show it, work through its grid's editor and hide it again.
 * Showing comes first because the checks read visibility and focus. The last test sends no keys:
 * it looks for the information picture in both forms and in the transcription status window.
 */
#include "SuppliesFixture.h"

#include "platform/ui/EntryGrid.h"
#include "supplies/frmRequestEntry.h"
#include "supplies/frmTranscriptionStatus.h"

#include <QLabel>

#include <QLineEdit>
#include <QTest>

using supplies::RequestPolicy;
using testsupport::SuppliesTest;

namespace {

class RequestKeysTest : public SuppliesTest {
protected:
    supplies::RequestPatient patient()
    {
        supplies::RequestPatient p;
        p.txtId = QStringLiteral("261101");
        p.txtPno = QStringLiteral("104211");
        p.txtPatient = QStringLiteral("SANTOS, MARIA LOPEZ");
        p.txtRoom = QStringLiteral("301");
        return p;
    }
};

struct WindowCase {
    const char *name;
    bool pharmacy;
};

// The flag picks the policy the window is built with; the name goes into the trace, so a failure
// tells which of the two forms broke.
const WindowCase windows[] = {{"pharmacy", true}, {"central supply", false}};

} // namespace

TEST_F(RequestKeysTest, TheFirstKeysTypedGoIntoTheCodeCellOfANewRequest)
{
    for (const WindowCase &c : windows) {
        SCOPED_TRACE(c.name);
        supplies::frmRequestEntry w(c.pharmacy ? RequestPolicy::forPharmacy() : RequestPolicy::forSupply(), patient());
        w.show();
        ui::EntryGrid *g = w.grid();

        // An assertion that stops the test, since the keys below go to whatever widget holds the
        // focus. They are sent there, not to the editor by name, to show that typing needs no
        // click first.
        ASSERT_EQ(w.focusWidget(), g->editor());
        EXPECT_TRUE(g->editor()->isVisible());
        EXPECT_EQ(g->row(), 1);
        EXPECT_EQ(g->col(), 1);
        QTest::keyClicks(w.focusWidget(), QStringLiteral("10001"));
        EXPECT_EQ(g->editor()->text(), QStringLiteral("10001"));
        w.hide();
    }
}

TEST_F(RequestKeysTest, EndInTheRemarksColumnStaysInRemarks)
{
    for (const WindowCase &c : windows) {
        SCOPED_TRACE(c.name);
        supplies::frmRequestEntry w(c.pharmacy ? RequestPolicy::forPharmacy() : RequestPolicy::forSupply(), patient());
        w.show();
        ui::EntryGrid *g = w.grid();
        g->setTextMatrix(1, 1, QStringLiteral("10001"));
        g->setTextMatrix(1, 2, QStringLiteral("ASCORBIC ACID"));
        g->moveTo(1, 6);
        ASSERT_TRUE(g->editor()->isVisible());

        QTest::keyClick(g->editor(), Qt::Key_End);

        // A grid that took End as a move to its last column would leave column 6 here.
        EXPECT_EQ(g->col(), 6);
        w.hide();
    }
}

// The request windows have no control box and no cancel button: Esc, in
// the entry box or on the window, closes nothing and keeps what was typed;
// the windows close through their own buttons only.
TEST_F(RequestKeysTest, EscKeepsTheWindowAndWhatWasTyped)
{
    for (const WindowCase &c : windows) {
        SCOPED_TRACE(c.name);
        supplies::frmRequestEntry w(c.pharmacy ? RequestPolicy::forPharmacy() : RequestPolicy::forSupply(), patient());
        w.show();
        ui::EntryGrid *g = w.grid();
        g->setTextMatrix(1, 1, QStringLiteral("10001"));
        g->setTextMatrix(1, 2, QStringLiteral("ASCORBIC ACID"));
        g->moveTo(1, 6);
        ASSERT_TRUE(g->editor()->isVisible());
        QTest::keyClicks(g->editor(), QStringLiteral("AFTER MEALS"));

        QTest::keyClick(g->editor(), Qt::Key_Escape);
        QTest::keyClick(&w, Qt::Key_Escape);

        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(g->textMatrix(1, 2), QStringLiteral("ASCORBIC ACID"));
        // The remarks are compared where they were typed, in the editor; whether cell (1, 6) holds
        // them yet is left open.
        EXPECT_EQ(g->editor()->text(), QStringLiteral("AFTER MEALS"));
        w.hide();
    }
}

// The note at the top of the request windows and the hint of the
// transcription list each stand beside the information picture, not a
// text standing in for it.
TEST_F(RequestKeysTest, TheNotesShowTheInformationPicture)
{
    // Looks the label up by object name among the window's children. A missing label is reported
    // and the lambda returns before the pointer is used, so the remaining windows are still
    // checked.
    const auto picture = [](const QWidget &w) {
        const auto *image = w.findChild<QLabel *>(QStringLiteral("Image1"));
        EXPECT_NE(image, nullptr);
        if (!image)
            return;
        EXPECT_TRUE(image->isVisible());
        EXPECT_FALSE(image->pixmap().isNull());
        EXPECT_TRUE(image->text().trimmed().isEmpty()) << image->text().toStdString();
    };
    for (const WindowCase &c : windows) {
        SCOPED_TRACE(c.name);
        supplies::frmRequestEntry w(c.pharmacy ? RequestPolicy::forPharmacy() : RequestPolicy::forSupply(), patient());
        w.show();
        picture(w);
        w.hide();
    }
    SCOPED_TRACE("transcription status");
    supplies::frmTranscriptionStatus status(QStringLiteral("261119"));
    status.show();
    picture(status);
}
