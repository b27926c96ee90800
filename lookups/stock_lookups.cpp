/*
 * Answers whether rows exist in the stock registers and, for some, gives their name, code or
 * sequence number. A lookup typically picks an index on the database's shared table object and
 * seeks the key; a miss gives false, 0 or an empty text, or raises a message built from a caption
 * and the key. Functions that go on to read fields use the row the seek left current, so no other
 * lookup in the same register may come between the two. AddInVariationTextToInVariationHead also
 * writes a row, and ItemExistsInWarehouse works on a table of its own.
 */
#include "lookups/stock_lookups.h"

#include <string>

#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/lookup_family.h"
#include "lookups/view_id_registry.h"

namespace zv {

namespace {

constexpr TzvLookupCaption kWarehouse{"Birgðageymsla", 3018217};
constexpr TzvLookupCaption kInWarehouse{"Vörugeymsla", 3044167};
constexpr TzvLookupCaption kWarehouseWithEan{"Birgðageymsla með EAN.", 3023500};
constexpr TzvLookupCaption kBatch{"Lota", 3018218};
constexpr TzvLookupCaption kBatchWithExpiry{"Lota með fyrningardag", 3018219};
// Same wording as the caption above but a separate text number, so BatchValid's miss and
// BatchExists' miss remain distinct texts.
constexpr TzvLookupCaption kValidBatchWithExpiry{"Lota með fyrningardag", 3018220};
constexpr TzvLookupCaption kBatchForItem{"Lota fyrir vörúnúmer", 3021399};
constexpr TzvLookupCaption kSerial{"Serialnúmer", 3036613};
constexpr TzvLookupCaption kSerialBarcode{"Strikamerki", 3018208};
constexpr TzvLookupCaption kSerialOfItem{"Strikamerki vörunúmers", 3018209};
constexpr TzvLookupCaption kVariationGroup{"Flokkur vöruafbrigða", 3030430};
constexpr TzvLookupCaption kVariationText{"Eiginleiki", 3021409};
constexpr TzvLookupCaption kVariationHead{"Afbrigði", 3021410};
constexpr TzvLookupCaption kVariationLine{"Eiginleiki", 3021411};
constexpr TzvLookupCaption kBOM{"Uppskrift", 3019081};
constexpr TzvLookupCaption kBOMOfItem{"Uppskrift með vörunúmer", 3019082};
// The caption shares its text number with the bill's own.
constexpr TzvLookupCaption kProductionPlan{"Framleiðsluáætlun", 3019081};
// For lookups that pass false for raiseIfNot, where no message is raised and the caption is just a
// required argument.
constexpr TzvLookupCaption kQuiet{"", 0};
constexpr TzvLookupCaption kInJournal{"Birgðabók", 3045573};
constexpr TzvLookupCaption kInJournalLine{"Birgðabókarlína", 3045574};
constexpr TzvLookupCaption kInPostedJournal{"Uppfærð birgðabók", 3045575};
constexpr TzvLookupCaption kInPostedJournalLine{"Uppfærð birgðabókarlína", 3045576};

constexpr int32_t kBatchAutomaticAssignment = 24595;  // "IN-INBATCHAUTOMATICASSIGNMENT"

// The pointer is dereferenced at once, so the name must be a field of that very table.
TzvField& F(TzvTable& table, const char* name) { return *table.FieldByNameZv(name); }

// Seeks the warehouse whose EAN number is given, through a filter that is gone when it returns.
bool FindWarehouseByEan(TzvDefaultDatabase& db, const std::string& ean, bool raiseIfNot, std::string* code) {
  // The table object is shared, so a filter or range left by an earlier user is dropped first;
  // otherwise it could hide the warehouse sought here. Index 1 sets the order in which First meets
  // the matches if several warehouses carry the same number.
  TzvTable& t = db.SharedTable(IDTABLEINWAREHOUSE);
  t.SetIndexNumber(1);
  t.ClearFilter();
  t.CancelRange();
  bool found = false;
  {
    // The guard clears the filter when the block ends, also when a read inside it throws, so later
    // users of the shared table see all warehouses again.
    TzvTableState restore;
    restore.OnExit([&] { t.ClearFilter(); });
    t.Filter(t.FieldByNameZv("EANumber"), Variant(ean), _Eq, false);
    t.SetFiltered(true);
    t.First();
    found = !t.Eof();
    // Read inside the block, while the filter still holds the table on the match. On a miss the
    // caller's text is left as it was.
    if (found && code != nullptr) *code = F(t, "Code").AsString();
  }
  // Raised after the block, so the filter is already cleared when the exception leaves.
  if (!found && raiseIfNot) RaiseNotExists(kWarehouseWithEan, ean);
  return found;
}

// The describers adapt the lookups to the one signature the view id table needs. They pass false
// for raiseIfNot, so an unknown code gives no description instead of an error.
std::string StockLookupsDescribe(const TzvViewIdRequest& r) { return WarehouseName(r.Db, r.Value); }
std::string DescribeVariationHead(const TzvViewIdRequest& r) { return INVariationHeadDescription(r.Db, r.Value); }
std::string DescribeVariationText(const TzvViewIdRequest& r) {
  // The seek is an argument of LookupText and so is finished before the field is read. The second
  // argument names the same shared table object that the seek has positioned; naming another table
  // here would read an unrelated row.
  return LookupText(INVariationTextExists(r.Db, r.Value, false), r.Db.SharedTable(IDTABLEINVARIATIONTEXT),
                    "Description");
}
std::string DescribeVariationGroup(const TzvViewIdRequest& r) {
  return LookupText(INVariationGroupExists(r.Db, r.Value, false), r.Db.SharedTable(IDTABLEINVARIATIONGROUP),
                    "Description");
}

// Pairs a table id with the function that describes a code of that table. A further stock register
// gets its description through a row here.
constexpr TzvViewIdLookup kStockLookupsRows[] = {
    {IDTABLEINWAREHOUSE, StockLookupsDescribe},
    {IDTABLEINVARIATIONTEXT, DescribeVariationText},
    {IDTABLEINVARIATIONHEAD, DescribeVariationHead},
    {IDTABLEINVARIATIONGROUP, DescribeVariationGroup},
};

}  // namespace

// A const object at namespace scope has internal linkage by default; extern makes this list
// reachable from other translation units.
extern const TzvViewIdLookupList kStockViewIdLookups{"IN-STOCK", kStockLookupsRows};

bool WarehouseExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEINWAREHOUSE), 1, number, raiseIfNot, kWarehouse);
}

