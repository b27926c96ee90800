// The system tables' demo records: the installation's menus with their files, languages and
// countries; per company a stored customer default, grid layouts, event-log rows, a data version
// and a registered digest.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillSystemInstallation(TzvDemoContext& context);
void FillSystemCompany(TzvDemoContext& context);

// The grid layouts' view id and kind.
inline constexpr int kDemoLayoutViewId = 8448;
inline constexpr int kDemoLayoutKind = 1;

}  // namespace zv
