// The journal line's validation: the job and what it demands, the job request, date and employee,
// the kind of journal, dimensions, the date window, and the rates of a time line or the item and
// stock of a cost line. Errors are framed with the journal and line and raised together.
#include <string>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/packed_dates.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/lookup_dispatch.h"
#include "lookups/project_lookups.h"
#include "lookups/public_lookups.h"
#include "lookups/stock_lookups.h"
#include "tables/ge/feature_switches.h"
#include "tables/in/unit_tables.h"
#include "tables/pj/pj_job.h"
#include "tables/pj/pj_journal_head.h"
#include "tables/pj/pj_journal_line.h"
#include "tables/pj/pj_settings.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {


// A date window of a journal kind: switch, first and last control numbers, and the text numbers
// of the too-old and too-new messages.
struct DateWindow {
  int32_t Switch, From, To, OldText, NewText;
};
// The fields hold control numbers, not limits: the switch and both dates are read through
// GetGeCtrlNumber when a line is checked, so a changed setting takes effect without touching this
// table.
constexpr DateWindow kTimeWindow{70, 71, 79, 3044440, 3044441};  // "PJ-USEJOURNALDATERESTRICTION"
constexpr DateWindow kCostWindow{80, 81, 82, 3044442, 3044443};  // "PJ-USECOSTJOURNALDATERESTRICTION"

// The kinds of work of a time line and the text numbers of their rate messages (a) to (f).
struct RateKind {
  // A field name, resolved by FieldByNameZv when the line is checked. It must match a field of the
  // journal line exactly, as the compiler cannot verify it.
  const char* Quantity;
  const char* Word;
  // Indexed by finding: 0 no rate for the employee, 1 rate does not exist, 2 inactive, 3 stock
  // item, 4 no sales price, 5 no cost. The first four are raised as errors, the last two are
  // warnings.
  int32_t Texts[6];
  // Its placeholders must agree with EmployeeCost: where that is set the text takes two arguments
  // before journal and line, where it is null just one.
  const char* CostText;  // (f): the employee's cost for day time and overtime, the rate's otherwise
  // Null means the employee has no cost of his own for this work, so a zero cost on the rate item
  // is enough for the warning.
  const char* EmployeeCost;
};
// The position in this array is the kind number that is also passed to GetItemCodeForJobType.
// Reordering the rows would pair a quantity with another kind's rate, and a new row also needs the
// loop in PjLineCheckTimeLine extended, as that counts to 4.
constexpr RateKind kRateKinds[] = {
    {"QuantityDayTime", "Dagvinnutaxti", {3044461, 3044462, 3044463, 3044464, 3044465, 3044466},
     "Kostnaðarverð dagvinnu ekki skráð á starfsmann %s eða taxta %s.  Dagbók: %s Lína: %s", "CostForDayTime"},
    {"QuantityOverTime", "Yfirvinnutaxti", {3044467, 3044468, 3044469, 3044470, 3044471, 3044472},
     "Kostnaðarverð yfirvinnu ekki skráð á starfsmann %s eða taxta %s.  Dagbók: %s Lína: %s", "CostForOverTime"},
    {"QuantityDriveTime", "Aksturstaxti", {3044473, 3044474, 3044475, 3044476, 3044477, 3044478},
     "Aksturstaxti %s hefur 0 í kostnaðarverð.  Dagbók: %s Lína: %s", nullptr},
    {"QuantityDayPayUnits", "Dagpeningataxti", {3044479, 3044480, 3044481, 3044482, 3044483, 3044484},
     "Dagpeningataxti %s hefur 0 í kostnaðarverð.  Dagbók: %s Lína: %s", nullptr},
};

// One validation of a journal line: the line, its head and what its rules share, the framing of
// its messages and the messages gathered so far. Each rule below adds its own, in this order.
struct PjLineCheck {
  // The order of the members matters: Validate fills them with designated initializers, which C++
  // accepts in declaration order only.
  _TTablePjJournalLine& Line;
  TzvDefaultDatabase& Db;
  PjJournalLineObject& O;
  _TTablePjJournalHead* Head;
  std::vector<std::string>* Warnings;
  // Journal is the head's employee number and LineId the line identifier as text. Together they
  // form the frame of the messages; Journal is empty when there is no head.
  std::string Journal, LineId;
  // The head's JournalCode, or -1 without a head. With -1 the rules that depend on the kind of
  // journal do not run.
  int32_t Code;
  // The raw values go to the lookups and comparisons, while the Shown variants have passed through
  // _BOff_ and go into the message texts.
  std::string JobNumber, ShownJob, Phase, Task;
  bool Phases, Tasks;
  uint32_t Date;
  std::string Employee, ShownEmployee;
  // Set by PjLineCheckJob, which must therefore run before the job request and dimension rules
  // that read it.
  bool JobFound = false;
  // Points at the line's own job object and is filled by PjLineCheckJob even when the job was not
  // found. Its values may be used only where JobFound is true.
  PJJobObject* Job = nullptr;
  std::string Messages{};
  TField* Failed = nullptr;

