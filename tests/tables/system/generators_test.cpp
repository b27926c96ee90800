// The number and code generators on a company: job numbers under a permanent number, parcel
// barcodes with their check digits, transport references and plain counters.
#include "engine/db_error.h"
#include "tables/system/generators.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "tables/ar/ar_deliverer.h"
#include "tables/pj/pj_job.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_stations.h"

namespace zv {
namespace {

// Each test here runs on a company whose counters and jobs are expected at their starting state:
// the first draws come out as 1, 0 or 100-001. A test that needs another state writes it first,
// jobs through AddJobs and counters straight into the settings the generators read.
class Generators : public test::InstallationTest {
protected:
  // Stores one job per number exactly as given, without asking a generator, so a test can lay down
  // gaps, neighbouring permanent numbers and numbers wider than the pattern.
  void AddJobs(const std::vector<std::string>& numbers) {
    TzvTable jobs(db_.get());
    // The generic table takes its fields from this layout, so it is set before Open and before
    // Number is looked up by name.
    jobs.UseLayout(kPJJobLayout);
    jobs.Open();
    for (const std::string& n : numbers) {
      jobs.Insert();
      jobs.FieldByNameZv("Number")->SetAsString(n);
      jobs.Post();
    }
  }
  // The nines give the least width of the running part: "999" makes 1 into 001. A test that wants
  // to move on stores the drawn number itself with AddJobs before asking again.
  std::string NextJob() { return GenerateJobNumberWithSeq(*db_, "100", "-", "999"); }
};

TEST_F(Generators, JobNumbersFollowTheHighestOfTheirPermanentNumber) {
  EXPECT_EQ(NextJob(), "100-001");
  // 10-005 and 1000-010 share leading digits with 100 but belong to other permanent numbers.
  // Matching on "100" without the separator would take in 1000-010 and give 100-011; the highest
  // real one is 100-002, so the next is 100-003.
  AddJobs({"10-005", "100-001", "100-002", "1000-010", "200-007"});
  EXPECT_EQ(NextJob(), "100-003");
  // No job lies under 300, so the count begins at 1, and four nines pad it to 0001.
  EXPECT_EQ(GenerateJobNumberWithSeq(*db_, "300", "-", "9999"), "300-0001");
  EXPECT_EQ(GenerateJobNumberWithSeq(*db_, "200", "-", "999"), "200-008");
}

TEST_F(Generators, JobNumbersGoOnPastTheWidth) {
  AddJobs({"100-998", "100-999"});
  EXPECT_EQ(NextJob(), "100-1000");
  // From here text order and number order part: as text "100-1000" comes before "100-999". Taking
  // the highest by text would find 999 again and hand out 100-1000 a second time.
  AddJobs({"100-1000"});
  EXPECT_EQ(NextJob(), "100-1001");
  // 101-5000 is the largest running number stored but belongs to 101, so it must not lift the
  // count of 100.
  AddJobs({"100-1001", "100-1002", "101-5000"});
  EXPECT_EQ(NextJob(), "100-1003");
}

TEST(CheckDigits, FollowTheirWeights) {
  struct Case {
    const char* code;
    const char* mod10;
    const char* mod11;
  };
  // The expected digits agree with these sums, weights running from the right. For 1234 modulo 10,
  // weights 3 and 1 in turn: 4x3 + 3x1 + 2x3 + 1x1 = 22, and 8 more reach 30. Modulo 11, weights
  // from 2 up: 4x2 + 3x3 + 2x4 + 1x5 = 30, remainder 8, check 11 - 8 = 3. A remainder of 0 gives
  // 0, as the code "0" shows.
  const Case cases[] = {
      {"1234", "8", "3"},
      {"3705", "1", "2"},
      {"0", "0", "0"},
      {"19", "2", "1"},  // 9x2 + 1x3 = 21: remainder 10, check 11 - 10
      {"234567234567234567234567", "2", "2"},  // all 24 weights
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mod10CheckDigit(c.code), c.mod10) << c.code;
    EXPECT_EQ(Mod11CheckDigit(c.code), c.mod11) << c.code;
  }
  // 11 - 1 would be 10, which does not fit in one character, so X takes its place.
  EXPECT_EQ(Mod11CheckDigit("6"), "X");  // 6x2 = 12: remainder 1
  // A usual number parser would accept " 12" and "-5"; the check digits take nothing but plain
  // digits, and at least one of them.
  for (const char* bad : {"", "12a4", " 12", "-5"}) {
    EXPECT_THROW(Mod10CheckDigit(bad), EConvertError) << bad;
    EXPECT_THROW(Mod11CheckDigit(bad), EConvertError) << bad;
  }
  // One digit more than the 24 that have a weight modulo 11 is refused. Modulo 10 has no such
  // limit, as the 40 digits below show.
  EXPECT_THROW(Mod11CheckDigit(std::string(25, '1')), EConvertError);
  EXPECT_EQ(Mod10CheckDigit(std::string(40, '1')).size(), 1u);
}

TEST_F(Generators, BarcodesCarryTheirPrefixCounterAndSuffixOrCheckDigit) {
  struct Case {
    const char* suffix;
    const char* barcode;  // prefix 370, counter 5
  };
  // The suffix is either a keyword or plain text. Trimmed "*MOD10" and "*mod10" are keywords:
  // prefix 370 and counter 5 make 3705, whose check digit 1 gives 37051. The mixed "*Mod10" is not
  // one and is appended as it stands.
  const Case cases[] = {{"*MOD10", "37051"}, {" *mod10 ", "37051"}, {"*MOD11", "37052"},
                        {"IS", "3705IS"}, {"", "3705"}, {"*Mod10", "3705*Mod10"}};
  for (const Case& c : cases) {
    db_->SetGeCtrlStringEx("WS-CARGO-BARCODEPREFIX-D1", " 370 ");
    db_->SetGeCtrlStringEx("WS-CARGO-BARCODESUFFIX-D1", c.suffix);
    // The barcode counter keeps the last number used: a draw counts up first, so 4 stored gives 5
    // in the barcode and 5 in the setting. It is set back in each case, since the draw before has
    // moved it.
    db_->SetGeCtrlNumberEx("WS-CARGO-BARCODECOUNTER-D1", 4);
    EXPECT_EQ(GenerateCargoDeliveryBarcode(*db_, "D1"), c.barcode) << c.suffix;
    EXPECT_EQ(db_->GetGeCtrlNumberEx("WS-CARGO-BARCODECOUNTER-D1"), 5);
  }
  // A letter in the prefix matters here because the check digit is worked out over prefix and
  // counter together.
  db_->SetGeCtrlStringEx("WS-CARGO-BARCODEPREFIX-D2", "37A");
  db_->SetGeCtrlStringEx("WS-CARGO-BARCODESUFFIX-D2", "*MOD11");
  EXPECT_THROW(GenerateCargoDeliveryBarcode(*db_, "D2"), EConvertError);
}

TEST_F(Generators, TransportReferencesStopBeforeTheLastOne) {
  EXPECT_EQ(GenerateCargoTransportNumber(*db_, "D1"), "0");  // no range: from 0 on
  // Unlike the barcode counter, this one keeps the next number to hand out: 98 is drawn as it
  // stands and 99 is left behind. The end is exclusive, so 100 itself is not handed out.
  db_->SetGeCtrlNumberEx("WS-CARGO-TRANSPORTREFID-D1", 98);
  db_->SetGeCtrlNumberEx("WS-CARGO-TRANSPORTREFID-LAST-D1", 100);
  EXPECT_EQ(GenerateCargoTransportNumber(*db_, "D1"), "98");
  EXPECT_EQ(GenerateCargoTransportNumber(*db_, "D1"), "99");
  // A used-up range comes back as this word in place of a number, not as an exception, so a caller
  // has to look at the answer. The refused draw leaves the counter at 100.
  EXPECT_EQ(GenerateCargoTransportNumber(*db_, "D1"), "Sprungið");
  EXPECT_EQ(db_->GetGeCtrlNumberEx("WS-CARGO-TRANSPORTREFID-D1"), 100);
}

// A counter keeps 32 bits: at 2,147,483,647 it refuses in words naming its key and keeps its
// number, never going on to -2,147,483,648 (after which every barcode of the carrier was refused).
TEST_F(Generators, CountersRefuseInWordsAtTheirEnd) {
  struct Case {
    const char* Key;
    std::function<std::string(TzvDefaultDatabase&)> Draw;
  };
  const Case cases[] = {
      {"BACS-STANDARD-18-SERIAL", [](TzvDefaultDatabase& db) { return std::to_string(GenerateBacsSerialNumber(db)); }},
      {"WS-CARD-AUTHENTYCODECOUNTER",
       [](TzvDefaultDatabase& db) { return std::to_string(NextCreditCardAuthenticateNumber(db)); }},
      {"WS-DEBETCARD-AUTHENTYCODECOUNTER",
       [](TzvDefaultDatabase& db) { return std::to_string(NextDebetCardAuthenticateNumber(db)); }},
      {"WS-CARGO-BARCODECOUNTER-D1", [](TzvDefaultDatabase& db) { return GenerateCargoDeliveryBarcode(db, "D1"); }},
      {"WS-CARGO-TRANSPORTREFID-D1", [](TzvDefaultDatabase& db) { return GenerateCargoTransportNumber(db, "D1"); }},
  };
  for (const Case& c : cases) {
    // One below the end, so one draw still succeeds. The barcode counts up and uses INT32_MAX, the
    // transport reference hands out INT32_MAX - 1 and then counts up; both leave INT32_MAX stored,
    // and the next draw has to refuse.
    db_->SetGeCtrlNumberEx(c.Key, INT32_MAX - 1);
    EXPECT_NO_THROW(c.Draw(*db_)) << c.Key;
    EXPECT_EQ(db_->GetGeCtrlNumberEx(c.Key), INT32_MAX) << c.Key;
    // Caught by hand because the words of the refusal are examined too; a draw that returns is
    // reported with the number it gave.
    try {
      const std::string drawn = c.Draw(*db_);
      ADD_FAILURE() << c.Key << " went on to " << drawn;
    } catch (const EzvDatabaseError& e) {
      // The counter named in words; its stored key only in the raw text, for the log.
      EXPECT_NE(e.Message.find("hámarki"), std::string::npos) << e.Message;
      EXPECT_EQ(e.Message.find(c.Key), std::string::npos) << e.Message;
      EXPECT_NE(e.RawText().find(c.Key), std::string::npos) << e.RawText();
    }
    EXPECT_EQ(db_->GetGeCtrlNumberEx(c.Key), INT32_MAX) << c.Key;
  }
}

// Every key built from a carrier's code fits the 40 characters of a setting's key for a code of
// the 12 characters its field keeps: the range end of such a code was a 41-character key that
// raised a field error, so its references were never used up.
TEST_F(Generators, EveryKeyOfACarrierFitsForTheLongestCode) {
  const std::string code = "ABCDEFGHIJKL";
  EXPECT_EQ(CargoTransportRangeEndKey("D1"), "WS-CARGO-TRANSPORTREFID-LAST-D1") << "short codes keep their key";
  // The ordinary form has 29 characters before the code, so 12 more would make 41. Such a code
  // gets a shorter form of the key, 38 long.
  EXPECT_EQ(CargoTransportRangeEndKey(code).size(), 38u);
  db_->SetGeCtrlStringEx("WS-CARGO-BARCODEPREFIX-" + code, "370");
  db_->SetGeCtrlStringEx("WS-CARGO-BARCODESUFFIX-" + code, "*MOD10");
  db_->SetGeCtrlNumberEx("WS-CARGO-BARCODECOUNTER-" + code, 4);
  EXPECT_EQ(GenerateCargoDeliveryBarcode(*db_, code), "37051");
  db_->SetGeCtrlNumberEx("WS-CARGO-TRANSPORTREFID-" + code, 99);
  // Written under the key the function answers, not one spelled out here, so the end is found
  // whichever form the code gets.
  db_->SetGeCtrlNumberEx(CargoTransportRangeEndKey(code), 100);
  EXPECT_EQ(GenerateCargoTransportNumber(*db_, code), "99");
  EXPECT_EQ(GenerateCargoTransportNumber(*db_, code), "Sprungið");
  // Eleven characters make 29 + 11 = 40, which just fits, so the ordinary form is kept and range
  // ends stored under it are still found.
  EXPECT_EQ(CargoTransportRangeEndKey(code.substr(1)), "WS-CARGO-TRANSPORTREFID-LAST-" + code.substr(1));
}

TEST_F(Generators, CountersStartAtOne) {
  EXPECT_EQ(GenerateBacsSerialNumber(*db_), 1);
  EXPECT_EQ(GenerateBacsSerialNumber(*db_), 2);
  EXPECT_EQ(NextCreditCardAuthenticateNumber(*db_), 1);
  // Still 1 after a credit card draw: the two kinds of card count apart.
  EXPECT_EQ(NextDebetCardAuthenticateNumber(*db_), 1);
  EXPECT_EQ(NextCreditCardAuthenticateNumber(*db_), 2);
}

// Two users drawing from one counter at once, the first draw of a company among them: no number
// is handed out twice, and neither user meets the other's work as an error.
TEST_F(Generators, TwoUsersDrawingOneCounterAtOnceGetEachNumberOnce) {
  struct Case {
    const char* name;
    std::function<std::string(TzvDefaultDatabase&)> draw;
  };
  const Case cases[] = {
      {"bank serial", [](TzvDefaultDatabase& db) { return std::to_string(GenerateBacsSerialNumber(db)); }},
      {"card authentication", [](TzvDefaultDatabase& db) { return std::to_string(NextCreditCardAuthenticateNumber(db)); }},
      {"barcode", [](TzvDefaultDatabase& db) { return GenerateCargoDeliveryBarcode(db, "D2"); }},
      {"transport reference", [](TzvDefaultDatabase& db) { return GenerateCargoTransportNumber(db, "D2"); }},
  };
  constexpr int kDraws = 8;
  for (const Case& c : cases) {
    // Each station writes its draws to a file of its own, and the test compares them once both
    // have ended.
    const std::filesystem::path drawn[] = {dir_ / "drawn0.txt", dir_ / "drawn1.txt"};
    const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int desk, const auto& together) {
      auto db = Connect(desk == 0 ? "anna" : "bjorn");
      // The connection is opened before the stations wait for each other, so the draws themselves
      // overlap and not the slower start.
      together();
      std::FILE* out = std::fopen(drawn[desk].c_str(), "w");
      try {
        for (int i = 0; i < kDraws; ++i) std::fprintf(out, "%s\n", c.draw(*db).c_str());
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s, station %d: %s\n", c.name, desk, e.what());
        std::fclose(out);
        return 3;
      }
      std::fclose(out);
      return 0;
    });
    EXPECT_EQ(first, 0) << c.name;
    EXPECT_EQ(second, 0) << c.name;
    // A number handed out twice falls together in the set, so 8 draws by each of two stations must
    // leave 16 entries; fewer means a duplicate or a missing draw.
    std::set<std::string> numbers;
    for (const auto& file : drawn) {
      char line[64];
      std::FILE* in = std::fopen(file.c_str(), "r");
      while (in != nullptr && std::fgets(line, sizeof line, in) != nullptr) numbers.insert(line);
      if (in != nullptr) std::fclose(in);
      std::filesystem::remove(file);
    }
    EXPECT_EQ(numbers.size(), static_cast<size_t>(2 * kDraws)) << c.name;
    // The next case runs in the same folder, so the signal files of this one are cleared away
    // first; otherwise its stations could find the signals already given.
    for (const char* f : {"stations.go", "station0.ready", "station1.ready"}) std::filesystem::remove(dir_ / f);
  }
}

TEST_F(Generators, AWebServiceCarrierIsARegisteredOneThatSaysSo) {
  _TTableARDeliverer carriers(db_.get());
  carriers.Open();
  for (auto [number, web] : {std::pair{"D1", 1}, std::pair{"D2", 0}}) {
    carriers.Insert();
    carriers.Obj().Number->SetAsString(number);
    carriers.Obj().isWebservice->SetAsInteger(web);
    carriers.Post();
  }
  EXPECT_TRUE(isWebserviceCargoDeliverer(*db_, "D1"));
  EXPECT_FALSE(isWebserviceCargoDeliverer(*db_, "D2"));
  // D3 is not registered: the answer is plain false, not an error.
  EXPECT_FALSE(isWebserviceCargoDeliverer(*db_, "D3"));
}

}  // namespace
}  // namespace zv
