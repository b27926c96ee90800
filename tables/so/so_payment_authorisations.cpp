/*
 * Defines the two register tables, payment modes and card payment authorisations, and keeps the
 * link between an authorisation and the document it paid for. The constant field and key lists
 * feed the layouts, and each constructor hands its layout to the record table base. For
 * authorisations, field creation marks the card fields as secrets, SecretText decodes the number
 * for masking, and the lookup step fills invoice and customer fields from the posted invoice head.
 * UnlinkSOPaymentAuthorisation detaches a document's rows without deleting them.
 */
#include "tables/so/so_payment_authorisations.h"

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/md5.h"
#include "foundation/user_texts.h"
#include "lookups/sales_lookups.h"
#include "tables/so/so_payment_services.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kModeFields[] = {ZV_SORUPAYMENTMODE_FIELDS(ZV_FIELD_DECL)};
// An entry's place in this list is its index number: kById, kByTypeAndIssuer and kByFormPlace in
// the header are places 1, 2 and 3. Inserting or reordering an entry would send those constants to
// the wrong index. PaymentTypeId lacks kdDuplicates, so two modes cannot share an id.
constexpr TzvKeyDecl kModeKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"PaymentTypeId"}},
    {kdDuplicates | kdModifiable, {"PaymentType", "CardIssuerType"}},
    {kdDuplicates | kdModifiable, {"PaymentFormIndexNumber", "PaymentTypeId"}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};
constexpr TzvFieldDecl kAuthFields[] = {ZV_SOPAYMENTAUTHORISATION_FIELDS(ZV_FIELD_DECL)};
// Place 0 is kByRecordId and place 3 is kByParent, so the order must follow the header. The parent
// key allows duplicates, and its leading parts AuthParentType and ParentHeadID can be ranged alone
// to get all rows of one document.
constexpr TzvKeyDecl kAuthKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"RecordModified"}},
    {kdDuplicates | kdModifiable, {"ParentHeadID", "ParentRecID"}},
    {kdDuplicates | kdModifiable, {"AuthParentType", "ParentHeadID", "ParentRecID"}},
    {kdDuplicates | kdModifiable, {"AuthorisationNumber", "PaymentDate"}},
    {kdDuplicates | kdModifiable, {"TransactionNumber", "PaymentDate"}},
    {kdDuplicates | kdModifiable, {"PaymentDate", "PaymentType"}},
};

}  // namespace

// The listed fields add up to 540 bytes and the record header takes the other 102 of the 642. A
// new field must take its bytes from Filler for the length to hold.
constinit const TzvTableLayout kSORUPaymentModeLayout{
    .PhysicalName = "SORUPM", .TableId = IDTABLESORUPAYMENTMODE, .DisplayName = "Greiðslumátar kassa",
    .Fields = kModeFields, .RecordLength = 642, .Keys = kModeKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSORUPaymentModeClass};
// Here the fields add up to 383 bytes, which with the 102 of the header gives 485.
constinit const TzvTableLayout kSOPaymentAuthorisationsLayout{
    .PhysicalName = "SOPAAUTH", .TableId = IDTABLESOPAYMENTAUTHORISATIONS,
    .DisplayName = "Heimildir kortagreiðslna", .Fields = kAuthFields, .RecordLength = 485, .Keys = kAuthKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableSOPaymentAuthorisationsClass};

ZV_TABLE_CLASS(_TTableSORUPaymentMode, kTzvTableClass);
ZV_TABLE_CLASS(_TTableSOPaymentAuthorisations, kTzvTableClass);

_TTableSORUPaymentMode::_TTableSORUPaymentMode(TzvDatabase* d) : TzvRecordTable(d, kSORUPaymentModeLayout) {}
_TTableSOPaymentAuthorisations::_TTableSOPaymentAuthorisations(TzvDatabase* d)
    : TzvRecordTable(d, kSOPaymentAuthorisationsLayout) {}

