/*
 * Keeps the heads of import and export customs declarations on one shared base, steered by a
 * TzvCustomsKind that supplies setting numbers, texts and table classes. The base fills a new head
 * with defaults, sums its lines into it and holds its misc entries in the list fMisc, read when a
 * head is scrolled to and written in the head's own transaction. That transaction may lie inside a
 * caller's, so what a post marks on the list can be taken back. The derived heads bind their
 * record objects and add the vendor or the quantity shown with a head.
 */
#include "tables/po/po_customs_head.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/db_error.h"
#include "engine/field_counts.h"
#include "engine/other_user_refusals.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/identity_numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/public_lookups.h"
#include "tables/ar/ar_rules.h"
#include "tables/base/base_transaction.h"
#include "tables/base/field_views.h"
#include "engine/key_value_lock.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/company_record.h"
#include "tables/ge/company_services.h"
#include "tables/ge/customs_lists.h"
#include "tables/ge/number_series.h"
#include "tables/gl/gl_currency.h"
#include "tables/po/po_journal_head.h"
#include "tables/system/public_lists.h"
#include "tables/system/public_shared_tables.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "vocabulary/combo_types_0990_9999.h"

namespace zv {

namespace {

std::string POCustomsHeadText(const char* text, int32_t number) { return zvFormatString(text, {}, number); }

// Throws when the table lacks the field, so callers use the result without a test. The shared code
// goes by name because the import and export tables have different record objects.
TzvField& Field(const TzvTable& table, const char* name) {
  TzvField* f = table.FieldByNameZv(name);
  if (f == nullptr) throw Exception(std::string("Field ") + name + " not found in table \"" + table.TableName() + "\"");
  return *f;
}

void POCustomsHeadAdd(TzvField& field, double value) { field.SetAsFloat(field.AsFloat() + value); }

// The field's value as the record was read; null for a record not being edited.
Variant POCustomsHeadOldValueOf(TzvTable& table, TzvField& field) {
  if (table.State() != dsEdit) return Variant();
  const std::vector<Variant> old = table.OldFieldValues();
  const int n = table.FieldNumber(field);
  // A field with no place among the old values gives null too, rather than a read outside the
  // vector.
  return n >= 0 && n < static_cast<int>(old.size()) ? old[static_cast<size_t>(n)] : Variant();
}

// An entry marked Deleted no longer counts. After a stored EUR entry is cleared, setting a text
// again therefore adds a new entry beside the deleted one.
bool IsEuroEntry(const TzvCustomsMiscEntry& e) { return !e.Deleted && e.TypeOfId == kMiscEuroType && e.Code == "EUR"; }

// The sequence number of the head's stored misc record of `e`'s type and code (the EUR entry's
// code exactly, others without case, as the list compares them), 0 when there is none; `t` on
// the index by head and sequence, left on the record found.
int32_t StoredMiscEntry(TzvTable& t, int32_t headId, const TzvCustomsMiscEntry& e) {
  const Variant id(headId);
  t.SetRange({id}, {id});
  int32_t found = 0;
  for (t.First(); !t.Eof() && found == 0; t.Next()) {
    const std::string code = Field(t, "Code").AsString();
    if (Field(t, "TypeOfId").AsInteger() != e.TypeOfId) continue;
    if (IsEuroEntry(e) ? code == e.Code : StringMin(code, e.Code) == 0) found = Field(t, "SequenceNumber").AsInteger();
  }
  t.CancelRange();
  // The loop steps on once more after a match before it sees that found is set, so the record has
  // to be looked up again for the caller to edit it. Zero stands for no match, which relies on
  // stored sequence numbers not being 0.
  if (found != 0) t.Findkey({id, Variant(found)});
  return found;
}

}  // namespace

// Text settings and number settings are read through different calls, so one number may appear in
// both groups: 17152 is CashController when read as text and LineWeight when read as a number. A
// LineChangeToFOB of 0, as for export, means there is no such setting.
constinit const TzvCustomsKind kImportCustoms{
    .Export = false, .Series = 20,
    .CashController = 17152, .ReportNumber = 17153, .VYKey = 17154, .CountryCode = 17155, .TermOfDelivery = 17156,
    .PaymentTerm = 17157,
    .InsurancePercent = 17156, .LineWeight = 17152, .LineDescription = 17153, .UniteCustNumbers = 17154,
    .PrintUnits = 17155, .LineChangeToFOB = 17157, .DefaultPPCode = 17167, .DefaultPLCode = 17168,
    .OnlyOneCounts = false, .ShipmentText = 3041649, .DeleteText = 3041648,
    .HeadMiscClass = &k_TTableCustomHeadMiscClass, .LineMiscClass = &k_TTableCustomLineMiscClass,
    .ConnectionClass = &k_TTableCustomLineConnectionClass, .HeadClass = &k_TTableCustomHeadClass};

constinit const TzvCustomsKind kExportCustoms{
    .Export = true, .Series = 81,
    .CashController = 25925, .ReportNumber = 25926, .VYKey = 25927, .CountryCode = 25928, .TermOfDelivery = 25929,
    .PaymentTerm = 25930,
    .InsurancePercent = 25918, .LineWeight = 25920, .LineDescription = 25922, .UniteCustNumbers = 25926,
    .PrintUnits = 25927, .LineChangeToFOB = 0, .DefaultPPCode = 25923, .DefaultPLCode = 25924,
    .OnlyOneCounts = true, .ShipmentText = 3042755, .DeleteText = 3042756,
    .HeadMiscClass = &k_TTableExportHeadMiscClass, .LineMiscClass = &k_TTableExportLineMiscClass,
    .ConnectionClass = &k_TTableExportLineConnectionClass, .HeadClass = &k_TTableExportHeadClass};

constinit const TzvTableClassInfo k_TzvCustomsHeadBaseClass{"TzvCustomsHeadBase", &k_BaseHeadTableClass, nullptr};
constinit const TzvTableClassInfo k_TzvCustomsLineBaseClass{"TzvCustomsLineBase", &k_BaseLineTableClass, nullptr};
ZV_TABLE_CLASS(_TTableCustomHead, k_TzvCustomsHeadBaseClass);
ZV_TABLE_CLASS(_TTableExportHead, k_TzvCustomsHeadBaseClass);
ZV_TABLE_CLASS(_TTableCustomLine, k_TzvCustomsLineBaseClass);
ZV_TABLE_CLASS(_TTableExportLine, k_TzvCustomsLineBaseClass);
ZV_TABLE_CLASS(_TTableCustomHeadMisc, kTzvTableClass);
ZV_TABLE_CLASS(_TTableCustomLineMisc, kTzvTableClass);
ZV_TABLE_CLASS(_TTableExportHeadMisc, kTzvTableClass);
ZV_TABLE_CLASS(_TTableExportLineMisc, kTzvTableClass);
ZV_TABLE_CLASS(_TTableCustomLineConnection, kTzvTableClass);
ZV_TABLE_CLASS(_TTableExportLineConnection, kTzvTableClass);

// ==== the head

TzvCustomsHeadBase::TzvCustomsHeadBase(TzvDatabase* database, const TzvCustomsKind& kind)
    : _BaseHeadTable(database), fKind(kind) {
  ChangeLogEntryIDField = "RecordId";
  ChangeLogEntryNameField = "ReportFixedNumber";
}

TzvCustomsHeadBase::~TzvCustomsHeadBase() = default;

void TzvCustomsHeadBase::DoCreateFields() {
  _BaseHeadTable::DoCreateFields();
  // Views are set by field name because the derived heads create and bind their record objects
  // only after this method has returned. Both kinds must have each field named here.
  static constexpr TzvFieldView kViewIds[] = {
      {"ReportNumber", IDTABLEAFGREIDSLUMATAR}, {"VYKey", IDTABLEVYLYKLAR}, {"CountryCode", IDTABLECOUNTRY},
      {"Warehouse", IDTABLEINWAREHOUSE},
      {"CurrencyCode", IDTABLECURRENCYHEADS}, {"CustRate", IDTABLECURRENCYLINES},
      {"TermOfDelivery", IDTABLEARDELIVERYTERMS}, {"PaymentTerm", IDTABLEGREIDSLUMATAR},
      {"ImporterAgentZipCode", IDTABLEPOSTCODES}, {"TransportCode1", IDTABLECURRENCYHEADS},
      {"OtherCode1", IDTABLECURRENCYHEADS},
      {"InsuranceCode", IDTABLECURRENCYHEADS}, {"TransportCode2", IDTABLECURRENCYHEADS},
      {"OtherCode2", IDTABLECURRENCYHEADS},
  };
  SetFieldViews(*this, kViewIds);
  Field(*this, "CustRate").SubViewid = _cbRateCustom;
}

void TzvCustomsHeadBase::InternalOpen() {
  _BaseHeadTable::InternalOpen();
  // Import and export entries live in separate tables, so the class comes from the kind. FillMisc,
  // PostMiscObj and InternalDelete all work through this one table object.
  CreateOpenTable(Database(), fHeadMisc, fKind.HeadMiscClass);
  CreateOpenTable(Database(), fCustMisc, &k_TTableCustMiscClass, true);
}

TzvTable& TzvCustomsHeadBase::CustMiscTable() {
  // Callers get a reference, so a call before InternalOpen has to end in an exception instead of a
  // null table.
  if (!fCustMisc) throw Exception("Error " + std::string(TableClass()->ClassName) + ".CustMiscTable: table not open");
  return *fCustMisc;
}

void TzvCustomsHeadBase::DoOnNewRecord() {
  _BaseHeadTable::DoOnNewRecord();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Defaults are assigned without change events, so DoFieldChange does not work out the customs
  // rate from them. That is why the currency and its rate are both set explicitly further down.
  auto set = [this](const char* name, const Variant& v) { AssignValueNoChangeEvent(&Field(*this, name), v); };
  auto text = [&](int32_t setting) { return Variant(db.GetGeCtrlString(setting)); };
  // Used for plain numbers and for switches. The insurance percent is stored in hundredths: a
  // setting of 150 becomes 1.5 on the head.
  auto number = [&](int32_t setting) { return db.GetGeCtrlNumber(setting); };
  set("ReportFixedNumber", Variant(GetNextGeNumbers(db, fKind.Series)));
  GeCompanyObject& company = CurrentGeCompanyObject(db);
  set("ImporterName", company.Name->AsVariant());
  set("ImporterSSNumber", company.SSNumber->AsVariant());
  // Only an import head takes the company as the importer's agent as well; for export the agent
  // fields stay as the base left them.
  if (!fKind.Export) {
    set("ImporterAgentName", company.Name->AsVariant());
    set("ImporterAgentSSNumber", company.SSNumber->AsVariant());
    set("ImporterAgentAddress1", company.Address1->AsVariant());
    set("ImporterAgentAddress2", company.Address2->AsVariant());
    set("ImporterAgentZipCode", company.ZipCode->AsVariant());
    set("ImporterAgentPhone", company.Phone->AsVariant());
    set("ImporterAgentVSKNumber", company.VSKNumber->AsVariant());
  }
  set("ReportNumber", text(fKind.ReportNumber));
  set("CashController", text(fKind.CashController));
  set("VYKey", text(fKind.VYKey));
  set("CountryCode", text(fKind.CountryCode));
  // Read back from the field, so the country default must already be assigned at this point. With
  // a country that is not found, the currency and rate are left as they were.
  const std::string country = Field(*this, "CountryCode").AsString();
  if (CountryExists(db, country, false)) {
    // Reads the record the country table stands on, which relies on the CountryExists call just
    // before having found it there.
    const std::string currency = GetCountryTable(db)->Obj().CurrencyCode->AsString();
    set("CurrencyCode", Variant(currency));
    set("CustRate", Variant(CurrencyRateCust(db, currency, static_cast<uint32_t>(Field(*this, "ReportDate").AsInteger()))));
  }
  set("TermOfDelivery", text(fKind.TermOfDelivery));
  set("PaymentTerm", text(fKind.PaymentTerm));
  set("InsurancePercent", Variant(number(fKind.InsurancePercent) / 100.0));
  set("LineWeight", Variant(number(fKind.LineWeight) != 0));
  set("LineDescription", Variant(number(fKind.LineDescription)));
  // Import takes any value but 0 as on, export only 1. A setting of 2 thus turns UniteCustNumbers
  // on for import and off for export. LineWeight does not go through this rule and is on for any
  // value but 0 in both kinds.
  auto on = [&](int32_t setting) { return fKind.OnlyOneCounts ? number(setting) == 1 : number(setting) != 0; };
  set("UniteCustNumbers", Variant(on(fKind.UniteCustNumbers)));
  set("PrintUnits", Variant(on(fKind.PrintUnits)));
  if (fKind.LineChangeToFOB != 0) set("LineChangeToFOB", Variant(number(fKind.LineChangeToFOB) != 0));
}

void TzvCustomsHeadBase::DoAfterScroll() {
  _BaseHeadTable::DoAfterScroll();
  // The head read again after a rolled-back post keeps what the list has still to write.
  const int32_t redo = std::exchange(fMiscRedoHeadId, 0);
  // The mark is used up by the first scroll after the rollback, whichever head that reaches. If it
  // is head 7 and the mark says 7, the list stays; if it is another head, the list is read for
  // that one, and a later return to 7 reads it from the table.
  if (redo != 0 && Active() && !IsEmpty() && Field(*this, "RecordId").AsInteger() == redo) return;
  FillMisc();
}

void TzvCustomsHeadBase::InternalInsert() {
  _BaseHeadTable::InternalInsert();
  // Entries left from the previous head would otherwise show up on the new one, and those not yet
  // stored would be written under its RecordId.
  fMisc.clear();
}

// ---- the misc list

void TzvCustomsHeadBase::FillMisc() {
  fMisc.clear();
  // A closed table, or one without records, leaves an empty list, not the entries of the head
  // shown before.
  if (!fHeadMisc || !Active() || IsEmpty()) return;
  TzvTable& t = *fHeadMisc;
  const Variant id(Field(*this, "RecordId").AsInteger());
  TzvTableState state(t);
  state.Index(customs_keys::kHeadMiscByHeadSequence).Range({id}, {id});
  for (t.First(); !t.Eof(); t.Next()) {
    TzvCustomsMiscEntry e;
    e.HeadId = Field(t, "HeadId").AsInteger();
    e.SequenceNumber = Field(t, "SequenceNumber").AsInteger();
    e.TypeOfId = Field(t, "TypeOfId").AsInteger();
    e.Code = Field(t, "Code").AsString();
    e.MiscCode = Field(t, "MiscCode").AsString();
    e.MiscDate = Field(t, "MiscDate").AsInteger();
    e.MiscCurrencyCode = Field(t, "MiscCurrencyCode").AsString();
    e.MiscAmount = Field(t, "MiscAmount").AsFloat();
    e.MiscNotSendToCustom = Field(t, "MiscNotSendToCustom").AsBoolean();
    // Tells PostMiscObj that a record stands behind the entry. It is then left alone unless marked
    // Changed or Deleted, while an entry without the mark is treated as new.
    e.ReadFromDB = true;
    fMisc.push_back(std::move(e));
  }
}

void TzvCustomsHeadBase::AddMiscCode(int32_t typeOfId, const std::string& code) {
  // Codes are compared without case within a type, so adding "ab" after "AB" changes nothing.
  // Deleted entries are passed over, which lets a code that was taken off be added again before
  // the post.
  for (const TzvCustomsMiscEntry& e : fMisc)
    if (!e.Deleted && e.TypeOfId == typeOfId && StringMin(e.Code, code) == 0) return;
  TzvCustomsMiscEntry e;
  e.TypeOfId = typeOfId;
  e.Code = code;
  fMisc.push_back(std::move(e));
}

std::string TzvCustomsHeadBase::GetEuroString() const {
  for (const TzvCustomsMiscEntry& e : fMisc)
    if (IsEuroEntry(e)) return e.MiscCode;
  return {};
}

void TzvCustomsHeadBase::SetEuroString(const std::string& value) {
  // At most the first live EUR entry is touched. A text replaces its MiscCode; an empty text marks
  // a stored entry for deletion and drops one that was never stored.
  for (size_t i = 0; i < fMisc.size(); ++i) {
    TzvCustomsMiscEntry& e = fMisc[i];
    if (!IsEuroEntry(e)) continue;
    if (!value.empty()) {
      e.MiscCode = value;
      e.Changed = true;
    } else if (e.ReadFromDB) {
      e.Deleted = true;  // its record goes with the next post
    } else {
      // The erase invalidates the reference e and shifts the positions, so the loop must not go
      // on; the return below sees to that.
      fMisc.erase(fMisc.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return;
  }
  if (value.empty()) return;
  TzvCustomsMiscEntry e;
  e.TypeOfId = kMiscEuroType;
  e.Code = "EUR";
  e.MiscCode = value;
  fMisc.push_back(std::move(e));
}

// A stored entry that changed is written again and one taken off the list is deleted: the list
// is what the head's misc records hold once the head is posted.
void TzvCustomsHeadBase::PostMiscObj(std::vector<std::pair<size_t, int32_t>>& stamped) {
  // The list itself is not altered here. For each new entry its position and sequence number go
  // into stamped, and InternalPost applies them after the transaction, so a failure halfway leaves
  // the list ready for another try.
  TzvTable& t = *fHeadMisc;
  const int32_t headId = Field(*this, "RecordId").AsInteger();
  TzvTableState state(t);
  state.Index(customs_keys::kHeadMiscByHeadSequence);
  // Leaves out HeadId and SequenceNumber, which make up the key: an edited record keeps its place,
  // and a new one gets its HeadId separately.
  auto write = [&t](const TzvCustomsMiscEntry& e) {
    Field(t, "TypeOfId").SetAsInteger(e.TypeOfId);
    Field(t, "Code").SetAsString(e.Code);
    Field(t, "MiscCode").SetAsString(e.MiscCode);
    Field(t, "MiscDate").SetAsInteger(e.MiscDate);
    Field(t, "MiscCurrencyCode").SetAsString(e.MiscCurrencyCode);
    Field(t, "MiscAmount").SetAsFloat(e.MiscAmount);
    Field(t, "MiscNotSendToCustom").SetAsBoolean(e.MiscNotSendToCustom);
  };
  // The list was read when the head was; what is stored now is decided on under a lock of the
  // head's misc records, held to the end of the transaction: of two users saving one head, the
  // second sees the entries the first wrote.
  const TKeyValueHold list(t, "head " + std::to_string(headId));
  for (size_t i = 0; i < fMisc.size(); ++i) {
    const TzvCustomsMiscEntry& e = fMisc[i];
    if (e.ReadFromDB) {
      // Entries that were only read cost no lookup or write, and another user's change to them is
      // not overwritten with the older values held here.
      if (!e.Deleted && !e.Changed) continue;
      if (!t.Findkey({Variant(e.HeadId), Variant(e.SequenceNumber)})) {
        // Removed by another user since it was read: a removal is done already, a change would
        // be lost without a word.
        if (e.Deleted) continue;
        RaiseChangedByAnotherUser(EzvDatabaseError("the misc entry is gone", rmstatus::Conflict), t.RegisterName());
      }
      if (e.Deleted) {
        t.Delete();
      } else {
        t.Edit();
        write(e);
        t.Post();
      }
      continue;
    }
    // Added and taken off again before any post, so there is no record to remove.
    if (e.Deleted) continue;
    // One entry per type and code: another user's stored since the list was read is the entry,
    // the EUR text set here written into it.
    if (const int32_t stored = StoredMiscEntry(t, headId, e); stored != 0) {
      if (IsEuroEntry(e) && Field(t, "MiscCode").AsString() != e.MiscCode) {
        t.Edit();
        Field(t, "MiscCode").SetAsString(e.MiscCode);
        t.Post();
      }
      // The entry now stands for the record already stored, so the next post will not insert it a
      // second time.
      stamped.emplace_back(i, stored);
      continue;
    }
    t.Insert();
    Field(t, "HeadId").SetAsInteger(headId);
    write(e);
    t.Post();
    // The sequence number is not set by this code; the table gives it during the post, so it can
    // only be read back afterwards.
    stamped.emplace_back(i, Field(t, "SequenceNumber").AsInteger());
  }
}

void TzvCustomsHeadBase::InternalPost() {
  std::vector<std::pair<size_t, int32_t>> stamped;
  RunInTransaction(Database(), [&] {
    // The head goes first because the misc records take its RecordId as their HeadId. With both in
    // one transaction, a refused misc entry undoes the head's post too.
    _BaseHeadTable::InternalPost();
    PostMiscObj(stamped);
  });
  // Only a committed post changes the list: after a rollback it still holds what is to be written.
  const int32_t headId = Field(*this, "RecordId").AsInteger();
  std::vector<int32_t> stampedNumbers, rewritten;
  std::vector<TzvCustomsMiscEntry> removed;
  // The stamps are positions in fMisc, so they have to be applied before the deleted entries are
  // erased and the positions shift.
  for (const auto& [index, sequence] : stamped) {
    fMisc[index].HeadId = headId;
    fMisc[index].SequenceNumber = sequence;
    fMisc[index].ReadFromDB = true;
    stampedNumbers.push_back(sequence);
  }
  // Notes what the post did before the marks are wiped below. Records are remembered by sequence
  // number, since positions will no longer hold, and removed entries are copied whole because the
  // list is about to lose them.
  for (const TzvCustomsMiscEntry& e : fMisc) {
    if (!e.ReadFromDB) continue;
    if (e.Deleted) removed.push_back(e);
    else if (e.Changed) rewritten.push_back(e.SequenceNumber);
  }
  std::erase_if(fMisc, [](const TzvCustomsMiscEntry& e) { return e.Deleted; });
  for (TzvCustomsMiscEntry& e : fMisc) e.Changed = false;
  // The list now matches the table, so the next scroll may read it again.
  fMiscRedoHeadId = 0;
  // Inside a caller's transaction (a line's post) the marks hold only once that one commits.
  if (stampedNumbers.empty() && rewritten.empty() && removed.empty()) return;
  // The lists are captured by value because they must outlive this call: the outer transaction may
  // end much later.
  fUndo.Add(Database(), [this, headId, stampedNumbers, rewritten, removed] {
    UndoMiscPost(headId, stampedNumbers, rewritten, removed);
  });
}

// Turns the list back to the state before a post whose outer transaction was rolled back: stamped
// entries become new again, rewritten ones changed again, and removed ones return still marked
// Deleted, so that the next post repeats the work.
void TzvCustomsHeadBase::UndoMiscPost(int32_t headId, const std::vector<int32_t>& stamped,
                                      const std::vector<int32_t>& rewritten,
                                      const std::vector<TzvCustomsMiscEntry>& removed) {
  // The head is compared along with the sequence number, because each head numbers its own entries
  // and the list may meanwhile hold those of another head.
  auto stored = [headId](const TzvCustomsMiscEntry& e, int32_t sequence) {
    return e.ReadFromDB && e.HeadId == headId && e.SequenceNumber == sequence;
  };
  for (int32_t sequence : stamped) {
    for (size_t i = 0; i < fMisc.size(); ++i) {
      TzvCustomsMiscEntry& e = fMisc[i];
      if (!stored(e, sequence)) continue;
      if (e.Deleted) {
        fMisc.erase(fMisc.begin() + static_cast<std::ptrdiff_t>(i));  // never stored, now taken off
      } else {
        e.ReadFromDB = false;
        e.SequenceNumber = 0;
        e.Changed = false;
      }
      break;
    }
  }
  // Has to follow the loop over stamped. A new EUR entry whose text was set twice before its post
  // is in both lists; it has lost ReadFromDB by now and is passed over here, which is right, as it
  // will be inserted and not edited.
  for (int32_t sequence : rewritten)
    for (TzvCustomsMiscEntry& e : fMisc)
      if (stored(e, sequence)) e.Changed = true;
  for (const TzvCustomsMiscEntry& gone : removed) {
    const bool listed = std::any_of(fMisc.begin(), fMisc.end(),
                                    [&](const TzvCustomsMiscEntry& e) { return stored(e, gone.SequenceNumber); });
    if (!listed) fMisc.push_back(gone);
  }
  // Makes DoAfterScroll keep this list when the same head is read again, since a fresh read would
  // lose the entries still to be written.
  fMiscRedoHeadId = headId;
}

// Asks CanDelete before anything is touched, then removes misc records, lines and head in one
// transaction, so no entries or lines stay behind without their head.
void TzvCustomsHeadBase::InternalDelete() {
  std::string refusal;
  if (!CanDelete(refusal)) throw Exception(refusal);
  const int32_t headId = Field(*this, "RecordId").AsInteger();
  RunInTransaction(Database(), [&] {
    {
      TzvTable& t = *fHeadMisc;
      TzvTableState state(t);
      state.Index(customs_keys::kHeadMiscByHeadSequence).Range({Variant(headId)}, {Variant(headId)});
      // First is called once: each Delete is expected to leave the table on the next record of the
      // range, and the loop ends when the range is empty.
      t.First();
      while (!t.Eof()) t.Delete();
    }
    DeleteLinesOfUnlinkedHead(*this, fKind.Export ? &k_TTableExportLineClass : &k_TTableCustomLineClass,
                              customs_keys::kLineByHeadSequence, {Variant(headId)});
    _BaseHeadTable::InternalDelete();
  });
  // Reached only if nothing above threw, so after a failed delete the list still belongs to the
  // head that remains.
  fMisc.clear();
}

bool TzvCustomsHeadBase::CanDelete(std::string& errorText) {
  // Declarations sent or finished by EDI are kept. The text is filled in only on refusal, and
  // InternalDelete throws it as its message.
  const int32_t status = Field(*this, "CustomReportStatus").AsInteger();
  if (status == _cbPOCustomReportEDISent || status == _cbPOCustomReportEDIFinished) {
    errorText = POCustomsHeadText("Ekki er hægt að fella tollskýrslu með stöðu SMT send eða SMT lokið.", fKind.DeleteText);
    return false;
  }
  return true;
}

void TzvCustomsHeadBase::Validate(std::vector<std::string>* warningMessage) {
  _BaseHeadTable::Validate(warningMessage);
  TzvRuleList rules(*this);
  TzvField& delivery = Field(*this, "DeliveryNumber");
  // The check runs on a shortened copy, so the field keeps the text as it was entered.
  std::string number = ShortText(delivery.AsString());
  if (!LegalCustomSendNumber(number, static_cast<int>(kShortTextMax), false, false))
    rules.Fail(&delivery, POCustomsHeadText("Sendingarnúmer er ekki rétt formað.", fKind.ShipmentText));
  rules.End();
}

void TzvCustomsHeadBase::RefresHeadFields(_BaseLineTable& line, bool deleting) {
  _BaseHeadTable::RefresHeadFields(line, deleting);
  const bool editing = !deleting && line.State() == dsEdit;
  // Goes up with each inserted line and is not lowered when one is deleted, so it is not the
  // number of lines the head has now.
  if (!deleting && line.State() == dsInsert) AddToCount(Field(*this, "FixedLineSeqNumber"), 1);
  struct Pair {
    const char* Head;
    const char* Line;
  };
  // The head's gross weight sums the lines' net weights.
  static constexpr Pair kTotals[] = {
      {"LineNettoWeight", "NetWeight"}, {"LineFOBAmount", "CurrencyFOBPrice"}, {"LineCIFAmount", "CIFPrice"},
      {"LineCustomAmount", "CustomAmount"}, {"FobPrice", "CurrencyFOBPrice"}, {"WeightBrutto", "NetWeight"},
  };
  // The totals are moved by differences, without walking the lines. With a net weight total of 40,
  // editing a line from 10 to 12.5 first takes off 10 and then adds 12.5, giving 42.5; deleting
  // that line afterwards takes off 12.5 and gives 30.
  const double sign = deleting ? -1 : 1;
  for (const Pair& p : kTotals) {
    TzvField& total = Field(*this, p.Head);
    TzvField& value = Field(line, p.Line);
    if (editing) POCustomsHeadAdd(total, -POCustomsHeadOldValueOf(line, value).ToDouble());
    POCustomsHeadAdd(total, sign * value.AsFloat());
  }
  Field(*this, "CustomReportStatus").SetAsInteger(0);
}

// ==== the import head

_TTableCustomHead::_TTableCustomHead(TzvDatabase* database) : TzvCustomsHeadBase(database, kImportCustoms) {
  UseLayout(kCustomHeadLayout);
}

_TTableCustomHead::~_TTableCustomHead() = default;

CustomHeadObject& _TTableCustomHead::Obj() {
  // The record object exists only once DoCreateFields has run, so an earlier call ends here.
  if (!fObj) throw Exception("Reitir skrárinnar \"" + RegisterName() + "\" eru ekki tengdir færslu hennar.");
  return *fObj;
}

void _TTableCustomHead::DoCreateFields() {
  TzvCustomsHeadBase::DoCreateFields();
  fObj = std::make_unique<CustomHeadObject>();
  BindRecordObject(*fObj, zvFieldList(), this, TableName(), SkipObjCheck);
}

void _TTableCustomHead::DoCreateCalcFields() {
  TzvCustomsHeadBase::DoCreateCalcFields();
  AddLookupField("Vendor_", POCustomsHeadText("Lánardrottinn", 3048419), ftString, 13, nullptr, false, 0, 0);
  AddLookupField("VendorName_", POCustomsHeadText("Nafn lánardrottins", 3048420), ftString, 32, nullptr, false, 0, 0);
}

void _TTableCustomHead::InternalOpen() {
  TzvCustomsHeadBase::InternalOpen();
  CreateOpenTable(Database(), fPostedReceipts, &k_TTablePPostedOrderJournalHeadClass, true);
  CreateOpenTable(Database(), fOpenReceipts, &k_TTablePOrderJournalHeadClass, true);
  // DoOnLookupfields searches both tables with the report number alone as key, so they have to
  // stay on this index.
  fPostedReceipts->SetIndexNumber(_TTablePOrderJournalHead::kByCustReportNumber);
  fOpenReceipts->SetIndexNumber(_TTablePOrderJournalHead::kByCustReportNumber);
}

void _TTableCustomHead::DoFieldChange(TzvField& field) {
  TzvCustomsHeadBase::DoFieldChange(field);
  if (!fObj) return;
  CustomHeadObject& o = *fObj;
  // Only these two fields decide the rate, so a rate typed by hand stays until one of them
  // changes. The test also keeps the assignment to CustRate below from starting the lookup again.
  if (&field != o.CurrencyCode && &field != o.ReportDate) return;
  o.CustRate->SetAsFloat(CurrencyRateCust(GetDefaultDatabase(*this), o.CurrencyCode->AsString(),
                                          static_cast<uint32_t>(o.ReportDate->AsInteger())));
}

void _TTableCustomHead::DoOnLookupfields() {
  TzvCustomsHeadBase::DoOnLookupfields();
  if (!fObj || !fPostedReceipts || !fOpenReceipts) return;
  TzvField* vendor = FieldByNameZv("Vendor_");
  TzvField* name = FieldByNameZv("VendorName_");
  if (vendor == nullptr || name == nullptr) return;
  const Variant key(fObj->ReportFixedNumber->AsInteger());
  std::string number, vendorName;
  // Posted receipts are asked first, and the open ones only when none is found there. If neither
  // has the report number, both texts stay empty and clear what the previous head showed.
  for (TzvTable* receipts : {fPostedReceipts.get(), fOpenReceipts.get()}) {
    if (!receipts->Findkey({key})) continue;
    number = Field(*receipts, "Vendor").AsString();
    vendorName = Field(*receipts, "VendorName").AsString();
    break;
  }
  // Assigned without change events: these are shown values, and filling them must not count as an
  // edit of the head.
  AssignValueNoChangeEvent(vendor, Variant(number));
  AssignValueNoChangeEvent(name, Variant(vendorName));
}

// ==== the export head

_TTableExportHead::_TTableExportHead(TzvDatabase* database) : TzvCustomsHeadBase(database, kExportCustoms) {
  UseLayout(kExportHeadLayout);
}

ExportHeadObject& _TTableExportHead::Obj() {
  if (!fObj) throw Exception("Reitir skrárinnar \"" + RegisterName() + "\" eru ekki tengdir færslu hennar.");
  return *fObj;
}

void _TTableExportHead::DoCreateFields() {
  TzvCustomsHeadBase::DoCreateFields();
  fObj = std::make_unique<ExportHeadObject>();
  BindRecordObject(*fObj, zvFieldList(), this, TableName(), SkipObjCheck);
  ExportHeadObject& o = *fObj;
  o.ImporterAgentNumber->Viewid = IDTABLEARCUSTOMERS;
  o.CustomsClearancePlace->Viewid = IDTABLETOLLAFGREIDSLUSTADIR;
  o.CustomsClearanceType->Viewid = IDTABLECUSTOMSCLEARANCE;
  o.TransporterNationality->Viewid = IDTABLECOUNTRY;
  // Pairs a box label with the fields that belong in it. Several fields may share one box, as the
  // transport, insurance and other costs do in "Reitur 28".
  struct Tag {
    const char* Box;
    std::vector<TzvField*> Fields;
  };
  const Tag tags[] = {
      {"Reitur 1", {o.CustomsClearanceType}},  {"Reitur 2", {o.ImporterName}},
      {"Reitur 7", {o.ImportReference}},       {"Reitur 8", {o.ImporterAgentNumber}},
      {"Reitur 17a", {o.CountryCode}},         {"Reitur 19", {o.CustomsTransportType}},
      {"Reitur 20-1", {o.TermOfDelivery}},     {"Reitur 20-2", {o.PlaceOfDelivery}},
      {"Reitur 21-1", {o.DeliveryNumber}},     {"Reitur 21-2", {o.TransporterNationality}},
      {"Reitur 22-1", {o.CurrencyCode}},       {"Reitur 22-2", {o.TotalInvoiceAmount}},
      {"Reitur 24", {o.PaymentTerm}},          {"Reitur 29", {o.CustomsClearancePlace}},
      {"Reitur 46", {o.FobPrice}},
      {"Reitur 28", {o.TransportPrice1, o.TransportCode1, o.TransportPrice2, o.TransportCode2, o.OtherCost1,
                     o.OtherCode1, o.OtherCost2, o.OtherCode2, o.InsurancePercent, o.InsurancePrice,
                     o.InsuranceCode}},
  };
  for (const Tag& t : tags)
    for (TzvField* f : t.Fields) f->StringTag = t.Box;
  // Hidden only from view: DoOnNewRecord still fills both fields from the export settings.
  HideField(o.VYKey);
  HideField(o.ReportNumber);
}

void _TTableExportHead::DoCreateCalcFields() {
  TzvCustomsHeadBase::DoCreateCalcFields();
  AddLookupField("SumQuantity", POCustomsHeadText("Magn samtals", 0), ftFloat, 8, nullptr, false, 0, 0);
}

// The sum is taken when the head is scrolled to and shown with that head's record: the lookup
// fields are computed again on every read of a record, which must not walk the lines each time.
void _TTableExportHead::DoAfterScroll() {
  TzvCustomsHeadBase::DoAfterScroll();
  // While a head is being inserted or edited the lines are not walked, and the last sum stays with
  // the head it was taken for.
  if (!fObj || State() != dsBrowse || IsEmpty()) return;
  const int32_t id = fObj->RecordId->AsInteger();
  TzvTable& lines = *GetExportLineTable(GetDefaultDatabase(*this));
  lines.SetIndexNumber(customs_keys::kLineByHeadSequence);
  lines.SetRange({Variant(id)}, {Variant(id)});
  double total = 0;
  for (lines.First(); !lines.Eof(); lines.Next()) total += Field(lines, "UnitNumber").AsFloat();
  // The sum is kept together with the id of its head, so that DoOnLookupfields can tell whether it
  // fits the record being read.
  fSumHeadId = id;
  fSumQuantity = total;
  // The lookup fields may have been computed before this sum was known and then hold 0, so the
  // field is set here directly as well.
  if (TzvField* sum = FieldByNameZv("SumQuantity")) AssignValueNoChangeEvent(sum, Variant(total));
}

void _TTableExportHead::DoOnLookupfields() {
  TzvCustomsHeadBase::DoOnLookupfields();
  TzvField* sum = FieldByNameZv("SumQuantity");
  if (sum == nullptr || !fObj) return;
  sum->StringTag = "Reitur 6";
  // A sum taken for head 7 is not shown on head 8, which gets 0 until it is scrolled to itself.
  AssignValueNoChangeEvent(sum, Variant(fObj->RecordId->AsInteger() == fSumHeadId ? fSumQuantity : 0.0));
}

// ==== the misc and connection tables

_TTableCustomHeadMisc::_TTableCustomHeadMisc(TzvDatabase* database)
    : TzvRecordTable(database, kCustomHeadMiscLayout) {
  // Sequence numbers run within the index by head and sequence. PostMiscObj counts on this when it
  // inserts an entry without giving it a number.
  SetSeqNumberIndexNumer(customs_keys::kHeadMiscByHeadSequence);
}
_TTableExportHeadMisc::_TTableExportHeadMisc(TzvDatabase* database)
    : TzvRecordTable(database, kExportHeadMiscLayout) {
  SetSeqNumberIndexNumer(customs_keys::kHeadMiscByHeadSequence);
}
_TTableCustomLineMisc::_TTableCustomLineMisc(TzvDatabase* database) : TzvRecordTable(database, kCustomLineMiscLayout) {}
_TTableExportLineMisc::_TTableExportLineMisc(TzvDatabase* database) : TzvRecordTable(database, kExportLineMiscLayout) {}
_TTableCustomLineConnection::_TTableCustomLineConnection(TzvDatabase* database)
    : TzvRecordTable(database, kCustomLineConnectionLayout) {}
_TTableExportLineConnection::_TTableExportLineConnection(TzvDatabase* database)
    : TzvRecordTable(database, kExportLineConnectionLayout) {}

void TzvCustomsConnectionBase::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  TzvRuleList rules(*this);
  TzvField& extra = Field(*this, "ExtraInfo");
  // The shortened text in capitals is written back to the field, so the checks below judge exactly
  // what will be stored.
  extra.SetAsString(ISLUppercaseString(ShortText(extra.AsString())));
  extra.Viewid = IDTABLELEYFI;
  const int32_t type = Field(*this, "ConnectionType").AsInteger();
  // Only containers and invoices have a rule for this text; a connection of another type may leave
  // it empty.
  if (type == _cbCustomsContainer) {
    std::string check, error;
    if (!ValidContainerNumber(extra.AsString(), check, error)) rules.Fail(&extra, error);
  } else if (type == _cbCustomsInvoice && IsBlank(extra.AsString())) {
    // An invoice connection names its invoice; refusing every new one would leave none stored.
    rules.Fail(&extra, POCustomsHeadText("Númer vörureiknings er ekki til", 3044913));
  }
  rules.End();
}

// ==== the shared objects

_TTableCustomHead* GetCustomHeadTable(TzvDefaultDatabase& db) {
  // The cast holds only as long as the class info passed in is the one for this type, so the two
  // must be changed together. Callers share one table object, and an index, range or position set
  // by one is seen by the others.
  return &static_cast<_TTableCustomHead&>(db.SharedTable(&k_TTableCustomHeadClass));
}
_TTableCustomLine* GetCustomLineTable(TzvDefaultDatabase& db) {
  return &static_cast<_TTableCustomLine&>(db.SharedTable(&k_TTableCustomLineClass));
}
_TTableCustomLineConnection* GetCustomLineConnectionTable(TzvDefaultDatabase& db) {
  return &static_cast<_TTableCustomLineConnection&>(db.SharedTable(&k_TTableCustomLineConnectionClass));
}
_TTableExportHead* GetExportHeadTable(TzvDefaultDatabase& db) {
  return &static_cast<_TTableExportHead&>(db.SharedTable(&k_TTableExportHeadClass));
}
_TTableExportLine* GetExportLineTable(TzvDefaultDatabase& db) {
  return &static_cast<_TTableExportLine&>(db.SharedTable(&k_TTableExportLineClass));
}
_TTableExportLineConnection* GetExportLineConnectionTable(TzvDefaultDatabase& db) {
  return &static_cast<_TTableExportLineConnection&>(db.SharedTable(&k_TTableExportLineConnectionClass));
}

}  // namespace zv
