// The register-payment demo of each company: the payment modes cash, credit card, change and on
// account with the two system modes for unidentified cards; a point-of-sale invoice of 1000 paid
// 1200 in cash with 200 given back, the card terminal's authorisation on it with a test card and a
// receipt of two memo pages; a card payment plan of two instalments; and this shop's register
// printer. Written through the tables.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillRegisterPaymentsCompany(TzvDemoContext& context);

// The invoice's reference, by which the demo's tests find it, and its total.
inline constexpr const char* kDemoRegisterInvoiceReference = "KASSASALA";
inline constexpr double kDemoRegisterInvoiceTotal = 1000;
inline constexpr const char* kDemoRegisterCardNumber = "4571000000000011";
inline constexpr const char* kDemoRegisterPrinter = "Kassaprentari";

}  // namespace zv
