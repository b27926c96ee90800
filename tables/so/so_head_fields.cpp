// The sales head's calculated fields that posting writes back: the customer's entitlement values,
// the texts kept in the memo store, the misc values and the quality boxes of the head's misc rows.
#include <iterator>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/misc_cons.h"
#include "foundation/packed_dates.h"
#include "foundation/user_texts.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/memo_services.h"
#include "tables/so/so_head.h"
#include "tables/so/so_misc.h"

namespace zv {

namespace {

constexpr int32_t kSettingQualityControl = 25765;  // "INQUALITYCONTROL"

// The texts a head keeps in the memo store under its table id and RecordId, page 0.
struct MemoField {
  const char* Name;
  int32_t MiscId;
};
constexpr MemoField kMemoFields[] = {
    {"Text1", 300}, {"Text2", 301}, {"ProjectText", 302}, {"Attachment", 401}};
constexpr MemoField kRecipientExtraInfo1 = {"RecipientExtraInfo1", 303};

struct CalcOf {
  const char* Name;
  TFieldType Type;
  int Size;
  const char* Label;  // nullptr: no label of its own
  int32_t TextNumber;
};
constexpr CalcOf kEntitlementFields[] = {
    {"CustomerRIValidFrom", ftDate, 4, "Gildist.skírt.frá", 3018323},
    {"CustomerRIValidTo", ftDate, 4, "Gildist.skírt.til", 3018324},
    {"CustomerRIindicatorType", ftString, 11, "Mælitegund", 3037227},
    {"CustomerArrivalCounter", ftFloat, 8, "Komuteljari", 3037228},
    {"CustomerOtherServiceCounter", ftFloat, 8, "Önnur þj./lei.", 3037229},
    {"CustomerTotalArrivalCounter", ftFloat, 8, "Komufjöldi", 3037230},
};
// The customer's field each entitlement field shows, in the order above.
constexpr const char* kEntitlementSources[] = {"RIValidFrom",    "RIValidTo",           "RIindicatorType",
                                               "ArrivalCounter", "OtherServiceCounter", "TotalArrivalCounter"};
constexpr CalcOf kTextFields[] = {
    {"Text1", ftString, 2001, "Skýringartexti 1", 3020754},
    {"Text2", ftString, 2001, "Skýringartexti 2", 3020755},
    {"ProjectText", ftString, 2001, "Verktexti", 3038134},
    {"Attachment", ftString, 2001, "Viðhengi", 3031265},
    {"RecipientExtraInfo1", ftString, 2001, "Vörumótakandi auka", 3045916},
    {"ChildCompanyOrderNumber", ftString, 12, "Handling Company OrderNumber", 0},
    {"InvoiceDateDesc", ftString, 15, "Vikudagur", 3040276},
};
// The misc fields and the misc row's field each shows.
struct MiscOf {
  CalcOf Field;
  const char* RowField;
};
constexpr MiscOf kMiscFields[] = {
    {{"MiscDate1", ftDate, 4, nullptr, 0}, "Date1"},
    {{"MiscDate2", ftDate, 4, nullptr, 0}, "Date2"},
    {{"MiscDate3", ftDate, 4, nullptr, 0}, "Date3"},
    {{"MiscString2", ftString, 31, nullptr, 0}, "String2"},
    {{"MiscString3", ftString, 31, nullptr, 0}, "String3"},
    {{"MiscDateTime1", ftDateTime, 8, nullptr, 0}, "DateTime1"},
    {{"MiscDateTime2", ftDateTime, 8, nullptr, 0}, "DateTime2"},
    {{"MiscString1", ftString, 31, nullptr, 0}, "String1"},
    {{"MiscString5", ftString, 6, nullptr, 0}, "String5"},
    {{"MiscString4", ftString, 6, nullptr, 0}, "String4"},
    {{"MiscAmount1", ftFloat, 8, nullptr, 0}, "Amount1"},
    {{"MiscAmount2", ftFloat, 8, nullptr, 0}, "Amount2"},
    {{"MiscAmount3", ftFloat, 8, nullptr, 0}, "Amount3"},
};
// The quality fields bear the names of the quality row's fields; boxes 1 to 6 and "other" take
// the company's quality texts 1 to 7.
constexpr const char* kQualityFields[] = {"QualityCheckBox1", "QualityCheckBox2",   "QualityCheckBox3",
                                          "QualityCheckBox4", "QualityCheckBox5",   "QualityCheckBox6",
                                          "QualityCheckBoxMisc", "QualityCheckBoxMiscText"};

TzvField* ActiveField(TzvTable& t, const char* name) {
  TzvField* f = t.FieldByNameZv(name);
  return f != nullptr && f->Active() ? f : nullptr;
}

}  // namespace

void _TTableSoHead::DoCreateCalcFields() {
  _BaseHeadTable::DoCreateCalcFields();
  auto add = [this](const CalcOf& c) {
    const std::string label =
        c.Label == nullptr ? std::string() : c.TextNumber != 0 ? zvFormatString(c.Label, {}, c.TextNumber) : c.Label;
    AddLookupField(c.Name, label, c.Type, c.Size, nullptr, false, 0, 0);
  };
  for (const CalcOf& c : kEntitlementFields) add(c);
  for (const CalcOf& c : kTextFields) add(c);
  for (const MiscOf& m : kMiscFields) add(m.Field);
  for (int i = 0; i < 7; ++i)
    // Box 6 is two bytes wide in the stored views; the others one.
    AddLookupField(kQualityFields[i], QualityControlTexts(i + 1, IDTABLESOHEAD), ftBoolean, i == 5 ? 2 : 1, nullptr,
                   false, 0, 0);
  AddLookupField("QualityCheckBoxMiscText", "", ftString, 41, nullptr, false, 0, 0);
}

void _TTableSoHead::SetUpCalcFields() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  fLookupCustomer = false;
  // Memo texts, misc rows and the customer cost look-ups for every head read: the fields start
  // inactive and the views that show them switch them on.
  auto inactive = [this](const char* name) {
    TzvField* f = FieldByNameZv(name);
    f->SetActive(false);
    return f;
  };
  for (const CalcOf& c : kEntitlementFields) {
    TzvField* f = inactive(c.Name);
    f->RecordModifiedOnChange = true;
    // Any entitlement field shown makes the head look its customer up.
    f->OnActivate = [this](TzvField& field) {
      if (!field.Active()) return;
      fLookupCustomer = true;
      if (fObj) fObj->Customer->SetActive(true);
    };
  }
  for (const CalcOf& c : kTextFields) inactive(c.Name);
  for (const char* name : {"Text1", "Text2", "Attachment"}) FieldByNameZv(name)->RecordModifiedOnChange = true;
  FieldByNameZv("Attachment")->Viewid = 1039;
  const bool quality = db.GetGeCtrlNumber(kSettingQualityControl) == 1;
  for (const MiscOf& m : kMiscFields) {
    TzvField* f = inactive(m.Field.Name);
    f->RecordModifiedOnChange = true;
    HideField(f);
  }
  for (const char* name : kQualityFields) {
    TzvField* f = inactive(name);
    f->RecordModifiedOnChange = true;
    if (!quality) HideField(f);
  }
  for (const char* name : {"RecipientExtraInfo1", "ChildCompanyOrderNumber"}) HideField(FieldByNameZv(name));
  // The free text of the quality row is the delivery place, shown whatever the quality setting.
  TzvField* place = FieldByNameZv("QualityCheckBoxMiscText");
  ShowField(place);
  place->SetDisplayLabel(zvFormatString("Afhendingarstaður", {}, 3045345));
}

