// Keys and defaults of the numbered settings. A setting constant names a number setting and,
// independently, a string setting; each has the key under which its row is stored (at most 40
// characters) and the value it has while no row exists. Lookups never fail: a constant without a
// setting answers the empty text or 0.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zv {

// Settings read by several modules, each named once here by its stored key. A module that alone
// reads a setting names it in its own header.
namespace setting {

// Number settings (GetGeCtrlNumber).
inline constexpr int32_t kGeDim1 = 2;                                  // "GE-DIM1"
inline constexpr int32_t kGeCurrency = 5;                              // "GE-CURRENCY"
inline constexpr int32_t kInInventoryPriceSelection = 9;               // "IN-INVENTORYPRICESELECTION"
inline constexpr int32_t kInWarehouses = 10;                           // "IN-WAREHOUSES"
inline constexpr int32_t kSoSalesOrdersPosting = 11;                   // "SO-SALESORDERSPOSTING"
inline constexpr int32_t kSoUseRetailUnit = 13;                        // "SO-USERETAILUNIT"
inline constexpr int32_t kPjJobNotStarted = 21;                        // "PJ-JOBNOTSTARTED"
inline constexpr int32_t kPjJobFinished = 22;                          // "PJ-JOBFINISHED"
inline constexpr int32_t kApIrReference = 27;                          // "AP-IRREFERENCE"
inline constexpr int32_t kInSkipWarningOnNegativeItem = 50;            // "IN-SKIPWARNINGONNEGATIVEITEM"
inline constexpr int32_t kApApprovedByCount = 74;                      // "AP-APPROVEDBYCOUNT"
inline constexpr int32_t kGeUseCompanyCurrencyTables = 83;             // "GE-USECOMPANYCURRENCYTABLES"
inline constexpr int32_t kPjUseGlBooking = 149;                        // "PJ-USEGLBOOKING"
inline constexpr int32_t kInUseIsbnAs = 158;                           // "IN-USEISBN-AS"
inline constexpr int32_t kGlSveitBehaviourActiveInCompany = 16400;     // "GL-SVEITBEHAVIOURACTIVEINCOMPANY"
inline constexpr int32_t kGlSveitMultiCustLedgerCodes = 16408;         // "GL-SVEITMULTICUSTLEDGERCODES"
inline constexpr int32_t kArBssFinanceCharge = 16642;                  // "AR-BSSFINANCECHARGE"
inline constexpr int32_t kArBssDueDateNotOnBankHolidays = 16651;       // "AR-BSSDUEDATENOTONBANKHOLIDAYS"
inline constexpr int32_t kGlTpMixedBusiness = 16657;                   // "GL-TPMIXEDBUISNESS"
inline constexpr int32_t kSoBatchUseDimensions = 16675;                // "SO-BATCHUSEDIMENSIONS"
inline constexpr int32_t kSoOnlineUseDimensions = 16676;               // "SO-ONLINEUSEDIMENSIONS"
inline constexpr int32_t kPoDeliveredQuantityZeroOnPoOrder = 17436;    // "PO-DELIVEREDQUANTITYZEROONPOORDER"
inline constexpr int32_t kPjUseExtraInfo = 17504;                      // "PJ-PJUSEEXTRAINFO"
inline constexpr int32_t kSoHotelStayFeeInclInForeignPrice = 20482;    // "SO-HOTELSTAYFEEINCLINFOREIGNPRICE"
inline constexpr int32_t kArBssSecondFinanceCharge = 20597;            // "AR-BSSSECONDFINANCECHARGE"
inline constexpr int32_t kArBssSecondFinanceChargeDayCount = 20598;    // "AR-BSSSECONDFINANCECHARGEDAYCOUNT"
inline constexpr int32_t kOrSubscriptionBuildType = 20610;             // "OR-SUBSCRIPTIONBUILDTYPE"
inline constexpr int32_t kDebugMode = 24613;                           // "VORPEXDEBUGMODE"
inline constexpr int32_t kInBatchUseOnlyInPurchasingGoods = 24645;     // "IN-BATCHUSEONLYINPURCHASEINGGOODS"
inline constexpr int32_t kInBatchWhenCountingSkipBatch = 24654;        // "IN-BATCHWHENCOUNTINGSKIPBATCH"
inline constexpr int32_t kOrCreateMembersFromJournalInactive = 24733;  // "OR-CREATEMEMBERSFROMJOURNALINACTIVE"
inline constexpr int32_t kUseFundApplicationNumber = 24768;            // "USEFUNDAPPLICATIONNUMBER"
inline constexpr int32_t kInUseBatchInCompany = 24805;                 // "IN-USEBATCHINCOMPANY"
inline constexpr int32_t kUseRoundingRule23 = 24852;                   // "USEROUNDINGRULE23"
inline constexpr int32_t kInQuantityDecimals = 24912;                  // "INQUANTITYDECIMALS"
inline constexpr int32_t kInSoOnlineWarningIfDimMissing = 24921;       // "IN-SOONLINEWARNINGIFDIMMISSING"
inline constexpr int32_t kPrExtraJobsVisible = 24964;                  // "PR-EXTRAJOBSVISIBLE"
inline constexpr int32_t kPrMultiFishingKaupskrarVisible = 24965;      // "PR-MULTIFISHINGKAUPSKRARVISIBLE"
inline constexpr int32_t kSoZvPosMemoUniqueId = 25088;                 // "SO-ZVPOSMEMOUNIQUEID"
inline constexpr int32_t kUseUblTransfer = 25732;                      // "USEUBLTRANSFER"
inline constexpr int32_t kInItemExtraFee = 25736;                      // "INITEMEXTRAFEE"
inline constexpr int32_t kInItemAlcoholFee = 25737;                    // "INITEMALCOHOLFEE"
inline constexpr int32_t kInItemUnitCodes = 25738;                     // "INITEMUNITCODES"
inline constexpr int32_t kInPlating = 25743;                           // "INPLATING"
inline constexpr int32_t kArCustInWhLocations = 25755;                 // "ARCUSTINWHLOCATIONS"
inline constexpr int32_t kInQualityControl = 25765;                    // "INQUALITYCONTROL"
inline constexpr int32_t kEmUseBookingIndex = 25773;                   // "EM-USEBOOKINGINDEX"

// String settings (GetGeCtrlString); their numbers are apart from the number settings'.
inline constexpr int32_t kApIrInvoiceText = 3;                         // "AP-IRINVOICETEXT"
inline constexpr int32_t kGeDefaultPicturePath = 27;                   // "GE-DEFAULTPICTUREPATH"
inline constexpr int32_t kGeCompanyCurrencyCode = 35;                  // "GE-COMPANYCURRENCYCODE"
inline constexpr int32_t kArBankServiceSystemBankNumber = 16641;       // "AR-BANKSERVICESYSTEMBANKNUMBER"
inline constexpr int32_t kEdiEanNumber = 16784;                        // "EDI-EANNUMBER"
inline constexpr int32_t kPjExtraInfo1 = 18001;                        // "PJEXTRAINFO1"
inline constexpr int32_t kSyncArCustCompanies = 20634;                 // "SYNCARCUSTCOMPANYS"
inline constexpr int32_t kOrMembershipCompanyGroup = 24728;            // "OR-MEMBERSHIPCOMPANYGROUP"
inline constexpr int32_t kEmDefaultCourseSalesPersonNumber = 24925;    // "EM-DEFAULTCOURSESALESPERSONNUMBER"

}  // namespace setting