  void Error(const std::string& text, TzvField* field) {
    // The first field to fail is kept and later ones do not replace it, so the final exception
    // points at the earliest problem in rule order. It is set before the call below, which gets
    // the text gathered so far and may extend it.
    if (Failed == nullptr) Failed = field;
    Line.ThrowOrAddValidateMessage(text, field, Messages);
  }
  // A message with the journal and line built in: its own arguments, then those two.
  std::string Framed(std::string_view text, std::vector<FormatArg> args, int32_t number) const {
    // Journal and line go last because the texts end with "Dagbók: %s Lína: %s". A request message
    // called with {"R1"} is thus formatted with "R1", Journal, LineId. A text with a different
    // number of leading placeholders would shift the values into the wrong places.
    args.emplace_back(Journal);
    args.emplace_back(LineId);
    return zvFormatString(text, args, number);
  }
  // A message followed by the frame of its own text number.
  std::string PlusFrame(const std::string& text, int32_t frameNumber) const {
    // For texts that have their own number without a frame. The text is formatted before it
    // arrives here, so the frame is looked up under a second number and appended.
    return text + zvFormatString(".  Dagbók: %s Lína: %s", {Journal, LineId}, frameNumber);
  }
  void Warn(const std::string& text) const {
    // Warnings go straight into the caller's list, so they are there even if Validate ends by
    // throwing. A caller that passes null gets no warnings, and the errors are unaffected.
    if (Warnings != nullptr) Warnings->push_back(text);
  }
};

// Tests the value after BOff, not the raw string. Some rules test the raw AsString() instead, so
// the two tests are not interchangeable.
bool PjLineBlank(TzvField* f) { return BOff(f->AsString()).empty(); }

// The phase of a line of a job found, where the company uses phases.
void PjLineCheckJobPhase(PjLineCheck& c, PJJobObject& job) {
  TzvDefaultDatabase& db = c.Db;
  PjJournalLineObject& o = c.O;
  const std::string& jobNumber = c.JobNumber;
  const std::string& shownJob = c.ShownJob;
  const std::string& phase = c.Phase;
  // A required phase that is blank is reported here; the checks below deal with a phase that was
  // entered.
  if (job.PhaseRequired->AsBoolean() && PjLineBlank(o.PhaseId))
    c.Error(c.PlusFrame(zvFormatString("Verkþáttur er skilyrtur fyrir verk %s", {shownJob}, 3039842), 3044397),
            o.PhaseId);
  if (!phase.empty()) {
    if (!PjPhaseExists(db, phase, false)) {
      c.Error(c.PlusFrame(zvFormatString("Verkþáttur %s er ekki til", {phase}, 3042513), 3044398), o.PhaseId);
    } else {
      // The existence lookup above has to come first: the flags are read from the shared phase
      // table as that lookup left it. Another phase lookup in between would make them belong to a
      // different phase.
      TzvTable& phaseRow = db.SharedTable(IDTABLEPJPHASES);
      if (phaseRow.FieldByNameZv("Inactive")->AsBoolean())
        c.Error(
            c.PlusFrame(zvFormatString("Ekki leyft að skrá verkþátt \"%s\" sem er óvirkur", {phase}, 3047613), 3044399),
            o.PhaseId);
      // Indexed by JobType, so the order of the rows is the order of the job type values 0 to 3.
      // The field names are spelled as the table spells them and are resolved by name at run time.
      static const struct {
        const char* Field;
        const char* Text;
        int32_t Number, Frame;
      } forbidden[] = {
          {"InputOnTimeJobProhabited", "Ekki leyft að skrá verkþátt á reikningsverk", 3021708, 3044399},
          {"InputOnServiceJobProhabited", "Ekki leyft að skrá verkþátt á þjónustuverk", 3021709, 3044400},
          {"InputOnQuotationJobProhabited", "Ekki leyft að skrá verkþátt á tilboðsverk", 3021710, 3044401},
          {"InputOnInHouseJobProhabited", "Ekki leyft að skrá verkþátt á innanhússverk", 3021711, 3044402},
      };
      // Job type 2, for example, reads InputOnQuotationJobProhabited and reports text 3021710 with
      // frame 3044401. A type outside 0 to 3 has no row and skips this check, which also keeps the
      // index within the array.
      const int32_t type = job.JobType->AsInteger();
      if (type >= 0 && type < 4 && phaseRow.FieldByNameZv(forbidden[type].Field)->AsBoolean())
        c.Error(c.PlusFrame(zvFormatString(forbidden[type].Text, {}, forbidden[type].Number), forbidden[type].Frame),
                o.PhaseId);
      // Links restrict the choice only once the job has some. A job with no linked phases accepts
      // an existing phase, and a job with links accepts just those linked to it.
      if (PjJob_HasPhasesLinked(db, jobNumber) && !PjJobPhaseLinkExists(db, jobNumber, phase, false))
        c.Error(c.PlusFrame(zvFormatString("Verkþáttur %s er ekki tengdur verkinu %s og því má ekki skrá hann á "
                                           "dagbókarlínu",
                                           {phase, shownJob}, 3042514),
                            3044403),
                o.PhaseId);
    }
  }
}

