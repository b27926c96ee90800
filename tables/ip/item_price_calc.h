// The company's price-rounding rules and the item card's price arithmetic: a price pair (without
// and with VAT) rounded by a rule, the decimals a rule gives, whether the cost price may be typed,
// and the recalculation of an item's purchase factor, cost price, margins, ratios and three prices
// after one of its fields changed. Settings and rules are read on the database passed in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class TzvDefaultDatabase;
class TzvField;
class InItemObject;
class InItemValueObject;

// The step, add-on and decimals of a rounding rule's Rule value 0 to 16; any other value rounds
// to 1 with no add-on and reports no decimals of its own (Known false).
struct TzvRoundingStep {
  double Step = 1;
  double AddOn = 0;
  int32_t Decimals = 0;
  bool Known = false;
};
TzvRoundingStep RoundingStepOf(int32_t rule);

// The decimals of the rule with this code; for an unknown code or a Rule value outside 0 to 16 the
// company's unit-price decimals. Leaves the shared rounding-rule table on the rule.
int32_t RoundingRuleDecimals(TzvDefaultDatabase& db, const std::string& rule);

// True at once while the item table reacts to a typed field (fINItemManualEdit); otherwise reads
// setting 25781, remembers (value = 1) in fInStaticCostPrice and answers (value != 1).
bool CostPriceChangeIsEnabled(TzvDefaultDatabase& db);

// Rounds the price pair in place by the rule with this code. Without a rule the price with VAT
// follows the price (times 1 + taxPercent/100) at its own field's decimals. With one, the side the
// rule names (WithVAT) is rounded to the rule's step, up, down or to nearest, unless it lies below
// MinAmount (then neither price changes), and the other side follows unrounded.
void ApplyRoundingRule(TzvDefaultDatabase& db, const std::string& rule, TzvField& unitPriceWithTax,
                       TzvField& unitPrice, double taxPercent);

// Recomputes the item after `sender` (a field of obj) changed: exchange rate, cost price from the
// purchase price, purchase factor, and for the levels in use (setting 9) price, price with VAT,
// margin, margin ratio and profit ratio, each price rounded by its level's rule. inPrTrItemForm
// asks for fixed-profit mode (setting 24784). Answers False and changes nothing without a sender,
// for a field outside the price fields, or while a calculation already runs on this database
// (the fInPriceChangeField guard, cleared on every way out); True otherwise. Errors of settings,
// VAT and currency reads propagate.
bool CalculateItemPrices(TzvDefaultDatabase& db, InItemObject& obj, TzvField* sender, bool inPrTrItemForm);
// The same with the sender named; raises the engine's field-not-found error for a name the item
// layout lacks, before anything is computed.
bool CalculateItemPrices(TzvDefaultDatabase& db, InItemObject& obj, const std::string& fieldName,
                         bool inPrTrItemForm);

// The same on a detached item: the value object's fields are copied onto a free-standing item
// record object, the field named is the sender (raising for a name the item layout lacks), and the
// object takes the results back only when a calculation ran.
bool CalculateItemPrices(TzvDefaultDatabase& db, InItemValueObject& obj, const std::string& fieldName,
                         bool inPrTrItemForm);
// The same on an item record's bytes: the sender is the field at that record offset (none when no
// field starts there, which computes nothing), or the field named (raising as above). The record
// is rewritten only when a calculation ran; one shorter than the item's raises before anything is
// computed.
bool CalculateItemPrices(TzvDefaultDatabase& db, std::vector<uint8_t>& rec, int32_t senderOfs, bool inPrTrItemForm);
bool CalculateItemPrices(TzvDefaultDatabase& db, std::vector<uint8_t>& rec, const std::string& fieldName,
                         bool inPrTrItemForm);

}  // namespace zv
