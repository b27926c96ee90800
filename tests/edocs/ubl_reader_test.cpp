// The UBL reader on documents written for these tests: an invoice read by method name (lines,
// allowances, taxes, payment means, dates), a credit note and an order, the same document with
// other prefixes, and what it refuses (a DTD with an external entity, malformed text, a wrong
// root, Base64 that is not strict).
#include <gtest/gtest.h>

#include "edocs/bdocs_service.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "tools/install/demo/edocs/edocument_samples.h"

namespace zv::testing {
namespace {

TEST(UblReader, ReadsAnInvoiceByMethodName) {
  TBDocsService service;
  const IzvBDocsInvoice invoice = service.ConvertInvoiceToRmObj(DemoUblInvoice());
  EXPECT_EQ(invoice.GetID(), "R-2026-0041");
  EXPECT_EQ(invoice.GetOrderReference(), "PO-77");
  EXPECT_EQ(invoice.GetIssueDate(), "1796083200");  // 2026-12-01 00:00 in seconds since 1970
  EXPECT_EQ(invoice.GetDueDateInfo().GetDueDate(), "1798675200");
  EXPECT_EQ(invoice.GetSupplierParty().GetID(), kDemoEdocSupplierId);
  EXPECT_EQ(invoice.GetSupplierParty().GetName(), "Pappír og penni ehf.");
  EXPECT_EQ(invoice.GetMonetaryTotal().GetAmount(), 10014);
  EXPECT_EQ(invoice.GetMonetaryTotal().GetCurrencyID(), "ISK");
  const IBDocsPaymentMeans means = invoice.GetPaymentMeans();
  EXPECT_EQ(means.GetPaymentMeansCode(), "42");
  EXPECT_EQ(means.GetAccountID(), "123456");
  EXPECT_EQ(means.GetAccountType(), "IS:26");
  EXPECT_EQ(means.GetBankID(), "515");
  ASSERT_EQ(invoice.GetLineCount(), 3);
  struct Case {
    int Index;
    const char* Item;
    const char* Code;
    double Percent, Factor, Allowance;
    int Allowances;
  } cases[] = {{0, "PAP-A4", "S", 24, 0.1, 100, 1}, {1, "INK-1", "S", 24, 0, 100, 1}, {2, "KAF-1", "AA", 11, 0, 0, 0}};
  for (const Case& c : cases) {
    const IzvBDocsInvoiceLine line = invoice.GetLine(c.Index);
    EXPECT_EQ(line.GetSellersItemID(), c.Item);
    EXPECT_EQ(line.GetTaxCategoryCode(), c.Code);
    EXPECT_EQ(line.GetTaxTotal(0).GetTaxSubtotal(0).GetTaxCategory().GetPercent(), c.Percent);
    EXPECT_EQ(line.GetPrice().GetAllowanceChargeCount(), c.Allowances);
    EXPECT_EQ(line.GetPrice().GetAllowanceCharge(0).GetMultiplierFactor(), c.Factor);
    EXPECT_EQ(line.GetPrice().GetAllowanceCharge(0).GetAmount(), c.Allowance);
    EXPECT_FALSE(line.GetPrice().GetAllowanceCharge(0).GetChargeIndicator());
  }
  EXPECT_FALSE(invoice.GetLine(3));
  EXPECT_EQ(invoice.GetLine(3).GetQuantity(), 0);
}

TEST(UblReader, ReadsCreditNotesOrdersAndReferences) {
  TBDocsService service;
  const IzvBDocsCreditNote note = service.ConvertCreditNoteToRmObj(DemoUblCreditNote());
  EXPECT_EQ(note.GetID(), "K-2026-0007");
  ASSERT_EQ(note.GetLineCount(), 1);
  EXPECT_EQ(note.GetLine(0).GetItem().GetSellersItemID(), "KAF-1");
  EXPECT_EQ(note.GetLine(0).GetItem().GetTaxCategoryCode(), "AA");
  EXPECT_EQ(note.GetLine(0).GetLineExtensionAmount(), 1000);
  const IzvBDocsOrder order = service.ConvertOrderToRmIObj(DemoUblOrder());
  EXPECT_EQ(order.GetID(), "P-5512");
  EXPECT_EQ(order.GetSellerParty().GetID(), kDemoEdocSupplierId);
  ASSERT_EQ(order.GetLineCount(), 1);
  EXPECT_EQ(order.GetLine(0).GetSellersItemID(), "PAP-A4");
  EXPECT_EQ(order.GetLine(0).GetQuantity(), 10);
  const IzvBDocsInvoice withFiles = service.ConvertInvoiceToRmObj(DemoUblInvoiceWithAttachments());
  ASSERT_EQ(withFiles.GetAdditionalDocRefCount(), 2);
  EXPECT_TRUE(withFiles.GetAdditionalDocRef(0).GetHasEmbeddedDocument());
  EXPECT_EQ(withFiles.GetAdditionalDocRef(0).GetEmbeddedDocument(), DemoUblEmbeddedPdf());
  EXPECT_FALSE(withFiles.GetAdditionalDocRef(0).GetHasExternalReference());
  EXPECT_EQ(withFiles.GetAdditionalDocRef(1).GetURI(), "https://skjol.example.is/afhending/42");
  EXPECT_EQ(service.GetDocumentReferenceNumber(DemoUblCreditNote()), "K-2026-0007");
  EXPECT_EQ(service.GetDocumentReferenceNumber(""), "");
}

TEST(UblReader, MatchesByNamespaceNotByPrefix) {
  std::string text = DemoUblInvoice();
  text = ReplaceString(ReplaceString(text, "cbc:", "b:"), "xmlns:cbc=", "xmlns:b=");
  TBDocsService service;
  EXPECT_EQ(service.ConvertInvoiceToRmObj(text).GetID(), "R-2026-0041");
  // The prefix alone does not do: cbc bound to another namespace is not UBL's.
  std::string foreign = ReplaceString(DemoUblInvoice(), "CommonBasicComponents-2", "Other-1");
  EXPECT_EQ(service.ConvertInvoiceToRmObj(foreign).GetID(), "");
  // The predefined entities and character references are read; an "&" in a CDATA section or a
  // comment is no reference at all.
  const std::string escaped = ReplaceString(DemoUblInvoice(), "Vörur afhentar 1. desember.",
                                            "A &amp; B &#233;&#xE9; <![CDATA[C & D]]><!-- & -->");
  EXPECT_EQ(service.ConvertInvoiceToRmObj(escaped).GetID(), "R-2026-0041");
}

TEST(UblReader, RefusesWhatItMustNotRead) {
  const std::string dtd =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE Invoice [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>\n"
      "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
      "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">"
      "<cbc:ID>&secret;</cbc:ID></Invoice>";
  struct Case {
    std::string Xml;
    const char* Message;
  } cases[] = {
      {dtd, "Mótteknu skjali (reikningi) var hafnað: það skilgreinir skjalagerð (DOCTYPE)"},
      {ReplaceString(dtd, "<!DOCTYPE", "<!doctype"), "Mótteknu skjali (reikningi) var hafnað: það skilgreinir skjalagerð (DOCTYPE)"},
      {"<Invoice><cbc:ID>1</Invoice>", "Mótteknu skjali (reikningi) var hafnað: það er ekki rétt myndað XML: lokamerki á ekki við upphafsmerkið (í cbc:ID, bæti"},
      // An entity no DTD declares (and none may): kept as text by the parser, refused here.
      {ReplaceString(DemoUblInvoice(), "Vörur afhentar 1. desember.", "&xxe;"),
       "Mótteknu skjali (reikningi) var hafnað: það er ekki rétt myndað XML: tilvísun í einingu sem engin skilgreining lýsir (í cbc:Note, bæti"},
      {ReplaceString(DemoUblInvoiceWithAttachments(), "mimeCode=\"application/pdf\"", "mimeCode=\"&pdf;\""),
       "Mótteknu skjali (reikningi) var hafnað: það er ekki rétt myndað XML: tilvísun í einingu sem engin skilgreining lýsir (í cbc:EmbeddedDocumentBinaryObject, bæti"},
      {ReplaceString(DemoUblInvoice(), "Vörur afhentar 1. desember.", "A & B"),
       "Mótteknu skjali (reikningi) var hafnað: það er ekki rétt myndað XML: tilvísun í einingu sem engin skilgreining lýsir (í cbc:Note, bæti"},
      {DemoUblCreditNote(), "Mótteknu skjali (reikningi) var hafnað: rótareining þess er CreditNote í nafnrýminu urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2, en hún á að vera UBL-einingin Invoice"},
      {ReplaceString(DemoUblInvoiceWithAttachments(), "JVBERi0x", "JVB*Ri0x"),
       "Mótteknu skjali (reikningi) var hafnað: viðhengið í cac:Attachment/cbc:EmbeddedDocumentBinaryObject er ekki ritað í Base64"},
      {ReplaceString(DemoUblInvoice(), "2026-12-01", "1. des."), "Mótteknu skjali (reikningi) var hafnað: dagsetningin \"1. des.\" í cbc:IssueDate er ekki rituð eins og UBL ritar dagsetningar"},
  };
  TBDocsService service;
  for (const Case& c : cases) {
    try {
      service.ConvertInvoiceToRmObj(c.Xml);
      ADD_FAILURE() << c.Message;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message.rfind(c.Message, 0), 0u) << e.Message;
    }
  }
}

// A character XML 1.0 does not allow, as a reference or raw, makes the document malformed: the
// parser would cut the value at NUL (N-77&#0;A read as N-77) or hand on broken UTF-8. The whole
// document is refused, naming the element; the characters XML allows are read.
TEST(UblReader, RefusesCharactersXmlDoesNotAllowNamingTheElement) {
  const std::string id = "<cbc:ID>R-2026-0041</cbc:ID>";
  const std::string note = "Vörur afhentar 1. desember.";
  struct Case {
    std::string From, To;
    const char* Refusal;  // nullptr: read, the note then holds Read
    const char* Read = "";
  } cases[] = {
      {id, "<cbc:ID>N-77&#0;A</cbc:ID>", "stafurinn U+0000 í cbc:ID"},
      {note, "A&#x1;B", "stafurinn U+0001 í cbc:Note"},
      {note, "A&#xD800;B", "stafurinn U+D800 í cbc:Note"},
      {note, "A&#x110000;B", "stafurinn U+110000 (utan Unicode) í cbc:Note"},
      {note, "A&#9999999;B", "stafurinn U+98967F (utan Unicode) í cbc:Note"},
      {note, "A&#xFFFE;B", "stafurinn U+FFFE í cbc:Note"},
      {note, "A&#65535;B", "stafurinn U+FFFF í cbc:Note"},
      {note, "A\x01" "B", "stafurinn U+0001 í cbc:Note"},
      {note, "A\xEF\xBF\xBF" "B", "stafurinn U+FFFF í cbc:Note"},
      {"unitCode=\"EA\"", "unitCode=\"E&#x1F;\"", "stafurinn U+001F í cbc:InvoicedQuantity"},
      {note, "A&#9;&#xA;&#x10FFFF;&#x1F600;B", nullptr, "A\t\n\xF4\x8F\xBF\xBF\xF0\x9F\x98\x80" "B"},
      {note, "<![CDATA[A&#0;B]]>", nullptr, "A&#0;B"},
      {note, "A<!-- &#0; -->B", nullptr, "A"},
  };
  TBDocsService service;
  for (const Case& c : cases) {
    const std::string xml = ReplaceString(DemoUblInvoice(), c.From, c.To);
    ASSERT_NE(xml, DemoUblInvoice()) << c.To;
    if (c.Refusal == nullptr) {
      EXPECT_EQ(service.ConvertInvoiceToRmObj(xml).GetNote(), c.Read) << c.To;
      continue;
    }
    try {
      service.ConvertInvoiceToRmObj(xml);
      ADD_FAILURE() << c.To;
    } catch (const Exception& e) {
      const std::string expected = std::string("Mótteknu skjali (reikningi) var hafnað: það er ekki rétt myndað XML: ") + c.Refusal;
      EXPECT_EQ(e.Message.rfind(expected, 0), 0u) << e.Message;
    }
  }
}

TEST(UblReader, ReadsDatesAndNumbersOnlyAsTheyAreWritten) {
  TBDocsService service;
  struct Case {
    const char* Date;
    const char* Seconds;  // nullptr: refused
  } dates[] = {{"2024-02-29", "1709164800"}, {"2026-02-28", "1772236800"}, {"2026-12-31Z", "1798675200"},
               {"2026-02-29", nullptr},      {"2017-02-31", nullptr},      {"2026-04-31", nullptr},
               {"2026-13-01", nullptr},      {"2026-00-10", nullptr},      {"2026-1-01", nullptr}};
  for (const Case& c : dates) {
    const std::string xml = ReplaceString(DemoUblInvoice(), "<cbc:IssueDate>2026-12-01", std::string("<cbc:IssueDate>") + c.Date);
    if (c.Seconds != nullptr) {
      EXPECT_EQ(service.ConvertInvoiceToRmObj(xml).GetIssueDate(), c.Seconds) << c.Date;
      continue;
    }
    try {
      service.ConvertInvoiceToRmObj(xml);
      ADD_FAILURE() << c.Date;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message, std::string("Mótteknu skjali (reikningi) var hafnað: dagsetningin \"") + c.Date + "\" í cbc:IssueDate er ekki rituð eins og UBL ritar dagsetningar (ÁÁÁÁ-MM-DD)");
    }
  }
  struct Number {
    const char* Text;
    double Value;
    bool Read;
  } numbers[] = {{"10014", 10014, true},     {"-12.50", -12.5, true},     {"+3", 3, true},     {".5", 0.5, true},
                 {"1,656.25", 0, false},      {"1.656,25", 0, false},      {"1e3", 0, false},   {"", 0, false},
                 {"12 000", 0, false},        {"0x10", 0, false}};
  for (const Number& n : numbers) {
    const std::string xml = ReplaceString(DemoUblInvoice(), ">10014</cbc:PayableAmount>",
                                          std::string(">") + n.Text + "</cbc:PayableAmount>");
    if (n.Read) {
      EXPECT_EQ(service.ConvertInvoiceToRmObj(xml).GetMonetaryTotal().GetAmount(), n.Value) << n.Text;
      continue;
    }
    try {
      service.ConvertInvoiceToRmObj(xml);
      ADD_FAILURE() << n.Text;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message, std::string("Mótteknu skjali (reikningi) var hafnað: talan \"") + n.Text + "\" í cbc:PayableAmount er ekki rituð eins og UBL ritar tölur (punktur milli heilla og brota, engin þúsundaskil)");
    }
  }
}

