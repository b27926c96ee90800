// The general module's ports: what its tables need of the modules ranked above it, which fill the
// slots at their start-up (<module>_ports_for_ge); an unfilled slot raises "not built yet".
//
// The registers of higher modules that the general module's tables name by type or kind: each
// module adds the rows of its own registers at its start-up, this module adds its own with the
// Install functions below. A type no module added finds no register.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lookups/lookup_family.h"
#include "tables/base/higher_modules.h"

namespace zv {

class GeAccountPeriodObject;
class TCRMPerson;
class TzvDatabase;
class TzvDefaultDatabase;
class TzvTable;
struct TCrmItem;
struct TzvLookupListEntry;

// The register of a budget line's break-on type (1 to 8): its table (index 1 is the key), the
// field its name is read from and the caption of a key not found.
struct TGeBudgetBreakOnRegister {
  int32_t Type;
  int32_t TableId;
  const char* NameField;
  TzvLookupCaption Caption;
};
extern constinit THigherRows<TGeBudgetBreakOnRegister> gGeBudgetBreakOnRegisters;
void InstallBudgetBreakOnRows();

// The register an activity link of a type (1 to 8) points at: its table, its key on the number and
// the refusal when the number is missing.
struct TGeActivityLinkRegister {
  int32_t Type;
  int32_t TableId;
  int32_t NumberKey;
  const char* Missing;
  int32_t MissingText;
};
extern constinit THigherRows<TGeActivityLinkRegister> gGeActivityLinkRegisters;
void InstallActivityLinkRows();

// The table id a person column reports for a link kind (the lookup's view).
struct TGePersonKindRegister {
  int32_t Kind;
  int32_t TableId;
};
extern constinit THigherRows<TGePersonKindRegister> gGePersonKindRegisters;
void InstallPersonKindRows();

// The sales person a customer names and the purchase person a vendor names ('' for a party that is
// not registered); the receivables and payables fill them.
extern THookSlot<std::string(TzvDefaultDatabase&, const std::string&)> gGeCustomerSalesPerson;
extern THookSlot<std::string(TzvDefaultDatabase&, const std::string&)> gGeVendorPurchasePerson;

// A customer's or vendor's name, number as shown and address lines, as the forms that copy a party
// show them.
struct TGeParty {
  std::string Name, ShownNumber, Address1, Address2, Address3, Address4;
};
// The customer (receivables) or vendor (payables) of the number; false and an empty party for none.
extern THookSlot<bool(TzvDefaultDatabase&, const std::string&, TGeParty&)> gGeCustomerParty;
extern THookSlot<bool(TzvDefaultDatabase&, const std::string&, TGeParty&)> gGeVendorParty;

// The customer of a record id as the action log shows it; false for none. The receivables fill it.
struct TGeCustomerOfRecord {
  std::string Name, SSNumber, Group;
  bool Dead = false;
};
extern THookSlot<bool(TzvDefaultDatabase&, int32_t, TGeCustomerOfRecord&)> gGeCustomerOfRecord;

// The tables whose records keep their pictures in a folder of their own (the stock's items): the
// setting that names the base folder (the default picture folder when empty) and the record's
// sub-folder ('' for none). The stock adds its row.
struct TGeOwnPictureFolder {
  int32_t TableId;
  int32_t BaseFolderSetting;
  std::string (*SubFolder)(TzvDefaultDatabase& db, int32_t recordId);
};
extern constinit THigherRows<TGeOwnPictureFolder> gGeOwnPictureFolders;
// The picture sub-folder of the item of the code ('' for none or no item); the stock fills it.
extern THookSlot<std::string(TzvDefaultDatabase&, const std::string&)> gGeItemPictureSubFolder;

// What a request takes of its job: the dimensions, whether a phase is required and whether the job
// is finished; false for no job. The projects fill it, and whether project transactions name the
// request.
struct TGeRequestJob {
  std::string Dim1, Dim2, Dim3;
  bool PhaseRequired = false;
  bool Finished = false;
};
extern THookSlot<bool(TzvDefaultDatabase&, const std::string&, TGeRequestJob&)> gGeRequestJob;
extern THookSlot<bool(TzvDefaultDatabase&, const std::string&)> gGeRequestHasProjectRows;

// Whether ledger transactions carry the accounting period, and whether account balances are kept
// for the department; the ledger fills them.
extern THookSlot<bool(TzvDefaultDatabase&, int32_t)> gGeLedgerHasPeriodRows;
extern THookSlot<bool(TzvDefaultDatabase&, const std::string&)> gGeDepartmentHasBalances;

// The course types as a pick list (description and record id); the events fill it.
extern THookSlot<void(TzvDefaultDatabase&, std::vector<TzvLookupListEntry>&)> gGeCourseList;

// The payroll records a payment batch line pays, by record id, written back through a table the
// line keeps between calls (opened on the database when empty): the bank record takes the line's
// bank details and amount or goes with the line, the deduction is open again when its line goes.
// The payroll fills them.
struct TGeBankPayment {
  std::string SSNumber, BankCode, BankAccGroup, BankAccount;
  double Amount = 0;
};
extern THookSlot<void(TzvDatabase*, std::unique_ptr<TzvTable>&, int32_t, const TGeBankPayment&)>
    gGePaidBankRecordChanged;
extern THookSlot<void(TzvDatabase*, std::unique_ptr<TzvTable>&, int32_t)> gGePaidBankRecordDeleted;
extern THookSlot<void(TzvDatabase*, std::unique_ptr<TzvTable>&, int32_t)> gGePaidDeductionReopened;

// Sets whether the member fee of the record id is disabled, through a table the caller keeps
// between calls (opened on the database when empty); the membership fills it.
extern THookSlot<void(TzvDatabase*, std::unique_ptr<TzvTable>&, int32_t, bool)> gGeMemberFeeDisabled;

// ---- The person view

// A register that shows the persons of one link kind. The module that keeps it adds its row at
// start-up (tables/modules.h); this module adds its employees and persons. Find puts the register
// table, opened by the view on the host's database, on the person of the number (owner: the record
// that kinds kept per owner belong to); refresh: position anew even when the table stands on the
// number. Show writes the found person into the view's columns. Kinds shown through the customer
// file's cache (customers and members) have no Show. A kind no module added finds nobody.
struct TGePersonRegister {
  int32_t Kind;
  int32_t TableId;
  bool (*Find)(TzvTable& table, int32_t kind, const std::string& number, const std::string& owner, bool refresh);
  void (*Show)(TzvTable& table, const std::string& number, TCRMPerson& view);
};
extern constinit THigherRows<TGePersonRegister> gGePersonRegisters;
void InstallPersonRegisterRows();

// The customer file as the view reads customers and members; the receivables fill them. The
// customer the table stands on as an item (its birth columns from its identity number).
extern THookSlot<void(TzvTable& customers, TCrmItem& item)> gGePersonCustomerItem;
// Makes the member-only record the table stands on a customer-and-member.
extern THookSlot<void(TzvTable& customers)> gGePersonMemberBecomesCustomer;
// For a member or customer-and-member: the ISAT number of the employer's record (the table is left
// on it).
extern THookSlot<void(TzvTable& customers, const std::string& employer, TCrmItem& item)> gGePersonEmployerIsat;
// The attribute texts ("[A:x, y] [B:z]", and with lookups the looked-up values) of the person of
// the kind and number, read through the view's register tables.
extern THookSlot<void(TCRMPerson& view, int32_t kind, const std::string& number, bool withLookups, TCrmItem& item)>
    gGePersonAttributes;
// The membership number and first counted membership day of the member; the membership fills it.
extern THookSlot<void(TCRMPerson& view, const std::string& number, TCrmItem& item)> gGePersonMembership;

// ---- Employees

// A table whose rows keep an employee from being deleted: its id, the index ranged on and whether
// the key is the employee's file-link key (table id and RecordId) instead of his number. Order is
// its place in the check, as the first table found names the refusal.
struct TGeEmployeeDeleteGuard {
  int Order;
  int32_t TableId;
  int Index;
  bool FileLinkKey;
};
// A table whose rows go with the employee, deleted in Order; by his RecordId where stated.
struct TGeEmployeeDeleteCascade {
  int Order;
  int32_t TableId;
  int Index;
  bool ByRecordId;
};
// The rows of both, added by each module that holds employees at its start-up (this module adds
// its own with InstallEmployeeDeleteRows).
extern constinit THigherRows<TGeEmployeeDeleteGuard> gGeEmployeeDeleteGuards;
extern constinit THigherRows<TGeEmployeeDeleteCascade> gGeEmployeeDeleteCascade;
void InstallEmployeeDeleteRows();

// ---- Accounting periods

// Payroll's part in a new period, called with the new period's defaults once the company's
// payroll set-up is finished; payroll's start-up fills it.
extern THookSlot<void(TzvDefaultDatabase&, GeAccountPeriodObject&)> gCreatePayrollYear;

// ---- Received e-documents

// The document made from the received message (its record id), named for a refusal; empty when
// none names it. Filled by the received e-documents, which know the documents they make.
extern THookSlot<std::string(TzvDefaultDatabase&, int32_t)> gGeUBLMessageDocument;

}  // namespace zv
