/*
 * Keeps production journals: heads, lines that each name a bill of materials and a quantity to
 * make, and the final products that belong to a line. A typed bill number or quantity runs through
 * DoFieldChange into text, unit, warehouse and the two quantities, while DoOnLookupfields derives
 * the shown figures from the bill, the stock transactions, the final products and the memos.
 * Posting a line writes the record first and its memos afterwards; deleting one starts with the
 * dependent rows and ends with the record, in one transaction. Lines need their bill table and
 * final products their item table from DoCreateFields before lookups can run.
 */
#include "tables/in/production_journals.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/memo_services.h"
#include "tables/in/bom_fabricate.h"
#include "tables/in/bom_head.h"
#include "tables/in/in_items.h"
#include "tables/in/in_trans.h"
#include "tables/in/stock_services.h"
#include "tables/in/unit_queries.h"
#include "engine/table_utils.h"
#include "tables/ge/feature_switches.h"
#include "lookups/item_lookups.h"
#include "lookups/stock_lookups.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kProductionJournalsHeadFields[] = {ZV_INBOMJOURNALHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kProductionJournalsHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("BOMJournalCode")}},
};
constexpr TzvFieldDecl kProductionJournalsLineFields[] = {ZV_INBOMJOURNALLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kProductionJournalsLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {0, {AutoInc("LineId")}},
    {kdDuplicates | kdModifiable, {AltCollate("BOMNumber")}},
};
constexpr TzvFieldDecl kProductionJournalsFinalFields[] = {ZV_INBOMJOURNALLINEFINALPRODUCT_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kFinalKeys[] = {
    {kdModifiable, {"LineId", "SequenceNumber"}},
    {0, {AutoInc("Id")}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode")}},
};

// The option settings the bills of materials and the journal lines share ("IN-BOMHEADOPTIONFIELD1").
constexpr int32_t kFirstOptionSetting = 20689;
// Options are numbered from 1, and option i has its name in setting kFirstOptionSetting + i - 1,
// so the six names are in settings 20689 to 20694.
constexpr int kOptions = 6;
// Memo id of the line's free text; the ids of the option texts and their comments come from
// OptionTextMemo_Miscid.
constexpr int32_t kLineMemoMiscId = 100;

}  // namespace

ZV_TABLE_CLASS(_TTableInBOMJournalHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTableInBOMJournalLine, k_BaseLineTableClass);
ZV_TABLE_CLASS(_TTableInBOMJournalLineFinalProduct, kTzvTableClass);

constinit const TzvTableLayout kInBOMJournalHeadLayout{
    .PhysicalName = "INBOMJHE", .TableId = IDTABLEINBOMJOURNALHEAD, .DisplayName = "Framleiðslubækur",
    .Fields = kProductionJournalsHeadFields, .Keys = kProductionJournalsHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInBOMJournalHeadClass};
constinit const TzvTableLayout kInBOMJournalLineLayout{
    .PhysicalName = "INBOMJLI", .TableId = IDTABLEINBOMJOURNALLINE, .DisplayName = "Línur framleiðslubóka",
    .Fields = kProductionJournalsLineFields, .Keys = kProductionJournalsLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInBOMJournalLineClass};
constinit const TzvTableLayout kInBOMJournalLineFinalProductLayout{
    .PhysicalName = "INBOMJLF", .TableId = IDTABLEINBOMJOURNALLINEFINALPRODUCT,
    .DisplayName = "Fullunnar vörur framleiðslubóka", .Fields = kProductionJournalsFinalFields, .Keys = kFinalKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableInBOMJournalLineFinalProductClass};

// ---- head

_TTableInBOMJournalHead::_TTableInBOMJournalHead(TzvDatabase* database)
    : TzvRecordTable(database, kInBOMJournalHeadLayout) {}

// Only the presence of a code is checked. Its index allows duplicates, so two journals may carry
// the same code.
void _TTableInBOMJournalHead::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  InBOMJournalHeadObject& o = Obj();
  if (o.BOMJournalCode->AsString().empty())
    ThrowValidateMessageIfNeeded(
        zvFormatString("Skrá þarf inn %s", {o.BOMJournalCode->DisplayLabel()}, 3030564), o.BOMJournalCode);
}

// Looks for a line through the first part of the line index alone, HeadId, so a single line is
// enough to refuse. On success errorText is left empty.
bool _TTableInBOMJournalHead::CanDelete(std::string& errorText) {
  errorText.clear();
  if (!TableHasTransactions(GetDefaultDatabase(*this), &k_TTableInBOMJournalLineClass, _TTableInBOMJournalLine::kByHeadIdSequenceNumber,
                            {Variant(Obj().RecordId->AsInteger())}))
    return true;
  errorText = zvFormatString("Dagbók er með línur og því má ekki fella hana!", {}, 3047577);
  return false;
}

