// The demo's fishermen's pay: the shared landing harbours, fishing methods and fish types, and in
// the first company its payment codes, ships, ranks, this year's wage register and two trips with
// their crews, catch and costs, written through the tables.
#pragma once

namespace zv {

struct TzvDemoContext;

// The shared lists the trips name (COMMON folder); run once.
void FillFishermenInstallation(TzvDemoContext& context);
// The first company's payment codes and fishing trips; nothing for the other companies.
void FillFishermenCompany(TzvDemoContext& context);

}  // namespace zv
