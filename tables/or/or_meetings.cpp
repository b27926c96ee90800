/*
 * Checks application groups, and stores meetings together with the applications they take up and
 * the persons invited. A meeting row is the parent: its lines and persons carry its RecordId in
 * HeadId, and its texts are stored as memos under that RecordId. Display columns hold no stored
 * data of their own and are filled from other tables in DoOnLookupfields. New lines and persons
 * are tested for duplicates in Validate and again under a lock in InternalPost. The functions at
 * the end answer questions about applications and change the status of an application head.
 */
#include "tables/or/or_meetings.h"

#include "tables/or/or_applications.h"

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/general_record_lookups.h"
#include "lookups/member_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/higher_modules.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/number_series.h"
#include "tables/or/or_member_tables.h"
#include "tables/or/or_registers.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_types_0990_9999.h"
#include "vocabulary/combo_values.h"

namespace zv {

namespace {

// Ties a display column on the meeting to the memo it is stored in. MiscId tells the memos of one
// meeting apart, so changing it in the table below would cut existing texts off from their column.
struct MeetingMemo {
  const char* Field;
  const char* Label;
  int32_t LabelNumber;
  int32_t MiscId;
  bool Hidden;
};
constexpr MeetingMemo kMeetingMemos[] = {{"HeadMemoText", "Dagskrá", 3044157, 100, false},
                                         {"OtherIssuesMemo", "Önnur mál", 3044158, 101, false},
                                         {"SendEmailToMemo", "Fundarboð: ", 3044159, 102, true}};

// A display column of the meeting line. On is the state DoCreateFields leaves the column in: with
// false it starts inactive, and DoOnLookupfields then skips the work of filling it until something
// activates it.
struct ORMeetingsLineColumn {
  const char* Field;
  const char* Label;
  int32_t LabelNumber;
  TFieldType Type;
  int Size;
  bool On;
};
constexpr ORMeetingsLineColumn kLineColumns[] = {
    {"ApplicantName", "Umsækjandi", 3043674, ftString, 31, true},
    {"ApplicantSSnumber", "Kennitala", 3043675, ftString, 11, true},
    {"JobTitleApplication", "Umsókn um starfsheiti", 3043676, ftBoolean, 1, true},
    {"ApplicationType", "Tegund umsóknar", 3046036, ftString, 9, true},
    {"JobTitleName", "Starfsheiti", 3043678, ftString, 61, true},
    {"DateFrom", "Dags. umsóknar", 3043679, ftDateTime, 8, true},
    {"ApplicationOpenInMeeting", "Umsókn opin í öðrum fundi", 3043846, ftString, 51, false},
    {"ReasonDescription", "Ástæðu lýsing", 3045782, ftString, 31, true},
    {"MemoText", "Minnisbók umsóknar", 3047601, ftString, 2001, false},
    {"ApplicationHandled", "Umsókn afgreidd", 3047602, ftBoolean, 1, true},
};

// For fields that must exist: the pointer is used without a test, unlike in Show, which accepts a
// missing field.
int32_t IntOf(TzvTable& t, const char* field) { return t.FieldByNameZv(field)->AsInteger(); }
std::string TextOf(TzvTable& t, const char* field) { return t.FieldByNameZv(field)->AsString(); }

// Sets the column when it is shown.
template <class F>
void Show(TzvTable& t, const char* field, F&& set) {
  // The callback runs just for an existing, active field, so a costly lookup placed inside it is
  // skipped for a column nobody shows. Keep memo reads and table searches inside the callback for
  // that reason.
  if (TzvField* f = t.FieldByNameZv(field); f != nullptr && f->Active()) set(*f);
}

}  // namespace

// ---- application groups

void _TTableORMemberApplicationGroup::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string messages;
  TzvField* type = FieldByNameZv("ApplicationType");
  TzvField* groupId = FieldByNameZv("GroupId");
  TzvField* group = FieldByNameZv("Group");
  TzvField* jobTitle = FieldByNameZv("JobTitle");
  TzvField* isJobTitle = FieldByNameZv("IsJobTitleApplication");
  // RecordId 0 marks a group that is not stored yet. The duplicate searches below depend on it,
  // because a stored group would find its own row.
  const bool isNew = IntOf(*this, "RecordId") == 0;
  const bool jobTitleApplication = isJobTitle->AsBoolean();
  if (_BOff_(type->AsString()).empty()) {
    ThrowOrAddValidateMessage(zvFormatString("Skrá þarf inn auðkenni umsókninar.", {}, 3043380), type, messages);
  } else if (isNew) {
    // A second table object does the search, so the row being validated stays current in this one.
    _TTableORMemberApplicationGroup other(Database());
    other.Open();
    other.SetIndexNumber(_TTableORMemberApplicationGroup::kByApplicationType);
    if (other.Findkey({Variant(type->AsString())}))
      ThrowOrAddValidateMessage(
          zvFormatString("Færsla með auðkennið %s er nú þegar til.", {_BOff_(type->AsString())}, 3043375), type,
          messages);
  }
  const std::string customerGroup = groupId->AsString();
  // A job title application may leave GroupId empty, but a GroupId that is filled in must exist
  // for either kind of group.
  if (_BOff_(customerGroup).empty() && !jobTitleApplication)
    ThrowOrAddValidateMessage(zvFormatString("Skrá þarf inn flokkur umsókninar.", {}, 3043376), groupId, messages);
  if (!_BOff_(customerGroup).empty() && !CustomerGroupExists(db, customerGroup, false))
    ThrowOrAddValidateMessage(zvFormatString("Flokkurinn %s er ekki til.", {_BOff_(customerGroup)}, 3043377), groupId,
                              messages);
  if (jobTitleApplication && isNew) {
    _TTableORMemberApplicationGroup other(Database());
    other.Open();
    other.SetIndexNumber(_TTableORMemberApplicationGroup::kByJobTitle);
    // The key includes the flag as true, so a group that has the same JobTitle but is not a job
    // title application does not count as a duplicate.
    if (other.Findkey({Variant(jobTitle->AsString()), Variant(true)}))
      ThrowOrAddValidateMessage(
          zvFormatString("Þegar er til umsóknarflokkur fyrir %s starfsheitið.", {_BOff_(jobTitle->AsString())}, 3043693),
          isJobTitle, messages);
  }
  const std::string union_ = group->AsString();
  // The union in Group is required and checked just for groups that are not job title
  // applications; for the others its content is not looked at here.
  if (!jobTitleApplication) {
    if (_BOff_(union_).empty())
      ThrowOrAddValidateMessage(zvFormatString("Skrá þarf inn félag.", {}, 3043378), group, messages);
    else if (!GeGroupsExists(db, _cbGroupVTFlokkun, union_))
      ThrowOrAddValidateMessage(zvFormatString("Félag %s er ekki til", {_BOff_(union_)}, 3043667), group, messages);
  }
  ThrowValidateMessageIfNeeded(messages, type);
}

