// The deposit module's demo records of a company: the barcode register with its code tables, a
// reporting party with a period and a report of its barcodes, a reverse-vending machine with a
// counting batch, a receiving user, and two deposit receipts, one of them deleted into the archive.
#pragma once

namespace zv {

struct TzvDemoContext;

// The reporting party and barcode owner (the demo's quality customer), the report's period, the
// machine and its batch.
inline constexpr const char* kDemoDepositParty = "2020";
inline constexpr const char* kDemoDepositPeriod = "2024-01";
inline constexpr const char* kDemoDepositMachine = "1";
inline constexpr const char* kDemoDepositBatch = "T-0001";

void FillDepositsCompany(TzvDemoContext& context);

}  // namespace zv