bool InWarehouseExists(TzvDefaultDatabase& db, const std::string& warehouse, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEINWAREHOUSE), 1, warehouse, raiseIfNot, kInWarehouse);
}

bool InBOMExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEINBOMHEAD), 1, number, raiseIfNot, kBOM);
}

// Uses the same shared head table as InBOMExists but through index 2, so either call moves the row
// the other one found.
bool InBOMItemCodeExists(TzvDefaultDatabase& db, const std::string& itemCode, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEINBOMHEAD), 2, itemCode, raiseIfNot, kBOMOfItem);
}

std::string InBOMName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(InBOMExists(db, number, false), db.SharedTable(IDTABLEINBOMHEAD), "Description");
}

bool InProductionPlanExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEINPRODUCTIONPLANHEAD), 1, number, raiseIfNot, kProductionPlan);
}

std::string WarehouseName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(WarehouseExists(db, number, false), db.SharedTable(IDTABLEINWAREHOUSE), "Name");
}

bool WarehouseWithEANExists(TzvDefaultDatabase& db, const std::string& eanNumber, bool raiseIfNot) {
  return FindWarehouseByEan(db, eanNumber, raiseIfNot, nullptr);
}

// The text starts empty and is filled on a match alone, so a miss without raiseIfNot answers an
// empty code.
std::string WarehouseFromEAN(TzvDefaultDatabase& db, const std::string& eanNumber, bool raiseIfNot) {
  std::string code;
  FindWarehouseByEan(db, eanNumber, raiseIfNot, &code);
  return code;
}

