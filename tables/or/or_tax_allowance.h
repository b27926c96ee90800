// The personal tax allowance of grant payments: what a member's and his spouse's tax cards give
// from the start of the year, what he carried into the year, what grant payments have used of it
// and what is left; and the tax percent a grant is taxed at. Amounts are rounded to the
// company's decimals unless said otherwise.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class TzvTable;

// Whether the withholding-tax parameters of the year (as text) exist; the database's shared
// parameter table then stands on them.
bool GetStadgreisluForsendurOK(TzvDefaultDatabase& db, const std::string& year);
// Whether the third tax bracket applies in the year (years before 2017).
bool Skattthrep3Visible(int32_t year);
// The tax percent of the grant bracket of the date's year; 0 without that year's parameters.
double ORTaxPercentInUse(TzvDefaultDatabase& db, uint32_t date);
// The allowance one card gives up to `endDate` within that date's year (unrounded): the card
// from `cardFrom` to `cardTo` (0: open) at `percent`, with monthly allowances `firstHalf`
// (January to June) and `secondHalf`; a part of a month counts its days at a twelfth of 365.
double FindTaxAllowanceForTaxCard(uint32_t endDate, uint32_t cardFrom, uint32_t cardTo, double percent,
                                  double firstHalf, double secondHalf);
// The allowance the member's cards in `cards` (a tax-card table) give from the start of the
// date's year to the date; the table's range is cancelled afterwards.
double ORMemberTaxForCard(TzvDefaultDatabase& db, TzvTable& cards, const std::string& member, uint32_t date);
double ORMemberTaxAllowance(TzvDefaultDatabase& db, const std::string& member, uint32_t date);
double ORSpouseTaxAllowance(TzvDefaultDatabase& db, const std::string& member, uint32_t date);
// The allowance the member carried into the date's year, with his spouse's share (at the year's
// usable percentage) in `spouseAmount`, which the result includes.
double ORAccumulateTaxAllowance(TzvDefaultDatabase& db, const std::string& member, uint32_t date,
                                double& spouseAmount);
// The allowance (the spouse's when `spouse`) that grant payments, open and posted, used from the
// start of the date's year to the date.
double ORMemberUsedTaxAllowance(TzvDefaultDatabase& db, const std::string& member, uint32_t date, bool spouse);
// The allowance left for the member (never below 0), and in `spouseAmount` the spouse's left
// (unrounded).
double ORMemberTotalUsedTaxAllowance(TzvDefaultDatabase& db, const std::string& member, uint32_t date,
                                     double& spouseAmount);

}  // namespace zv
