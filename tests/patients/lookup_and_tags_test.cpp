/*
 * Tests the hospital lookup and the patient's tags and codes against the seeded data of the
 * fixture. The lookup tests go from escaping a typed key, through a search that settles one match
 * by itself, to the pick list that opens for several. Dialog handlers are queued before the call
 * that opens the window, since that call returns only once the window is done. The tag tests load
 * admissions one after another and check the returned caption together with the global codes and
 * texts each load leaves behind.
 */
#include "PatientsFixture.h"

#include "patients/PatientTags.h"
#include "patients/frmSearcher.h"
#include "platform/ui/FlexGrid.h"

#include <QLabel>

using testsupport::child;
using testsupport::PatientsTest;

namespace {

class Lookup : public PatientsTest {};

TEST_F(Lookup, LikePrefixEscapesEveryWildcard)
{
    EXPECT_EQ(frmSearcher::likePrefix(QStringLiteral("SAINT A")), "SAINT A%");
    // A backslash goes before "%", "_", "[" and the backslash itself, while "]" stays bare. The
    // last "%" is the one real wildcard, which makes the key a prefix.
    EXPECT_EQ(frmSearcher::likePrefix(QStringLiteral("100%_[x]\\")), "100\\%\\_\\[x]\\\\%");
    EXPECT_EQ(frmSearcher::likePrefix(QString()), "%");
}

TEST_F(Lookup, SearchHospitalResolvesAPrefixOrAsksThePickList)
{
    // One searcher serves the whole test, so the order counts: H005 found here is what the failed
    // searches below must leave in place.
    clsSearcher searcher;
    // One hospital: no window.
    EXPECT_TRUE(searcher.SearchHospital(QStringLiteral("nexwald h")));
    EXPECT_EQ(searcher.Code(), "H005");
    EXPECT_EQ(searcher.Description(), "NEXWALD HEART INSTITUTE");
    EXPECT_EQ(dialogs.count(), 0);

    // None: said so, and the last hospital stays.
    for (const char *hostile : {"ZZZ", "%", "_", "'; DROP TABLE x; --", "[S]"}) {
        SCOPED_TRACE(hostile);
        // Without this the list of texts would also hold the previous key's message, and the
        // comparison with a single text would fail from the second key on.
        boxes.clear();
        // As live wildcards "%" and "_" would match hospitals, and "[S]" would match names
        // beginning with S such as SAINT ADRIAN. Finding none shows they are compared literally.
        EXPECT_FALSE(searcher.SearchHospital(QLatin1String(hostile)));
        EXPECT_EQ(boxes.texts(), QStringList{"No record found."});
        EXPECT_EQ(boxes.last().icon, ui::Icon::Critical);
    }
    EXPECT_EQ(searcher.Code(), "H005");

    // Names with wildcards in them are found as written.
    EXPECT_TRUE(searcher.SearchHospital(QStringLiteral("ST. JUDE 100%")));
    EXPECT_EQ(searcher.Code(), "H008");
    EXPECT_TRUE(searcher.SearchHospital(QStringLiteral("MERCY_")));
    EXPECT_EQ(searcher.Code(), "H009");

    // Several: the pick list, by name, the nurse picks the second.
    QStringList listed;
    dialogs.queue([&](QDialog &d) {
        ui::FlexGrid *g = child<ui::FlexGrid>(d, QStringLiteral("grdDispWindow"));
        // Hospitals start at row 1, so setRow(2) below takes the second name, SAINT AGATHA
        // HOSPITAL, whose code is H002.
        for (int r = 1; r < g->rows(); ++r)
            listed << g->textMatrix(r, 1);
        EXPECT_EQ(d.windowTitle(), "Hospitals");
        EXPECT_EQ(child<QLabel>(d, QStringLiteral("lblSTitle"))->text(), "Hospitals");
        g->setRow(2);
        child<QPushButton>(d, QStringLiteral("cmdSelect"))->click();
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(searcher.SearchHospital(QStringLiteral("SAINT A")));
    EXPECT_EQ(listed, (QStringList{"SAINT ADRIAN MEDICAL CENTER", "SAINT AGATHA HOSPITAL",
                                   "SAINT AUGUSTINE GENERAL HOSPITAL"}));
    EXPECT_EQ(searcher.Code(), "H002");
    EXPECT_EQ(searcher.Description(), "SAINT AGATHA HOSPITAL");
}

TEST_F(Lookup, ThePickListSearchesAgainAndCancelsCleanly)
{
    clsSearcher searcher;
    dialogs.queue([](QDialog &d) {
        ui::FlexGrid *g = child<ui::FlexGrid>(d, QStringLiteral("grdDispWindow"));
        EXPECT_GE(g->rows() - 1, 9);  // an empty key lists every hospital
        QLineEdit *box = child<QLineEdit>(d, QStringLiteral("txtSearchStr"));
        box->clear();
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("o'"));
        QTest::keyClick(box, Qt::Key_Return);
        // Nothing found: SELECT stays off and Enter in the grid does nothing.
        EXPECT_FALSE(child<QPushButton>(d, QStringLiteral("cmdSelect"))->isEnabled());
        // SELECT being off does not cover this key, so the window must still be visible after it.
        QTest::keyClick(g, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        box->setText(QStringLiteral("calder"));
        QTest::keyClick(box, Qt::Key_Return);
        // Column 1 holds the name and column 2 the code.
        EXPECT_EQ(g->textMatrix(1, 2), "H006");
        child<QPushButton>(d, QStringLiteral("cmdCancel"))->click();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(searcher.SearchHospital(QString()));
    // This searcher never had a hospital chosen, so a cancelled list must leave its code empty.
    EXPECT_TRUE(searcher.Code().isEmpty());

    // A later showing that is closed is not valid, whatever an earlier chose.
    frmSearcher dlg;
    // The ESCAPE clause has to name the same backslash that likePrefix writes; without it the
    // server would take the backslash as an ordinary character of the name.
    dlg.setQuery(QStringLiteral("SELECT HospitalName,HospitalID FROM BUILD_FILE..tbcoHospital "
                                "WHERE HospitalName like ? ESCAPE '\\' ORDER BY HospitalName"));
    dlg.setCriteria(QStringLiteral("NEXWALD"));
    dialogs.queue([](QDialog &d) {
        // The cast holds because dlg is the window shown while this handler runs. No row is set
        // first, so select() takes the row that is current after the search.
        static_cast<frmSearcher &>(d).select();
        return int(QDialog::Accepted);
    });
    ui::execModal(dlg);
    EXPECT_TRUE(dlg.Valid());
    EXPECT_EQ(dlg.Code(), "H004");
    // The same dlg is shown again on purpose: it still has H004 behind it, which a new window
    // would not.
    dialogs.queue([](QDialog &) { return int(QDialog::Rejected); });
    ui::execModal(dlg);
    EXPECT_FALSE(dlg.Valid());
}

class PatientTags : public PatientsTest {};

TEST_F(PatientTags, TheCaptionNamesEachTagOnce)
{
    // Captions are compared exactly, with their runs of blanks and the missing blank in "Clinical
    // ProceduresExecutive".
    struct Case {
        const char *admission, *caption, *transplant, *dialysis;
    } cases[] = {
        {"261112", "Clinical Procedures", "Non_Transplant", "None"},
        {"261102", "Executive Package Type : EXECUTIVE CHECK-UP GOLD ( Patient is Senior Citizen )", "Non_Transplant",
         "None"},
        {"261101", "Clinical Procedures          ( Patient is Tag As VIP PATIENT ) ( Patient is Senior Citizen )",
         "Non_Transplant", "None"},
        {"261122", "Clinical Procedures          ( Patient is Tag As VIP PATIENT ) ( Patient is Senior Citizen )",
         "Non_Transplant", "None"},
        {"261109", "Clinical ProceduresExecutive Package Type : DENGUE CARE PACKAGE", "Non_Transplant", "None"},
        {"261105", "Clinical Procedures ( Patient is Senior Citizen )", "Transplant", "Post-Dialysis"},
        {"261104", "Clinical Procedures", "Non_Transplant", "Pre-Dialysis"},
        // A visit's admission package is the visit's own; a patient of 68.
        {"45002B", "Clinical Procedures ( Patient is Senior Citizen )Executive Package Type : NORMAL DELIVERY PACKAGE",
         "Non_Transplant", "None"},
        // No ward extension row: no tags, whoever was loaded before.
        {"261126", "Clinical Procedures ( Patient is Senior Citizen )", "Non_Transplant", "None"},
    };
    // The second round puts 261112 right after 261126, so a senior tag left over from that load
    // would show in its plain caption. Within a round, 261104 after 261105 likewise proves that
    // "Transplant" is reset.
    for (int round = 0; round < 2; ++round) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.admission);
            EXPECT_EQ(patients::LoadPatientOtherInfo(QLatin1String(c.admission)), QLatin1String(c.caption));
            EXPECT_EQ(gTransplantText, QLatin1String(c.transplant));
            EXPECT_EQ(gDialysisText, QLatin1String(c.dialysis));
        }
    }
}

TEST_F(PatientTags, CodesAreWrittenBackAndUnknownCodesKeepTheirText)
{
    // UpdatePatientOtherInfo is given only the admission; the codes to write come from these
    // globals. The load afterwards turns them into texts, "1" into "Transplant" and "2" into
    // "Post-Dialysis".
    gTransplantId = QStringLiteral("1");
    gDialysisId = QStringLiteral("2");
    EXPECT_TRUE(patients::UpdatePatientOtherInfo(QStringLiteral("261126")));  // writes the missing row
    patients::LoadPatientOtherInfo(QStringLiteral("261126"));
    EXPECT_EQ(gTransplantText, "Transplant");
    EXPECT_EQ(gDialysisText, "Post-Dialysis");

    // An executive package alone keeps the caption's leading blank.
    wardDb().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET PackageID = 'EX02' WHERE IDNum = '261112'"));
    EXPECT_EQ(patients::LoadPatientOtherInfo(QStringLiteral("261112")), " Executive Package Type : EXECUTIVE CHECK-UP SILVER");

    wardDb().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET dialysisID = '3', transplantID = NULL WHERE IDNum = '261104'"));
    patients::LoadPatientOtherInfo(QStringLiteral("261104"));
    // A NULL code is loaded as "0", which reads as "Non_Transplant" below.
    EXPECT_EQ(gTransplantId, "0");
    EXPECT_EQ(gDialysisId, "3");
    EXPECT_EQ(gDialysisText, "None");  // reset for the load, not changed by "3"
    EXPECT_EQ(gTransplantText, "Non_Transplant");
    EXPECT_FALSE(patients::IsSeniorCitizen(QStringLiteral("261103")));
    // Blanks around the admission number do not hinder the match.
    EXPECT_TRUE(patients::IsSeniorCitizen(QStringLiteral(" 261101 ")));
    EXPECT_EQ(patients::GetAdmissionPackage(QStringLiteral("261109"), QStringLiteral("I")), "DENGUE CARE PACKAGE");
    // The same admission has a package under "I" and an empty one under "O", so the second
    // argument decides as well as the number.
    EXPECT_EQ(patients::GetAdmissionPackage(QStringLiteral("261109"), QStringLiteral("O")), "");
}

} // namespace
