// Installations for tests that need the real thing on disk (the register, the definition files and
// an empty record file for every declared table). Making one costs hundreds of record files, each
// created, so an installation of a given shape is made only once per build, as a template that
// the test programs of that build share, and every test gets a copy of it in a folder of its own:
// a copy an earlier test of the process gave back, put back as the template, or a new one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/table_layout.h"
#include "facade/default_database.h"
#include "recman/sync_setting.h"
#include "tools/install/installation_maker.h"

namespace zv::test {

// Company VH alone, and VH with FT: the registers most tests work on.
std::vector<TzvInstallationCompany> CompanyVH();
std::vector<TzvInstallationCompany> CompaniesVHAndFT();

// A record file of a layout a test declares itself, and the data folder below "DATA/" it lives
// in ("COMPANY/VH/", "COMMON/IS/"); its definition files go beside the installation's.
struct TestTable {
  const TzvTableLayout* Layout;
  std::string Folder;
};

// What the installation maker is asked for, but the folder, and the test's own empty record files:
// equal shapes share one template.
struct InstallationShape {
  std::vector<TzvInstallationCompany> Companies = CompanyVH();
  bool Demo = false;
  uint32_t Seed = 1;
  std::vector<TestTable> Tables;
  // Demo ledger transactions per company: a test that reads none of them takes a template with
  // few, which is made in a fraction of the time.
  int LedgerRows = TzvInstallationOptions{}.LedgerRows;
  // Made by the built mkinstall beside the test program, as an administrator runs it, not by the
  // installation maker in the process: for the tests of the program's own output. Test tables
  // cannot be added to such a shape.
  bool ByProgram = false;
};

// The demo installation the demo tests share: companies VH and FT, seed 1, the full ledger rows.
// The tests on VH alone take it too, one making fewer a build: the demo writes every record of the
// first company before the next company's, each step drawing from a generator of its own, so VH's
// records are those of a demo of VH alone.
InstallationShape FullDemo();

// A copy of the template installation of a shape in a fresh folder below the process's temporary
// folder, which goes when the object goes (close every database on it first): the copy is put back
// as its template and kept for the next test of the process that asks for the shape, a copy that
// cannot be (a folder added, removed or changed) removed. A process made by fork leaves the copy
// to its parent.
// The template is made by the installation maker when no process of the build has made it yet,
// without disk syncs (it is only ever copied), and kept beside the programs for the next. Raises what the installation maker raises, or std::filesystem::filesystem_error
// when a copy fails. Not for use from several threads at once.
class TestInstallation {
public:
  // `name` names the folder; empty: the running test's name.
  explicit TestInstallation(const InstallationShape& shape = {}, const std::string& name = "");
  explicit TestInstallation(std::vector<TzvInstallationCompany> companies, const std::string& name = "")
      : TestInstallation(InstallationShape{std::move(companies), false, 1, {}}, name) {}
  ~TestInstallation();
  TestInstallation(const TestInstallation&) = delete;
  TestInstallation& operator=(const TestInstallation&) = delete;

  // The program folder: "vuDuzarar.ini", "DATA/" and "ViewIni/Default/" below it. No trailing "/".
  const std::filesystem::path& Path() const { return fPath; }

  // A database on the installation for the user on the company, its folders set, not yet open.
  std::unique_ptr<TzvDefaultDatabase> Database(const std::string& company = "VH",
                                               const std::string& user = "jon") const;
  // The same, opened. Raises what Open raises.
  std::unique_ptr<TzvDefaultDatabase> Connect(const std::string& company = "VH",
                                              const std::string& user = "jon") const;

private:
  std::filesystem::path fPath;
};

// The template of the shape itself (made as TestInstallation makes it), for a test that reads what
// the making left in the folder, which copies leave out (a transaction log, a lock file). Read it
// only: every test of the build shares it.
const std::filesystem::path& TemplateOf(const InstallationShape& shape);

// The record manager's disk syncs off while it lives, for a test that makes installations of its
// own with the installation maker: they are thrown away, and a synced demo costs minutes. Every
// case of a program starts with syncs as the program started (they are on), as it would in a
// process of its own.
class NoDiskSyncs {
public:
  NoDiskSyncs() : fWas(recman::RecordManagerSyncs()) { recman::SetRecordManagerSyncs(false); }
  ~NoDiskSyncs() { recman::SetRecordManagerSyncs(fWas); }
  NoDiskSyncs(const NoDiskSyncs&) = delete;
  NoDiskSyncs& operator=(const NoDiskSyncs&) = delete;

private:
  bool fWas;
};

}  // namespace zv::test
