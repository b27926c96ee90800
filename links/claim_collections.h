// The bank-neutral claim objects that the collection systems take and hand back: a claim with its
// invoices, item rows and tax totals, collections of claims, claim keys, results and payments, and
// the claim's account number, bill-presentment key and XML text for the collection agency.
// Collections own their items in order; an item moves from one collection to another whole.
// Integer dates are packed dates. A claim's account is its bank code; its ledger is always "66".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tables/ar/ar_claim_account.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

class TzvDefaultDatabase;
class IniFile;

// The folder for debug copies of claim XML: the [BANK] CLAIMXMLFOLDER of the installation's
// settings file, a relative name taken under the installation's folder, with a trailing "/".
// '' (no copies) when none is named or the name would lead out of the installation's folder.
std::string ClaimXmlDebugFolder(const IniFile& settings, const std::string& installationFolder);

// One tax code's totals on an invoice.
class TClaimTax {
public:
  double fNetAmount = 0;
  double fTaxAmount = 0;
  double fTaxPercent = 0;
  std::string fTaxCode;
};

// One item row of a claim's invoice.
class TClaimItemRow {
public:
  std::string fItemDescription;
  double fDiscount = 0, fNetAmountWithTax = 0;
  std::string fItemCode;
  double fUnitPriceWIthTax = 0, fQuantity = 0, fVAT = 0, fDiscountPercent = 0, fNetAmountWithoutTax = 0,
         fVATPercent = 0, fUnitPriceWithoutTax = 0;
  std::string fItemDescription2, fAdditionalText;
  double fOrgPjQuantity = 0, fOrgPjUnitPrice = 0, fBruttoAmount = 0, fRecurringOrderIndexRatio = 0, fBasePrice = 0;
  int32_t fRegistrationDateFrom = 0, fRegistrationDateTo = 0, fRegistrationTimeFrom = 0;
};

// An invoice a claim collects, with its rows and its tax lines.
class TClaimInvoice {
public:
  std::vector<std::unique_ptr<TClaimItemRow>> fItemRows;
  std::string fComment, fMoreText, fCustomer;
  int32_t fInvoiceNumber = 0, fInvoiceClaimNumber = 0, fInvoiceDate = 0, fCurrentIndexRatio = 0;
  double fTotalAmountWithTax = 0, fTotalAmountWithoutTax = 0, fTotalTax = 0;
  std::string fMoreText2, fSalesPerson;
  int32_t fInvoiceDueDate = 0, fQuoteDateFrom = 0, fQuoteDateTo = 0;
  std::string fCContactName;
  std::vector<std::unique_ptr<TClaimTax>> fTaxes;
  std::string fSalesPersonName;
  double fTotalDiscount = 0;
  std::string fOrderGroup, fReference;
  int32_t fRecordID = 0;
  std::string fUBLInvoice, fUBLInvoiceBase64Zip;

  // Adds the row and its tax to the tax line of TaxCode.
  TClaimItemRow& AddItemRow(const std::string& ItemCode, const std::string& ItemDescription, double NetAmount,
                            double NetAmountWithTax, double Unitprice, double UnitPriceWithTax, double quantity,
                            double Discount, double DiscountPercent, double Tax, double Taxpercent,
                            const std::string& TaxCode);
  // The tax line of the code (made with the code and percent when there is none), with the amounts
  // added; the percent of an existing line stays.
  TClaimTax& AddTax(const std::string& TaxCode, double TaxPercent, double TaxAmount, double NetAmount);
  // The first tax line whose code equals `code` in Icelandic order ignoring case; null for none.
  TClaimTax* GetTaxItem(const std::string& code) const;
};

class TClaimResultCollection;

// One claim: who claims what from whom, with its charges and invoices.
class TClaimItem {
public:
  TClaimItem();
  virtual ~TClaimItem();
  TClaimItem(const TClaimItem&) = delete;
  TClaimItem& operator=(const TClaimItem&) = delete;

