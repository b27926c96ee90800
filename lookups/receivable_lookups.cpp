/*
 * Answers whether customers, their contacts, receivers and workplaces, and the receivables code
 * lists hold a key, and reads single fields of the row found. An existence lookup sets the index
 * of a shared table, seeks, and on a miss answers false or raises a text built from a caption. The
 * name functions run it quietly and then read from the same table, so they depend on no other
 * search coming between. Customers, members and beneficiaries share one table and are told apart
 * by RecType. The rows at the end link view ids to these names, with special functions where a
 * value means nothing without its owner.
 */
#include "lookups/receivable_lookups.h"

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "lookups/lookup_dispatch.h"
#include "lookups/lookup_family.h"
#include "lookups/view_id_registry.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

constexpr TzvLookupCaption kCustomer{"Skuldunautur", 3018199};
constexpr TzvLookupCaption kBeneficiary{"Beneficiary", 3025320};
constexpr TzvLookupCaption kCustomerGroup{"Skuldunautaflokkur", 3018198};
constexpr TzvLookupCaption kLedgerCode{"Bókunarflokkur skuldunauta", 3021369};
// Empty because its one user, ARClaimBatchExists, never raises and so never shows it.
constexpr TzvLookupCaption kReceivableLookupsQuiet{"", 0};
constexpr TzvLookupCaption kItemReceiverByEAN{"Fann ekki vörumótakanda.", 3023499};
constexpr TzvLookupCaption kItemReceiverByCard{"Fann ekki vörumótakanda með þetta rafræna kortanúmer.", 3039806};
constexpr TzvLookupCaption kReceiver{"Viðtakandi", 3032391};
constexpr TzvLookupCaption kInterestDateFrom{"vaxtaprósenda til", 3043119};
constexpr TzvLookupCaption kInterestDateTo{"vaxtaprósenda til", 3043120};
constexpr TzvLookupCaption kDeliveryTerms{"Afhendingarskilmálar", 3024166};
constexpr TzvLookupCaption kDeliveryModes{"Afhendingarmáti", 3024167};
constexpr TzvLookupCaption kDeliverer{"Flutningsaðili", 3024168};
constexpr TzvLookupCaption kPayerGroup{"Flokkur greiðanda", 3024169};

// Every customer lookup here works on this one object, so each search moves the row that an
// earlier one found.
TzvTable& Customers(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEARCUSTOMERS); }

// Reads the current row, so it makes sense only right after a successful search.
int32_t RecType(TzvTable& t) { return t.FieldByNameZv("RecType")->AsInteger(); }

// Raises the not-exists sentence of a caption made of a literal and a key part. The literal
// ("Tengiliður [%s]") is the pattern and the key part in its brackets an argument, so that a "%"
// in a name ("100% Hreint") is shown as typed.
[[noreturn]] void RaiseWithKeyPart(const char* caption, const std::string& captionKey, int32_t textNumber,
                                   const std::string& key) {
  throw Exception(notexistsText(zvFormatString(caption, {captionKey}, textNumber), key));
}

// Seeks a key whose caption is built of parts: on a miss with raiseIfNot, raises
// '<caption> "<messageKey>" er ekki til.' with the caption as given.
bool SeekWithCaption(TzvTable& t, int index, const std::vector<Variant>& key, bool raiseIfNot, const char* caption,
                     const std::string& captionKey, int32_t textNumber, const std::string& messageKey) {
  // The key is matched against the current index, and an earlier lookup may have left the shared
  // table on another one. The new index stays set afterwards, on a miss as well.
  t.SetIndexNumber(index);
  if (t.Findkey(key)) return true;
  if (raiseIfNot) RaiseWithKeyPart(caption, captionKey, textNumber, messageKey);
  return false;
}

// Seeks a code list whose caption is a text without a number (a display name or field label).
bool SeekWithPlainCaption(TzvTable& t, int index, const std::string& key, bool raiseIfNot,
                          const std::string& caption) {
  t.SetIndexNumber(index);
  if (t.Findkey({Variant(key)})) return true;
  // The caption goes in as finished text without a text number, since display names and field
  // labels come from the table itself.
  if (raiseIfNot) throw Exception(notexistsText(caption, key));
  return false;
}