// The task of a line of a job found, where the company uses tasks.
void PjLineCheckJobTask(PjLineCheck& c, PJJobObject& job) {
  TzvDefaultDatabase& db = c.Db;
  PjJournalLineObject& o = c.O;
  const std::string& jobNumber = c.JobNumber;
  const std::string& shownJob = c.ShownJob;
  const std::string& task = c.Task;
  if (job.TaskRequired->AsBoolean() && PjLineBlank(o.TaskId))
    c.Error(c.PlusFrame(zvFormatString("Verkliður er skilyrtur fyrir verk %s", {shownJob}, 3042515), 3044404),
            o.TaskId);
  // Existence and link are tested separately, unlike for phases where the link is tested only on a
  // phase that exists. An unknown task on a job with linked tasks can therefore give both
  // messages.
  if (!task.empty() && !PjTaskExists(db, task, false))
    c.Error(c.PlusFrame(zvFormatString("Verkliður %s er ekki til", {task}, 3042516), 3044405), o.TaskId);
  if (!task.empty() && PjJob_HasTasksLinked(db, jobNumber) && !PjJobTaskLinkExists(db, jobNumber, task, false))
    c.Error(c.PlusFrame(zvFormatString("Verkliður %s er ekki tengdur verkinu %s og því má ekki skrá hann á "
                                       "dagbókarlínu",
                                       {task, shownJob}, 3042517),
                        3044406),
            o.TaskId);
}

// The job, its status, and the phase, task and dimensions it demands.
void PjLineCheckJob(PjLineCheck& c) {
  TzvDefaultDatabase& db = c.Db;
  PjJournalLineObject& o = c.O;
  const std::string& jobNumber = c.JobNumber;
  const std::string& shownJob = c.ShownJob;
  // Missing and unknown are told apart so that the lookup is not run on an empty number. JobFound
  // becomes true only in the last branch.
  if (jobNumber.empty()) {
    c.Error(c.Framed("Verknúmer má ekki vanta.  Dagbók: %s Lína: %s", {}, 3044392), o.JobNumber);
  } else if (!PjJobExists(db, jobNumber, false)) {
    c.Error(c.PlusFrame(zvFormatString("Verk númer %s er ekki til", {shownJob}, 3037618), 3044393), o.JobNumber);
  } else {
    c.JobFound = true;
  }
  // Must stay before the return below: the job request and dimension rules dereference this
  // pointer whether or not the job was found.
  c.Job = &c.Line.GetPjJobObj();
  if (!c.JobFound) return;
  PJJobObject& job = *c.Job;
  const int32_t status = job.JobStatus->AsInteger();
  // The two statuses are closed for entry when their setting is 0; another value of the setting
  // opens them. Other job statuses pass without a check here.
  if (status == _cbJobNotStarted && db.GetGeCtrlNumber(setting::kPjJobNotStarted) == 0)
    c.Error(c.PlusFrame(zvFormatString("Óleyfilegt að skrá á verk með stöðu \"Ekki hafið\"", {}, 3037619), 3044394),
            o.JobNumber);
  if (status == _cbJobFinished && db.GetGeCtrlNumber(setting::kPjJobFinished) == 0)
    c.Error(c.PlusFrame(zvFormatString("Ekki hægt að skrá. Verk %s er með stöðuna \"Lokið\"", {shownJob}, 3037621),
                        3044395),
            o.JobNumber);
  if (c.Phases) PjLineCheckJobPhase(c, job);
  if (c.Tasks) PjLineCheckJobTask(c, job);
  // The job's demand is checked here whether or not the company shows the dimension.
  // PjLineCheckDimensions tests the demand again for dimensions in use, with texts of its own, so
  // an empty Dim1 can be reported under both 3044407 and 3044431.
  const struct {
    TzvField* Line;
    TzvField* Required;
    const char* Text;
    int32_t Number, Frame;
  } jobDims[] = {
      {o.Dim1, job.Dim1Required, "Deild er skilyrt fyrir verk %s", 3039304, 3044407},
      {o.Dim2, job.Dim2Required, "Verkefni er skilyrt fyrir verk %s", 3039305, 3044408},
      {o.Dim3, job.Dim3Required, "Viðfangsefni er skilyrt fyrir verk %s", 3039306, 3044409},
  };
  for (const auto& d : jobDims)
    if (d.Line->AsString().empty() && d.Required->AsBoolean())
      c.Error(c.PlusFrame(zvFormatString(d.Text, {shownJob}, d.Number), d.Frame), d.Line);
}

