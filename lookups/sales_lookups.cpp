/*
 * Answers whether sales and counting-machine records exist, and fetches their names or ids, by
 * seeking in the tables the database facade shares. An exists function selects an index and seeks.
 * The matching text function runs that seek without raising, then reads a field from the same
 * table, giving an empty string on a miss. Because the tables are shared, a call changes the index
 * and current record that other users of that table see, so fields must be read before the next
 * seek. The row list near the top exposes some of these texts by table id.
 */
#include "lookups/sales_lookups.h"

#include <cstdlib>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "lookups/lookup_family.h"
#include "lookups/view_id_registry.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0300_0399.h"
#include "vocabulary/combo_values.h"

namespace zv {

namespace {

constexpr TzvLookupCaption kPaymentMode{"Greiðslutegund", 3031013};
// Same wording as kPaymentMode but a different number, so the two are not interchangeable.
constexpr TzvLookupCaption kPaymentModeByKind{"Greiðslutegund", 3031014};
constexpr TzvLookupCaption kComputers{"Tölvur/kassar", 3018794};
constexpr TzvLookupCaption kPostedHead{"Uppfærður söluhaus", 3047860};
constexpr TzvLookupCaption kSalesPersonOfEmployee{"Sölumaður með starfsmannanúmer", 3044080};
constexpr TzvLookupCaption kMachine{"Talningarvél", 3021413};
constexpr TzvLookupCaption kSalesLookupsBatch{"Talning", 3021414};
constexpr TzvLookupCaption kItemSortLink{"Vörunúmer", 3021415};
// Vehicle look-ups never raise: no caption is shown.
constexpr TzvLookupCaption kSalesLookupsQuiet{"", 0};

std::string DescribeRegister(const TzvViewIdRequest& r) { return RegisterName(r.Db, r.Value); }
// The payment mode seek takes an integer key, so the request's value is converted first; the
// register, machine and batch describers pass it on unchanged.
std::string DescribePaymentMode(const TzvViewIdRequest& r) {
  return SORUPaymentModeDescription(r.Db, LookupNumberOf(r.Value));
}

std::string DescribeMachine(const TzvViewIdRequest& r) { return RcMachineName(r.Db, r.Value); }
std::string DescribeBatch(const TzvViewIdRequest& r) { return BatchNumberInfo(r.Db, r.Value); }

// Pairs a table id with the function that describes one of its records. A describer must accept a
// missing record, since the ones here give an empty text instead of raising.
constexpr TzvViewIdLookup kSalesLookupsRows[] = {
    {IDTABLESOREGISTER, DescribeRegister},
    {IDTABLESORUPAYMENTMODE, DescribePaymentMode},
    {IDTABLERECMMACHINE, DescribeMachine},
    {IDTABLERECMBATCHHEAD, DescribeBatch},
    {IDTABLESOVEHICLE, ZV_DESCRIBE(SOVehicleDescription)},
    {IDTABLESOVEHICLEINSPECTIONCODE, ZV_DESCRIBE(SOVehicleInspectionCodeDescription)},
};

}  // namespace

// A const at namespace scope has internal linkage by default; extern keeps the list visible to
// other translation units.
extern const TzvViewIdLookupList kSalesViewIdLookups{"SO", kSalesLookupsRows};

bool SORUPaymentModeExists(TzvDefaultDatabase& db, int32_t paymentTypeId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLESORUPAYMENTMODE), 1, paymentTypeId, raiseIfNot, kPaymentMode);
}

// Seeks quietly first, so the two combo texts for the message are built only when the record is
// missing and the caller wants an error.
bool SORUPaymentModeExists(TzvDefaultDatabase& db, int32_t paymentType, int32_t cardIssuerType, bool raiseIfNot) {
  TzvTable& t = db.SharedTable(IDTABLESORUPAYMENTMODE);
  if (LookupExists(t, 2, {Variant(paymentType), Variant(cardIssuerType)}, false, kPaymentModeByKind, ""))
    return true;
  if (!raiseIfNot) return false;
  const std::string shown =
      zvFormatString("%s - %s", {GetComboValuesByKey(kComboKeySORUPaymentType, paymentType, false, true),
                                 GetComboValuesByKey(kComboKeyzvPosCardIssuerType, cardIssuerType, false, true)},
                     3031015);
  // Repeats the failed seek with raising on, now that the readable "type - issuer" text is ready
  // to stand in for the raw key numbers.
  return LookupExists(t, 2, {Variant(paymentType), Variant(cardIssuerType)}, true, kPaymentModeByKind, shown);
}