bool CodeListExists(TzvDefaultDatabase& db, int32_t tableId, const std::string& number, bool raiseIfNot) {
  TzvTable& t = db.SharedTable(tableId);
  // The message calls the list by the table's own display name, so the code lists that use this
  // need no caption constant.
  return SeekWithPlainCaption(t, 1, number, raiseIfNot, t.DisplayName());
}

bool CustomsCodeExists(TzvDefaultDatabase& db, int32_t tableId, const std::string& code, bool raiseIfNot) {
  TzvTable& t = db.SharedTable(tableId);
  // The caption is the label of CustNumber, so a table passed in here must have a field of that
  // name. The label is fetched before the search, on a hit too.
  return SeekWithPlainCaption(t, 1, code, raiseIfNot, t.FieldByNameZv("CustNumber")->DisplayLabel());
}

std::string NameOf(TzvDefaultDatabase& db, int32_t tableId, bool found, const char* field) {
  return LookupText(found, db.SharedTable(tableId), field);
}

}  // namespace

// Accepts a row of whatever RecType, so the number of a member or beneficiary is found as well.
// ARCustomerExists and GRBeneficiaryExists are the narrower questions.
bool CustomerExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(Customers(db), 1, number, raiseIfNot, kCustomer);
}

bool ARCustomerExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot, bool noTypeCheck) {
  TzvTable& t = Customers(db);
  // Searches quietly even when raiseIfNot is set, because a row of the wrong type has to end in
  // the same message as no row at all.
  bool found = LookupExists(t, 1, number, false, kCustomer);
  // The cast to unsigned checks both ends of the range at once: types 0 to _cbCRTCustomAndMember
  // pass, while -1 becomes 4294967295 and fails. A rejected row nevertheless stays current in the
  // shared table.
  if (found && !noTypeCheck) found = static_cast<uint32_t>(RecType(t)) <= _cbCRTCustomAndMember;
  return found || MissingKey(kCustomer, number, raiseIfNot);
}

bool CustomerBySSNumberExists(TzvDefaultDatabase& db, const std::string& ssNumber, bool raiseIfNot) {
  // Index 4 finds the customer by ssNumber, but the caption is the same as for a search by
  // customer number.
  return LookupExists(Customers(db), 4, ssNumber, raiseIfNot, kCustomer);
}

bool GRBeneficiaryExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  TzvTable& t = Customers(db);
  // The && keeps RecType from being read after a miss, when the table does not stand on the wanted
  // row.
  const bool found = LookupExists(t, 1, number, false, kBeneficiary) && RecType(t) == _cbCRTBeneficiary;
  return found || MissingKey(kBeneficiary, number, raiseIfNot);
}

TzvTable& CustomerObject(TzvDefaultDatabase& db, const std::string& number) {
  // Called for its effect: it places the shared table on the customer or raises, so the return
  // below is reached only with the right row current. The caller gets the shared object itself,
  // and the next customer lookup moves it.
  CustomerExists(db, number, true);
  return Customers(db);
}

bool CustomerGroupExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEARGROUPS), 1, number, raiseIfNot, kCustomerGroup);
}

bool CustomerLedgerCodeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEARLEDGERCODES), 1, number, raiseIfNot, kLedgerCode);
}

bool ARLedgerCodeExists(TzvDefaultDatabase& db, const std::string& custLedgerCode) {
  // The quiet form of CustomerLedgerCodeExists: a missing code is just false.
  return CustomerLedgerCodeExists(db, custLedgerCode, false);
}

bool ARCustomNumberLinkExists(TzvDefaultDatabase& db, int32_t linkTableId, const std::string& arCustNumber,
                              const std::string& importCode) {
  TzvTable& t = db.SharedTable(IDTABLEARCUSTOMNUMBERLINK);
  t.SetIndexNumber(1);
  if (t.Findkey({Variant(linkTableId), Variant(arCustNumber), Variant(importCode)})) return true;
  // When the full import code has no link, its first four characters are tried, so a link kept for
  // a whole heading covers the codes below it. "84713000" is sought first as it stands and then as
  // "8471". The more exact link wins because it is tried first.
  return t.Findkey({Variant(linkTableId), Variant(arCustNumber), Variant(Utf8Copy(importCode, 1, 4))});
}

bool ARContactExists(TzvDefaultDatabase& db, const std::string& customer, const std::string& number,
                     bool raiseIfNot) {
  // The customer goes into the caption's brackets and the contact number into the quotes, so the
  // message shows both parts of the key.
  return SeekWithCaption(db.SharedTable(IDTABLEARCONTACTS), 1, {Variant(customer), Variant(number)}, raiseIfNot,
                         "Tengiliður skuldunauts [%s]", customer, 3021370, number);
}