bool LocationExists(TzvDefaultDatabase& db, const std::string& code) {
  TzvTable& t = db.SharedTable(IDTABLEWHLOCATION);
  // Skips the seek when the table already stands on a fresh row with this code, as when the same
  // bin is asked for twice running. The end, start and refresh tests come first so that Code is
  // not compared on a missing or stale row. This path leaves the current index as it is.
  if (!t.Eof() && !t.Bof() && !t.NeedRefresh() && StringMin(F(t, "Code").AsString(), code) == 0) return true;
  t.SetIndexNumber(1);
  return t.Findkey({Variant(code)});
}

bool InItemWarehouseExists(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& warehouse) {
  return LookupExists(db.SharedTable(IDTABLEINITEMWAREHOUSE), 1, {Variant(itemCode), Variant(warehouse)}, false,
                      kQuiet, "");
}

bool ItemCodeInWarehouseExists(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& warehouse,
                               bool raiseIfNot) {
  // The quiet lookup runs first because the message has to name both the item and the warehouse,
  // which a single caption with one key cannot do. Item 1001 and warehouse 02 give: Vörunúmer
  // "1001" í birgðageymslu "02" er ekki til.
  const bool found = InItemWarehouseExists(db, itemCode, warehouse);
  if (!found && raiseIfNot)
    throw Exception(zvFormatString("Vörunúmer \"%s\" í ", {itemCode}, 3021392) +
                    notexistsText(zvFormatString("birgðageymslu", {}, 3021393), warehouse));
  return found;
}

bool InJournalExists(TzvDefaultDatabase& db, int32_t id, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEINJOURNALHEAD), 0, id, raiseIfNot, kInJournal);
}

bool InPostedJournalExists(TzvDefaultDatabase& db, int32_t id, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEINPOSTEDJOURNALHEAD), 0, id, raiseIfNot, kInPostedJournal);
}

namespace {

bool JournalLineExists(TzvTable& lines, int32_t headId, int32_t seqNo, bool raiseIfNot,
                       const TzvLookupCaption& caption) {
  return LookupExists(lines, 0, {Variant(headId), Variant(seqNo)}, raiseIfNot, caption,
                      "HeadId:" + std::to_string(headId) + " SeqNo:" + std::to_string(seqNo));
}

}  // namespace

bool InJournalLineExists(TzvDefaultDatabase& db, int32_t headId, int32_t seqNo, bool raiseIfNot) {
  return JournalLineExists(db.SharedTable(IDTABLEINJOURNALLINE), headId, seqNo, raiseIfNot, kInJournalLine);
}

bool InPostedJournalLineExists(TzvDefaultDatabase& db, int32_t headId, int32_t seqNo, bool raiseIfNot) {
  return JournalLineExists(db.SharedTable(IDTABLEINPOSTEDJOURNALLINE), headId, seqNo, raiseIfNot,
                           kInPostedJournalLine);
}

bool INBatchNumberExists(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& batchNumber) {
  return LookupExists(db.SharedTable(IDTABLEINBATCHNUMBERS), 1, {Variant(itemCode), Variant(batchNumber)}, false,
                      kQuiet, "");
}

bool BatchExists(TzvDefaultDatabase& db, const std::string& number, const std::string& itemCode, bool raiseIfNot) {
  // The key takes the item before the batch number, the reverse of the parameters. Both are
  // strings, so a swap would compile and simply find nothing or the wrong batch.
  return LookupExists(db.SharedTable(IDTABLEINBATCHNUMBERS), 1, {Variant(itemCode), Variant(number)}, raiseIfNot,
                      kBatch, number);
}

