/*
 * Enforces the rules of the variation registers when their rows are validated, posted or deleted.
 * Uniqueness and existence are checked through shared tables of the default database, and the
 * comparison with the row being edited relies on where the look-up left the shared table. A line
 * table follows its set by hooking the head's AfterScroll handler. The two then hold plain
 * pointers to each other, so either destructor undoes the link. Values and groups refuse deletion
 * while something refers to them, whereas a set takes its memos and lines with it.
 */
#include "tables/in/variation_tables.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/user_texts.h"
#include "lookups/stock_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/memo_services.h"
#include "tables/in/in_items.h"
#include "tables/in/stock_services.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kTextFields[] = {ZV_INVARIATIONTEXT_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kTextKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Code")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};
constexpr TzvFieldDecl kHeadFields[] = {ZV_INVARIATIONHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Code")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};
constexpr TzvFieldDecl kLineFields[] = {ZV_INVARIATIONLINE_FIELDS(ZV_FIELD_DECL)};
// This table has no record id key, so its index 0 is (HeadId, SequenceNumber), which the line
// numbering and kByHeadIdSequenceNumber depend on. Neither key allows duplicates.
constexpr TzvKeyDecl kLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdModifiable, {"HeadId", AltCollate("HeadCode")}},
};
constexpr TzvFieldDecl kGroupFields[] = {ZV_INVARIATIONGROUP_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kGroupKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Code")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};

}  // namespace

constinit const TzvTableLayout kINVariationTextLayout{
    .PhysicalName = "INVATEXT", .TableId = IDTABLEINVARIATIONTEXT, .DisplayName = "Eiginleikar",
    .Fields = kTextFields, .Keys = kTextKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableINVariationTextClass};
constinit const TzvTableLayout kINVariationHeadLayout{
    .PhysicalName = "INVAHEAD", .TableId = IDTABLEINVARIATIONHEAD, .DisplayName = "Afbrigði",
    .Fields = kHeadFields, .Keys = kHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableINVariationHeadClass};
constinit const TzvTableLayout kINVariationLineLayout{
    .PhysicalName = "INVALINE", .TableId = IDTABLEINVARIATIONLINE, .DisplayName = "Eiginleikar afbrigða",
    .Fields = kLineFields, .Keys = kLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableINVariationLineClass};
constinit const TzvTableLayout kINVariationGroupLayout{
    .PhysicalName = "INVAGR", .TableId = IDTABLEINVARIATIONGROUP, .DisplayName = "Flokkar vöruafbrigða",
    .Fields = kGroupFields, .Keys = kGroupKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableINVariationGroupClass};

ZV_TABLE_CLASS(_TTableINVariationText, kTzvTableClass);
ZV_TABLE_CLASS(_TTableINVariationHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableINVariationLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTableINVariationGroup, kTzvTableClass);

namespace {

// Whether the shared table, just positioned by a look-up, stands on a row other than `own` (a
// row not stored yet is never the one found).
bool OtherRow(TzvTable& shared, TzvTable& own, TzvField* ownId) {
  // Must be called straight after the look-up, before anything else moves the shared table. While
  // row 12 is edited, finding row 12 again is no duplicate, but finding row 15 is. The insert test
  // comes first, so the ids are not compared for a new row.
  return own.State() == dsInsert || shared.FieldByNameZv("RecordId")->AsInteger() != ownId->AsInteger();
}

}  // namespace

// ---- values

_TTableINVariationText::_TTableINVariationText(TzvDatabase* database)
    : TzvRecordTable(database, kINVariationTextLayout) {}

void _TTableINVariationText::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  INVariationTextObject& o = Obj();
  std::string messages;
  const std::string code = o.Code->AsString();
  // An empty code gets only the message that it is missing; the duplicate look-up runs just for a
  // code that is filled in.
  if (code.empty())
    ThrowOrAddValidateMessage(zvFormatString("Fylla þarf út auðkenni eiginleika.", {}, 3039391), o.Code, messages);
  else if (INVariationTextExists(db, code, false) && OtherRow(db.SharedTable(IDTABLEINVARIATIONTEXT), *this, o.RecordId))
    ThrowOrAddValidateMessage(zvFormatString("Þegar er til eiginleiki með þessu auðkenni.", {}, 3039392), o.Code,
                              messages);
  ThrowValidateMessageIfNeeded(messages, o.Code);
}

