/*
 * Computes an item's fee per unit and its packaging charges from the item card, the fee item and
 * the customs rows of the tariff number, and writes the fee's stock row. The lookups work by
 * moving shared tables: ItemCodeExists leaves the item table on the item, CurrentItem copies that
 * row, and the next lookup may move the same table to the fee item. WalkFeeRows then runs through
 * the rate rows, and each caller picks what it needs in a callback. New steps have to keep that
 * order: look up, copy, then look up again.
 */
#include "tables/in/extra_fees.h"

#include <cmath>
#include <limits>

#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/item_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ge/customs_lists.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/in_items.h"
#include "tables/in/in_trans.h"
#include "vocabulary/combo_types_0500_0579.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr int32_t kCustomerLinks = IDTABLEARCUSTOMERS;

// Values of ItemClass that mark an item as a fee. The class of the fee item decides which fee
// applies; kNoFee is the starting value and stays when no fee item is found.
enum FeeClass : int32_t { kNoFee = 0, kGoodsFee = 5, kStayFee = 7, kAlcoholFee = 8 };

// The tolerance is 1e-12, so a rate as small as 0.0001 still counts as a rate.
bool ExactlyZero(double x) { return std::fabs(x) <= 1e-12; }
// An item of one of these classes is itself a fee and carries no further fee.
bool IsFeeItemClass(int32_t c) { return c == kGoodsFee || c == kStayFee || c == kAlcoholFee; }

TzvTable& ExtraFeesItems(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEINITEMS); }
std::string ExtraFeesText(TzvTable& t, std::string_view field) { return t.FieldByNameZv(field)->AsString(); }
double Float(TzvTable& t, std::string_view field) { return t.FieldByNameZv(field)->AsFloat(); }

// Lifts the range when the scope ends, also after a break or an exception in the callback. Without
// it the next user of the shared table would see only the rows of one tariff number.
struct ExtraFeesRangeGuard {
  TzvTable& Table;
  ~ExtraFeesRangeGuard() { Table.CancelRange(); }
};

// What the fee needs of the item card, copied before the item table moves to the fee item.
struct FeeItem {
  std::string ItemCode, ExtraFeeItemCode, ImportCode;
  int32_t ItemClass = 0;
  double NetWeight = 0, AlcoholPercent = 0, Liters = 0;
  int32_t CustomPPCode = 0, CustomPLCode = 0;
  double CustomPPWeight = 0, CustomPLWeight = 0;
};

// Reads the row the shared item table stands on, so the caller must have found the item first.
FeeItem CurrentItem(TzvDefaultDatabase& db) {
  TzvTable& t = ExtraFeesItems(db);
  FeeItem i;
  i.ItemCode = ExtraFeesText(t, "ItemCode");
  i.ExtraFeeItemCode = ExtraFeesText(t, "ExtraFeeItemCode");
  i.ImportCode = ExtraFeesText(t, "ImportCode");
  i.ItemClass = t.FieldByNameZv("ItemClass")->AsInteger();
  i.NetWeight = Float(t, "NetWeight");
  i.AlcoholPercent = Float(t, "AlcoholPercent");
  i.Liters = Float(t, "Liters");
  i.CustomPPCode = t.FieldByNameZv("CustomPPCode")->AsInteger();
  i.CustomPLCode = t.FieldByNameZv("CustomPLCode")->AsInteger();
  i.CustomPPWeight = Float(t, "CustomPPWeight");
  i.CustomPLWeight = Float(t, "CustomPLWeight");
  return i;
}

// The fee kind of the code, the kinds table on it; null when there is no such kind.
TzvTable* FeeKind(TzvDefaultDatabase& db, const std::string& code) {
  // The pointer returned is the shared kinds table itself, so its row holds only until the next
  // FeeKind call moves it.
  TzvTable& kinds = db.SharedTable(IDTABLEADFLUTNINGSGJOLD);
  kinds.SetIndexNumber(_TTableAdflutningsgjald::kByCode);
  return kinds.Findkey({Variant(code)}) ? &kinds : nullptr;
}

