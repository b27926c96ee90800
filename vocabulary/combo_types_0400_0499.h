// Generated from the enumeration tables; edit the tables, not this file by hand.
#pragma once

// Enumerated types of the enumeration keys 400 to 499: each member is the value it names.

namespace zv {

// Key 400
enum TComboBox_EskBalanceSheetType : int {
    // The three digits in each name repeat the value, so 2 is _cbESKBst002. Keep them in step when
    // a member is added, since the name gives no other clue to its meaning.
    _cbESKBst000 = 0, _cbESKBst001 = 1, _cbESKBst002 = 2, _cbESKBst003 = 3
};

// Key 401
enum TComboBox_CRMLinkType : int {
    // Values -1 to 12 name the same groups as key 360, so a value in that range keeps its meaning
    // when cast from one type to the other. 13 to 21 exist only here and have no member there. The
    // -1 for all persons rules out unsigned storage and direct indexing.
    _cbCRMLGEPersonAll = -1, _cbCRMLTProspects = 0, _cbCRMLTCustomers = 1, _cbCRMLTSupporter = 2,
    _cbCRMLTEmployees = 3, _cbCRMLTVendors = 4, _cbCRMLTWorkPlace = 5, _cbCRMLTPerson = 6,
    _cbCRMLTBeneficiary = 7, _cbCRMLTRelative = 8, _cbCRMLTWorkOrganisation = 9,
    _cbCRMLTSubscriptor = 10, _cbCRMLTMember = 11, _cbCRMLTItems = 12, _cbCRMLTCourses = 13,
    _cbCRMLTParticipants = 14, _cbCRMLTBooking = 15, _cbCRMLTProject = 16, _cbCRMLTARContacts = 17,
    _cbCRMLEMSupervisor = 18, _cbCRMLTMemberGrants = 19, _cbCRMLTMeetingMember = 20,
    _cbCRMLTJobRequest = 21
};
// Gives the key number as a value, since it cannot be obtained from the enum type. It must equal
// the key in the comment above the enum.
inline constexpr int kComboKeyCRMLinkType = 401;

// Key 402
enum TComboBox_CalendarOptions : int {
    _cbCalendarOptionsNone = 0, _cbCalendarOptionsAllDayEvent = 1
};

// Key 403
enum TComboBox_StockTransPostStatus : int {
    _cbStPostStatusNone = 0, _cbStPostStatusOnReport = 1
};

// Key 404
enum TComboBox_StockTransType : int {
    // The direction of a change is part of the type: up is 2 and down is 3. The number itself has
    // no sign, so code that sums transactions must choose the sign for each type.
    _cbStTransTypeBuy = 0, _cbStTransTypeSell = 1, _cbStTransTypeChangeUp = 2,
    _cbStTransTypeChangeDown = 3, _cbStTransTypeBeginningBalance = 4
};

// Key 405
enum TComboBox_StockTransChangeStatus : int {
    // The two digits in each name equal the value, from 00 to 15 without a gap. The names say
    // nothing more, so a table of texts for them needs 16 entries in this order.
    _cbStTransChange00 = 0, _cbStTransChange01 = 1, _cbStTransChange02 = 2, _cbStTransChange03 = 3,
    _cbStTransChange04 = 4, _cbStTransChange05 = 5, _cbStTransChange06 = 6, _cbStTransChange07 = 7,
    _cbStTransChange08 = 8, _cbStTransChange09 = 9, _cbStTransChange10 = 10,
    _cbStTransChange11 = 11, _cbStTransChange12 = 12, _cbStTransChange13 = 13,
    _cbStTransChange14 = 14, _cbStTransChange15 = 15
};

// Key 406
enum TComboBox_StockTransStockType : int {
    _cbStTransStockGeneral = 0, _cbStTransStockSpecial = 1, _cbStTransStockForeign = 2,
    _cbStTransStockTaxCommitted = 3, _cbStTransStockTaxSubTract = 4
};

// Key 407
enum TComboBox_GeTransactionTypeType : int {
    _cbTCWork = 0, _cbTCVacation = 1, _cbTCSick = 2, _cbTCSickChild = 3
};

// Key 408
enum TComboBox_WEPMessageStatusType : int {
    _cbWSTReceived = 0, _cbWSTInProcess = 1, _cbWSTPosted = 2
};

// Key 409
enum TComboBox_MemebersModuleVersion : int {
    // The stored value is one less than the version: version 2 is 1. Comparing the value with a
    // plain version number would be off by one, so use the members.
    _cbMembersModuleVersion1 = 0, _cbMembersModuleVersion2 = 1
};

// Key 410
enum TComboBox_GESlipPrintOutput : int {
    // As in keys 485 and 492, the number in the name is the value plus 1: the third form is stored
    // as 2.
    _cbGESlipPrint1 = 0, _cbGESlipPrint2 = 1, _cbGESlipPrint3 = 2
};

// Key 411
enum TComboBox_CustomerRecType : int {
    // Being both customer and member is a value of its own (1), not a combination of bits. A test
    // for members has to accept 1 and 2, and a test for customers 0 and 1.
    _cbCRTCustomer = 0, _cbCRTCustomAndMember = 1, _cbCRTMember = 2, _cbCRTBeneficiary = 3
};

// Key 412
enum TComboBox_TableName : int {
    _cbTableARCustomer = 0, _cbTableInItems = 1, _cbTableGeSalesPerson = 2
};

// Key 413
enum TComboBox_OrTransType : int {
    _cbORMemberShipPayment = 0, _cbORMemberItems = 1, _cbORMemberGrant = 2
};

// Key 414
enum TComboBox_ORMembershipType : int {
    // Zero is a full membership, and none is 2. A zero-initialised record therefore counts as a
    // full member, so the type has to be set explicitly for anyone else.
    _cbORMemberShipTypeFull = 0, _cbORMemberShipTypePart = 1, _cbORMemberShipTypeNone = 2,
    _cbORMemberShipTypeInfo = 3, _cbORMemberShipTypeDead = 4, _cbORMemberShipTypeApplication = 5
};

// Key 415
enum TComboBox_GLJournalReverseBookingType : int {
    _cbGlJournalOneOnOne = 0, _cbGlJournalOneForAll = 1
};

// Key 416
enum TComboBox_GeUKBanksType : int {
    _cbGeUK_None = 0, _cbGeUK_LloydsTSB = 1, _cbGeUK_HSBC = 2, _cbGeUK_Barclays = 3,
    _cbGeUK_NatWest = 4
};

// Key 417
enum TComboBox_PrFundSALTypeType : int {
    // Some funds have numbered variants that do not stand next to the first one: 2 pairs with 11,
    // 3 with 12, and 10 with 13 and 14. Code that treats the variants of a fund alike has to list
    // them, because no range covers them without taking in others.
    _cbPrUnknown = 0, _cbPrFelagsgjald = 1, _cbPrEndurmenntunarsjodur = 2,
    _cbPrFelagsheimilasjodur = 3, _cbPrOrlofsheimilasjodur = 4, _cbPrSjukrasjodur = 5,
    _cbPrVisindasjodur = 6, _cbPrSamflotssjodur = 7, _cbPrFjolskyldusjodur = 8,
    _cbPrStyrktarsjodur = 9, _cbPrNamsleyfasjodur = 10, _cbPrEndurmenntunarsjodur2 = 11,
    _cbPrFelagsheimilasjodur2 = 12, _cbPrNamsleyfasjodur2 = 13, _cbPrNamsleyfasjodur3 = 14,
    _cbPrEndurhaefingarsjodur = 15, _cbPrThrounarOgSimenntunarSjodur = 16,
    _cbPrStarfsThrounarSjodur = 17, _cbPrSamningasjodur = 18, _cbPrVerkfallssjodur = 19,
    _cbPrFraedslusjodur = 20, _cbPrLifeyrissjodur = 21, _cbPrSereignarsjodur = 22,
    _cbPrLifeyrisauki = 23
};
// Keep this equal to the key of the enum above; the compiler has nothing to compare it with and
// would accept a wrong number.
inline constexpr int kComboKeyPrFundSALTypeType = 417;

// Key 418
enum TComboBox_zvLogMessageType : int {
    // Compare key 305 before reusing log code: 0, 2, 3 and 4 agree, but attention is 1 here and 9
    // there, and data version changes are 5 here and 7 there. The names are kept apart by zv here
    // against zvPos there.
    _cbzvLogMessage = 0, _cbzvAttention = 1, _cbzvLogError = 2, _cbzvDataTransfer = 3,
    _cbzvSystemOperation = 4, _cbzvDataVersionChanges = 5, _cbzvDataChange = 6, _cbzvDataNew = 7,
    _cbzvServiceTask = 8, _cbzvWebServiceCommunication = 9
};

// Key 419
enum TComboBox_zvLogModule : int {
    _cbzvLogModuleGeneral = 0, _cbzvLogModuleORMembers = 1, _cbzvLogORImportFromCustmrwezen = 2,
    _cbzvLogCSVImport = 3, _cbzvLogSubscriptionToInvoice = 4, _cbzvLogNationUpdate = 5,
    _cbzvLogEMRoomChanges = 6, _cbzvLogUBLMessages = 7
};

// Key 420
enum TComboBox_ORAPLineTypeOfPayment : int {
    _cbORAPLineNormal = 0, _cbORAPLineCost = 1, _cbORAPLineAdvancePaid = 2
};

// Key 421
enum TComboBox_ORApplicationStatus : int {
    // Partly paid (4) comes before fully paid (5), as in key 364, whereas key 437 has them the
    // other way round. The values are not stages in order: not finished is 10, far above in
    // progress (0), so list the wanted states instead of testing a range.
    _cbORApInProgress = 0, _cbORApAccepted = 1, _cbORApRejected = 2, _cbORApExpired = 3,
    _cbORApPartlyPaid = 4, _cbORApFullyPaid = 5, _cbORApClosed = 6, _cbOrAPPayedToCompany = 7,
    _cbOrAPOnHold = 8, _cbOrAPInvalid = 9, _cbORAPNotFinished = 10
};

// Key 422
enum TComboBox_ORApplicationManagedBy : int {
    _cbOREmployee = 0, _cbORMeeting = 1
};

// Key 423
enum TComboBox_zvMD5Type : int {
    _cbzvMD5SAL = 0, _cbzvMD5ClaimPayment = 1
};

// Key 424
enum TComboBox_ORJournalCalculateCondition : int {
    _cbORJCUnknown = 0, _cbORJCDaytimePay = 1, _cbORJCFullPay = 2
};

// Key 425
enum TComboBox_ORJournalBookingStatus : int {
    _cbORJBNotBooked = 0, _cbORJBBooked = 1
};

// Key 426
enum TComboBox_ESKActionType : int {
    // Each action has one number, from 0 to 20 without a gap. Opposite actions are separate values
    // and not one value with a switch: log in is 1 and log out 2, read-only on is 19 and off 20.
    _cbESKAtNone = 0, _cbESKAtLoggIn = 1, _cbESKAtLoggOut = 2, _cbESKAtEnterItem = 3,
    _cbESKAtExitItem = 4, _cbESKAtSaveItem = 5, _cbESKAtCreateItem = 6, _cbESKAtDeleteItem = 7,
    _cbESKAtWritePending = 8, _cbESKAtWriteSent = 9, _cbESKAtImportFromFile = 10,
    _cbESKAtExportToFile = 11, _cbESKAtSendItem = 12, _cbESKAtViewItemSentStatus = 13,
    _cbESKAtPrintItemPrinter = 14, _cbESKAtPrintItemPDF = 15, _cbESKAtNewPassword = 16,
    _cbESKAtEmptyPassword = 17, _cbESKAtCheckItem = 18, _cbESKAtSetReadOnlyOn = 19,
    _cbESKAtSetReadOnlyOff = 20
};

// Key 427
enum TComboBox_ESKActionDetailType : int {
    // None is 0 both here and in key 426, but beyond that the numbers are unrelated: 13 is the
    // whole set here and viewing the sent status there. The two prefixes differ only by the Det.
    _cbESKAtDetNone = 0, _cbESKAtDetIdNumber = 1, _cbESKAtDetFramtalEinstaklings = 2,
    _cbESKAtDetFramtalLogadila = 3, _cbESKAtDetBlad = 4, _cbESKAtDetAssetReport = 5,
    _cbESKAtDetStock = 6, _cbESKAtDetLaunamidi = 7, _cbESKAtDetHlutafjarmidi = 8,
    _cbESKAtDetStofnsjodsmidi = 9, _cbESKAtDetHlunnindamidi = 10, _cbESKAtDetGreidslumidi = 11,
    _cbESKAtDetSamtalningsblad = 12, _cbESKAtDetWholeSet = 13, _cbESKAtDetBarnaframtal = 14,
    _cbESKAtDetSkattaArsreikningur = 15
};

// Key 428
enum TComboBox_OROrigin : int {
    _cbOROriginEmployee = 0, _cbOROriginWebService = 1, _cbOROriginRunSelection = 2
};

// Key 429
enum TComboBox_ORMemberFeeRate : int {
    _cbORMemFeeRateOneOf = 0, _cbORMemFeeRateMonthly = 1, _cbORMemFeeRateYearly = 2
};

// Key 430
enum TComboBox_GePaymentBatchStatus : int {
    // Values 0 to 3 match keys 435 and 447, but the match ends there: 4 is cancelled here, not
    // confirmed in key 435 and booked in key 447. Completed with errors (3) is separate from
    // completed (2), so an equality test for 2 leaves out batches with failed lines.
    _cbGeBSNotSent = 0, _cbGeBSInProgress = 1, _cbGeBSCompleted = 2, _cbGeBSCompletedWithErrors = 3,
    _cbGeBSCancelled = 4, _cbGeBSOnHold = 5, _cbGeBSNotConfirmed = 6, _cbGeBSBooked = 7
};
// This key belongs to the status of a whole batch; the next one, 431, belongs to the status of its
// lines.
inline constexpr int kComboKeyGePaymentBatchStatus = 430;

// Key 431
enum TComboBox_GePaymentBatchLineStatus : int {
    // A line does not use the numbers of its batch. In progress is 2 here and 1 in key 430, and
    // booked is 4 here and 7 there, so copying a batch status of 1 onto a line would mark it as an
    // error.
    _cbORPsNotPaid = 0, _cbORPsError = 1, _cbORPsInProgress = 2, _cbORPsPaid = 3, _cbORPsBooked = 4
};
// One above the batch key of 430. Mixing up the two constants compiles, as both are plain int, and
// would look up the wrong list.
inline constexpr int kComboKeyGePaymentBatchLineStatus = 431;

// Key 432
enum TComboBox_IOBSPaymentReceiptType : int {
    _cbIOBSRNone = 0, _cbIOBSRPostalMail = 1, _cbIOBSREmail = 2, _cbIOBSRSMS = 3
};

// Key 433
enum TComboBox_ORBookingCompanyType : int {
    _cbORBCTMainCompany = 0, _cbORBCTSubCompany = 1, _cbORBCTSystem = 2
};

// Key 434
enum TComboBox_IOBSDefaultInterestRule : int {
    // The steps build on each other: 0 charges no default interest, 1 the interest amount, and 2
    // that amount together with a default charge. A test for interest has to accept both 1 and 2.
    _cbIOBSNoDefaultInterest = 0, _cbIOBSDefaultInterestAmount = 1,
    _cbIOBSDefaultInterestAmountAndDefaultCharge = 2
};

// Key 435
enum TComboBox_IOBSClaimBatchStatus : int {
    // Not confirmed is 4 here and 6 in the payment batches of key 430, while 0 to 3 are the same
    // in both. Shared code may cast the first four but has to translate this one.
    _cbIOBSNotSent = 0, _cbIOBSInProgress = 1, _cbIOBSCompleted = 2, _cbIOBSCompletedWithErrors = 3,
    _cbIOBSNotConfirmed = 4
};

// Key 436
enum TComboBox_IOBSClaimPrintInfo : int {
    _cbIOBSNoInformation = 0, _cbIOBSPrint = 1, _cbIOBSDirectPaymentClaim = 2,
    _cbIOBSInternetBankingClaim = 3
};

// Key 437
enum TComboBox_IOBSClaimStatus : int {
    // Fully paid (4) comes before partly paid (5), the reverse of keys 364 and 421. Unpaid (9) and
    // the collection states (10 and 11) lie above both, so a test for 4 or more does not mean that
    // money has arrived.
    _cbIOBSCsNotSent = 0, _cbIOBSCsError = 1, _cbIOBSCsInProgress = 2, _cbIOBSCsSent = 3,
    _cbIOBSCsFullyPaid = 4, _cbIOBSCsPartlyPaid = 5, _cbIOBSCsBooked = 6, _cbIOBSCsCancelled = 7,
    _cbIOBSCsAltered = 8, _cbIOBSCsUnpaid = 9, _cbIOBSCsLegalCollection = 10,
    _cbIOBSCsSecondaryCollection = 11
};

// Key 438
enum TComboBox_IOBSPaymentType : int {
    _cbIOBSPtComplete = 0, _cbIOBSPtPartial = 1, _cbIOBSPtRefund = 2
};

// Key 439
enum TComboBox_GePaymentBatchType : int {
    // Booking center and grants appear twice: 0 and 4 without a suffix, 5 and 6 with V1. The
    // suffixed values are separate types, and a filter for all grant batches has to accept both 4
    // and 6.
    _cbPbtBookingCenter = 0, _cbPbtPayRoll = 1, _cbPbtPayRollPensionLabour = 2,
    _cbPbtAccountPayable = 3, _cbPbtGrants = 4, _cbPbtBookingCenterV1 = 5, _cbPbtGrantsV1 = 6,
    _cbPbtPrDeduction = 7, _cbPbtPayRollLeave = 8, _cbPbtPayMaternity = 9, _cbPbtPayStateTax = 10
};

// Key 440
enum TComboBox_GlJournalLineOriginCodeType : int {
    _cbPostOriginCodeGLJournal = 0, _cbPostOriginCodeAPInvoice = 1, _cbPostOriginCodeDoJournal = 2,
    _cbPostOriginCodeORMemberFee = 3, _cbPostOriginCodeClaimDrop = 4
};

// Key 441
enum TComboBox_InvoiceType : int {
    _cbInvTypeOrdinary = 0, _cbInvTypeAGiro = 1, _cbInvTypeClaim = 2
};

// Key 442
enum TComboBox_PrBankTransactionType : int {
    _cbPrBtNone = 0, _cbPrBtPayRoll = 1, _cbPrBtPensionLabour = 2
};

// Key 443
enum TComboBox_EMResourceType : int {
    _cbEMRtNone = 0, _cbEMRtEmployee = 1, _cbEMRtLocation = 2, _cbEMRtItem = 3
};

// Key 444
enum TComboBox_EMReservationStatus : int {
    _cbEMRsReserved = 0, _cbEMRsConfirmed = 1, _cbEMRsCancelled = 2
};

// Key 445
enum TComboBox_EMBookingTypes : int {
    // The hotel and course kinds are numbered differently in key 450, where a hotel is 1 and a
    // course 2. Here 1 is a seminar and a hotel booking is 3.
    _cbEMEtUndefined = 0, _cbEMEtSeminar = 1, _cbEMEtEvent = 2, _cbEMEtHotelBooking = 3,
    _cbEMEtConference = 4
};
// Key number of the booking type list above, for code that selects an enumeration by number.
inline constexpr int kComboKeyEMBookingTypes = 445;

// Key 446
enum TComboBox_ORMemberFeeType : int {
    // Claims are spread over 1, 5, 6, 7 and 8, with 2 to 4 in between for other ways of
    // collecting. A test for any kind of claim has to list all five, and 4 is the one member here
    // with an AR prefix.
    _cbORMFUnknown = 0, _cbORMFClaims = 1, _cbORMFVisa = 2, _cbORMFEuro = 3, _cbARCommision = 4,
    _cbORMFPremiumClaims = 5, _cbORMFAlskilClaims = 6, _cbORMFMotusClaims = 7,
    _cbORMFInkassoClaims = 8
};

// Key 447
enum TComboBox_ORMemberFeeTransHeadStatus : int {
    // Booked (4) and booked claims (6) are separate end states, with claims (5) between them. Code
    // that asks whether a batch is booked must check 4 and 6, not everything from 4 up.
    _cbORFHNotSent = 0, _cbORFHInProgress = 1, _cbORFHCompleted = 2, _cbORFHCompletedWithErrors = 3,
    _cbORFHBooked = 4, _cbORFHClaims = 5, _cbORFHBookedClaims = 6
};

// Key 448
enum TComboBox_ORMemberFeeTransStatus : int {
    _cbORFSUnknown = 0, _cbORFSClaims = 1, _cbORFSBooked = 2
};

// Key 449
enum TComboBox_ORMemberFeeTransType : int {
    _cbORFTNormalFee = 0, _cbORFTSubscription = 1, _cbORFTSalesOrder = 2
};

// Key 450
enum TComboBox_EMOwnerType : int {
    _cbEMOwnerTypeNotDefined = 0, _cbEMOwnerTypeHotel = 1, _cbEMOwnerTypeCourse = 2
};
// Must stay at 450 together with the comment above its enum.
inline constexpr int kComboKeyEMOwnerType = 450;

// Key 451
enum TComboBox_GeGroups : int {
    // Values 0 to 52 have no gap, so a table indexed by group needs 53 entries. New groups fit
    // after 52, because renumbering would move the records already filed under the old numbers.
    _cbGroupNone = 0, _cbGroupAP = 1, _cbGroupAR = 2, _cbGroupCR = 3, _cbGroupDO = 4,
    _cbGroupEM = 5, _cbGroupEMRes = 6, _cbGroupFA = 7, _cbGroupIN = 8, _cbGroupPJ = 9,
    _cbGroupSOHeadGroup = 10, _cbGroupCRMProspectType = 11, _cbGroupCRMProspectStatus = 12,
    _cbGroupCRMProspectRating = 13, _cbGroupATypeMemberMove = 14, _cbGroupGroupMemberMove = 15,
    _cbGroupORReportSample = 16, _cbGroupPrFishingTripCost = 17, _cbGroupPrEmployeeSubtraction = 18,
    _cbGroupCRMRelations = 19, _cbGroupORGrantGroups = 20, _cbGroupEMCoursesGroup = 21,
    _cbGroupGeMemoType = 22, _cbGroupGeHistoryType = 23, _cbGroupEMEventType = 24,
    _cbGroupEMResourceBookingPeriod = 25, _cbGroupEMResourceParentGroup = 26,
    // 31 and 32 leave out the Group part of the prefix, as do 50, 51 and 52 at the end, so a
    // search for _cbGroup does not show the full list.
    _cbGroupBookingCenterBooking = 27, _cbGroupReasonCode = 28, _cbGroupZUZKjarasamningar = 29,
    _cbGroupPjTools = 30, _cbDivizaZiva = 31, _cbCustmrpineBilstjorar = 32,
    _cbGroupArCustomerStatus = 33, _cbGroupArCustomerRating = 34,
    _cbGroupSOReccuringPriceGroup = 35, _cbGroupMeAllergiesGroup = 36,
    _cbGroupGLSveitFastegTflk = 37, _cbGroupGLSveitCOFOG = 38, _cbGroupGLSveitGFS = 39,
    _cbGroupGroupMemberMoveSubType = 40, _cbGroupVTFlokkun = 41, _cbGroupORMeeting = 42,
    _cbGroupPJBookingPeriod = 43, _cbGroupWebCondition = 44, _cbGroupMarelClockToPayroll = 45,
    _cbGroupBOMGroup = 46, _cbGroupGEBudgetGroups = 47, _cbGroupPosturinnRates = 48,
    // The reason codes here (51) are a different group from _cbGroupReasonCode (28). The names are
    // easily confused, and either one compiles where a group is expected.
    _cbGroupUnGroup = 49, _cbINBOMJournalLinePriority = 50, _cbInReasonCodes = 51,
    _cbScheduleResourceGroup = 52
};

// Key 452
enum TComboBox_EMBookingConfirmationStatus : int {
    // Undefined (0) is not the same as unconfirmed (1): the first says that nothing is recorded,
    // the second that confirmation is outstanding. Counting open bookings by 1 alone leaves out
    // the undefined ones.
    _cbEMBookingConfirmationStatusUndefined = 0, _cbEMBookingConfirmationStatusUnconfirmed = 1,
    _cbEMBookingConfirmationStatusConfirmed = 2
};

// Key 453
enum TComboBox_CardTypes : int {
    // Debit comes first here, while the payment types of key 302 have credit as 5 and debit as 6.
    // Subtracting 5 would swap the two cards.
    _cbDebetCard = 0, _cbCreditCard = 1
};

// Key 454
enum TComboBox_ORFeeExportStatus : int {
    // Error (2) lies between exported (1) and booked (3), so a test for exported or later also
    // takes in failed exports. Name 1 and 3 instead.
    _cbOrFENotExported = 0, _cbOrFEExported = 1, _cbOrFEError = 2, _cbOrFEBooked = 3
};

// Key 455
enum TComboBox_ORFeeBookingStatus : int {
    _cbORFBNotBooked = 0, _cbORFBBooked = 1
};

// Key 456
enum TComboBox_PublishSystemStatus : int {
    _cbPSNone = 0, _cbPSSentToPublish = 1, _cbPSPrinted = 2
};

// Key 458
enum TComboBox_DoSupporterType : int {
    _cbDoSupporterIndividual = 0, _cbDoSupporterCompany = 1
};

// Key 459
enum TComboBox_GeMemoOrigin : int {
    _cbGeOriginUnknown = 0, _cbGeOriginPosTill = 1, _cbGeOriginZV = 2
};

// Key 460
enum TComboBox_ORSALMappingType : int {
    _cbORSMUndefined = 0, _cbORSMFundMapping = 1, _cbORSMMembCompMapping = 2,
    _cbORSMSplitFundAmount = 3
};

// Key 461
enum TComboBox_GeContactOriginType : int {
    _cbGeCOTzv = 0, _cbGeCOTImported = 1
};

// Key 462
enum TComboBox_ARBSSPublishingClaimType : int {
    _cbARBSSClaim = 0, _cbARBSSInvoice = 1
};

// Key 463
enum TComboBox_ConsolidationAccountNumberMapperTypes : int {
    _cbConsoldationSameAccountNumberMapper = 0
};

// Key 464
enum TComboBox_ConsolidationDim1MapperTypes : int {
    // Values 1 and 2 start with _ce where the others have _cb, and the spelling must be copied as
    // it is. The dimension number is part of each name because keys 464, 465 and 466 put the same
    // five choices into one namespace, where equal names would clash.
    _cbConsolidationFixedStringDim1Mapper = 0, _ceConsolidationNoChangeDim1Mapper = 1,
    _ceConsolidationImportReferenceDim1Mapper = 2, _cbConsolidationCompanyNumberDim1Mapper = 3,
    _cbConsolidationEmptyStringDim1Mapper = 4
};

// Key 465
enum TComboBox_ConsolidationDim2MapperTypes : int {
    // The numbers match keys 464 and 466 one for one, so 3 takes the company number in all three
    // dimensions. A change to one of these lists has to be made in the other two to keep that.
    _cbConsolidationFixedStringDim2Mapper = 0, _ceConsolidationNoChangeDim2Mapper = 1,
    _ceConsolidationImportReferenceDim2Mapper = 2, _cbConsolidationCompanyNumberDim2Mapper = 3,
    _cbConsolidationEmptyStringDim2Mapper = 4
};

// Key 466
enum TComboBox_ConsolidationDim3MapperTypes : int {
    _cbConsolidationFixedStringDim3Mapper = 0, _ceConsolidationNoChangeDim3Mapper = 1,
    _ceConsolidationImportReferenceDim3Mapper = 2, _cbConsolidationCompanyNumberDim3Mapper = 3,
    _cbConsolidationEmptyStringDim3Mapper = 4
};

// Key 467
enum TComboBox_ConsolidationRefernceMapperTypes : int {
    // The order differs from the dimension mappers: the company number is 1 here and 3 there, the
    // empty string 3 here and 4 there, and there is no choice that leaves the value unchanged. A
    // dimension setting cannot be reused for the reference by number.
    _cbConsolidationFixedReferenceMapper = 0, _cbConsolidationCompanyNumberReferenceMapper = 1,
    _cbConsolidationImportReferenceReferenceMapper = 2,
    _cbConsolidationEmptyStringReferenceMapper = 3
};

// Key 468
enum TComboBox_SalexTaxPeriodInterval : int {
    _cbSTPeriodNone = 0, _cbSTPeriodDays = 1, _cbSTPeriodWeeks = 2, _cbSTPeriodMonths = 3
};

// Key 469
enum TComboBox_SalesTaxCodeCalcOrigin : int {
    // The first three are percentages that differ in their base: net amount, gross amount or other
    // taxes. 3 is an amount per unit, so the same stored rate has to be multiplied by the quantity
    // and not applied as a percentage.
    _cbSTCodePercNetAmount = 0, _cbSTCodePercGrossAmount = 1, _cbSTCodePercTaxes = 2,
    _cbSTCodeAmountPerUnit = 3
};

// Key 470
enum TComboBox_SalesTaxCategories : int {
    // Taxable is 0, so used as a condition the value is true for what is not taxed.
    // Zero-initialised items count as taxable.
    _cbSTCatTaxable = 0, _cbSTCatNonTaxable = 1
};

// Key 471
enum TComboBox_SalesTaxCalcMethod : int {
    _cbSTCalcMWholeAmount = 0, _cbSTCalcMInterval = 1
};

// Key 472
enum TComboBox_SalesTaxRoundOffForm : int {
    _cbSTRoundOffFNormal = 0, _cbSTRoundOffFDownward = 1, _cbSTRoundOffFUpward = 2
};

// Key 473
enum TComboBox_SalesTaxType : int {
    _cbSTTypeCity = 0, _cbSTTypeCounty = 1, _cbSTTypeState = 2
};

// Key 474
enum TComboBox_SalesTaxNonTaxCustomer : int {
    _cbSTNTCustOOS = 0, _cbSTNTCustNFP = 1, _cbSTNTCustGOV = 2, _cbSTNTCustWSLRSL = 3
};

// Key 475
enum TComboBox_SalesTaxNonTaxItem : int {
    _cbSTNTItemLBR = 0
};

// Key 476
enum TComboBox_HagstofuGistiFlokkun : int {
    // The prefix changes within the list: 3 and 4 start with _cbHg, the others with _cbHgf. Value
    // 0 is not a region but says to use the country itself.
    _cbHgfSameAsCountry = 0, _cbHgfOtherEuropeanCountries = 1, _cbHgfMidAndSouthAmerica = 2,
    _cbHgAfrica = 3, _cbHgOtherAsianCountries = 4, _cbHgfAustralasia = 5
};

// Key 477
enum TComboBox_EMResourceGroupType : int {
    _cbEMResourceTypeUndefined = 0, _cbEMResourceTypeHotelRoom = 1, _cbEMResourceTypeDrive = 2
};

// Key 478
enum TComboBox_EMHotelPaymentTypes : int {
    _cbEMHptPrepaied = 0, _cbEMHptPayOnCheckin = 1, _cbEMHptPayOnCheckout = 2,
    _cbEMHptPutOnCustomerBill = 3, _cbEMHptPayWithVoucher = 4
};

// Key 479
enum TComboBox_PrFishermanRank : int {
    // The number is not a ranking within a trade: the first and second Styrimadur are 2 and 7,
    // with other ranks between them, while the two Velstjori are 5 and 6. Look up each rank by
    // name instead of comparing values.
    _cbFRNone = 0, _cbFRSkipstjori = 1, _cbFRStyrimadur1 = 2, _cbFRYfirvelstjori = 3,
    _cbFRMatsveinn = 4, _cbFRVelstjori1 = 5, _cbFRVelstjori2 = 6, _cbFRStyrimadur2 = 7,
    _cbFRNetamadur = 8, _cbFRBatsmadur = 9, _cbFRHaseti = 10
};
// Key of the rank list above; the crew status in key 480 is a separate list.
inline constexpr int kComboKeyPrFishermanRank = 479;

// Key 480
enum TComboBox_PrCrewStatus : int {
    // Aboard is 0, so a crew record that was only zero-initialised counts as aboard. Any other
    // state has to be set explicitly.
    _cbCSAboard = 0, _cbCSInLand = 1, _cbCSSick = 2, _cbCSAbsent = 3, _cbCSReplacement = 4
};
inline constexpr int kComboKeyPrCrewStatus = 480;

// Key 481
enum TComboBox_PrinterOrientation : int {
    // These are not the Windows printer values, where portrait is 1 and landscape 2. Add 1 before
    // handing the value to a DEVMODE, or landscape (1) would print as portrait.
    _cbPortrait = 0, _cbLandscape = 1
};

// Key 482
enum TComboBox_GeTaskType : int {
    // The task numbers are separate from key 312, although both use _cbTT. 5 posts invoices here
    // and updates till data there, so a stored task number needs its key to be understood.
    _cbTTNotDefined = 0, _cbTTReadMedicorPrescriptions = 1, _cbTTSendReceiveEDIMessages = 2,
    _cbTTGetUnimazePendingMessages = 3, _cbTTzvTesterTask = 4, _cbTTPostPosSOInvoices = 5,
    _cbTTORPostJournals = 6, _cbTTORGetAutomaticJournals = 7, _cbTTCustmrregulusDataSync = 8,
    _cbTTSendUpdatedAPInvoices = 9, _cbTTCreateClaimsInBankBank = 10,
    _cbTTQueryPaymentsFromBank = 11, _cbTTGetClaimOperationResultFromBank = 12,
    _cbTTSendPremiumsToStarfsmennt = 13, _cbTTSendGrantsToStarfsmennt = 14,
    _cbTTSendCustomerReport = 15, _cbTTSendInvoicesEmail = 16, _cbTTSendUBLInvoices = 17,
    _cbTTWriteStockReport = 18, _cbTTSendSalesOrdersToPrinter = 19, _cbTTORUpdateMemberStatus = 20
};
// With the task list of key 312 having the same member prefix, this number is what tells the two
// apart when only keys are at hand.
inline constexpr int kComboKeyGeTaskType = 482;

// Key 483
enum TComboBox_PrShipOilType : int {
    _cbPrSOGasOil = 0, _cbPrSOBlackOil = 1
};

// Key 484
enum TComboBox_PrPayRunType : int {
    _cbPrNormalPayRun = 0, _cbPrFishingSettlementPayRun = 1, _cbPrFishingPrepayPayRun = 2
};

// Key 485
enum TComboBox_PrRefundFoodType : int {
    _cbPrRefundFoodType1 = 0, _cbPrRefundFoodType2 = 1, _cbPrRefundFoodType3 = 2
};

// Key 486
enum TComboBox_EMBookingSaleLineOrigin : int {
    _cbEMInputSaleLine = 0, _cbEMSaleLineFromZvPos = 1, _cbEMSaleLineFromCourse = 2,
    _cbEMSaleLineFromQuotation = 3, _cbEMSaleLineFromResourceBooking = 4,
    _cbEMSaleLineFromWebService = 5, _cbEMSaleLineCorrection = 6
};

// Key 487
enum TComboBox_EMBookingSaleLineInvoiceStatus : int {
    // The invoice's system and its posting are joined in one number: 1 and 2 are unposted and
    // posted in zv, 3 and 4 the same in ZvPos. A line is posted for 2 and 4 only, and a test for 2
    // or more would wrongly take in 3.
    _cbEMNoInvoice = 0, _cbEMUnpostedZvInvoice = 1, _cbEMPostedZvInvoice = 2,
    _cbEMUnpostedZvPosInvoice = 3, _cbEMPostedZvPosInvoice = 4
};
inline constexpr int kComboKeyEMBookingSaleLineInvoiceStatus = 487;

// Key 488
enum TComboBox_ORGrantType : int {
    _cbORGeneralAmount = 0, _cbORGeneralCount = 1, _cbORGraduateStudy = 2, _cbORSeminar = 3,
    _cbORStudyTour = 4, _cbORSchoolFees = 5, _cbORTravelCost = 6, _cbORStudyHoliday = 7
};

// Key 489
enum TComboBox_ORGrantRuleType : int {
    // The four values combine two choices: odd ones limit the frequency and even ones the amount,
    // and 2 and 3 apply to a constant period. So 3 limits the frequency over a constant period,
    // and 0 the amount over an ordinary one.
    _cbORMaxAmountOnPeriod = 0, _cbORMaxFrequencyOnPeriod = 1, _cbORMaxAmountOnConstantPeriod = 2,
    _cbORMaxFrequencyOnConstantPeriod = 3
};

// Key 490
enum TComboBox_ORGrantItervalType : int {
    // The values start at 0 for days without a none, unlike key 468, where 0 is none and days are
    // 1. Casting from there would turn days into months.
    _cbORIDays = 0, _cbORIMonths = 1, _cbORIYears = 2
};

// Key 491
enum TComboBox_GeMonthName : int {
    // The value is the calendar month, 1 to 12, with 0 for no month. The C library counts tm_mon
    // from 0, so add 1 when converting from it: March is 2 there and 3 here.
    _cbNoMonth = 0, _cbJanuary = 1, _cbFebruary = 2, _cbMars = 3, _cbApril = 4, _cbMay = 5,
    _cbJune = 6, _cbJuly = 7, _cbAugust = 8, _cbSeptember = 9, _cbOctober = 10, _cbNovember = 11,
    _cbDecember = 12
};

// Key 492
enum TComboBox_StadgreidsluSkattThrepType : int {
    // The value is one less than the step in the name, so step 3 is stored as 2. It can serve
    // directly as a zero-based index into a table of three steps.
    _cbSkattThrep1 = 0, _cbSkattThrep2 = 1, _cbSkattThrep3 = 2
};

// Key 493
enum TComboBox_ResourceBookingUseStatus : int {
    _cbRbUsUnused = 0, _cbRbUsCheckedIn = 1, _cbRbUsCheckedOut = 2
};

// Key 494
enum TComboBox_ReminderType : int {
    _cbRtAction = 0
};

// Key 495
enum TComboBox_ORAppLineCondition : int {
    _cbNoCondition = 0, _cbSickCertificate = 1
};

// Key 496
enum TComboBox_InBenefitCardItemValueType : int {
    // Same numbers as key 354, which allows a cast between the two lists as long as both change
    // together. Value 0 counts points, while 1 to 4 are ratios of a price.
    _cbVtPointCount = 0, _cbVtItemPrice1Ratio = 1, _cbVtItemPrice2Ratio = 2,
    _cbVtItemPrice3Ratio = 3, _cbVtItemSalesPriceRatio = 4
};

// Key 497
enum TComboBox_PrShipFishingType : int {
    _cbPrSFUndefined = 0, _cbPrSFLine = 1, _cbPrSFFreeze = 2, _cbPrSFSalt = 3
};

// Key 498
enum TComboBox_ARClaimBatchType : int {
    _cbARBTNone = 0, _cbARBTCreateClaims = 1, _cbARBTAlterClaims = 2, _cbARBTCancelClaims = 3
};

// Key 499
enum TComboBox_EMResourceBookingType : int {
    // Master (2) and sub booking (3) are both forms of a reservation besides the plain one (1), so
    // a test for any reservation has to accept 1 to 3. Zero is an ordinary booking.
    _cbtRbtBooking = 0, _cbtRbtReservation = 1, _cbtRbtReservationMasterBooking = 2,
    _cbtRbtReservationSubBooking = 3
};

}  // namespace zv