// Lines go before their head in the same transaction, so a failure in either step leaves both in
// place. While DetailActive() holds, the lines are not deleted from here.
void _TTableInBOMJournalHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t headId = Obj().RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    if (!DetailActive())
      TableDeleteTransactions(db, &k_TTableInBOMJournalLineClass, _TTableInBOMJournalLine::kByHeadIdSequenceNumber,
                              {Variant(headId)});
    TzvRecordTable::InternalDelete();
  });
}

// ---- line

_TTableInBOMJournalLine::_TTableInBOMJournalLine(TzvDatabase* database)
    : TzvRecordTable(database, kInBOMJournalLineLayout) {
  // Index 0 is (HeadId, SequenceNumber), the unique key that numbers the lines within their head;
  // reordering the key list means changing this number too.
  SetSeqNumberIndexNumer(0);
}

void _TTableInBOMJournalLine::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  struct Column {
    const char* Name;
    const char* Label;
    int32_t TextNumber;
    TFieldType Type;
    int Size;
  };
  static constexpr Column kColumns[] = {
      {"ItemCode", "Vörunúmer", 3018204, ftString, 21},
      {"AmountProduced", "Einingafjöldi", 3046156, ftFloat, 8},
      {"OptimalProducedQuantity", "Hagkvæmasta framleiðslumagn", 0, ftFloat, 8},
      {"OptimalProducedQuantityUnitC", "Hagkvæmasta framleiðslumagn einingar", 3030850, ftFloat, 8},
      {"InventOnHand", "Lagermagn", 3045446, ftFloat, 8},
      {"ProductionQuantity", "Framleiðslumagn", 3045473, ftFloat, 8},
      {"FabricationCompleted", "Framleiðslu lokið", 3046221, ftBoolean, 2},
      {"FabInLitres", "Framleiðsla í lítrum", 3046248, ftFloat, 8},
      {"QuantityProduced", "Magn framleitt", 3047578, ftFloat, 8},
      {"AmountUnPackedInLitres", "Magn ópakkað (l)", 3047579, ftFloat, 8},
      {"AmountPacked", "Magn pakkað (l)", 3047580, ftFloat, 8},
      {"MemoText", "Texti með línu", 3031296, ftString, 2001},
  };
  // A text number of 0 means that the label is used as it stands, without a lookup in the user
  // texts.
  for (const Column& c : kColumns)
    AddLookupField(c.Name, c.TextNumber == 0 ? std::string(c.Label) : zvFormatString(c.Label, {}, c.TextNumber),
                   c.Type, c.Size, nullptr, false, 0, c.Type == ftFloat ? 2 : 0);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Each option gives two fields, for example OptionText1 and OptionText1Comment. The same names
  // are put together again in the lookups and in the post, so the pattern has to stay the same in
  // all of them.
  for (int i = 1; i <= kOptions; ++i) {
    const std::string name = db.GetGeCtrlString(kFirstOptionSetting + i - 1);
    AddLookupField("OptionText" + std::to_string(i), name, ftString, 11, nullptr, false, 0, 0);
    AddLookupField("OptionText" + std::to_string(i) + "Comment", zvFormatString("Ath.s. %s", {name}, 3045348),
                   ftString, 2001, nullptr, false, 0, 0);
  }
}

void _TTableInBOMJournalLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  InBOMJournalLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  o.BOMNumber->Viewid = IDTABLEINBOMHEAD;
  o.Warehouse->Viewid = IDTABLEINWAREHOUSE;
  o.UnitCode->Viewid = IDTABLEINITEMUNITCODELINK;
  o.Priority->Viewid = IDTABLEGEGROUPS;
  o.Priority->SubViewid = _cbINBOMJournalLinePriority;
  if (!InWarehouseVisible(db)) HideField(o.Warehouse);
  // An option without a name in the settings is not in use.
  for (int i = 1; i <= kOptions; ++i) {
    if (!db.GetGeCtrlString(kFirstOptionSetting + i - 1).empty()) continue;
    for (bool comment : {false, true})
      if (TzvField* f = FieldByNameZv("OptionText" + std::to_string(i) + (comment ? "Comment" : ""))) {
        HideField(f);
        // Being inactive, and not just hidden, is what makes the lookups and the copying of the
        // bill's options at post pass over the field.
        f->SetActive(false);
      }
  }
  // Off until a caller activates them. While both are off, the loop over the final products in
  // DoOnLookupfields needs no item lookups for volumes.
  for (const char* name : {"AmountUnPackedInLitres", "AmountPacked"})
    if (TzvField* f = FieldByNameZv(name)) f->SetActive(false);
  // FindBill raises an exception without this table. The test keeps the table already open when
  // the fields are created again.
  if (!fBills) CreateOpenTable(Database(), fBills, IDTABLEINBOMHEAD);
  // The bill's own figures are named and rounded on the line as on the bill.
  auto like = [this](const char* name, bool decimals) {
    TzvField* line = FieldByNameZv(name);
    TzvField* bill = fBills->FieldByNameZv(name);
    if (line == nullptr || bill == nullptr) return;
    line->SetDisplayLabel(bill->DisplayLabel());
    if (decimals) line->Decimals = bill->Decimals;
  };
  like("ItemCode", false);
  like("AmountProduced", true);
  like("OptimalProducedQuantity", true);
  // Must come after like() has renamed OptimalProducedQuantity, because this label is built from
  // that one.
  if (TzvField* units = FieldByNameZv("OptimalProducedQuantityUnitC"))
    units->SetDisplayLabel(FieldByNameZv("OptimalProducedQuantity")->DisplayLabel() + " " +
                           zvFormatString("einingar", {}, 3030850));
}