bool ARContactNameExists(TzvDefaultDatabase& db, const std::string& name, bool raiseIfNot) {
  // Index 8 searches by name alone, across all customers. The name already stands in the caption's
  // brackets, so the key passed for the message is empty.
  return SeekWithCaption(db.SharedTable(IDTABLEARCONTACTS), 8, {Variant(name)}, raiseIfNot,
                         "Tengiliður [%s]", name, 3042539, std::string());
}

// Searches by customer and number on index 1. The overload without a customer takes an EAN number
// instead and uses index 2, so the count of text arguments decides which search runs.
bool ARItemReceiverExists(TzvDefaultDatabase& db, const std::string& customer, const std::string& number,
                          bool raiseIfNot) {
  return SeekWithCaption(db.SharedTable(IDTABLEARITEMRECEIVER), 1, {Variant(customer), Variant(number)},
                         raiseIfNot, "Vörumóttakandi skuldunauts [%s]", customer, 3022723, number);
}

bool ARItemReceiverExists(TzvDefaultDatabase& db, const std::string& eanNumber, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEARITEMRECEIVER), 2, eanNumber, raiseIfNot, kItemReceiverByEAN);
}

bool ARItemReceiverElectrioncCardExists(TzvDefaultDatabase& db, const std::string& cardNumber, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEARITEMRECEIVER), 6, cardNumber, raiseIfNot, kItemReceiverByCard);
}

bool ARReceiverExists(TzvDefaultDatabase& db, const std::string& customer, const std::string& number,
                      bool raiseIfNot) {
  // Finds the same row as ARItemReceiverExists with customer and number, on the same table and
  // index; only the wording of the miss differs.
  return LookupExists(db.SharedTable(IDTABLEARITEMRECEIVER), 1, {Variant(customer), Variant(number)}, raiseIfNot,
                      kReceiver, number);
}

bool ARHasItemReceiver(TzvDefaultDatabase& db, const std::string& customer) {
  // The customer is just the first part of index 1. With the same value at both ends, the range
  // covers all of that customer's receivers, whatever their numbers.
  return LookupRangeExists(db.SharedTable(IDTABLEARITEMRECEIVER), 1, {Variant(customer)}, {Variant(customer)},
                           false);
}

bool ARWorkplaceExists(TzvDefaultDatabase& db, const std::string& customer, const std::string& number,
                       bool raiseIfNot) {
  return SeekWithCaption(db.SharedTable(IDTABLEARWORKPLACE), 1, {Variant(customer), Variant(number)}, raiseIfNot,
                         "Vinnustaður skuldunauts [%s]", customer, 3022724, number);
}

bool ARWorkplaceGroupExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  // The group number serves as key, as caption part and as message key, so a miss on "B2" shows it
  // both in the brackets and in the quotes.
  return SeekWithCaption(db.SharedTable(IDTABLEARWORKPLACEGROUP), 1, {Variant(number)}, raiseIfNot,
                         "Vinnustaða flokkur [%s]", number, 3023312, number);
}

bool ARWorkplaceDivisionExists(TzvDefaultDatabase& db, const std::string& customer, const std::string& workplace,
                               const std::string& number, bool raiseIfNot) {
  TzvTable& t = db.SharedTable(IDTABLEARWORKPLACEDIVISION);
  t.SetIndexNumber(1);
  if (t.Findkey({Variant(customer), Variant(workplace), Variant(number)})) return true;
  // Raises here and not through SeekWithCaption, which has room for one caption part, while this
  // text names customer and workplace. _BOff touches only the shown values; the search used them
  // as given.
  if (raiseIfNot)
    throw Exception(notexistsText(
        zvFormatString("Vinnustaðadeild %s/%s", {_BOff(customer), _BOff(workplace)}, 3024171), number));
  return false;
}

bool CustomItemExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return CustomsCodeExists(db, IDTABLECUSTCODES, code, raiseIfNot);
}

bool ExportItemExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return CustomsCodeExists(db, IDTABLECUSTOMEXPORTCODES, code, raiseIfNot);
}

