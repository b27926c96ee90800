// Received invoices as other senders write them, on documents shaped after the European standard
// and the Icelandic profile (written here, not copied): the supplier found by its endpoint or its
// legal entity, each line booked at its own VAT rate, allowances, charges, a prepaid amount and
// rounding of the whole document, and values that do not fit. Every document either lands with
// its journal adding up to its head, or is refused with a message naming the element and leaves
// nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "edocs/bdoc_data_service.h"
#include "edocs/bdocs_service.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "tables/ap/ap_invoice_head.h"
#include "tables/ap/ap_invoice_line.h"
#include "tables/ap/ap_invoice_mapping.h"
#include "tables/ap/ap_vendor.h"
#include "engine/key_value_lock.h"
#include "tables/ge/currency_tables.h"
#include "tables/system/event_log.h"
#include "tables/system/public_lists.h"
#include "lookups/payables_lookups.h"
#include "foundation/packed_dates.h"
#include "tests/facade/company_processes.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"
#include "tools/install/demo/edocs/received_edocuments.h"
#include "tools/install/demo/edocs/edocument_samples.h"

namespace zv {
namespace {

std::string Money(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  return buffer;
}

constexpr const char* kByPartyId = R"(<cac:PartyIdentification><cbc:ID>550101-2039</cbc:ID></cac:PartyIdentification>
    <cac:PartyName><cbc:Name>Pappír og penni ehf.</cbc:Name></cac:PartyName>)";
// The Icelandic profile's way: the national id as the endpoint and as the legal entity's id, the
// name only as the registered name.
constexpr const char* kByEndpointAndLegalId = R"(<cbc:EndpointID schemeID="0196">5501012039</cbc:EndpointID>
    <cac:PartyLegalEntity><cbc:RegistrationName>Pappír og penni ehf.</cbc:RegistrationName>
      <cbc:CompanyID schemeID="0196">5501012039</cbc:CompanyID></cac:PartyLegalEntity>)";

struct Line {
  const char* Item;
  double Net;
  const char* Category;
  double Percent;
};

struct Part {  // an allowance or charge of the whole document
  bool Charge;
  double Amount;
  double Percent;
};

// An invoice after the standard's shape whose totals add up: VAT by rate rounded to cents,
// payable = lines - allowances + charges + VAT - prepaid + rounding.
struct Shape {
  std::string Party = kByPartyId;
  std::vector<Line> Lines = {{"PAP-A4", 1000, "S", 24}};
  std::vector<Part> Parts;
  double Prepaid = 0, Rounding = 0;
  std::string Account = "123456", Bank = "0515";
  std::string Currency = "ISK";
  bool CreditNote = false;
  std::string Date = "2026-12-01";

  // The document's VAT: by rate, rounded to cents.
  double Tax() const {
    std::map<double, double> base;
    for (const Line& l : Lines) base[l.Percent] += l.Net;
    for (const Part& p : Parts) base[p.Percent] += p.Charge ? p.Amount : -p.Amount;
    double tax = 0;
    for (const auto& [percent, amount] : base) tax += std::round(amount * percent) / 100;
    return tax;
  }
  double Payable() const {
    double exclusive = 0;
    for (const Line& l : Lines) exclusive += l.Net;
    for (const Part& p : Parts) exclusive += p.Charge ? p.Amount : -p.Amount;
    return exclusive + Tax() - Prepaid + Rounding;
  }