// ---- meetings

_TTableORMeetingHead::_TTableORMeetingHead(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kORMeetingHeadLayout);
}
_TTableORMeetingHead::~_TTableORMeetingHead() = default;

// Made and opened on first use, then reused by CanDelete, InternalPost and InternalDelete. As they
// share one cursor, each sets its own index and range and cancels the range when done; a range
// left behind would limit the next user to the wrong meeting.
_TTableORMeetingLine& _TTableORMeetingHead::Lines() {
  if (!fLines) {
    fLines = std::make_unique<_TTableORMeetingLine>(Database());
    fLines->Open();
  }
  return *fLines;
}

namespace {

// A field shown under its own label: its name, the label and the label's text number.
struct ORMeetingsLabel {
  const char* Field;
  const char* Label;
  int32_t Number;
};

// The meeting's general numbers its start, end and invitation are kept in: stored as numbers,
// shown as a time of day and a mark.
struct ORMeetingsRetyped {
  ORMeetingsLabel Label;
  TFieldType Type;
};
constexpr ORMeetingsRetyped kHeadNumbers[] = {
    {{"Tala1", "Fundur hefst", 3043669}, ftTime},
    {{"Tala2", "Fundi slitið", 3043670}, ftTime},
    {{"Tala3", "Fundarboð sent", 3047600}, ftBoolean},
};
constexpr ORMeetingsLabel kLineLabels[] = {
    {"HeadObsolete", "Fundur liðinn", 3043682},
    {"NotificationSent", "Bréf sent", 3047603},
};

void ApplyLabel(TzvTable& table, const ORMeetingsLabel& l) {
  table.FieldByNameZv(l.Field)->SetDisplayLabel(zvFormatString(l.Label, {}, l.Number));
}

}  // namespace

