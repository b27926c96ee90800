// The property-fee controller's allocation of fees to due dates: the allocation items of an
// initial or monthly assessment, the spreading of colliding instalments, and their save.
#include <algorithm>
#include <cmath>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/message_boxes.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/gl/gl_property_fee_lists.h"
#include "tables/gl/gl_property_fee_tables.h"

namespace zv {

namespace {

// Counted in characters, not bytes, as it is compared with Utf8Length: "ö" takes two bytes but
// counts once.
constexpr size_t kMaxTextLength = 40;

std::string GLPropertyFeeAllocationWhole(double x, int width) { return BOff(FormattedNumber(x, width, 0, false)); }

// Number, property, owner, payer (each by StringMin), a deletion before the new instalments of
// its key, then the due date.
bool AllocOrder(const TAllocItem& a, const TAllocItem& b) {
  for (auto field : {&TAllocItem::Number, &TAllocItem::AssetId, &TAllocItem::OwnerNumber, &TAllocItem::CustomerNumber})
    if (const int c = StringMin(a.*field, b.*field); c != 0) return c < 0;
  // Deletions come first only as long as _Delete is the larger constant. MakeAllocListFromRawData
  // looks for a deletion in the first item of a group only, and DreifaDeleteUpphaed expects an
  // insertion in the last.
  if (a.ChangeAction != b.ChangeAction) return a.ChangeAction > b.ChangeAction;
  return a.DueDate < b.DueDate;
}

// The due date is left out, so one group spans all instalments of a payer for a property, and a
// deleted amount is spread over all of them.
bool SameKey(const TAllocItem& a, const TAllocItem& b) {
  return a.Number == b.Number && a.AssetId == b.AssetId && a.OwnerNumber == b.OwnerNumber &&
         a.CustomerNumber == b.CustomerNumber;
}

// Spreads the stored amounts of the group's deletions over its new instalments in whole units;
// the last one takes the rounding rest.
void DreifaDeleteUpphaed(std::vector<TAllocItem>& list, size_t First, size_t Last) {
  double deleteSum = 0;
  int insCount = 0;
  for (size_t i = First; i <= Last; ++i) {
    // Deletions carry negative amounts, so subtracting them gives a positive sum to spread.
    if (list[i].ChangeAction == _Delete) deleteSum -= list[i].Amount;
    if (list[i].ChangeAction == _Insert) ++insCount;
  }
  // Without an insertion the division below would have no divisor; a sum of zero is refused as
  // well.
  if (insCount == 0 || IsZero(deleteSum))
    throw Exception(zvFormatString(
        "Á ekki að geta gerst: Villa í aðgerð \"DreifaDeleteUpphaed\".  InsCount eða DeleteSum er núll.", {}, 0));
  // For example, 1000 over three instalments gives a share of 333 and a rest of 1, so they rise by
  // 333, 333 and 334. With 500 the share rounds up to 167, the rest is -1 and the last one rises
  // by 166.
  double share = RoundNumber(deleteSum / insCount, 0);
  const double rest = deleteSum - insCount * share;
  for (size_t i = First; i <= Last; ++i) {
    TAllocItem& item = list[i];
    if (item.ChangeAction != _Insert) continue;
    if (i == Last) share += rest;
    // Built before the amount is raised, so that it can show both the old and the new figure.
    item.ChangeComment =
        zvFormatString("Árekstur. Hækkar úr: %s í %s", {GLPropertyFeeAllocationWhole(item.Amount, 13), GLPropertyFeeAllocationWhole(item.Amount + share, 13)}, 3045293);
    item.Amount += share;
  }
}

// The list may have been made before the colliding instalment was debited (by its due date's
// journal or the late allocations): deleting it would give its amount to the new instalments, to
// be debited a second time.
void RefuseDeletingADebitedInstalment(GLFastGDObject& o, _TTableGLFastAL& assessments) {
  const uint32_t due = o.DueDate->AsDate();
  // The stored row's own flag settles it when set; otherwise the assessment is looked up by number
  // and asked about the due date. The table must therefore be on its number index.
  bool debited = o.Prepaid->AsBoolean();
  if (!debited && assessments.Findkey({Variant(o.Number->AsString())}))
    debited = FasteignagjDueDateIsDebited(assessments, due);
  if (debited)
    throw Exception(zvFormatString("Niðurjöfnun gjalddaga var ekki vistuð: gjalddagi %s hjá %s hefur verið "
                                   "skuldfærður og verður ekki felldur.",
                                   {FormattedDate(due), _BOff(o.CustomerNumber->AsString())}, 0));
}

// A monthly list takes over every stored instalment of its keys (deleted, its amount spread). One
// stored under such a key since the list was made, by another user's save, would stay beside the
// new ones and its payer be debited twice.
void RefuseAnInstalmentStoredSinceTheList(_TTableGLFastGD& gd, const std::vector<TAllocItem>& list) {
  // The rows this list deletes itself are expected to be found below, so their ids are gathered
  // first to tell them from rows stored by someone else.
  std::vector<int32_t> replaced;
  for (const TAllocItem& item : list)
    if (item.ChangeAction == _Delete) replaced.push_back(item.ChangeRecId);
  gd.SetIndexNumber(_TTableGLFastGD::kByNumberAssetIdOwnerNumber);
  for (const TAllocItem& item : list) {
    if (item.ChangeAction != _Insert) continue;
    const std::vector<Variant> key = {Variant(item.Number), Variant(item.AssetId), Variant(item.OwnerNumber),
                                      Variant(item.CustomerNumber), Variant(static_cast<int32_t>(item.DueDate))};
    // A range over the full key, not a single find, because a row due for deletion and a newly
    // stored one can share the key.
    gd.SetRange(key, key);
    for (gd.First(); !gd.Eof(); gd.Next()) {
      if (std::find(replaced.begin(), replaced.end(), gd.Obj().RecordId->AsInteger()) != replaced.end()) continue;
      // Throwing skips the CancelRange after the loop, so the range has to be taken off here.
      gd.CancelRange();
      throw Exception(zvFormatString("Niðurjöfnun gjalddaga var ekki vistuð: gjalddagi %s hjá %s hefur verið "
                                     "vistaður síðan listinn var gerður. Gera þarf listann aftur.",
                                     {FormattedDate(item.DueDate), _BOff(item.CustomerNumber)}, 0));
    }
    gd.CancelRange();
  }
}

}  // namespace

// Answers for the assessment the lookup table stands on, so that table must have been positioned
// beforehand. Otherwise an error is shown and the false returned says nothing about the due date.
bool TFastegjController::DueDateIsDebited(uint32_t DueDate) {
  _TTableGLFastAL& a = FastALLookup();
  if (a.Eof() || BOff(a.Obj().Number->AsString()).empty()) {
    Erm("Programing error: Function \"DueDateIsDebited\" called without previous initialization of lookup table.");
    return false;
  }
  return FasteignagjDueDateIsDebited(a, DueDate);
}

// Goes through the slots by number and returns the date of the first one whose journal is not
// ready: with three due dates and only the first ready, that is Alloc2DueDate. Zero means that
// none is left or that the lookup table was not positioned.
uint32_t TFastegjController::NextDueDateToBeDebited() {
  _TTableGLFastAL& a = FastALLookup();
  if (a.Eof() || BOff(a.Obj().Number->AsString()).empty()) {
    Erm("Programing error: Function \"NextDueDateToBeDebited\" called without previous initialization of lookup "
        "table.");
    return 0;
  }
  // Capped because the field names are built from the slot number and there are none past the last
  // slot.
  const int count = std::min(a.Obj().DueDateCount->AsInteger(), kFastALDueDateSlots);
  for (int n = 1; n <= count; ++n)
    if (!a.FieldByNameZv("Alloc" + std::to_string(n) + "JrnlReady")->AsBoolean())
      return a.FieldByNameZv("Alloc" + std::to_string(n) + "DueDate")->AsDate();
  return 0;
}

// The lookup table must stand on the assessment AlNumber names, since DueDateIsDebited reads it
// from there. One undebited instalment settles the answer; a property without instalments answers
// true.
bool TFastegjController::AssetIsFullyDebited(const std::string& AlNumber, const std::string& AssetId) {
  _TTableGLFastGD& gd = FastGD();
  gd.SetIndexNumber(_TTableGLFastGD::kByNumberAssetIdOwnerNumber);
  gd.SetRange({Variant(AlNumber), Variant(AssetId)}, {Variant(AlNumber), Variant(AssetId)});
  for (gd.First(); !gd.Eof(); gd.Next())
    if (!DueDateIsDebited(gd.Obj().DueDate->AsDate())) return false;
  return true;
}

// Tries ever shorter wordings until one fits the limit and cuts the property's name only when the
// shortest is still too long. FullText keeps the uncut wording.
std::string TFastegjController::AllocationText(TAllocItem& item, int& cut) const {
  std::string name = FindAssetName(item.AssetId);
  const std::string n = std::to_string(item.DueDateNumber), c = std::to_string(item.DueDateCount);
  item.FullText = zvFormatString("%s - Fasteignagjöld %s af %s", {name, n, c}, 3042612);
  item.FullLength = static_cast<int32_t>(Utf8Length(item.FullText));
  std::string text = item.FullText;
  const std::pair<const char*, int> shorter[] = {{"%s Fasteignagjöld %s af %s", 3042613},
                                                 {"%s Faste.gjöld %s af %s", 3042614},
                                                 {"%s Faste.gj. %s af %s", 3042615}};
  // Each pass tests the text of the pass before and then makes the next one, so the last wording
  // is still untested when the loop ends.
  for (const auto& [form, number] : shorter) {
    if (Utf8Length(text) <= kMaxTextLength) return text;
    text = zvFormatString(form, {name, n, c}, number);
  }
  if (Utf8Length(text) <= kMaxTextLength) return text;
  const size_t excess = Utf8Length(text) - kMaxTextLength;
  // A text of 46 characters with a name of 20 has an excess of 6, so 14 characters of the name
  // stay and the text comes to 40. The comparison keeps the unsigned subtraction from wrapping
  // round when the name is shorter than the excess.
  const size_t keep = Utf8Length(name) > excess ? Utf8Length(name) - excess : 0;
  name = Utf8Copy(name, 1, static_cast<int>(keep));
  text = zvFormatString("%s Faste.gj. %s af %s", {name, n, c}, 3042616);
  // Counts only the lines whose name was cut, not those that merely got a shorter wording.
  ++cut;
  if (Utf8Length(text) > kMaxTextLength) Erm("Error: Textcompress failed");
  return text;
}

// Sets neither action nor record id, so both keep the defaults of TAllocItem; only the deletions
// made in MakeAllocListFromRawData set them.
TAllocItem TFastegjController::AllocItemOfDueDateLine(const TdItem& d, const std::string& N, int& cut) const {
  TAllocItem item;
  item.Number = N;
  item.AssetId = d.d_fnr;
  item.OwnerNumber = d.d_enr;
  item.CustomerNumber = d.d_kt;
  item.SumAmount = d.d_totgjold;
  item.RuleId = d.d_gregla;
  item.DueDateCount = d.d_fjgjd;
  item.DueDateNumber = d.d_nrgj;
  item.DueDate = d.d_gd;
  item.DeadLineDate = d.d_ed;
  item.Amount = d.d_gr;
  item.CustName = ARCustomerName(fDb, d.d_kt);
  item.Text = AllocationText(item, cut);
  return item;
}

// The field objects belong to the table, so they are set between Insert and Post to land in the
// new record. The transaction is the caller's.
void TFastegjController::InsertAllocation(_TTableGLFastGD& table, const TAllocItem& item) {
  GLFastGDObject& o = table.Obj();
  table.Insert();
  o.Number->SetAsString(item.Number);
  o.AssetId->SetAsString(item.AssetId);
  o.OwnerNumber->SetAsString(item.OwnerNumber);
  o.CustomerNumber->SetAsString(item.CustomerNumber);
  o.SumAmount->SetAsFloat(item.SumAmount);
  o.RuleId->SetAsString(item.RuleId);
  o.DueDateCount->SetAsInteger(item.DueDateCount);
  o.DueDateNumber->SetAsInteger(item.DueDateNumber);
  o.DueDate->SetAsDate(item.DueDate);
  o.DeadLineDate->SetAsDate(item.DeadLineDate);
  o.Amount->SetAsFloat(item.Amount);
  o.Text->SetAsString(item.Text);
  table.Post();
}

// Builds the list in memory only; SaveAllocListToGLFastGD writes it. In a monthly assessment an
// instalment that meets a stored one adds a deletion of the stored row, whose amount moves to the
// new ones. A single new instalment of 5000 meeting a stored 3000 becomes 8000 beside a deletion
// of -3000, so its due date sums to 5000, the amount really added.
void TFastegjController::MakeAllocListFromRawData() {
  // Stored instalments are searched for and saved under this number, which need not be that of the
  // loaded assessment.
  const std::string N = NumerVidkomandiUpphafsAlagningar(CurrentlyLoadedAlagningNr());
  AllocList.clear();
  DueDatesSumList.clear();
  fAllocRefusal.clear();
  int cut = 0;
  for (const TdItem& d : dList) AllocList.push_back(AllocItemOfDueDateLine(d, N, cut));
  const bool monthly = CurrentlyLoadedAlagningIsManadarAlagning() && !CurrentlyLoadedAlagningIsUpphafsAlagning();
  bool collided = false;
  if (monthly) {
    _TTableGLFastGD& gd = FastGD();
    gd.SetIndexNumber(_TTableGLFastGD::kByNumberAssetIdOwnerNumber);
    // AssetIsFullyDebited leaves its range on this table, and a leftover range would keep Findkey
    // from seeing other properties.
    gd.CancelRange();
    // Fixed before the loop because deletions are appended to the same list. A deletion has the
    // key of the row it stands for, so visiting it would find that row again and append without
    // end.
    const size_t made = AllocList.size();
    for (size_t i = 0; i < made; ++i) {
      // This reference holds only until the push_back below, which may move the list's storage;
      // nothing may use it after that.
      TAllocItem& item = AllocList[i];
      if (!gd.Findkey({Variant(N), Variant(item.AssetId), Variant(item.OwnerNumber), Variant(item.CustomerNumber),
                       Variant(static_cast<int32_t>(item.DueDate))}))
        continue;
      // A placeholder: the rise is known only once the whole group is gathered, and
      // DreifaDeleteUpphaed then overwrites this text.
      item.ChangeComment = "Árekstur. Hækkun verður: ???";
      GLFastGDObject& o = gd.Obj();
      TAllocItem del;
      del.Number = item.Number;
      del.AssetId = item.AssetId;
      del.OwnerNumber = item.OwnerNumber;
      del.CustomerNumber = item.CustomerNumber;
      del.DueDate = item.DueDate;
      del.CustName = item.CustName;
      del.SumAmount = o.SumAmount->AsFloat();
      del.RuleId = o.RuleId->AsString();
      del.DueDateCount = o.DueDateCount->AsInteger();
      del.DueDateNumber = o.DueDateNumber->AsInteger();
      del.DeadLineDate = o.DeadLineDate->AsDate();
      del.Text = o.Text->AsString();
      // Negative, so that the sums per due date show the net change.
      del.Amount = -o.Amount->AsFloat();
      del.ChangeAction = _Delete;
      del.ChangeRecId = o.RecordId->AsInteger();
      del.ChangeComment = "Færsla verður felld, upphæð leggst við nýjar færslur.";
      AllocList.push_back(std::move(del));
      collided = true;
    }
  }
  // The grouping below joins neighbours only, so the list has to be sorted before it.
  std::stable_sort(AllocList.begin(), AllocList.end(), AllocOrder);
  if (collided) {
    for (size_t first = 0; first < AllocList.size();) {
      size_t last = first;
      while (last + 1 < AllocList.size() && SameKey(AllocList[last + 1], AllocList[first])) ++last;
      // Groups without a deletion are passed over, as DreifaDeleteUpphaed throws when there is
      // nothing to spread.
      if (AllocList[first].ChangeAction == _Delete) DreifaDeleteUpphaed(AllocList, first, last);
      first = last + 1;
    }
  }
  double counted = 0;
  for (const TAllocItem& item : AllocList) {
    if (item.ChangeAction != _Insert && !(collided && item.ChangeAction == _Delete)) continue;
    counted += item.Amount;
    auto it = std::find_if(DueDatesSumList.begin(), DueDatesSumList.end(),
                           [&](const TDueDateSumItem& s) { return s.DueDate == item.DueDate; });
    if (it == DueDatesSumList.end())
      DueDatesSumList.push_back({item.DueDate, item.Amount});
    else
      it->AmountSum += item.Amount;
  }
  std::stable_sort(DueDatesSumList.begin(), DueDatesSumList.end(),
                   [](const TDueDateSumItem& a, const TDueDateSumItem& b) { return a.DueDate < b.DueDate; });
  // Such lists are kept for display, but an assessment has no slot past the twelfth due date and
  // sums that do not add up would book unbalanced: their save is refused with the same message.
  if (DueDatesSumList.size() > static_cast<size_t>(kFastALDueDateSlots)) {
    fAllocRefusal = "Error: DueDate count is " + std::to_string(DueDatesSumList.size()) + " but should be 12 maximum.";
    Erm(fAllocRefusal);
  }
  double sums = 0;
  for (const TDueDateSumItem& s : DueDatesSumList) sums += s.AmountSum;
  // Both sums are added up in a different order as floating-point numbers, hence the test with
  // IsZero and not for equality.
  if (!IsZero(counted - sums)) {
    const std::string message = "Programing error: Mismatching amounts in DueDatesSumList and AllocationList.";
    // When both checks fail, each message is shown but the first one stays as the reason for
    // refusing the save.
    if (fAllocRefusal.empty()) fAllocRefusal = message;
    Erm(message);
  }
  if (cut > 0)
    InformationBox(zvFormatString("Þurfti að klippa aftan af heiti eignar í %s línum.%sHægt að sjá nánar með því að "
                                  "vista í Excel.",
                                  {std::to_string(cut), "\n"}, 3042617));
}

// Writes the list in one transaction. An exception from any check ends it, is shown as a message
// and leaves fAllocationSavePerformed unset by this call.
void TFastegjController::SaveAllocListToGLFastGD() {
  if (!fAllocRefusal.empty()) {
    Erm(fAllocRefusal);
    return;
  }
  try {
    // Separate table objects, so the save's index changes and ranges do not disturb the
    // controller's own lookup tables.
    _TTableGLFastGD gd(&fDb);
    gd.Open();
    _TTableGLFastAL assessments(&fDb);
    assessments.Open();
    assessments.SetIndexNumber(_TTableGLFastAL::kByNumber);
    const bool monthly = CurrentlyLoadedAlagningIsManadarAlagning() && !CurrentlyLoadedAlagningIsUpphafsAlagning();
    RunInTransaction(&fDb, [&] {
      // Must come before the first write: later on, the rows inserted by this very save would be
      // found under their keys and taken for another user's.
      if (monthly) RefuseAnInstalmentStoredSinceTheList(gd, AllocList);
      for (const TAllocItem& item : AllocList) {
        if (item.ChangeAction == _Delete) {
          // Chosen anew for each deletion, because the check above leaves the table on another
          // index and the search is by record id.
          gd.SetIndexNumber(_TTableGLFastGD::kByRecordId);
          if (!gd.Findkey({Variant(item.ChangeRecId)}))
            throw Exception(zvFormatString("Villa við að fella færslu - Finn ekki færslu með færslunúmeri %s",
                                           {std::to_string(item.ChangeRecId)}, 3042984));
          // Reads the row just found, so it has to stand between Findkey and Delete.
          RefuseDeletingADebitedInstalment(gd.Obj(), assessments);
          gd.Delete();
        } else if (item.ChangeAction == _Insert) {
          InsertAllocation(gd, item);
        }
      }
    });
    fAllocationSavePerformed = true;
  } catch (const Exception& e) {
    Erm(e.Message);
  }
}

}  // namespace zv