bool BatchExists(TzvDefaultDatabase& db, const std::string& number, const std::string& itemCode,
                 uint32_t batchExpiryDate, bool raiseIfNot) {
  TzvTable& t = db.SharedTable(IDTABLEINBATCHNUMBERS);
  // Index 9 starts with the batch number, followed by the item and the expiry date, unlike index 1
  // where the item comes first. The date is sought in its packed integer form and formatted just
  // for the message.
  t.SetIndexNumber(9);
  const bool found =
      t.Findkey({Variant(number), Variant(itemCode), Variant(static_cast<int32_t>(batchExpiryDate))});
  if (!found && raiseIfNot)
    throw Exception(zvFormatString("Lota \"%s\" með fyriningardag \"%s\" fyrir vörunúmer \"%s\" er ekki til.",
                                   {number, FormattedDate(batchExpiryDate), itemCode}, 3019483));
  return found;
}

// The type of the argument after db selects the overload: a text is a batch number, an unsigned
// integer is a packed expiry date.
bool BatchExists(TzvDefaultDatabase& db, uint32_t batchExpiryDate, const std::string& itemCode, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEINBATCHNUMBERS), 3,
                      {Variant(itemCode), Variant(static_cast<int32_t>(batchExpiryDate))}, raiseIfNot,
                      kBatchWithExpiry, FormattedDate(batchExpiryDate));
}

bool BatchExists(TzvDefaultDatabase& db, uint32_t batchExpiryDate, const std::string& itemCode,
                 std::string& batchNumber, bool raiseIfNot) {
  if (!BatchExists(db, batchExpiryDate, itemCode, raiseIfNot)) return false;
  // Relies on the call above having left the shared batch table on the batch it found.
  batchNumber = F(db.SharedTable(IDTABLEINBATCHNUMBERS), "BatchNumber").AsString();
  return true;
}

bool BatchValid(TzvDefaultDatabase& db, uint32_t batchExpiryDate, const std::string& itemCode, bool raiseIfNot) {
  // Formatted once, since the messages for a missing, a closed and an expired batch all show it.
  const std::string date = FormattedDate(batchExpiryDate);
  if (!LookupExists(db.SharedTable(IDTABLEINBATCHNUMBERS), 3,
                    {Variant(itemCode), Variant(static_cast<int32_t>(batchExpiryDate))}, raiseIfNot,
                    kValidBatchWithExpiry, date))
    return false;
  TzvTable& t = db.SharedTable(IDTABLEINBATCHNUMBERS);
  const std::string batch = F(t, "BatchNumber").AsString();
  // The caller reports a batch that is closed or past its expiry as unusable: a batch is valid
  // only while it is open and its expiry date lies after the present moment.
  if (F(t, "Closed").AsBoolean()) {
    // Closed is tested before expiry, so a batch that is both is reported as closed.
    if (raiseIfNot)
      throw Exception(zvFormatString("Lota \"%s\" með fyrningardag \"%s\" er lokuð.", {batch, date}, 3018221));
    return false;
  }
  // The stored date has no time of day, so it converts to midnight at the start of that day. A
  // batch with expiry on the 15th is therefore valid through the 14th and counts as expired from
  // 00:00 on the 15th.
  const TDateTime expiry = PervasiveDateToDate(F(t, "ExpiryDate").AsDate());
  if (expiry <= LocalNow()) {
    if (raiseIfNot)
      throw Exception(zvFormatString("Lota \"%s\" með fyrningardag \"%s\" er útrunnin.", {batch, date}, 3018222));
    return false;
  }
  return true;
}

bool AnyBatchExists(TzvDefaultDatabase& db, const std::string& itemCode, bool raiseIfNot) {
  TzvTable& t = db.SharedTable(IDTABLEINBATCHNUMBERS);
  t.SetIndexNumber(1);
  // Just the first part of the key is given, so the seek can stop on the next item's row or at the
  // end of the table. The comparison below decides: with no batches for item 100 the nearest row
  // may belong to item 101, and the answer is false.
  t.FindNearest({Variant(itemCode)}, true);
  const bool found = !t.Eof() && StringMin(F(t, "ItemCode").AsString(), itemCode) == 0;
  if (!found) return MissingKey(kBatchForItem, itemCode, raiseIfNot);
  return true;
}

