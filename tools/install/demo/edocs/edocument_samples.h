// The received UBL documents of the demo company, written by hand: an invoice of three lines
// (allowances by factor and by amount, two VAT rates, tax totals, payment means), an invoice
// carrying an embedded PDF and an external link, a credit note and an order. The demo records
// them in the message ledger; the tests read them too.
#pragma once

#include <string>

namespace zv {

// The demo vendor: its identity number as the documents write it, and as its vendor number.
inline constexpr const char* kDemoEdocSupplierId = "550101-2039";
inline constexpr const char* kDemoEdocVendor = "5501012039";

std::string DemoUblInvoice();
// The invoice with attachments; the embedded file's name as given (a test puts others in).
std::string DemoUblInvoiceWithAttachments(const std::string& embeddedFileName = "invoice.pdf");
std::string DemoUblCreditNote();
std::string DemoUblOrder();
// The bytes of the embedded PDF.
std::string DemoUblEmbeddedPdf();

}  // namespace zv
