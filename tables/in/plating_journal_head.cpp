/*
 * Implements the head of an out-processing journal, in an open and a posted variant that share
 * their code. Inserting an open head draws a journal number, and a changed vendor copies the
 * address from the vendor register. Lines report their weights through RefresHeadFields, which
 * adjusts the totals by difference instead of summing the lines again. The free text is not a
 * column of the record but a memo keyed on the head's RecordId, loaded in the lookup step and
 * written or deleted in the same transaction as the head.
 */
#include "tables/in/plating_journal_head.h"

#include <vector>

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/number_series.h"
#include "tables/in/plating_journal_line.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kPlatingJournalHeadFields[] = {ZV_INPLATHEAD_FIELDS(ZV_FIELD_DECL)};

constexpr TzvKeyDecl kPlatingJournalHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("BulkCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor")}},
};

constexpr int32_t kJournalNumberSeries = 68;  // "INWOPBULKID"

// "WOP-" and the number zero-filled to six digits; a longer number is kept whole.
std::string JournalNumber(int32_t number) {
  // 42 has two digits, so four zeros go in front and the result is "WOP-000042". The size test
  // must stay: for a number of seven digits 6 - size() would wrap round, as it is unsigned.
  std::string digits = std::to_string(number);
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  return "WOP-" + digits;
}

}  // namespace

constinit const TzvTableLayout kInPlatingJournalHeadLayout{
    .PhysicalName = "INPLATHE", .TableId = IDTABLEINPLATINGHEADS, .DisplayName = "Útvinnslubækur",
    .Fields = kPlatingJournalHeadFields, .Keys = kPlatingJournalHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInPlatingJournalHeadClass};
// Uses the same field and key lists as the open heads, so a changed column or index changes both
// data files.
constinit const TzvTableLayout kInPostedPlatingJournalHeadLayout{
    .PhysicalName = "INPPLATH", .TableId = IDTABLEINPOSTEDPLATINGHEADS, .DisplayName = "Bókaðar útvinnslubækur",
    .Fields = kPlatingJournalHeadFields, .Keys = kPlatingJournalHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInPostedPlatingJournalHeadClass};

ZV_TABLE_CLASS(_TTableInPlatingJournalHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTableInPostedPlatingJournalHead, k_TTableInPlatingJournalHeadClass);

_TTableInPlatingJournalHead::_TTableInPlatingJournalHead(TzvDatabase* database)
    : TzvRecordTable(database, kInPlatingJournalHeadLayout) {
  // Change log entries identify a head by its RecordId.
  ChangeLogEntryIDField = "RecordId";
}

void _TTableInPlatingJournalHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  INPlatingHeadObject& o = *fObj;
  // Vendor numbers are numbers kept as text: right-justified they sort as numbers, as on the
  // vendor file and the stock rows the lines write.
  o.Vendor->StringRJust = true;
  o.Vendor->Viewid = IDTABLEAPVENDORS;
  o.CNumber->Viewid = IDTABLEAPCONTACTS;
  o.WarehouseOut->Viewid = IDTABLEINWAREHOUSE;
  o.WarehouseIn->Viewid = IDTABLEINWAREHOUSE;
}

void _TTableInPlatingJournalHead::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("Text1", zvFormatString("Skýringartexti 1", {}, 3020754), ftString, 2001, nullptr, false, 0, 0);
}

// The memo is found by table id and RecordId, so an open and a posted head with the same RecordId
// have separate texts.
std::string _TTableInPlatingJournalHead::LoadMemoText(int32_t memoId) {
  if (memoId < 0) memoId = kTextMemoId;
  return GetGeMemo(GetDefaultDatabase(*this), TableID(), fObj->RecordId->AsInteger(), memoId, 0);
}

void _TTableInPlatingJournalHead::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvField* text = FieldByNameZv("Text1");
  // With the text column missing or switched off the memo is not read at all.
  if (text == nullptr || !text->Active()) return;
  text->SetAsString(LoadMemoText(kTextMemoId));
  // Loading the text must not count as an edit: InternalPost writes the memo only when this field
  // is marked as modified.
  text->SetModified(false);
}

void _TTableInPlatingJournalHead::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  if (&field == fObj->Vendor) VendorChanged();
}