// Leaves fBills on the bill when it returns true, and callers read the bill's fields straight from
// there. If the cursor is already on that number no search is made. After false the cursor's
// position means nothing to the caller.
bool _TTableInBOMJournalLine::FindBill(const std::string& number) {
  if (!fBills) throw Exception("Uppskriftir framleiðsludagbókarinnar eru lesnar áður en skráin er opnuð.");
  if (number.empty()) return false;
  if (!fBills->IsEmpty() && !fBills->Eof() && fBills->FieldByNameZv("Number")->AsString() == number) return true;
  fBills->SetIndexNumber(_TTableInBOMHead::kByNumber);
  return fBills->Findkey({Variant(number)});
}

// Fills the derived fields that are active and leaves the rest alone. Without a bill the fields
// taken from it are not touched here, and amountProduced stays 0 for the later steps.
void _TTableInBOMJournalLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  InBOMJournalLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Taken only while browsing, so during an edit it still holds the number the line had before,
  // which DoFieldChange compares with the typed one.
  if (State() == dsBrowse) fLastBOMNumber = o.BOMNumber->AsString();
  auto active = [&](const char* name) -> TzvField* {
    TzvField* f = FieldByNameZv(name);
    return f != nullptr && f->Active() ? f : nullptr;
  };
  double amountProduced = 0;
  if (FindBill(o.BOMNumber->AsString())) {
    TzvTable& bill = *fBills;
    amountProduced = bill.FieldByNameZv("AmountProduced")->AsFloat();
    const double optimal = bill.FieldByNameZv("OptimalProducedQuantity")->AsFloat();
    if (TzvField* f = active("ItemCode")) f->SetAsString(bill.FieldByNameZv("ItemCode")->AsString());
    if (TzvField* f = active("AmountProduced")) f->SetAsFloat(IsZero(amountProduced) ? 1.0 : amountProduced);
    if (TzvField* f = active("OptimalProducedQuantity")) f->SetAsFloat(optimal);
    if (TzvField* f = active("OptimalProducedQuantityUnitC")) {
      // base is the quantity in one of the line's units: an optimal quantity of 120 with 12 to the
      // unit shows as 10. A zero base shows the optimal quantity undivided.
      const double base =
          InItemUnitCodesVisible(db) ? GetBOMInItemUnitCodeQuantity(db, o.BOMNumber->AsString(), o.UnitCode->AsString(), 1)
                                     : 1.0;
      f->SetAsFloat(IsZero(base) ? optimal : optimal / base);
    }
    if (TzvField* f = active("ProductionQuantity")) f->SetAsFloat(o.Quantity->AsFloat() * amountProduced);
    // The stock shown is that of the bill's warehouse, not of the warehouse on the line.
    if (TzvField* f = active("InventOnHand"))
      f->SetAsFloat(InVentOnHandTotal(db, bill.FieldByNameZv("ItemCode")->AsString(),
                                      bill.FieldByNameZv("Warehouse")->AsString()));
  }
  const int32_t fabrication = o.FabricationNumber->AsInteger();
  if (TzvField* f = active("QuantityProduced")) {
    double produced = 0;
    if (fabrication != 0) {
      if (!fTrans) CreateOpenTable(Database(), fTrans, IDTABLEINTRANSACTIONS);
      fTrans->SetIndexNumber(_TTableINTrans::kByOriginHeadIdSequenceNumber);
      // The transaction with sequence number 0 of the fabrication gives the quantity made. Without
      // a fabrication number, or without that row, the figure is 0.
      if (fTrans->Findkey({Variant(_cbINBOMFabricate), Variant(fabrication), Variant(0)}))
        produced = fTrans->FieldByNameZv("Quantity")->AsFloat();
    }
    f->SetAsFloat(produced);
  }
  TzvField* completed = active("FabricationCompleted");
  TzvField* unpacked = active("AmountUnPackedInLitres");
  TzvField* packed = active("AmountPacked");
  // One pass over the final products serves all three fields, and is left out when none of them is
  // active.
  if (completed != nullptr || unpacked != nullptr || packed != nullptr) {
    bool allComplete = true;
    double packedLitres = 0;
    if (!fFinals) CreateOpenTable(Database(), fFinals, IDTABLEINBOMJOURNALLINEFINALPRODUCT);
    if (!fItems) CreateOpenTable(Database(), fItems, IDTABLEINITEMS);
    fFinals->SetIndexNumber(_TTableInBOMJournalLineFinalProduct::kByLineIdSequenceNumber);
    fFinals->SetRange({Variant(o.LineId->AsInteger())});
    fItems->SetIndexNumber(_TTableINItems::kByItemCode);
    for (fFinals->First(); !fFinals->Eof(); fFinals->Next()) {
      const double produced = fFinals->FieldByNameZv("ProducedQuantity")->AsFloat();
      // One product short of its quantity is enough, say 8 made of 10. With no final products the
      // value stays true, so the line then counts as completed once it has a fabrication number.
      allComplete = allComplete && produced >= fFinals->FieldByNameZv("Quantity")->AsFloat();
      if (unpacked == nullptr && packed == nullptr) continue;
      double volume = 0;
      const std::string item = fFinals->FieldByNameZv("ItemCode")->AsString();
      if (!item.empty() && fItems->Findkey({Variant(item)})) volume = fItems->FieldByNameZv("UnitVolume")->AsFloat();
      // A missing or zero volume counts as 1: 24 pieces of 0.5 add 12, and 24 without a volume add
      // 24.
      packedLitres += produced * (IsZero(volume) ? 1.0 : volume);
    }
    fFinals->CancelRange();
    if (completed != nullptr) completed->SetAsBoolean(fabrication != 0 && allComplete);
    if (packed != nullptr) packed->SetAsFloat(packedLitres);
    if (unpacked != nullptr) {
      // Relies on QuantityProduced having been filled further up, so this step cannot move above
      // it. With 100 made and 12 packed, 88 remain unpacked.
      TzvField* made = FieldByNameZv("QuantityProduced");
      unpacked->SetAsFloat((made != nullptr ? made->AsFloat() : 0.0) - packedLitres);
    }
  }
  // A zero amount, also the one left when no bill was found, counts as 1: a quantity of 5 gives 5,
  // and with an amount of 20 it gives 100.
  if (TzvField* f = active("FabInLitres"))
    f->SetAsFloat(o.Quantity->AsFloat() * (IsZero(amountProduced) ? 1.0 : amountProduced));
  // Texts kept in memos: reading them is no change of the line.
  const int32_t lineId = o.LineId->AsInteger();
  auto memo = [&](TzvField* f, int32_t miscId) {
    // A modified text was typed and not yet saved, so it must not be overwritten by the stored
    // one. Clearing the flag after loading matters as much, since InternalPost writes back just
    // the modified texts. A line without a LineId has no memos yet and shows empty texts.
    if (f == nullptr || f->Modified()) return;
    f->SetAsString(lineId == 0 ? std::string() : GetGeMemo(db, IDTABLEINBOMJOURNALLINE, lineId, miscId, 0));
    f->SetModified(false);
  };
  memo(active("MemoText"), kLineMemoMiscId);
  for (int i = 1; i <= kOptions; ++i)
    for (bool comment : {false, true})
      memo(active(("OptionText" + std::to_string(i) + (comment ? "Comment" : "")).c_str()),
           OptionTextMemo_Miscid(i, comment));
}