bool IsExtraFeeBase(TzvTable& kind) {
  const double base = Float(kind, "Gjaldstofn");
  return base == 3 || base == 4 || base == 5;
}

// Both tests must hold: the kind is charged by weight or by alcohol, and its base is 3, 4 or 5.
// FindExtraFee and HasInExtraFee share this test, so they agree on what a charged fee is.
bool IsChargedExtraFee(TzvTable& kind) {
  const int32_t paymentType = kind.FieldByNameZv("PaymentType")->AsInteger();
  return (paymentType == _cbCPMINItemFee || paymentType == _cbCPMINItemAclohol) && IsExtraFeeBase(kind);
}

// Calls `row` with the fee kind of each fee row of the tariff number that has one; stops when it
// answers false.
template <class RowFn>
void WalkFeeRows(TzvDefaultDatabase& db, const std::string& importCode, RowFn row) {
  TzvTable& misc = db.SharedTable(IDTABLECUSTMISC);
  misc.SetIndexNumber(_TTableCustMisc::kByMiscTypeCustNumber);  // (MiscType, CustNumber)
  ExtraFeesRangeGuard guard{misc};
  misc.SetRange({Variant(_TTableCustMisc::kFeeRow), Variant(importCode)});
  for (misc.First(); !misc.Eof(); misc.Next()) {
    // A row whose code has no fee kind is passed over and the walk goes on; only the callback's
    // false ends it early.
    TzvTable* kind = FeeKind(db, ExtraFeesText(misc, "CustCode"));
    if (kind != nullptr && !row(misc, *kind)) break;
  }
}

// Gives the unrounded fee per unit, or 0 when the customer is exempt or no charged row has a rate.
double FindExtraFee(TzvDefaultDatabase& db, const FeeItem& item, const std::string& customerNumber,
                    uint32_t compareDate) {
  if (IsFeeItemClass(item.ItemClass)) return 0;
  // A licence alone does not settle it: the second call can still make a licensed customer pay for
  // this tariff number. It is reached only when the first call answers false.
  if (!ExtraFeeForCustomer(db, customerNumber, compareDate) &&
      !CreateExtraFeeForInItemCode(db, kCustomerLinks, customerNumber, item.ExtraFeeItemCode, item.ImportCode))
    return 0;
  double rate = 0;
  int32_t paymentType = 0;
  // The first charged row decides, even when its rate is 0; later rows are not tried.
  WalkFeeRows(db, item.ImportCode, [&](TzvTable& misc, TzvTable& kind) {
    if (!IsChargedExtraFee(kind)) return true;
    rate = Float(misc, "RateAmount");
    paymentType = kind.FieldByNameZv("PaymentType")->AsInteger();
    return false;
  });
  if (ExactlyZero(rate)) return 0;
  // The bare rate is the fee unless the card has the figures to multiply by. With rate 20 a net
  // weight of 1.5 gives 30, and a net weight of 0 leaves 20.
  double fee = rate;
  if (paymentType == _cbCPMINItemFee && !IsZero(item.NetWeight)) fee = rate * item.NetWeight;
  // The strength counts above 2.25 percent: rate 100, 12.25 percent and 0.75 liters give 100 * 10
  // * 0.75 = 750.
  if (paymentType == _cbCPMINItemAclohol && !IsZero(item.Liters) && !IsZero(item.AlcoholPercent))
    fee = rate * (item.AlcoholPercent - 2.25) * item.Liters;
  // InExtraFeeAmount replaces the whole string afterwards when the fee item has one of the three
  // fee classes; otherwise this line break stays in it.
  db.InExtraFeeAmountInfoString += "\n";
  return fee;
}