  std::string Xml() const {
    double net = 0, allowances = 0, charges = 0;
    std::map<double, double> base;
    std::string lines;
    const std::string root = CreditNote ? "CreditNote" : "Invoice";
    const std::string lineElement = CreditNote ? "CreditNoteLine" : "InvoiceLine";
    const std::string quantityElement = CreditNote ? "CreditedQuantity" : "InvoicedQuantity";
    int n = 0;
    for (const Line& l : Lines) {
      net += l.Net;
      base[l.Percent] += l.Net;
      // A line discount of the standard's shape: already taken off the line's amount. The number
      // is worked out first: the operands of one expression are evaluated in no fixed order.
      const std::string number = std::to_string(++n);
      lines += "\n  <cac:" + lineElement + "><cbc:ID>" + number + "</cbc:ID><cbc:" + quantityElement +
               " unitCode=\"EA\">1</cbc:" + quantityElement + ">"
               "<cbc:LineExtensionAmount currencyID=\"ISK\">" + Money(l.Net) +
               "</cbc:LineExtensionAmount><cac:AllowanceCharge><cbc:ChargeIndicator>false</cbc:ChargeIndicator>"
               "<cbc:Amount currencyID=\"ISK\">10.00</cbc:Amount></cac:AllowanceCharge><cac:Item><cbc:Name>Vara " +
               number + "</cbc:Name><cac:SellersItemIdentification><cbc:ID>" + l.Item +
               "</cbc:ID></cac:SellersItemIdentification><cac:ClassifiedTaxCategory><cbc:ID>" + l.Category +
               "</cbc:ID><cbc:Percent>" + Money(l.Percent) +
               "</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:ClassifiedTaxCategory>"
               "</cac:Item><cac:Price><cbc:PriceAmount currencyID=\"ISK\">" + Money(l.Net + 10) +
               "</cbc:PriceAmount></cac:Price></cac:" + lineElement + ">";
    }
    std::string parts;
    for (const Part& p : Parts) {
      (p.Charge ? charges : allowances) += p.Amount;
      base[p.Percent] += p.Charge ? p.Amount : -p.Amount;
      parts += std::string("\n  <cac:AllowanceCharge><cbc:ChargeIndicator>") + (p.Charge ? "true" : "false") +
               "</cbc:ChargeIndicator><cbc:AllowanceChargeReason>" + (p.Charge ? "Flutningur" : "Magnafsláttur") +
               "</cbc:AllowanceChargeReason><cbc:Amount currencyID=\"ISK\">" + Money(p.Amount) +
               "</cbc:Amount><cac:TaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>" + Money(p.Percent) +
               "</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:TaxCategory>"
               "</cac:AllowanceCharge>";
    }
    double tax = 0;
    std::string subtotals;
    for (const auto& [percent, amount] : base) {
      const double t = std::round(amount * percent) / 100;
      tax += t;
      subtotals += "<cac:TaxSubtotal><cbc:TaxableAmount currencyID=\"ISK\">" + Money(amount) +
                   "</cbc:TaxableAmount><cbc:TaxAmount currencyID=\"ISK\">" + Money(t) +
                   "</cbc:TaxAmount><cac:TaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>" + Money(percent) +
                   "</cbc:Percent></cac:TaxCategory></cac:TaxSubtotal>";
    }
    const double exclusive = net - allowances + charges;
    const double inclusive = exclusive + tax;
    std::string totals = "<cbc:LineExtensionAmount currencyID=\"ISK\">" + Money(net) +
                         "</cbc:LineExtensionAmount><cbc:TaxExclusiveAmount currencyID=\"ISK\">" + Money(exclusive) +
                         "</cbc:TaxExclusiveAmount><cbc:TaxInclusiveAmount currencyID=\"ISK\">" + Money(inclusive) +
                         "</cbc:TaxInclusiveAmount>";
    if (!Parts.empty())
      totals += "<cbc:AllowanceTotalAmount currencyID=\"ISK\">" + Money(allowances) +
                "</cbc:AllowanceTotalAmount><cbc:ChargeTotalAmount currencyID=\"ISK\">" + Money(charges) +
                "</cbc:ChargeTotalAmount>";
    if (Prepaid != 0) totals += "<cbc:PrepaidAmount currencyID=\"ISK\">" + Money(Prepaid) + "</cbc:PrepaidAmount>";
    if (Rounding != 0)
      totals += "<cbc:PayableRoundingAmount currencyID=\"ISK\">" + Money(Rounding) + "</cbc:PayableRoundingAmount>";
    totals += "<cbc:PayableAmount currencyID=\"ISK\">" + Money(inclusive - Prepaid + Rounding) + "</cbc:PayableAmount>";
    const std::string xml = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") +
           "<" + root + " xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:" + root + "-2\" "
           "xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\" "
           "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">\n"
           "  <cbc:CustomizationID>urn:cen.eu:en16931:2017</cbc:CustomizationID>\n"
           "  <cbc:ID>EN-2026-7</cbc:ID>\n  <cbc:IssueDate>" + Date + "</cbc:IssueDate>\n" +
           (CreditNote ? std::string("  <cbc:CreditNoteTypeCode>381</cbc:CreditNoteTypeCode>\n")
                       : "  <cbc:DueDate>2026-12-20</cbc:DueDate>\n  <cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>\n") +
           "  <cbc:DocumentCurrencyCode>" + Currency + "</cbc:DocumentCurrencyCode>\n"
           "  <cac:AccountingSupplierParty><cac:Party>" + Party +
           "</cac:Party></cac:AccountingSupplierParty>\n"
           "  <cac:PaymentMeans><cbc:PaymentMeansCode>42</cbc:PaymentMeansCode><cac:PayeeFinancialAccount><cbc:ID>" +
           Account + "</cbc:ID>" +
           (Bank.empty() ? std::string()
                         : "<cac:FinancialInstitutionBranch><cbc:ID>" + Bank + "</cbc:ID></cac:FinancialInstitutionBranch>") +
           "</cac:PayeeFinancialAccount></cac:PaymentMeans>" +
           parts + "\n  <cac:TaxTotal><cbc:TaxAmount currencyID=\"ISK\">" + Money(tax) + "</cbc:TaxAmount>" +
           subtotals + "</cac:TaxTotal>\n  <cac:LegalMonetaryTotal>" + totals + "</cac:LegalMonetaryTotal>" + lines +
           "\n</" + root + ">\n";
    return ReplaceString(xml, "currencyID=\"ISK\"", "currencyID=\"" + Currency + "\"");
  }
};

class ReceivedValues : public test::InstallationTest {
protected:
  ReceivedValues() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    InstallationTest::SetUp();
    service_ = std::make_unique<TBDOCzvDataService>(*db_);
  }
  void TearDown() override {
    service_.reset();
    InstallationTest::TearDown();
  }
  void Import(const std::string& xml) {
    if (xml.find("<CreditNote ") != std::string::npos)
      service_->InsertBDocAPCreditNote(reader_.ConvertCreditNoteToRmObj(xml), 0);
    else
      service_->InsertBDocAPInvoice(reader_.ConvertInvoiceToRmObj(xml), 0);
  }
  // The message of the import's (or the reader's) refusal; empty when the document landed.
  std::string Refusal(const std::string& xml) {
    try {
      Import(xml);
    } catch (const Exception& e) {
      return e.Message;
    }
    return {};
  }
  struct Booked {
    int32_t Head = 0;
    std::string Vendor, VendorName;
    double HeadAmount = 0, LineSum = 0, Vat = 0, Exchange = 0;
    std::string Currency;
    std::vector<std::string> Texts;
    std::vector<std::tuple<int32_t, std::string, double, double>> Lines;  // type, account, amount, VAT %
  };
  // The journal heads of the invoice, with the sum of all their lines.
  std::vector<Booked> Journal() {
    _TTableAPInvoiceHead heads(db_.get());
    heads.Open();
    std::vector<Booked> out;
    for (heads.First(); !heads.Eof(); heads.Next()) {
      if (heads.Obj().InvoiceNumber->AsString() != "EN-2026-7") continue;
      Booked b;
      b.Head = heads.Obj().RecordId->AsInteger();
      b.Vendor = heads.Obj().Vendor->AsString();
      b.VendorName = heads.Obj().VendorName->AsString();
      b.HeadAmount = heads.Obj().CurAmount->AsFloat();
      b.Exchange = heads.Obj().Exchange->AsFloat();
      b.Currency = heads.Obj().CurrencyCode->AsString();
      _TTableAPInvoiceLine lines(db_.get());
      lines.Open();
      lines.SetRange({Variant(b.Head)}, {Variant(b.Head)});
      for (lines.First(); !lines.Eof(); lines.Next()) {
        const double amount = lines.Obj().CurAmount->AsFloat();
        b.LineSum += amount;
        b.Texts.push_back(lines.Obj().Text->AsString());
        if (lines.Obj().LineType->AsInteger() == 1) b.Vat += amount;
        b.Lines.emplace_back(lines.Obj().LineType->AsInteger(), lines.Obj().Account->AsString(), amount,
                             lines.Obj().TaxPercent->AsFloat());
      }
      out.push_back(b);
    }
    return out;
  }
  int BreakdownRows() {
    _TTableAPInvoiceLineBreakdown t(db_.get());
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) n += t.FieldByNameZv("InvoiceNumber")->AsString() == "EN-2026-7";
    return n;
  }
  std::unique_ptr<TBDOCzvDataService> service_;
  TBDocsService reader_;
};

