/*
 * Builds claims in memory and turns them into what the bank and the collection agency need: keys,
 * results, a bill-presentment key and XML text. Data goes in from the top down: a claim is added
 * to a collection, invoices to the claim, and rows to an invoice, where each row also feeds the
 * invoice's tax lines. The Add methods hand back a reference to an object held by unique_ptr, so
 * it stays valid while its list grows, and the caller fills the remaining fields through it.
 * Splitting a collection moves claims out of it, while keys and results are copies.
 */
#include "links/claim_collections.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <pugixml.hpp>

#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/format.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/xml_writing.h"
#include "platform/ini_file.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// VORPEXDEBUGMODE: 1 keeps a copy of each claim's XML for the collection agency.

// An element at the end of the parent; its text only when the value is not empty. A text the
// document cannot carry (NUL, a control character) is refused before the claim is written.
pugi::xml_node Element(pugi::xml_node parent, const char* name, const std::string& value = "") {
  // The check has to come before the text is set: c_str() ends at the first NUL, so the rest of
  // such a value would be dropped without a word.
  RequireXmlText(value, name);
  pugi::xml_node e = parent.append_child(name);
  // Container elements such as "invoice" and "details" come through here with the default empty
  // value and must get no text of their own.
  if (!value.empty()) e.text().set(value.c_str());
  return e;
}

std::string XMLNumber(double value) { return FormatXMLNumber(value, 0); }

// Zero counts as positive, so an amount of 0 goes out with "+".
std::string Sign(double value) { return value < 0 ? "-" : "+"; }

// Strips spaces only, not tabs: "  120" becomes "120". An empty or all-blank text gives npos,
// which substr would answer with an exception, so that case returns an empty string.
std::string WithoutLeadingBlanks(const std::string& text) {
  size_t begin = text.find_first_not_of(' ');
  return begin == std::string::npos ? std::string() : text.substr(begin);
}

// Written whole or not at all is not needed here: a half-written debug copy harms nothing.
void SaveOwnerOnly(const std::string& path, const std::string& text) {
  // The mode given to open counts only when the file is created; the fchmod after it narrows a
  // file left from an earlier run. O_TRUNC drops that file's old text, and O_NOFOLLOW makes the
  // open fail when the last part of the path is a symbolic link.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  ::fchmod(fd, 0600);
  size_t done = 0;
  // write may take fewer bytes than it is offered, so each round goes on from what is already
  // done. An error ends the loop and leaves the part written so far.
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
}

}  // namespace

// Works on the path text alone, so the folder need not exist. With the installation in /opt/zv,
// the name "out" gives "/opt/zv/out/", while "../x" becomes /opt/x, is "../x" relative to the
// base, and gives ''.
std::string ClaimXmlDebugFolder(const IniFile& settings, const std::string& installationFolder) {
  const std::string name = settings.ReadString("BANK", "CLAIMXMLFOLDER", "");
  if (name.empty() || installationFolder.empty()) return {};
  namespace fs = std::filesystem;
  const fs::path base = fs::path(installationFolder).lexically_normal();
  // An absolute name replaces the base when joined, so it too is judged by the relative path
  // below. Normalising must come first: "a/../../x" starts with "a" and would pass the ".." test,
  // but normalised it lies outside the base.
  const fs::path folder = (base / fs::path(name)).lexically_normal();
  // The copies hold national ids and amounts: they stay inside the installation.
  const fs::path inside = folder.lexically_relative(base);
  // An empty relative path means the two have no common ground, for example when one is absolute
  // and the other relative.
  if (inside.empty() || *inside.begin() == "..") return {};
  std::string text = folder.string();
  if (text.back() != '/') text += '/';
  return text;
}