// The recycling rates of the tariff number: the first row of each code, or the last.
struct RecyclingRates {
  double Paper = 0, Plastic = 0;
};
// Collects both answers in one walk. With two paper rows at 10 and 12, firstRow gives 10 and
// otherwise the result is 12; a code without a row gives 0.
RecyclingRates RatesOf(TzvDefaultDatabase& db, const std::string& importCode, bool firstRow) {
  RecyclingRates first, last;
  bool havePaper = false, havePlastic = false;
  WalkFeeRows(db, importCode, [&](TzvTable& misc, TzvTable& kind) {
    if (!IsExtraFeeBase(kind)) return true;
    const std::string code = ExtraFeesText(kind, "Code");
    const double rate = Float(misc, "RateAmount");
    if (StringMin(code, "BV") == 0) {
      // The flag, not the rate, tells whether a first row was seen, so a first row with rate 0
      // keeps its place.
      if (!havePaper) first.Paper = rate;
      havePaper = true;
      last.Paper = rate;
    } else if (StringMin(code, "BX") == 0) {
      if (!havePlastic) first.Plastic = rate;
      havePlastic = true;
      last.Plastic = rate;
    }
    return true;
  });
  return firstRow ? first : last;
}

// The paper and plastic weights of a line; false when the item has no known tariff code.
struct RecyclingWeights {
  double Paper = 0, Plastic = 0;
  std::string ImportCode;
};
// On success the shared tariff table stands on the item's code, which the percentages below are
// read from. On false the caller's weights keep their starting zeros.
bool WeightsOf(TzvDefaultDatabase& db, const std::string& itemCode, double quantity, double netWeight,
               RecyclingWeights& w) {
  if (!ItemCodeExists(db, itemCode, false)) return false;
  const FeeItem item = CurrentItem(db);
  if (item.ImportCode.empty() || !CustomItemExists(db, item.ImportCode, false)) return false;
  TzvTable& tariff = db.SharedTable(IDTABLECUSTCODES);
  w.ImportCode = item.ImportCode;
  // Code 1 counts per unit: 0.05 on the card times a quantity of 10 gives 0.5. Code 2 takes a
  // share: 4 percent of a net weight of 25 gives 1. Other codes leave the weight at 0, and plastic
  // follows the same rule.
  if (item.CustomPPCode == 1) w.Paper = item.CustomPPWeight * quantity;
  if (item.CustomPPCode == 2) w.Paper = Float(tariff, "PPpercent") / 100 * netWeight;
  if (item.CustomPLCode == 1) w.Plastic = item.CustomPLWeight * quantity;
  if (item.CustomPLCode == 2) w.Plastic = Float(tariff, "PLpercent") / 100 * netWeight;
  return true;
}

// Ties the error to the ExtraFeeItemCode field of the shared item table, whichever row that table
// stands on.
[[noreturn]] void RaiseOnFeeItemField(TzvDefaultDatabase& db, const std::string& text) {
  throw EzvDatabaseError(text, dberr::FieldValueInvalid, ExtraFeesItems(db).FieldByNameZv("ExtraFeeItemCode"));
}

}  // namespace

// ---- the period table

namespace {
constexpr TzvFieldDecl kPeriodFields[] = {ZV_INFEEPER_FIELDS(ZV_FIELD_DECL)};
// Index 1 allows duplicates, so one item may have several rows with the same start date.
constexpr TzvKeyDecl kPeriodKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode"), "ValidFromDate"}},
};
}  // namespace

constinit const TzvTableLayout kInExtraFeeItemPeriodsLayout{
    .PhysicalName = "INFEEPER", .TableId = IDTABLEINEXTRAFEEITEMPERIODS, .DisplayName = "Vörugjöld á tímabilum",
    .Fields = kPeriodFields, .Keys = kPeriodKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInExtraFeeItemPeriodsClass};

ZV_TABLE_CLASS(_TTableInExtraFeeItemPeriods, kTzvTableClass);

