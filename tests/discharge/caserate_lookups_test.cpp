#include "DischargeOrderFixture.h"

#include "discharge/caserate/CaseRateLookups.h"
#include "platform/ui/FlexGrid.h"
#include "shell/frmCustomMessage.h"

#include <QPlainTextEdit>

namespace {

class CaseRateLookupsTest : public testsupport::DischargeOrderTest {
protected:
    void addPackage(const QString &id, const QVariant &hci, const QVariant &pf, const QVariant &caseRate)
    {
        const auto param = [](const QVariant &v) -> db::Param { return v.isValid() ? db::Param(v.toInt()) : db::Param(db::Null); };
        wardDb().execute("INSERT INTO MEDICARE..tbMedPackage (packageid, Package, Amount, PF, HCIPercentage, PFPercentage, "
                         "CaseRatePercentage, isAllowSecondCR) VALUES (?, 'TEST PACKAGE', 800, 300, ?, ?, ?, 0)",
                         {id, param(hci), param(pf), param(caseRate)});
    }
    static QString fee(const std::optional<db::Decimal> &d) { return d ? d->toPlainString() : QStringLiteral("none"); }
};

} // namespace

TEST_F(CaseRateLookupsTest, FeesOfFirstAndSecondCaseRates)
{
    addPackage("T-100", 35, 15, 100);
    addPackage("T-NULL", 35, 15, QVariant());
    addPackage("T-HCINULL", QVariant(), 15, 50);
    const struct {
        const char *package;
        qint16 caseRate;
        const char *hospital;
        const char *professional;
    } cases[] = {
        {"CR-AGE", 1, "500", "300"},      {"CR-AGE", 2, "280", "120"},  {"CR-AGE", 3, "500", "300"},
        {"CR-AGE", 0, "500", "300"},      {"T-100", 2, "500", "300"},   {"T-NULL", 2, "500", "300"},
        {"T-HCINULL", 2, "800", "120"},   {"NO-SUCH", 1, "none", "none"}, {"", 2, "none", "none"},
        {"CR-HPN", 2, "6300", "2700"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(fee(GetHospitalFee(wardDb(), c.package, c.caseRate)), c.hospital) << c.package << " " << c.caseRate;
        EXPECT_EQ(fee(GetProfessionalFee(wardDb(), c.package, c.caseRate)), c.professional) << c.package << " " << c.caseRate;
    }
}

TEST_F(CaseRateLookupsTest, CodesPackagesAndDescriptions)
{
    db::Connection &c = wardDb();
    EXPECT_EQ(GetPackageIdByIcd(c, "J18.9"), "CR-PNM");
    EXPECT_EQ(GetPackageIdByIcd(c, "R50.9"), "");
    EXPECT_EQ(GetPackageIdByIcd(c, "J18.9'; --"), "");
    EXPECT_EQ(GetPackageIdByRvs(c, "44950"), "CR-APP");
    EXPECT_TRUE(IsSecondCaseRateAllowed(c, "CR-AGE"));
    EXPECT_FALSE(IsSecondCaseRateAllowed(c, "CR-HPN"));
    EXPECT_EQ(GetPackageNameByRvs(c, "44950"), "APPENDECTOMY PACKAGE");
    EXPECT_EQ(GetPackageNameByRvs(c, "31500"), "");
    EXPECT_EQ(GetPackageName(c, "CR-CKD"), "HEMODIALYSIS PACKAGE");
    EXPECT_EQ(GetRvsDescription(c, "90935"), "HEMODIALYSIS");
    EXPECT_EQ(GetRvsUnit(c, "44950"), db::Decimal(10));
    EXPECT_FALSE(GetRvsUnit(c, "99999").has_value());
    EXPECT_EQ(GetIcdDescription(c, "I10"), "ESSENTIAL (PRIMARY) HYPERTENSION");
    EXPECT_EQ(GetCaseRateDescription(c, "K35.8"), "ACUTE APPENDICITIS");
    EXPECT_TRUE(IsBenefitComputed(c, "261108"));
    EXPECT_FALSE(IsBenefitComputed(c, "261101"));

    c.execute("DELETE FROM STATION..tbPxICDRVS WHERE IDNUM = '261108'");
    c.execute("INSERT INTO STATION..tbPxICDRVS (IDNUM, CASETYPE, RVS, ICD, ICDDESCRIPTION, RVSDESCRIPTION) "
              "VALUES ('261108', '1', '44950', 'K35.8', 'ACUTE APPENDICITIS, PERFORATED', 'OPEN APPENDECTOMY')");
    EXPECT_EQ(GetSavedIcdDescription(c, "K35.8", "261108"), "ACUTE APPENDICITIS, PERFORATED");
    EXPECT_EQ(GetSavedRvsDescription(c, "44950", "261108"), "OPEN APPENDECTOMY");
    EXPECT_EQ(GetSavedRvsDescription(c, "44950", "261101"), "");
}

TEST_F(CaseRateLookupsTest, ValidIcdCodes)
{
    const struct {
        const char *code;
        bool valid;
    } cases[] = {
        {"N18.5", true},   // in the catalogue, its case rate not valid
        {"J12.9", true},   // only among the case rates, status 1
        {"B34.9", false},  // only among the case rates, status 0
        {"ZZ9", false},
        {"", false},
        {"I10'--", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsValidIcdCode(wardDb(), c.code), c.valid) << c.code;
}

TEST_F(CaseRateLookupsTest, SpecificDiagnosesFromTheInsuranceOrTheTextsPieces)
{
    ui::FlexGrid list;
    const auto listed = [&list] {
        QStringList out;
        for (int r = 1; r < list.rows(); ++r)
            out << list.textMatrix(r, 0);
        return out;
    };

    // Sub-descriptions in their order, whatever the text and the mode.
    EXPECT_TRUE(FillSpecificDiagnoses(wardDb(), list, "ONE", " J18.9 ", kSpecificDiagnosisCheck));
    EXPECT_EQ(listed(), (QStringList{"COMMUNITY-ACQUIRED PNEUMONIA, MODERATE RISK", "COMMUNITY-ACQUIRED PNEUMONIA, HIGH RISK",
                                     "PNEUMONIA IN THE IMMUNOCOMPROMISED HOST"}));
    EXPECT_EQ(list.textMatrix(0, 0), "Description");
    EXPECT_EQ(list.cols(), 1);
    EXPECT_FALSE(list.hasFixedFirstColumn());
    EXPECT_TRUE(list.item(0, 0)->flags() & Qt::ItemIsSelectable);

    // Three pieces, trimmed.
    EXPECT_TRUE(FillSpecificDiagnoses(wardDb(), list, " A ; B;C ", "K35.8", 0));
    EXPECT_EQ(listed(), (QStringList{"A", "B", "C"}));
    // One piece: listed, but False.
    EXPECT_FALSE(FillSpecificDiagnoses(wardDb(), list, " ONLY ONE ", "K35.8", 0));
    EXPECT_EQ(listed(), QStringList{"ONLY ONE"});
    // Mode 34: nothing listed, the reset list kept.
    EXPECT_FALSE(FillSpecificDiagnoses(wardDb(), list, "ONLY ONE", "K35.8", kSpecificDiagnosisCheck));
    EXPECT_EQ(list.rows(), 2);
    EXPECT_EQ(list.textMatrix(1, 0), "");
    // No text at all: the heading alone.
    EXPECT_FALSE(FillSpecificDiagnoses(wardDb(), list, "", "K35.8", 0));
    EXPECT_EQ(list.rows(), 1);
    // An empty piece gives an empty row.
    EXPECT_TRUE(FillSpecificDiagnoses(wardDb(), list, "A;;B", "K35.8", 0));
    EXPECT_EQ(listed(), (QStringList{"A", "", "B"}));
}

TEST_F(CaseRateLookupsTest, DigitKeysAndTheCustomMessage)
{
    const struct {
        qint16 key;
        qint16 after;
    } cases[] = {{8, 8}, {48, 48}, {57, 57}, {0, 0}, {-5, -5}, {65, 0}, {97, 0}, {46, 0}, {9, 0}, {13, 0}, {39, 0}};
    for (const auto &c : cases) {
        qint16 key = c.key;
        FilterDigitKey(key);
        EXPECT_EQ(key, c.after) << c.key;
    }

    QString shown;
    dialogs.queue([&shown](QDialog &d) {
        shown = testsupport::child<QPlainTextEdit>(d, "txtMessage")->toPlainText();
        return int(QDialog::Accepted);
    });
    ShowCustomMessage("Please tag the first case rate.");
    EXPECT_EQ(shown, "Please tag the first case rate.");
    EXPECT_EQ(dialogs.shownNames(), QStringList{"frmCustomMessage"});
}
