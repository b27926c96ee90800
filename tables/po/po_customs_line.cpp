// The declaration lines: tariff rate and fee look-ups, net weight, misc values and connections.
#include <cmath>

#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/public_lookups.h"
#include "lookups/purchase_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_rules.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/customs_lists.h"
#include "tables/ge/customs_shared_tables.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/in_items.h"
#include "tables/po/po_customs_head.h"
#include "tables/system/public_lists.h"
#include "tables/system/public_shared_tables.h"

namespace zv {

namespace {

// Packaging fee codes: a weight per unit of the item, a percent of the net weight.
constexpr int32_t kFeePerUnit = 1;
constexpr int32_t kFeePercent = 2;
// The fallback of FindCustRateCode: used when the head has no EUR text, or when the tariff number
// has no rate record for the country's own code.
constexpr const char* kDefaultRateCode = "A";

// Raises instead of returning null, so callers use the result unchecked. A misspelt field name is
// not found at compile time; it shows when the line that asks for it first runs.
TzvField& FieldOf(const TzvTable& table, const char* name) {
  TzvField* f = table.FieldByNameZv(name);
  if (f == nullptr) throw Exception(std::string("Field ") + name + " not found in table \"" + table.TableName() + "\"");
  return *f;
}

std::string ClassName(const TzvTable& table) { return table.TableClass() ? std::string(table.TableClass()->ClassName) : std::string("table"); }

}  // namespace

// Only a reference to the kind is kept, so it must outlive the table; the two constructors below
// pass the namespace constants.
TzvCustomsLineBase::TzvCustomsLineBase(TzvDatabase* database, const TzvCustomsKind& kind)
    : _BaseLineTable(database), fKind(kind) {
  SetSeqNumberIndexNumer(customs_keys::kLineByHeadSequence);
}

TzvCustomsLineBase::~TzvCustomsLineBase() = default;

TzvField& TzvCustomsLineBase::F(const char* name) { return FieldOf(*this, name); }

// The cast gives null both without a master and for a master of another class, so each tariff step
// that needs the head stops here with an exception.
TzvCustomsHeadBase* TzvCustomsLineBase::GetMasterTable() {
  auto* head = dynamic_cast<TzvCustomsHeadBase*>(GetMaster(fKind.HeadClass));
  if (head == nullptr) throw Exception("Error " + ClassName(*this) + ".GetMasterTable");
  return head;
}

void TzvCustomsLineBase::DoCreateFields() {
  _BaseLineTable::DoCreateFields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  F("ItemCode").Viewid = IDTABLEINITEMS;
  F("ItemCode").ForceViewWhenExitField = true;
  F("CustItemCode").Viewid = fKind.Export ? 12134 : 12069;
  F("CustRateCode").Viewid = IDTABLETOLLTAXTAR;
  F("CountryCode").Viewid = IDTABLECOUNTRY;
  F("Vendor").Viewid = IDTABLEAPVENDORS;
  F("Vendor").StringRJust = true;
  if (fKind.Export) {
    F("CustomsProcedure").Viewid = IDTABLECUSTOMSPROCEDURE;
    F("UnitCode").Viewid = IDTABLEINUNITS;
  }
  SetNetWeightDecimals(db, &F("NetWeight"));
  SetQuantityDecimals(db, &F("UnitNumber"));
  for (const char* name : {"SumLineIdFrom", "SumLineIdTo", "FixedFiller"}) HideField(&F(name));
  // Hidden but still present on the export line: RestItemCode writes the PP and PL fields for both
  // kinds, and F raises on a field the layout does not have.
  if (fKind.Export)
    for (const char* name : {"PPCode", "PPWeight", "PLCode", "PLWeight", "SugarWeight", "SweetWeight", "DiscountPercent"})
      HideField(&F(name));
}

void TzvCustomsLineBase::DoCreateCalcFields() {
  _BaseLineTable::DoCreateCalcFields();
  // Each of these fields is named after its source field plus an underscore. DoOnLookupfields
  // builds the names by that rule, so a renamed one would silently stay unfilled.
  AddLookupField("TypeOfId_", "TypeOfId", ftInteger, 4, nullptr, true, 0, 0);
  AddLookupField("Code_", "Code", ftString, 21, nullptr, true, 0, 0);
  AddLookupField("MiscAmount1_", "MiscAmount1", ftFloat, 8, nullptr, true, 0, 0);
  AddLookupField("MiscAmount2_", "MiscAmount2", ftFloat, 8, nullptr, true, 0, 0);
}

void TzvCustomsLineBase::InternalOpen() {
  _BaseLineTable::InternalOpen();
  CreateOpenTable(Database(), fLineMisc, fKind.LineMiscClass);
  CreateOpenTable(Database(), fConnections, fKind.ConnectionClass);
  CreateOpenTable(Database(), fItems, &k_TTableINItemsClass, true);
}

InItemObject& TzvCustomsLineBase::GetInitemsobj() {
  if (!fItems) throw Exception("fInItemsTable = NIL, need " + ClassName(*this) + ".Open first");
  // The plain cast holds because InternalOpen creates fItems from the items class and nothing else
  // assigns it.
  auto& items = static_cast<_TTableINItems&>(*fItems);
  const std::string code = F("ItemCode").AsString();
  // The record already read is reused while its code equals the line's, so repeated calls for one
  // line do not search again. The reference returned is to this one shared record: a call after
  // the item has changed alters what an earlier caller still holds.
  if (StringMin(items.Obj().ItemCode->AsString(), code) != 0) {
    items.SetIndexNumber(_TTableINItems::kByItemCode);
    bool found = items.Findkey({Variant(code)});
    // A barcode stands for its item while the items table looks codes up in barcodes too.
    if (!found && !code.empty() && items.LookupInBarcode()) {
      items.SetIndexNumber(_TTableINItems::kByAliasItemCode);
      found = items.Findkey({Variant(code)});
    }
    // Callers tell a miss by comparing the record's code with the line's, so the item of an
    // earlier call must not stay in the buffers.
    if (!found) items.ClearActiveAndReadBuffers();
  }
  return items.Obj();
}

void TzvCustomsLineBase::AddFixedFieldsFromHead(TzvTable& head) {
  // Only reads the head's counter, it does not advance it. A line being edited keeps the number it
  // was given when inserted.
  if (State() == dsInsert) F("FixedLineSeqNumber").SetAsInteger(FieldOf(head, "FixedLineSeqNumber").AsInteger());
}

void TzvCustomsLineBase::AssignObjValues(TzvTable& from, TzvTable& head) {
  // The + 1 leaves out RecordModified itself: were it field 3, copying would start at field 4, and
  // the fields up to 3 would stay this record's own.
  AssignValues(from, from.FieldNumber(FieldOf(from, "RecordModified")) + 1);
  // Comes after the copy, so that on a new line the head's number wins over one copied from the
  // other line.
  AddFixedFieldsFromHead(head);
}

// ---- the tariff

bool TzvCustomsLineBase::IsLegalCustRateCode(const std::string& tariffNumber, const std::string& rateCode) {
  // The search changes the index and position of the head's rate table and puts neither back;
  // SetCustRatePercent reads the rate from that position, so nothing may move the table in
  // between.
  TzvTable& rates = GetMasterTable()->CustMiscTable();
  rates.SetIndexNumber(_TTableCustMisc::kByMiscTypeCustNumberCustCode);
  return rates.Findkey({Variant(_TTableCustMisc::kRateRow), Variant(tariffNumber), Variant(rateCode)});
}

std::string TzvCustomsLineBase::FindCustRateCode() {
  std::string code = kDefaultRateCode;
  // Without a EUR text the country plays no part and the line gets "A". With one, a country whose
  // CCode2 is "XX" gives "XX" if the line's tariff number has a rate record for it, otherwise "A"
  // again.
  if (GetMasterTable()->GetEuroString().empty()) return code;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The country is read from the shared table right after the look-up that positions it; another
  // country look-up between the two would give the wrong code.
  if (CountryExists(db, F("CountryCode").AsString(), false)) code = GetCountryTable(db)->Obj().CCode2->AsString();
  if (!IsLegalCustRateCode(F("CustItemCode").AsString(), code)) code = kDefaultRateCode;
  return code;
}

void TzvCustomsLineBase::SetCustRatePercent() {
  double percent = 0, amount = 0;
  if (IsLegalCustRateCode(F("CustItemCode").AsString(), F("CustRateCode").AsString())) {
    TzvTable& rates = GetMasterTable()->CustMiscTable();
    percent = FieldOf(rates, "RatePercent").AsFloat();
    amount = FieldOf(rates, "RateAmount").AsFloat();
  }
  // Written even when no rate record was found, as zeros, so that the duty of the previous tariff
  // number or code does not stay on the line.
  F("CustRatePercent").SetAsFloat(percent);
  F("CustomTaxQuantityTax").SetAsFloat(amount);
}

void TzvCustomsLineBase::RestCustItemCode() {
  F("CustRateCode").SetAsString(FindCustRateCode());
  // Called outright because a new tariff number can leave the rate code at "A" as before while the
  // duty behind it differs.
  SetCustRatePercent();
}

// A missing item or tariff number reads as zeros: no codes, weights or percents of another record.
void TzvCustomsLineBase::RestItemCode() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  InItemObject& item = GetInitemsobj();
  // The blank test is needed because a cleared items record has an empty code too, which would
  // match a line without an item.
  const bool hasItem = StringMin(item.ItemCode->AsString(), F("ItemCode").AsString()) == 0 &&
                       !IsBlank(F("ItemCode").AsString());
  const int32_t itemPPCode = hasItem ? item.CustomPPCode->AsInteger() : 0;
  const double itemPPWeight = hasItem ? item.CustomPPWeight->AsFloat() : 0;
  const int32_t itemPLCode = hasItem ? item.CustomPLCode->AsInteger() : 0;
  const double itemPLWeight = hasItem ? item.CustomPLWeight->AsFloat() : 0;
  const std::string tariff = F("CustItemCode").AsString();
  double ppPercent = 0, plPercent = 0;
  std::string tariffDescription;
  if (CustomItemExists(db, tariff, false)) {
    TzvTable& codes = *GetCustCodeTable(db);
    ppPercent = FieldOf(codes, "PPpercent").AsFloat();
    plPercent = FieldOf(codes, "PLpercent").AsFloat();
    tariffDescription = FieldOf(codes, "Description").AsString();
  }
  const int32_t ownDescription = db.GetGeCtrlNumber(fKind.LineDescription);
  // With the setting on, the text comes from the item alone: a line without an item gets an empty
  // description, not the tariff's.
  F("ItemDescription").SetAsString(ownDescription != 0 ? (hasItem ? item.Description->AsString() : std::string())
                                                       : tariffDescription);
  // The item's own fee code goes before the company setting, which counts only when the item has
  // 0. Code 1 with 12 units of 0.25 gives a weight of 3; code 2 with a net weight of 200 and 5
  // percent gives 10. Any other code is stored but leaves the weight untouched.
  auto fee = [&](const char* codeField, const char* weightField, int32_t itemCode, double itemWeight,
                 int32_t setting, double percent) {
    int32_t code = itemCode;
    if (code == 0) code = db.GetGeCtrlNumber(setting);
    F(codeField).SetAsInteger(code);
    if (code == kFeePerUnit) F(weightField).SetAsFloat(F("UnitNumber").AsFloat() * itemWeight);
    else if (code == kFeePercent) F(weightField).SetAsFloat(F("NetWeight").AsFloat() * percent / 100);
  };
  TzvTable& rates = GetMasterTable()->CustMiscTable();
  TzvTableState state(rates);
  // Both bounds give only the first two key fields of a three-field index, so the range holds the
  // tariff's fee rows whatever their CustCode.
  const std::vector<Variant> feeRows = {Variant(_TTableCustMisc::kFeeRow), Variant(tariff)};
  state.Index(_TTableCustMisc::kByMiscTypeCustNumberCustCode).Range(feeRows, feeRows);
  for (rates.First(); !rates.Eof(); rates.Next()) {
    const std::string code = FieldOf(rates, "CustCode").AsString();
    // The row only tells that the tariff carries the fee; the percent comes from the tariff code
    // record and the weight per unit from the item.
    if (StringMin(code, "BV") == 0) fee("PPCode", "PPWeight", itemPPCode, itemPPWeight, fKind.DefaultPPCode, ppPercent);
    else if (StringMin(code, "BX") == 0) fee("PLCode", "PLWeight", itemPLCode, itemPLWeight, fKind.DefaultPLCode, plPercent);
  }
}

