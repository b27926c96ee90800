/*
 * Hands out numbers from two kinds of source: counters kept in settings rows, and the highest job
 * already in the job register. Counters go through ChangeGeCtrlNumberExLocked, whose callback is
 * given the stored number and answers the one to store, or nullopt to leave the row alone. Most
 * counters hand out the new number, while the transport reference hands out the stored one and
 * counts on behind it. A barcode then gets a fixed suffix or a check digit worked out over prefix
 * and counter. The job number is only read and computed here, so it is not taken until the caller
 * stores the job.
 */
#include "tables/system/generators.h"

#include <algorithm>
#include <optional>

#include "engine/field_list.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "facade/settings_rows.h"
#include "foundation/ascii_text.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/utf8.h"
#include "tables/system/system_ports.h"

namespace zv {

namespace {

// Characters of a company setting's key.
constexpr size_t kSettingKeyLength = 40;

// Guards the `*it - '0'` arithmetic of both check-digit rules, which gives a digit's value only
// for '0' to '9'.
void RequireDigits(const std::string& code) {
  if (!IsDigitString(code)) throw EConvertError("'" + code + "' er ekki heil tala");
}

// The counter's next number, counted under its row's lock: two users drawing at once never get
// one number both. `words` name the counter for a refusal.
int32_t CountUp(TzvDefaultDatabase& db, const std::string& key, const std::string& words) {
  // This callback has no refusing branch, unlike the one in GenerateCargoTransportNumber, so the
  // result is dereferenced without a test.
  return *ChangeGeCtrlNumberExLocked(db, key, 0, [&](int32_t stored) -> std::optional<int32_t> {
    return NextCounterNumber(stored, words, key);
  });
}

// The highest sequence past the width among the jobs of the permanent number, 0 when none.
int64_t HighestLongerSequence(TzvTable& jobs, TzvField& numberField, const std::string& prefix, size_t width) {
  // Every job of the prefix is read, because the numbers sort as text and the last one in order
  // need not be the highest. The walk moves the cursor of `jobs`, so a caller copies what it needs
  // from the current row first.
  int64_t highest = 0;
  jobs.FindNearest({prefix}, true);
  for (; !jobs.Eof() && !jobs.IsEmpty(); jobs.Next()) {
    const std::string number = numberField.AsString();
    if (number.compare(0, prefix.size(), prefix) != 0) break;
    const std::string tail = number.substr(prefix.size());
    // Eighteen digits always fit in int64_t and nineteen may not, so longer tails are passed over
    // before std::stoll could throw.
    if (tail.size() > width && tail.size() < 19 && IsDigitString(tail))
      highest = std::max<int64_t>(highest, std::stoll(tail));
  }
  return highest;
}

}  // namespace

std::string GenerateJobNumberWithSeq(TzvDefaultDatabase& db, const std::string& permNo,
                                     const std::string& delimiterChar, const std::string& highValue) {
  const std::string prefix = permNo + delimiterChar;
  const std::string key = prefix + highValue;
  const int width = static_cast<int>(highValue.size());
  const std::string first = prefix + ZeroFilled(std::string("1"), width);
  const TSystemJobRegister jobRegister = gSystemJobRegister(db);
  TzvTable& jobs = *jobRegister.Jobs;
  // The search starts from the top of the width: for "100-999" the nearest job below may be
  // "100-041", which leads to "100-042".
  jobs.FindNearest({key}, false);
  if (jobs.IsEmpty()) return first;
  const std::string found = jobRegister.Number->AsString();
  // The nearest job can belong to another permanent number or have another length; the sequence
  // then starts at 1.
  if (found.size() != key.size() || found.compare(0, permNo.size(), permNo) != 0) return first;
  const std::string tail = found.substr(found.size() - highValue.size());
  if (!IsDigitString(tail)) return first;
  int64_t sequence = std::stoll(tail);
  // Past the width the numbers sort below the widest one of the width (100-1000 before 100-999):
  // the next one follows the highest of them instead.
  if (tail == highValue)
    sequence = std::max(sequence, HighestLongerSequence(jobs, *jobRegister.Number, prefix, highValue.size()));
  // The width is a minimum, not a limit: with 100-999 and 100-1000 stored, the sequence is 1000
  // and the result 100-1001.
  return prefix + ZeroFilled(std::to_string(sequence + 1), width);
}

// For "1234" the sum from the right is 4*3 + 3*1 + 2*3 + 1*1 = 22, and 10 - 2 gives "8". A sum
// ending in 0 is taken apart, as 10 - 0 would give two digits.
std::string Mod10CheckDigit(const std::string& code) {
  RequireDigits(code);
  int sum = 0;
  int weight = 3;
  for (auto it = code.rbegin(); it != code.rend(); ++it) {
    sum += (*it - '0') * weight;
    weight = weight == 3 ? 1 : 3;
  }
  return std::to_string(sum % 10 == 0 ? 0 : 10 - sum % 10);
}

std::string Mod11CheckDigit(const std::string& code) {
  // Position 0 weighs the rightmost digit. The array's size includes the closing null character,
  // hence the - 1 in the length test, which keeps the index inside the 24 weights.
  static constexpr char kWeights[] = "234567234567234567234567";
  RequireDigits(code);
  if (code.size() > sizeof kWeights - 1)
    throw EConvertError("'" + code + "' has more digits than the check-digit rule weighs");
  int sum = 0;
  size_t i = 0;
  for (auto it = code.rbegin(); it != code.rend(); ++it, ++i) sum += (*it - '0') * (kWeights[i] - '0');
  const int r = sum % 11;
  // For "1234" the sum is 4*2 + 3*3 + 2*4 + 1*5 = 30, the remainder 8 and the result "3".
  // Remainder 1 would give the two-digit 10, so "X" stands for it.
  return r == 0 ? "0" : r == 1 ? "X" : std::to_string(11 - r);
}

std::string GenerateCargoDeliveryBarcode(TzvDefaultDatabase& db, const std::string& deliverer) {
  // The counter moves before the check digit is worked out, so a conversion error leaves here with
  // the number already drawn.
  const int32_t counter = CountUp(db, "WS-CARGO-BARCODECOUNTER-" + deliverer, "Strikamerki sendinga flytjandans " + deliverer);
  const std::string prefix = _BOff_(db.GetGeCtrlStringEx("WS-CARGO-BARCODEPREFIX-" + deliverer));
  const std::string suffix = _BOff_(db.GetGeCtrlStringEx("WS-CARGO-BARCODESUFFIX-" + deliverer));
  const std::string code = prefix + std::to_string(counter);
  // Under these two rules the prefix must be digits as well. Prefix "12" and counter 34 give
  // "12348" by the first rule and "12343" by the second.
  if (suffix == "*MOD10" || suffix == "*mod10") return code + Mod10CheckDigit(code);
  if (suffix == "*MOD11" || suffix == "*mod11") return code + Mod11CheckDigit(code);
  return code + suffix;
}

std::string CargoTransportRangeEndKey(const std::string& deliverer) {
  std::string key = "WS-CARGO-TRANSPORTREFID-LAST-" + deliverer;
  // The long prefix has 29 characters, so a code of 11 just fits in 40; a code of 12 takes the
  // short form, 26 + 12 = 38.
  if (Utf8Length(key) <= kSettingKeyLength) return key;
  // The shorter form is no other key's: "WS-CARGO-TRANSPORTREF" goes on with "ID-" in every other.
  return "WS-CARGO-TRANSPORTREFLAST-" + deliverer;
}

std::string GenerateCargoTransportNumber(TzvDefaultDatabase& db, const std::string& deliverer) {
  const int32_t last = db.GetGeCtrlNumberEx(CargoTransportRangeEndKey(deliverer));
  const std::string key = "WS-CARGO-TRANSPORTREFID-" + deliverer;
  int32_t next = 0;
  // Taken and counted on under the row's lock, so that two users never hand out one reference.
  const bool given = ChangeGeCtrlNumberExLocked(db, key, 0,
                                                   [&](int32_t stored) -> std::optional<int32_t> {
                                                     // Keeps the stored number for the caller, since the
                                                     // callback's own answer is the one after it. With
                                                     // 500 stored and 502 as the last, 500 and 501 are
                                                     // given and the third call is refused. A last
                                                     // reference of 0 means no limit.
                                                     next = stored;
                                                     // The last reference of a range is never handed out.
                                                     if (last != 0 && last <= next) return std::nullopt;
                                                     return NextCounterNumber(
                                                         next, "Tilvísanir farmflutninga flytjandans " + deliverer, key);
                                                   })
                         .has_value();
  return given ? std::to_string(next) : "Sprungið";
}

int32_t NextCreditCardAuthenticateNumber(TzvDefaultDatabase& db) {
  return CountUp(db, "WS-CARD-AUTHENTYCODECOUNTER", "Auðkenniskóðar kreditkorta");
}

int32_t NextDebetCardAuthenticateNumber(TzvDefaultDatabase& db) {
  return CountUp(db, "WS-DEBETCARD-AUTHENTYCODECOUNTER", "Auðkenniskóðar debetkorta");
}

int32_t GenerateBacsSerialNumber(TzvDefaultDatabase& db) { return CountUp(db, "BACS-STANDARD-18-SERIAL", "Raðnúmer BACS-greiðsluskráa"); }

bool isWebserviceCargoDeliverer(TzvDefaultDatabase& db, const std::string& deliverer) {
  return gSystemWebserviceCargoDeliverer(db, deliverer);
}

}  // namespace zv