void _TTableInBOMJournalLine::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  // The assignments below change fields of the same line; the flag keeps those changes from
  // starting this logic again and recalculating the quantities back and forth.
  if (fInFieldChange) return;
  InBOMJournalLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  fInFieldChange = true;
  {
    TzvTableState restore;
    // Clears the flag whenever the block is left, also by an exception from a lookup; otherwise
    // later changes would be ignored.
    restore.OnExit([&] { fInFieldChange = false; });
    bool billFound = false;
    bool quantityTaken = false;
    if (&field == o.BOMNumber && FindBill(o.BOMNumber->AsString())) {
      billFound = true;
      // A different bill replaces the text and the unit, while entering the same number again
      // fills them only if they are empty. The warehouse follows the bill in both cases, provided
      // the bill names one.
      const bool changed = fLastBOMNumber != o.BOMNumber->AsString();
      TzvTable& bill = *fBills;
      if (changed || o.Text->AsString().empty()) o.Text->SetAsString(bill.FieldByNameZv("Description")->AsString());
      const std::string warehouse = bill.FieldByNameZv("Warehouse")->AsString();
      if (!warehouse.empty()) o.Warehouse->SetAsString(warehouse);
      if (changed || o.UnitCode->AsString().empty())
        o.UnitCode->SetAsString(GetInItemSalesUnitCode(db, bill.FieldByNameZv("ItemCode")->AsString()));
      // An empty quantity starts from the bill's optimal one. quantityTaken then sends the
      // calculation below from Quantity to UnitQuantity, so that the figure just taken is not
      // overwritten.
      if (IsZero(o.Quantity->AsFloat())) {
        o.Quantity->SetAsFloat(bill.FieldByNameZv("OptimalProducedQuantity")->AsFloat());
        quantityTaken = true;
      }
    }
    const bool units = InItemUnitCodesVisible(db);
    // Exactly one quantity is derived from the other. With 12 to the unit, a Quantity of 120 gives
    // UnitQuantity 10, and a changed UnitQuantity or unit, or a new bill, goes the other way, 10
    // to 120. With units switched off the two are equal.
    if (&field == o.Quantity || quantityTaken) {
      const double base = units ? GetBOMInItemUnitCodeQuantity(db, o.BOMNumber->AsString(), o.UnitCode->AsString(), 1) : 1.0;
      o.UnitQuantity->SetAsFloat(IsZero(base) ? o.Quantity->AsFloat() : o.Quantity->AsFloat() / base);
    } else if (billFound || &field == o.UnitQuantity || &field == o.UnitCode) {
      o.Quantity->SetAsFloat(units ? GetBOMInItemUnitCodeQuantity(db, o.BOMNumber->AsString(), o.UnitCode->AsString(),
                                                                  o.UnitQuantity->AsFloat())
                                   : o.UnitQuantity->AsFloat());
    }
  }
  // Lookups refresh this only while browsing, so it is brought up to date here for a second change
  // of bill within the same edit.
  if (&field == o.BOMNumber) fLastBOMNumber = o.BOMNumber->AsString();
}

