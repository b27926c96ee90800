// Demo seminar invoiced per payer: a second seminar of the demo course ENS1 from 5 October 2026
// with three students, the third paid for by the first, priced by the invoice service (a sale line
// per student for the one who pays) and billed as one sales invoice per payer.
#pragma once

namespace zv {

struct TzvDemoContext;

// The seminar's Name.
inline constexpr const char* kDemoInvoicedSeminarName = "Enska fyrir byrjendur, október";

void FillCourseInvoicesCompany(TzvDemoContext& context);

}  // namespace zv
