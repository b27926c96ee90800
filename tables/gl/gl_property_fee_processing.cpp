// The property-fee controller's processing of a parsed assessment: the facts it derives, the
// revenue booking lines, the new customers, and the owner and fee histories.
#include <algorithm>
#include <cmath>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/message_boxes.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/public_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/ge_groups.h"
#include "tables/ge/ge_shared_tables.h"
#include "tables/gl/gl_property_fee_lists.h"
#include "tables/gl/gl_property_fee_tables.h"
#include "tables/gl/gl_settings.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

// Both ids are looked up through GetGeCtrlString when the discount line is appended to the booking
// list.
constexpr int32_t kDiscountDim1 = 16402;     // "GL-SVEITFASTEGDISCOUNTDIM1"
constexpr int32_t kDiscountAccount = 16403;  // "GL-SVEITFASTEGDISCOUNTACCOUNT"

// Within a penny, the penny itself compared through the amount tolerance.
bool Within(double a, double b) { return std::fabs(a - b) <= 0.01 || IsEqual(std::fabs(a - b), 0.01); }

// Runs one history save: all or nothing, a failure shown after the reporting warning.
template <class F>
bool SaveHistory(TzvDefaultDatabase& db, const std::string& warning, F&& work) {
  try {
    // The exceptions are caught outside RunInTransaction, so they pass through it first and the
    // work is undone. The caller gets false instead of an exception and can carry on without the
    // history.
    RunInTransaction(&db, work);
    return true;
  } catch (const Exception& e) {
    Erm(warning + e.Message);
  } catch (const std::exception& e) {
    Erm(warning + e.what());
  }
  return false;
}

// A levy row's key as its lock names it: the key's values between slashes, in capitals.
std::string FeeRowKey(const std::vector<std::string>& values) {
  std::string key;
  // The values 2024001 and a12 give 2024001/A12. Savers exclude each other only if they build the
  // same text, so the parts must come in the same order for the same table.
  for (const std::string& v : values) key += (key.empty() ? "" : "/") + ISLUppercaseString(BOff(v));
  return key;
}

}  // namespace

_TTableGLFastGD& TFastegjController::FastGD() {
  // One table is opened at first use and shared by the controller's methods, along with its index,
  // range and position. A method that uses it must therefore set up what it needs and not count on
  // the state surviving calls to others.
  if (!fGLFastGDTable) {
    fGLFastGDTable = std::make_unique<_TTableGLFastGD>(&fDb);
    fGLFastGDTable->Open();
  }
  return *fGLFastGDTable;
}

// The index is chosen once, at opening, and FindAssessment searches by it. The row found there is
// the one later reads through this table see, so another search in between changes their result.
_TTableGLFastAL& TFastegjController::FastALLookup() {
  if (!fGLFastALTableLookup) {
    fGLFastALTableLookup = std::make_unique<_TTableGLFastAL>(&fDb);
    fGLFastALTableLookup->Open();
    fGLFastALTableLookup->SetIndexNumber(_TTableGLFastAL::kByNumber);
  }
  return *fGLFastALTableLookup;
}

bool TFastegjController::FindAssessment(const std::string& number) {
  return FastALLookup().Findkey({Variant(number)});
}

bool TFastegjController::CurrentlyLoadedAlagningIsManadarAlagning() const {
  // all_of would call an empty list monthly. Without payer lines the due-date lines decide
  // instead: if there are any, the assessment changes fees and is not monthly.
  if (gbrList.empty()) return dList.empty();
  return std::all_of(gbrList.begin(), gbrList.end(), [](const TgbrItem& g) { return g.gbr_inout == 0; });
}

std::string TFastegjController::NumerVidkomandiUpphafsAlagningar(const std::string& AlagnNr) {
  // The first four characters are kept and the rest replaced, so 2024005 gives 2024001. A number
  // that is not seven characters long gives an empty string.
  return AlagnNr.size() == 7 ? AlagnNr.substr(0, 4) + "001" : std::string();
}