// The job request, where the company uses them.
void PjLineCheckJobRequest(PjLineCheck& c) {
  TzvDefaultDatabase& db = c.Db;
  PjJournalLineObject& o = c.O;
  const std::string& jobNumber = c.JobNumber;
  const std::string& shownJob = c.ShownJob;
  const bool jobFound = c.JobFound;
  PJJobObject& job = *c.Job;
  if (PjJobRequestInCompanyVisible(db)) {
    const std::string request = o.JobRequestId->AsString(), shownRequest = _BOff_(request);
    if (!PjLineBlank(o.JobRequestId)) {
      // The request has to be found before its status and job are read, because those come from
      // the shared request table.
      if (!PjJobRequestExists(db, request, false)) {
        c.Error(c.Framed("Verkbeiðni %s er ekki til.  Dagbók: %s Lína: %s", {shownRequest}, 3044411), o.JobRequestId);
      } else {
        TzvTable& requests = db.SharedTable(IDTABLEGEREQUEST);
        const int32_t status = requests.FieldByNameZv("Status")->AsInteger();
        // Statuses 0 and 1 are both accepted, although the message names a single one.
        if (status != 0 && status != 1)
          c.Error(c.Framed("Verkbeiðni %s er ekki með stöðuna \"Í vinnslu\".  Dagbók: %s Lína: %s", {shownRequest},
                           3044412),
                  o.JobRequestId);
        const std::string requestJob = requests.FieldByNameZv("JobNumber")->AsString();
        // StringMin serves as a comparison here, with 0 meaning equal. The request must belong to
        // the same job as the line, even when the line's job itself was not found.
        if (StringMin(requestJob, jobNumber) != 0)
          c.Error(c.Framed("Misræmi: Verknúmer %s í verkbókarlínu er annað en verknúmer %s á verkbeiðni %s.  Dagbók: "
                           "%s Lína: %s",
                           {shownJob, _BOff_(requestJob), shownRequest}, 3044413),
                  o.JobRequestId);
      }
    } else if (jobFound && job.JobRequestRequired->AsBoolean()) {
      c.Error(c.Framed("Verður að skrá verkbeiðni á þetta verk.  Dagbók: %s Lína: %s", {}, 3044410), o.JobRequestId);
    }
  }
}

// Date and employee, against the head's dates and employee.
void PjLineCheckDateAndEmployee(PjLineCheck& c) {
  TzvDefaultDatabase& db = c.Db;
  PjJournalLineObject& o = c.O;
  const uint32_t date = c.Date;
  const std::string& employee = c.Employee;
  const std::string& shownEmployee = c.ShownEmployee;
  _TTablePjJournalHead* head = c.Head;
  // A missing date does not end the rule. As 0 it also falls below the head's first date, if the
  // head has one, and then gives the second message too.
  if (date == 0) c.Error(c.Framed("Dagsetningu má ekki vanta.  Dagbók: %s Lína: %s", {}, 3044415), o.JournalDate);
  if (employee.empty())
    c.Error(c.Framed("Starfsmannsnúmer vantar á verkdagbókarlínu.  Dagbók: %s Lína: %s", {}, 3044416),
            o.EmployeeNumber);
  const bool employeeFound = GeEmployeeExists(db, shownEmployee, false);
  if (!employeeFound) {
    c.Error(c.PlusFrame(zvFormatString("Starfsmaður er ekki til.", {}, 3011361), 3044417), o.EmployeeNumber);
  } else if (db.SharedTable(IDTABLEGEEMPLOYEES).FieldByNameZv("Status")->AsInteger() != _cbPrActive) {
    c.Warn(c.Framed("Starfsmaður %s er ekki með stöðu \"Virkur\".  Dagbók: %s Lína: %s", {shownEmployee}, 3047614));
  }
  // Without a head there is nothing to compare with, and both comparisons are skipped. The head's
  // first and last dates are themselves allowed.
  if (head != nullptr) {
    if (date < head->Obj().JournalDateFrom->AsDate() || date > head->Obj().JournalDateTo->AsDate())
      c.Error(c.Framed("Dagsetning %s er ekki innan gildistíma verkdagbókar.  Dagbók: %s Lína: %s",
                       {FormattedDate(date)}, 3044418),
              o.JournalDate);
    if (StringMin(employee, head->Obj().EmployeeNumber->AsString()) != 0)
      c.Error(c.Framed("Starfsmannsnúmer á verkdagbókarlínu stemmir ekki við haus.  Dagbók: %s Lína: %s", {}, 3044419),
              o.EmployeeNumber);
  }
}