void _TTableSoHead::RefreshMemoText(bool activeFieldsOnly) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t recordId = Obj().RecordId->AsInteger();
  auto reload = [&](const MemoField& m) {
    TzvField* f = FieldByNameZv(m.Name);
    AssignValueNoChangeEvent(f, Variant(GetGeMemo(db, TableID(), recordId, m.MiscId, 0)));
    f->SetModified(false);
  };
  for (const MemoField& m : kMemoFields)
    if (!activeFieldsOnly || FieldByNameZv(m.Name)->Active()) reload(m);
  if (FieldByNameZv(kRecipientExtraInfo1.Name)->Active()) reload(kRecipientExtraInfo1);
}

void _TTableSoHead::RefreshSOMiscQualityFields() {
  TzvField* fields[8];
  for (int i = 0; i < 8; ++i) fields[i] = FieldByNameZv(kQualityFields[i]);
  _TTableSOMisc* misc = fMiscTable.get();
  bool found = false;
  if (misc != nullptr && misc->Active()) {
    TzvTableState state(*misc);
    state.Index(_TTableSOMisc::kByOwner);
    found = misc->Findkey({Variant(TableID()), Obj().RecordId->AsVariant(), Variant(_TTableSOMisc::kQualityRow)});
    if (found)
      for (TzvField* f : fields) AssignValueNoChangeEvent(f, misc->FieldByNameZv(f->FieldName())->AsVariant());
  }
  if (!found) {
    for (int i = 0; i < 7; ++i) AssignValueNoChangeEvent(fields[i], Variant(false));
    AssignValueNoChangeEvent(fields[7], Variant(std::string()));
  }
  for (TzvField* f : fields) f->SetModified(false);
}

void _TTableSoHead::DoOnLookupfields() {
  _BaseHeadTable::DoOnLookupfields();
  if (!fObj) return;
  SOHeadObject& o = *fObj;
  if (fLookupCustomer) {
    GetCustomerObj();
    for (size_t i = 0; i < std::size(kEntitlementFields); ++i) {
      if (TzvField* f = ActiveField(*this, kEntitlementFields[i].Name)) {
        AssignValueNoChangeEvent(f, fCustomerTable->FieldByNameZv(kEntitlementSources[i])->AsVariant());
        f->SetModified(false);
      }
    }
  }
  RefreshMemoText(true);
  if (TzvField* f = ActiveField(*this, "ChildCompanyOrderNumber")) AssignValueNoChangeEvent(f, o.Dim3->AsVariant());
  if (TzvField* f = ActiveField(*this, "InvoiceDateDesc"))
    AssignValueNoChangeEvent(f, Variant(GetDayName(static_cast<uint32_t>(o.InvoiceDate->AsInteger()), false)));

  bool miscShown = false;
  for (const MiscOf& m : kMiscFields) miscShown = miscShown || FieldByNameZv(m.Field.Name)->Active();
  // A head without a misc row of its own (negative sequence number) reads none.
  if (miscShown && MiscSeqnumber >= 0 && fMiscTable && fMiscTable->Active()) {
    TzvTableState state(*fMiscTable);
    state.Index(_TTableSOMisc::kByOwner);
    if (fMiscTable->Findkey({Variant(TableID()), o.RecordId->AsVariant(), Variant(MiscSeqnumber)})) {
      for (const MiscOf& m : kMiscFields) {
        TzvField* f = FieldByNameZv(m.Field.Name);
        AssignValueNoChangeEvent(f, fMiscTable->FieldByNameZv(m.RowField)->AsVariant());
        f->SetModified(false);
      }
    }
  }
  bool qualityShown = false;
  for (const char* name : kQualityFields) qualityShown = qualityShown || FieldByNameZv(name)->Active();
  if (qualityShown) RefreshSOMiscQualityFields();
}

}  // namespace zv
