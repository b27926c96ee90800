/*
 * Keeps the item receivers of customers: their file layout, the rules a record must meet, and what
 * happens at its write and its delete. Validate gathers broken rules in a list and then notes that
 * they were asked. InternalPost takes that note and asks the two uniqueness rules once more under
 * locks, just before the record is written. Both go through AskTakenNumbers and differ only in the
 * handler they give it, so the wording and the conditions stay the same in both places.
 */
#include "tables/ar/ar_item_receiver.h"

#include <optional>

#include "engine/external_database.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/public_lookups.h"
#include "lookups/receivable_lookups.h"
#include "lookups/stock_lookups.h"
#include "tables/ar/ar_ports.h"
#include "tables/ar/ar_rules.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/base/lock_until_commit.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/feature_switches.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kARItemReceiverFields[] = {ZV_ARITEMRECEIVER_FIELDS(ZV_FIELD_DECL)};
// The place in this list is the index number, so kByCustomerNumber is 1 and entries can't be
// reordered freely. The pair (Customer, Number) is unique, while two customers may each have a
// receiver with the same number.
constexpr TzvKeyDecl kARItemReceiverKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"Customer", AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {"EANNumber"}},
    {kdDuplicates | kdModifiable, {"RecordModified"}},
    {kdDuplicates | kdModifiable, {"RecordCreated"}},
    {kdDuplicates | kdModifiable, {"SSNumber"}},
    {kdDuplicates | kdModifiable, {"ElectronicCardNumber"}},
};

}  // namespace

constinit const TzvTableLayout kARItemReceiverLayout{
    .PhysicalName = "ARITMRCV", .TableId = IDTABLEARITEMRECEIVER, .DisplayName = "Vörumóttakendur",
    .Fields = kARItemReceiverFields, .RecordLength = 810, .Keys = kARItemReceiverKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARItemReceiverClass};

ZV_TABLE_CLASS(_TTableARItemReceiver, kTzvTableClass);

_TTableARItemReceiver::_TTableARItemReceiver(TzvDatabase* d) : TzvRecordTable(d, kARItemReceiverLayout) {
  UseDefaultRec = true;
  ChangeLogEntryNameField = "Customer";
}

void _TTableARItemReceiver::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Customer->StringRJust = true;
  fObj->Customer->Viewid = IDTABLEARCUSTOMERS;
  fObj->ZipCode->Viewid = IDTABLEPOSTCODES;
  fObj->CountryCode->Viewid = IDTABLECOUNTRY;
  fObj->Warehouse->Viewid = IDTABLEINWAREHOUSE;
  fObj->SalesPerson->Viewid = IDTABLEGESALESPERSONS;
  HideField(fObj->SalesPerson);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Hiding depends on the features of the database in use, whereas SalesPerson above is hidden in
  // every case. A hidden SalesPerson or Warehouse is still checked by Validate when it holds text.
  if (!InWarehouseVisible(db)) HideField(fObj->Warehouse);
  if (!UBLSendInvoiceVisible(db)) {
    HideField(fObj->AccountingCost);
    HideField(fObj->AccountingCostType);
  }
}

// Reads the field as it was before the edit by switching the table to dsOldValue for the length of
// one read.
std::string _TTableARItemReceiver::OldText(TzvField* field) {
  if (State() == dsInsert) return {};
  const TDataSetState saved = SetTempState(dsOldValue);
  std::string text;
  {
    // The guard puts the saved state back when this block ends, before the text is returned, so
    // the table is not left showing old values.
    TzvTableState restore;
    restore.OnExit([&] { RestoreState(saved); });
    text = field->AsString();
  }
  return text;
}

void _TTableARItemReceiver::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ARItemReceiverObject& o = Obj();
  TzvRuleList rules(*this);
  if (IsBlank(o.Number->AsString()))
    rules.Fail(o.Number, zvFormatString("Slá verður inn númer vörumóttakanda.", {}, 3039803));
  AskTakenNumbers([&rules](TField* field, const std::string& words) { rules.Fail(field, words); });
  struct CodeRule {
    TzvField* Field;
    bool (*Exists)(TzvDefaultDatabase&, const std::string&, bool);
    const char* Text;
    int32_t TextNumber;
  };
  // A blank code passes, since these references are optional. With zip code 999 not on file the
  // user reads "Póstnúmerið 999 er ekki til.", the value taking the place of %s.
  for (const CodeRule& r : {CodeRule{o.ZipCode, PostCodeExists, "Póstnúmerið %s er ekki til.", 3037065},
                            CodeRule{o.CountryCode, CountryExists, "Landið %s er ekki til.", 3037066},
                            CodeRule{o.SalesPerson, SalesPersonExists, "Sölumaðurinn %s er ekki til", 3042451},
                            CodeRule{o.Warehouse, WarehouseExists, "Birgðageymslan %s er ekki til", 3042452}}) {
    const std::string value = r.Field->AsString();
    if (!IsBlank(value) && !r.Exists(db, value, false))
      rules.Fail(r.Field, zvFormatString(r.Text, {value}, r.TextNumber));
  }
  struct DimRule {
    bool Visible;
    TzvField* Field;
    bool (*Exists)(TzvDefaultDatabase&, const std::string&, bool);
    const char* Text;
    int32_t TextNumber;
  };
  // Unlike the codes above, a dimension is checked only while it is visible, so text left in one
  // that is not in use does not stop the record.
  for (const DimRule& d : {DimRule{Dim1Visible(db), o.Dim1, Dim1Exists, "Deildin %s er ekki til.", 3037085},
                           DimRule{Dim2Visible(db), o.Dim2, Dim2Exists, "Verkefnið %s er ekki til.", 3037086},
                           DimRule{Dim3Visible(db), o.Dim3, Dim3Exists, "Viðfangsefnið %s er ekki til.", 3037087}}) {
    const std::string value = d.Field->AsString();
    if (d.Visible && !IsBlank(value) && !d.Exists(db, value, false))
      rules.Fail(d.Field, zvFormatString(d.Text, {value}, d.TextNumber));
  }
  rules.End();
  // Set only after rules.End() has returned. InternalPost looks for this note to decide whether to
  // ask the uniqueness rules again.
  NoteRulesAsked();
}

