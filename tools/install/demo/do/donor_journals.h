// The donor-journal demo of company VH: a posted donor journal of the giving supporter's gifts and a
// tax-rebate claim on them, written through their tables.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillDonorJournalsCompany(TzvDemoContext& context);

}  // namespace zv