// Runs after the base has made the fields, since it alters existing ones. The general number
// fields keep their stored names, so code still addresses them as Tala1 to Tala3 while the user
// sees a time or a mark under the new label.
void _TTableORMeetingHead::DoCreateFields() {
  TzvTable::DoCreateFields();
  FieldByNameZv("Moderator")->Viewid = IDTABLEORMEMBER;
  for (const ORMeetingsRetyped& r : kHeadNumbers) {
    TzvField* f = FieldByNameZv(r.Label.Field);
    f->SetSystemState(0);
    f->SetFieldType(r.Type);
    ApplyLabel(*this, r.Label);
  }
}

void _TTableORMeetingHead::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  AddLookupField("BeenHandled", "BeenHandled", ftBoolean, 1, nullptr, false, 0, 0);
  for (const MeetingMemo& m : kMeetingMemos)
    AddLookupField(m.Field, zvFormatString(m.Label, {}, m.LabelNumber), ftString, 2001, nullptr, m.Hidden, 0, 0);
}

// The meeting number is drawn as soon as the new record is begun, not when it is posted.
// InternalDelete is the counterpart that hands the number back.
void _TTableORMeetingHead::DoOnNewRecord() {
  TzvTable::DoOnNewRecord();
  FieldByNameZv("MeetingNumber")->SetAsInteger(GetNextGeNumbers(GetDefaultDatabase(*this), kMeetingCounter));
}

void _TTableORMeetingHead::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  Show(*this, "BeenHandled", [&](TzvField& f) {
    // Both conditions are needed: a meeting with Obsolete set but Tala5 at 0 does not show as
    // handled, nor does one with Tala5 filled in that is not yet obsolete.
    f.SetAsBoolean(FieldByNameZv("Tala5")->AsFloat() != 0 && FieldByNameZv("Obsolete")->AsBoolean());
  });
  const int32_t recordId = IntOf(*this, "RecordId");
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  for (const MeetingMemo& m : kMeetingMemos)
    Show(*this, m.Field, [&](TzvField& f) {
      // An unsaved meeting has RecordId 0 and so no memos to read; its columns are set to empty
      // text.
      f.SetAsString(recordId != 0 ? GetGeMemo(db, TableID(), recordId, m.MiscId, 0) : "");
      // Filling the column is not a user's edit. InternalPost writes back the memos whose column
      // is marked modified, so without this reset texts that were merely displayed would be saved
      // again on the next post.
      f.SetModified(false);
    });
}

// Gathers both reasons for refusal, one per line, and allows the deletion when there are none. The
// meeting must hold the number the counter stands at: with the counter at 12, meeting 11 is
// refused and meeting 12 passes this test. That is also what lets InternalDelete return the number
// without leaving a gap.
bool _TTableORMeetingHead::CanDelete(std::string& errorText) {
  errorText.clear();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (IntOf(*this, "MeetingNumber") != GetGeNumbers(db, kMeetingCounter))
    errorText = zvFormatString("Einungis hægt að eyða út nýjasta fundinum", {}, 3047599);
  _TTableORMeetingLine& lines = Lines();
  lines.SetIndexNumber(_TTableORMeetingLine::kByHeadIdSequenceNumber);
  const int32_t recordId = IntOf(*this, "RecordId");
  lines.SetRange({Variant(recordId)}, {Variant(recordId)});
  lines.First();
  const bool hasLines = !lines.Eof();
  lines.CancelRange();
  // Either sign of content refuses: a line found in the range, or a LineCounter of 1 or more even
  // when no line was found.
  if (hasLines || IntOf(*this, "LineCounter") >= 1)
    errorText += (errorText.empty() ? "" : "\n") + zvFormatString("Fundur er með umsóknir til skoðunar.", {}, 3046024);
  return errorText.empty();
}