TEST_F(ReceivedValues, TheSupplierIsFoundWhereverTheStandardPutsIt) {
  struct Case {
    std::string Party;
    const char* Id;
    const char* Element;
    const char* Name;
    bool IdentityNumber = true;
  } cases[] = {
      {kByPartyId, "550101-2039", "cac:PartyIdentification/cbc:ID", "Pappír og penni ehf."},
      {kByEndpointAndLegalId, "5501012039", "cbc:EndpointID", "Pappír og penni ehf."},
      {R"(<cac:PartyLegalEntity><cbc:RegistrationName>P og p</cbc:RegistrationName>
          <cbc:CompanyID>550101-2039</cbc:CompanyID></cac:PartyLegalEntity>)",
       "550101-2039", "cac:PartyLegalEntity/cbc:CompanyID", "P og p"},
      // Ten digits that pass the check under another scheme are that scheme's number.
      {R"(<cbc:EndpointID schemeID="0201">0000000196</cbc:EndpointID>
          <cac:PartyLegalEntity><cbc:RegistrationName>Belgískt</cbc:RegistrationName>
          <cbc:CompanyID>BE0477472701</cbc:CompanyID></cac:PartyLegalEntity>)",
       "BE0477472701", "cac:PartyLegalEntity/cbc:CompanyID", "Belgískt", false},
      {R"(<cbc:EndpointID schemeID="0201">0000000196</cbc:EndpointID>)", "0000000196", "cbc:EndpointID", "", false},
      // A last digit that names no century is no identity number.
      {R"(<cac:PartyIdentification><cbc:ID schemeID="0088">5790000435975</cbc:ID></cac:PartyIdentification>
          <cbc:EndpointID>5501012035</cbc:EndpointID>)",
       "5790000435975", "cac:PartyIdentification/cbc:ID", "", false},
      // A GLN first and the national id after it: the vendor file is keyed by the national id.
      {R"(<cbc:EndpointID schemeID="0088">5790000435975</cbc:EndpointID>
          <cac:PartyIdentification><cbc:ID schemeID="0088">5790000435975</cbc:ID></cac:PartyIdentification>
          <cac:PartyIdentification><cbc:ID schemeID="0196">5501012039</cbc:ID></cac:PartyIdentification>
          <cac:PartyName><cbc:Name>Nafn</cbc:Name></cac:PartyName>
          <cac:PartyLegalEntity><cbc:RegistrationName>Skráð nafn</cbc:RegistrationName></cac:PartyLegalEntity>)",
       "5501012039", "cac:PartyIdentification/cbc:ID", "Nafn"},
      {R"(<cbc:EndpointID schemeID="0088">5790000435975</cbc:EndpointID>)", "5790000435975", "cbc:EndpointID", "", false},
  };
  for (const Case& c : cases) {
    Shape shape;
    shape.Party = c.Party;
    const IBDocsSupplierParty party = reader_.ConvertInvoiceToRmObj(shape.Xml()).GetSupplierParty();
    EXPECT_EQ(party.GetID(), c.Id) << c.Party;
    EXPECT_EQ(party.GetIDElement(), c.Element) << c.Party;
    EXPECT_EQ(party.GetName(), c.Name) << c.Party;
    EXPECT_EQ(party.IdIsIdentityNumber(), c.IdentityNumber) << c.Party;
  }
  // With vendors made on their first invoice, a foreign id is never looked up in the national
  // register: the user is told instead.
  db_->SetGeCtrlNumber(25909, 1);  // "AP-AutoCreateOnNewInvoice"
  Shape belgian;
  belgian.Party = R"(<cbc:EndpointID schemeID="0201">0000000196</cbc:EndpointID>)";
  Refusal(belgian.Xml());
  _TTableGeEventLog log(db_.get());
  log.Open();
  int told = 0;
  for (log.First(); !log.Eof(); log.Next())
    told += log.Obj().Text->AsString() ==
            "Supplier 0000000196 (cbc:EndpointID) is not an Icelandic identity number: no vendor is made from the "
            "national register";
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(VendorExists(*db_, "0000000196", false));
  db_->SetGeCtrlNumber(25909, 0);
  for (const Booked& b : Journal()) {
    _TTableAPInvoiceHead head(db_.get());
    head.Open();
    ASSERT_TRUE(head.Findkey({Variant(b.Head)}));
    head.Delete();
  }
  // Only by endpoint and legal id, the invoice goes to the demo vendor.
  Shape shape;
  shape.Party = kByEndpointAndLegalId;
  Import(shape.Xml());
  const std::vector<Booked> booked = Journal();
  ASSERT_EQ(booked.size(), 1u);
  EXPECT_EQ(_BOff_(booked[0].Vendor), kDemoEdocVendor);
  EXPECT_EQ(booked[0].VendorName, "Pappír og penni ehf.");
}

TEST_F(ReceivedValues, EachLineIsBookedAtItsOwnRate) {
  // Senders of other profiles mark every taxed line S, whatever its rate.
  Shape shape;
  shape.Lines = {{"PAP-A4", 1000, "S", 24}, {"KAF-1", 5000, "S", 11}, {"X-1", 300, "Z", 0}};
  Import(shape.Xml());
  const std::vector<Booked> booked = Journal();
  ASSERT_EQ(booked.size(), 1u);
  const Booked& b = booked[0];
  EXPECT_NEAR(b.HeadAmount, 1240 + 5550 + 300, 1e-9);
  EXPECT_NEAR(b.LineSum, b.HeadAmount, 1e-6);
  EXPECT_NEAR(b.Vat, 240 + 550, 1e-6);
  // The zero-rated line keeps no account whose VAT would be booked on it.
  const std::vector<std::tuple<int32_t, std::string, double, double>> want = {
      {0, kDemoEdocOfficeAccount, 1000, 24}, {1, "7210", 240, 0},  {0, kDemoEdocCoffeeAccount, 5000, 11},
      {1, "7220", 550, 0},                  {0, "", 300, 0}};
  ASSERT_EQ(b.Lines.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(std::get<0>(b.Lines[i]), std::get<0>(want[i])) << i;
    EXPECT_EQ(std::get<2>(b.Lines[i]), std::get<2>(want[i])) << i;
    if (std::get<0>(want[i]) == 0) EXPECT_EQ(std::get<1>(b.Lines[i]), std::get<1>(want[i])) << i;
  }
  EXPECT_EQ(BreakdownRows(), 3);

  // A rate the company has no input VAT code for is refused, nothing written.
  _TTableAPInvoiceHead head(db_.get());
  head.Open();
  ASSERT_TRUE(head.Findkey({Variant(b.Head)}));
  head.Delete();
  shape.Lines = {{"PAP-A4", 1000, "S", 24}, {"KAF-1", 800, "S", 25}};
  EXPECT_EQ(Refusal(shape.Xml()),
            "Móttekna skjalinu EN-2026-7 var hafnað: enginn innskattskóði hefur hlutfallið 25% á 01.12.2026 (lína 2, "
            "cac:Item/cac:ClassifiedTaxCategory/cbc:Percent)");
  EXPECT_TRUE(Journal().empty());
  EXPECT_EQ(BreakdownRows(), 0);
}

