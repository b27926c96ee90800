// The export as a backup: every record file of every company of the demo installation, and of its
// shared folders with -System, exports, and every stored value it writes is the value the table's
// class reads, whether or not the field is shown to users of the company. Only the secrets differ:
// they leave masked.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/field_host.h"
#include "engine/field_support.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "tests/support/installation/installation_fixture.h"
#include "tool/actions.h"
#include "tool/export_service.h"
#include "tool/param_manager.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

class ExportDemo : public test::InstallationTest {
protected:
  ExportDemo() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  // Exports every record file of the folders on the database as the tool's -Table does and holds
  // each against the table read through its class. Answers the differences, one line each.
  std::vector<std::string> ExportAndCompare(TzvDefaultDatabase& db, const std::vector<fs::path>& folders);

  // Expects each of the files among those exported and held against their classes.
  void ExpectExported(std::initializer_list<const char*> stems) {
    for (const char* stem : stems) EXPECT_TRUE(exported_.count(stem)) << stem;
  }

  std::set<std::string> exported_;
};

std::string Shown(const nlohmann::json* v) { return v == nullptr ? "(left out)" : v->dump(); }

// Whether the field holds nothing, by the rule of its type that leaves such a field out.
bool HoldsNothing(TzvField& f) {
  switch (f.Traits().JsonOmit) {
    case TzvJsonOmit::ZeroInteger: return f.AsInteger() == 0;
    case TzvJsonOmit::ZeroFloat: return f.AsFloat() == 0.0;
    case TzvJsonOmit::EmptyText: return f.AsString().empty();
    case TzvJsonOmit::False: return !f.AsBoolean();
    case TzvJsonOmit::ZeroDateTime: return f.AsDateTime() == 0.0;
    case TzvJsonOmit::Never: return false;
  }
  return false;
}

// What is wrong with the exported value `v` (null: left out) of a secret field: it leaves the
// installation as asterisks, as the last four digits of what it stands for, or not at all.
std::string SecretFault(TzvTable& table, TzvField& f, const nlohmann::json* v) {
  const std::string stored = f.AsString();
  if (f.SecretExport == TzvField::TzvSecretExport::LeftOut) return v == nullptr ? "" : "a secret exported";
  if (stored.empty()) return "";
  if (v == nullptr || !v->is_string()) return "a secret left out";
  const std::string text = v->get<std::string>();
  if (f.SecretExport == TzvField::TzvSecretExport::Masked) return text == "**********" ? "" : "not masked";
  const std::string clear = static_cast<TzvFieldHost&>(table).SecretText(f);
  const std::string last = clear.size() > 4 ? clear.substr(clear.size() - 4) : clear;
  if (last.find_first_not_of("0123456789") != std::string::npos) return "no card digits behind it: " + last;
  return text == std::string(clear.size() - last.size(), '*') + last ? "" : "want the last four " + last;
}

// What is wrong with the exported value `v` (null: left out) of the reference field, whose every
// field is shown; empty when nothing is.
std::string Fault(TzvField& f, const nlohmann::json* v) {
  if (v == nullptr) return HoldsNothing(f) ? "" : "left out, the record holds " + f.AsString();
  // A floating field is written as stored, whatever JSON form its type has.
  const bool floating = f.Group() == TzvDataGroup::F32 || f.Group() == TzvDataGroup::F64;
  switch (floating ? TzvJsonForm::Float : f.Traits().Json) {
    case TzvJsonForm::Integer:
      return v->is_number_integer() && v->get<int64_t>() == f.AsInteger() ? "" : "want " + std::to_string(f.AsInteger());
    case TzvJsonForm::Float: {
      const double want = f.AsFloat();
      if (!std::isfinite(want)) return v->is_null() ? "" : "want null";
      // Written as stored, at full precision; the class may round what it reads (a -7e-15 reads 0).
      return v->is_number() && std::fabs(v->get<double>() - want) <= 1e-9 * std::max(1.0, std::fabs(want))
                 ? ""
                 : "want " + std::to_string(want);
    }
    case TzvJsonForm::Boolean:
      return v->is_boolean() && v->get<bool>() == f.AsBoolean() ? "" : "want " + std::to_string(f.AsBoolean());
    case TzvJsonForm::IsoDateTime: {
      const std::string want = DateTimeToISO8601UTC(f.AsDateTime());
      return v->is_string() && v->get<std::string>() == want ? "" : "want " + want;
    }
    case TzvJsonForm::Text: case TzvJsonForm::None: {
      const std::string want = f.Group() == TzvDataGroup::MEMO ? f.AsString() : f.GetDisplayText();
      if (!v->is_string() || v->get<std::string>() != want) return "want \"" + want + "\"";
      if (!f.AsString().empty() && want.empty()) return "empty, the record holds " + f.AsString();
      return "";
    }
  }
  return "";
}