  std::vector<std::unique_ptr<TClaimInvoice>> fClaimInvoices;
  TComboBox_IOBSDefaultInterestRule fDefaultInterestRule = _cbIOBSNoDefaultInterest;
  int32_t fMyProperty = 0;  // the cancellation date
  std::string fBillNumber;
  double fOtherCost = 0, fFirstDefaultCharge = 0;
  int32_t fFirstDefaultChargeDays = 0;
  double fNoticeAndPaymentFeeForPrinting = 0, fNoticeAndPaymentFeeForPaperless = 0;
  std::string fIdentifier;
  int32_t fDefaultChargeReferenceDate = 0;
  double fAmount = 0, fSecondDefaultCharge = 0;
  int32_t fSecondDefaultChargeDays = 0;
  double fOtherDefaultCost = 0;
  bool fIsPartialPaymentAllowed = false;
  int32_t fClaimDueDate = 0;
  std::string fReference, fPayorID;
  int32_t fClaimDate = 0;  // the claim's due date
  int32_t fClaimNumber = 0;
  std::string fClaimantID, fAccount, fCustomerNumber, fDescription;
  int32_t fRecordID = 0;
  std::string fCOmment1, fCOmment4, fCOmment5, fCOmment2, fCOmment3;
  TComboBox_BSSCollectService fClaimReceiver = _cbBSSClaimPot;
  std::string fPaymentMode;
  std::string fClaimInkassoXmlStr;

  TClaimInvoice& AddClaimInvoice(int32_t invoiceNumber, int32_t InvoiceDate, int32_t InvoiceDueDate,
                                 const std::string& customer, double TotalAmountWithTax, double TotalAmountWithoutTax,
                                 double TotalTax, double TotalDiscount);
  int ClaimInvoiceItemRowCount() const;
  double TotalNoticeAndPaymentFee() const { return fNoticeAndPaymentFeeForPrinting; }
  double TotalAmount() const { return TotalNoticeAndPaymentFee() + fAmount; }
  double TotalAmountWithoutTax() const;
  double TotalAmountWithTax() const;
  double TotalTax() const;
  double TotalDiscount() const;
  // One result for this claim: plain (print 0) on success, else an error without texts.
  std::unique_ptr<TClaimResultCollection> ClaimToClaimResultCollection(bool success) const;
  // The key that finds the claim in the payer's online bank.
  std::string BillPresentmentUniqueID() const;
  // The claim with its invoices as the collection agency reads it: iso-8859-1, indented, an empty
  // element for an empty value; a character outside iso-8859-1 as a character reference, a
  // carriage return as "&#13;". A value holding a character no XML document can carry (NUL, a
  // control character other than tab and line breaks) raises EConvertError naming its element.
  std::string ClaimToAlskilXmlStr() const;
  // As ClaimToAlskilXmlStr; when the company's debug switch (setting 24613) is 1 and debugFolder is
  // not empty, also saves it there as "Claim<number>.xml", readable by its owner only. A failure
  // to save is ignored.
  std::string ClaimToAlskilXmlStr(TzvDefaultDatabase* database, const std::string& debugFolder) const;
};

// Claims in the order they are to be sent.
class TClaimCollection {
public:
  std::string fBankCode;
  std::vector<std::unique_ptr<TClaimItem>> Items;

  size_t Count() const { return Items.size(); }
  TClaimItem& AddClaimItem();
  TClaimItem& AddClaimItem(double amount, const std::string& ClaimantID, const std::string& BankCode,
                           int32_t ClaimNumber, int32_t ClaimDate, const std::string& PayorID);
  // Moves the claims at positions ClaimFrom up to ClaimTo - 1 (or the end) into a new collection,
  // in order, counting them and summing their amounts.
  std::unique_ptr<TClaimCollection> GetClaimCollectionSubSet(int ClaimFrom, int ClaimTo, int& ClaimCount,
                                                             double& TotalAmount);
  std::unique_ptr<class TClaimKeyCollection> GetClaimKeyCollection() const;
};