TEST_F(ReceivedValues, AllowancesChargesPrepaidAndRoundingAddUpToTheHead) {
  Shape shape;
  shape.Lines = {{"PAP-A4", 10000, "S", 24}, {"KAF-1", 5000, "S", 11}, {"PAP-A4", 333.33, "S", 24}};
  shape.Parts = {{false, 1000, 24}, {true, 500, 24}};
  shape.Prepaid = 2000;
  shape.Rounding = 0.67;  // to whole krónur
  Import(shape.Xml());
  const std::vector<Booked> booked = Journal();
  ASSERT_EQ(booked.size(), 1u);
  const Booked& b = booked[0];
  // VAT: 24 % of 9833.33 is 2360.00, 11 % of 5000 is 550.
  const double inclusive = 14833.33 + 2360 + 550;
  EXPECT_NEAR(b.HeadAmount, inclusive - 2000 + 0.67, 1e-6);  // the payable amount
  EXPECT_NEAR(b.LineSum, b.HeadAmount, 1e-6);
  EXPECT_NEAR(b.Vat, 2360 + 550, 1.0);  // each VAT line rounded to the currency's decimals
  // The prepaid amount and the rounding stand on lines of their own, their account left to the user.
  int prepaid = 0, rounding = 0;
  for (const auto& [type, account, amount, percent] : b.Lines) {
    prepaid += std::fabs(amount + 2000) < 1e-9 && account.empty();
    rounding += std::fabs(amount - 0.67) < 1 && account.empty();
  }
  EXPECT_EQ(prepaid, 1);
  EXPECT_EQ(rounding, 1);
  EXPECT_EQ(BreakdownRows(), 3);
}

