// Generated from the enumeration tables; edit the tables, not this file by hand.
#pragma once

// Enumerated types of the enumeration keys 200 to 299: each member is the value it names.

namespace zv {

// Key 200
enum TComboBox_DoFundStatus : int {
    // These enums are unscoped, so every member name lands directly in namespace zv and has to be
    // unique across all the enums here, not just within its own. The fixed underlying type int
    // also lets a cast produce a value that names no member, so a switch on a converted number
    // needs a path for anything other than 0 and 1.
    _cbDoOpen = 0, _cbDoClosed = 1
};

// Key 201
enum TComboBox_DoFundType : int {
    // Zero is the None member here, so a value-initialised variable reads as no type. In
    // TComboBox_DoFundStatus the same zero reads as _cbDoOpen, so zero can't be taken as unset
    // across these enums.
    _cbDoFundTypeNone = 0, _cbDoFundTypeUnRestricted = 1, _cbDoFundTypeRestricted = 2
};

// Key 202
enum TComboBox_ChFundForm : int {
    // Members convert implicitly to int, and equal numbers in different enums compare equal:
    // _cbChFundFormFund and _cbDoFundTypeUnRestricted are both 1. Keep the value in its own enum
    // type, because the bare number doesn't say which key it belongs to.
    _cbChFundFormNone = 0, _cbChFundFormFund = 1, _cbChFundFormAppeal = 2
};

// Key 203
enum TComboBox_DoSubFundType : int {
    // _cbDoSubFundTypeBreak1 takes up 3 between General and Income, so a loop over 0 to 6 visits
    // it too.
    _cbDoSubFundTypeNone = 0, _cbDoSubFundTypeDesignated = 1, _cbDoSubFundTypeGeneral = 2,
    _cbDoSubFundTypeBreak1 = 3, _cbDoSubFundTypeIncome = 4, _cbDoSubFundTypeEndowmentExpendable = 5,
    _cbDoSubFundTypeEndowmentPermanent = 6
};

// Key 204
enum TComboBox_DoGADApplyType : int {
    // The members leave out the GAD part of the type name, so a text search for GAD finds the type
    // but not its uses by member.
    _cbDoApplyCumulative = 0, _cbDoApplyOneOff = 1
};

// Key 205
enum TComboBox_PrCollectorType : int {
    // The organisation letters run on from 2, so the offset from A is the value minus 2: 4 - 2 = 2
    // gives C.
    _cbPrCollectorPensionFund = 0, _cbPrCollectorLaborUnion = 1, _cbPrCollectorOrganisationA = 2,
    _cbPrCollectorOrganisationB = 3, _cbPrCollectorOrganisationC = 4,
    _cbPrCollectorOrganisationD = 5, _cbPrCollectorOrganisationE = 6
};

// Key 206
enum TComboBox_InputSchemeLineType : int {
    _cbInpScGeneral = 0, _cbInpScTotal = 1, _cbInpScCalc = 2
};

// Key 207
enum TComboBox_InputSchemeCommandType : int {
    // The keys go from 207 to 209 after this enum, so a key can't be turned into a list position
    // by subtracting 200: key 207 is at offset 7, but key 209 is at offset 8.
    _cbInpScCmNone = 0
};

// Key 209
enum TComboBox_APBacksOrChecks : int {
    // None is 3 here, not 0. A zero-initialised value reads as _cbAPBacs, and _cbAPNone converts
    // to true, so absence has to be tested against the member itself.
    _cbAPBacs = 0, _cbAPChecks = 1, _cbAPIBAN = 2, _cbAPNone = 3, _cbAPVirtualCreditCards = 4
};

// Key 210
enum TComboBox_InPayerShareType : int {
    _cbInPayerSharePayerNumber = 0, _cbInPayerSharePayerGroup = 1
};

// Key 211
enum TComboBox_ZAVGrantRuleType : int {
    // The amount rule is 1 and the three frequency rules are 2 to 4, so a range test from 2 upward
    // picks out just the frequency rules.
    _cbZAVNoRule = 0, _cbZAVMaxAmountOnPeriod = 1, _cbZAVMaxFrequencyOnPeriod = 2,
    _cbZAVMaxFrequency = 3, _cbZAVMaxFrequencyCalendarYear = 4
};

// Key 212
enum TComboBox_TimeSpans : int {
    // The numbers can't be compared as lengths of time. From Year = 1 to Day = 4 the spans get
    // shorter as the value rises, then _cbTsCalendarYear breaks the run at 5.
    _cbTsNone = 0, _cbTsYear = 1, _cbTsMonth = 2, _cbTsWeek = 3, _cbTsDay = 4, _cbTsCalendarYear = 5
};

// Key 213
enum TComboBox_FAJournalType : int {
    // The two depreciation members are 1 and 5, with other types between them, so code that wants
    // both has to name both instead of using a range.
    _cbFAJSaldo = 0, _cbFAJDepreciation = 1, _cbFAJBought = 2, _cbFAJSold = 3, _cbFAJOut = 4,
    _cbFAJExtraDepreciation = 5
};

// Key 214
enum TComboBox_ARJournalInputType : int {
    _cbARJSOInvoice = 0, _cbARJARCustomer = 1, _cbARJRevAccount = 2, _cbARJEMBooking = 3
};

// Key 215
enum TComboBox_SOBudgetType : int {
    _cbSOBudgetYear = 0, _cbSOBudgetPeriod = 1
};

// Key 216
enum TComboBox_SOBudgetBreakOn : int {
    _cbSOBudgetBONone = 0, _cbSOBudgetBOSalesPerson = 1, _cbSOBudgetBOCustomerGroup = 2,
    _cbSOBudgetBOCustomer = 3, _cbSOBudgetBOItemGroup = 4, _cbSOBudgetBOItemCode = 5,
    _cbSOBudgetBOJobNumber = 6, _cbSOBudgetBOEmployee = 7, _cbSOBudgetBOPhase = 8
};
// The key as a compile-time constant, for code that needs the number and not a member. Nothing
// ties it to the enum above, so the two must be kept in step. Being inline, it can sit in a header
// that many source files include without causing duplicate definitions.
inline constexpr int kComboKeySOBudgetBreakOn = 216;

// Key 217
enum TComboBox_ArTransJournalType : int {
    _cbARTRJournal = 0, _cbARTRCustomer = 1
};

// Key 218
enum TComboBox_GLJournalMiscType : int {
    // _cbARMAPARSettlement lacks the T of its neighbours' prefix, so a search for _cbARMT misses
    // value 4.
    _cbARMTNormal = 0, _cbARMTTotalARCustomer = 1, _cbARMTExchangeDifference = 2,
    _cbARMTJournalFundTransfer = 3, _cbARMAPARSettlement = 4, _cbARMTBankTransfer = 5
};

// Key 219
enum TComboBox_SystemId : int {
    // No enum here has key 220; the next one after 219 is 221.
    _cbzvSystem = 0, _cbzvVarpaSystem = 1
};

// Key 221
enum TComboBox_AllowedUsers : int {
    _cbAllUsers = 0, _cbUserWithAdminRights = 1, _cbUserAdmin = 2
};

// Key 222
enum TComboBox_ARAgreementType : int {
    _cbARATNone = 0, _cbARATService = 1, _cbARATUpdate = 2
};

// Key 223
enum TComboBox_EskSlipType : int {
    // The number in the name is one more than the value: _cbEskSlip001 is 0 and _cbEskSlip006 is
    // 5. Subtract 1 when going from a slip number to the member.
    _cbEskSlip001 = 0, _cbEskSlip002 = 1, _cbEskSlip003 = 2, _cbEskSlip004 = 3, _cbEskSlip005 = 4,
    _cbEskSlip006 = 5
};

// Key 224
enum TComboBox_EskMidaStatus : int {
    _cbESKStatusOpen = 0, _cbESKStatusSent = 1
};

// Key 225
enum TComboBox_EskFramtXMLLineType : int {
    _cbESKFXMLLTGeneral = 0, _cbESKFXMLLTChild = 1, _cbESKFXMLLTResponse = 2, _cbESKFXMLLTCalc = 3,
    _cbESKFXMLLTTaxBalance = 4, _cbESKFXMLLTFileBalance = 5
};

// Key 226
enum TComboBox_MidtFactoringPaymentType : int {
    // Plain and credit kinds alternate, with the credit kind on the odd value. Adding 1 to a plain
    // kind gives its credit partner: _cbMFPayment is 2 and _cbMFCreditPayment is 3.
    _cbMFInvoice = 0, _cbMFCreditInvoice = 1, _cbMFPayment = 2, _cbMFCreditPayment = 3,
    _cbMFInterests = 4, _cbMFCreditInterests = 5
};

// Key 227
enum TComboBox_APPaymentStatus : int {
    _cbAPPaymStatusNone = 0, _cbAPPaymStatusOnHold = 1
};

// Key 228
enum TComboBox_FADepreciationMethod : int {
    _cbFAStraightLineMethod = 0, _cbFAReducingBalanceMethod = 1
};

// Key 229
enum TComboBox_CRCampSelCustCriter : int {
    _cbCRCampAll = 0, _cbCRCampWithOldOrders = 1, _cbCRCampWithouOldOtders = 2
};

// Key 230
enum TComboBox_GeLetterTemplatesModule : int {
    // Zero names all modules, not none. A plain equality test against one module therefore doesn't
    // match it: 0 == 2 is false for the ZAV module, so the all case needs its own test.
    _cbGeLetterTemplatesAllModules = 0, _cbGeLetterTemplatesDonationsModule = 1,
    _cbGeLetterTemplatesZAVModule = 2, _cbGeLetterTemplatesManagement = 3,
    _cbGeLetterTemplatesCRM = 4
};

// Key 231
enum TComboBox_GeLetterTemplatesSubModule : int {
    _cbGeLetterTemplatesAllSubModules = 0, _cbGeLetterTemplatesSubModuleCRMLetters = 1,
    _cbGeLetterTemplatesSubModuleCRMEmails = 2
};

// Key 232
enum TComboBox_GeLetterTemplatesFileType : int {
    _cbGeLetterTemplatesUnknown = 0, _cbGeLetterTemplatesWordDocument = 1,
    _cbGeLetterTemplatesRTFDocument = 2, _cbGeLetterTemplatesHTMLDocument = 3
};

// Key 233
enum TComboBox_MFPostedToJournal : int {
    // Two members are not posted, 0 and 2, and only 0 converts to false. Used as a condition,
    // _cbMFDoNotPost would count the same as _cbMFPosted.
    _cbMFNotPosted = 0, _cbMFPosted = 1, _cbMFDoNotPost = 2
};

// Key 234
enum TComboBox_WSMessageLineType : int {
    // Odd and even don't tell direction: the responses are 1 and 4. The WSDL request at 2 has no
    // response member of its own and shifts the raw pair to 3 and 4.
    _cbWSRequest = 0, _cbWSResponse = 1, _cbWSWSDLRequest = 2, _cbWSRawRequest = 3,
    _cbWSRawResponse = 4
};

// Key 235
enum TComboBox_ZAVApplicationProcessType : int {
    _cbZAVAppliedByPaper = 0, _cbZAVAppliedByEmail = 1, _cbZAVAppliedByWebService = 2
};

// Key 236
enum TComboBox_SEPrEmplPaySlipEmailSel : int {
    _cbEmail1 = 0, _cbEmail2 = 1
};

// Key 237
enum TComboBox_SEPrEmplPersonelCategory : int {
    _cbTjansteman = 0, _cbKollektivanstallda = 1
};

// Key 238
enum TComboBox_SEPrEmplTaxCode : int {
    // The 30 in _cbProc_skatt_30 is part of the name; its value is 2. The three Tabellskatt
    // members are contiguous, 4 to 6.
    _cbEj_skatt = 0, _cbJamkning_i_proc = 1, _cbProc_skatt_30 = 2, _cbSchablonskatt = 3,
    _cbTabellskatt = 4, _cbTabellskatt_med_jamk_ned = 5, _cbTabellskatt_med_jamk_upp = 6
};

// Key 239
enum TComboBox_SEPrEmplWorkingRelationship : int {
    _cbProvanstallning = 0, _cbTills_vidare = 1, _cbUppdragstagare = 2, _cbVisstid = 3
};

// Key 240
enum TComboBox_SEPrEmplWorkingSchemaSel : int {
    _cbHeltid = 0, _cbTimme = 1, _cbDeltid = 2, _cbIntermittent_deltid = 3
};

// Key 241
enum TComboBox_SEPrEmplWorkingTimeInputSel : int {
    _cbVeckovis = 0, _cbDagvis = 1
};

// Key 242
enum TComboBox_SEPrPaymentMethod : int {
    _cbKontant = 0, _cbBank = 1, _cbPlusgiro = 2, _cbBankgiro = 3
};

// Key 243
enum TComboBox_SEPRSProcType : int {
    // These short names carry nothing of their type, yet they occupy the whole namespace. With
    // _cbNormal taken here, no other enum in zv can use it; TComboBox_SEPRSalItemType has
    // _cbNormalItem, which is 6 and not 0.
    _cbNormal = 0, _cbExtra = 1
};

// Key 244
enum TComboBox_SEPRPaymentType : int {
    // The values follow the spelling of the names, not the length of a pay interval, so don't sort
    // or compare by them. The three Manadslon members sit together at 2 to 4.
    _cbFyraveckorslon = 0, _cbHalvmanadslon = 1, _cbManadslon = 2, _cbManadslon_koll = 3,
    _cbManadslon_tjm = 4, _cbTvaveckorslon = 5, _cbVeckolon = 6
};

// Key 245
enum TComboBox_SEPrQuantityUnits : int {
    _cbDgr = 0, _cbKal_dgr = 1, _cb_Km = 2, _cbKr = 3, _cbMil = 4, _cbSt = 5, _cbTim = 6
};

// Key 246
enum TComboBox_SEPrAbsenceType : int {
    // The figures in the names aren't the values: _cbSjuk_over_14_dagar is 5 and
    // _cbSjuk_over_180_dagar is 6.
    _cbEj_franvaro = 0, _cbAnnan_franvaro = 1, _cbForaldraledighet = 2, _cbKarensdagar = 3,
    _cbPermission = 4, _cbSjuk_over_14_dagar = 5, _cbSjuk_over_180_dagar = 6, _cbSjuk_kort_tid = 7,
    _cbTillfallig_foraldrapeng = 8, _cbTjanstledighet = 9
};

// Key 247
enum TComboBox_SEPRAbsenceUnit : int {
    _cbIngenEnhet = 0, _cbDagar = 1, _cbKalenderdagar = 2, _cbTimmar = 3
};

// Key 248
enum TComboBox_SEPRControlInfo : int {
    // The value is a position in this list, not the number after the K: _cbK13 is 1, _cbK20 is 5
    // and _cbK56 is 25. The K numbers have gaps, so no arithmetic leads from one to the other.
    _cbIngen = 0, _cbK13 = 1, _cbK16_50 = 2, _cbK17 = 3, _cbK18 = 4, _cbK20 = 5, _cbK25 = 6,
    _cbK30 = 7, _cbK31 = 8, _cbK35 = 9, _cbK37 = 10, _cbK39 = 11, _cbK41 = 12, _cbK42 = 13,
    _cbK43 = 14, _cbK44 = 15, _cbK45 = 16, _cbK47 = 17, _cbK48 = 18, _cbK50 = 19, _cbK51 = 20,
    _cbK52 = 21, _cbK53 = 22, _cbK54 = 23, _cbK55 = 24, _cbK56 = 25
};

// Key 249
enum TComboBox_SEPRItemGrupp : int {
    _cbAnnat = 0, _cbBrutto_engangsskattegrundande = 1, _cbBrutto_forskottsskattegrundande = 2,
    _cbBrutto_tabellskattegrundande = 3, _cbErsattning_obeskattad = 4,
    _cbForman_tabellskattegrundande = 5, _cbKostnadsavdrag_skattereducerade = 6, _cbNetto = 7,
    _cbSkatt = 8
};

// Key 250
enum TComboBox_SEPRResultType : int {
    _cbApris = 0, _cbBelopp = 1
};

// Key 251
enum TComboBox_SEPRSalItemType : int {
    // Zero is _cbEgenavgift and the normal item is 6, so a zero-initialised value doesn't read as
    // a normal item. The Prel members fill 7 to 11 and the Skuld members 13 to 15.
    _cbEgenavgift = 0, _cbForman_motkontering = 1, _cbGranskningsarvode = 2, _cbKomptid = 3,
    _cbLoneforskott = 4, _cbLoneforskott_pa_foregaende_lon = 5, _cbNormalItem = 6,
    _cbPrel_engangsskatt = 7, _cbPrel_forskottsskatt = 8, _cbPrel_skatt_frivillig = 9,
    _cbPrel_skatt_manuell = 10, _cbPrel_tabellskatt = 11, _cbSjuklon = 12,
    _cbSkuld_fran_foregaende_lon = 13, _cbSkuld_sociala_avgifter = 14, _cbSkuld_till_nasta_lon = 15,
    _cbSociala_avgifter = 16, _cbUtbetalas = 17, _cbOresavrundning = 18
};

// Key 252
enum TComboBox_SEPRAckumulatorType : int {
    _cbAckumulator = 0, _cbBalansackumulator = 1, _cbFranvaroackumulator = 2, _cbFri_ackumulator = 3
};

// Key 253
enum TComboBox_SEPrAckumulatorValueType : int {
    // _cbBelopp already exists in TComboBox_SEPRResultType with value 1, while _cbBeloppAcc here
    // is 0, so the two can't stand in for each other.
    _cbBeloppAcc = 0, _cbKvantitetAcc = 1
};

// Key 254
enum TComboBox_GeActivityLinkType : int {
    _cbActAll = 0, _cbActCustomer = 1, _cbActVendor = 2, _cbActEmployee = 3, _cbActSupervisor = 4,
    _cbActBooking = 5, _cbActProspect = 6, _cbActSupporter = 7, _cbActCampain = 8,
    _cbActTableConstant = 9
};
inline constexpr int kComboKeyGeActivityLinkType = 254;

// Key 255
enum TComboBox_TransportInCostPayerType : int {
    _cbCustImporter = 0, _cbCustAgent = 1
};

// Key 256
enum TComboBox_GePriority : int {
    // Values rise with priority, so a comparison such as value >= _cbMedium selects medium and
    // high.
    _cbLow = 0, _cbMedium = 1, _cbHigh = 2
};

// Key 257
enum TComboBox_ZAVOrigin : int {
    _cbZAVOriginEmployee = 0, _cbZAVOriginWebService = 1
};

// Key 258
enum TComboBox_GeFileLinkType : int {
    _cbFlDataOnDisk = 0, _cbFlDataInDatabase = 1, _cbFlDirectory = 2, _cbFlDataOnWeb = 3
};

// Key 259
enum TComboBox_GeSalesPersonPriceGroup : int {
    _cbSPAllPrices = 0, _cbSPPrice1 = 1, _cbSPPrice2 = 2, _cbSPPrice3 = 3
};

// Key 260
enum TComboBox_MeFundTypeExt : int {
    // The values are plain numbers, not bit flags. Combining FederationFund1 and FederationFund2
    // with a bitwise or gives 1 | 2 = 3, which is FederationFund3. All is a member of its own at
    // 6.
    _cbMEFTENone = 0, _cbMEFTEFederationFund1 = 1, _cbMEFTEFederationFund2 = 2,
    _cbMEFTEFederationFund3 = 3, _cbMEFTEUnionAFund = 4, _cbMEFTEUnionBFund = 5, _cbMEFTEAll = 6
};

// Key 261
enum TComboBox_POJournalOriginType : int {
    _cbPOJHeadManual = 0, _cbPOJHeadPurchaseOrder = 1, _cbPOJHeadEdiPurchaseOrder = 2,
    _cbPOJHeadWOPJournal = 3, _cbPOJHEADBDOCInvoice = 4
};

// Key 262
enum TComboBox_POJournalStatusType : int {
    _cbPOJHeadOpen = 0, _cbPOJHeadInCustReport = 1, _cbPOJHeadBooked = 2
};

// Key 263
enum TComboBox_POJournalCostMethodType : int {
    _cbPOJHeadItemPurchasefactor = 0, _cbPOJHeadCostValue = 1, _cbPOJHeadCostWeight = 2
};

// Key 264
enum TComboBox_POJournalCalcMethodType : int {
    // Both 1 and 2 are calculated states, so an equality test against _cbPOJHeadCalculated leaves
    // out _cbPOJHeadCalculatedCost.
    _cbPOJHeadNotCalculated = 0, _cbPOJHeadCalculated = 1, _cbPOJHeadCalculatedCost = 2
};

// Key 265
enum TComboBox_BSSClaimLocation : int {
    _cbBSSLocClaimpot = 0, _cbBSSLocPremium = 1, _cbBSSLocMotus = 2, _cbBSSLocAlskil = 3,
    _cbBSSLocMomentum = 4, _cbBSSLocInkasso = 5
};

// Key 266
enum TComboBox_POCustomPaperExpensesType : int {
    _cbPPNone = 0, _cbPP1 = 1, _cbPP2 = 2, _cbPPX = 3
};

// Key 267
enum TComboBox_POCustomPlasticExpensesType : int {
    // TComboBox_PrPenLabType also uses the _cbPL prefix, so a new member has to avoid the names in
    // both enums.
    _cbPLNone = 0, _cbPL1 = 1, _cbPL2 = 2, _cbPLX = 3
};

// Key 268
enum TComboBox_ZAVLetterType : int {
    // Here the letter number equals the value, because None takes 0: casting 12 gives
    // _cbZAVLetter12. TComboBox_EskSlipType is off by one instead.
    _cbZAVLetterNone = 0, _cbZAVLetter1 = 1, _cbZAVLetter2 = 2, _cbZAVLetter3 = 3,
    _cbZAVLetter4 = 4, _cbZAVLetter5 = 5, _cbZAVLetter6 = 6, _cbZAVLetter7 = 7, _cbZAVLetter8 = 8,
    _cbZAVLetter9 = 9, _cbZAVLetter10 = 10, _cbZAVLetter11 = 11, _cbZAVLetter12 = 12,
    _cbZAVLetter13 = 13, _cbZAVLetter14 = 14, _cbZAVLetter15 = 15, _cbZAVLetter16 = 16,
    _cbZAVLetter17 = 17
};

// Key 269
enum TComboBox_MeMemberPointTransType : int {
    // Out is 0, not -1, so the value can't serve as a sign: multiplying by it would wipe out the
    // points.
    _cbMePointOut = 0, _cbMePointIn = 1
};

// Key 270
enum TComboBox_FramtalRSKStatus : int {
    _cbRSKStatusNone = 0, _cbRSKStatusStamped = 1
};

// Key 271
enum TComboBox_RSKSentDocumentType : int {
    _cbRSKSDTNone = 0, _cbRSKSDTBalSheet = 1, _cbRSKSDTProtestSheet = 2
};

// Key 272
enum TComboBox_MePointRules : int {
    _cbMePRDenominator = 0, _cbMePROne = 1, _cbMePRPointsPerMonth = 2, _cbMePRInitialPointsGiven = 3
};

// Key 274
enum TComboBox_InInventoryHandling : int {
    _cbInType1 = 0, _cbInType2 = 1
};

// Key 275
enum TComboBox_GLBankTransPostStatus : int {
    _cbPsNotPosted = 0, _cbPsPostStatusGiro = 1, _cbPsPostStatusTrans = 2,
    _cbPsPostStatusPayment = 3
};

// Key 276
enum TComboBox_POJournalLineType : int {
    _cbPOJLineItems = 0, _cbPOJLineCost = 1, _cbPOJLineGLAccount = 2
};

// Key 277
enum TComboBox_DoParetoAnalysisType : int {
    _cbDoParetoFrequency = 0, _cbDoParetoValue = 1, _cbDoParetoRecency = 2, _cbDoParetoDuration = 3
};

// Key 278
enum TComboBox_PrPenLabType : int {
    _cbPLUnknown = 0, _cbPLSameign = 1, _cbPLSereign = 2, _cbPLFelagsgjald = 3,
    _cbPLSjukrasjodur = 4, _cbPLOrlofssjodur = 5, _cbPLStarfsmenntunarsjodur = 6,
    _cbPLFelagsheimilasjodur = 7, _cbPLVisindasjodur = 8, _cbPLSamflotssjodur = 9,
    _cbPLFjolskyldusjodur = 10, _cbPLStyrktarsjodur = 11, _cbPLNamsleyfasjodur = 12,
    _cbPLEndurhaefingarsjodur = 13, _cbPLThrounarOgSimenntunarSjodur = 14,
    _cbPLStarfsThrounarSjodur = 15, _cbPLSamningasjodur = 16, _cbPLVerkfallssjodur = 17,
    _cbPLFraedslusjodur = 18, _cbPLKjaramalagjald = 19, _cbPLLifeyrisauki = 20
};

// Key 279
enum TComboBox_LineDeliveryStatus : int {
    _cbLineDeliveryStatusNotHandled = 0, _cbLineDeliveryStatusHandled = 1
};

// Key 280
enum TComboBox_GeTaskRecurringIntervalType : int {
    // Units grow with the value, unlike TComboBox_TimeSpans. Days are 4 in both, but years are 7
    // here and 1 there, so converting between the two needs a mapping, not a cast.
    _cbTRMilliSeconds = 0, _cbTRSeconds = 1, _cbTRMinutes = 2, _cbTRHours = 3, _cbTRDays = 4,
    _cbTRWeeks = 5, _cbTRMonths = 6, _cbTRYears = 7
};

// Key 281
enum TComboBox_GeTaskStatus : int {
    _cbTSNotStarted = 0, _cbTRInProgress = 1, _cbTRInWaiting = 2, _cbTRFinished = 3
};

// Key 282
enum TComboBox_GeLinksSystemUnit : int {
    _cbGeLinkzvPosInvoice = 0, _cbGeLinkzv = 1, _cbGeLinkzvKvorta = 2, _cbGeLinkzvPosDeposit = 3,
    _cbGeLinkzvPosRoomCost = 4, _cbGeLinkzvPosInventoryJournal = 5, _cbGeLinkPOJApiLineToAPI = 6,
    _cbGeLinkGLJLineToTrans = 7, _cbGeLinkVATReportTrans = 8
};

// Key 283
enum TComboBox_ExchangeDiffCalcMethod : int {
    _cbExDByGeneralMethod = 0, _cbExDByGlJournalInput = 1
};

// Key 284
enum TComboBox_GeValueChange : int {
    _cbSentToRetail = 0
};

// Key 285
enum TComboBox_EMBookingStatus : int {
    _cbEMBStatusInProgress = 0, _cbEMBStatusActive = 1, _cbEMBStatusCompleted = 2,
    _cbEMBStatusCancelled = 3
};

// Key 286
enum TComboBox_EMPartBookingStatus : int {
    _cbEMPartBookStatusBooked = 0, _cbEMPartBookStatusOnHold = 1, _cbEMPartBookStatusInvited = 2,
    _cbEMPartBookStatusCancelled = 3, _cbEMPartBookStatusNoShow = 4
};

// Key 287
enum TComboBox_EMPartPaymentStatus : int {
    // The numbers don't rise with the amount paid: _cbEMPartPayStatusPartPayed is 2, above
    // _cbEMPartPayStatusPayed at 1.
    _cbEMPartPayStatusUnPayed = 0, _cbEMPartPayStatusPayed = 1, _cbEMPartPayStatusPartPayed = 2,
    _cbEMPartPayStatusFreePayment = 3
};

// Key 288
enum TComboBox_EMPartPayerType : int {
    _cbEMPartPayerTypeSelf = 0, _cbEMPartPayerTypeCustomer = 1,
    _cbEMPartPayerTypeHotelBookingPayer = 2
};

// Key 289
enum TComboBox_GEDoubleRoundType : int {
    _cbDoubleDefault = 0, _cbDoubleRound = 1, _cbDoubleRound5 = 2, _cbDoubleRound10 = 3,
    _cbDoubleRound50 = 4, _cbDoubleRound100 = 5, _cbDoubleRound9 = 6
};

// Key 290
enum TComboBox_GeRoundingUpDown : int {
    _cbRoundingNext = 0, _cbRoundingUp = 1, _cbRoundingDown = 2
};

// Key 291
enum TComboBox_GeMemoType : int {
    _cbVATReportReceipt = 0, _cbMemoTypeOther = 1, _cbMemoTypeImage = 2
};

// Key 292
enum TComboBox_GeActionLoggLinkType : int {
    _cbGeActionLoggLinkTypeNone = 0, _cbGeActionLoggLinkTypeCRMCampain = 1,
    _cbGeActionLoggLinkTypeEMBooking = 2, _cbGeActionLoggLinkTypeCRM = 3,
    _cbGeActionLoggLinkTypePerson = 4, _cbGeActionLoggLinkTypeSubscription = 5,
    _cbGeActionLoggLinkTypeElection = 6
};

// Key 293
enum TComboBox_GeActionLoggActionType : int {
    _cbGeActionLoggActionTypeNone = 0, _cbGeActionLoggActionTypeLetter = 1,
    _cbGeActionLoggActionTypeEMail = 2, _cbGeActionLoggActionTypeLabel = 3,
    _cbGeActionLoggActionTypeGroupLink = 4, _cbGeActionLoggActionTypeActiveChange = 5,
    _cbGeActionLoggActionTypeNationUpdate = 6, _cbGeActionLoggActionTypeInvoice = 7,
    _cbGeActionLoggActionTypeElection = 8, _cbGeActionLoggActionTypeGroup = 9,
    _cbGeActionLoggActionTypeMemberShipApplication = 10,
    _cbGeActionLoggActionTypeMembershipcompanyChanged = 11,
    _cbGeActionLoggActionTypeLinkAttachment = 12
};

// Key 294
enum TComboBox_GeActionLoggActionSubType : int {
    // Values 10 to 15 are named ActionType, not ActionSubType, but belong to this enum.
    // _cbGeActionLoggActionTypeNationName is 10 here, the same number as MemberShipApplication in
    // the action type enum, so check the declaring type and not the prefix.
    _cbGeActionLoggActionSubTypeNone = 0, _cbGeActionLoggActionSubTypeWord = 1,
    _cbGeActionLoggActionSubTypeExcel = 2, _cbGeActionLoggActionSubTypeText = 3,
    _cbGeActionLoggActionSubTypeCopy = 4, _cbGeActionLoggActionSubTypeMove = 5,
    _cbGeActionLoggActionSubTypeDeleted = 6, _cbGeActionLoggActionSubTypeActive = 7,
    _cbGeActionLoggActionSubTypeInActive = 8, _cbGeActionLoggActionSubTypeApplication = 9,
    _cbGeActionLoggActionTypeNationName = 10, _cbGeActionLoggActionTypeNationZipCode = 11,
    _cbGeActionLoggActionTypeNationAddress = 12, _cbGeActionLoggActionTypeNationDied = 13,
    _cbGeActionLoogActionTypeElectionAddedVoter = 14,
    _cbGeActionLoogActionTypeElectionVoterAppealed = 15,
    _cbGeActionLoggActionSubTypeGroupChange = 16,
    _cbGeActionLoggActionSubTypeMemberShipApplicationStatusChanged = 17
};

// Key 295
enum TComboBox_PrintOrientationType : int {
    _cbOrTypeDefault = 0, _cbOrTypePortrait = 1, _cbOrTypeLandscape = 2
};

// Key 296
enum TComboBox_InVariatinTransType : int {
    // The members start with _invTrans instead of _cb, and the last two also drop the word Type.
    _invTransTypeNV = 0, _invTransTypeSoOrder = 1, _invTransTypeSoBackorder = 2,
    _invTransTypeQuotation = 3, _invTransTypeSORecurringOrder = 4, _invTransTypeSOProject = 5,
    _invTransTypeSOzvPosInvoice = 6, _invTransTypeInventory = 7, _invTransTypeTransfer = 8,
    _invTransTypeBillOfMaterial = 9, _invTransTypeInventoryCount = 10,
    _invTransTypePurchaseOrders = 11, _invTransTypePOJournal = 12, _invTransTypeInTransaction = 13,
    _invTransSOUndispatchedSalesOrder = 14, _invTransSOPrescription = 15
};
inline constexpr int kComboKeyInVariatinTransType = 296;

// Key 297
enum TComboBox_CRAttributeInputType : int {
    _cbCRString = 0, _cbCRInteger = 1, _cbCRFloat = 2, _cbCRDate = 3
};

// Key 298
enum TComboBox_GeRoundingRule : int {
    // The order isn't by size: _100 is 8 and _0001 follows at 9. Names differ only by a count of
    // zeros, with _001, _0001 and _00001 being 0, 9 and 11, so map each member explicitly and
    // don't compare values.
    _cbGeRoundingRule_001 = 0, _cbGeRoundingRule_005 = 1, _cbGeRoundingRule_01 = 2,
    _cbGeRoundingRule_05 = 3, _cbGeRoundingRule_1 = 4, _cbGeRoundingRule_5 = 5,
    _cbGeRoundingRule_10 = 6, _cbGeRoundingRule_50 = 7, _cbGeRoundingRule_100 = 8,
    _cbGeRoundingRule_0001 = 9, _cbGeRoundingRule_0005 = 10, _cbGeRoundingRule_00001 = 11,
    _cbGeRoundingRule_00005 = 12, _cbGeRoundingRule_000001 = 13, _cbGeRoundingRule_000005 = 14,
    _cbGeRoundingRule_0000001 = 15, _cbGeRoundingRule_0000005 = 16
};

// Key 299
enum TComboBox_EskDetailCompInfoType : int {
    _cbESKDtCi001 = 0, _cbESKDtCi002 = 1, _cbESKDtCi003 = 2, _cbESKDtCi004 = 3, _cbESKDtCi005 = 4,
    _cbESKDtCi006 = 5, _cbESKDtCi007 = 6
};

}  // namespace zv