void _TTableSOPaymentAuthorisations::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  SOPaymentAuthorisationsObject& o = Obj();
  o.CardDataInputMode->SetComboKey(kComboKeyzvPosCardDataInputMode);
  // The card belongs to its holder: masked wherever shown, never change-logged, and an export
  // carries no more of the number than its last four characters.
  for (TzvField* f : {o.CardNumber, o.Expire}) f->SecretValue = true;
  o.CardNumber->SecretExport = TzvField::TzvSecretExport::LastFour;
  o.Expire->SecretExport = TzvField::TzvSecretExport::LeftOut;
}

// Only the card number is stored scrambled, so any other secret field goes to the base. The key
// must be the one StoredCardNumber used. What comes out was already masked before it was stored: a
// 16-digit number decodes to its first six digits, six stars and its last four.
std::string _TTableSOPaymentAuthorisations::SecretText(TzvField& field) {
  if (&field != Obj().CardNumber) return TzvRecordTable::SecretText(field);
  return DecryptEx(field.AsString(), CardScrambleKey(GetDefaultDatabase(*this)));
}

void _TTableSOPaymentAuthorisations::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("InvoiceNumber", zvFormatString("Reikningsnúmer", {}, 3033437), ftInteger, 4, nullptr, false, 0, 0);
  AddLookupField("CustomerNumber", zvFormatString("Skuldunautanúmer", {}, 3033438), ftString, 13, nullptr, false, 0,
                 0);
  AddLookupField("CustomerName", zvFormatString("Nafn skuldunauts", {}, 3033439), ftString, 31, nullptr, false, 0, 0);
}

// Leaves early when none of the three fields is active, which saves the search for the invoice
// head on each row.
void _TTableSOPaymentAuthorisations::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvField* invoice = FieldByNameZv("InvoiceNumber");
  TzvField* customer = FieldByNameZv("CustomerNumber");
  TzvField* name = FieldByNameZv("CustomerName");
  auto active = [](TzvField* f) { return f != nullptr && f->Active(); };
  if (!active(invoice) && !active(customer) && !active(name)) return;
  // Cleared before the search, so that a row with no posted invoice does not keep the values of
  // the row shown before it.
  for (TzvField* f : {invoice, customer, name})
    if (active(f)) f->Clear();
  customer->StringRJust = true;
  if (Obj().AuthParentType->AsInteger() != _cbzvPosCTSOPostedInvoice) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // A successful check leaves the shared head table on the invoice found, and the reads below take
  // their values from that row.
  if (!SOPostedHeadExists(db, Obj().ParentHeadID->AsInteger(), false)) return;
  TzvTable& head = db.SharedTable(IDTABLESOPOSTEDHEAD);
  if (active(invoice)) invoice->SetAsInteger(head.FieldByNameZv("InvoiceNumber")->AsInteger());
  if (active(customer)) customer->SetAsString(head.FieldByNameZv("Customer")->AsString());
  if (active(name)) name->SetAsString(head.FieldByNameZv("CName")->AsString());
}

void UnlinkSOPaymentAuthorisation(TzvDefaultDatabase& db, int32_t parentType, int32_t parentHeadId) {
  TzvTable& t = db.SharedTable(IDTABLESOPAYMENTAUTHORISATIONS);
  TzvTable& other = *db.ReturnTable(&k_TTableSOPaymentAuthorisationsClass);
  TzvTableState state(t);
  state.Index(_TTableSOPaymentAuthorisations::kByParent)
      .Range({Variant(parentType), Variant(parentHeadId)}, {Variant(parentType), Variant(parentHeadId)});
  other.SetIndexNumber(_TTableSOPaymentAuthorisations::kByRecordId);
  // The walk stays in the first object; each row is changed through the second, so the rows stay
  // as terminal records that belong to nothing.
  for (t.First(); !t.Eof(); t.Next()) {
    if (!other.Findkey({Variant(t.FieldByNameZv("RecordId")->AsInteger())})) continue;
    other.Edit();
    // An undefined parent type with both ids 0 is the state InsertUpdateSOPaymentAuthorisation
    // treats as having no parent, so a later payment does not find or replace this row by its
    // keys.
    other.FieldByNameZv("AuthParentType")->SetAsInteger(_cbzvPosCTSOUndefined);
    other.FieldByNameZv("ParentHeadID")->SetAsInteger(0);
    other.FieldByNameZv("ParentRecID")->SetAsInteger(0);
    other.Post();
  }
}

}  // namespace zv