void TzvCustomsLineBase::DoFieldChange(TzvField& field) {
  _BaseLineTable::DoFieldChange(field);
  const std::string& name = field.FieldName();
  if (name == "CustItemCode") {
    RestCustItemCode();
  } else if (name == "ItemCode") {
    RestItemCode();
  } else if (name == "CountryCode") {
    F("CustRateCode").SetAsString(FindCustRateCode());
    SetCustRatePercent();
  } else if (name == "CustRateCode") {
    // A rate code entered by hand is kept even without a rate record; its duty then becomes zero.
    SetCustRatePercent();
  } else if (name == "UnitNumber") {
    InItemObject& item = GetInitemsobj();
    const double weight = StringMin(item.ItemCode->AsString(), F("ItemCode").AsString()) == 0 ? item.NetWeight->AsFloat() : 0;
    // Rounded after multiplying, not per unit: 7 units of 0.35 make 2.45, stored as 2, while one
    // such unit alone gives 0.
    F("NetWeight").SetAsFloat(RoundNumber(F("UnitNumber").AsFloat() * weight, 0));
  } else if (name == "CurrencyFOBPrice" && State() == dsInsert) {
    F("OriginalFOBPrice").SetAsFloat(F("CurrencyFOBPrice").AsFloat());
  }
}