void _TTableInBOMJournalLine::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  InBOMJournalLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string messages;
  TzvField* first = nullptr;
  // Failures are gathered with their texts, and the first field that failed goes with them to the
  // closing call at the end of the method.
  auto fail = [&](TzvField* f, const std::string& text) {
    if (first == nullptr) first = f;
    ThrowOrAddValidateMessage(text, f, messages);
  };
  const std::string number = o.BOMNumber->AsString();
  const std::string label = o.BOMNumber->DisplayLabel();
  std::string item;
  if (number.empty()) {
    fail(o.BOMNumber, zvFormatString("Skrá þarf inn %s", {label}, 3030565));
  } else if (!InBOMExists(db, number, false)) {
    fail(o.BOMNumber, zvFormatString("%s - %s er ekki til.", {label, number}, 3030566));
  } else {
    // Reads the shared bill table where InBOMExists has just placed it, and the item class below
    // relies on ItemCodeExists in the same way. A search in either shared table in between would
    // make these reads use another record.
    item = db.SharedTable(IDTABLEINBOMHEAD).FieldByNameZv("ItemCode")->AsString();
    if (!ItemCodeExists(db, item, false))
      fail(o.BOMNumber, zvFormatString("Vörunúmer fyrir %s - %s er ekki til.", {label, number}, 3030774));
    else if (db.SharedTable(IDTABLEINITEMS).FieldByNameZv("ItemClass")->AsInteger() != _cbBOMItem)
      fail(o.BOMNumber, zvFormatString("Vörunúmer \"%s\" er ekki uppskrift.", {item}, 3047581));
  }
  if (IsZero(o.UnitQuantity->AsFloat()))
    fail(o.UnitQuantity, zvFormatString("%s má ekki vera 0.", {o.Quantity->DisplayLabel()}, 3030567));
  const std::string unit = o.UnitCode->AsString();
  // An empty unit is accepted; only a unit that was entered has to be linked to the bill.
  if (!unit.empty() && !number.empty() && !BomItemUnitCodeLinkExists(db, number, unit))
    fail(o.UnitCode, zvFormatString("Einingin %s er ekki tengd uppskriftinni %s.", {unit, number}, 3030816));
  // item is empty when the bill is missing or unknown, so that one mistake does not bring a second
  // message about the warehouse.
  if (!item.empty() && InWarehouseVisible(db) && !ItemExistsInWarehouse(db, item, o.Warehouse->AsString()))
    fail(o.Warehouse, zvFormatString("Birgðageymsla %s fyrir vörunúmer %s er ekki til.",
                                     {o.Warehouse->AsString(), item}, 3030775));
  ThrowValidateMessageIfNeeded(messages, first);
}