// The base class is asked first, and its refusal leaves with its own text; the transactions are
// searched only when it agrees.
bool _TTableINVariationText::CanDelete(std::string& errorText) {
  if (!TzvRecordTable::CanDelete(errorText)) return false;
  if (INVariationTextHasTransAction(GetDefaultDatabase(*this), Obj().Code->AsString())) {
    errorText =
        zvFormatString("Ekki má fella þennan eiginleika vöruafbrigðis þar sem hann hefur skráningu.", {}, 3021237);
    return false;
  }
  return true;
}

// The variation transactions that carry the value would name nothing.
void _TTableINVariationText::InternalDelete() {
  // The class-qualified call is not virtual, so this check holds even where a derived class
  // overrides CanDelete. Throwing before the base call leaves the row in place.
  if (std::string refusal; !_TTableINVariationText::CanDelete(refusal)) throw Exception(refusal);
  TzvRecordTable::InternalDelete();
}

// ---- sets

_TTableINVariationHead::_TTableINVariationHead(TzvDatabase* database)
    : TzvRecordTable(database, kINVariationHeadLayout) {}

_TTableINVariationHead::~_TTableINVariationHead() {
  // LinkMaster(nullptr) also clears the line table's pointer to this head; otherwise its
  // destructor would later write to a head that is gone.
  if (fLines != nullptr) fLines->LinkMaster(nullptr);
}

void _TTableINVariationHead::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  INVariationHeadObject& o = Obj();
  std::string messages;
  const std::string code = o.Code->AsString();
  if (code.empty())
    ThrowOrAddValidateMessage(zvFormatString("Fylla þarf út auðkenni.", {}, 3021256), o.Code, messages);
  else if (INVariationHeadExists(db, code, false) && OtherRow(db.SharedTable(IDTABLEINVARIATIONHEAD), *this, o.RecordId))
    ThrowOrAddValidateMessage(zvFormatString("Þegar er til afbrigði með þessu auðkenni.", {}, 3039393), o.Code,
                              messages);
  ThrowValidateMessageIfNeeded(messages, o.Code);
}

void _TTableINVariationHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Copied before anything is deleted, since both the memos and the lines are found by this id.
  const int32_t recordId = Obj().RecordId->AsInteger();
  TzvTableState undo;
  // Registered before the transaction starts, so it is already in place if the work inside throws.
  // A linked line table can be in the middle of an edit or insert when its set is deleted, and
  // Cancel drops that pending row.
  undo.OnExit([&] {
    if (fLines != nullptr && (fLines->State() == dsEdit || fLines->State() == dsInsert)) fLines->Cancel();
  });
  RunInTransaction(Database(), [&] {
    DeleteGeMemo(db, TableID(), recordId, Database());
    // The lines go by their head id whether or not a line table shows them: a set never leaves
    // lines without a head.
    _TTableINVariationLine lines(Database());
    lines.Open();
    lines.SetIndexNumber(_TTableINVariationLine::kByHeadIdSequenceNumber);
    // The range gives only the first part of the index, so it covers the set's lines whatever
    // their sequence numbers.
    lines.SetRange({Variant(recordId)});
    // Goes back to the first row after each delete instead of stepping on: with three lines it
    // deletes the first one three times and stops when the range is empty.
    for (lines.First(); !lines.Eof(); lines.First()) lines.Delete();
    // The head goes last, so a line delete that throws is met before the head itself is touched.
    TzvRecordTable::InternalDelete();
  });
  undo.KeepChanges();
}

// ---- lines of a set

_TTableINVariationLine::_TTableINVariationLine(TzvDatabase* database)
    : TzvRecordTable(database, kINVariationLineLayout) {
  // Line numbers are handed out within the set on index 0.
  SetSeqNumberIndexNumer(0);
}

_TTableINVariationLine::~_TTableINVariationLine() {
  if (fMaster != nullptr) LinkMaster(nullptr);
}

// Moving to another head first gives the old one its handler back. Linking does not select lines
// by itself; the range is set when the head next scrolls.
void _TTableINVariationLine::LinkMaster(_TTableINVariationHead* head) {
  if (head == fMaster) return;
  if (fMaster != nullptr) {
    fMaster->LinkLineDetail(nullptr);
    fMaster->AfterScroll = std::move(fSavedAfterScroll);
    // A moved-from std::function has an unspecified value, and AfterMasterScroll tests this one
    // before calling it, so it is cleared explicitly.
    fSavedAfterScroll = nullptr;
    fMaster = nullptr;
  }
  if (head == nullptr) return;
  fMaster = head;
  head->LinkLineDetail(this);
  fSavedAfterScroll = head->AfterScroll;
  // The handler captures this line table, so it must be taken off the head before the table dies,
  // as the destructor does. The former handler has to be saved first, because this assignment
  // replaces it.
  head->AfterScroll = [this](TDataSet& dataSet) { AfterMasterScroll(dataSet); };
}