void TzvCustomsLineBase::DoOnLookupfields() {
  _BaseLineTable::DoOnLookupfields();
  // Look-ups can run before InternalOpen has created the misc table, and a line without a head has
  // no misc values to find.
  if (!fLineMisc || F("HeadId").AsInteger() == 0) return;
  TzvTable& misc = *fLineMisc;
  const std::vector<Variant> line{Variant(F("HeadId").AsInteger()), Variant(F("SequenceNumber").AsInteger())};
  TzvTableState state(misc);
  state.Index(customs_keys::kLineMiscByLine).Range(line, line);
  // Just the first misc record in index order is shown, even when the line has several.
  misc.First();
  if (misc.Eof()) return;
  for (const char* name : {"TypeOfId", "Code", "MiscAmount1", "MiscAmount2"})
    if (TzvField* f = FieldByNameZv(std::string(name) + "_")) AssignValueNoChangeEvent(f, FieldOf(misc, name).AsVariant());
}

// ---- deleting

void TzvCustomsLineBase::DeleteRange(TzvTable& table, int32_t headId, int32_t sequenceNumber) {
  TzvTableState state(table);
  // The range is what limits the loop below to one line; without it the whole table would be
  // emptied. Index 0 of both tables passed in must therefore start with the head id and the
  // sequence number.
  state.Index(0).Range({Variant(headId), Variant(sequenceNumber)}, {Variant(headId), Variant(sequenceNumber)});
  // The loop has no Next: a delete brings the following record into place, and stepping on as well
  // would skip every other one.
  table.First();
  while (!table.Eof()) table.Delete();
}