TEST_F(ReceivedValues, ADocumentWhosePartsDoNotAddUpIsRefused) {
  Shape shape;
  shape.Lines = {{"PAP-A4", 1000, "S", 24}, {"KAF-1", 500, "S", 11}};
  shape.Parts = {{false, 100, 24}};
  shape.Prepaid = 200;
  const std::string good = shape.Xml();
  struct Case {
    std::string From, To;
    const char* Message;
  } cases[] = {
      {"<cbc:PayableAmount currencyID=\"ISK\">1471.00", "<cbc:PayableAmount currencyID=\"ISK\">1571.00",
       "cac:LegalMonetaryTotal/cbc:PayableAmount 1571 er ekki cbc:TaxInclusiveAmount 1671 að frádreginni "
       "cbc:PrepaidAmount 200 að viðbættri cbc:PayableRoundingAmount 0"},
      {"<cbc:TaxExclusiveAmount currencyID=\"ISK\">1400.00", "<cbc:TaxExclusiveAmount currencyID=\"ISK\">1500.00",
       "cac:LegalMonetaryTotal/cbc:TaxExclusiveAmount 1500 er ekki summa hluta sinna, 1400"},
      {"<cbc:LineExtensionAmount currencyID=\"ISK\">1500.00</cbc:LineExtensionAmount><cbc:Tax",
       "<cbc:LineExtensionAmount currencyID=\"ISK\">1600.00</cbc:LineExtensionAmount><cbc:Tax",
       "cac:LegalMonetaryTotal/cbc:LineExtensionAmount 1600 er ekki summa hluta sinna, 1500"},
      {"<cbc:AllowanceTotalAmount currencyID=\"ISK\">100.00", "<cbc:AllowanceTotalAmount currencyID=\"ISK\">0.00",
       "cac:LegalMonetaryTotal/cbc:AllowanceTotalAmount 0 er ekki summa hluta sinna, 100"},
      // The VAT and the totals agree with each other, not with the lines.
      {"<cac:TaxTotal><cbc:TaxAmount currencyID=\"ISK\">271.00", "<cac:TaxTotal><cbc:TaxAmount currencyID=\"ISK\">371.00",
       "cac:LegalMonetaryTotal/cbc:TaxInclusiveAmount 1671 er ekki summa hluta sinna, 1771"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(good.find(c.From), std::string::npos) << c.From;
    EXPECT_EQ(Refusal(ReplaceString(good, c.From, c.To)), std::string("Móttekna skjalinu EN-2026-7 var hafnað: ") + c.Message);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(BreakdownRows(), 0);
  }
  // VAT that agrees with the totals but not with the lines' rates.
  std::string vat = ReplaceString(good, "<cac:TaxTotal><cbc:TaxAmount currencyID=\"ISK\">271.00",
                                  "<cac:TaxTotal><cbc:TaxAmount currencyID=\"ISK\">371.00");
  vat = ReplaceString(vat, "1671.00", "1771.00");
  vat = ReplaceString(vat, "<cbc:PayableAmount currencyID=\"ISK\">1471.00", "<cbc:PayableAmount currencyID=\"ISK\">1571.00");
  EXPECT_EQ(Refusal(vat), "Móttekna skjalinu EN-2026-7 var hafnað: virðisaukaskattur lína og afslátta þess, 271, er ekki "
                          "cac:TaxTotal/cbc:TaxAmount 371");
  EXPECT_TRUE(Journal().empty());
  Import(good);
  ASSERT_EQ(Journal().size(), 1u);
  EXPECT_NEAR(Journal()[0].LineSum, Journal()[0].HeadAmount, 1e-6);
}

TEST_F(ReceivedValues, ValuesThatDoNotFitAreRefusedNamingTheElement) {
  const std::string good = Shape().Xml();
  Shape longAccount;
  longAccount.Account = "0515-26-0123456";
  Shape gln;
  gln.Party = R"(<cbc:EndpointID schemeID="0088">5790000435975</cbc:EndpointID>)";
  auto without = [&](const std::string& from) { return ReplaceString(good, from, ""); };
  struct Case {
    std::string Xml;
    const char* Message;
  } cases[] = {
      {gln.Xml(), "Móttekna skjalinu EN-2026-7 var hafnað: auðkenni birgis 5790000435975 (cbc:EndpointID) er lengra "
                  "en þeir 12 stafir sem númer lánardrottins tekur"},
      {longAccount.Xml(), "Móttekna skjalinu EN-2026-7 var hafnað: 0515-26-0123456 "
                          "(cac:PayeeFinancialAccount/cbc:ID) er lengra en 10 stafir"},
      {ReplaceString(good, ">1240.00</cbc:PayableAmount>", ">1,240.00</cbc:PayableAmount>"),
       "Mótteknu skjali (reikningi) var hafnað: talan \"1,240.00\" í cbc:PayableAmount er ekki rituð eins og UBL ritar tölur"},
      {ReplaceString(good, "2026-12-01", "2026-02-31"),
       "Mótteknu skjali (reikningi) var hafnað: dagsetningin \"2026-02-31\" í cbc:IssueDate er ekki rituð eins og UBL ritar dagsetningar"},
      {ReplaceString(without("  <cbc:DocumentCurrencyCode>ISK</cbc:DocumentCurrencyCode>\n"),
                     "<cbc:PayableAmount currencyID=\"ISK\">", "<cbc:PayableAmount>"),
       "Móttekna skjalinu EN-2026-7 var hafnað: það hefur engan gjaldmiðil (cbc:DocumentCurrencyCode, "
       "cbc:PayableAmount@currencyID)"},
      {ReplaceString(good, "<cbc:PayableAmount currencyID=\"ISK\">", "<cbc:PayableAmount currencyID=\"EUR\">"),
       "Móttekna skjalinu EN-2026-7 var hafnað: gjaldmiðill cbc:PayableAmount (EUR) er ekki "
       "cbc:DocumentCurrencyCode (ISK)"},
      {without("  <cbc:ID>EN-2026-7</cbc:ID>\n"),
       "Móttekna skjalinu var hafnað: það hefur ekkert númer (cbc:ID í "
       "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2)"},
      {without("<cbc:PayableAmount currencyID=\"ISK\">1240.00</cbc:PayableAmount>"),
       "Móttekna skjalinu EN-2026-7 var hafnað: það hefur enga upphæð til greiðslu "
       "(cac:LegalMonetaryTotal/cbc:PayableAmount)"},
      // cbc bound to another namespace reads as a document without any of its values.
      {ReplaceString(good, "CommonBasicComponents-2\"", "CommonBasicComponents-3\""),
       "Móttekna skjalinu var hafnað: það hefur ekkert númer (cbc:ID í "
       "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2)"},
      {ReplaceString(good, "encoding=\"UTF-8\"", "encoding=\"windows-1250\""),
       "Mótteknu skjali (reikningi) var hafnað: það er í stafasettinu windows-1250, en aðeins UTF-8 og ISO-8859-1 eru lesin"},
      {ReplaceString(good, "Pappír", "Papp\xED" "r"),
       "Mótteknu skjali (reikningi) var hafnað: það er ekki gilt UTF-8 (bæti"},
  };
  for (const Case& c : cases) {
    const std::string message = Refusal(c.Xml);
    EXPECT_EQ(message.substr(0, std::string(c.Message).size()), c.Message);
    EXPECT_TRUE(Journal().empty()) << c.Message;
    EXPECT_EQ(BreakdownRows(), 0) << c.Message;
  }
  // Declared ISO-8859-1, the letters are read as the sender wrote them.
  std::string latin = ReplaceString(good, "encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\"");
  latin = ReplaceString(latin, "Pappír", "Papp\xED" "r");
  EXPECT_EQ(reader_.ConvertInvoiceToRmObj(latin).GetSupplierParty().GetName(), "Pappír og penni ehf.");
}

TEST_F(ReceivedValues, AMessageOverTheSettingsSizeIsNotRecorded) {
  db_->SetGeCtrlNumber(25977, 1);  // "UBL-MAXMESSAGEMB"
  TUBLMessageLedgerModel big;
  big.FMessageId = "STORT";
  big.FXmlStr = std::string((1u << 20) + 1, 'x');
  try {
    service_->AddToMessageLedger(big);
    ADD_FAILURE() << "recorded";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Villa kom þegar reynt var skrá UBL skeyti: skeytið er 1048577 bæti, stærra en þau 1 MB sem "
                         "stillingin UBL-MAXMESSAGEMB leyfir");
  }
  EXPECT_FALSE(service_->MessageExistsInLedger(std::string("STORT")));
  big.FXmlStr.pop_back();
  EXPECT_GT(service_->AddToMessageLedger(big), 0);
}

// A valid ISO-8859-1 message is recorded as its letters: its bytes alone are no text a record takes
// ("stafurinn \xE9 verður ekki vistaður"), so the message was never received. It reads back as the
// same document, declared UTF-8 as the record now holds it.
TEST_F(ReceivedValues, AnIso88591MessageIsRecordedAsItsLetters) {
  std::string latin = ReplaceString(Shape().Xml(), "encoding=\"UTF-8\"", "encoding='ISO-8859-1'");
  latin = ReplaceString(latin, "Pappír", "Papp\xED" "r");
  latin = ReplaceString(latin, "<cbc:IssueDate>", "<cbc:Note>Caf\xE9 \xD0\xFE</cbc:Note><cbc:IssueDate>");
  TUBLMessageLedgerModel m;
  m.FMessageId = "LATIN";
  m.FXmlStr = latin;
  const std::string stored = service_->GetMessageLedgerDocFromRecId(service_->AddToMessageLedger(m));
  EXPECT_EQ(stored.substr(0, 38), "<?xml version=\"1.0\" encoding='UTF-8'?>");
  const IzvBDocsInvoice read = reader_.ConvertInvoiceToRmObj(stored);
  EXPECT_EQ(read.GetSupplierParty().GetName(), "Pappír og penni ehf.");
  EXPECT_EQ(read.GetNote(), "Café Ðþ");
  EXPECT_EQ(reader_.ConvertInvoiceToRmObj(latin).GetNote(), "Café Ðþ");
}

