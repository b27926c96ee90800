// The claim objects: account numbers, moving claims between collections, tax lines, the
// bill-presentment key and the claim's XML for the collection agency.
#include "links/claim_collections.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/format_settings.h"
#include "foundation/packed_dates.h"
#include "platform/ini_file.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/outside_letters.h"
#include "tests/support/process_folder.h"

namespace zv::test {
namespace {

// Reads in binary mode so that the bytes are compared unchanged. A file that cannot be opened
// gives an empty string, which then shows up as a mismatch in the caller.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Two invoices, three rows: a credit row, a rounding edge and a fractional VAT percent.
void FillClaim(TClaimItem& claim) {
  claim.fClaimNumber = 4711;
  // The blanks before the customer number are deliberate input: the second invoice has the same
  // number without them.
  TClaimInvoice& first = claim.AddClaimInvoice(1001, PackDate(2024, 3, 5), PackDate(2024, 4, 5), "  0101302989",
                                               1882.5, 1499.5, 383, 0);
  first.fReference = "R-1";
  first.fComment = "Þjónusta í mars";
  first.AddItemRow("V100", "Vinna", 1499.5, 1882.5, 1499.5, 1882.5, 1, 0, 0, 383, 25.5, "S");
  // The credit row cancels the 1499.5 of the row before it, but on the 1882.5 side 0.13 is left
  // over, as it is in the VAT: 383 - 382.87.
  first.AddItemRow("AFSL", "Inneign", -1499.5, -1882.37, -1499.5, -1882.37, 1, 0, 0, -382.87, 25.5, "S");
  TClaimInvoice& second = claim.AddClaimInvoice(1002, PackDate(2024, 3, 6), PackDate(2024, 4, 6), "0101302989",
                                                -10, -10, 0, 0);
  second.fOrderGroup = "A";
  // The value has a 5 in its seventh decimal, so rounding to six decimals and cutting after six
  // give different texts.
  second.AddItemRow("V200", "Efni", 2.4999995, 2.4999995, 2.4999995, 2.4999995, 1, 0, 0, 0, 24, "0");
}

TEST(ClaimCollections, ClaimAccountNumbers) {
  struct Case {
    int32_t Claim;
    const char* Bank;
    const char* Expected;
  };
  // The account is four digits of bank, the ledger 66 and six digits of claim number. A short bank
  // is padded on the left, "515" to "0515", and a long one keeps its first four, "12345" to
  // "1234". A long claim number keeps its last six digits, 1234567 to 234567.
  const Case cases[] = {{1234, "515", "051566001234"}, {7, "0515", "051566000007"},
                        {7, "12345", "1234566000007"}, {1234567, " 515", "0515661234567"}};
  for (const Case& c : cases) EXPECT_EQ(GetClaimAccount(c.Claim, c.Bank), c.Expected) << c.Bank << " " << c.Claim;
}

TEST(ClaimCollections, SubsetMovesTheClaimsOutInOrder) {
  TClaimCollection claims;
  for (int i = 0; i < 4; ++i) claims.AddClaimItem(10.0 * (i + 1), "5501692829", "0515", 100 + i, 0, "0101302989");
  // Starting both outputs at -1 shows that the call sets them, also when it finds nothing.
  int count = -1;
  double total = -1;
  // Asks for five claims from index 2 where only two remain, so the count is cut to 2 and the
  // total is 30 + 40 = 70. The claims move into the subset and leave this collection.
  auto subset = claims.GetClaimCollectionSubSet(2, 5, count, total);
  EXPECT_EQ(count, 2);
  EXPECT_DOUBLE_EQ(total, 70);
  ASSERT_EQ(subset->Count(), 2u);
  EXPECT_EQ(subset->Items[0]->fClaimNumber, 102);
  EXPECT_EQ(subset->Items[1]->fClaimNumber, 103);
  EXPECT_EQ(subset->fBankCode, "0515");
  ASSERT_EQ(claims.Count(), 2u);
  EXPECT_EQ(claims.Items[1]->fClaimNumber, 101);
  // Two claims are left, at indexes 0 and 1, so a start at 2 lies past the end and gives an empty
  // collection instead of an error.
  auto none = claims.GetClaimCollectionSubSet(2, 3, count, total);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(none->Count(), 0u);
}

TEST(ClaimCollections, TaxLinesMergeByCodeIgnoringCaseAndKeepTheirPercent) {
  TClaimInvoice invoice;
  invoice.AddItemRow("A", "a", 100, 124, 100, 124, 1, 0, 0, 24, 24, "S");
  // The code "s" joins the line of "S": tax 24 + 12 = 36 and net 100 + 50 = 150. The line keeps
  // the percent of the row that opened it, 24, and ignores the 11 given here.
  invoice.AddItemRow("B", "b", 50, 62, 50, 62, 1, 0, 0, 12, 11, "s");
  invoice.AddItemRow("C", "c", 10, 10, 10, 10, 1, 0, 0, 0, 0, "0");
  ASSERT_EQ(invoice.fTaxes.size(), 2u);
  EXPECT_EQ(invoice.fTaxes[0]->fTaxCode, "S");
  EXPECT_DOUBLE_EQ(invoice.fTaxes[0]->fTaxAmount, 36);
  EXPECT_DOUBLE_EQ(invoice.fTaxes[0]->fNetAmount, 150);
  EXPECT_DOUBLE_EQ(invoice.fTaxes[0]->fTaxPercent, 24);
  // The pointer returned is the invoice's own entry in fTaxes, not a copy, so it lives no longer
  // than the invoice does.
  EXPECT_EQ(invoice.GetTaxItem("0"), invoice.fTaxes[1].get());
  EXPECT_EQ(invoice.GetTaxItem("X"), nullptr);
}

TEST(ClaimCollections, KeysResultsAndTotals) {
  TClaimItem claim;
  EXPECT_EQ(claim.fClaimReceiver, _cbBSSClaimPot);
  FillClaim(claim);
  claim.fClaimantID = "5501692829";
  claim.fAccount = "0515";
  claim.fClaimNumber = 7;
  claim.fClaimDate = static_cast<int32_t>(PackDate(2024, 3, 5));
  claim.fPayorID = "0101302989";
  claim.fAmount = 1000;
  claim.fNoticeAndPaymentFeeForPrinting = 250;
  EXPECT_DOUBLE_EQ(claim.TotalAmount(), 1250);
  // The sum comes from the invoices' own net amounts, 1499.5 - 10, and not from their rows, which
  // would give 2.4999995.
  EXPECT_DOUBLE_EQ(claim.TotalAmountWithoutTax(), 1489.5);
  EXPECT_EQ(claim.ClaimInvoiceItemRowCount(), 3);
  // The krofuNumer value runs claimant, bank, ledger, claim number and claim date together, the
  // date last as day, month and two-digit year: 5 March 2024 ends it with 050324.
  EXPECT_EQ(claim.BillPresentmentUniqueID(),
            "kennitalaKrofuhafa=5501692829&krofuNumer=550169282905156600000070503" "24&kennitala=0101302989&dags=" +
                FormattedDate(PackDate(2024, 3, 5)));
  // Passing false marks the one result item as failed.
  auto failed = claim.ClaimToClaimResultCollection(false);
  ASSERT_EQ(failed->Items.size(), 1u);
  EXPECT_TRUE(failed->Items[0]->fHasError);
  auto keys = failed->GetClaimKeyCollection();
  ASSERT_EQ(keys->Items.size(), 1u);
  EXPECT_EQ(keys->Items[0]->fBankAccGroup, "66");
  EXPECT_EQ(keys->Items[0]->fAccount, "0515");
  // The key has no payer although the claim does; the claim's identity rests on the other fields.
  EXPECT_EQ(keys->Items[0]->FPayorID, "");
}

TEST(ClaimCollections, AgencyXmlMatchesTheGoldenFile) {
  FormatSettings saved = ProcessFormatSettings();
  // A comma is in force while the XML is made, so number texts that followed the process settings
  // would differ from those made under a decimal point.
  ProcessFormatSettings().DecimalSeparator = ',';
  TClaimItem claim;
  FillClaim(claim);
  std::string xml = claim.ClaimToAlskilXmlStr();
  // Put back before the first assertion, since a failing ASSERT returns from the test at once and
  // would leave the comma to later tests.
  ProcessFormatSettings() = saved;
  // The issue dates follow the locale's short format; the golden file holds them as placeholders.
  for (uint32_t d : {PackDate(2024, 3, 5), PackDate(2024, 3, 6)}) {
    const std::string shown = FormattedDate(d);
    // Replaces the first occurrence only. 5 March 2024 becomes "@132645637@", the packed number
    // between two signs. If the date were not found, replace would throw std::out_of_range.
    xml.replace(xml.find(shown), shown.size(), "@" + std::to_string(d) + "@");
  }
  const char* root = std::getenv("ZV_TEST_SOURCE");
  // Has to be fatal: building a std::string from a null pointer on the next line is undefined.
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(xml, ReadFile(std::string(root) + "/tests/links/data/claim_two_invoices.xml"));
}

// The agency's file is ISO-8859-1: a letter outside it (the euro sign, an en dash, Polish letters,
// an emoji) was written "?", and a control character as "&#01;", which no XML reader accepts.
// Each letter now comes back from the file as it was given; a character no XML file can carry is
// refused in words naming the element, and no file text is made.
TEST(ClaimCollections, EveryLetterComesBackFromTheAgencyFileOrIsRefused) {
  for (const TOutsideLetters& l : OutsideLetters()) {
    TClaimItem claim;
    TClaimInvoice& invoice = claim.AddClaimInvoice(1, PackDate(2024, 3, 5), PackDate(2024, 4, 5), "C1", 10, 8, 2, 0);
    invoice.fComment = l.Text;
    invoice.AddItemRow("V1", l.Text, 8, 10, 8, 10, 1, 0, 0, 2, 25, "S");
    std::string xml;
    try {
      xml = claim.ClaimToAlskilXmlStr();
    } catch (const EConvertError& e) {
      EXPECT_FALSE(l.XmlCarries) << l.Name << ": " << e.Message;
      // The same letters stand in the comment and in the row's description, and the error names
      // the comment.
      EXPECT_NE(e.Message.find("comment"), std::string::npos) << e.Message;
      continue;
    }
    ASSERT_TRUE(l.XmlCarries) << l.Name << " was written: " << xml;
    // The search starts after the declaration's own "?>", so a question mark found here can only
    // be a replaced letter.
    EXPECT_EQ(xml.find('?', xml.find("?>") + 2), std::string::npos) << l.Name;
    pugi::xml_document doc;
    // No encoding is passed, so pugixml takes it from the document's declaration, as an outside
    // reader would.
    ASSERT_TRUE(doc.load_buffer(xml.data(), xml.size())) << xml;
    pugi::xml_node read = doc.child("invoices").child("invoice");
    EXPECT_EQ(std::string(read.child_value("comment")), l.Text) << l.Name << ": " << xml;
    EXPECT_EQ(std::string(read.child("details").child("detail").child_value("description")), l.Text) << l.Name;
  }
}

TEST(ClaimCollections, ClaimWithoutInvoicesHasTheRootOnly) {
  TClaimItem claim;
  EXPECT_EQ(claim.ClaimToAlskilXmlStr(),
            "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<invoices>\n  <contact />\n  <salesperson />\n"
            "</invoices>\n");
}

TEST(ClaimCollections, DebugFolderStaysInsideTheInstallation) {
  const std::string folder = FreshFolder("claimini");
  struct Case {
    std::string Named;
    std::string Expected;
  };
  // A relative name is placed under the installation folder, and the result ends in a slash. A
  // name that climbs out with ".." or an absolute path elsewhere gives an empty string, which
  // means no copy; an absolute path inside is accepted.
  const Case cases[] = {{"", ""},
                        {"debug", folder + "debug/"},
                        {"debug/claims/", folder + "debug/claims/"},
                        {"../elsewhere", ""},
                        {"a/../../elsewhere", ""},
                        {"/tmp", ""},
                        {folder + "inside", folder + "inside/"},
                        {".", folder}};
  for (const Case& c : cases) {
    IniFile ini(folder + "vuDuzarar.ini");
    ini.WriteString("BANK", "CLAIMXMLFOLDER", c.Named);
    EXPECT_EQ(ClaimXmlDebugFolder(ini, folder), c.Expected) << c.Named;
  }
}

using ClaimXmlCopy = InstallationTest;

TEST_F(ClaimXmlCopy, KeptOnlyInTheNamedFolderForTheOwner) {
  TClaimItem claim;
  claim.fClaimNumber = 88;
  const std::string folder = FreshFolder("claimxml");
  const std::string copy = folder + "Claim88.xml";
  claim.ClaimToAlskilXmlStr(db_.get(), folder);
  EXPECT_FALSE(std::filesystem::exists(copy)) << "the switch is off";
  // The copy needs both this switch and a folder name. The calls around this line leave out one of
  // the two at a time, then give both.
  db_->SetGeCtrlNumber(24613, 1);
  claim.ClaimToAlskilXmlStr(db_.get(), "");
  EXPECT_TRUE(std::filesystem::is_empty(folder)) << "no folder named, no copy";
  const std::string xml = claim.ClaimToAlskilXmlStr(db_.get(), folder);
  ASSERT_TRUE(std::filesystem::exists(copy));
  EXPECT_EQ(ReadFile(copy), xml);
  struct stat st {};
  ASSERT_EQ(::stat(copy.c_str(), &st), 0);
  // The copy holds claim data, so its mode must be read and write for the owner and nothing for
  // group or others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(claim.ClaimToAlskilXmlStr(db_.get(), folder + "missing/"), xml) << "a failed copy is ignored";
}

}  // namespace
}  // namespace zv::test