void _TTableInBOMJournalLine::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  RunInTransaction(Database(), [&] {
    // A new line starts with its bill's options, unless they were typed on it.
    if (State() == dsInsert)
      for (int i = 1; i <= kOptions; ++i)
        for (bool comment : {false, true}) {
          TzvField* f = FieldByNameZv("OptionText" + std::to_string(i) + (comment ? "Comment" : ""));
          // An active option the user has not touched takes the bill's value. It is marked as
          // modified only if there is text, so empty options do not create memos.
          if (f != nullptr && f->Active() && !f->Modified()) {
            f->SetAsString(OptionValue(i, comment, true));
            f->SetModified(!f->AsString().empty());
          }
        }
    struct Pending {
      int32_t MiscId;
      std::string Text;
      int32_t Action;
    };
    // Texts are gathered before the record is posted and written after it, because a new line gets
    // its LineId, the key of its memos, from the auto-increment index during the post. All of it
    // shares one transaction, so a failed memo also undoes the line.
    std::vector<Pending> memos;
    if (TzvField* f = FieldByNameZv("MemoText"); f != nullptr && f->Modified())
      memos.push_back({kLineMemoMiscId, f->AsString(), 1});
    for (int i = 1; i <= kOptions; ++i)
      for (bool comment : {false, true})
        if (TzvField* f = FieldByNameZv("OptionText" + std::to_string(i) + (comment ? "Comment" : ""));
            f != nullptr && f->Modified())
          memos.push_back({OptionTextMemo_Miscid(i, comment), f->AsString(), 0});
    TzvRecordTable::InternalPost();
    const int32_t lineId = Obj().LineId->AsInteger();
    for (const Pending& m : memos)
      InsertUpdateGeMemo(db, IDTABLEINBOMJOURNALLINE, lineId, m.MiscId, 0, m.Text, m.Action, Database());
  });
}

void _TTableInBOMJournalLine::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  InBOMJournalLineObject& o = Obj();
  const uint32_t today = MachineDate();
  o.CreatedDate->SetAsDate(today);
  o.RequestedDeliverydate->SetAsDate(today);
  o.BOMProductionDate->SetAsDate(today);
  o.UnitQuantity->SetAsFloat(1);
  o.Warehouse->SetAsString(GetDefaultWareHouse(GetDefaultDatabase(*this)));
  // With no earlier number, the first bill entered counts as changed and brings its text and unit.
  fLastBOMNumber.clear();
}

void _TTableInBOMJournalLine::RefreshLineFields(_BaseHeadTable& head) {
  TzvRecordTable::RefreshLineFields(head);
  Obj().HeadId->SetAsInteger(head.RecordIdField()->AsInteger());
}

// Gives one option's text or comment, from the line's saved memo or from its bill. The memo branch
// does not see typed text that is not yet posted. The bill branch moves the cursor of the shared
// bill table and gives an empty text when the bill is not found.
std::string _TTableInBOMJournalLine::OptionValue(int i, bool comment, bool fromBOMHead) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (!fromBOMHead)
    return GetGeMemo(db, IDTABLEINBOMJOURNALLINE, Obj().LineId->AsInteger(), OptionTextMemo_Miscid(i, comment), 0);
  TzvTable& bills = db.SharedTable(IDTABLEINBOMHEAD);
  bills.SetIndexNumber(_TTableInBOMHead::kByNumber);
  if (!bills.Findkey({Variant(Obj().BOMNumber->AsString())})) return {};
  // The bill calls its comment fields OptionText1Memo and so on, where the line has
  // OptionText1Comment.
  const std::string name = "OptionText" + std::to_string(i) + (comment ? "Memo" : "");
  TzvField* f = bills.FieldByNameZv(name);
  return f != nullptr ? f->AsString() : std::string();
}

// Builds one row per option: the name with a colon, a tab, the text, a tab, the comment and a line
// break. Unnamed options keep their row, so the result has six unless a text holds line breaks
// itself.
std::string _TTableInBOMJournalLine::OptionTextMemoStoredFormat(bool fromBOMHead) {
  // The option names are the line's own company's: a process may hold several companies.
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string result;
  for (int i = 1; i <= kOptions; ++i) {
    result += db.GetGeCtrlString(kFirstOptionSetting + i - 1);
    result += ":\t" + OptionValue(i, false, fromBOMHead) + "\t" + OptionValue(i, true, fromBOMHead) + "\n";
  }
  return result;
}