bool ARPaymentTermsExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  // The caption comes from the table's display name by way of CodeListExists, as with the other
  // payment, interest and collection lists below.
  return CodeListExists(db, IDTABLEARPAYMENTTERMS, number, raiseIfNot);
}

bool ARBankServiceIDExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return CodeListExists(db, IDTABLEARBANKSERVICEID, number, raiseIfNot);
}

bool ARInterestTermExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return CodeListExists(db, IDTABLEARINTERESTTERM, number, raiseIfNot);
}

bool ARPaymentModesExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return CodeListExists(db, IDTABLEARPAYMENTMODES, number, raiseIfNot);
}

bool ARTermsOfCollectionExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return CodeListExists(db, IDTABLEARTERMSOFCOLLECTION, number, raiseIfNot);
}

bool ARInterestTermDateFromExists(TzvDefaultDatabase& db, const std::string& code, uint32_t dateFrom,
                                  bool raiseIfNot) {
  // The key is the term's code and the date together, with the date passed as a signed integer. A
  // miss names only the code.
  return LookupExists(db.SharedTable(IDTABLEARINTERESTTERMDATE), 1,
                      {Variant(code), Variant(static_cast<int32_t>(dateFrom))}, raiseIfNot, kInterestDateFrom, code);
}

bool ARInterestTermDateToExists(TzvDefaultDatabase& db, const std::string& code, uint32_t dateTo,
                                bool raiseIfNot) {
  // Differs from the search by starting date in its index: index 2 has the end date after the
  // code.
  return LookupExists(db.SharedTable(IDTABLEARINTERESTTERMDATE), 2,
                      {Variant(code), Variant(static_cast<int32_t>(dateTo))}, raiseIfNot, kInterestDateTo, code);
}

bool ARClaimBatchExists(TzvDefaultDatabase& db, int32_t claimBatchRecordId) {
  // Index 0 is searched by record id. ARClaimBatchNumber builds on this to turn the id into the
  // batch number.
  return LookupExists(db.SharedTable(IDTABLEARCLAIMBATCH), 0, claimBatchRecordId, false, kReceivableLookupsQuiet);
}

bool ARDeliveryTermsExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEARDELIVERYTERMS), 1, number, raiseIfNot, kDeliveryTerms);
}

bool ARDeliveryModesExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEARDELIVERYMODES), 1, number, raiseIfNot, kDeliveryModes);
}

bool ARDelivererExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEARDELIVERERS), 1, number, raiseIfNot, kDeliverer);
}

bool ARPayerGExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEARPAYERG), 1, number, raiseIfNot, kPayerGroup);
}

// A posted head of sales type _cbSOSalesOrder is an invoice.
bool ARInvoiceExists(TzvDefaultDatabase& db, const std::string& customer, int32_t number, bool raiseIfNot) {
  TzvTable& t = db.SharedTable(IDTABLESOPOSTEDHEAD);
  t.SetIndexNumber(1);
  // Sales type, customer and number must all match, so a posted head of another type with the same
  // number does not count as an invoice.
  if (t.Findkey({Variant(_cbSOSalesOrder), Variant(customer), Variant(number)})) return true;
  if (raiseIfNot)
    throw Exception(notexistsText(zvFormatString("Reikningur skuldunauts %s", {_BOff(customer)}, 3023311),
                                  std::to_string(number)));
  return false;
}

int32_t ARCustomerUseInvoiceReference(TzvDefaultDatabase& db, const std::string& customer,
                                      const std::string& reference) {
  TzvTable& t = db.SharedTable(IDTABLESOHEAD);
  // Set before the state object is made, so this index change is not among the changes made under
  // its guard.
  t.SetIndexNumber(1);
  int32_t found = 0;
  {
    TzvTableState restore(t);
    // Giving only the first two parts of the key, equal at both ends, covers every open order of
    // the customer. Reference is not part of this key, so the loop compares it row by row.
    restore.Range({Variant(_cbSOSalesOrder), Variant(customer)}, {Variant(_cbSOSalesOrder), Variant(customer)});
    // The loop stops at the first matching reference. The record id is copied out at once because
    // Next moves on before the condition is tested again, and the range is gone after the block.
    // An answer of 0 means that no order carries the reference.
    for (t.First(); !t.Eof() && found == 0; t.Next())
      if (t.FieldByNameZv("Reference")->AsString() == reference) found = t.FieldByNameZv("RecordId")->AsInteger();
  }
  return found;
}

