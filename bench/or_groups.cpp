// Member group benchmark: a company with N members, then with 2N, each time all of them added to
// a subgroup from the company's member list (ORAddMembersToGroupFromCompany: one existence test,
// one link test and one insert per member) and the subgroup counted with its break-down into
// active, inactive and deceased (one customer lookup per link). Each line gives the record
// manager's calls and the time of both at N and at 2N, and the add's time per member: the calls per
// member stay flat (the add at 2N also takes the N members out of the first subgroup, a group of
// single registration: 51.5 calls a member against 39). The add's processor time (user and system)
// per member is what stays flat as the group grows.
// Usage: bench_or_groups [N] [folder]   (N defaults to 5,000)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/common/bench_support.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "lookups/member_lookups.h"
#include "engine/record_manager_call.h"
#include "recman/btrcallid.h"
#include "tables/or/or_group_operations.h"
#include "tables/or/or_groups.h"
#include "tables/ormember/or_member.h"
#include "tools/install/installation_maker.h"
#include "tables/startup/data_layer_startup.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using zvbench::CountingEntry;
using zvbench::gCalls;
using zvbench::OpenCompany;

namespace {

// Members from..to-1, every tenth blocked and every fiftieth dead, in batches of one transaction.
void AddMembers(zv::TzvDefaultDatabase& db, int from, int to) {
  zv::_TTableORMember members(&db);
  members.DoNotCalcFields = true;
  members.Open();
  db.StartTransaction();
  for (int i = from; i < to; ++i) {
    members.Insert();
    members.Obj().Number->SetAsString(std::to_string(100000 + i));
    members.Obj().Name->SetAsString("Félagi " + std::to_string(i));
    members.Obj().Blocked->SetAsBoolean(i % 10 == 0);
    members.Obj().Dead->SetAsBoolean(i % 50 == 0);
    members.Post();
    if (i % 1000 == 999) {
      db.Commit();
      db.StartTransaction();
    }
  }
  db.Commit();
}

void Run(zv::TzvDefaultDatabase& db, int members, const std::string& subGroup) {
  gCalls = 0;
  auto start = Clock::now();
  const double cpuStart = zvbench::CpuSeconds();
  zv::ORAddMembersToGroupFromCompany(db, "", "ALLIR", subGroup, "Allir félagar", "", 2, false, nullptr);
  const double addSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double addCpu = zvbench::CpuSeconds() - cpuStart;
  const uint64_t addCalls = gCalls;

  const int32_t head = zv::ORGetGroup(db, zv::ORGroupType::kMembers, "ALLIR");
  const int32_t line = zv::ORGetSubGroup(db, head, subGroup);
  zv::_TTableORGroupline lines(&db);
  lines.Open();
  lines.SetShowCountBreakDown(true);
  lines.SetIndexNumber(zv::kORLineById);
  gCalls = 0;
  start = Clock::now();
  lines.Findkey({zv::Variant(line)});
  const int32_t count = lines.FieldByNameZv("Count")->AsInteger();
  const double countSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%7d members: add %9llu calls (%.1f per member) %6.2f s, processor %6.2f s (%.3f ms per member); "
              "count %d: %9llu calls (%.1f per link) %6.2f s\n",
              members, static_cast<unsigned long long>(addCalls), static_cast<double>(addCalls) / members, addSeconds,
              addCpu, 1000.0 * addCpu / members, count, static_cast<unsigned long long>(gCalls), static_cast<double>(gCalls) / count, countSeconds);
}

}  // namespace

int main(int argc, char** argv) {
  zv::StartDataLayer();
  const int n = argc > 1 ? std::atoi(argv[1]) : 5000;
  const std::string dir =
      (argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / ("zv_bench_or_groups_" + std::to_string(::getpid())))
          .string() + "/";
  fs::remove_all(dir);
  zv::MakeInstallation({dir, {{"VH", "Vélsmiðja Hafnar hf."}}, false, 1});
  auto db = OpenCompany(dir);
  zv::SetRecordManagerEntry(&CountingEntry);
  AddMembers(*db, 0, n);
  Run(*db, n, "N");
  AddMembers(*db, n, 2 * n);
  Run(*db, 2 * n, "TVOFALT");
  db->Close();
  fs::remove_all(dir);
  return 0;
}