void _TTableORMeetingHead::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::vector<std::pair<int32_t, std::string>> memos;
  // Picks up the edited texts before the row is posted; they are written further down, once the
  // row has its RecordId. A column that is inactive or unmodified is left out, so its stored memo
  // stays as it is.
  for (const MeetingMemo& m : kMeetingMemos)
    if (TzvField* f = FieldByNameZv(m.Field); f != nullptr && f->Active() && f->Modified())
      memos.emplace_back(m.MiscId, f->AsString());
  bool obsoleteChanged = false;
  // Finds out whether this edit changed Obsolete by comparing the old and new values as text. When
  // the field has no place among the old values the answer is no change, and a new meeting skips
  // the test altogether.
  if (State() == dsEdit) {
    TzvField* obsolete = FieldByNameZv("Obsolete");
    const std::vector<Variant> old = OldFieldValues();
    const int n = FieldNumber(*obsolete);
    obsoleteChanged = n >= 0 && n < static_cast<int>(old.size()) &&
                      old[static_cast<size_t>(n)].ToString() != obsolete->AsVariant().ToString();
  }
  // The marks on the lines, the meeting row and its memos are written in one transaction, so a
  // failure in one of them does not leave lines that disagree with their meeting.
  RunInTransaction(Database(), [&] {
    if (obsoleteChanged) {
      const int32_t recordId = IntOf(*this, "RecordId");
      const bool over = FieldByNameZv("Obsolete")->AsBoolean();
      _TTableORMeetingLine& lines = Lines();
      lines.SetIndexNumber(_TTableORMeetingLine::kByHeadIdSequenceNumber);
      lines.SetRange({Variant(recordId)}, {Variant(recordId)});
      // HeadObsolete on the lines is a copy of the meeting's Obsolete and has to follow it. The
      // walk goes by meeting and sequence number, which this edit does not touch, so posting a
      // line does not move it within the range.
      for (lines.First(); !lines.Eof(); lines.Next()) {
        lines.Edit();
        lines.FieldByNameZv("HeadObsolete")->SetAsBoolean(over);
        lines.Post();
      }
      lines.CancelRange();
    }
    TzvTable::InternalPost();
    // Read after the base post, because a new meeting has RecordId 0 until then and its memos
    // would otherwise be filed under 0.
    const int32_t recordId = IntOf(*this, "RecordId");
    for (const auto& [miscId, text] : memos) InsertUpdateGeMemo(db, TableID(), recordId, miscId, 0, text, 0, Database());
  });
}

void _TTableORMeetingHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Number and RecordId are copied first, as they are still needed after the row they come from is
  // gone.
  const int32_t number = IntOf(*this, "MeetingNumber");
  const int32_t recordId = IntOf(*this, "RecordId");
  RunInTransaction(Database(), [&] {
    _TTableORMeetingLine& lines = Lines();
    lines.SetIndexNumber(_TTableORMeetingLine::kByHeadIdSequenceNumber);
    lines.SetRange({Variant(recordId)}, {Variant(recordId)});
    // There is no Next in the loop: it relies on Delete leaving the cursor on the following line,
    // and a Next here would skip every second one.
    for (lines.First(); !lines.Eof();) lines.Delete();
    lines.CancelRange();
    DeleteGeMemo(db, TableID(), recordId, Database(), -1, -1);
    TzvTable::InternalDelete();
  });
  // The newest meeting's number is given back for the next one, only while the counter still
  // stands at it (checked under the counter's lock): a number drawn meanwhile stays given.
  ReturnGeNumber(db, kMeetingCounter, number);
}

// ---- meeting lines

_TTableORMeetingLine::_TTableORMeetingLine(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kORMeetingLineLayout);
  SetSeqNumberIndexNumer(0);
}
_TTableORMeetingLine::~_TTableORMeetingLine() = default;

