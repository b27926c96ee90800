// The demo records of the general tables of payments, documents and requests, per company: a
// payment batch with lines of three statuses, an e-document with its text, a notification with a
// subscription, a corrective action in each stage, a job request, locations, communications, job
// titles, the company's extra data, opening balances and an outside connection with a password.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillPaymentBatchesAndRequestsCompany(TzvDemoContext& context);

// The demo connection's key and the job request number series' start.
inline constexpr const char* kDemoConnectionKey = "LAUNAKERFI";
inline constexpr const char* kDemoJobRequestStart = "VB-0000100";

}  // namespace zv