bool HasAnyBatch(TzvDefaultDatabase& db, const std::string& itemCode) {
  TzvTable& t = db.SharedTable(IDTABLEINBATCHNUMBERS);
  // The same nearest-key test as AnyBatchExists, but over index 3, where the expiry date follows
  // the item, and without a message. The row left current can thus be a different batch of the
  // item.
  t.SetIndexNumber(3);
  t.FindNearest({Variant(itemCode)}, true);
  return !t.Eof() && StringMin(F(t, "ItemCode").AsString(), itemCode) == 0;
}

bool BatchWarehouseExists(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& batchNumber,
                          const std::string& warehouse, bool raiseIfNot) {
  TzvTable& t = db.SharedTable(IDTABLEINITEMBATCHWAREHOUSE);
  t.SetIndexNumber(1);
  // All three key parts must match. The message names the warehouse and the batch but not the
  // item.
  const bool found = t.Findkey({Variant(itemCode), Variant(batchNumber), Variant(warehouse)});
  if (!found && raiseIfNot)
    throw Exception(
        zvFormatString("Lotubirgðageymsla %s fyrir lotu %s er ekki til", {warehouse, batchNumber}, 3021400));
  return found;
}

// Any setting value other than 1 counts as off.
bool BatchAutoCreate(TzvDefaultDatabase& db) { return db.GetGeCtrlNumber(kBatchAutomaticAssignment) == 1; }

bool INSerialnumberExists(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& number,
                          bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEINSERIALNUMBERS), 1, {Variant(itemCode), Variant(number)}, raiseIfNot,
                      kSerial, number);
}

bool SerialNumberExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  TzvTable& t = db.SharedTable(IDTABLEINSERIALNUMBERS);
  // Lower and upper bound are the same number, so the range holds exactly that number's rows,
  // whichever items they belong to.
  const bool found = LookupRangeExists(t, 2, {Variant(number)}, {Variant(number)}, false);
  if (!found) return MissingKey(kSerialBarcode, number, raiseIfNot);
  return true;
}

bool SerialNumberExists(TzvDefaultDatabase& db, const std::string& number, const std::string& itemCode,
                        bool raiseIfNot) {
  // Index 2 orders by serial number alone: the item is sought among the rows of the number.
  TzvTable& t = db.SharedTable(IDTABLEINSERIALNUMBERS);
  t.SetIndexNumber(2);
  bool found = false;
  {
    // Cancels the range when the block ends, also on an exception; left in place it would confine
    // later users of the shared table to this one serial number.
    TzvTableState restore;
    restore.OnExit([&] { t.CancelRange(); });
    t.SetRange({Variant(number)});
    for (t.First(); !t.Eof() && !found; t.Next()) found = StringMin(F(t, "ItemCode").AsString(), itemCode) == 0;
  }
  // The message shows both parts of the search, for example SN7 [1001] for serial number SN7 and
  // item 1001.
  if (!found) return MissingKey(kSerialOfItem, number + " [" + itemCode + "]", raiseIfNot);
  return true;
}

bool INVariationGroupExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEINVARIATIONGROUP), 1, code, raiseIfNot, kVariationGroup);
}

bool INVariationTextExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEINVARIATIONTEXT), 1, code, raiseIfNot, kVariationText);
}

bool INVariationHeadExists(TzvDefaultDatabase& db, const std::string& headCode, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEINVARIATIONHEAD), 1, headCode, raiseIfNot, kVariationHead);
}

std::string INVariationHeadDescription(TzvDefaultDatabase& db, const std::string& headCode) {
  return LookupText(INVariationHeadExists(db, headCode, false), db.SharedTable(IDTABLEINVARIATIONHEAD),
                    "Description");
}