// A plain table on the membership layout, opened on first use and kept on the application number
// index, so callers can search by the number alone. DoOnLookupfields and Validate share its
// cursor; read what is needed right after the Findkey.
TzvTable& _TTableORMeetingLine::ApplicationTable() {
  if (!fApplications) {
    fApplications = std::make_unique<TzvTable>(Database());
    fApplications->UseLayout(kORMemberShipLayout);
    fApplications->Open();
    fApplications->SetIndexNumber(_TTableORMemberShip::kByApplicationNumber);
  }
  return *fApplications;
}

void _TTableORMeetingLine::DoCreateFields() {
  TzvTable::DoCreateFields();
  for (const ORMeetingsLabel& l : kLineLabels) ApplyLabel(*this, l);
  // The base call must already have added the display columns here, since they are now looked up
  // by name to switch some off.
  for (const ORMeetingsLineColumn& c : kLineColumns)
    if (!c.On) FieldByNameZv(c.Field)->SetActive(false);
  HideField(FieldByNameZv("ManagedBy"));
}

void _TTableORMeetingLine::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  for (const ORMeetingsLineColumn& c : kLineColumns)
    AddLookupField(c.Field, zvFormatString(c.Label, {}, c.LabelNumber), c.Type, c.Size, nullptr,
                   std::string(c.Field) == "MemoText", 0, 0);
}

void _TTableORMeetingLine::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  // Clears the active columns first. The code below fills a column just when its source is found,
  // so without this a line whose application or member is missing would show the values of the
  // line before.
  for (const ORMeetingsLineColumn& c : kLineColumns)
    if (TzvField* f = FieldByNameZv(c.Field); f != nullptr && f->Active()) f->Clear();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t application = IntOf(*this, "ApplicationNumber");
  TzvTable& applications = ApplicationTable();
  if (application != 0 && applications.Findkey({Variant(application)})) {
    const std::string type = TextOf(applications, "ApplicationType");
    Show(*this, "JobTitleApplication", [&](TzvField& f) {
      // The shared table is used by other code too, so the index is changed through a
      // TzvTableState and not directly on the table.
      TzvTable& groups = db.SharedTable(&k_TTableORMemberApplicationGroupClass);
      TzvTableState state(groups);
      state.Index(_TTableORMemberApplicationGroup::kByApplicationType);
      if (_BOff_(type).empty() || !groups.Findkey({Variant(type)})) return;
      const bool jobTitle = groups.FieldByNameZv("IsJobTitleApplication")->AsBoolean();
      f.SetAsBoolean(jobTitle);
      // JobTitleName is filled from inside the JobTitleApplication callback, while the group row
      // is at hand, so it depends on that column being active as well.
      if (jobTitle) Show(*this, "JobTitleName", [&](TzvField& name) { name.SetAsString(TextOf(groups, "JobTitle")); });
    });
    Show(*this, "ApplicationType", [&](TzvField& f) { f.SetAsString(type); });
    Show(*this, "DateFrom", [&](TzvField& f) {
      // A stored date of 0 means no date and leaves the column cleared instead of being converted.
      if (const int32_t from = IntOf(applications, "DateFrom"); from != 0)
        f.SetAsDateTime(PervasiveDateToDate(static_cast<uint32_t>(from)));
    });
    Show(*this, "MemoText", [&](TzvField& f) {
      f.SetAsString(GetGeMemo(db, IDTABLEORMEMBERSHIP, IntOf(applications, "RecordId"), 100, 0));
    });
    // This column goes by the application's Description being filled in, whereas Validate goes by
    // MembershipStatus; the two tests are separate.
    Show(*this, "ApplicationHandled",
         [&](TzvField& f) { f.SetAsBoolean(!_BOff_(TextOf(applications, "Description")).empty()); });
  }
  const std::string member = TextOf(*this, "Member");
  // ORMemberExists is relied on to leave the shared customer table on this member, for the columns
  // below read it without a search of their own. Put nothing in between that could move that
  // table.
  if (!_BOff_(member).empty() && ORMemberExists(db, member, false)) {
    TzvTable& customers = db.SharedTable(IDTABLEARCUSTOMERS);
    Show(*this, "ApplicantName", [&](TzvField& f) { f.SetAsString(TextOf(customers, "Name")); });
    Show(*this, "ApplicantSSnumber", [&](TzvField& f) { f.SetAsString(TextOf(customers, "SSNumber")); });
  }
  Show(*this, "ApplicationOpenInMeeting", [&](TzvField& f) {
    // The line's own meeting is excepted, so the column lists just the other open meetings.
    f.SetAsString(ORApplicationIsOpenInMeeting(db, application, IntOf(*this, "HeadId")));
  });
  Show(*this, "ReasonDescription", [&](TzvField& f) {
    const std::string reason = TextOf(*this, "ReasonCode");
    if (!_BOff_(reason).empty()) f.SetAsString(GeGroupsName(db, _cbGroupReasonCode, reason));
  });
}

