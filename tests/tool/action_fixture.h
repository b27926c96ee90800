// Installations for the tool's action tests: made by the installation maker, the program beside
// them, a facade on one company to fill and read records, and raw edits of record files for
// records no program writes any more (stamps left empty by older versions).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "facade/default_database.h"
#include "tests/support/installation/test_installation.h"
#include "tests/tool/tool_run.h"
#include "tools/install/installation_maker.h"

namespace zv::test {

class ActionFixture : public ::testing::Test {
protected:
  // An installation with companies VH and FT (or those given), the program placed beside it.
  void Install(const std::string& name,
               std::vector<TzvInstallationCompany> companies = {{"VH", "Vélsmiðja Hafnar hf."},
                                                                {"FT", "Fiskverkun"}});
  // A facade connected to a company of the installation; the caller frees it before the program
  // runs on the same files.
  std::unique_ptr<TzvDefaultDatabase> Open(const std::string& company);
  // The program's lines of a run, with the three opening lines checked and removed; the exit code
  // is checked against `exitCode` (2: an action failed for a company).
  std::vector<std::string> Run(const std::vector<std::string>& args, int exitCode = 0);
  // The line an export ends with: its records and the file, under the installation's folder.
  std::string Exported(int records, const std::string& table, const std::string& file) const {
    return "Exported " + std::to_string(records) + " records of " + table + " to " + dir_ + file;
  }
  // Zeroes `size` bytes at `offset` of the record at `position` of a closed record file, as a
  // record written before the field was kept would read. The file must have no key on them.
  void ZeroRecordBytes(const std::string& file, int32_t position, int offset, int size);
  // Writes `bytes` at `offset` of the record at `position` of a closed record file: values that no
  // field takes any more but files written by other programs may hold (NaN, infinity).
  void SetRecordBytes(const std::string& file, int32_t position, int offset, const std::string& bytes);

  // The installation (with its link to the program) goes when the test ends.
  void TearDown() override;

  std::unique_ptr<TestInstallation> installation_;
  std::string dir_;  // the installation's folder, with its trailing "/"
};

}  // namespace zv::test