// A sound invoice whose note and item name hold Polish, Greek and emoji letters is imported: the
// user cannot change the sender's words. A letter with a near one in the code page is given it, any
// other is written as its character reference, and the import's log line names the elements. The
// message itself keeps every letter. A name that fits its field but whose references do not is cut
// at a whole reference, and the log line says so.
TEST_F(ReceivedValues, LettersTheRecordsLackNeverLoseTheDocument) {
  std::string omegas, cutOmegas;
  for (int i = 0; i < 60; ++i) omegas += "Ω";
  for (int i = 0; i < 14; ++i) cutOmegas += "&#x3A9;";  // 98 of the 100 letters the field keeps
  for (const bool creditNote : {false, true}) {
    Shape shape;
    shape.CreditNote = creditNote;
    shape.Lines = {{"PAP-A4", 1000, "S", 24}, {"KAF-1", 500, "S", 24}};
    std::string xml = ReplaceString(shape.Xml(), "<cbc:IssueDate>", "<cbc:Note>Łódź Ωμέγα 😀</cbc:Note><cbc:IssueDate>");
    xml = ReplaceString(xml, "<cbc:Name>Vara 1</cbc:Name>", "<cbc:Name>Papier żółty 東京</cbc:Name>");
    xml = ReplaceString(xml, "<cbc:Name>Vara 2</cbc:Name>", "<cbc:Name>" + omegas + "</cbc:Name>");
    const std::string notice =
        "Móttekið skjal EN-2026-7: stafir sem færslur geyma ekki, í cbc:Note, cac:Item/cbc:Name, eru skráðir sem "
        "næsti stafur eða &#x...;. Stytt í reit: cac:Item/cbc:Name.";
    auto told = [&] {
      _TTableGeEventLog log(db_.get());
      log.Open();
      int n = 0;
      // A text logged again is counted on its row.
      for (log.First(); !log.Eof(); log.Next())
        if (log.Obj().Text->AsString() == notice) n += std::max(log.Obj().TextCount->AsInteger(), 1);
      return n;
    };
    const int toldBefore = told();
    const std::string refusal = Refusal(xml);
    ASSERT_EQ(refusal, "") << creditNote;
    const std::vector<Booked> journal = Journal();
    ASSERT_EQ(journal.size(), 1u);
    _TTableAPInvoiceHead head(db_.get());
    head.Open();
    ASSERT_TRUE(head.Findkey({Variant(journal[0].Head)}));
    const std::string desc = head.FieldByNameZv("DescText")->AsString();
    EXPECT_EQ(desc.rfind("Lódz &#x3A9;&#x3BC;&#x3AD;&#x3B3;&#x3B1; &#x1F600;", 0), 0u) << desc;
    _TTableAPInvoiceLineBreakdown breakdown(db_.get());
    breakdown.Open();
    std::vector<std::string> names;
    for (breakdown.First(); !breakdown.Eof(); breakdown.Next())
      if (breakdown.FieldByNameZv("InvoiceNumber")->AsString() == "EN-2026-7")
        names.push_back(breakdown.FieldByNameZv("InvoiceLineDescription")->AsString());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{cutOmegas, "Papier zólty &#x6771;&#x4EAC;"}));
    EXPECT_EQ(told(), toldBefore + 1);
    head.Delete();
  }
}

TEST_F(ReceivedValues, LettersOutsideTheRecordsCodePageComeBack) {
  Shape shape;
  shape.Party = R"(<cac:PartyIdentification><cbc:ID>5501012039</cbc:ID></cac:PartyIdentification>
    <cac:PartyName><cbc:Name>Ωμέγα Łódź 東京 ehf.</cbc:Name></cac:PartyName>)";
  TUBLMessageLedgerModel m;
  m.FMessageId = "STAFIR";
  m.FXmlStr = shape.Xml();
  const int32_t message = service_->AddToMessageLedger(m);
  const std::string stored = service_->GetMessageLedgerDocFromRecId(message);
  EXPECT_EQ(reader_.ConvertInvoiceToRmObj(stored).GetSupplierParty().GetName(), "Ωμέγα Łódź 東京 ehf.");
  EXPECT_NE(stored.find("&#x3A9;"), std::string::npos);
  // A byte-order mark is not kept: the stored text begins with its declaration.
  m.FMessageId = "BOM";
  m.FXmlStr = "\xEF\xBB\xBF" + shape.Xml();
  const std::string withoutMark = service_->GetMessageLedgerDocFromRecId(service_->AddToMessageLedger(m));
  EXPECT_EQ(withoutMark.substr(0, 5), "<?xml");
  EXPECT_EQ(withoutMark, stored);
}

// A line whose item name holds letters the journal's records cannot hold: the document lands with
// the name as written, or is refused naming the field, with nothing written; never stored changed.
TEST_F(ReceivedValues, AnItemNameOutsideTheCodePageIsNeverStoredChanged) {
  const std::string xml = ReplaceString(Shape().Xml(), "<cbc:Name>Vara 1</cbc:Name>", "<cbc:Name>Łódź 東京</cbc:Name>");
  ASSERT_NE(xml.find("Łódź"), std::string::npos);
  if (!Refusal(xml).empty()) {
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(BreakdownRows(), 0);
    return;
  }
  const std::vector<Booked> journal = Journal();
  ASSERT_EQ(journal.size(), 1u);
  for (const std::string& text : journal[0].Texts) EXPECT_EQ(text.find('?'), std::string::npos) << text;
}