// Returns the message to show, or empty text when the line may be stored. It is kept apart from
// Validate so that InternalPost can repeat the same test under its lock.
std::string _TTableORMeetingLine::OnTheMeetingRefusal() {
  // A stored line is the application's own place on the meeting.
  if (IntOf(*this, "SequenceNumber") != 0) return {};
  const int32_t application = FieldByNameZv("ApplicationNumber")->AsInteger();
  const int32_t headId = IntOf(*this, "HeadId");
  _TTableORMeetingLine other(Database());
  other.Open();
  other.SetIndexNumber(_TTableORMeetingLine::kByHeadIdApplicationNumber);
  if (!other.Findkey({Variant(headId), Variant(application)})) return {};
  _TTableORMeetingHead heads(Database());
  heads.Open();
  // If the meeting row cannot be found, its RecordId takes the place of the meeting number in the
  // message.
  const std::string meeting =
      heads.Findkey({Variant(headId)}) ? std::to_string(IntOf(heads, "MeetingNumber")) : std::to_string(headId);
  return zvFormatString("Umsókn númer \"%s\" er nú þegar skráð á fund \"%s\".", {std::to_string(application), meeting},
                        3045938);
}

void _TTableORMeetingLine::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  std::string messages;
  TzvField* number = FieldByNameZv("ApplicationNumber");
  const int32_t application = number->AsInteger();
  if (const std::string refusal = OnTheMeetingRefusal(); !refusal.empty())
    ThrowOrAddValidateMessage(refusal, number, messages);
  TzvTable& applications = ApplicationTable();
  // The status in the next branch is read from the row this search lands on. A handled application
  // is refused, and as the test does not look at SequenceNumber, it applies to stored lines as
  // well as new ones.
  if (!applications.Findkey({Variant(application)}))
    ThrowOrAddValidateMessage(
        zvFormatString("Umsókn númer \"%s\" er ekki til.", {std::to_string(application)}, 3043683), number, messages);
  else if (IntOf(applications, "MembershipStatus") == _cbMemberShipHandled)
    ThrowOrAddValidateMessage(zvFormatString("Umsókn númer \"%s\" er með stöðuna \"%s\".",
                                             {std::to_string(application),
                                              GetComboValuesByKey(kComboKeyORMemberShipApplicationStatus, _cbMemberShipHandled)},
                                             3043684),
                              number, messages);
  ThrowValidateMessageIfNeeded(messages, number);
}

// A stored line is posted directly. A new one is posted under a lock whose code joins meeting and
// application: RecordId 57 and application 1203 give "57/1203", so other pairs do not wait for it.
void _TTableORMeetingLine::InternalPost() {
  if (IntOf(*this, "SequenceNumber") != 0) return TzvTable::InternalPost();
  // Looked for again under a lock of the meeting's application: of two users putting one
  // application on one meeting at once, the later meets the rule's words.
  WriteOnceUnderCodeLock(
      *this, std::to_string(IntOf(*this, "HeadId")) + "/" + std::to_string(FieldByNameZv("ApplicationNumber")->AsInteger()),
      [this] { return OnTheMeetingRefusal(); }, FieldByNameZv("ApplicationNumber"), [this] { TzvTable::InternalPost(); });
}

void _TTableORMeetingLine::InternalDelete() {
  RunInTransaction(Database(), [&] { TzvTable::InternalDelete(); });
}