bool ARCustomerHasPostedInvoice(TzvDefaultDatabase& db, const std::string& customer) {
  TzvTable& t = db.SharedTable(IDTABLESOPOSTEDHEAD);
  t.SetIndexNumber(1);
  // Looks for the place where the customer's invoices would begin. The row reached may belong to
  // the next customer or another sales type, or there may be none, so the checks below decide.
  t.FindNearest({Variant(_cbSOSalesOrder), Variant(customer)}, true);
  // Eof is tested first, since there is no row to read fields from at the end of the table.
  if (t.Eof() || t.FieldByNameZv("SalesType")->AsInteger() != _cbSOSalesOrder) return false;
  // The argument is brought to the form it is compared in, right-justified to 12 characters:
  // "1234" becomes eight blanks and 1234. Without this a number typed without padding would not
  // equal the stored one.
  return StringMin(t.FieldByNameZv("Customer")->AsString(), Rjust(BOff_(customer), 12)) == 0;
}

std::string CustomerName(TzvDefaultDatabase& db, const std::string& number) {
  // Customers(db) yields only a reference to the shared object. The field is read inside
  // LookupText, after the search, so the order in which the two arguments are evaluated does not
  // matter.
  return LookupText(CustomerExists(db, number, false), Customers(db), "Name");
}

std::string CustomerName(TzvDefaultDatabase& db, int32_t recordId) {
  TzvTable& t = Customers(db);
  // Index 0 with the record id; the overload taking text searches by customer number instead.
  return LookupText(LookupExists(t, 0, recordId, false, kCustomer), t, "Name");
}

std::string CustomerNameForSSNumber(TzvDefaultDatabase& db, const std::string& ssNumber) {
  return LookupText(CustomerBySSNumberExists(db, ssNumber, false), Customers(db), "Name");
}

std::string CustomerNumberFromEAN(TzvDefaultDatabase& db, const std::string& eanNumber) {
  TzvTable& t = Customers(db);
  // Index 10 finds the customer by EAN, and the row's Number is given back, not a name.
  return LookupText(LookupExists(t, 10, eanNumber, false, kCustomer), t, "Number");
}