TEST_F(ReceivedValues, EveryRateIsBookedWithItsVatOnceAtTheDocumentsOwnRate) {
  // Lines at 24 %, 11 % and 0 %, mapped or on the vendor's expense account (24 %), a document
  // allowance and charge, prepaid and rounding amounts: the journal's VAT is the document's.
  struct Case {
    const char* Currency;
    bool CreditNote;
    double Scale;     // of the amounts in krónur
    double Odd;       // on the zero-rated line
    double Rounding;  // of the payable amount to its currency's units
  } cases[] = {{"ISK", false, 1, 0.33, -0.33},
               {"ISK", true, 1, 0.33, -0.33},
               {"EUR", false, 0.0101, 0, 0.01},
               {"EUR", true, 0.0101, 0, 0.01}};
  for (const Case& c : cases) {
    const std::string label = std::string(c.Currency) + (c.CreditNote ? " credit note" : " invoice");
    Shape shape;
    shape.Currency = c.Currency;
    shape.CreditNote = c.CreditNote;
    auto at = [&](double isk) { return std::round(isk * c.Scale * 100) / 100; };
    shape.Lines = {{"PAP-A4", at(10000), "S", 24},
                   {"X-11", at(10000), "AA", 11},
                   {"KAF-1", at(2000), "AA", 11},
                   {"X-0", at(3000) + c.Odd, "Z", 0}};
    shape.Parts = {{false, at(1000), 24}, {true, at(500), 11}};
    shape.Prepaid = at(2000);
    shape.Rounding = c.Rounding;
    Import(shape.Xml());
    const std::vector<Booked> booked = Journal();
    ASSERT_EQ(booked.size(), 1u) << label;
    const Booked& b = booked[0];
    EXPECT_NEAR(b.HeadAmount, shape.Payable(), 1e-6) << label;
    EXPECT_NEAR(b.LineSum, b.HeadAmount, 1e-6) << label;
    EXPECT_NEAR(b.Vat, shape.Tax(), 1e-6) << label;
    // Every line with VAT of its own is followed by its VAT line; no line is booked gross.
    for (size_t i = 0; i < b.Lines.size(); ++i) {
      const auto& [type, account, amount, percent] = b.Lines[i];
      if (type == 0 && percent != 0) {
        ASSERT_LT(i + 1, b.Lines.size()) << label;
        EXPECT_EQ(std::get<0>(b.Lines[i + 1]), 1) << label << " line " << i;
      }
    }
    // Booked at the last rate of the ledger before its date, never at 1.
    if (std::string(c.Currency) == "EUR") EXPECT_GT(b.Exchange, 100) << label;
    // Sent again, the same document is refused and nothing more is written.
    EXPECT_EQ(Refusal(shape.Xml()), "Móttekna skjalinu EN-2026-7 var hafnað: Reikningur er þegar til") << label;
    EXPECT_EQ(Journal().size(), 1u) << label;
    _TTableAPInvoiceHead head(db_.get());
    head.Open();
    ASSERT_TRUE(head.Findkey({Variant(b.Head)}));
    head.Delete();
  }
}

TEST_F(ReceivedValues, AForeignDocumentWithoutARateOnItsDateIsRefused) {
  // The demo's euro rates begin in March 2024; the krone is not in the register at all.
  struct Case {
    const char* Currency;
    const char* Date;
    const char* Message;
  } cases[] = {{"EUR", "2024-01-15", "gjaldmiðillinn EUR hefur ekkert gengi á eða fyrir 15.01.2024"},
               {"NOK", "2026-12-01", "gjaldmiðillinn NOK hefur ekkert gengi á eða fyrir 01.12.2026"}};
  for (const Case& c : cases) {
    Shape shape;
    shape.Currency = c.Currency;
    shape.Date = c.Date;
    EXPECT_EQ(Refusal(shape.Xml()), std::string("Móttekna skjalinu EN-2026-7 var hafnað: ") + c.Message +
                                        " (cbc:DocumentCurrencyCode, cbc:IssueDate)");
    EXPECT_TRUE(Journal().empty()) << c.Currency;
  }
}

TEST_F(ReceivedValues, ACurrencyMissingFromTheRegisterKeepsTheDocumentsCents) {
  // The krone has a rate line but is no longer in the register, so the ledger knows no decimals of it.
  {
    _TTableCurrencyHead heads(db_.get());
    _TTableCurrencyLine rates(db_.get());
    heads.Open();
    rates.Open();
    heads.ActiveDetail(&rates);
    heads.Insert();
    heads.Obj().CurrencyCode->SetAsString("NOK");
    heads.Post();
    heads.SetDetailRange(true);
    rates.Insert();
    rates.Obj().CurrencyDate->SetAsDate(PackDate(2026, 11, 30));
    for (TzvField* f : {rates.Obj().RateBuy, rates.Obj().RateSell, rates.Obj().RateCust, rates.Obj().RateAverage})
      f->SetAsFloat(13.5);
    rates.Post();
    heads.ActiveDetail(nullptr);
    TzvTable& raw = db_->SharedTable(&k_TTableCurrencyHeadClass);
    raw.SetIndexNumber(1);
    ASSERT_TRUE(raw.Findkey({Variant(std::string("NOK"))}));
    raw.Delete();
  }
  Shape shape;
  shape.Currency = "NOK";
  shape.Lines = {{"PAP-A4", 2000, "S", 24}};
  shape.Prepaid = 2337.50;
  Import(shape.Xml());
  const std::vector<Booked> booked = Journal();
  ASSERT_EQ(booked.size(), 1u);
  EXPECT_NEAR(booked[0].HeadAmount, 142.50, 1e-9);
  EXPECT_NEAR(booked[0].LineSum, 142.50, 1e-9);
  bool prepaid = false;
  for (size_t i = 0; i < booked[0].Lines.size(); ++i) {
    prepaid = prepaid || std::fabs(std::get<2>(booked[0].Lines[i]) + 2337.50) < 1e-9;
    EXPECT_NE(booked[0].Texts[i], "Sléttun") << i;
  }
  EXPECT_TRUE(prepaid);
}

TEST_F(ReceivedValues, AnIcelandicAccountWrittenWholeFillsThePaymentFields) {
  struct Case {
    const char* Account;
    const char* Bank;  // of its own element; '' for none
    const char* WantBank;
    const char* WantType;
    const char* WantAccount;
  } cases[] = {{"000166000001", "", "0001", "66", "000001"},
               {"0001-66-000001", "", "0001", "66", "000001"},
               {"051526012345", "0515", "0515", "26", "012345"},
               {"123456", "0515", "0515", "00", "123456"}};
  for (const Case& c : cases) {
    Shape shape;
    shape.Account = c.Account;
    shape.Bank = c.Bank;
    Import(shape.Xml());
    const std::vector<Booked> booked = Journal();
    ASSERT_EQ(booked.size(), 1u) << c.Account;
    _TTableAPInvoiceHead head(db_.get());
    head.Open();
    ASSERT_TRUE(head.Findkey({Variant(booked[0].Head)}));
    EXPECT_EQ(head.Obj().OCRBank->AsString(), c.WantBank) << c.Account;
    EXPECT_EQ(head.Obj().OCRBankAccType->AsString(), c.WantType) << c.Account;
    EXPECT_EQ(head.Obj().OCRBankAccount->AsString(), c.WantAccount) << c.Account;
    head.Delete();
  }
}