// The invoice's own totals are not touched here; they stay as AddClaimInvoice was given them. Row
// fields without a parameter, such as fItemDescription2 or fBruttoAmount, keep their empty or zero
// defaults until the caller sets them on the returned row.
TClaimItemRow& TClaimInvoice::AddItemRow(const std::string& ItemCode, const std::string& ItemDescription,
                                         double NetAmount, double NetAmountWithTax, double Unitprice,
                                         double UnitPriceWithTax, double quantity, double Discount,
                                         double DiscountPercent, double Tax, double Taxpercent,
                                         const std::string& TaxCode) {
  auto row = std::make_unique<TClaimItemRow>();
  row->fItemCode = ItemCode;
  row->fItemDescription = ItemDescription;
  row->fNetAmountWithoutTax = NetAmount;
  row->fNetAmountWithTax = NetAmountWithTax;
  row->fUnitPriceWithoutTax = Unitprice;
  row->fUnitPriceWIthTax = UnitPriceWithTax;
  row->fQuantity = quantity;
  row->fDiscount = Discount;
  row->fDiscountPercent = DiscountPercent;
  row->fVAT = Tax;
  row->fVATPercent = Taxpercent;
  fItemRows.push_back(std::move(row));
  // Percent, tax and net amount are all doubles, so the compiler will not notice a changed order;
  // AddTax takes the tax before the net amount.
  AddTax(TaxCode, Taxpercent, Tax, NetAmount);
  return *fItemRows.back();
}

// Gathers rows of one code in one line: a row with net 1000 and tax 240, then one with net 500 and
// tax 120 under the same code, leave a single line with net 1500 and tax 360.
TClaimTax& TClaimInvoice::AddTax(const std::string& TaxCode, double TaxPercent, double TaxAmount, double NetAmount) {
  TClaimTax* tax = GetTaxItem(TaxCode);
  if (!tax) {
    fTaxes.push_back(std::make_unique<TClaimTax>());
    tax = fTaxes.back().get();
    tax->fTaxCode = TaxCode;
    tax->fTaxPercent = TaxPercent;
  }
  // A new line starts at zero, so the same addition serves both a new and an existing line.
  tax->fTaxAmount += TaxAmount;
  tax->fNetAmount += NetAmount;
  return *tax;
}

// Null is what makes AddTax open a new line. Since case is ignored, "s1" lands on an existing "S1"
// line, which keeps its first spelling.
TClaimTax* TClaimInvoice::GetTaxItem(const std::string& code) const {
  for (const auto& tax : fTaxes)
    if (StringMin(tax->fTaxCode, code) == 0) return tax.get();
  return nullptr;
}

TClaimItem::TClaimItem() = default;
TClaimItem::~TClaimItem() = default;

// The totals are stored as given and never compared with the rows added later, so the caller must
// keep the two in step. The total with tax comes before the one without.
TClaimInvoice& TClaimItem::AddClaimInvoice(int32_t invoiceNumber, int32_t InvoiceDate, int32_t InvoiceDueDate,
                                           const std::string& customer, double TotalAmountWithTax,
                                           double TotalAmountWithoutTax, double TotalTax, double TotalDiscount) {
  auto invoice = std::make_unique<TClaimInvoice>();
  invoice->fInvoiceNumber = invoiceNumber;
  invoice->fInvoiceDate = InvoiceDate;
  invoice->fInvoiceDueDate = InvoiceDueDate;
  invoice->fCustomer = customer;
  invoice->fTotalAmountWithTax = TotalAmountWithTax;
  invoice->fTotalAmountWithoutTax = TotalAmountWithoutTax;
  invoice->fTotalTax = TotalTax;
  invoice->fTotalDiscount = TotalDiscount;
  fClaimInvoices.push_back(std::move(invoice));
  return *fClaimInvoices.back();
}

int TClaimItem::ClaimInvoiceItemRowCount() const {
  int count = 0;
  for (const auto& invoice : fClaimInvoices) count += static_cast<int>(invoice->fItemRows.size());
  return count;
}

// This sum and the three after it add up the invoices' stored totals, not their rows, and do not
// look at the claim's fAmount. Invoices of 1000 and -200 give 800; no invoices give 0.
double TClaimItem::TotalAmountWithoutTax() const {
  double total = 0;
  for (const auto& invoice : fClaimInvoices) total += invoice->fTotalAmountWithoutTax;
  return total;
}

double TClaimItem::TotalAmountWithTax() const {
  double total = 0;
  for (const auto& invoice : fClaimInvoices) total += invoice->fTotalAmountWithTax;
  return total;
}

double TClaimItem::TotalTax() const {
  double total = 0;
  for (const auto& invoice : fClaimInvoices) total += invoice->fTotalTax;
  return total;
}