std::string TFastegjController::FindAssetName(const std::string& AssetId) const {
  // With no property list loaded the name is left blank, whereas an id missing from a loaded list
  // gives a text saying that it does not exist.
  if (fList.empty()) return {};
  for (const TfItem& f : fList)
    if (f.f_fnr == AssetId) return f.f_heiti;
  return zvFormatString("%s ekki til?!", {AssetId}, 3042619);
}

// The code alone is not enough for a match: the description must also belong to the loaded
// assessment. The first match is used, and none gives an empty text.
std::string TFastegjController::FindTaxDescription(const std::string& TaxCode) const {
  const std::string loaded = CurrentlyLoadedAlagningNr();
  for (const TgjoldtegItem& t : gjoldtegList)
    if (t.gjoldteg_gtcode == TaxCode && t.gjoldteg_bcode == loaded) return t.gjoldteg_txt;
  return {};
}

// Adds up the payer's lines on the property across owners and fee codes. FindDiscount does the
// same for the discounts.
double TFastegjController::FindTaxAmount(const std::string& AssetId, const std::string& SSNo) const {
  double sum = 0;
  for (const TgItem& g : gList)
    if (g.g_fnr == AssetId && g.g_kt == SSNo) sum += g.g_ihg;
  return sum;
}

double TFastegjController::FindDiscount(const std::string& AssetId, const std::string& SSNo) const {
  double sum = 0;
  for (const TgItem& g : gList)
    if (g.g_fnr == AssetId && g.g_kt == SSNo) sum += g.g_afs;
  return sum;
}

// An empty result means that both parts are in order. Each part is tested for being blank before
// it is looked up, so it adds at most one sentence, and faults in both are shown together.
std::string TFastegjController::ErrorCheckDim1AndAccount(const std::string& Dim1, const std::string& GLAccount) {
  std::string message;
  if (Dim1.empty())
    message = zvFormatString("Deild er óútfyllt. ", {}, 3042695);
  else if (!Dim1Exists(fDb, Dim1, false))
    message = zvFormatString("Deildin er ekki til. ", {}, 3042696);
  if (GLAccount.empty())
    message += zvFormatString("Bókhaldslykill er óútfylltur.", {}, 3042697);
  else if (!GLAccountExists(fDb, GLAccount, false))
    message += zvFormatString("Bókhaldslykillinn er ekki til.", {}, 3042698);
  return message;
}

// Makes a revenue line for each fee total, then a discount line and a balancing line, so that the
// whole adds up to zero. Fees of 1000 and 500 with a discount of -100 give -1000, -500, 100 and
// 1400. Faults in the setup are put on the line concerned and do not stop the list.
void TFastegjController::MakeBookingSumsListFromRawData() {
  BookingSumList.clear();
  double sumFee = 0, sumDiscount = 0;
  _TTableGeGroups& groups = *GetGeGroupsTable(fDb);
  groups.SetIndexNumber(_TTableGeGroups::kByGroupTypeGroup);
  for (const TgItem& total : gList_Summur) {
    sumFee += total.g_ihg;
    sumDiscount += total.g_afs;
    TBookingSumItem line;
    line.GroupId = total.g_tgcode;
    line.Description = FindTaxDescription(total.g_tgcode);
    line.Amount = -total.g_ihg;
    if (groups.Findkey({Variant(_cbGroupGLSveitFastegTflk), Variant(total.g_tgcode)})) {
      line.Dim1 = groups.Obj().Dim1->AsString();
      // The group's Dim2 field holds the ledger account here, not a second dimension.
      line.GLAccount = groups.Obj().Dim2->AsString();
      line.ErrorMsg = ErrorCheckDim1AndAccount(line.Dim1, line.GLAccount);
    } else {
      // The line is kept with its amount, since leaving it out would unbalance the list.
      line.ErrorMsg = zvFormatString("Uppsetning finnst ekki", {}, 3042699);
    }
    BookingSumList.push_back(std::move(line));
  }
  // Sorting comes before the two closing lines are appended, which keeps them at the end. Being
  // stable, it leaves lines of equal group in their original order.
  std::stable_sort(BookingSumList.begin(), BookingSumList.end(), [](const TBookingSumItem& a, const TBookingSumItem& b) {
    return StringMin(a.GroupId, b.GroupId) < 0;
  });
  auto append = [&](int32_t textNumber, const char* text, int32_t dim1, int32_t account, double amount) {
    TBookingSumItem line;
    line.Description = zvFormatString(text, {}, textNumber);
    line.Dim1 = fDb.GetGeCtrlString(dim1);
    line.GLAccount = fDb.GetGeCtrlString(account);
    line.Amount = amount;
    line.ErrorMsg = ErrorCheckDim1AndAccount(line.Dim1, line.GLAccount);
    BookingSumList.push_back(std::move(line));
  };
  append(3042700, "Afsláttur", kDiscountDim1, kDiscountAccount, -sumDiscount);
  // The opposite of all the lines above: they add up to minus the fees and minus the discounts.
  append(3042732, "Mótbókun", kGlSveitFastegDebetDim1, kGlSveitFastegDebetAccount, sumFee + sumDiscount);
}

