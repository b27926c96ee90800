// Subscriptions: the fee types, the subscription heads (a publication, say) with their numbered
// issues, the collection kind of each payment mode, and the queries on subscriptions: whether one
// is valid, which invoice was its last, which head it belongs to. A company counts subscriptions
// by date, or, with setting 20610, in issues "ÁÁÁÁTB" (year and number, compared as text).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/table_layout.h"
#include "engine/zv_table.h"
#include "foundation/date_time.h"

namespace zv {

class TzvDefaultDatabase;

extern const TzvTableLayout kORFeeTypeLayout;         // ORFEETYP, table id 10614
extern const TzvTableLayout kORFeeHeadLayout;         // ORFEEHEA, table id 10624
extern const TzvTableLayout kORFeeHeadIssueLayout;    // ORFEEHIS, table id 10632
extern const TzvTableLayout kORMemberFeeSetupLayout;  // ORMEMSET, table id 10625

extern const TzvTableClassInfo k_TTableORFeeTypeClass;
extern const TzvTableClassInfo k_TTableORFeeHeadClass;
extern const TzvTableClassInfo k_TTableORFeeHeadIssueClass;
extern const TzvTableClassInfo k_TTableORMemberFeeSetupClass;

// The collection kind of the set-up (MemberFeeType) takes the values of TComboBox_ORMemberFeeType.

// Fee types: index 1 Feetype.
class _TTableORFeeType : public TzvTable {
public:
  explicit _TTableORFeeType(TzvDatabase* database = nullptr);
};

// The kind of collection of each payment mode: index 1 PaymentMode.
class _TTableORMemberFeeSetup : public TzvTable {
public:
  explicit _TTableORMemberFeeSetup(TzvDatabase* database = nullptr);
};

// Subscription heads: index 0 the record id, 1 Number. Shows the issue fields when the company
// counts in issues, the date-mode invoicing fields otherwise. Issues must be valid issue numbers,
// the invoiced ones of one year and in order. A head with subscriptions cannot be deleted; a
// deleted head takes its subscriptions and issues. Its number does not change while subscriptions
// or issues name it (their invoices and sales groups are made under it).
class _TTableORFeeHead : public TzvTable {
public:
  static constexpr int kByNumber = 1;
  explicit _TTableORFeeHead(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
  bool CanDelete(std::string& errorText) override;

protected:
  void DoCreateFields() override;
  void InternalPost() override;
  void InternalDelete() override;
};

// Issues of a head: index 1 (FeeHeadNumber, Issue). Posting an issue of a two-character head
// makes the sales-head group (type 10) of the head number and the issue's year and number
// ("AB" and 202401 give "AB2401"), named by the head and the issue, released on the issue date.
class _TTableORFeeHeadIssue : public TzvTable {
public:
  static constexpr int kByHeadIssue = 1;
  explicit _TTableORFeeHeadIssue(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
  bool CanDelete(std::string& errorText) override;

protected:
  void DoCreateFields() override;
  void InternalPost() override;
};

// Whether the customer has a valid subscription of the head (fee rows on index 10) whose receiver
// has the alias number; whether a subscriber of that number has a valid subscription of the head.
// Subscriptions and receivers are valid as the company counts: by today's date, or by the head's
// next issue (a receiver up to that issue no longer counts).
bool OrSubscriptionExists(TzvDefaultDatabase& db, const std::string& typeId, const std::string& customerId,
                          const std::string& subscriberId);
bool OrSubscriptionExists(TzvDefaultDatabase& db, const std::string& typeId, const std::string& subscriberId);
// The posted sales head of the subscription's last invoice, positioned in the database's shared
// posted heads; nullptr when none. The head number plays no part.
TzvTable* OrSubscriptionInvoice(TzvDefaultDatabase& db, int32_t orMemberFeeRecordId,
                                const std::string& orMemFeeHeadNumber, const std::string& customer);
// The head number (its receivers' ExtraLinkNumber) and name of a subscription; empty when none.
std::string ORFeeHeadIdFromFeeRecordId(TzvDefaultDatabase& db, int32_t theORFeeRecordId);
std::string ORFeeHeadNameFromFeeRecordId(TzvDefaultDatabase& db, int32_t theORFeeRecordId);

// The member's name on a meal-subscription line (the group data lines) valid at the moment: found
// by group type and password ("Fann ekki áskrift" when none), within its dates (the whole of its
// last day; without an end, up to tomorrow), on a weekday of the line, not
// disabled, and not on a day without service of every school, the line's school or its class.
// Each refusal raises its text.
std::string ValidSubscription(TzvDefaultDatabase& db, int32_t groupTypeId, int32_t password, TDateTime theDate);
std::string SubscriptionValidation(TzvDefaultDatabase& db, TzvTable& meLine, TDateTime theDate);

}  // namespace zv