double TClaimItem::TotalDiscount() const {
  double total = 0;
  for (const auto& invoice : fClaimInvoices) total += invoice->fTotalDiscount;
  return total;
}

// The number of arguments picks the overload: the one with two texts marks the result as an error
// even though both are empty, so a reader must test fHasError and not the message. The
// collection's fID and fStatus keep their defaults.
std::unique_ptr<TClaimResultCollection> TClaimItem::ClaimToClaimResultCollection(bool success) const {
  auto results = std::make_unique<TClaimResultCollection>();
  if (success)
    results->AddClaimResultItem(fClaimantID, fAccount, fClaimNumber, fClaimDate, 0);
  else
    results->AddClaimResultItem(fClaimantID, fAccount, fClaimNumber, fClaimDate, "", "");
  return results;
}

// The parts of krofuNumer run together without separators: claimant, account, ledger, number and
// date. Filling the claim number to seven digits, 42 as 0000042, keeps the date in its place. The
// same claim date appears again under "dags" in a second layout.
std::string TClaimItem::BillPresentmentUniqueID() const {
  const uint32_t date = static_cast<uint32_t>(fClaimDate);
  return "kennitalaKrofuhafa=" + fClaimantID + "&krofuNumer=" + fClaimantID + fAccount + kClaimBankAccGroup +
         ZeroFilled(std::to_string(fClaimNumber), 7) + DateToDDMMYYYY(date, true, true) + "&kennitala=" + fPayorID +
         "&dags=" + FormattedDate(date);
}

// Of the claim itself only the invoices enter the text; its payer, amount and charges do not.
// Elements are appended, so the order of the calls is the order in the document.
std::string TClaimItem::ClaimToAlskilXmlStr() const {
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  // The declared encoding must agree with the Latin1 charset passed to SaveXmlDocument at the end.
  decl.append_attribute("encoding") = "iso-8859-1";
  pugi::xml_node root = doc.append_child("invoices");
  Element(root, "contact");
  Element(root, "salesperson");
  // A running number from 1 for each invoice, not the total number of invoices.
  int invoiceCount = 0;
  for (const auto& invoice : fClaimInvoices) {
    pugi::xml_node e = Element(root, "invoice");
    Element(e, "invoicecount", std::to_string(++invoiceCount));
    Element(e, "customerrefno", WithoutLeadingBlanks(invoice->fCustomer));
    Element(e, "referenceno", invoice->fReference);
    Element(e, "ordergroup", invoice->fOrderGroup);
    Element(e, "invoiceno", std::to_string(invoice->fInvoiceNumber));
    Element(e, "issuedate", FormattedDate(static_cast<uint32_t>(invoice->fInvoiceDate)));
    Element(e, "capital", XMLNumber(invoice->fTotalAmountWithoutTax));
    Element(e, "sign", Sign(invoice->fTotalAmountWithoutTax));
    Element(e, "totalamount", XMLNumber(invoice->fTotalAmountWithTax));
    Element(e, "comment", invoice->fComment);
    Element(e, "moretext", invoice->fMoreText);
    Element(e, "moretext2", invoice->fMoreText2);
    pugi::xml_node details = Element(e, "details");
    // Starts again at 1 for every invoice.
    int lineNo = 0;
    for (const auto& row : invoice->fItemRows) {
      pugi::xml_node d = Element(details, "detail");
      Element(d, "lineno", std::to_string(++lineNo));
      Element(d, "number", row->fItemCode);
      Element(d, "description", row->fItemDescription);
      Element(d, "quantity", XMLNumber(row->fQuantity));
      Element(d, "itemprice", XMLNumber(row->fUnitPriceWithoutTax));
      Element(d, "discountInPr", XMLNumber(row->fDiscountPercent));
      Element(d, "discount", XMLNumber(row->fDiscount));
      // The agency reads the percent in the process's own number format, unrounded.
      Element(d, "vskInPr", FloatToStr(row->fVATPercent));
      Element(d, "vsk", XMLNumber(row->fVAT));
      Element(d, "amount", XMLNumber(row->fNetAmountWithoutTax));
      Element(d, "totalamount", XMLNumber(row->fNetAmountWithTax));
      Element(d, "description2", row->fItemDescription2);
      Element(d, "additionalText", row->fAdditionalText);
      // AddItemRow does not fill these two or the gross amount; they go out as zero unless the
      // caller has set them on the row.
      Element(d, "OrgPjQuantity", XMLNumber(row->fOrgPjQuantity));
      Element(d, "OrgPjUnitPrice", XMLNumber(row->fOrgPjUnitPrice));
      Element(d, "BruttoAmount", XMLNumber(row->fBruttoAmount));
      // The row's sign follows the amount with tax, while the invoice's sign above follows the
      // amount without tax.
      Element(d, "sign", Sign(row->fNetAmountWithTax));
    }
  }
  // The agency reads ISO-8859-1: a letter outside it (the euro sign, a Polish letter) goes as a
  // character reference.
  return SaveXmlDocument(doc, "  ", pugi::format_indent, TXmlCharset::Latin1);
}