void TFastegjController::SaveBookingSumsListToGL(uint32_t aDate, const std::string& aVoucher) {
  TFastegjGLJournalBuilder builder(fDb);
  // If the builder reports failure, the flag, date and voucher of an earlier save are left as they
  // were.
  if (!builder.BuildRevenueGLJournal(BookingSumList, aDate, aVoucher)) return;
  fBookingSumsSavePerformed = true;
  fBookingSumsDate = aDate;
  fBookingSumsVoucher = aVoucher;
}

// Collects payers from the due-date lines and from the incoming lines that take effect, and keeps
// those who are not yet customers. Skipped and zero-share lines bring in nobody.
void TFastegjController::MakeNewCustListFromRawData() {
  CustList.clear();
  std::vector<std::string> numbers;
  // A payer usually appears on several lines; keeping each number once prevents the same customer
  // being listed twice.
  auto add = [&](const std::string& number) {
    if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) numbers.push_back(number);
  };
  for (const TdItem& d : dList) add(d.d_kt);
  for (const TgbrItem& g : gbrList)
    if (g.gbr_inout == 1 && !IsZero(g.gbr_skt) && !g.SkipThisSpecialLine) add(g.gbr_kt);
  for (const std::string& number : numbers)
    if (!ARCustomerExists(fDb, number, false, true)) CustList.push_back({number, "", "", "", ""});
  std::stable_sort(CustList.begin(), CustList.end(),
                   [](const TCustItem& a, const TCustItem& b) { return StringMin(a.Number, b.Number) < 0; });
  for (TCustItem& c : CustList) {
    // This name stands unless the register lookup below succeeds.
    c.Name = zvFormatString("**Stofnað í fastegj.innlestri*", {}, 3042609);
    if (!NationNumberExists(fDb, c.Number, false)) continue;
    // No search is made here: the fields are read from the row NationNumberExists left the shared
    // table on, so nothing that moves that table may come between.
    TzvTable& nation = fDb.SharedTable(IDTABLENATION);
    c.Name = nation.FieldByNameZv("Name")->AsString();
    c.Addr1 = nation.FieldByNameZv("Address")->AsString();
    c.Zip = nation.FieldByNameZv("Zipcode")->AsString();
    c.ZipName = PostCodeName(fDb, c.Zip);
  }
}