void _TTableInPlatingJournalHead::VendorChanged() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  INPlatingHeadObject& o = *fObj;
  const std::string vendor = o.Vendor->AsString();
  // An existing vendor is also expected to be the current row of the shared vendor table
  // afterwards, since the fields are read from it without another search. Phone, e-mail, country
  // code and contact are left as they are.
  if (!VendorExists(db, vendor, false)) return;
  TzvTable& v = db.SharedTable(IDTABLEAPVENDORS);
  auto text = [&v](const char* name) { return v.FieldByNameZv(name)->AsString(); };
  o.VName->SetAsString(text("Name"));
  o.ShipAddress1->SetAsString(text("Address1"));
  o.ShipAddress2->SetAsString(text("Address2"));
  o.ShipAddress3->SetAsString(text("Address3"));
  o.ShipAddress4->SetAsString(text("Address4"));
  o.ShipZipCode->SetAsString(text("ZipCode"));
}

// The number is drawn only when an open head is inserted, so later edits keep it. Whatever stood
// in BulkCode before the insert is overwritten.
void _TTableInPlatingJournalHead::DoBeforePost() {
  if (State() == dsInsert && !IsPostedTable)
    fObj->BulkCode->SetAsString(JournalNumber(GetNextGeNumbers(GetDefaultDatabase(*this), kJournalNumberSeries)));
  TzvRecordTable::DoBeforePost();
}

void _TTableInPlatingJournalHead::RefresHeadFields(_BaseLineTable& line, bool deleting) {
  // The base's line counter is not kept for these journals: only the weights are.
  INPlatingHeadObject& o = *fObj;
  // The cast is unchecked: the caller must pass a line of this kind of journal.
  auto& l = static_cast<_TTableInPlatingJournalLine&>(line);
  INPlatingLineObject& lo = l.Obj();
  // Moves one line's weights into the totals (sign 1) or out of them (sign -1). Going through it
  // for all three fields keeps WeightDiff equal to WeightOut less WeightIn, if it was so before.
  auto move = [&](double out, double in, double sign) {
    o.WeightOut->SetAsFloat(o.WeightOut->AsFloat() + sign * out);
    o.WeightIn->SetAsFloat(o.WeightIn->AsFloat() + sign * in);
    o.WeightDiff->SetAsFloat(o.WeightDiff->AsFloat() + sign * (out - in));
  };
  if (deleting) {
    move(lo.WeightOut->AsFloat(), lo.WeightIn->AsFloat(), -1);
    return;
  }
  // An edited line is taken out with its old weights before the new ones go in. A line changed
  // from 10 out and 9 in to 12 out and 9 in moves the totals by -10 and -9, then by +12 and +9, so
  // WeightDiff grows by 2. An inserted line skips this block and is only added.
  if (l.State() == dsEdit) {
    // The old values are matched to the fields by position, and the loop stops at the shorter of
    // the two lists. A weight that is not found counts as 0.
    const std::vector<Variant> old = l.OldFieldValues();
    TzvFieldList& fields = l.zvFieldList();
    double oldOut = 0, oldIn = 0;
    for (int i = 0; i < fields.Count() && static_cast<size_t>(i) < old.size(); ++i) {
      if (fields.Fields(i) == lo.WeightOut) oldOut = old[static_cast<size_t>(i)].ToDouble();
      if (fields.Fields(i) == lo.WeightIn) oldIn = old[static_cast<size_t>(i)].ToDouble();
    }
    move(oldOut, oldIn, -1);
  }
  move(lo.WeightOut->AsFloat(), lo.WeightIn->AsFloat(), 1);
}

void _TTableInPlatingJournalHead::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TzvField* text = FieldByNameZv("Text1");
  // Asked before the record is written, so the answer does not depend on what the post does to the
  // field's modified flag.
  const bool textChanged = text != nullptr && text->Modified();
  RunInTransaction(Database(), [&] {
    TzvRecordTable::InternalPost();
    // Runs after the base post, so that the RecordId of a newly inserted head can be used as the
    // memo's key. Both writes share the transaction, so a failed memo write does not leave the
    // head saved without its text.
    if (textChanged)
      InsertUpdateGeMemo(db, TableID(), fObj->RecordId->AsInteger(), kTextMemoId, 0, text->AsString(), 0, Database());
  });
}

void _TTableInPlatingJournalHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Kept in a local before anything is deleted, because the memo is found by this number.
  const int32_t recordId = fObj->RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    DeleteGeMemo(db, TableID(), recordId, Database());
    TzvRecordTable::InternalDelete();
  });
}

_TTableInPostedPlatingJournalHead::_TTableInPostedPlatingJournalHead(TzvDatabase* database)
    : _TTableInPlatingJournalHead(database) {
  // The base constructor has set up the open layout, so it is replaced here. IsPostedTable is what
  // keeps DoBeforePost from drawing a number.
  UseLayout(kInPostedPlatingJournalHeadLayout);
  SetTableDefFileName("INPLATHE");
  IsPostedTable = true;
}

}  // namespace zv