std::string ARCustomerName(TzvDefaultDatabase& db, const std::string& number) {
  // Goes through the type check of ARCustomerExists, so it can answer '' for a number that
  // CustomerName does describe. The four functions below read other fields under the same rule.
  return LookupText(ARCustomerExists(db, number, false), Customers(db), "Name");
}
std::string ARCustomerCountryCode(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(ARCustomerExists(db, number, false), Customers(db), "CountryCode");
}
std::string ArCustomerGroup(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(ARCustomerExists(db, number, false), Customers(db), "Group");
}
std::string ArCustomerStatus(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(ARCustomerExists(db, number, false), Customers(db), "AStatus");
}
std::string ArCustomerPaymentMode(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(ARCustomerExists(db, number, false), Customers(db), "PaymentMode");
}
std::string GRBeneficiaryName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(GRBeneficiaryExists(db, number, false), Customers(db), "Name");
}
std::string CustomerGroupName(TzvDefaultDatabase& db, const std::string& number) {
  return NameOf(db, IDTABLEARGROUPS, CustomerGroupExists(db, number, false), "Description");
}
std::string ARLedgerCodesName(TzvDefaultDatabase& db, const std::string& number) {
  return NameOf(db, IDTABLEARLEDGERCODES, CustomerLedgerCodeExists(db, number, false), "Description");
}
std::string CustomerContactName(TzvDefaultDatabase& db, const std::string& customer, const std::string& number) {
  return NameOf(db, IDTABLEARCONTACTS, ARContactExists(db, customer, number, false), "Name");
}
std::string ItemReceiverName(TzvDefaultDatabase& db, const std::string& customer, const std::string& number) {
  return NameOf(db, IDTABLEARITEMRECEIVER, ARItemReceiverExists(db, customer, number, false), "Name");
}
std::string WorkplaceName(TzvDefaultDatabase& db, const std::string& customer, const std::string& number) {
  return NameOf(db, IDTABLEARWORKPLACE, ARWorkplaceExists(db, customer, number, false), "Name");
}
std::string WorkplaceGroupName(TzvDefaultDatabase& db, const std::string& number) {
  return NameOf(db, IDTABLEARWORKPLACEGROUP, ARWorkplaceGroupExists(db, number, false), "Description");
}
std::string WorkplaceDivisionName(TzvDefaultDatabase& db, const std::string& customer,
                                  const std::string& workplace, const std::string& number) {
  // All three parts of the key are needed, as a division number is sought within one workplace of
  // one customer.
  return NameOf(db, IDTABLEARWORKPLACEDIVISION, ARWorkplaceDivisionExists(db, customer, workplace, number, false),
                "Name");
}
std::string CustomItemName(TzvDefaultDatabase& db, const std::string& code) {
  return NameOf(db, IDTABLECUSTCODES, CustomItemExists(db, code, false), "Description");
}
std::string ARPaymentTermsName(TzvDefaultDatabase& db, const std::string& number) {
  return NameOf(db, IDTABLEARPAYMENTTERMS, ARPaymentTermsExists(db, number, false), "Description");
}
std::string ARBankServiceIDName(TzvDefaultDatabase& db, const std::string& number) {
  return NameOf(db, IDTABLEARBANKSERVICEID, ARBankServiceIDExists(db, number, false), "Description");
}
std::string ARInterestTermName(TzvDefaultDatabase& db, const std::string& number) {
  return NameOf(db, IDTABLEARINTERESTTERM, ARInterestTermExists(db, number, false), "Description");
}
std::string ARPaymentModesName(TzvDefaultDatabase& db, const std::string& number) {
  return NameOf(db, IDTABLEARPAYMENTMODES, ARPaymentModesExists(db, number, false), "Description");
}
std::string ARTermsOfCollectionName(TzvDefaultDatabase& db, const std::string& number) {
  return NameOf(db, IDTABLEARTERMSOFCOLLECTION, ARTermsOfCollectionExists(db, number, false), "Description");
}
std::string ARClaimBatchNumber(TzvDefaultDatabase& db, int32_t claimBatchRecordId) {
  return NameOf(db, IDTABLEARCLAIMBATCH, ARClaimBatchExists(db, claimBatchRecordId), "BatchNumber");
}
std::string ARDeliveryTermsName(TzvDefaultDatabase& db, const std::string& number) {
  return NameOf(db, IDTABLEARDELIVERYTERMS, ARDeliveryTermsExists(db, number, false), "Description");
}
std::string ARDeliveryModesName(TzvDefaultDatabase& db, const std::string& number) {
  return NameOf(db, IDTABLEARDELIVERYMODES, ARDeliveryModesExists(db, number, false), "Description");
}
std::string ARDelivererName(TzvDefaultDatabase& db, const std::string& number) {
  return NameOf(db, IDTABLEARDELIVERERS, ARDelivererExists(db, number, false), "Name");
}
std::string ARPayerGName(TzvDefaultDatabase& db, const std::string& number) {
  return NameOf(db, IDTABLEARPAYERG, ARPayerGExists(db, number, false), "Description");
}

// ---- the receivables' view-id rows