void TFastegjController::SaveCustListToARCust() {
  try {
    _TTableARCustomer customers(&fDb);
    customers.Open();
    // The customers are made in one transaction, so a failure on one of them leaves none of the
    // others behind.
    RunInTransaction(&fDb, [&] {
      for (const TCustItem& c : CustList) {
        // The list was made before: a payer another user has made a customer since is looked for
        // again under the number's hold, and not made a second time.
        HoldCustomerNumberUntilTransactionEnds(fDb, c.Number);
        if (ARCustomerExists(fDb, c.Number, false, true)) continue;
        customers.Insert();
        ARCustomerObject& o = customers.Obj();
        o.Number->SetAsString(c.Number);
        // A payer the national register knows is created from its row there.
        if (NationNumberExists(fDb, c.Number, false)) {
          TzvTable& nation = fDb.SharedTable(IDTABLENATION);
          o.Name->SetAsString(nation.FieldByNameZv("Name")->AsString());
          o.Address1->SetAsString(nation.FieldByNameZv("Address")->AsString());
          o.ZipCode->SetAsString(nation.FieldByNameZv("Zipcode")->AsString());
        } else {
          o.Name->SetAsString(c.Name);
        }
        customers.Post();
      }
    });
    // Set once the transaction has gone through; after an exception the flag keeps its earlier
    // value.
    fCustSavePerformed = true;
  } catch (const Exception& e) {
    Erm(e.Message);
  }
}

std::string TFastegjController::BadReportingDataWarningMessage() const {
  // The text ends in two line breaks because SaveHistory appends the error message directly to it.
  return zvFormatString("Hnökrar komu upp við skráningu í eigendasögu/gjaldasögu sem skýrslan \"Greiðsluyfirlit\" "
                        "treystir á. %sVinnsla heldur áfram, hægt er að laga hnökra eftirá.%s%s",
                        {"\n", "\n", "\n"}, 3046928);
}

// Brings the stored owner rows in line with gbrList: leaving lines are deleted, the others are
// checked against a stored row or made. The rows are kept under the initial assessment's number,
// whichever assessment is loaded.
bool TFastegjController::SaveGbrToGLFastEGTable() {
  const std::string N = NumerVidkomandiUpphafsAlagningar(CurrentlyLoadedAlagningNr());
  const bool initial = CurrentlyLoadedAlagningIsUpphafsAlagning();
  return SaveHistory(fDb, BadReportingDataWarningMessage(), [&] {
    _TTableGLFastEG owners(&fDb);
    owners.Open();
    owners.SetIndexNumber(_TTableGLFastEG::kByNumberAssetIdOwnerNumber);
    GLFastEGObject& o = owners.Obj();
    auto find = [&](const TgbrItem& g) {
      return owners.Findkey({Variant(N), Variant(g.gbr_fnr), Variant(g.gbr_enr), Variant(g.gbr_kt)});
    };
    auto keyText = [&](const TgbrItem& g) { return std::vector<FormatArg>{N, g.gbr_fnr, g.gbr_enr, g.gbr_kt}; };
    for (const TgbrItem& g : gbrList) {
      // Deletions are done in a loop of their own, ahead of the rest. A payer whose share changes
      // has a leaving and an incoming line with the same key, and the incoming one would otherwise
      // find the old row and throw over its percentages.
      if (g.gbr_inout != -1) continue;
      if (!find(g))
        throw Exception(zvFormatString("Fann ekki færslu til að eyða úr GLFastEG. Lykill: %s %s %s %s", keyText(g),
                                       3046930));
      owners.Delete();
    }
    // Two users saving one levy at once: each owner row is looked up and made under a lock of its
    // key, so the second finds the first's row instead of making it again.
    auto stored = [&](const TgbrItem& g) {
      // Plain lines of an initial assessment are not looked up and go straight to being made.
      // Other lines may have a row already, and then it must agree.
      if (!(g.gbr_inout == 0 && initial) && find(g)) {
        // A penny's difference is accepted: 33.33 matches 33.34 but not 33.35. A matching row is
        // left untouched.
        if (Within(o.PaymentPercent->AsFloat(), g.gbr_skt) && Within(o.OwnerPercent->AsFloat(), g.gbr_eignahlf))
          return true;
        if (g.gbr_inout == 0)
          throw Exception(zvFormatString("gbr-lína úr mánaðarálagningu er með Eiganda- eða Greiðanda prósentu sem "
                                         "passar ekki við vistaða færslu i GLFastEG töflunni. Lykill: %s %s %s %s",
                                         keyText(g), 3046931));
        throw Exception(zvFormatString("gbr-lína úr breytingarálagningu með InOut 1+ til fyrir, display only, en er "
                                       "með Eiganda- eða Greiðanda prósentu sem passar ekki við vistaða færslu i "
                                       "GLFastEG töflunni. Lykill: %s %s %s %s",
                                       keyText(g), 3046932));
      }
      return false;
    };
    auto make = [&](const TgbrItem& g) {
      owners.Insert();
      o.Number->SetAsString(N);
      o.AssetId->SetAsString(g.gbr_fnr);
      o.OwnerNumber->SetAsString(g.gbr_enr);
      o.CustomerNumber->SetAsString(g.gbr_kt);
      o.PaymentPercent->SetAsFloat(g.gbr_skt);
      o.OwnerPercent->SetAsFloat(g.gbr_eignahlf);
      o.PurchaseDate->SetAsDate(g.gbr_kdagur);
      o.DeliveryDate->SetAsDate(g.gbr_fdagur);
      owners.Post();
    };
    for (const TgbrItem& g : gbrList) {
      // Leaving lines were dealt with above, and any other value is ignored.
      if (g.gbr_inout != 0 && g.gbr_inout != 1) continue;
      FindOrMakeUnderKeyLock(owners, FeeRowKey({N, g.gbr_fnr, g.gbr_enr, g.gbr_kt}), [&] { return stored(g); }, [&] { make(g); });
    }
  });
}

