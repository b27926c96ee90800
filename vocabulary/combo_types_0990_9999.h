// Generated from the enumeration tables; edit the tables, not this file by hand.
#pragma once

// Enumerated types of the enumeration keys 990 to 9999: each member is the value it names.

namespace zv {

// Key 990
enum TComboBox_MachineType : int {
    // There is no member for an unset machine. A zero-initialised value already names the first
    // kind, so whether a choice has been made must be tracked elsewhere.
    _cbEileikoMachine = 0, _cbAnkerMachine = 1, _cbTomraMachine = 2
};

// Key 991
enum TComboBox_zvBIWebTermStatusType : int {
    _cbzvBITermNone = 0, _cbzvBITermAccepted = 1, _cbzvBITermRejected = 2
};

// Key 992
enum TComboBox_FramtalCreateOrigin : int {
    _cbFramtCSManual = 0, _cbFramtCSPrevYear = 1, _cbFramtCSRSK = 2
};

// Key 993
enum TComboBox_DescLabelType : int {
    _cbdltNone = 0, _cbdltLabel = 1, _cbdltShelf = 2
};

// Key 994
enum TComboBox_InnskattsKvod : int {
    _cbInnskKvodNone = 0, _cbInnskKvodEkkiInnskattad = 1, _cbInnskKvodAlmennSkraning = 2,
    _cbInnskKvodSerstokSkraning = 3, _cbInnskKvodOtilgreint = 4
};

// Key 995
enum TComboBox_ESKSystemSetupLevel : int {
    _cbESKSlSystem = 0, _cbESKSlUser = 1
};

// Key 996
enum TComboBox_DatabaseAction : int {
    _cbDBAUpdate = 0, _cbDBADelete = 1
};

// Key 997
enum TComboBox_TimeClockTransOriginStatus : int {
    _cbTCLNormal = 0, _cbTCLCreateManual = 1, _cbTCLModifiedManual = 2
};

// Key 998
enum TComboBox_PlatingHeadTransferStatus : int {
    // Out and in are 1 and 2, as they are for the lines under key 1002, but 0 is open here and
    // none there, and only this type has a closed state. Copy a state between the two by name.
    _cbPLHeadTrOpen = 0, _cbPLHeadTrOut = 1, _cbPLHeadTrIn = 2, _cbPLHeadTrClosed = 3
};

// Key 999
enum TComboBox_PlatingLinePostType : int {
    _cbPLLinPostNone = 0, _cbPLLinPostWaste = 1
};

// Key 1000
enum TComboBox_PlatingHeadJornalType : int {
    _cbPLHeadPlating = 0, _cbPLHeadRework = 1
};

// Key 1001
enum TComboBox_INJHeadTransferStatus : int {
    _cbINJHeadNone = 0, _cbINJHeadProcessing = 1, _cbINJHeadCompleted = 2
};
// The line status has its own key, 1002, right after this one, and both types use the values 0 to
// 2. The number 1 is processing under this key and out under the other, so a stored value means
// nothing without its key.
inline constexpr int kComboKeyINJHeadTransferStatus = 1001;

// Key 1002
enum TComboBox_INJLineTransferStatus : int {
    _cbINJLineNone = 0, _cbINJLineOut = 1, _cbINJLineIn = 2
};
inline constexpr int kComboKeyINJLineTransferStatus = 1002;

// Key 1003
enum TComboBox_INJLineNotePrintStatus : int {
    _cbINJLinePSNone = 0, _cbINJLinePSTransfer = 1
};

// Key 1004
enum TComboBox_TSIServiceType : int {
    // This type and TComboBox_SIServiceType under key 1075 differ by a single T in the name and
    // hold unrelated lists: 1 is _cbSIServiceLKS here and _cbSIServiceType_Vitjun there.
    _cbSIServiceNone = 0, _cbSIServiceLKS = 1, _cbSIServiceHTM = 2, _cbSIServiceSFR = 3,
    _cbSIServiceLEK = 4
};

// Key 1005
enum TComboBox_EMHotelGuestStatus : int {
    _cbEMHgsArriving = 0, _cbEMHgsCheckedIn = 1, _cbEMHgsLeaving = 2, _cbEMHgsCheckedOut = 3
};

// Key 1006
enum TComboBox_EMHotelBookingStatus : int {
    // The four stages line up by number with the guest states under key 1005: arriving is 0 and
    // leaving is 2 in both. Inserting a stage in one list would break code that relies on that
    // match.
    _cbEMHbsArriving = 0, _cbEMHbsActive = 1, _cbEMHbsLeaving = 2, _cbEMHbsInActive = 3
};

// Key 1007
enum TComboBox_zvPosInvoiceOrigin : int {
    _cbzvPosIOzvPos = 0, _cbzvPosIOzvHotel = 1, _cbzvPosIORoomerInvoice = 2,
    _cbzvPosIzvSalesOrder = 3, _cbzvPosIzvSalesQuote = 4
};

// Key 1008
enum TComboBox_PlatingLineCostBaseType : int {
    _cbPLLinCostBaseWeight = 0, _cbPLLinCostBaseQuantity = 1
};

// Key 1009
enum TComboBox_PlatingLineINTransModel : int {
    _cbPLLinINTrMInput = 0, _cbPLLinINTrMPostOut = 1
};

// Key 1010
enum TComboBox_zvPosDataReportType : int {
    _cbDataReportTypeNone = 0, _cbDataReportTypeCustomer1 = 1, _cbDataReportTypeCustomer2 = 2,
    _cbDataReportTypeCustomer3 = 3, _cbDataReportTypeCustomer4 = 4, _cbDataReportTypeCustomer5 = 5,
    _cbDataReportTypeCustomer6 = 6, _cbDataReportTypeCustomer7 = 7, _cbDataReportTypeCustomer8 = 8,
    _cbDataReportTypeCustomer9 = 9, _cbDataReportTypeCustomer10 = 10
};

// Key 1011
enum TComboBox_ReBarcodeViewSelectedType : int {
    _cbBCTypeAll = 0, _cbBCTypePerOwner = 1, _cbBCTypePerMaterial = 2, _cbBCTypePerVolume = 3,
    _cbBCTypePerColour = 4, _cbBCTypePerDeposit = 5, _cbBCTypePerManagement = 6,
    _cbBCTypePerFieldA = 7, _cbBCTypePerFieldB = 8, _cbBCTypePerHLZMaterial = 9,
    _cbBCTypePerOrigin = 10, _cbBCTypePerError = 11
};

// Key 1012
enum TComboBox_MOMStatusType : int {
    // Closed is not one state but five, from 3 to 7. A test for closed entries needs that whole
    // range, and comparing with a single member misses the other four. The 0 for all sits in the
    // same list as the states themselves.
    _cbMOMStatusTypeAll = 0, _cbMOMStatusTypeOpen = 1, _cbMOMStatusTypePayed = 2,
    _cbMOMStatusTypeClosedNF = 3, _cbMOMStatusTypeClosedAK = 4, _cbMOMStatusTypeClosedLI = 5,
    _cbMOMStatusTypeClosedMT = 6, _cbMOMStatusTypeClosedAL = 7
};

// Key 1013
enum TComboBox_MOMChargeTypeType : int {
    _cbMOMChargeTypeTypeMOM = 0, _cbMOMChargeTypeTypeGH = 1
};

// Key 1014
enum TComboBox_MOMEventType : int {
    _cbMOMEventType0 = 0, _cbMOMEventType1 = 1, _cbMOMEventType2 = 2
};

// Key 1015
enum TComboBox_DMCustomerType : int {
    // An importer may be stored as 0 or as 2, because _cbDMCustomerTypeBoth covers both roles.
    // Filters on a role have to accept 2 as well, and the values cannot be combined by bits, since
    // 0 | 1 is 1, the manufacturer alone.
    _cbDMCustomerTypeImporter = 0, _cbDMCustomerTypeManufactorer = 1, _cbDMCustomerTypeBoth = 2,
    _cbDMCustomerTypeOther = 3
};

// Key 1016
enum TComboBox_DMCustomerStatus : int {
    _cbDMCustomerStatusOpen = 0, _cbDMCustomerStatusClosed = 1, _cbDMCustomerStatusNotes = 2
};

// Key 1017
enum TComboBox_DMPermissionGroup : int {
    _cbDMPermissionGroupNormal = 0, _cbDMPermissionGroupMedium = 1, _cbDMPermissionGroupFull = 2
};

// Key 1018
enum TComboBox_DMReportType : int {
    _cbDMReportTypeSale = 0, _cbDMReportTypeCorrection = 1, _cbDMReportTypeEstimate = 2,
    _cbDMReportTypeRevised = 3
};

// Key 1019
enum TComboBox_DMTotalType : int {
    // Zero means deleted, so a total that is merely zero-initialised looks like a deleted one. Set
    // the type before the record is stored or filtered.
    _cbDMTotalTypeDeleted = 0, _cbDMTotalTypeBilled = 1, _cbDMTotalTypeSale = 2,
    _cbDMTotalTypePayedOut = 3, _cbDMTotalTypeReceived = 4
};

// Key 1020
enum TComboBox_CAREntryType : int {
    _cbCarEntryUndefined = 0, _cbCarEntryCustomers = 1, _cbCarEntryVendors = 2,
    _cbCarEntryInternal = 3
};

// Key 1021
enum TComboBox_CARRootCauseDepType : int {
    _cbCarRootCauseNone = 0, _cbCarRootCauseCustomer = 1, _cbCarRootCauseSale = 2,
    _cbCarRootCausePurchasing = 3, _cbCarRootCauseWarehouse = 4, _cbCarRootCauseSupplier = 5,
    _cbCarRootCauseOther = 6
};

// Key 1022
enum TComboBox_zvPosSISendingInvoiceType : int {
    _cbSISendingNone = 0, _cbSISendingInstitution1 = 1, _cbSISendingInstitution2 = 2,
    _cbSISendingInstitution3 = 3, _cbSISendingInstitution4 = 4
};

// Key 1023
enum TComboBox_UserOrGroup : int {
    _cbRoleTypeUser = 0, _cbRoleTypeGroup = 1
};

// Key 1024
enum TComboBox_UserRoleType : int {
    // These are positions in a list, not permission bits. Read | update is 1 | 2 = 3, which is
    // _cbAclDelete, and create is 0, which no mask can test. To build a set, shift first: 1 <<
    // _cbAclUpdate gives 4.
    _cbAclCreate = 0, _cbAclRead = 1, _cbAclUpdate = 2, _cbAclDelete = 3, _cbAclExecute = 4
};

// Key 1025
enum TComboBox_zvPosInvoiceReceiptType : int {
    // None is 2 here and not 0, so testing the value as true or false does not tell whether a
    // receipt is wanted: 0 asks for a receipt and 2 for nothing.
    _cbzvPosIRTReceipt = 0, _cbzvPosIRTInvoice = 1, _cbzvPosIRTNone = 2, _cbzvPosIRTSelect = 3
};

// Key 1026
enum TComboBox_PrWorkStartsSpan : int {
    _cbAllDays = 0, _cbWorkdays = 1
};

// Key 1027
enum TComboBox_EMParticipantVisitReason : int {
    _cbVisitPersonal = 0, _cbVisitConference = 1, _cbVisitBusiness = 2
};

// Key 1028
enum TComboBox_CustomHeadMiscTypeOfId : int {
    _cbCustMiscUndefined = 0, _cbCustMiscLicences = 1, _cbCustMiscInvoices = 2,
    _cbCustMiscMailDeliveryNumber = 3
};

// Key 1029
enum TComboBox_InItemsBookType : int {
    _cbInCourseBook = 0, _cbInStoreBook = 1, _cbInOrderedBook = 2
};

// Key 1030
enum TComboBox_InItemsBookBindingType : int {
    _cbInPaperBack = 0, _cbInHardCover = 1, _cbInDisc = 2, _cbInBox = 3
};

// Key 1031
enum TComboBox_GeneralUserType : int {
    _cbZVUser = 0, _cbWebServiceUser = 1, _cbMurkvaleUser = 2
};

// Key 1032
enum TComboBox_SMTPSecureType : int {
    // Not interchangeable with TComboBox_SSLOption under key 1055. _cbTLS is 2 here, but 2 there
    // is _cbSSLv3, so a cast between them would pick a different protocol.
    _cbSMTPNone = 0, _cbSSL = 1, _cbTLS = 2
};

// Key 1033
enum TComboBox_GeUserNotification : int {
    _cbNotifyNotSet = 0, _cbNotifyNewUBLMessage = 1, _cbNotifyInvoiceApproval = 2,
    _cbNotifyNewEDICUSRES = 3, _cbNotifyNewEDIOrder = 4
};
inline constexpr int kComboKeyGeUserNotification = 1033;

// Key 1034
enum TComboBox_GeUserNotificationLinkType : int {
    _cbNotifyLinkTypeNotSet = 0, _cbNotifyLinkTypeItem = 1, _cbNotifyLinkTypeInvoice = 2,
    _cbNotifyLinkTypeSalesOrder = 3, _cbNotifyLinkTypeUBLMessage = 4,
    _cbNotifyLinkTypeEDIMessage = 5
};
inline constexpr int kComboKeyGeUserNotificationLinkType = 1034;

// Key 1035
enum TComboBox_GEUserNotifySubscribeLinkType : int {
    // A group is 1 both here and in TComboBox_UserOrGroup, but a user is 2 here and 0 there. A
    // cast looks right for groups and turns users into not set.
    _cbGeUserNotifyLinkTypeNotSet = 0, _cbGeUserNotifyLinkTypeGroup = 1,
    _cbGeUserNotifyLinkTypeUser = 2
};

// Key 1036
enum TComboBox_ORGRRUHEConditionsType : int {
    // Member age counts in two members, 1 and 3, and journal payments in 2 and 3. A rule check
    // that compares only with _cbMemberAgeCondition skips the age test for the combined choice.
    _cbNoRuleCondition = 0, _cbMemberAgeCondition = 1, _cbJournalPaymentCondition = 2,
    _cbJournalPaymentAndMemberAge = 3, _cbOtherRuleCondition = 4
};

// Key 1037
enum TComboBox_CustomsConnectionType : int {
    _cbCustomsLicence = 0, _cbCustomsCertificate = 1, _cbCustomsBan = 2, _cbCustomsInvoice = 3,
    _cbCustomsContainer = 4
};

// Key 1038
enum TComboBox_ORMemberShipApplicationStatus : int {
    // The order is not a timeline: waiting is 6, above accepted at 3 and denied at 4. Comparing
    // with >= _cbMemberShipAccepted would take in denied and waiting applications too. The first
    // member is spelled Membership and Recieved, the others MemberShip.
    _cbMembershipRecieved = 0, _cbMemberShipInProgress = 1, _cbMemberShipPostponed = 2,
    _cbMemberShipAccepted = 3, _cbMemberShipDenied = 4, _cbMemberShipHandled = 5,
    _cbMemberShipInWaiting = 6, _cbMemberShipBroken = 7
};
inline constexpr int kComboKeyORMemberShipApplicationStatus = 1038;

// Key 1039
enum TComboBox_StarfsmenntSendingStatus : int {
    // Two members mean that nothing has gone out: 0 is still to be sent and 2 is held back for
    // good. A sending job should pick status == 0, because status != _cbStarfsmenntSent would also
    // send the entries marked 2.
    _cbStarfsmenntNotSent = 0, _cbStarfsmenntSent = 1, _cbStarfsmenntNotToBeSent = 2
};

// Key 1040
enum TComboBox_CustomsProcedureCategory : int {
    _cbNormalExport = 0, _cbResaleExport = 1, _cbTemporaryExport = 2, _cbReturnExport = 3,
    _cbOtherExport = 4
};

// Key 1041
enum TComboBox_ORMeetingAgenda : int {
    _cbORGeneralMeeting = 0, _cbORMembershipReview = 1, _cbORMembershipOther = 2
};

// Key 1042
enum TComboBox_zvPosDataReportDataToBeSent : int {
    _cbPosDataReportYesterday = 0, _cbPosDataReportToday = 1
};

// Key 1043
enum TComboBox_PrSubmissionReceiverType : int {
    _cbPrSubmPensionFund = 0, _cdPrSubmLaborUnion = 1, _cdPrSubmOther = 2, _cbPrSubmRskStadgr = 3,
    _cbPrSubmRskEgr = 4, _cbPrSubmChildSupport = 5
};

// Key 1044
enum TComboBox_CustomsType : int {
    _cbCustomsImport = 0, _cbCustomsExport = 1
};

// Key 1045
enum TComboBox_CustomsTransportType : int {
    _cbCustomsTransportNotContainer = 0, _cbCustomsTransportByContainer = 1
};

// Key 1046
enum TCombobox_GLAccrualType : int {
    // The type name has a lower-case b in TCombobox, unlike the other types in this header, so a
    // case-sensitive search for TComboBox_ passes it by.
    _cbWeeklyAccrual = 0, _cbSummerWinterAccrual = 1, _cbVacationAccrual = 2
};

// Key 1047
enum TComboBox_SOHeadOriginType : int {
    // The same origin carries different numbers by level: _cbSOHeadOriginZvSorvi is 5, while the
    // order lines under key 1052 and the project lines under key 1048 use 1 for it. Copying a head
    // origin down to its lines needs a mapping.
    _cbSOHeadOriginARCustomer = 0, _cbSOHeadOriginCRMProspect = 1, _cbSOHeadOriginRoomer = 2,
    _cbSOHeadOriginZvHotel = 3, _cbSOHeadOriginCODCustomer = 4, _cbSOHeadOriginZvSorvi = 5,
    _cbSOHeadOriginGoDo = 6
};

// Key 1048
enum TComboBox_PjLineOrigin : int {
    _cbPjLineOriginNormal = 0, _cbPjLineOriginZvSorvi = 1
};

// Key 1049
enum TComboBox_UserRoleAccessDeny : int {
    _cbUserRoleAccess = 0, _cbUserRoleDeny = 1
};

// Key 1050
enum TComboBox_GeFtpType : int {
    _cbFtp = 0, _cbSFtp = 1
};

// Key 1051
enum TComboBox_TranslationLanguage : int {
    _cbLangIcelandic = 0, _cbLangEnglish = 1, _cbLangDanish = 2, _cbLangSwedish = 3
};
// The key is needed to tell this list from the self-service languages under key 1072. Values 0 to
// 2 are the same languages in both, but 3 is Swedish here and Polish there, so mixing them up
// shows only for the last one.
inline constexpr int kComboKeyTranslationLanguage = 1051;

// Key 1052
enum TComboBox_SOLineOrigin : int {
    _cbSOLineOriginNormal = 0, _cbSOLineOriginZvSorvi = 1
};

// Key 1053
enum TComboBox_FTSSkilagrein_Tegund : int {
    _cbFTSSkgrTegVextir = 0, _cbFTSSkgrTegGengishagnadur = 1, _cbFTSSkgrTegArdur = 2,
    _cbFTSSkgrTegSoluhagnadur = 3, _cbFTSSkgrTegAnnad = 4
};

// Key 1054
enum TComboBox_FTSSkilagrein_Undirtegund : int {
    _cbFTSSkgrUTegBankareikn = 0, _cbFTSSkgrUTegHlutabref = 1, _cbFTSSkgrUTegVerdBref = 2,
    _cbFTSSkgrUTegStofnsjodur = 3, _cbFTSSkgrUTegStofnfe = 4, _cbFTSSkgrUTegAfleida = 5,
    _cbFTSSkgrUTegOskilgreint = 6, _cbFTSSkgrUTegKrafa = 7, _cbFTSSkgrUTegHlutabrefasj = 8,
    _cbFTSSkgrUTegSkuldabref = 9
};

// Key 1055
enum TComboBox_SSLOption : int {
    // The one negative member in these lists: no encryption is -1, and 0 already selects _cbSSLv2.
    // A zero-initialised setting is therefore not the same as encryption switched off. Code that
    // uses the value as an array index must add 1 first, and storing it in an unsigned type loses
    // the -1.
    _cbNonSSLTLS = -1, _cbSSLv2 = 0, _cbSSLv23 = 1, _cbSSLv3 = 2, _cbTLSv1 = 3, _cbTLSv1_1 = 4,
    _cbTLSv1_2 = 5
};

// Key 1056
enum TComboBox_AttachmentItemAddSubtract : int {
    // The value is a choice, not a factor: add is 0 and subtract is 1. To get a sign, compute 1 -
    // 2 * value, which gives 1 for add and -1 for subtract.
    _cbAttachmentAmountAdd = 0, _cbAttachmentAmountSubtract = 1
};

// Key 1057
enum TComboBox_InNetAmountRatioType : int {
    _cbNetAmountRatioPercent = 0, _cbNetAmountRatioValue = 1, _cbNetAmountFromAttItemCode = 2
};

// Key 1058
enum TComboBox_VisualAcuityType : int {
    _cbVisualAcuityTypeOld = 0, _cbVisualAcuityTypeNew = 1
};

// Key 1059
enum TComboBox_GeActionTemplateType : int {
    _cbATUndefined = 0, _cbATMainMenu = 1, _cbATTopMenu = 2, _cbATViewMenu = 3
};

// Key 1060
enum TComboBox_GeActionTemplateSystemType : int {
    _cbATTUserType = 0, _cbATTSystemType = 1
};

// Key 1061
enum TComboBox_GeActionBarItemType : int {
    _cbABTUndefined = 0, _cbABTBarButton = 1, _cbABTLargeButton = 2, _cbABTBarEditItem = 3,
    _cbABTBarListItem = 4, _cbABTBarSubItem = 5, _cbABTComboItem = 6, _cbABTLabelItem = 7,
    _cbABTWindowListItem = 8
};

// Key 1062
enum TComboBox_GeActionTemplateLinkToType : int {
    _cbLTLinkToAction = 0, _cbLTLinkToTab = 1, _cbLTLinkToGroup = 2, _cbLTLinkToTableActions = 3
};

// Key 1063
enum TComboBox_GeSharesVotingRights : int {
    _cbFullVotingRight = 0, _cbNoVotingRight = 1, _cbElevatedVotingRight = 2
};

// Key 1064
enum TComboBox_ORMeetingPersonRole : int {
    _cbOrMeetingChairman = 0, _cbORMeetingCouncilMember = 1, _cbORMeetingManager = 2,
    _cbORMeetingEmployee = 3, _cbORMeetingGuest = 4
};

// Key 1065
enum TComboBox_GeTermConsentType : int {
    _cbTCMemberApplication = 0, _cbTCMemberTerms = 1
};

// Key 1066
enum TComboBox_PjJournalLineDescriptionBehavior : int {
    _cbTPjDescFromJob = 0, _cbTPjDescFromPhase = 1, _cbTPjDescEmpty = 2
};

// Key 1067
enum TComboBox_GeTaskJobStatus : int {
    _cbTTjUnprocessed = 0, _cbTTjReadyForProcessing = 1, _cbTTjProcessed = 2
};

// Key 1068
enum TComboBox_ARBankHolidaysDueDateAlternative : int {
    _cbBHADueDateAfterBankHoliday = 0, _cbBHADueDateBeforeBankHoliday = 1
};

// Key 1069
enum TComboBox_SelfServiceType : int {
    _cbSelfServiceHeilsugaesla = 0, _cbSelfServiceVerslanir = 1
};

// Key 1070
enum TComboBox_EMCourseResult : int {
    // Passed is 0 and the list has no member for a result still open. A zero-initialised result
    // reads as a pass, so the absence of a result has to be held outside this type.
    _cbPassed = 0, _cbNoShow = 1, _cbCanceled = 2, _cbFailed = 3
};

// Key 1071
enum TComboBox_SelfServicePageType : int {
    // The pages from 0 to 8 run from the start image to the finish image, but 9 is the message
    // page and not a further step. Code that moves on by adding 1 has to stop at
    // _cbSelfServicePTFinishImage.
    _cbSelfServicePTBeginImage = 0, _cbSelfServicePTBegin = 1, _cbSelfServicePTLoyalty = 2,
    _cbSelfServicePTScanItems = 3, _cbSelfServicePTBags = 4, _cbSelfServicePTPaymentTypes = 5,
    _cbSelfServicePTPaymentProgress = 6, _cbSelfServicePTFinish = 7,
    _cbSelfServicePTFinishImage = 8, _cbSelfServicePTMessage = 9
};

// Key 1072
enum TComboBox_SelfServiceLanguageType : int {
    _cbSelfServiceLTIcelandic = 0, _cbSelfServiceLTEnglish = 1, _cbSelfServiceLTDanish = 2,
    _cbSelfServiceLTPolish = 3
};

// Key 1073
enum TComboBox_GLVoucherSeriesType : int {
    _cbGeneralLedger = 0
};

// Key 1074
enum TComboBox_SIItemsGroupSettings : int {
    _cbSIServiceType = 0, _cbSIInsuredStatus = 1, _cbSIInsuranceGroupStatus = 2,
    _cbSIServiceRate = 3, _cbSIExtraChargeSettings = 4, _cbSIReferenceSettings = 5,
    _cbSIServiceStationType = 6
};

// Key 1075
enum TComboBox_SIServiceType : int {
    _cbSIServiceType_Koma = 0, _cbSIServiceType_Vitjun = 1, _cbSIServiceType_KomaSjukra = 2,
    _cbSIServiceType_EndurkomaSjukra = 3
};

// Key 1076
enum TComboBox_SIInsuredStatus : int {
    _cbSIInsuredStatus_NotInsured = 0, _cbSIInsuredStatus_Insured = 1
};

// Key 1077
enum TComboBox_SIInsuranceGroupStatus : int {
    // The digits in the last name do not give its value: _cbSIInsuranceGroupStatus_BA02 is 6.
    // Where outside data holds the short codes, match them by text and not by number.
    _cbSIInsuranceGroupStatus_ALM = 0, _cbSIInsuranceGroupStatus_ELLI = 1,
    _cbSIInsuranceGroupStatus_OR = 2, _cbSIInsuranceGroupStatus_UNGM = 3,
    _cbSIInsuranceGroupStatus_BARN = 4, _cbSIInsuranceGroupStatus_BAUM = 5,
    _cbSIInsuranceGroupStatus_BA02 = 6
};

// Key 1078
enum TComboBox_SIServiceRate : int {
    _cbSIServiceRate_Daytime = 0, _cbSIServiceRate_Overtime = 1
};

// Key 1079
enum TComboBox_GeNumberSign : int {
    // Negative is 2, not -1, so multiplying an amount by this value doubles it instead of turning
    // its sign, and 0 for undefined would wipe it out.
    _cbNSUndefined = 0, _cbNSPositive = 1, _cbNSNegative = 2
};

// Key 1080
enum TComboBox_SelfServiceLoyaltyInputType : int {
    _cbSelfServiceLITCustomerNumber = 0, _cbSelfServiceLITPhoneNumber = 1
};

// Key 1081
enum TComboBox_GeTaskRunLocation : int {
    _cbGeRLRunInService = 0, _cbGeRLRunInZv = 1
};

// Key 1082
enum TComboBox_SOVehicleInspectionValueType : int {
    // Severity rises with the number, so the highest value among several findings is the worst
    // one: findings of 0, 2 and 1 give 2, a medium fix. New members must keep that order for such
    // a comparison to hold.
    _cbSOVIVNoIssue = 0, _cbSOVIVMinorFix = 1, _cbSOVtVMediumFix = 2, _cbSOVtVSeriousFix = 3
};
inline constexpr int kComboKeySOVehicleInspectionValueType = 1082;

// Key 1083
enum TComboBox_SOVehicleInspectionResultType : int {
    // Values 0 and 1 match the findings under key 1082, but 2 is a re-inspection here and a medium
    // fix there. Turning a finding into a result is therefore a decision to code, not a cast.
    _cbSOVIRNoIssues = 0, _cbSOVIRMinorFix = 1, _cbSOVIRReInspection = 2, _cbSOVIRUsageBanned = 3
};

// Key 1084
enum TComboBox_SOVehicleInspectionExportStatus : int {
    _cbSOVesNone = 0, _cbSOVesExported = 1
};

// Key 1085
enum TComboBox_SOVehicleInspectionType : int {
    // Re-inspection is 1 as a kind of inspection but 2 as a result under key 1083. The names
    // differ only in their prefix, _cbSOIT against _cbSOVIR, and both convert to int, so a mix-up
    // can compile.
    _cbSOITInspection = 0, _cbSOITReInspection = 1
};

}  // namespace zv
