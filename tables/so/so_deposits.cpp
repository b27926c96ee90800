/*
 * Defines the deposit table's layout and keys and the rules a row follows from entry to saving.
 * Once the fields exist, codes are linked to the tables they are looked up in. While a row is
 * edited, a change of payment mode, date or currency fills in the fields that depend on it,
 * without raising further change events; Validate then checks the row as a whole. Payment mode
 * details are read from a shared table straight after the existence test that finds the record.
 */
#include "tables/so/so_deposits.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/public_lookups.h"
#include "lookups/receivable_lookups.h"
#include "lookups/sales_lookups.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_currency.h"
#include "tables/so/so_payments.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kSODepositsFields[] = {ZV_SODEPOSITS_FIELDS(ZV_FIELD_DECL)};
// The customer, salesperson and register keys end in RecordId, so two deposits of one customer
// still have different keys and these indexes need no duplicates flag.
constexpr TzvKeyDecl kSODepositsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"RecordModified"}},
    {kdDuplicates | kdModifiable, {"OwnerType", "OwnerRecID"}},
    {kdDuplicates | kdModifiable, {"OriginType", "OriginRecID"}},
    {kdModifiable, {AltCollate("Customer"), "RecordId"}},
    {kdModifiable, {AltCollate("SalesPerson"), "RecordId"}},
    {kdModifiable, {AltCollate("RegisterID"), "RecordId"}},
    {kdDuplicates | kdModifiable, {"DepositDate", AltCollate("Customer")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};

}  // namespace

constinit const TzvTableLayout kSODepositsLayout{
    .PhysicalName = "SODEPOS", .TableId = IDTABLESODEPOSITS, .DisplayName = "Innborganir",
    .Fields = kSODepositsFields, .RecordLength = 534, .Keys = kSODepositsKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSODepositsClass};

ZV_TABLE_CLASS(_TTableSODeposits, kTzvTableClass);

_TTableSODeposits::_TTableSODeposits(TzvDatabase* database) : TzvRecordTable(database, kSODepositsLayout) {}

void _TTableSODeposits::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  SODepositsObject& o = Obj();
  o.Customer->StringRJust = true;
  const std::pair<TzvField*, int32_t> views[] = {
      {o.Customer, IDTABLEARCUSTOMERS},   {o.SalesPerson, IDTABLEGESALESPERSONS}, {o.RegisterID, IDTABLESOREGISTER},
      {o.CurrencyCode, 12046},            {o.DepositedItemCode, IDTABLEINITEMS},  {o.PaymentTypeId, IDTABLESORUPAYMENTMODE},
      {o.Dim1, IDTABLEGEDIMENSION1},      {o.Dim2, IDTABLEGEDIMENSION2},          {o.Dim3, IDTABLEGEDIMENSION3},
  };
  for (const auto& [field, view] : views) field->Viewid = view;
  // Without currencies in use the three currency fields are hidden, yet they stay in the record
  // and DoFieldChange still fills the code and the rate.
  if (!CurrencyVisible(GetDefaultDatabase(*this)))
    for (TzvField* f : {o.CurrencyCode, o.Exchange, o.CurAmount}) HideField(f);
}

void _TTableSODeposits::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("PaymentModeDescription", zvFormatString("Nafn greiðslumáta", {}, 3031979), ftString, 31, nullptr,
                 false, 0, 0);
}

void _TTableSODeposits::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  // The name is looked up only while the field is active. A mode that is not found gives an empty
  // name, so no earlier row's name remains.
  TzvField* f = FieldByNameZv("PaymentModeDescription");
  if (f == nullptr || !f->Active()) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const bool found = SORUPaymentModeExists(db, Obj().PaymentTypeId->AsInteger(), false);
  AssignValueNoChangeEvent(
      f, Variant(found ? db.SharedTable(IDTABLESORUPAYMENTMODE).FieldByNameZv("Description")->AsString() : std::string()));
}

void _TTableSODeposits::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  Obj().DepositDate->SetAsInteger(static_cast<int32_t>(MachineDate()));
}