// What the kind of journal allows: no units on a time line, no time on a cost line, whose item
// must exist and be active; and a head id.
void PjLineCheckJournalKind(PjLineCheck& c) {
  TzvDefaultDatabase& db = c.Db;
  PjJournalLineObject& o = c.O;
  const int32_t code = c.Code;
  // The test is for anything other than zero, so a negative number of units is refused as well.
  if (code == _cbInputTime && o.QuantityItem->AsFloat() != 0)
    c.Error(c.PlusFrame(zvFormatString("Óleyfilegt að skrá einingar í tímaskráningardagbók", {}, 3040027), 3044420),
            o.QuantityItem);
  // A cost line must have zero in the four time quantities. They are tested one by one, so a line
  // with both day time and driving gets two messages, each on its own field.
  if (code == _cbInputCost) {
    const struct {
      TzvField* Quantity;
      const char* Text;
      int32_t Number, Frame;
    } timeInCost[] = {
        {o.QuantityDayTime, "Óleyfilegt að skrá dagvinnutíma í kostnaðarskráningardagbók", 3040028, 3044421},
        {o.QuantityOverTime, "Óleyfilegt að skrá yfirvinnutíma í kostnaðarskráningardagbók", 3040029, 3044422},
        {o.QuantityDriveTime, "Óleyfilegt að skrá akstur í kostnaðarskráningardagbók", 3040030, 3044423},
        {o.QuantityDayPayUnits, "Óleyfilegt að skrá dagpeninga í kostnaðarskráningardagbók", 3040031, 3044424},
    };
    for (const auto& q : timeInCost)
      if (q.Quantity->AsFloat() != 0) c.Error(c.PlusFrame(zvFormatString(q.Text, {}, q.Number), q.Frame), q.Quantity);
    // The tests run from missing to unknown to inactive, and the first that applies is the one
    // reported. Inactive comes last because it reads the row the lookup found.
    const std::string item = o.ItemNumber->AsString();
    if (item.empty())
      c.Error(c.PlusFrame(zvFormatString("Vörunúmer má ekki vanta", {}, 3040158), 3044425), o.ItemNumber);
    else if (!ItemExists(db, item, false))
      c.Error(c.PlusFrame(zvFormatString("Vörunúmer %s er ekki til.", {item}, 3040159), 3044426), o.ItemNumber);
    else if (db.SharedTable(IDTABLEINITEMS).FieldByNameZv("Inactive")->AsBoolean())
      c.Error(c.Framed("Vörunúmer %s er óvirkt.  Dagbók: %s Lína: %s", {item}, 3044427), o.ItemNumber);
  }
  // The same limit of 1 decides in Validate whether a head is fetched, so a line reported here has
  // been checked without one.
  if (o.HeadId->AsInteger() < 1)
    c.Error(c.PlusFrame(zvFormatString("Auðkenni dagbókar vantar", {}, 3037622), 3044429), o.HeadId);
}

// Dimensions the company uses: required by the job or the phase, and existing.
void PjLineCheckDimensions(PjLineCheck& c) {
  TzvDefaultDatabase& db = c.Db;
  PjJournalLineObject& o = c.O;
  const std::string& shownJob = c.ShownJob;
  const std::string& phase = c.Phase;
  const bool jobFound = c.JobFound;
  const bool phases = c.Phases;
  PJJobObject& job = *c.Job;
  // The phase is looked up again rather than relying on the earlier rule, since the loop below
  // reads the phase's required flags from the shared phase table. A blank or unknown phase demands
  // nothing.
  const bool phaseFound = phases && !PjLineBlank(o.PhaseId) && PjPhaseExists(db, phase, false);
  // One row per dimension, so the same three tests serve all of them. Exists holds the lookup of
  // that dimension, called with its raw value.
  const struct {
    bool Used;
    TzvField* Line;
    TzvField* JobRequired;
    const char* PhaseRequired;
    bool (*Exists)(TzvDefaultDatabase&, const std::string&, bool);
    const char* ByJob;
    int32_t ByJobNumber;
    const char* ByPhase;
    int32_t ByPhaseNumber;
    const char* Missing;
    int32_t MissingNumber;
  } dims[] = {
      {Dim1Visible(db), o.Dim1, job.Dim1Required, "Dim1Required", &Dim1Exists,
       "Vantar að skrá deild á verkdagbókarlínu.  Dagbók: %s Lína: %s", 3044431,
       "Vantar að skrá deild á verkdagbókarlínu.  Dagbók: %s Lína: %s", 3044432,
       "Deild %s er ekki til.  Dagbók: %s Lína: %s", 3044433},
      {Dim2Visible(db), o.Dim2, job.Dim2Required, "Dim2Required", &Dim2Exists,
       "Vantar að skrá verkefni á verkdagbókarlínu.  Dagbók: %s Lína: %s", 3044434,
       "Vantar að skrá verkefni á verkdagbókarlínu.  Dagbók: %s Lína: %s", 3044435,
       "Verkefni %s er ekki til.  Dagbók: %s Lína: %s", 3044436},
      {Dim3Visible(db), o.Dim3, job.Dim3Required, "Dim3Required", &Dim3Exists,
       "Samkvæmt verki %s er nauðsynlegt að skrá viðfangsefni.  Dagbók: %s Lína: %s", 3044437,
       "Samkvæmt verkþætti %s er nauðsynlegt að skrá viðfangsefni.  Dagbók: %s Lína: %s", 3044438,
       "Viðfangsefni %s er ekki til.  Dagbók: %s Lína: %s", 3044439},
  };
  for (const auto& d : dims) {
    if (!d.Used) continue;
    // The texts of the third dimension start with a placeholder for the job or phase, the others
    // do not. With Dim1, an extra job argument would be printed where the journal belongs and push
    // the line identifier out.
    const bool third = d.Line == o.Dim3;  // its texts name the job or the phase
    // The job and the phase are asked independently, so a blank dimension demanded by both is
    // reported twice. The existence test below applies only to a value that was entered.
    if (jobFound && d.JobRequired->AsBoolean() && PjLineBlank(d.Line))
      c.Error(third ? c.Framed(d.ByJob, {shownJob}, d.ByJobNumber) : c.Framed(d.ByJob, {}, d.ByJobNumber), d.Line);
    if (phaseFound && db.SharedTable(IDTABLEPJPHASES).FieldByNameZv(d.PhaseRequired)->AsBoolean() && PjLineBlank(d.Line))
      c.Error(third ? c.Framed(d.ByPhase, {phase}, d.ByPhaseNumber) : c.Framed(d.ByPhase, {}, d.ByPhaseNumber), d.Line);
    if (!PjLineBlank(d.Line) && !d.Exists(db, d.Line->AsString(), false))
      c.Error(c.Framed(d.Missing, {_BOff_(d.Line->AsString())}, d.MissingNumber), d.Line);
  }
}