TEST_F(ReceivedValues, TwoProcessesImportingOneDocumentWriteItOnce) {
  // This process holds the vendor's number and record as an import does while another process
  // imports the same document; it imports the document itself and lets go. The other then finds
  // it and is refused: one head, whichever came first.
  const std::string xml = Shape().Xml();
  _TTableAPVendor vendors(db_.get());
  vendors.Open();
  vendors.SetIndexNumber(1);
  auto number = std::make_unique<TKeyValueHold>(vendors, kDemoEdocVendor);
  ASSERT_TRUE(vendors.Findkey({Variant(std::string(kDemoEdocVendor))}));
  const int32_t held = vendors.Lock(lmM_WAIT_LOCK).RecPtr;
  const pid_t child = testing_company::RunChild([&] {
    auto other = Connect();
    TBDOCzvDataService service(*other);
    TBDocsService reader;
    try {
      service.InsertBDocAPInvoice(reader.ConvertInvoiceToRmObj(xml), 0);
    } catch (const Exception& e) {
      return e.Message == "Móttekna skjalinu EN-2026-7 var hafnað: Reikningur er þegar til" ? 1 : 3;
    }
    return 0;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Import(xml);
  vendors.UnLock(held);
  number.reset();
  EXPECT_EQ(testing_company::WaitChild(child, std::chrono::seconds(120)), 1);
  EXPECT_EQ(Journal().size(), 1u);
}

TEST_F(ReceivedValues, ASupplierKnownByItsLocationNumberIsTheVendorKeepingIt) {
  Shape shape;
  shape.Party = R"(<cbc:EndpointID schemeID="0088">5790000435975</cbc:EndpointID>
    <cac:PartyName><cbc:Name>Pappír og penni ehf.</cbc:Name></cac:PartyName>)";
  // No vendor keeps the number yet: refused as too long for a vendor number.
  EXPECT_EQ(Refusal(shape.Xml()), "Móttekna skjalinu EN-2026-7 var hafnað: auðkenni birgis 5790000435975 "
                                  "(cbc:EndpointID) er lengra en þeir 12 stafir sem númer lánardrottins tekur");
  TzvTable& vendors = db_->SharedTable(IDTABLEAPVENDORS);
  vendors.SetIndexNumber(1);
  ASSERT_TRUE(vendors.Findkey({Variant(std::string(kDemoEdocVendor))}));
  vendors.Edit();
  vendors.FieldByNameZv("EANNumber")->SetAsString("5790000435975");
  vendors.Post();
  Import(shape.Xml());
  const std::vector<Booked> booked = Journal();
  ASSERT_EQ(booked.size(), 1u);
  EXPECT_EQ(_BOff_(booked[0].Vendor), kDemoEdocVendor);
  EXPECT_NEAR(booked[0].LineSum, booked[0].HeadAmount, 1e-6);
}

// A legal company id of the national register for each n: "550169", n in two digits, the check
// digit and the century.
std::string CompanyIdOf(int n) {
  static constexpr int kWeights[] = {3, 2, 7, 6, 5, 4, 3, 2};
  for (int k = n;; k += 50) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "550169%02d", k % 100);
    int sum = 0;
    for (int i = 0; i < 8; ++i) sum += kWeights[i] * (digits[i] - '0');
    const int check = (11 - sum % 11) % 11;
    if (check == 10) continue;
    return std::string(digits) + static_cast<char>('0' + check) + "9";
  }
}

// Two processes import the first document of a supplier the company does not have yet, with
// vendors made on their first invoice: the vendor is made once from the national register, and
// the later import, waiting on his number, finds him and the document both there. (Locked only
// on a vendor's record, both made him and both booked the document.)
TEST_F(ReceivedValues, TwoProcessesImportingANewSuppliersDocumentMakeTheVendorOnce) {
  db_->SetGeCtrlNumber(25909, 1);  // "AP-AutoCreateOnNewInvoice"
  auto xmlOf = [](int round) {
    const std::string id = CompanyIdOf(round);
    Shape shape;
    shape.Party = "<cbc:EndpointID schemeID=\"0196\">" + id +
                  "</cbc:EndpointID>\n    <cac:PartyLegalEntity><cbc:RegistrationName>Nýr birgir</cbc:RegistrationName>"
                  "\n      <cbc:CompanyID schemeID=\"0196\">" + id + "</cbc:CompanyID></cac:PartyLegalEntity>";
    return shape.Xml();
  };
  const testing::TTwoUserRounds rounds = testing::RunTwoUserRounds(
      dir_ / "new-vendor", testing::TwoUserRounds(),
      {.Prepare =
           [&](int round) {
             _TTableNation n(db_.get());
             n.Open();
             n.Insert();
             n.Obj().PersIdNumber->SetAsString(CompanyIdOf(round));
             n.Obj().Name->SetAsString("Nýr birgir " + std::to_string(round) + " hf.");
             n.Obj().Gender->SetAsString("3");
             n.Post();
           },
       .Station =
           [&](int round, int, const std::function<void()>& together) {
             auto other = Connect();
             TBDOCzvDataService service(*other);
             TBDocsService reader;
             const IzvBDocsInvoice invoice = reader.ConvertInvoiceToRmObj(xmlOf(round));
             together();
             try {
               service.InsertBDocAPInvoice(invoice, 0);
             } catch (const Exception& e) {
               if (e.Message.find("Reikningur er þegar til") != std::string::npos) return 1;
               std::fprintf(stderr, "round %d: %s\n", round, e.Message.c_str());
               return 3;
             }
             return 0;
           },
       .Check = [&](int round, int first, int second) {
         _TTableAPVendor vendors(db_.get());
         vendors.Open();
         int made = 0;
         for (vendors.First(); !vendors.Eof(); vendors.Next())
           made += _BOff_(vendors.Obj().Number->AsString()) == CompanyIdOf(round);
         return testing::OneTakenOneRefused(first, second, made, 1);
       }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv
