// Lookups of the donation registers: supporters, funds, appeals and their funds, value bands,
// supporter groups, gift and event types. Each seeks through the facade's shared table of
// its register (by table id) and leaves it on the record found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class TzvDefaultDatabase;

// The supporter register's index of his number: by it his lookup finds him and the rows of other
// modules name him (the supporter's class names it kByIdNumber).
inline constexpr int kDoSupporterNumberIndex = 1;

// Whether the supporter exists (index 1); a miss raises 'Stuðningsaðili "<number>" er ekki til.'
// when raiseIfNot is set.
bool DoSupporterExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// The supporter's name, surname first ("Dal, Eva"); '' when there is none.
std::string DoSupporterName(TzvDefaultDatabase& db, const std::string& number);
// The supporter's Email; '' when there is none.
std::string DoSupporterEmail(TzvDefaultDatabase& db, const std::string& number);
// Supporters of that post code who may be the new one (other than idNumber): surnames equal
// (without regard to case) and first names, or else the surnames themselves, both given with the
// same first letter and lengths within 2; genders agreeing unless either is a company, none or
// unknown. Fills idNumbers (cleared first) with their numbers and answers whether there was one.
bool DoSupporterPossibleExists(TzvDefaultDatabase& db, const std::string& idNumber, const std::string& surName,
                               const std::string& firstName, const std::string& zipCode, int32_t gender,
                               std::vector<std::string>& idNumbers);
// Whether the fund, appeal, supporter group, gift type or event type exists (index 1); a miss
// raises its not-exists sentence when raiseIfNot is set (the fund under "Sjóður", the appeal under
// "Söfnunarherferð", the others under their code field's label).
bool DoFundExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool DoAppealExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool DoGroupExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool DoGiftTypeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool DoEventTypeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// Whether a value band of exactly that type, start and end exists; never raises.
bool DoRFVBandRulesExists(TzvDefaultDatabase& db, int32_t valueType, int32_t valueFrom, int32_t valueTo);
// The fund's Name and FundPercent (read from the shared fund table without a search when it
// already stands on that fund); '' and 0 when missing.
std::string DoFundName(TzvDefaultDatabase& db, const std::string& number);
double DoFundPercent(TzvDefaultDatabase& db, const std::string& number);
// The appeal's Name and the supporter group's Description; '' when missing.
std::string DoAppealName(TzvDefaultDatabase& db, const std::string& number);
std::string DoGroupName(TzvDefaultDatabase& db, const std::string& number);

}  // namespace zv