std::string SORUPaymentModeDescription(TzvDefaultDatabase& db, int32_t paymentTypeId) {
  // Both arguments are evaluated before LookupText runs, so the seek has already placed the shared
  // table when the field is read, whichever argument comes first.
  return LookupText(SORUPaymentModeExists(db, paymentTypeId, false), db.SharedTable(IDTABLESORUPAYMENTMODE),
                    "Description");
}

bool SORegisterExists(TzvDefaultDatabase& db, const std::string& registerId) {
  TzvTable& t = db.SharedTable(IDTABLESOREGISTER);
  t.SetIndexNumber(1);
  return t.Findkey({Variant(registerId)});
}

bool SOComputersInRegisterExists(TzvDefaultDatabase& db, const std::string& computerName, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLESOCOMPUTERSINREGISTER), 1, computerName, raiseIfNot, kComputers);
}

std::string RegisterName(TzvDefaultDatabase& db, const std::string& registerId) {
  return LookupText(SORegisterExists(db, registerId), db.SharedTable(IDTABLESOREGISTER), "RegisterName");
}

namespace {

// For tables whose index 0 is keyed on the record id alone. Leaves the table on the hit and never
// raises for a miss.
bool FoundById(TzvTable& t, int32_t recordId) {
  t.SetIndexNumber(0);
  return t.Findkey({Variant(recordId)});
}

}  // namespace

bool SOHeadExists(TzvDefaultDatabase& db, int32_t recordId) { return FoundById(db.SharedTable(IDTABLESOHEAD), recordId); }

// Relies on 0 meaning "no such head", and searches the table picked by salesType and posted,
// whereas the overload by record id looks only in IDTABLESOHEAD.
bool SOHeadExists(TzvDefaultDatabase& db, int32_t salesType, int32_t invoice, bool posted) {
  return SOHeadRecordId(db, salesType, invoice, posted) != 0;
}

// Goes through LookupExists rather than FoundById because a miss may have to raise with a caption.
bool SOPostedHeadExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLESOPOSTEDHEAD), 0, recordId, raiseIfNot, kPostedHead);
}

bool SOPostedLineExists(TzvDefaultDatabase& db, int32_t headId, int32_t seqNo) {
  TzvTable& t = db.SharedTable(IDTABLESOPOSTEDLINE);
  // Index 0 of this table takes head id and sequence number together, so FoundById does not fit
  // here.
  t.SetIndexNumber(0);
  return t.Findkey({Variant(headId), Variant(seqNo)});
}

bool SOJournalHeadExists(TzvDefaultDatabase& db, int32_t recordId) {
  return FoundById(db.SharedTable(IDTABLESOJOURNALHEAD), recordId);
}

// Returns the head's RecordId, or 0 when there is none. The id belongs to the table chosen from
// salesType and posted, so a caller must keep those two values to know where to look it up.
int32_t SOHeadRecordId(TzvDefaultDatabase& db, int32_t salesType, int32_t invoice, bool posted) {
  // Posted sales orders have their own table and other posted types share the BQ one; among
  // unposted heads only distribution is kept apart. A posted distribution head is thus sought in
  // IDTABLESOPOSTEDHEADBQ.
  const int32_t tableId = posted ? (salesType == _cbSOSalesOrder ? IDTABLESOPOSTEDHEAD : IDTABLESOPOSTEDHEADBQ)
                                 : (salesType == _cbSODistribution ? IDTABLESOHEADDB : IDTABLESOHEAD);
  TzvTable& t = db.SharedTable(tableId);
  t.SetIndexNumber(2);
  t.FindNearest({Variant(salesType), Variant(invoice)}, false);
  // A nearest seek can stop on a neighbour: asking for invoice 120 when only 119 and 121 exist may
  // land on 121. Both key fields are therefore compared, after Eof has ruled out having no record
  // to read.
  if (t.Eof() || t.FieldByNameZv("SalesType")->AsInteger() != salesType ||
      t.FieldByNameZv("InvoiceNumber")->AsInteger() != invoice)
    return 0;
  return t.FieldByNameZv("RecordId")->AsInteger();
}