void _TTableARItemReceiver::AskTakenNumbers(const std::function<void(TField*, const std::string&)>& taken) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ARItemReceiverObject& o = Obj();
  // The lookups below search this shared table and leave it on the receiver they found. Each
  // message reads Number from it straight after its lookup, before another search can move it.
  TzvTable& others = db.SharedTable(IDTABLEARITEMRECEIVER);
  // A number given anew may be no other receiver's; an unchanged one was judged when it was given.
  auto takenAnew = [&](TzvField* field, bool (*exists)(TzvDefaultDatabase&, const std::string&, bool)) {
    const std::string value = field->AsString();
    // An unchanged value must be skipped, because the search could find this very record. If the
    // EAN was 123 and still is, StringMin gives 0 and no search is made; changed to 124, or on a
    // new record, it is searched for.
    return !IsBlank(value) && (State() == dsInsert || StringMin(value, OldText(field)) != 0) &&
           exists(db, value, false);
  };
  if (takenAnew(o.EANNumber, ARItemReceiverExists))
    taken(o.EANNumber, zvFormatString("Annar vörumóttakandi %s er með sömu EAN kennitölu %s.",
                                      {_BOff_(others.FieldByNameZv("Number")->AsString()), o.EANNumber->AsString()},
                                      3039804));
  if (takenAnew(o.ElectronicCardNumber, ARItemReceiverElectrioncCardExists))
    taken(o.ElectronicCardNumber,
          zvFormatString("Annar vörumóttakandi %s er með sama rafræna kortanúmer %s.",
                         {_BOff_(others.FieldByNameZv("Number")->AsString()), o.ElectronicCardNumber->AsString()},
                         3039805));
}

void _TTableARItemReceiver::InternalPost() {
  // No key keeps an EAN or a card number to one receiver: validated, they are asked again under
  // holds of both values. Every user takes the EAN's before the card's.
  if (!TakeRulesAsked()) return TzvRecordTable::InternalPost();
  RunInTransaction(Database(), [&] {
    // Declared outside the ifs so that the holds last through both the asking and the write. They
    // stay empty when the record has no such number, so receivers without one do not wait for each
    // other.
    std::optional<TKeyValueHold> ean;
    std::optional<TKeyValueHold> card;
    // The prefix keeps the two kinds apart: EAN 123 is held as "ean 123" and card 123 as "card
    // 123". The fixed order, EAN before card, keeps two users from each holding the value the
    // other waits for.
    if (const std::string value = _BOff_(Obj().EANNumber->AsString()); !value.empty()) ean.emplace(*this, "ean " + value);
    if (const std::string value = _BOff_(Obj().ElectronicCardNumber->AsString()); !value.empty())
      card.emplace(*this, "card " + value);
    AskTakenNumbers([this](TField* field, const std::string& words) { RefuseAtTheWrite(*this, words, field); });
    TzvRecordTable::InternalPost();
  });
}

// The bin lists are found by customer and number, so both are copied before any delete. The lists
// and the receiver go in one transaction, and if either delete fails both are kept.
void _TTableARItemReceiver::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string customer = Obj().Customer->AsString();
  const std::string number = Obj().Number->AsString();
  RunInTransaction(Database(), [&] {
    gDeleteBinListsOfReceiver(db, customer, number);
    TzvRecordTable::InternalDelete();
  });
}

// Ownership passes through: a link handed in is given back as it is, and only when there is none
// is a new one made through the start-up's slot.
std::unique_ptr<TzvExternalDatabase> _TTableARItemReceiver::CreateExternalDatabase(
    std::unique_ptr<TzvExternalDatabase> current) {
  if (!current) current = gMakeItemReceiverLink();
  return current;
}

}  // namespace zv