// Unlike the owner rows, fee rows accumulate. An initial assessment makes them, and a later one
// adds its amounts to the row with the same key or makes the row if there is none.
bool TFastegjController::SaveGToGLFastSkTable() {
  const std::string N = NumerVidkomandiUpphafsAlagningar(CurrentlyLoadedAlagningNr());
  const bool initial = CurrentlyLoadedAlagningIsUpphafsAlagning();
  return SaveHistory(fDb, BadReportingDataWarningMessage(), [&] {
    _TTableGLFastSk fees(&fDb);
    fees.Open();
    fees.SetIndexNumber(_TTableGLFastSk::kByNumberAssetIdOwnerNumber);
    GLFastSkObject& o = fees.Obj();
    for (const TgItem& g : gList) {
      // Under a lock of the fee row's key: of two users saving one levy at once the second adds to
      // the row the first made instead of making it again.
      FindOrMakeUnderKeyLock(
          fees, FeeRowKey({N, g.g_fnr, g.g_enr, g.g_kt, g.g_tgcode}),
          [&] {
            // The test for an initial assessment comes first, so no search is made for one and its
            // lines are inserted.
            if (initial ||
                !fees.Findkey({Variant(N), Variant(g.g_fnr), Variant(g.g_enr), Variant(g.g_kt), Variant(g.g_tgcode)}))
              return false;
            fees.Edit();
            // The line carries a change and not a new total: a stored 1000 and a line of 200 give
            // 1200. The discount is added in the same way.
            o.Amount->SetAsFloat(o.Amount->AsFloat() + g.g_ihg);
            o.Discount->SetAsFloat(o.Discount->AsFloat() + g.g_afs);
            fees.Post();
            return true;
          },
          [&] {
            // Reached when the step above returned false, so the line's own amounts are the row's
            // starting values.
            fees.Insert();
            o.Number->SetAsString(N);
            o.AssetId->SetAsString(g.g_fnr);
            o.OwnerNumber->SetAsString(g.g_enr);
            o.CustomerNumber->SetAsString(g.g_kt);
            o.TaxCode->SetAsString(g.g_tgcode);
            o.Amount->SetAsFloat(g.g_ihg);
            o.Discount->SetAsFloat(g.g_afs);
            fees.Post();
          });
    }
  });
}

}  // namespace zv