std::vector<std::string> ExportDemo::ExportAndCompare(TzvDefaultDatabase& db, const std::vector<fs::path>& folders) {
  std::vector<std::string> faults;
  std::map<std::string, std::pair<int, std::string>> byField;  // FILE.Field -> count, first case
  const std::string to = dir_.string() + "/out.json";
  int files = 0;
  for (const fs::path& folder : folders)
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
      if (e.path().extension() != ".DAT") continue;
      const std::string stem = e.path().stem().string();
      ++files;
      try {
        ExportTable(TParamManager({"-Table", stem, "-To", to}), db, [](const std::string&) {});
      } catch (const std::exception& ex) {
        faults.push_back(stem + ": " + ex.what());
        continue;
      }
      std::unique_ptr<TzvTable> table = ReturnzvTableClass(stem)->Create();
      table->SetDatabase(&db);
      table->Open();
      // Only stored values are held against each other: the looked-up ones are not worked out.
      table->DoNotCalcFields = true;
      const std::string json = ExportFileName(to, table->TableName(), "");
      std::ifstream in(json, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      fs::remove(json);
      exported_.insert(stem);
      nlohmann::json rows;
      try {
        rows = nlohmann::json::parse(text.str());
      } catch (const std::exception& ex) {
        faults.push_back(stem + ": " + json + ": " + ex.what());
        continue;
      }
      std::vector<TzvField*> stored, secrets;
      std::set<std::string> names;
      for (int i = 0; i < table->zvFieldCount(); ++i) {
        TzvField* f = table->zvFieldList().Fields(i);
        names.insert(f->FieldName());
        if (!table->FieldInRecord(*f) || f->IsArray) continue;
        if (f->IsSecret()) {
          secrets.push_back(f);
          continue;
        }
        f->SetSystemState(f->SystemState() & static_cast<uint8_t>(~sfsNOTVisible));
        f->SetViewHidden(false);
        stored.push_back(f);
      }
      size_t row = 0;
      for (table->First(); !table->Eof(); table->Next(), ++row) {
        if (row >= rows.size()) break;
        const nlohmann::json& object = rows[row];
        for (auto it = object.begin(); it != object.end(); ++it)
          if (!names.count(it.key())) faults.push_back(stem + ": a pair of no field: " + it.key());
        for (TzvField* f : secrets) {
          auto it = object.find(f->FieldName());
          const nlohmann::json* v = it == object.end() ? nullptr : &*it;
          const std::string fault = SecretFault(*table, *f, v);
          if (!fault.empty()) faults.push_back(stem + "." + f->FieldName() + ": " + Shown(v) + ", " + fault);
        }
        for (TzvField* f : stored) {
          auto it = object.find(f->FieldName());
          const std::string fault = Fault(*f, it == object.end() ? nullptr : &*it);
          if (fault.empty()) continue;
          auto& [count, first] = byField[stem + "." + f->FieldName()];
          if (count++ == 0) first = "row " + std::to_string(row) + ": " + Shown(it == object.end() ? nullptr : &*it) + ", " + fault;
        }
      }
      if (row != rows.size() || !table->Eof())
        faults.push_back(stem + ": " + std::to_string(rows.size()) + " rows exported, the table has more or fewer");
    }
  for (const auto& [field, c] : byField)
    faults.push_back(field + ": " + std::to_string(c.first) + " values, " + c.second);
  EXPECT_GT(files, 20);
  return faults;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

// One case a company, so that the shards of the tool's tests share them out.
TEST_F(ExportDemo, EveryRecordFileOfCompanyVHExportsEveryStoredValue) {
  auto db = Connect("admin", "VH");
  const std::vector<std::string> faults = ExportAndCompare(*db, {dir_ / "DATA" / "COMPANY" / "VH"});
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults\n" << Lines(faults);
  // Files every company holds whose classes the registry once lacked, the receipt archives too.
  ExpectExported({"APINLINE", "APPINLIN", "DOAPPFUN", "GEREHEADARCHIVE", "GERELINEARCHIVE", "GESALDOH", "GESALDOL",
                  "PRPPILIN", "ARCUST", "APILINE", "SOPAAUTH", "ORMEMFEE", "DOCARDS"});
}

TEST_F(ExportDemo, EveryRecordFileOfCompanyFTExportsEveryStoredValue) {
  auto db = Connect("admin", "FT");
  const std::vector<std::string> faults = ExportAndCompare(*db, {dir_ / "DATA" / "COMPANY" / "FT"});
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults\n" << Lines(faults);
}

TEST_F(ExportDemo, EveryRecordFileOfTheSharedFoldersExportsEveryStoredValue) {
  auto db = Connect("admin", "VH");
  const std::vector<std::string> faults =
      ExportAndCompare(*db, {dir_ / "DATA" / "SYSTEM", dir_ / "DATA" / "COMMON" / "IS"});
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults\n" << Lines(faults);
  ExpectExported({"RSK408", "SUPPCNTR"});
}

}  // namespace
}  // namespace zv