// The date window of the journal's kind.
void PjLineCheckDateWindow(PjLineCheck& c) {
  TzvDefaultDatabase& db = c.Db;
  PjJournalLineObject& o = c.O;
  const uint32_t date = c.Date;
  const int32_t code = c.Code;
  // A code that is neither time nor cost, including -1 for no head, has no window and is not
  // restricted.
  const DateWindow* window = code == _cbInputTime   ? &kTimeWindow
                             : code == _cbInputCost ? &kCostWindow
                                                    : nullptr;
  if (window != nullptr && db.GetGeCtrlNumber(window->Switch) == 1) {
    // Control numbers are signed, so the packed date is cast to compare like with like. Both
    // limits are inclusive: a date equal to the first or last control number passes.
    const auto packed = static_cast<int32_t>(date);
    if (packed < db.GetGeCtrlNumber(window->From))
      c.Error(c.Framed("Ekki leyfilegt að slá inn svo gamla dagsetningu %s.  Dagbók: %s Lína: %s",
                       {FormattedDate(date)}, window->OldText),
              o.JournalDate);
    if (packed > db.GetGeCtrlNumber(window->To))
      c.Error(c.Framed("Ekki leyfilegt að slá inn svo nýja dagsetningu %s.  Dagbók: %s Lína: %s", {FormattedDate(date)},
                       window->NewText),
              o.JournalDate);
  }
}

// Unit, currency, text, posted.
void PjLineCheckUnitCurrencyTextPosted(PjLineCheck& c) {
  TzvDefaultDatabase& db = c.Db;
  PjJournalLineObject& o = c.O;
  // Unit and currency are optional. Blank passes, and only an entered code has to exist.
  if (!PjLineBlank(o.UnitCode) && !xExists(db, {Variant(o.UnitCode->AsString())}, &k_TTableInUnitsClass, _TTableInUnits::kByCode))
    c.Error(c.PlusFrame(zvFormatString("Einingin %s er ekki til", {_BOff_(o.UnitCode->AsString())}, 3042518), 3044444),
            o.UnitCode);
  if (!PjLineBlank(o.CurrencyCode) && !CurrencyExists(db, o.CurrencyCode->AsString(), false))
    c.Error(c.PlusFrame(zvFormatString("Gjaldmiðillinn %s er ekki til", {_BOff_(o.CurrencyCode->AsString())}, 3042519),
                        3044445),
            o.CurrencyCode);
  // A missing text is merely a warning, so the line can still be saved.
  if (PjLineBlank(o.Text)) c.Warn(c.Framed("Enginn texti (vinnulýsing) skráð í línu.  Dagbók: %s Lína: %s", {}, 3044446));
  // Applies only while an existing line is being edited; a line in another state may carry Posted.
  // This message has no journal and line frame.
  if (c.Line.State() == dsEdit && o.Posted->AsBoolean())
    c.Error(zvFormatString("Ekki er hægt að breyta dagbókarfærslu þar sem hún er bókuð.", {}, 3045078), o.Posted);
}

// The typed rate item of a time line: it exists, is active, no stock item, and has a price.
void PjLineCheckTypedRateItem(PjLineCheck& c, TzvTable& items) {
  PjJournalLineObject& o = c.O;
  const std::string item = o.ItemNumber->AsString(), shownItem = _BOff_(item);
  // The items table passed in is the shared one, which this lookup is expected to leave on the
  // item found. Without a hit there is no row to judge, hence the return.
  if (!ItemCodeExists(c.Db, item, false)) {
    c.Error(c.Framed("Innslegin taxti/vörunúmer %s er ekki til.  Dagbók: %s Lína: %s", {shownItem}, 3044448),
            o.ItemNumber);
    return;
  }
  // Its other checks read the item found.
  if (items.FieldByNameZv("Inactive")->AsBoolean())
    c.Error(c.Framed("Innslegin taxti/vörunúmer %s er óvirkur.  Dagbók: %s Lína: %s", {shownItem}, 3044449),
            o.ItemNumber);
  if (items.FieldByNameZv("ItemClass")->AsInteger() == _cbStockItem)
    c.Error(c.Framed("Dagvinnutaxti %s má ekki vera lagervara.  Dagbók: %s Lína: %s", {shownItem}, 3044450),
            o.ItemNumber);
  // A zero price is allowed with a warning, whereas an inactive item or a stock item is an error.
  if (IsZero(items.FieldByNameZv("UnitPrice1")->AsFloat()))
    c.Warn(c.Framed("Dagvinnutaxti %s hefur 0 í söluverð.  Dagbók: %s Lína: %s", {shownItem}, 3044451));
}

