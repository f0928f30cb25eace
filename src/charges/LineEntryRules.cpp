/*
 * Decides how the five charge entry windows differ: which checks a line meets and in what order,
 * what it is priced by and how a refusal is worded. lineEntryRules first names the values that
 * recur, then fills one LineEntryRules field by field, passing each row of five values through
 * per(), which hands back the one for the window asked. Nothing is looked up or kept between
 * calls, so the result depends on the window alone.
 */
#include "charges/LineEntry.h"

namespace charges {

namespace {

// One rule's values side by side, in the order of EntryWindow.
template <typename T>
T per(EntryWindow w, T charge, T receivable, T cash, T walkIn, T clinical)
{
    // T is deduced from all five values, so they must have exactly the same type, and all five are
    // built before the call whichever window is asked for. The clinical case leaves the switch for
    // the return below it, which also answers for a value outside the enumerators. Without a
    // default label, a compiler can warn when a new window has no case here.
    switch (w) {
    case EntryWindow::Charge:
        return charge;
    case EntryWindow::Receivable:
        return receivable;
    case EntryWindow::CashAssessment:
        return cash;
    case EntryWindow::WalkInAssessment:
        return walkIn;
    case EntryWindow::ClinicalAssessment:
        break;
    }
    return clinical;
}

// Joins a cause and the standing advice on two lines. The causes passed in end with a space, which
// stays in front of the line break.
QString edp(const char *first)
{
    return QString::fromUtf8(first) + QStringLiteral("\r\nPlease contact EDP for further assistance.");
}

} // namespace

// Each row below is read by position. For WalkInAssessment the fourth value counts: zeroPrice
// becomes ZeroPrice::Never, stockOnQuantity false and arCode the ERM pair. Two swapped values of
// one type still compile, so keep to the column heading when editing a row.
LineEntryRules lineEntryRules(EntryWindow w)
{
    using Checks = QList<ItemCheck>;
    using I = ItemCheck;
    // The three wordings are kept apart because the windows show different ones; merging them
    // would change what a user reads.
    const QString notExist = QStringLiteral("Department code not exist.");
    const QString doesNotExist = QStringLiteral("Department code does not exist.");
    const QString seeTheList =
        QStringLiteral("Department code does not exist. Please refer to the list of department codes.");
    const QString notification = QStringLiteral("Notification");
    const QString message = QStringLiteral("Message");
    const QString zero = QStringLiteral("Quantity should be greater than zero.");
    const QString zeroNaught = QStringLiteral("Quantity should be greater than zero(0).");
    const QString noFee = edp("No Record(s) found in the Doctor's Fee table. ");
    // Used for typed and picked items alike. Of the item lists here this is the only one with
    // Repeat, and like the clinical one it leaves out Inactive.
    const Checks chargeChecks{I::NoStock, I::FoundCode, I::Formulary, I::Repeat, I::Duplicate};
    // A typed receivable code meets the formulary first, a picked one the
    // duplicate test first.
    const Checks typedReceivable{I::Inactive, I::NoStock, I::FoundCode, I::Formulary, I::Duplicate};
    const Checks pickedReceivable{I::Inactive, I::NoStock, I::FoundCode, I::Duplicate, I::Formulary};
    const Checks cashChecks{I::Inactive, I::NoStock, I::FoundCode, I::Duplicate};
    // The walk-in keeps no stock; the clinical sections charge inactive
    // items they used.
    const Checks walkInChecks{I::Inactive, I::FoundCode, I::Duplicate};
    // Here the stock test comes after the duplicate test, while the other lists that have NoStock
    // put it ahead of FoundCode.
    const Checks clinicalChecks{I::FoundCode, I::Duplicate, I::NoStock};
    // Declared as optionals, not as plain ArCodeArguments, so that they and the empty `none` have
    // the one type per() needs.
    const std::optional<ArCodeArguments> ownStation = ArCodeArguments{QString(), QStringLiteral("1")};
    const std::optional<ArCodeArguments> icu = ArCodeArguments{QStringLiteral("ICU"), QStringLiteral("3")};
    const std::optional<ArCodeArguments> erm = ArCodeArguments{QStringLiteral("ERM"), QStringLiteral("1")};
    const std::optional<ArCodeArguments> none;

    LineEntryRules r;
    //                                    charge        receivable     cash            walk-in        clinical
    r.unknownDepartment = per(w, notExist, doesNotExist, seeTheList, doesNotExist, seeTheList);
    r.restoreRefusedDepartment = per(w, false, false, true, true, true);
    r.departmentChangeAsks = per(w, false, true, true, true, true);
    r.filledByCode = per(w, false, false, false, true, false);
    r.changeQuestionTrimsDescription = per(w, true, false, true, true, true);
    r.pickUnlessPositive = per(w, false, true, true, true, true);
    r.stopOnEmptyPick = per(w, true, true, false, false, false);
    r.searchWithAdmission = per(w, true, true, true, false, true);
    // The typed and the picked row differ for the receivable window only; a check added for
    // another window goes into its one shared list and takes effect in both.
    r.typedItemChecks = per(w, chargeChecks, typedReceivable, cashChecks, walkInChecks, clinicalChecks);
    r.pickedItemChecks = per(w, chargeChecks, pickedReceivable, cashChecks, walkInChecks, clinicalChecks);
    r.refusalShowsFoundCode = per(w, false, false, true, true, true);
    r.itemDescription = per(w, ItemDescription::NameOnly, ItemDescription::DescriptionThenName,
                            ItemDescription::NameThenDescription, ItemDescription::NameThenDescription,
                            ItemDescription::NameThenDescription);
    r.itemPrice = per(w, ItemPriceRule::ListCost, ItemPriceRule::Stay, ItemPriceRule::SitePharmacy, ItemPriceRule::Stay,
                      ItemPriceRule::SitePharmacy);
    r.arCode = per(w, ownStation, icu, erm, erm, none);
    r.askDosage = per(w, true, true, false, false, false);
    r.dosageChargesItsQuantity = per(w, true, false, false, false, false);
    // The list type is written out for each window because a bare brace list gives per() nothing
    // to deduce T from.
    r.serviceChecks = per(w, QList<ServiceCheck>{ServiceCheck::Repeat, ServiceCheck::Duplicate, ServiceCheck::OpenTank},
                          QList<ServiceCheck>{ServiceCheck::Duplicate}, QList<ServiceCheck>{ServiceCheck::Duplicate},
                          QList<ServiceCheck>{ServiceCheck::Duplicate}, QList<ServiceCheck>{ServiceCheck::Duplicate});
    r.sameService = per(w, QStringLiteral("Can't charge the same service."), QStringLiteral("Can't charge the same Service."),
                        QStringLiteral("Can't charge the same Service."), QStringLiteral("Can't charge the same item."),
                        QStringLiteral("Can't charge the same service."));
    r.serviceRefusalShowsCode = per(w, false, true, true, true, true);
    r.doctorFee = per(w, DoctorFee::FeeTable, DoctorFee::FeeTable, DoctorFee::FeeTable, DoctorFee::None, DoctorFee::None);
    r.doctorDepartmentTrimmed = per(w, false, false, false, true, false);
    // Goes with the doctorFee row: the two windows with DoctorFee::None have an empty refusal
    // here. Giving one of them a fee table means giving it a text as well.
    r.missingDoctorFee = per(w, LineRefusal{noFee, message, 1, 15}, LineRefusal{noFee, notification, 1, 16},
                             LineRefusal{noFee, notification, 0, 14}, LineRefusal{}, LineRefusal{});
    // Read together with zeroPriceRefusal: the walk-in has Never and an empty refusal, while the
    // other four can refuse and each has its own text. Change both rows at once.
    r.zeroPrice = per(w, ZeroPrice::WhenAmountsHidden, ZeroPrice::WhenAmountsHidden, ZeroPrice::WhenAmountsHidden,
                      ZeroPrice::Never, ZeroPrice::Always);
    r.zeroPriceRefusal =
        per(w, LineRefusal{edp("Record(s) indicate that the amount of the item is zero. "), message, 1, 15},
            LineRefusal{edp("Record(s) indicate that the amount of the item is zero! "), notification, 1, 15},
            LineRefusal{edp("Record(s) indicate that the amount of the item is zero. "), notification, 0, 14},
            LineRefusal{},
            LineRefusal{edp("Record(s) indicate that the amount of the item is zero(0). "), notification, 0, 16});
    r.quantityNotAboveZero = per(w, zero, zeroNaught, zeroNaught, zero, zeroNaught);
    r.quantityRefusalReturnsToCell = per(w, false, false, true, false, false);
    r.stockOnQuantity = per(w, true, true, true, false, true);
    r.oxygenReadings = per(w, true, true, true, false, true);
    r.oxygenQuantityChecked = per(w, false, true, false, false, false);
    // The receivable and clinical windows put a blank in front of the quantity, so code comparing
    // that cell's text has to allow for it.
    r.psiQuantityPrefix = per(w, QString(), QStringLiteral(" "), QString(), QString(), QStringLiteral(" "));
    r.psiQuantityWithoutReading = per(w, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                                      QStringLiteral("1"), QString());
    r.psiFollowsComputationType = per(w, true, true, true, true, false);
    // The clinical window stands apart in three neighbouring rows: its quantity without a reading
    // is empty where the others have "1", it does not follow the computation type, and it keeps
    // its marks.
    r.psiWithoutReading = per(w, PsiWithoutReading::ClearUnlessPerUnit, PsiWithoutReading::Clear,
                              PsiWithoutReading::ClearUnlessPerUnit, PsiWithoutReading::ClearUnlessPerUnit,
                              PsiWithoutReading::KeepMarks);
    r.stat = per(w, StatSurcharge::OneUnit, StatSurcharge::None, StatSurcharge::OneUnit, StatSurcharge::None,
                 StatSurcharge::EveryUnit);
    r.unitPrice = per(w, UnitPriceRule::NotBelowBase, UnitPriceRule::NotBelowBase, UnitPriceRule::AboveZero,
                      UnitPriceRule::AboveZero, UnitPriceRule::None);
    r.priceKeptOnPsiLine = per(w, false, true, true, true, false);
    r.cellReading = per(w, CellReading::Leading, CellReading::StrictOrError, CellReading::StrictOrZero,
                        CellReading::StrictOrZero, CellReading::StrictOrZero);
    return r;
}

} // namespace charges
