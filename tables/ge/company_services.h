// The open company's own record (GECOMP) as a record object, any company's record, the member
// association of a company, and who stands behind a new document: the employee the logged-on
// user is, his identity number and dimensions, and the salesperson and purchase person that a
// new sale or purchase takes. All read through the facade's shared objects and leave them on the
// rows they found.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include "vocabulary/combo_types_0001_0099.h"  // TComboBox_DimensionType

namespace zv {

class TzvDefaultDatabase;
class GeCompanyObject;
struct GeCompanyRec;

// The record object of the open company's own record, the shared object standing on it (no
// seek while its file is unchanged and it already stands there). Raises the not-exists text
// for "Fyrirtæki" when the company has no record. Callers keep nothing of it.
GeCompanyObject& CurrentGeCompanyObject(TzvDefaultDatabase& db);
// Any company's own record: zeroed, then filled with the record's fixed part when the register
// holds the company and its folder has the record (answers whether it did). Uses a further
// database for that company, freed again however this ends.
bool CompanyRecord(TzvDefaultDatabase& db, const std::string& number, GeCompanyRec& record);

// The open company's name, addresses, post code, place (the post code's place name, not the
// record's own City), phone, identity and VAT numbers, e-mail and web address.
struct TCompanyRecord {
  std::string Name, Address1, Address2, Address3, Address4, ZipCode, City, Phone, SSNumber,
      VSKNumber, Email, URL;
};
TCompanyRecord CompanyRecordData(TzvDefaultDatabase& db);

// The ImportReference of the company in the consolidation list; empty when the pair is not listed.
// No seek while the shared object stands on that very pair (compared exactly).
std::string GetGEConsolidationCompanyReference(TzvDefaultDatabase& db, const std::string& listNumber,
                                               const std::string& companyNumber);

// The member associations (SYSTEM register) of companies: the company of a member association,
// the member association of a company (membershipCompany left as it was when none), its labour
// union number (0 when none), and a further database, opened, for the company of a member
// association (none when either is missing; the caller owns it).
std::string MembershipCompanyCompanyID(TzvDefaultDatabase& db, const std::string& membCompNumber);
bool MembershipCompanyExistsForCompany(TzvDefaultDatabase& db, const std::string& companyId,
                                       std::string& membershipCompany);
std::string GetMembershipCompanyForCompany(TzvDefaultDatabase& db, const std::string& companyId);
int32_t MembershipCompanyLabourUnionNumber(TzvDefaultDatabase& db, const std::string& companyId);
int32_t MembershipCompanyLabourUnionNumberByNumber(TzvDefaultDatabase& db, const std::string& number);
std::unique_ptr<TzvDefaultDatabase> GetDatabaseForMembershipCompany(TzvDefaultDatabase& db,
                                                                    const std::string& membCompNumber);

// The user's employee number (the logged-on user when empty); no seek when the Users object
// already stands on that user. Empty for a user without a row.
std::string Employee(TzvDefaultDatabase& db, const std::string& userId);
// That employee's identity number; empty when the user has no employee or the employee is missing.
std::string EmployeeSSNumber(TzvDefaultDatabase& db, const std::string& userId);
// The employee's dimension of the kind (1, 2 or 3) when the company uses it; empty otherwise.
std::string EmployeeDim(TzvDefaultDatabase& db, TComboBox_DimensionType dimType, const std::string& userId);
// The employee's Dim1 whether or not the company uses dimension 1; empty when missing.
std::string EmployeeDim1(TzvDefaultDatabase& db, const std::string& number);

// The salesperson whose employee is the number (the logged-on user's employee when empty). The
// answer for the last employee asked is remembered on the database until the salesperson table
// changes; no table is read for the same employee again.
std::string SalesPersonsNumber(TzvDefaultDatabase& db, const std::string& employee);
// The salesperson of a new sale: the logged-on user's, unless setting 24589 puts the customer's
// first; when none, the customer's own salesperson.
std::string SalesPerson(TzvDefaultDatabase& db, const std::string& customer);
// The purchase person whose employee is the number (an empty number is sought as it is).
std::string PurchasePersonNumber(TzvDefaultDatabase& db, const std::string& employee);
// The purchase person of a new purchase: the logged-on user's (UserPurchasePersonNumber), else
// the vendor's own.
std::string PurchasePerson(TzvDefaultDatabase& db, const std::string& vendor);
// The employee of that number as a new value object filled from his record, or none when there
// is no such employee. The caller owns it.
class GeEmployeeValueObject;
std::unique_ptr<GeEmployeeValueObject> GetEmployee(TzvDefaultDatabase& db, const std::string& number);

// The receipt set-up of a cash register. This system keeps no register set-up: the record is
// always empty (texts empty, numbers 0, flags false).
struct TSlipSetupRecord {
  bool CenterAlignHeaderOnSlip = false;
  std::string ClaimNoteFootnote, SlipFootNote, SlipFootNote1, SlipFootNote2, SlipFootNote3, DryCleanFootNote1,
      DryCleanFootNote2, DryCleanFootNote3, CashPayCustomer;
  int32_t QuantityDecimals = 0, AmountDecimals = 0, InvoicePrintType = 0;
  bool PrintBarcodeForCustomerNo = false, BenefitCardLicensed = false, PrintLogoOnSlip = false,
       PrintBarcodeForInvoiceLine = false, PrintItemCodeOnSlip = false, SalesmanItemGroupBreakdown = false,
       ShowClaimNoteUsageOnClosing = false, ShowGiftcardUsageOnClosing = false,
       ShowItemGroupsOnClosingReport = false, SalesmanEventBreakdown = false, DoNotPrintCompanyNameOnSlip = false,
       ShowOpenSalesOnClosingReport = false, ShowItemsOnClosingReport = false, BOMEnlargeItemReceiverName = false,
       GiftCertificatesExpire = false;
  int32_t GiftCertValidForDays = 0;
  bool ShowBruttoAmountOnInvoiceLines = false, HideLoyaltyCardBalance = false, ShowTransferredOnClosingReport = false;
  int32_t TransferredSalesGroupedBy = 0;
  bool PrintQtyBeforeDescrOnBOM = false;
  int32_t BOMPrinterUpperMargin = 0;
  bool UseQMaticQueueWebService = false, ShowSalesPersonSaleOnClosing = false, PrintInvoiceLineTextOnSlip = false,
       PrintBarcodeForOrderNumber = false, CardReceiptOnTillReceipt = false;
};
TSlipSetupRecord SlipSetupRecordData(TzvDefaultDatabase& db);

// The salesperson of the logged-on user's employee (an empty employee is sought as it is, as the
// lookups above do), and his purchase person (empty for a user without an employee).
std::string UserSalesPersonNumber(TzvDefaultDatabase& db);
std::string UserPurchasePersonNumber(TzvDefaultDatabase& db);
// The logged-on user's default invoice date in the open company (a packed date); 0 without one,
// or today's date when returnMachineDateIfNull.
uint32_t UserInvoiceDate(TzvDefaultDatabase& db, bool returnMachineDateIfNull);

}  // namespace zv