// The stored key of the number setting `constant`; "" when it names no number setting.
// Reentrant, any thread.
std::string GetControlNumberKey(int32_t constant);
// The counter kept under the number setting `constant` named in words ("Einkvæm númer
// minnisblaða"), for what a user reads; "Teljari fyrirtækisins" for a setting no counter words
// are listed for.
std::string GetControlNumberCounterWords(int32_t constant);

// The value of the number setting `constant` while it has no row; 0 for any constant not listed.
// The next-memo-id setting (25088) is computed by the hook below from the company's memo table:
// what the hook throws reaches the caller, and without a hook it throws `Exception`, since any
// number made up here could hand out a memo id that is already taken.
int32_t GetControlNumberKeyDefaultValue(int32_t constant);

// Answers the memo unique id that follows the highest one stored in the default database's memo
// table (1 when it holds none). The database facade installs it at start-up.
using MemoUniqueIdDefaultHook = std::function<int32_t()>;

// Installs (or, with an empty function, removes) the hook. Call it at start-up before other
// threads read settings: the hook is read without a lock.
void SetMemoUniqueIdDefaultHook(MemoUniqueIdDefaultHook hook);

// The stored key of the string setting `constant`; "" when it names no string setting.
std::string GetControlStringKey(int32_t constant);

// The default text of the string setting `constant`: a fixed text, a caption formatted under its
// text number, a font description or a service address; "" for every constant not listed.
std::string GetControlStringText(int32_t constant);

// Returns when `constant` names exactly one kind of setting (number or string); throws
// `Exception` with the user's message when it names both or neither.
void CheckControlKeyValid(int32_t constant);

}  // namespace zv
