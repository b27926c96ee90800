/*
 * Defines the slots through which the general module's tables call upward into payroll, the
 * ledger, the receivables and other higher modules without including their code. A THookSlot takes
 * one function of the stated signature, while a THigherRows gathers rows that several modules may
 * add. The text given to each tells what the slot supplies, and no function or row is set here.
 * Module start-up therefore has to come before table code that goes through a slot.
 */
#include "tables/ge/ge_ports.h"

#include "lookups/lookup_family.h"

namespace zv {

ZV_PORT_SLOT THookSlot<void(TzvDatabase*, std::unique_ptr<TzvTable>&, int32_t, const TGeBankPayment&)>
    gGePaidBankRecordChanged{"Payroll bank records of a payment batch"};
// Its signature equals that of the deduction slot and its text that of the change slot, so filling
// the wrong one would still compile, and the text alone does not tell the two bank record slots
// apart.
ZV_PORT_SLOT THookSlot<void(TzvDatabase*, std::unique_ptr<TzvTable>&, int32_t)> gGePaidBankRecordDeleted{
    "Payroll bank records of a payment batch"};
ZV_PORT_SLOT THookSlot<void(TzvDatabase*, std::unique_ptr<TzvTable>&, int32_t)> gGePaidDeductionReopened{
    "Payroll deductions of a payment batch"};

ZV_PORT_SLOT THookSlot<void(TzvDatabase*, std::unique_ptr<TzvTable>&, int32_t, bool)> gGeMemberFeeDisabled{
    "The member fee of a subscription"};

// The header declares the row lists constinit, so they need no run-time initialization and rows
// can be added whatever the order in which source files are initialized.
ZV_PORT_SLOT THigherRows<TGeActivityLinkRegister> gGeActivityLinkRegisters{"The registers of activity link types"};

ZV_PORT_SLOT THigherRows<TGeOwnPictureFolder> gGeOwnPictureFolders{"The tables with picture folders of their own"};
ZV_PORT_SLOT THookSlot<std::string(TzvDefaultDatabase&, const std::string&)> gGeItemPictureSubFolder{
    "An item's picture folder"};

ZV_PORT_SLOT THigherRows<TGeBudgetBreakOnRegister> gGeBudgetBreakOnRegisters{"The registers of budget break-on types"};

ZV_PORT_SLOT THookSlot<bool(TzvDefaultDatabase&, int32_t)> gGeLedgerHasPeriodRows{"The ledger transactions of a period"};
ZV_PORT_SLOT THookSlot<void(TzvDefaultDatabase&, GeAccountPeriodObject&)> gCreatePayrollYear{"CreatePayrollYear"};

ZV_PORT_SLOT THookSlot<void(TzvDefaultDatabase&, std::vector<TzvLookupListEntry>&)> gGeCourseList{"The course types"};

ZV_PORT_SLOT THookSlot<std::string(TzvDefaultDatabase&, int32_t)> gGeUBLMessageDocument{
    "The document a received message became"};

ZV_PORT_SLOT THookSlot<bool(TzvDefaultDatabase&, const std::string&)> gGeDepartmentHasBalances{
    "The ledger balances of a department"};

ZV_PORT_SLOT THigherRows<TGePersonKindRegister> gGePersonKindRegisters{"The registers of person kinds"};
ZV_PORT_SLOT THigherRows<TGePersonRegister> gGePersonRegisters{"The person registers of the higher modules"};
// The functions of this and the following person slots return nothing; what they find or change
// reaches the caller through the item or table passed in.
ZV_PORT_SLOT THookSlot<void(TzvTable&, TCrmItem&)> gGePersonCustomerItem{"A customer's person columns"};
ZV_PORT_SLOT THookSlot<void(TzvTable&)> gGePersonMemberBecomesCustomer{"A member made a customer"};
ZV_PORT_SLOT THookSlot<void(TzvTable&, const std::string&, TCrmItem&)> gGePersonEmployerIsat{
    "A member's employer's ISAT number"};
ZV_PORT_SLOT THookSlot<void(TCRMPerson&, int32_t, const std::string&, bool, TCrmItem&)> gGePersonAttributes{
    "A person's attribute texts"};
ZV_PORT_SLOT THookSlot<void(TCRMPerson&, const std::string&, TCrmItem&)> gGePersonMembership{
    "A member's membership periods"};

ZV_PORT_SLOT THookSlot<std::string(TzvDefaultDatabase&, const std::string&)> gGeCustomerSalesPerson{
    "The sales person of a customer"};
ZV_PORT_SLOT THookSlot<std::string(TzvDefaultDatabase&, const std::string&)> gGeVendorPurchasePerson{
    "The purchase person of a vendor"};

ZV_PORT_SLOT THookSlot<bool(TzvDefaultDatabase&, const std::string&, TGeParty&)> gGeCustomerParty{
    "A customer's name and address"};
ZV_PORT_SLOT THookSlot<bool(TzvDefaultDatabase&, const std::string&, TGeParty&)> gGeVendorParty{
    "A vendor's name and address"};
ZV_PORT_SLOT THookSlot<bool(TzvDefaultDatabase&, const std::string&, TGeRequestJob&)> gGeRequestJob{
    "The job of a request"};
ZV_PORT_SLOT THookSlot<bool(TzvDefaultDatabase&, const std::string&)> gGeRequestHasProjectRows{
    "Project transactions of a request"};

// The bool is needed beside the struct, as a found customer with empty fields would otherwise look
// the same as none.
ZV_PORT_SLOT THookSlot<bool(TzvDefaultDatabase&, int32_t, TGeCustomerOfRecord&)> gGeCustomerOfRecord{
    "The customer of an action log row"};

ZV_PORT_SLOT THigherRows<TGeEmployeeDeleteGuard> gGeEmployeeDeleteGuards{"The tables that keep an employee"};
ZV_PORT_SLOT THigherRows<TGeEmployeeDeleteCascade> gGeEmployeeDeleteCascade{"The tables deleted with an employee"};

}  // namespace zv