// ---- meeting persons

_TTableORMeetingPerson::_TTableORMeetingPerson(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kORMeetingPersonLayout);
  SetSeqNumberIndexNumer(0);
}

void _TTableORMeetingPerson::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  for (const char* name : {"Name", "Email", "PhoneNumber"}) AddLookupField(name, name, ftString, 51, nullptr, false, 0, 0);
}

void _TTableORMeetingPerson::DoOnNewRecord() {
  TzvTable::DoOnNewRecord();
  // Without a head set, HeadId is left for the caller to fill; it is what links the person to a
  // meeting.
  if (fHead != nullptr) FieldByNameZv("HeadId")->SetAsInteger(IntOf(*fHead, "RecordId"));
}

void _TTableORMeetingPerson::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string number = TextOf(*this, "SSNumber");
  // The persons table is read just when GePersonExists succeeded, which is relied on to have
  // placed the shared table on that person. Otherwise the columns become empty text, which also
  // removes the previous row's values.
  const bool found = !_BOff_(number).empty() && GePersonExists(db, _cbCRMLTMeetingMember, number);
  TzvTable* persons = found ? &db.SharedTable(IDTABLEGEPERSON) : nullptr;
  const std::pair<const char*, const char*> columns[] = {{"Name", "FullName"}, {"Email", "Email"}, {"PhoneNumber", "Phone1"}};
  for (const auto& column : columns) {
    const char* source = column.second;
    Show(*this, column.first, [&](TzvField& f) { f.SetAsString(persons != nullptr ? TextOf(*persons, source) : ""); });
  }
}

std::string _TTableORMeetingPerson::OnTheMeetingRefusal() {
  // A stored person is the person's own place on the meeting.
  const std::string ss = FieldByNameZv("SSNumber")->AsString();
  // A blank number gives no refusal here, because Validate reports it with a message of its own.
  if (IntOf(*this, "SequenceNumber") != 0 || _BOff_(ss).empty()) return {};
  _TTableORMeetingPerson other(Database());
  other.Open();
  other.SetIndexNumber(_TTableORMeetingPerson::kByHeadIdSSNumber);
  if (!other.Findkey({Variant(IntOf(*this, "HeadId")), Variant(ss)})) return {};
  return zvFormatString("Fundarmaður er núþegar skráður á fundinn.", {}, 3047604);
}

void _TTableORMeetingPerson::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string messages;
  TzvField* number = FieldByNameZv("SSNumber");
  const std::string ss = number->AsString();
  if (_BOff_(ss).empty()) {
    ThrowOrAddValidateMessage(zvFormatString("Kennitala fundarmanns má ekki vera tóm.", {}, 3047606), number, messages);
  } else {
    if (const std::string refusal = OnTheMeetingRefusal(); !refusal.empty())
      ThrowOrAddValidateMessage(refusal, number, messages);
    if (!GePersonExists(db, _cbCRMLTMeetingMember, ss))
      ThrowOrAddValidateMessage(zvFormatString("Fundarmaður %s er ekki á skrá.", {_BOff_(ss)}, 3047605), number,
                                messages);
  }
  ThrowValidateMessageIfNeeded(messages, number);
}

void _TTableORMeetingPerson::InternalPost() {
  if (IntOf(*this, "SequenceNumber") != 0) return TzvTable::InternalPost();
  // Looked for again under a lock of the person on the meeting: of two users inviting one person
  // to one meeting at once, the later meets the rule's words.
  TzvField* number = FieldByNameZv("SSNumber");
  WriteOnceUnderCodeLock(*this, std::to_string(IntOf(*this, "HeadId")) + "/" + _BOff_(number->AsString()),
                         [this] { return OnTheMeetingRefusal(); }, number, [this] { TzvTable::InternalPost(); });
}

// ---- the facade's services