TEST(UblReader, FindsTheAttachmentsOfAnOrder) {
  const std::string order = ReplaceString(
      DemoUblOrder(), "  <cac:BuyerCustomerParty>",
      "  <cac:AdditionalDocumentReference><cbc:ID>Teikning</cbc:ID><cbc:DocumentType>Teikning</cbc:DocumentType>"
      "<cac:Attachment><cac:ExternalReference><cbc:URI>https://skjol.example.is/teikning/7</cbc:URI>"
      "</cac:ExternalReference></cac:Attachment></cac:AdditionalDocumentReference>\n  <cac:BuyerCustomerParty>");
  TBDocsService service;
  EXPECT_TRUE(service.HasAttachmentsInBDOC(order));
  EXPECT_FALSE(service.HasAttachmentsInBDOC(DemoUblOrder()));
  const std::vector<TBDOCAttachInfo> found = service.GetAttachmentsFromBDOC(order, "");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].AbsoluteFilePath, "https://skjol.example.is/teikning/7");
  EXPECT_EQ(found[0].FileType, "Teikning");
  const IzvBDocsOrder read = service.ConvertOrderToRmIObj(order);
  ASSERT_EQ(read.GetAdditionalDocRefCount(), 1);
  EXPECT_TRUE(read.GetAdditionalDocRef(0).GetHasExternalReference());
}

TEST(UblReader, DecodesBase64Strictly) {
  struct Case {
    const char* Text;
    const char* Bytes;  // nullptr: refused
  } cases[] = {{"", ""},           {"TQ==", "M"},    {"TWE=", "Ma"},   {"TWFu", "Man"}, {"TW Fu\n", "Man"},
               {"TWF", nullptr},   {"TQ=A", nullptr}, {"TR==", nullptr}, {"T-Fu", nullptr}, {"=WFu", nullptr}};
  for (const Case& c : cases) {
    if (c.Bytes != nullptr)
      EXPECT_EQ(DecodeBase64Strict(c.Text, 10), c.Bytes) << c.Text;
    else
      EXPECT_THROW(DecodeBase64Strict(c.Text, 10), Exception) << c.Text;
  }
  EXPECT_THROW(DecodeBase64Strict("TWFuTWFu", 5), Exception);
}

}  // namespace
}  // namespace zv::testing