_TTableInExtraFeeItemPeriods::_TTableInExtraFeeItemPeriods(TzvDatabase* database)
    : TzvRecordTable(database, kInExtraFeeItemPeriodsLayout) {}

// ---- fees

bool ExtraFeeForCustomer(TzvDefaultDatabase& db, const std::string& customerNumber, uint32_t invoiceDate) {
  if (!CustomerExists(db, customerNumber, false)) return true;
  TzvTable& customers = db.SharedTable(IDTABLEARCUSTOMERS);
  if (ExtraFeesText(customers, "ExtraFeeLicence").empty()) return true;
  // The last valid day still exempts: a licence valid to the invoice date itself answers false.
  // The cast makes the comparison signed in 64 bits; without it the signed field value would be
  // converted to unsigned.
  return customers.FieldByNameZv("ExtraFeeValidTo")->AsInteger() < static_cast<int64_t>(invoiceDate);
}

bool CreateExtraFeeForInItemCode(TzvDefaultDatabase& db, int32_t linkTableId, const std::string& arCustNumber,
                                 const std::string& extraFeeItemCode, const std::string& importCode) {
  // An empty text counts as blank too, since there is no character other than a space to find.
  const auto blank = [](const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; };
  if (blank(extraFeeItemCode) || blank(importCode)) return false;
  // Here the setting must be exactly 1, while the other functions only ask whether it differs from
  // 0.
  if (db.GetGeCtrlNumber(setting::kInItemExtraFee) != 1) return false;
  return !ARCustomNumberLinkExists(db, linkTableId, arCustNumber, importCode);
}

double InExtraFeeAmount(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& customerNumber,
                        uint32_t compareDate) {
  if (!ItemCodeExists(db, itemCode, false)) return 0;
  // Copied now because the fee item is looked up in the same shared table below; from then on the
  // table no longer stands on this item.
  const FeeItem item = CurrentItem(db);
  if (IsFeeItemClass(item.ItemClass)) return 0;

  int32_t feeClass = kNoFee;
  double feePrice = 0;
  // An unknown fee item leaves kNoFee, the same as an empty code, and the function goes on.
  if (!item.ExtraFeeItemCode.empty() && ItemExists(db, item.ExtraFeeItemCode, false)) {
    feeClass = ExtraFeesItems(db).FieldByNameZv("ItemClass")->AsInteger();
    feePrice = Float(ExtraFeesItems(db), "UnitPrice1");
  }

  double fee = 0;
  // The overnight-stay fee comes straight from the fee item's price; neither the customer's
  // licence nor the customs rates are asked.
  if (feeClass == kStayFee) {
    fee = RoundNumber(feePrice, static_cast<int16_t>(CompanyDecimals(db)));
    // A date of 0 skips the year test. This return, like the other early ones, leaves the
    // information text untouched.
    if (compareDate != 0 && DateYear(compareDate) < 2012) return 0;
  } else {
    // Everything but the goods fee answers to the alcohol setting, including an item without a
    // known fee item.
    if (db.GetGeCtrlNumber(feeClass == kGoodsFee ? setting::kInItemExtraFee : setting::kInItemAlcoholFee) == 0) return 0;
    fee = FindExtraFee(db, item, customerNumber, compareDate);
  }

  const char* summary = feeClass == kGoodsFee     ? "Samtals vörugjald: %s"
                        : feeClass == kStayFee    ? "Samtals gistináttagjald: %s"
                        : feeClass == kAlcoholFee ? "Samtals áfengisgjald: %s"
                                                  : nullptr;
  const int textNumber = feeClass == kGoodsFee ? 3030782 : feeClass == kStayFee ? 3031986 : 3044568;
  // The text is replaced as a whole, so it tells of the latest fee only; with no fee class there
  // is no summary and the text is not replaced.
  if (summary != nullptr)
    db.InExtraFeeAmountInfoString = zvFormatString(summary, {FormatNumber(fee, 0, false)}, textNumber);
  return fee;
}

std::string InExtraFeeDetailInfo(TzvDefaultDatabase& db, const std::string& itemCode) {
  // Cleared first because InExtraFeeAmount can return without touching the text, and the text of
  // an earlier item would be handed out instead.
  db.InExtraFeeAmountInfoString.clear();
  InExtraFeeAmount(db, itemCode, "", 0);
  return db.InExtraFeeAmountInfoString;
}

bool ItemCodeHasExtraFee(TzvDefaultDatabase& db, const std::string& itemCode) {
  // The order matters: the lookup must put the shared item table on the item before the field is
  // read.
  return db.GetGeCtrlNumber(setting::kInItemExtraFee) != 0 && ItemCodeExists(db, itemCode, false) &&
         !ExtraFeesText(ExtraFeesItems(db), "ExtraFeeItemCode").empty();
}

bool HasInExtraFee(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& tollGjoldCode) {
  if (db.GetGeCtrlNumber(setting::kInItemExtraFee) == 0 && db.GetGeCtrlNumber(setting::kInItemAlcoholFee) == 0) return false;
  if (!ItemCodeExists(db, itemCode, false) || ExtraFeesText(ExtraFeesItems(db), "ExtraFeeItemCode").empty()) return false;
  TzvTable* kind = FeeKind(db, tollGjoldCode);
  return kind != nullptr && IsChargedExtraFee(*kind);
}

void InExtraRecyclingAmount(TzvDefaultDatabase& db, const std::string& itemCode, double quantity, double netWeight,
                            double& extraPaperAmount, double& extraPlasticAmount) {
  extraPaperAmount = extraPlasticAmount = 0;
  RecyclingWeights w;
  if (!WeightsOf(db, itemCode, quantity, netWeight, w)) return;
  // Takes the last rate row of each code, while the two single-material functions below take the
  // first. The amounts can therefore differ when a tariff number has several rows of one code.
  const RecyclingRates rates = RatesOf(db, w.ImportCode, false);
  extraPaperAmount = rates.Paper * w.Paper;
  extraPlasticAmount = rates.Plastic * w.Plastic;
}

void InExtraRecyclingPaperAmount(TzvDefaultDatabase& db, const std::string& itemCode, double quantity,
                                 double netWeight, double& extraPaperAmount, double& extraPaperWeight) {
  extraPaperAmount = extraPaperWeight = 0;
  RecyclingWeights w;
  if (!WeightsOf(db, itemCode, quantity, netWeight, w)) return;
  // The weight is reported even when the tariff number has no paper rate; then only the amount is
  // 0.
  extraPaperWeight = w.Paper;
  extraPaperAmount = RatesOf(db, w.ImportCode, true).Paper * w.Paper;
}

void InExtraRecyclingPlasticAmount(TzvDefaultDatabase& db, const std::string& itemCode, double quantity,
                                   double netWeight, double& extraPlasticAmount, double& extraPlasticWeight) {
  extraPlasticAmount = extraPlasticWeight = 0;
  RecyclingWeights w;
  if (!WeightsOf(db, itemCode, quantity, netWeight, w)) return;
  // As with paper, the plastic weight is given back whether or not a rate is found.
  extraPlasticWeight = w.Plastic;
  extraPlasticAmount = RatesOf(db, w.ImportCode, true).Plastic * w.Plastic;
}

double CreateExtraFeeBOMFabricateItemsInTrans(TzvDefaultDatabase& db, int32_t originalINTransRecordId,
                                              int32_t fSequenceNumber, const std::string& extraFeeItemCode) {
  if (extraFeeItemCode.empty()) return 0;
  // The source row is read through ReturnTable's table while the new row is built in the shared
  // one, so the insert below does not move the source away from its row.
  TzvTable& source = *db.ReturnTable(&k_TTableINTransClass);
  source.SetIndexNumber(_TTableINTrans::kByRecordId);
  if (!source.Findkey({Variant(originalINTransRecordId)})) return 0;
  if (ExactlyZero(Float(source, "Quantity"))) return 0;

  TzvTable& items = ExtraFeesItems(db);
  items.SetIndexNumber(_TTableINItems::kByItemCode);
  if (!items.Findkey({Variant(extraFeeItemCode)}))
    RaiseOnFeeItemField(db, zvFormatString("Vörunúmer \"%s\" fyrir vörugjald finnst ekki í birgðaskrá",
                                           {extraFeeItemCode}, 3018362));
  // Code and description are copied before the insert, because InExtraFeeAmount below moves the
  // shared item table to other items.
  const std::string feeItemCode = ExtraFeesText(items, "ItemCode");
  const std::string feeDescription = ExtraFeesText(items, "Description");

  TzvTable& trans = db.SharedTable(IDTABLEINTRANSACTIONS);
  try {
    trans.Insert();
    for (const char* field : {"Origin", "HeadId", "Warehouse", "Dim1", "Dim2", "Dim3", "JournalDate", "Quantity",
                              "NetWeight", "UnitVolume"})
      trans.FieldByNameZv(field)->SetAsVariant(source.FieldByNameZv(field)->AsVariant());
    const double quantity = Float(source, "Quantity");
    // The fee row's number lies a million past its line's; a line past that room has none.
    constexpr int32_t kFeeRowOffset = 1000000;
    // The limit is subtracted rather than the offset added, so the test itself cannot overflow.
    // The highest line number that passes is 2147483647 - 1000000 = 2146483647.
    if (fSequenceNumber > std::numeric_limits<int32_t>::max() - kFeeRowOffset)
      throw Exception(zvFormatString("Línunúmer %s er of hátt: línunúmer vörugjaldsins yrði hærra en %s.",
                                     {std::to_string(fSequenceNumber),
                                      std::to_string(std::numeric_limits<int32_t>::max())},
                                     0));
    trans.FieldByNameZv("SequenceNumber")->SetAsInteger(fSequenceNumber + kFeeRowOffset);
    trans.FieldByNameZv("ItemCode")->SetAsString(feeItemCode);
    trans.FieldByNameZv("Text")->SetAsString(feeDescription);
    trans.FieldByNameZv("TransactionCode")->SetAsInteger(2);
    trans.FieldByNameZv("JournalHType")->SetAsInteger(1);
    trans.FieldByNameZv("TypeOfInTransaction")->SetAsInteger(5);
    // With no customer and no date, neither a licence nor the year limit of the overnight-stay fee
    // plays a part.
    const double costPrice = InExtraFeeAmount(db, ExtraFeesText(source, "ItemCode"), "", 0);
    trans.FieldByNameZv("CostPrice")->SetAsFloat(costPrice);
    // Quantity 4 at a fee of 25 gives a cost amount of 100 and a sales amount of -100.
    trans.FieldByNameZv("CostAmount")->SetAsFloat(quantity * costPrice);
    trans.FieldByNameZv("SalesAmount")->SetAsFloat(-quantity * costPrice);
    // The fee is known only after the insert has begun, so a zero fee has to cancel the started
    // row.
    if (ExactlyZero(costPrice)) {
      trans.Cancel();
      return 0;
    }
    trans.Post();
    return Float(trans, "CostPrice");
  } catch (const std::exception& e) {
    // The error may come before the table is in insert state or after it has left it, so the state
    // is tested before cancelling. Left in insert state, the shared table would hand a half-filled
    // row to its next user.
    if (trans.State() == dsInsert) trans.Cancel();
    RaiseOnFeeItemField(db, zvFormatString("Mistókst að skrá vörunúmer \"%s\" fyrir vörugjald", {feeItemCode},
                                           3030352) + "\n" + e.what());
  }
}

}  // namespace zv