namespace {

std::string FieldText(const TzvViewIdRequest& r, const char* name) {
  // Reads the current row of the table being shown, not a shared table, so the answer follows the
  // row the request was made for.
  return r.Table->FieldByNameZv(name)->AsString();
}

// A field of another record of the table shown, read by its record id on the table's shared
// object; '' when the record is gone.
std::string FieldOfRecordShown(const TzvViewIdRequest& r, int32_t tableId, const char* name) {
  TzvTable& t = r.Db.SharedTable(tableId);
  // Index 0 is searched by record id, and RecordId is already a Variant, so it is passed on
  // unchanged.
  t.SetIndexNumber(0);
  return t.Findkey({r.RecordId}) ? t.FieldByNameZv(name)->AsString() : std::string();
}

// An item receiver belongs to a customer: only a customer-ledger row shown by its record id says
// which.
std::string DescribeItemReceiver(const TzvViewIdRequest& r) {
  // Both conditions are needed before the lookup: the table must be a customer ledger, as the
  // record is read from IDTABLEARTRANSACTIONS, and there must be a record id to find it by.
  if (!TableIsA(r.Table, "_TTableARTrans") || r.RecordId.IsNull()) return {};
  const std::string customer = FieldOfRecordShown(r, IDTABLEARTRANSACTIONS, "Customer");
  // An empty customer means the row is gone or names none; the receiver number alone cannot be
  // looked up.
  return customer.empty() ? std::string() : ItemReceiverName(r.Db, customer, r.Value);
}

// A workplace belongs to its employer: the batch's customer of a donation or fund transaction,
// the company of a member's career.
std::string DescribeWorkplace(const TzvViewIdRequest& r) {
  std::string employer;
  if (TableIsA(r.Table, "_TTableDoTransaction") || TableIsA(r.Table, "_TTableOrFundTrans")) {
    // Without a record id, the current row of the shown table is taken. With one, the record is
    // fetched from the shared table with the same table id, as the current row need not be the
    // record asked about.
    employer = r.RecordId.IsNull() ? FieldText(r, "BatchCustomer")
                                   : FieldOfRecordShown(r, r.Table->TableID(), "BatchCustomer");
  } else if (TableIsA(r.Table, "_TTableORMemCareer")) {
    employer = FieldText(r, "Company");
  } else {
    return {};
  }
  return WorkplaceName(r.Db, employer, r.Value);
}

std::string DescribeWorkplaceDivision(const TzvViewIdRequest& r) {
  // Only a career row carries both Company and Workplace, which the division's key needs in front
  // of the number.
  if (!TableIsA(r.Table, "_TTableORMemCareer")) return {};
  return WorkplaceDivisionName(r.Db, FieldText(r, "Company"), FieldText(r, "Workplace"), r.Value);
}

// The group of a workplace or a division is named by the group list itself: a group code is no
// workplace number of the employer.
std::string DescribeWorkplaceGroup(const TzvViewIdRequest& r) {
  // Group codes are described only for these two tables; for others the answer is '' without a
  // search. No employer is needed, as the key is the group code alone.
  if (!TableIsA(r.Table, "_TTableARWorkPlace") && !TableIsA(r.Table, "_TTableARWorkPlaceDivision")) return {};
  return WorkplaceGroupName(r.Db, r.Value);
}

// Gives the doctors' id a row in the list whose description is always ''.
std::string DescribeNothing(const TzvViewIdRequest&) { return {}; }

// ZV_DESCRIBE serves functions that need just the value; rows that need the shown table or record
// name a function taking the whole request. Three ids lead to CustomerName, which does not look at
// RecType and therefore names members too.
constexpr TzvViewIdLookup kReceivableLookupsRows[] = {
    {IDTABLEARCUSTOMERS, ZV_DESCRIBE(CustomerName)},
    {IDTABLEORMEMBER, ZV_DESCRIBE(CustomerName)},  // members are customers of their own kind
    {IDTABLEGEREDMCUSTOMER, ZV_DESCRIBE(CustomerName)},
    {IDTABLEARGROUPS, ZV_DESCRIBE(CustomerGroupName)},
    {IDTABLEARLEDGERCODES, ZV_DESCRIBE(ARLedgerCodesName)},
    {IDTABLEARDELIVERERS, ZV_DESCRIBE(ARDelivererName)},
    {IDTABLEARDELIVERYTERMS, ZV_DESCRIBE(ARDeliveryTermsName)},
    {IDTABLEARDELIVERYMODES, ZV_DESCRIBE(ARDeliveryModesName)},
    {IDTABLEARPAYMENTTERMS, ZV_DESCRIBE(ARPaymentTermsName)},
    {IDTABLEARPAYMENTMODES, ZV_DESCRIBE(ARPaymentModesName)},
    {IDTABLEARINTERESTTERM, ZV_DESCRIBE(ARInterestTermName)},
    {IDTABLEARTERMSOFCOLLECTION, ZV_DESCRIBE(ARTermsOfCollectionName)},
    {IDTABLEARITEMRECEIVER, DescribeItemReceiver},
    {IDTABLEARBANKSERVICEID, ZV_DESCRIBE(ARBankServiceIDName)},
    {IDTABLEARPAYERG, ZV_DESCRIBE(ARPayerGName)},
    {IDTABLEARDOCTORS, DescribeNothing},
    {IDTABLEARWORKPLACE, DescribeWorkplace},
    {IDTABLEARWORKPLACEDIVISION, DescribeWorkplaceDivision},
    {IDTABLEARWORKPLACEGROUP, DescribeWorkplaceGroup},
};

}  // namespace

// extern gives the list external linkage, which a const at namespace scope would otherwise lack.
extern const TzvViewIdLookupList kReceivableViewIdLookups{"AR", kReceivableLookupsRows};

}  // namespace zv