// The rate of one kind of work a time line records: defined for the employee, existing, active,
// no stock item, priced, and costed by the employee or the rate.
void PjLineCheckRateOfWork(PjLineCheck& c, TzvTable& items, int32_t kind) {
  TzvDefaultDatabase& db = c.Db;
  const RateKind& k = kRateKinds[kind];
  TzvField* quantity = c.Line.FieldByNameZv(k.Quantity);
  // Work that was not recorded needs no rate, so an employee without an overtime rate can still
  // enter day time.
  if (quantity->AsFloat() == 0) return;
  // The rate comes from the line's own lookup for this kind of work, not from an item typed on the
  // line.
  const std::string rate = c.Line.GetItemCodeForJobType(kind), shownRate = _BOff_(rate);
  const std::string word = k.Word;
  if (shownRate.empty()) {
    c.Error(c.Framed((word + " óskilgreindur fyrir starfsmann %s.  Dagbók: %s Lína: %s"), {c.Journal}, k.Texts[0]),
            quantity);
    return;
  }
  // An unknown rate stands alone: the item table does not hold it.
  if (!ItemCodeExists(db, rate, false)) {
    c.Error(c.Framed((word + " %s er ekki til.  Dagbók: %s Lína: %s"), {shownRate}, k.Texts[1]), quantity);
    return;
  }
  auto itemField = [&items](const char* name) { return items.FieldByNameZv(name); };
  if (itemField("Inactive")->AsBoolean())
    c.Error(c.Framed((word + " %s er óvirkur.  Dagbók: %s Lína: %s"), {shownRate}, k.Texts[2]), c.O.ItemNumber);
  if (itemField("ItemClass")->AsInteger() == _cbStockItem)
    c.Error(c.Framed((word + " %s má ekki vera lagervara.  Dagbók: %s Lína: %s"), {shownRate}, k.Texts[3]),
            c.O.ItemNumber);
  if (IsZero(itemField("UnitPrice1")->AsFloat()))
    c.Warn(c.Framed((word + " %s hefur 0 í söluverð.  Dagbók: %s Lína: %s"), {shownRate}, k.Texts[4]));
  // Read before the employee lookup below and used by both branches.
  const bool noItemCost = IsZero(itemField("CostPrice")->AsFloat());
  if (k.EmployeeCost != nullptr) {
    // Day time and overtime warn only if the cost is zero on both the rate and the employee. A day
    // rate with cost 0 passes quietly when the employee's CostForDayTime is 100, and gives 3044466
    // when that is 0 too. An employee who does not exist is already reported by the date and
    // employee rule, so no cost warning is added.
    if (noItemCost && GeEmployeeExists(db, c.ShownEmployee, false) &&
        IsZero(db.SharedTable(IDTABLEGEEMPLOYEES).FieldByNameZv(k.EmployeeCost)->AsFloat()))
      c.Warn(c.Framed(k.CostText, {c.Journal, shownRate}, k.Texts[5]));
  } else if (noItemCost) {
    // Driving and daily allowance have no cost on the employee, so a zero on the rate warns at
    // once.
    c.Warn(c.Framed(k.CostText, {shownRate}, k.Texts[5]));
  }
}

// The work a time line records and its rates.
void PjLineCheckTimeLine(PjLineCheck& c, TzvTable& items) {
  TzvDefaultDatabase& db = c.Db;
  PjJournalLineObject& o = c.O;
  TzvField* const quantities[] = {o.QuantityDayTime, o.QuantityOverTime, o.QuantityDriveTime, o.QuantityDayPayUnits};
  bool anyWork = false;
  // Any quantity other than zero counts as work, negative ones included.
  for (TzvField* q : quantities) anyWork = anyWork || q->AsFloat() != 0;
  if (!anyWork)
    c.Warn(c.Framed("Vantar að skrá dagv., yfirv., akstur eða dagpeninga í línu.  Dagbók: %s Lína: %s", {}, 3044447));
  // The typed rate item stands for every kind of work; without it each kind has its own rate.
  if (db.GetGeCtrlNumber(kPjJournalEntryTimeItemCode) == 1 && !PjLineBlank(o.ItemNumber))
    PjLineCheckTypedRateItem(c, items);
  else
    for (int32_t kind = 0; kind < 4; ++kind) PjLineCheckRateOfWork(c, items, kind);
}