std::string ORApplicationIsOpenInMeeting(TzvDefaultDatabase& db, int32_t applicationNumber, int32_t exceptMeetingId) {
  // Application number 0 stands for none, so it is answered before the search and cannot match
  // lines that have no application.
  if (applicationNumber == 0) return "";
  _TTableORMeetingLine lines(&db);
  lines.Open();
  lines.SetIndexNumber(_TTableORMeetingLine::kByApplicationNumber);
  lines.SetRange({Variant(applicationNumber)}, {Variant(applicationNumber)});
  _TTableORMeetingHead heads(&db);
  heads.Open();
  std::string numbers;
  for (lines.First(); !lines.Eof(); lines.Next()) {
    const int32_t headId = IntOf(lines, "HeadId");
    // Skips the excepted meeting, lines whose meeting is not found and meetings marked Obsolete.
    // If an application is on meetings 12, 13 and 15 and 13 is obsolete, the result is "12,15".
    if (headId == exceptMeetingId || !heads.Findkey({Variant(headId)}) || heads.FieldByNameZv("Obsolete")->AsBoolean())
      continue;
    numbers += (numbers.empty() ? "" : ",") + std::to_string(IntOf(heads, "MeetingNumber"));
  }
  return numbers;
}

std::string GetORMemberShipApplicationTypeDescription(TzvDefaultDatabase& db, const std::string& applicationGroup) {
  TzvTable& groups = db.SharedTable(&k_TTableORMemberApplicationGroupClass);
  TzvTableState state(groups);
  state.Index(_TTableORMemberApplicationGroup::kByApplicationType);
  return groups.Findkey({Variant(applicationGroup)}) ? TextOf(groups, "Description") : "";
}

std::string GetORMembershipApplicationMemoText(TzvDefaultDatabase& db, const std::string& applicationGroup,
                                               int32_t status) {
  // Opens a table of its own instead of the shared one, as it switches the text fields on to read
  // them.
  _TTableORMemberApplicationGroup groups(&db);
  groups.Open();
  groups.SetTextsActive(true);
  groups.SetIndexNumber(_TTableORMemberApplicationGroup::kByApplicationType);
  if (!groups.Findkey({Variant(applicationGroup)})) return "";
  // Accepted and handled applications share the accepting text. A status other than these and
  // denied gives empty text, as does an unknown group.
  if (status == _cbMemberShipAccepted || status == _cbMemberShipHandled) return TextOf(groups, "AcceptText");
  if (status == _cbMemberShipDenied) return TextOf(groups, "DenialText");
  return "";
}

std::string GetORMembershipApplicationResultString(TzvDefaultDatabase& db,
                                                   const std::map<int32_t, std::string>* appTypes,
                                                   const std::string&) {
  // No map at all gives empty text, while an empty map gives the sentence saying there is no
  // application type.
  if (appTypes == nullptr) return "";
  std::vector<std::string> texts;
  for (const auto& [number, group] : *appTypes) {
    // Two texts per application, number then description, in rising number order because the map
    // is sorted. For applications 101 and 102, texts[0] and texts[1] belong to 101, texts[2] and
    // texts[3] to 102. Three or more get a general sentence without numbers.
    texts.push_back(std::to_string(number));
    texts.push_back(GetORMemberShipApplicationTypeDescription(db, group));
  }
  switch (appTypes->size()) {
    case 0:
      return zvFormatString("Engin tegund umsóknar", {}, 3044161);
    case 1:
      return zvFormatString("Umsókn númer %s: %s hefur verið móttekin", {texts[0], texts[1]}, 3044162);
    case 2:
      return zvFormatString("Umsóknir númer %s: %s og %s: %s hafa verið mótteknar",
                            {texts[0], texts[1], texts[2], texts[3]}, 3044163);
    default:
      return zvFormatString("Umsóknir hafa verið mótteknar", {}, 3044165);
  }
}

void ORApplicationChangeStatus(TzvDefaultDatabase& db, int32_t headId, int32_t applicationStatus) {
  _TTableORApplicationHead heads(&db);
  heads.Open();
  // An unknown head is passed over silently, so the caller does not learn that nothing was
  // changed.
  if (!heads.Findkey({Variant(headId)})) return;
  heads.Edit();
  heads.Obj().Status->SetAsInteger(applicationStatus);
  heads.Post();
}

}  // namespace zv