// Reads the saved text of option 1 as a number. Empty, unreadable or zero text gives 1, so the
// result is never zero.
double _TTableInBOMJournalLine::Edlismassi() {
  double value = 0;
  try {
    // Memo pages end in a line break.
    std::string text = OptionValue(1, false, false);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    value = static_cast<double>(StringToDouble(_BOff_(text)));
  } catch (const std::exception&) {
    value = 0;
  }
  return IsZero(value) ? 1.0 : value;
}

void _TTableInBOMJournalLine::DeleteUnpostedFabricationRows(int32_t fabrication) {
  _TTableInBOMFabricateItems rows(Database());
  // Set before the table is opened and before the first delete, as this cleanup is meant for rows
  // without stock transactions.
  rows.DoNotPostToIntrans = true;
  rows.Open();
  std::unique_ptr<TzvTable> trans;
  CreateOpenTable(Database(), trans, IDTABLEINTRANSACTIONS);
  trans->SetIndexNumber(_TTableINTrans::kByOriginHeadIdSequenceNumber);
  rows.SetIndexNumber(_TTableInBOMFabricateItems::kByFabricationNumberSequenceNumber);
  rows.SetRange({Variant(fabrication)});
  // The loop has no step of its own: a delete brings the next row under the cursor, and only a
  // kept row needs Next. Stepping after a delete as well would skip rows.
  for (rows.First(); !rows.Eof();) {
    // A row whose stock has moved is the run's record: it stays.
    bool keep = trans->Findkey({Variant(_cbINBOMFabricate), Variant(fabrication),
                                Variant(rows.Obj().FabricationSequenceNumber->AsInteger())});
    // This can only add to the rows that stay; one with a stock transaction is kept whatever its
    // used quantity.
    if (!keep && IsDeletingAfterPosting) keep = IsZero(rows.Obj().UsedQuantity->AsFloat());
    if (keep)
      rows.Next();
    else
      rows.Delete();
  }
}

void _TTableInBOMJournalLine::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Both numbers are read before anything is deleted, since the steps below find the dependent
  // rows by them and the line itself goes last.
  const int32_t lineId = Obj().LineId->AsInteger();
  const int32_t fabrication = Obj().FabricationNumber->AsInteger();
  RunInTransaction(Database(), [&] {
    if (fabrication != 0) DeleteUnpostedFabricationRows(fabrication);
    TableDeleteTransactions(db, &k_TTableInBOMJournalLineFinalProductClass,
                            _TTableInBOMJournalLineFinalProduct::kByLineIdSequenceNumber, {Variant(lineId)});
    DeleteGeMemo(db, IDTABLEINBOMJOURNALLINE, lineId, Database());
    TzvRecordTable::InternalDelete();
  });
}

// ---- final products

_TTableInBOMJournalLineFinalProduct::_TTableInBOMJournalLineFinalProduct(TzvDatabase* database)
    : TzvRecordTable(database, kInBOMJournalLineFinalProductLayout) {
  // Index 0 here is (LineId, SequenceNumber), so final products are numbered within their journal
  // line.
  SetSeqNumberIndexNumer(0);
}

// The handler installed on the master captures this object, so the master gets its earlier handler
// back. The master must therefore still exist at this point, or have been unlinked with
// LinkMaster(nullptr).
_TTableInBOMJournalLineFinalProduct::~_TTableInBOMJournalLineFinalProduct() {
  if (fMaster != nullptr) fMaster->AfterScroll = std::move(fSavedAfterScroll);
}

void _TTableInBOMJournalLineFinalProduct::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  struct Column {
    const char* Name;
    const char* Label;
    int32_t TextNumber;
    TFieldType Type;
    int Size;
  };
  static constexpr Column kColumns[] = {
      {"ItemDescription", "Vörulýsing", 3034473, ftString, 41},
      {"ItemDescription2", "Vörulýsing 2", 3034474, ftString, 41},
      {"ItemGroup", "Vöruflokkur", 3037441, ftString, 7},
      {"Litres", "Lítrafjöldi", 3046164, ftFloat, 8},
      {"InStockInLitres", "Lagermagn ltr.", 3046165, ftFloat, 8},
      {"QuantityInLitres", "Magn ltr.", 3046166, ftFloat, 8},
      {"ProducedQuantityInLitres", "Framleitt magn ltr.", 3046167, ftFloat, 8},
      {"FabricationLineComplete", "Framleiðslu lokið", 3046224, ftBoolean, 2},
  };
  for (const Column& c : kColumns)
    AddLookupField(c.Name, zvFormatString(c.Label, {}, c.TextNumber), c.Type, c.Size, nullptr, false, 0,
                   c.Type == ftFloat ? 2 : 0);
}