// The item of a cost line and the stock it is taken from.
void PjLineCheckStockItem(PjLineCheck& c, TzvTable& items) {
  TzvDefaultDatabase& db = c.Db;
  PjJournalLineObject& o = c.O;
  const std::string item = o.ItemNumber->AsString(), shownItem = _BOff_(item);
  auto itemField = [&items](const char* name) { return items.FieldByNameZv(name); };
  // The result is kept because the item's class may be read only after a hit.
  const bool itemFound = ItemCodeExists(db, item, false);
  if (!itemFound)
    c.Error(c.Framed("Innslegin taxti/vörunúmer %s er ekki til.  Dagbók: %s Lína: %s", {shownItem}, 3044452),
            o.ItemNumber);
  else if (itemField("Inactive")->AsBoolean())
    c.Error(c.Framed("Innslegin taxti/vörunúmer %s er óvirkt.  Dagbók: %s Lína: %s", {shownItem}, 3044453),
            o.ItemNumber);
  // An unknown item gets -1, which matches no class, so the warehouse test below does not add a
  // second complaint about it.
  const int32_t itemClass = itemFound ? itemField("ItemClass")->AsInteger() : -1;
  // Zero is only a warning here, while on a time line it is the required value.
  if (o.QuantityItem->AsFloat() == 0)
    c.Warn(c.Framed("Vantar að skrá úttekið magn af lager í verkdagbókarlínu.  Dagbók: %s Lína: %s", {}, 3044454));
  const std::string warehouse = o.Warehouse->AsString();
  // The branches go from blank to unknown to item not in the warehouse, and only the first that
  // applies is reported. The last concerns stock items and BOM items; items of other classes need
  // no record in the warehouse.
  if (PjLineBlank(o.Warehouse))
    c.Error(c.Framed("Birgðageymslu má ekki vanta í línu.  Dagbók: %s Lína: %s", {}, 3044455), o.Warehouse);
  else if (!WarehouseExists(db, warehouse, false))
    c.Error(c.PlusFrame(zvFormatString("Birgðageymslan %s er ekki til", {_BOff_(warehouse)}, 3042520), 3044456),
            o.Warehouse);
  else if ((itemClass == _cbStockItem || itemClass == _cbBOMItem) && !ItemExistsInWarehouse(db, item, warehouse))
    c.Error(c.Framed("Vörunúmer %s er ekki til í birgðageymslu %s.  Dagbók: %s Lína: %s",
                     {shownItem, _BOff_(warehouse)}, 3044457),
            o.ItemNumber);
}

}  // namespace

void _TTablePjJournalLine::Validate(std::vector<std::string>* warningMessage) {
  // The base class validates first; if it throws, none of the rules below run.
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PjJournalLineObject& o = *fObj;
  _TTablePjJournalHead* head = nullptr;
  // Fetching the head is attempted only for a plausible id. A failed fetch is turned into a null
  // head so that the remaining rules can still report their findings.
  if (o.HeadId->AsInteger() >= 1) {
    try {
      head = GetMasterTable();
    } catch (const std::exception&) {
      head = nullptr;  // a line of no head: rule 23d says so
    }
  }
  const std::string jobNumber = o.JobNumber->AsString();
  const std::string employee = o.EmployeeNumber->AsString();
  // Everything the rules share is read once here, so they all judge the same values. With a null
  // head, Journal becomes empty and Code becomes -1. Members not named keep their defaults: no job
  // found, no messages, no failed field.
  PjLineCheck c{.Line = *this,
                .Db = db,
                .O = o,
                .Head = head,
                .Warnings = warningMessage,
                .Journal = head == nullptr ? std::string() : _BOff_(head->Obj().EmployeeNumber->AsString()),
                .LineId = std::to_string(o.LineIdentifier->AsInteger()),
                .Code = head == nullptr ? -1 : head->Obj().JournalCode->AsInteger(),
                .JobNumber = jobNumber,
                .ShownJob = _BOff_(jobNumber),
                .Phase = o.PhaseId->AsString(),
                .Task = o.TaskId->AsString(),
                .Phases = PjPhasesVisible(db),
                .Tasks = PjTasksVisible(db),
                .Date = o.JournalDate->AsDate(),
                .Employee = employee,
                .ShownEmployee = _BOff_(employee)};
  // Must be first, because it fills Job and JobFound, which the job request and dimension rules
  // use without checking the pointer.
  PjLineCheckJob(c);
  PjLineCheckJobRequest(c);
  PjLineCheckDateAndEmployee(c);
  PjLineCheckJournalKind(c);
  PjLineCheckDimensions(c);
  PjLineCheckDateWindow(c);
  PjLineCheckUnitCurrencyTextPosted(c);
  TzvTable& items = db.SharedTable(IDTABLEINITEMS);
  // Time lines go to the rate checks. Any other code from a head goes to the stock check, not just
  // the cost code, so a new kind of journal would be treated as taking items from stock until it
  // gets a branch here.
  if (c.Code == _cbInputTime)
    PjLineCheckTimeLine(c, items);
  else if (c.Code != -1)
    PjLineCheckStockItem(c, items);
  // Hands over the gathered text with the first failed field. It belongs at the very end, since
  // throwing earlier would lose the messages of later rules.
  ThrowValidateMessageIfNeeded(c.Messages, c.Failed);
}

}  // namespace zv