std::string TClaimItem::ClaimToAlskilXmlStr(TzvDefaultDatabase* database, const std::string& debugFolder) const {
  // Built outside the try, so a refused value still reaches the caller as an exception; only
  // trouble with the debug copy is swallowed.
  std::string xml = ClaimToAlskilXmlStr();
  try {
    // The copy holds national ids and amounts: only in the folder the installation names for it.
    if (database && !debugFolder.empty() && database->GetGeCtrlNumber(setting::kDebugMode) == 1) {
      // The claim number alone names the file, so a later copy of claim 42 replaces the earlier
      // Claim42.xml. The folder is known not to be empty here, which back() requires.
      std::string path = debugFolder;
      if (path.back() != '/') path += '/';
      SaveOwnerOnly(path + "Claim" + std::to_string(fClaimNumber) + ".xml", xml);
    }
  } catch (...) {
    // A debug copy that cannot be made never stops the claim.
  }
  return xml;
}

TClaimItem& TClaimCollection::AddClaimItem() {
  Items.push_back(std::make_unique<TClaimItem>());
  return *Items.back();
}

TClaimItem& TClaimCollection::AddClaimItem(double amount, const std::string& ClaimantID, const std::string& BankCode,
                                           int32_t ClaimNumber, int32_t ClaimDate, const std::string& PayorID) {
  TClaimItem& claim = AddClaimItem();
  claim.fPayorID = PayorID;
  claim.fClaimantID = ClaimantID;
  claim.fAccount = BankCode;
  claim.fClaimNumber = ClaimNumber;
  claim.fClaimDate = ClaimDate;
  claim.fAmount = amount;
  // The collection takes the code of the claim last added this way; the overload without arguments
  // leaves it alone.
  fBankCode = BankCode;
  return claim;
}

// Takes the claims out of this collection, so the later ones move up. From A to E, a call with 1
// and 3 returns B and C and leaves A, D, E. To send 250 claims in batches of 100, repeat the call
// with 0 and 100: it gives 100, 100, 50 and then an empty collection.
std::unique_ptr<TClaimCollection> TClaimCollection::GetClaimCollectionSubSet(int ClaimFrom, int ClaimTo,
                                                                             int& ClaimCount, double& TotalAmount) {
  ClaimCount = 0;
  TotalAmount = 0;
  auto subset = std::make_unique<TClaimCollection>();
  subset->fBankCode = fBankCode;
  // Checked before the cast, which would turn a negative position into a huge one. The count and
  // total are already zeroed, so they are set on this path too.
  if (ClaimFrom < 0) return subset;
  const size_t from = static_cast<size_t>(ClaimFrom);
  // i only counts the claims taken; the position stays at from, because each erase brings the next
  // claim there. A ClaimTo at or below ClaimFrom takes nothing.
  for (int i = ClaimFrom; i < ClaimTo && Items.size() > from; ++i) {
    // The claim must be moved out before the erase, which would otherwise destroy it. Only the
    // pointer moves, so references to the claim stay valid.
    std::unique_ptr<TClaimItem> claim = std::move(Items[from]);
    Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(from));
    ++ClaimCount;
    TotalAmount += claim->fAmount;
    subset->Items.push_back(std::move(claim));
  }
  return subset;
}