void _TTableINVariationLine::AfterMasterScroll(TDataSet& dataSet) {
  if (fMaster != nullptr) {
    const int32_t headId = fMaster->Obj().RecordId->AsInteger();
    SetIndexNumber(kByHeadIdSequenceNumber);
    // Equal lower and upper bounds on the head id leave just that set's lines in view.
    SetRange({Variant(headId)}, {Variant(headId)});
    First();
  }
  // Runs last, so the former handler already sees the lines of the new set.
  if (fSavedAfterScroll) fSavedAfterScroll(dataSet);
}

void _TTableINVariationLine::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  // Without a linked head the HeadId is left as the base class set it, and the caller has to fill
  // it in.
  if (fMaster != nullptr) Obj().HeadId->SetAsInteger(fMaster->Obj().RecordId->AsInteger());
}

// A linked head is returned as it stands, without comparing its id with the line's HeadId.
// Otherwise the line table opens a head table of its own on first use and keeps it. That table
// still belongs to the line table, and a later call may move it to another set.
_TTableINVariationHead* _TTableINVariationLine::GetMasterTable() {
  if (fMaster != nullptr) return fMaster;
  if (!fHead) fHead = std::make_unique<_TTableINVariationHead>(Database());
  if (!fHead->Active()) fHead->Open();
  const int32_t headId = Obj().HeadId->AsInteger();
  // Saves a search when successive lines belong to the same set: two lines of head 7 need one
  // Findkey. The Eof test keeps a position past the last row from counting as a match.
  if (fHead->Obj().RecordId->AsInteger() == headId && !fHead->Eof()) return fHead.get();
  fHead->SetIndexNumber(_TTableINVariationHead::kByRecordId);
  return fHead->Findkey({Variant(headId)}) ? fHead.get() : nullptr;
}

// The checks build on each other: a code must be filled in, then exist as a value, and only then
// is it looked for among the other lines of the set. If the set cannot be found, that last check
// is skipped.
void _TTableINVariationLine::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  INVariationLineObject& o = Obj();
  std::string messages;
  const std::string code = o.HeadCode->AsString();
  if (code.empty()) {
    ThrowOrAddValidateMessage(zvFormatString("Skrá þarf inn eiginleika.", {}, 3021258), o.HeadCode, messages);
  } else if (!INVariationTextExists(db, code, false)) {
    ThrowOrAddValidateMessage(zvFormatString("Þessi eiginleiki er ekki til.", {}, 3021259), o.HeadCode, messages);
  } else if (_TTableINVariationHead* head = GetMasterTable()) {
    const int32_t seq = INVariationLineExists(db, head->Obj().Code->AsString(), code, false);
    if (seq != 0 && seq != o.SequenceNumber->AsInteger())
      ThrowOrAddValidateMessage(zvFormatString("Þegar er búið að skrá þennan eiginleika.", {}, 3021260), o.HeadCode,
                                messages);
  }
  ThrowValidateMessageIfNeeded(messages, o.HeadCode);
}

// ---- groups

_TTableINVariationGroup::_TTableINVariationGroup(TzvDatabase* database)
    : TzvRecordTable(database, kINVariationGroupLayout) {}

bool _TTableINVariationGroup::CanDelete(std::string& errorText) {
  TzvTable& items = GetDefaultDatabase(*this).SharedTable(IDTABLEINITEMS);
  items.SetIndexNumber(_TTableINItems::kByVariation);
  items.SetRange({Variant(Obj().Code->AsString())});
  items.First();
  // Read while the range still stands, because without the range Eof would tell nothing about this
  // group.
  const bool used = !items.Eof();
  // The items table is shared, so the range is removed before returning on either path; otherwise
  // its next user would see only this group's items.
  items.CancelRange();
  if (used) {
    errorText = zvFormatString("Þessi flokkur er skráður á vörunúmer. Ekki er hægt að fella hann!", {}, 3047573);
    return false;
  }
  return true;
}

// The items that carry the group would name nothing.
void _TTableINVariationGroup::InternalDelete() {
  // Calls this class's own check without virtual dispatch, as the values table does, and throws
  // before the row is removed.
  if (std::string refusal; !_TTableINVariationGroup::CanDelete(refusal)) throw Exception(refusal);
  TzvRecordTable::InternalDelete();
}

}  // namespace zv