// What names one claim at the bank.
class TClaimKeyItem {
public:
  int32_t fClaimDate = 0, fClaimNumber = 0;
  std::string fClaimantID, fAccount;
  double fAmount = 0;
  std::string fBankAccGroup;
  std::string FPayorID;
};

class TClaimKeyCollection {
public:
  std::vector<std::unique_ptr<TClaimKeyItem>> Items;
  TClaimKeyItem& AddClaimKeyItem(const std::string& ClaimantID, const std::string& PayorID,
                                 const std::string& BankCode, int32_t ClaimNumber, int32_t ClaimDate, double Amount);
};

// The bank's answer on one claim.
class TClaimResultItem {
public:
  int32_t fClaimDate = 0, fPrint = 0, fClaimNumber = 0;
  std::string fClaimantID, fAccount, fErrorCode, fErrorMessage;
  bool fHasError = false;
};

// The answers of one batch or operation; fStatus 2 done, 3 done with errors.
class TClaimResultCollection {
public:
  std::string fID;
  int32_t fStatus = 0;
  std::vector<std::unique_ptr<TClaimResultItem>> Items;

  TClaimResultItem& AddClaimResultItem(const std::string& ClaimantID, const std::string& BankCode,
                                       int32_t ClaimNumber, int32_t ClaimDate, int32_t Print);
  TClaimResultItem& AddClaimResultItem(const std::string& ClaimantID, const std::string& BankCode,
                                       int32_t ClaimNumber, int32_t ClaimDate, const std::string& ErrorMessage,
                                       const std::string& ErrorCode);
  std::unique_ptr<TClaimKeyCollection> GetClaimKeyCollection() const;
};

// One payment of a claim as the bank reports it.
class TClaimPaymentItem {
public:
  int32_t fClaimDate = 0;
  double fOtherDefaultCostsAmount = 0;
  int32_t fBookingDate = 0;
  double fDiscountAmount = 0, fCapitalGainsTax = 0, fDefaultChargeAmount = 0;
  std::string fBillNumber;
  double fDefaultInterestAmount = 0;
  std::string fIdentifier;
  double fOtherCostsAmount = 0, fNoticeChargeAmount = 0, fAmount = 0;
  int32_t fClaimNumber = 0;
  double fTransactionDate = 0;
  int32_t fValueDate = 0;
  std::string fClaimantID, fRedeemingBank, fAccount;
  double fAmountDeposited = 0;
  std::string fReference, fCategoryCode, fCustomerNumber, fBankBatchNumber;
  double fTotalAmount = 0;
  std::string fPayorID;
  int32_t fDueDate = 0;
  TComboBox_IOBSPaymentType fClaimPaymentType = _cbIOBSPtComplete;
  std::string fBankAccGroup;
};

class TClaimPaymentCollection {
public:
  int32_t fTotalCount = 0;
  std::vector<std::unique_ptr<TClaimPaymentItem>> Items;
  TClaimPaymentItem& AddClaimPaymentItem(const std::string& ClaimantID, const std::string& BankCode,
                                         int32_t ClaimNumber, int32_t ClaimDate, double amount);
};

// A claim as a query of the bank reports it, with its state and what is due.
class TClaimQueryItem : public TClaimItem {
public:
  TComboBox_IOBSClaimStatus fStatus = _cbIOBSCsNotSent;
  std::string fCategoryCode;
  double fTotalAmountDue = 0, fNoticeChargeAmount = 0, fDefaultChargeAmount = 0, fOtherCostsAmount = 0,
         fOtherDefaultCostsAmount = 0, fDefaultInterestAmount = 0, fDiscountAmount = 0;
};

class TClaimQueryCollection {
public:
  std::vector<std::unique_ptr<TClaimQueryItem>> Items;
  TClaimQueryItem& AddClaimQueryItem(const std::string& ClaimantID, const std::string& BankCode, int32_t ClaimNumber,
                                     int32_t ClaimDate, double amount);
};

}  // namespace zv
