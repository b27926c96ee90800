// A small installation on disk for table tests: a connected database over a temporary folder, the
// definition files and an empty record file of a declared layout (lines of a document: a unique
// record id, a head id with duplicates, a name sorted in Icelandic order, an amount).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/database.h"
#include "engine/table_layout.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"

namespace zv::testing {

inline constexpr TzvFieldDecl kLineFields[] = {
    {"RecordId", idtInteger, 4},
    {"HeadId", idtInteger, 4},
    {"Name", idtZString, 21},
    {"Amount", idtDouble, 8},
};

inline constexpr TzvKeyDecl kLineKeys[] = {
    {0, {"RecordId"}},
    {kdDuplicates | kdModifiable, {"HeadId", AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {AltCollate("Name")}},
};

inline const TzvTableLayout kLineLayout{
    .PhysicalName = "ZVLINES", .TableId = 0, .DisplayName = "Línur", .Fields = kLineFields,
    .RecordLength = 40, .Keys = kLineKeys};

class TableTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zv_table_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    db_.SetDirectory(dir_.string());
    db_.SetTableDefPath(dir_.string());
    db_.Open();
    WriteLayoutDefFiles(kLineLayout, dir_.string() + "/");
    CreateLayoutRecordFile(kLineLayout, (dir_ / "ZVLINES.DAT").string(), db_, true);
  }
  void TearDown() override {
    tables_.clear();
    db_.Close();
    std::filesystem::remove_all(dir_);
  }

  // A table on the line file, not yet open.
  TzvTable& NewTable() {
    auto t = std::make_unique<TzvTable>(&db_);
    t->SetTableName("ZVLINES.DAT");
    t->SetDirectory(dir_.string());
    tables_.push_back(std::move(t));
    return *tables_.back();
  }
  TzvTable& OpenTable() {
    TzvTable& t = NewTable();
    t.Open();
    return t;
  }

  static TzvField& F(TzvTable& t, const char* name) { return *t.FieldByNameZv(name); }

  static void AddLine(TzvTable& t, int id, int head, const std::string& name, double amount) {
    t.Insert();
    F(t, "RecordId").SetAsInteger(id);
    F(t, "HeadId").SetAsInteger(head);
    F(t, "Name").SetAsString(name);
    F(t, "Amount").SetAsFloat(amount);
    t.Post();
  }

  // The record ids from the current record to the end.
  static std::vector<int> IdsToEnd(TzvTable& t) {
    std::vector<int> ids;
    for (; !t.Eof(); t.Next()) ids.push_back(F(t, "RecordId").AsInteger());
    return ids;
  }
  static std::vector<int> IdsToStart(TzvTable& t) {
    std::vector<int> ids;
    for (; !t.Bof(); t.Prior()) ids.push_back(F(t, "RecordId").AsInteger());
    return ids;
  }

  std::filesystem::path dir_;
  TzvDatabase db_;
  std::vector<std::unique_ptr<TzvTable>> tables_;
};

}  // namespace zv::testing