void _TTableInBOMJournalLineFinalProduct::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  INBomJournalLineFinalProductObject& o = Obj();
  auto active = [&](const char* name) -> TzvField* {
    TzvField* f = FieldByNameZv(name);
    return f != nullptr && f->Active() ? f : nullptr;
  };
  const std::string item = o.ItemCode->AsString();
  if (!fItems) throw Exception("Vörur fullunninnar framleiðslu eru lesnar áður en skráin er opnuð.");
  fItems->SetIndexNumber(_TTableINItems::kByItemCode);
  // Without a known item the texts come out empty and the volume 0, which then counts as 1.
  const bool found = !item.empty() && fItems->Findkey({Variant(item)});
  auto text = [&](const char* field) { return found ? fItems->FieldByNameZv(field)->AsString() : std::string(); };
  if (TzvField* f = active("ItemDescription")) f->SetAsString(text("Description"));
  if (TzvField* f = active("ItemDescription2")) f->SetAsString(text("Description2"));
  if (TzvField* f = active("ItemGroup")) f->SetAsString(text("Group"));
  const double volume = found ? fItems->FieldByNameZv("UnitVolume")->AsFloat() : 0.0;
  // A UnitVolume of 0.5 turns a quantity of 24 into 12; without a volume the figures in litres
  // equal the plain quantities.
  const double litres = IsZero(volume) ? 1.0 : volume;
  if (TzvField* f = active("Litres")) f->SetAsFloat(litres);
  if (TzvField* f = active("InStockInLitres"))
    f->SetAsFloat(item.empty() ? 0.0 : litres * InVentOnHandTotal(GetDefaultDatabase(*this), item, ""));
  if (TzvField* f = active("QuantityInLitres")) f->SetAsFloat(litres * o.Quantity->AsFloat());
  if (TzvField* f = active("ProducedQuantityInLitres")) f->SetAsFloat(litres * o.ProducedQuantity->AsFloat());
  // The same test as the line uses for FabricationCompleted: making more than ordered counts as
  // complete, and so does an ordered quantity of 0.
  if (TzvField* f = active("FabricationLineComplete"))
    f->SetAsBoolean(o.ProducedQuantity->AsFloat() >= o.Quantity->AsFloat());
}

void _TTableInBOMJournalLineFinalProduct::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // Off until a caller activates them; the lookups pass over inactive fields.
  for (const char* name : {"QuantityInLitres", "ProducedQuantityInLitres"})
    if (TzvField* f = FieldByNameZv(name)) f->SetActive(false);
  if (!fItems) CreateOpenTable(Database(), fItems, IDTABLEINITEMS);
  INBomJournalLineFinalProductObject& o = Obj();
  o.ItemCode->Viewid = IDTABLEINITEMS;
  for (TzvField* f : {o.Id, o.QuantityInStock}) {
    f->SetViewHidden(true);
    f->SetVisible(false);
  }
  o.Finished->SetDisplayLabel(zvFormatString("Tilbúið", {}, 3046223));
  o.InProgress->SetDisplayLabel(zvFormatString("Byrjað", {}, 3047582));
}

// Makes this table follow the scrolling of a journal line table; null ends the link. The old link
// is undone first: linking the same master twice would otherwise save this table's own handler,
// and AfterMasterScroll would call itself without end. Several tables on one master form a chain
// of handlers, so they have to be unlinked in the reverse order.
void _TTableInBOMJournalLineFinalProduct::LinkMaster(_TTableInBOMJournalLine* tableHead) {
  if (fMaster != nullptr) {
    fMaster->AfterScroll = std::move(fSavedAfterScroll);
    fSavedAfterScroll = nullptr;
    fMaster = nullptr;
  }
  if (tableHead == nullptr) return;
  fMaster = tableHead;
  fSavedAfterScroll = tableHead->AfterScroll;
  tableHead->AfterScroll = [this](TDataSet& dataSet) { AfterMasterScroll(dataSet); };
}

// Narrows the table to the master's current line before passing the event on, so the earlier
// handler already finds the matching products. A closed table is left alone, but the earlier
// handler still runs.
void _TTableInBOMJournalLineFinalProduct::AfterMasterScroll(TDataSet& dataSet) {
  if (fMaster != nullptr && Active()) {
    SetIndexNumber(kByLineIdSequenceNumber);
    SetRange({Variant(fMaster->Obj().LineId->AsInteger())});
    First();
  }
  if (fSavedAfterScroll) fSavedAfterScroll(dataSet);
}

void _TTableInBOMJournalLineFinalProduct::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  // Without a linked master the LineId is not set here and has to come from the caller.
  if (fMaster != nullptr) Obj().LineId->SetAsInteger(fMaster->Obj().LineId->AsInteger());
}

}  // namespace zv
