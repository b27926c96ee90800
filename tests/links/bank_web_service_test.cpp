// The bank-system base: certificate data, and how a failed call becomes the error the user sees,
// both in HandleException and in the adapters' conversion.
#include <gtest/gtest.h>

#include <string>

#include "links/bank_web_service.h"
#include "links/soap_serializer.h"

namespace zv::test {
namespace {

// Gives the text of the error that HandleException throws for this bank type. "(returned)" stands
// for a call that threw nothing, so such a call fails the comparison instead of passing unnoticed.
std::string Handled(TzvBankType bankType, std::exception_ptr error) {
  try {
    HandleException(bankType, error);
  } catch (const Exception& e) {
    return e.what();
  }
  return "(returned)";
}

// The same for the adapters' conversion. An error not derived from Exception is not caught here
// and leaves the function.
std::string Converted(std::exception_ptr error) {
  try {
    ConvertWebServiceError(error);
  } catch (const Exception& e) {
    return e.what();
  }
  return "(returned)";
}

// Packs the fault into an exception_ptr, so a table can hold errors that have not been thrown yet.
// The fault code is the same for all of them, so the results depend on message, detail and bank
// type.
std::exception_ptr Fault(const std::string& message, const std::string& detail) {
  return std::make_exception_ptr(ESOAPFault("soap:Server", message, detail));
}

// Both elements sit directly under the root, which is where GetErrorDetailText looks for them.
const std::string kTwoTexts = "<villa><errorDetail>Reikningur lokaður</errorDetail><BanksErrorText>Kóði 17"
                              "</BanksErrorText></villa>";

TEST(BankWebService, CertificateNeedsItsThreeTextsOrAnImportId) {
  PaymentSystem system("https://banki.invalid/", 1, nullptr);
  try {
    // Two texts without the others and without an import id are refused, and the checks after the
    // catch show that nothing of them was stored.
    system.SetCertificateInfo("Jón", "Bankinn", "", "", "");
    ADD_FAILURE() << "accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "Ekkert rafrænt skilríki er uppsett (Almennt->Umsjón->Rafræn skilríki)\nÞað er nauðsynlegt að hafa "
              "rafrænt skilríki til að geta framkvæmt bankaaðgerðir.");
  }
  EXPECT_FALSE(system.UseCertificate());
  EXPECT_EQ(system.CertificateIssuedTo(), "");
  // The import id is enough by itself, even with the other four texts empty.
  system.SetCertificateInfo("", "", "", "", "imp-1");
  EXPECT_TRUE(system.UseCertificate());
  EXPECT_EQ(system.CertificateImportId(), "imp-1");
  system.SetCertificateInfo("Jón", "Bankinn", "2030-01-01", "42", "");
  EXPECT_EQ(system.CertificateExpirationDate(), "2030-01-01");
  EXPECT_EQ(system.CertificateSerialNumber(), "42");
}

TEST(BankWebService, HandleExceptionCases) {
  struct Case {
    const char* Name;
    TzvBankType Bank;
    std::exception_ptr Error;
    std::string Expected;
  };
  // The two fixed login and certificate messages win over the detail, and the token text is found
  // inside a longer message too. Otherwise _btIslandsbanki gives the message followed by the
  // detail texts, while _btSparisjodir and _btMPBanki give the detail texts alone and fall back to
  // the message when there are none. Detail texts come out as errorDetail, GeneralErrorText,
  // BanksErrorText, whatever their order in the XML: 3, 2, 1 in the document is read as 1, 2, 3.
  const Case cases[] = {
      {"token", _btSparisjodir, Fault("The security token could not be authenticated or authorized", kTwoTexts),
       "Notandanafn eða lykilorð er vitlaust."},
      {"token, other bank", _btIslandsbanki,
       Fault("Villa: The security token could not be authenticated or authorized.", ""),
       "Notandanafn eða lykilorð er vitlaust."},
      {"certificate", _btIslandsbanki,
       Fault("Invalid X509 Certificate. User's SSN and certificate SSN does not match", ""),
       "Kennitala notanda og kennitalan á skilríkinu stemma ekki."},
      {"detail after the message", _btIslandsbanki, Fault("Villa &#193;", kTwoTexts),
       "Villa Á\nReikningur lokaður\nKóði 17"},
      {"detail alone, bank 4", _btSparisjodir, Fault("Villa", kTwoTexts), "Reikningur lokaður\nKóði 17"},
      {"detail alone, bank 5", _btMPBanki, Fault("Villa", kTwoTexts), "Reikningur lokaður\nKóði 17"},
      {"blank detail", _btIslandsbanki, Fault("Villa", "  \n "), "Villa"},
      {"detail without the texts", _btMPBanki, Fault("Villa", "<villa><annad>x</annad></villa>"), "Villa"},
      {"malformed detail", _btIslandsbanki, Fault("Villa", "<villa><errorDetail>x</villa>"), "Villa"},
      {"general text between", _btIslandsbanki,
       Fault("V", "<a><BanksErrorText>3</BanksErrorText><GeneralErrorText>2</GeneralErrorText>"
                  "<errorDetail>1</errorDetail></a>"),
       "V\n1\n2\n3"},
      {"no fault", _btIslandsbanki, std::make_exception_ptr(Exception("Tenging &lt;rofin&gt;")), "Tenging <rofin>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Handled(c.Bank, c.Error), c.Expected) << c.Name;
  // Without an error, the one being handled.
  try {
    throw ESOAPFault("c", "The security token could not be authenticated or authorized", "");
  } catch (...) {
    // A null pointer makes HandleException take the exception in flight, so this call has to stay
    // inside the catch block.
    EXPECT_EQ(Handled(_btNone, nullptr), "Notandanafn eða lykilorð er vitlaust.");
  }
}

TEST(BankWebService, AdaptersConversionCases) {
  struct Case {
    const char* Name;
    std::exception_ptr Error;
    std::string Expected;
  };
  const std::string prefix = "Villuboð frá vefþjónustu:\n";
  // A detail that is not blank adds a line feed after the message even when it yields no text,
  // hence "Villa\n" against plain "Villa" for the blank one. Entities are decoded twice:
  // "&amp;lt;" becomes "&lt;" and then "<".
  const Case cases[] = {
      {"token fault is not translated", Fault("The security token could not be authenticated or authorized", ""),
       prefix + "The security token could not be authenticated or authorized"},
      {"detail texts", Fault("Villa &amp;lt;", kTwoTexts), prefix + "Villa <\nReikningur lokaður\nKóði 17"},
      {"detail without the texts", Fault("Villa", "<villa/>"), prefix + "Villa\n"},
      {"malformed detail keeps the message", Fault("Villa", "x <y"), prefix + "Villa\n"},
      {"blank detail", Fault("Villa", " "), prefix + "Villa"},
      {"other error as it is", std::make_exception_ptr(Exception("'2x' is not a valid integer value")),
       prefix + "'2x' is not a valid integer value"},
  };
  for (const Case& c : cases) EXPECT_EQ(Converted(c.Error), c.Expected) << c.Name;
  // What is no error object passes through.
  EXPECT_THROW(ConvertWebServiceError(std::make_exception_ptr(42)), int);
}

TEST(BankWebService, GetErrorDetailText) {
  EXPECT_EQ(GetErrorDetailText(kTwoTexts), "Reikningur lokaður\nKóði 17");
  EXPECT_EQ(GetErrorDetailText("<a><errorDetail/></a>"), "");
  // Only children of the root count; the same element one level deeper gives an empty text.
  EXPECT_EQ(GetErrorDetailText("<a><b><errorDetail>deeper</errorDetail></b></a>"), "");
  // A document type is skipped, never expanded.
  EXPECT_EQ(GetErrorDetailText("<!DOCTYPE a [<!ENTITY e \"x\">]><a><errorDetail>&e;</errorDetail></a>"), "&e;");
}

}  // namespace
}  // namespace zv::test