// Needs a table that has been opened, as InternalOpen creates fLineMisc; the same goes for the
// connections below.
void TzvCustomsLineBase::DeleteAllMiscLines(int32_t headId, int32_t sequenceNumber) {
  DeleteRange(*fLineMisc, headId, sequenceNumber);
}

void TzvCustomsLineBase::DeleteAllLineConnections(int32_t headId, int32_t sequenceNumber) {
  DeleteRange(*fConnections, headId, sequenceNumber);
}

// A deleted line takes its misc values and its connections along: a connection of no line is
// reached by nothing and would only be in the way of the line that takes its number.
void TzvCustomsLineBase::InternalDelete() {
  // The keys are taken before anything is deleted, since both child ranges depend on them and the
  // line's own record goes last.
  const int32_t headId = F("HeadId").AsInteger();
  const int32_t sequence = F("SequenceNumber").AsInteger();
  RunInTransaction(Database(), [&] {
    DeleteAllMiscLines(headId, sequence);
    DeleteAllLineConnections(headId, sequence);
    _BaseLineTable::InternalDelete();
  });
}

// ==== the two line classes

_TTableCustomLine::_TTableCustomLine(TzvDatabase* database) : TzvCustomsLineBase(database, kImportCustoms) {
  UseLayout(kCustomLineLayout);
}

CustomLineObject& _TTableCustomLine::Obj() {
  if (!fObj) throw Exception("Reitir skrárinnar \"" + RegisterName() + "\" eru ekki tengdir færslu hennar.");
  return *fObj;
}

void _TTableCustomLine::DoCreateFields() {
  TzvCustomsLineBase::DoCreateFields();
  // A fresh object is bound each time the fields are created and the old one is destroyed, so a
  // reference from Obj() must not be kept across that.
  fObj = std::make_unique<CustomLineObject>();
  BindRecordObject(*fObj, zvFieldList(), this, TableName(), SkipObjCheck);
}

_TTableExportLine::_TTableExportLine(TzvDatabase* database) : TzvCustomsLineBase(database, kExportCustoms) {
  UseLayout(kExportLineLayout);
}

ExportLineObject& _TTableExportLine::Obj() {
  if (!fObj) throw Exception("Reitir skrárinnar \"" + RegisterName() + "\" eru ekki tengdir færslu hennar.");
  return *fObj;
}

void _TTableExportLine::DoCreateFields() {
  TzvCustomsLineBase::DoCreateFields();
  fObj = std::make_unique<ExportLineObject>();
  BindRecordObject(*fObj, zvFieldList(), this, TableName(), SkipObjCheck);
}

// The rule sits here and not in the base class because CustomsProcedure is used by the export kind
// only.
void _TTableExportLine::Validate(std::vector<std::string>* warningMessage) {
  TzvCustomsLineBase::Validate(warningMessage);
  TzvRuleList rules(*this);
  if (!CustomsProcedureExists(GetDefaultDatabase(*this), Obj().CustomsProcedure->AsString(), false))
    rules.Fail(Obj().CustomsProcedure, zvFormatString("Tollmeðferð er ekki til.", {}, 3044911));
  rules.End();
}

}  // namespace zv
