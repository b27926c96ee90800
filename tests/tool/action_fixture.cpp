/*
 * Runs the tool against an installation built for one test and alters stored records beneath it.
 * Install has to come first, because Open goes through the installation it makes and Run through
 * the folder it records. The byte writers use neither: they take a file path and edit that file
 * through SQLite.
 */
#include "tests/tool/action_fixture.h"

#include <sqlite3.h>

#include <cstring>

namespace zv::test {

void ActionFixture::Install(const std::string& name, std::vector<TzvInstallationCompany> companies) {
  installation_ = std::make_unique<TestInstallation>(std::move(companies), name);
  dir_ = installation_->Path().string() + "/";
  PlaceTool(dir_);
}

void ActionFixture::TearDown() { installation_.reset(); }

std::unique_ptr<TzvDefaultDatabase> ActionFixture::Open(const std::string& company) {
  return installation_->Connect(company);
}

std::vector<std::string> ActionFixture::Run(const std::vector<std::string>& args, int exitCode) {
  ToolResult r = RunTool(dir_, args);
  EXPECT_EQ(r.ExitCode, exitCode);
  std::vector<std::string> head = {"vuDuzarar Running.", "Directory : " + dir_ + "DATA/",
                                   "ViewIni : " + dir_ + "ViewIni/Default/"};
  // The size test comes first because std::equal would read past the end of an output shorter than
  // the three head lines.
  if (r.Lines.size() < 3 || !std::equal(head.begin(), head.end(), r.Lines.begin())) {
    ADD_FAILURE() << "unexpected start of output";
    return r.Lines;
  }
  return {r.Lines.begin() + 3, r.Lines.end()};
}

void ActionFixture::ZeroRecordBytes(const std::string& file, int32_t position, int offset, int size) {
  SetRecordBytes(file, position, offset, std::string(static_cast<size_t>(size), '\0'));
}

void ActionFixture::SetRecordBytes(const std::string& file, int32_t position, int offset, const std::string& bytes) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* read = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT data FROM records WHERE position = ?1", -1, &read, nullptr),
            SQLITE_OK);
  sqlite3_bind_int(read, 1, position);
  ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
  // Copies the blob, since SQLite's pointer to it dies with the finalize below.
  std::string data(static_cast<const char*>(sqlite3_column_blob(read, 0)),
                   static_cast<size_t>(sqlite3_column_bytes(read, 0)));
  sqlite3_finalize(read);
  // The patch overwrites in place and never lengthens the record: 4 bytes at offset 8 need at
  // least 12 stored bytes.
  ASSERT_LE(static_cast<size_t>(offset) + bytes.size(), data.size());
  std::memcpy(data.data() + offset, bytes.data(), bytes.size());
  sqlite3_stmt* write = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE records SET data = ?1 WHERE position = ?2", -1, &write, nullptr),
            SQLITE_OK);
  sqlite3_bind_blob(write, 1, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(write, 2, position);
  // An update that matches no row also ends in SQLITE_DONE; the SQLITE_ROW check above is what
  // proves the position exists.
  EXPECT_EQ(sqlite3_step(write), SQLITE_DONE);
  sqlite3_finalize(write);
  sqlite3_close(db);
}

}  // namespace zv::test