bool SalesPersonForEmployeeExists(TzvDefaultDatabase& db, const std::string& employeeNumber, bool raiseIfNot) {
  // Index 2 finds the sales person by employee number.
  return LookupExists(db.SharedTable(IDTABLEGESALESPERSONS), 2, employeeNumber, raiseIfNot, kSalesPersonOfEmployee);
}

bool RcMachineExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLERECMMACHINE), 1, number, raiseIfNot, kMachine);
}

bool BatchNumberExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLERECMBATCHHEAD), 1, number, raiseIfNot, kSalesLookupsBatch);
}

bool ItemCode2SortCodeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLERECMINITEMLINK), 1, number, raiseIfNot, kItemSortLink);
}

bool SOVehicleExists(TzvDefaultDatabase& db, const std::string& vehicleNumber) {
  // Raising is fixed to false, so the empty caption is never shown; a caller that wants an error
  // must raise it itself.
  return LookupExists(db.SharedTable(IDTABLESOVEHICLE), 2, vehicleNumber, false, kSalesLookupsQuiet);
}

bool SOVehicleInspectionCodeExists(TzvDefaultDatabase& db, const std::string& code) {
  return LookupExists(db.SharedTable(IDTABLESOVEHICLEINSPECTIONCODE), 2, code, false, kSalesLookupsQuiet);
}

std::string SOVehicleDescription(TzvDefaultDatabase& db, const std::string& vehicleNumber) {
  return LookupText(SOVehicleExists(db, vehicleNumber), db.SharedTable(IDTABLESOVEHICLE), "VehicleType");
}

std::string SOVehicleInspectionCodeDescription(TzvDefaultDatabase& db, const std::string& code) {
  return LookupText(SOVehicleInspectionCodeExists(db, code), db.SharedTable(IDTABLESOVEHICLEINSPECTIONCODE),
                    "Description");
}

// Joins name and file path with a fixed separator, which stays in the text even if either field is
// empty.
std::string RcMachineName(TzvDefaultDatabase& db, const std::string& number) {
  if (!RcMachineExists(db, number, false)) return {};
  TzvTable& t = db.SharedTable(IDTABLERECMMACHINE);
  return t.FieldByNameZv("Name")->AsString() + "  -  " + t.FieldByNameZv("FilePath")->AsString();
}

// Builds a one-line summary of a batch: an optional status followed by the counts. All fields come
// from the record the exists call has just found, so no other seek on this table may come in
// between.
std::string BatchNumberInfo(TzvDefaultDatabase& db, const std::string& number) {
  if (!BatchNumberExists(db, number, false)) return {};
  TzvTable& t = db.SharedTable(IDTABLERECMBATCHHEAD);
  auto count = [&t](const char* name) { return t.FieldByNameZv(name)->AsInteger(); };
  // Adds two neighbouring deposit code counters, first and first + 1. With RcDepositCode3 = 10 and
  // RcDepositCode4 = 5, pair(3) gives "15".
  auto pair = [&](int first) {
    return std::to_string(count(("RcDepositCode" + std::to_string(first)).c_str()) +
                          count(("RcDepositCode" + std::to_string(first + 1)).c_str()));
  };
  std::string status;
  // A pay date takes precedence: a batch both paid and posted shows only the paid mark, and one
  // with neither gets no status.
  if (t.FieldByNameZv("PayDate")->AsInteger() != 0)
    status = zvFormatString(" --> GREITT <-- ", {}, 3021639);
  else if (t.FieldByNameZv("PostedToZv")->AsInteger() != 0)
    status = zvFormatString(" -> FLUTT <- ", {}, 3021640);
  // The values fill the %s places strictly by position, so the list must keep the order of the
  // labels; pairs 1, 3 and 5 cover codes 1 to 6 without overlap, and code 0 is shown alone.
  return status + zvFormatString(" Plast: %s Ál: %s Gler: %s No deposit: %s     Óþekkt strikamerki: %s     "
                                 "Skemmdar umbúðir: %s    Samtals: %s",
                                 {pair(1), pair(3), pair(5), std::to_string(count("RcDepositCode0")),
                                  std::to_string(count("RcNotAccepted")), std::to_string(count("RcNotReadable")),
                                  std::to_string(count("RcTotal"))},
                                 3021641);
}

}  // namespace zv