std::unique_ptr<TClaimKeyCollection> TClaimCollection::GetClaimKeyCollection() const {
  auto keys = std::make_unique<TClaimKeyCollection>();
  for (const auto& claim : Items)
    keys->AddClaimKeyItem(claim->fClaimantID, claim->fPayorID, claim->fAccount, claim->fClaimNumber,
                          claim->fClaimDate, claim->fAmount);
  return keys;
}

TClaimKeyItem& TClaimKeyCollection::AddClaimKeyItem(const std::string& ClaimantID, const std::string& PayorID,
                                                    const std::string& BankCode, int32_t ClaimNumber,
                                                    int32_t ClaimDate, double Amount) {
  auto key = std::make_unique<TClaimKeyItem>();
  key->fClaimantID = ClaimantID;
  key->FPayorID = PayorID;
  key->fAccount = BankCode;
  key->fClaimNumber = ClaimNumber;
  key->fClaimDate = ClaimDate;
  key->fAmount = Amount;
  // Set here for every key, so callers have no ledger to pass.
  key->fBankAccGroup = kClaimBankAccGroup;
  Items.push_back(std::move(key));
  return *Items.back();
}

TClaimResultItem& TClaimResultCollection::AddClaimResultItem(const std::string& ClaimantID,
                                                             const std::string& BankCode, int32_t ClaimNumber,
                                                             int32_t ClaimDate, int32_t Print) {
  auto result = std::make_unique<TClaimResultItem>();
  result->fClaimantID = ClaimantID;
  result->fAccount = BankCode;
  result->fClaimNumber = ClaimNumber;
  result->fClaimDate = ClaimDate;
  result->fPrint = Print;
  Items.push_back(std::move(result));
  return *Items.back();
}

TClaimResultItem& TClaimResultCollection::AddClaimResultItem(const std::string& ClaimantID,
                                                             const std::string& BankCode, int32_t ClaimNumber,
                                                             int32_t ClaimDate, const std::string& ErrorMessage,
                                                             const std::string& ErrorCode) {
  // Builds on the plain overload with print 0 and then marks the error, whatever the texts hold.
  TClaimResultItem& result = AddClaimResultItem(ClaimantID, BankCode, ClaimNumber, ClaimDate, 0);
  result.fErrorMessage = ErrorMessage;
  result.fErrorCode = ErrorCode;
  result.fHasError = true;
  return result;
}

// A result holds neither payer nor amount, so its key gets an empty payer and 0. Results with
// errors get a key as well.
std::unique_ptr<TClaimKeyCollection> TClaimResultCollection::GetClaimKeyCollection() const {
  auto keys = std::make_unique<TClaimKeyCollection>();
  for (const auto& result : Items)
    keys->AddClaimKeyItem(result->fClaimantID, "", result->fAccount, result->fClaimNumber, result->fClaimDate, 0);
  return keys;
}

// The amount goes to fAmount only; fTotalAmount and fAmountDeposited stay 0, and the payment type
// stays at its default until the caller sets them.
TClaimPaymentItem& TClaimPaymentCollection::AddClaimPaymentItem(const std::string& ClaimantID,
                                                                const std::string& BankCode, int32_t ClaimNumber,
                                                                int32_t ClaimDate, double amount) {
  auto payment = std::make_unique<TClaimPaymentItem>();
  payment->fClaimantID = ClaimantID;
  payment->fAccount = BankCode;
  payment->fClaimNumber = ClaimNumber;
  payment->fClaimDate = ClaimDate;
  payment->fAmount = amount;
  Items.push_back(std::move(payment));
  return *Items.back();
}

// The amount goes to the fAmount inherited from TClaimItem, not to fTotalAmountDue. The status
// reads as not sent until the caller sets it.
TClaimQueryItem& TClaimQueryCollection::AddClaimQueryItem(const std::string& ClaimantID, const std::string& BankCode,
                                                          int32_t ClaimNumber, int32_t ClaimDate, double amount) {
  auto query = std::make_unique<TClaimQueryItem>();
  query->fClaimantID = ClaimantID;
  query->fAccount = BankCode;
  query->fClaimNumber = ClaimNumber;
  query->fClaimDate = ClaimDate;
  query->fAmount = amount;
  Items.push_back(std::move(query));
  return *Items.back();
}

}  // namespace zv