int32_t INVariationLineExists(TzvDefaultDatabase& db, const std::string& headCode, const std::string& lineCode,
                              bool raiseIfNot) {
  // The lines are keyed by the set's record id, not its code, so the head must be found first. Its
  // own message is raised if it is missing and raiseIfNot is set.
  if (!INVariationHeadExists(db, headCode, raiseIfNot)) return 0;
  const int32_t headId = F(db.SharedTable(IDTABLEINVARIATIONHEAD), "RecordId").AsInteger();
  TzvTable& lines = db.SharedTable(IDTABLEINVARIATIONLINE);
  lines.SetIndexNumber(1);
  // 0 doubles as the answer for a miss, so an existing line must have a nonzero SequenceNumber to
  // be recognised.
  const int32_t result = lines.Findkey({Variant(headId), Variant(lineCode)}) ? F(lines, "SequenceNumber").AsInteger() : 0;
  if (result == 0 && raiseIfNot)
    throw Exception(notexistsText(zvFormatString("Eiginleiki", {}, kVariationLine.TextNumber), lineCode) +
                    zvFormatString(" fyrir afbrigði \"%s\"", {headCode}, 3021412));
  return result;
}

bool InVariationExist(TzvDefaultDatabase& db, const std::string& itemVariation, const std::string& subGroup1) {
  if (!INVariationGroupExists(db, itemVariation, false)) return false;
  // SubGroup1 of the group holds the code of a variation head, which is then searched for the
  // value. The second sub-group is not looked at.
  const std::string head = F(db.SharedTable(IDTABLEINVARIATIONGROUP), "SubGroup1").AsString();
  return INVariationLineExists(db, head, subGroup1, false) != 0;
}

bool INVariationHasMultiDimensions(TzvDefaultDatabase& db, const std::string& itemVariation) {
  if (!INVariationGroupExists(db, itemVariation, false)) return false;
  TzvTable& g = db.SharedTable(IDTABLEINVARIATIONGROUP);
  // Both sub-groups must be filled in; a group with just one of them has a single dimension.
  return !F(g, "SubGroup1").AsString().empty() && !F(g, "SubGroup2").AsString().empty();
}

bool AddInVariationTextToInVariationHead(TzvDefaultDatabase& db, const std::string& headCode,
                                         const std::string& textCode) {
  // A 0 here can mean a missing set as well as a missing line, so the head is looked up again
  // below to tell the two apart.
  if (INVariationLineExists(db, headCode, textCode, false) != 0) return false;
  if (!INVariationHeadExists(db, headCode, false)) return false;
  const int32_t headId = F(db.SharedTable(IDTABLEINVARIATIONHEAD), "RecordId").AsInteger();
  // Both lookups come before Insert, so a missing set or value returns false with no row begun.
  if (!INVariationTextExists(db, textCode, false)) return false;
  TzvTable& text = db.SharedTable(IDTABLEINVARIATIONTEXT);
  TzvTable& lines = db.SharedTable(IDTABLEINVARIATIONLINE);
  lines.Insert();
  TzvTableState undo;
  // If setting a field or posting throws, the begun row is cancelled and the shared line table is
  // not left in insert state for its next user. The exception still reaches the caller.
  undo.OnExit([&] { lines.Cancel(); });
  F(lines, "HeadId").SetAsInteger(headId);
  F(lines, "HeadCode").SetAsString(F(text, "Code").AsString());
  F(lines, "Description").SetAsString(F(text, "Description").AsString());
  lines.Post();
  // Once the row is posted the guard is released; otherwise it would call Cancel on the way out.
  undo.KeepChanges();
  return true;
}

bool ItemExistsInWarehouse(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& warehouse) {
  // A separate table object, closed with the pointer on return. Unlike InItemWarehouseExists, this
  // leaves the row, index and range of the shared item-warehouse table untouched, at the price of
  // opening a table for each call.
  std::unique_ptr<TzvTable> rows;
  CreateOpenTable(&db, rows, IDTABLEINITEMWAREHOUSE);
  rows->SetIndexNumber(1);
  rows->SetRange({Variant(itemCode), Variant(warehouse)});
  rows->First();
  return !rows->Eof();
}

}  // namespace zv