void _TTableSODeposits::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  SODepositsObject& o = Obj();
  // The existence test leaves the shared table on the mode found, and the two reads below depend
  // on that. An unknown mode leaves the kind and the issuer as they were; Validate refuses it.
  if (&field == o.PaymentTypeId && SORUPaymentModeExists(db, o.PaymentTypeId->AsInteger(), false)) {
    TzvTable& mode = db.SharedTable(IDTABLESORUPAYMENTMODE);
    AssignValueNoChangeEvent(o.PaymentType, mode.FieldByNameZv("PaymentType")->AsVariant());
    AssignValueNoChangeEvent(o.CardIssuerType, mode.FieldByNameZv("CardIssuerType")->AsVariant());
  }
  if (&field == o.CurrencyCode) AssignValueNoChangeEvent(o.CurrencyCode, Variant(ISLUppercaseString(o.CurrencyCode->AsString())));
  // The rate depends on the date and the currency alone, so a change to another field must not
  // overwrite a rate already entered.
  if (&field != o.DepositDate && &field != o.CurrencyCode) return;
  if (!CurrencyVisible(db)) AssignValueNoChangeEvent(o.CurrencyCode, Variant(LocalCurrency(db)));
  const std::string currency = o.CurrencyCode->AsString();
  // A code typed as "usd" is "USD" by now and gets the buying rate of the deposit date; moving the
  // date fetches the rate anew.
  AssignValueNoChangeEvent(
      o.Exchange, Variant(CurrencyRateBuy(db, currency, static_cast<uint32_t>(o.DepositDate->AsInteger()))));
  // The local currency takes rate 1 whatever the lookup gave, and an empty code ends as the local
  // code at 1.0.
  if (currency.empty() || IsLocalCurrency(db, currency)) {
    AssignValueNoChangeEvent(o.CurrencyCode, Variant(LocalCurrency(db)));
    AssignValueNoChangeEvent(o.Exchange, Variant(1.0));
  }
}

void _TTableSODeposits::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  SODepositsObject& o = Obj();
  std::string text;
  TzvField* first = nullptr;
  // The first failing field is kept for the closing call, while each message is either thrown at
  // once or added to text.
  auto fail = [&](TzvField* field, const std::string& message) {
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(message, field, text);
  };
  // An empty register is accepted, as are an empty item and currency below; a code that is given
  // must exist.
  const std::string registerId = o.RegisterID->AsString();
  if (!registerId.empty() && !SORegisterExists(db, registerId))
    fail(o.RegisterID, zvFormatString("Kassi %s er ekki til", {registerId}, 3031564));
  // The customer field is right-justified, so emptiness is judged on the text BOff returns, while
  // the lookup takes the value as the field holds it.
  const std::string customer = BOff(o.Customer->AsString());
  if (customer.empty())
    fail(o.Customer, zvFormatString("Það verður að fylla út skuldunaut.", {}, 3031980));
  else if (!CustomerExists(db, o.Customer->AsString(), false))
    fail(o.Customer, zvFormatString("Skuldunautur \"%s\" ekki til.", {o.Customer->GetDisplayText()}, 3018330));
  const std::string salesPerson = o.SalesPerson->AsString();
  if (salesPerson.empty())
    fail(o.SalesPerson, zvFormatString("Það verður að fylla út sölumann.", {}, 3031981));
  else if (!SalesPersonExists(db, salesPerson, false))
    fail(o.SalesPerson, zvFormatString("Sölumaður er ekki til", {}, 3000826));
  const int32_t mode = o.PaymentTypeId->AsInteger();
  if (mode == 0)
    fail(o.PaymentTypeId, zvFormatString("Það verður að velja greiðslumáta.", {}, 3031982));
  else if (!SORUPaymentModeExists(db, mode, false))
    fail(o.PaymentTypeId, zvFormatString("Greiðslumátinn %s er ekki til", {std::to_string(mode)}, 3031983));
  if (!o.DepositedItemCode->AsString().empty() && !ItemCodeExists(db, o.DepositedItemCode->AsString(), false))
    fail(o.DepositedItemCode,
         zvFormatString("Vörunúmer \"%s\" ekki til.", {o.DepositedItemCode->GetDisplayText()}, 3018332));
  if (!o.CurrencyCode->AsString().empty() && !CurrencyExists(db, o.CurrencyCode->AsString(), false))
    fail(o.CurrencyCode, zvFormatString("Gjaldmiðillinn \"%s\" ekki til.", {o.CurrencyCode->GetDisplayText()}, 3031984));
  if (o.Description->AsString().empty())
    fail(o.Description, zvFormatString("Það verður að fylla út lýsingu.", {}, 3031985));
  CheckRegisterDimensions(db, o.Dim1, o.Dim2, o.Dim3, true, fail);
  ThrowValidateMessageIfNeeded(text, first);
}

}  // namespace zv
