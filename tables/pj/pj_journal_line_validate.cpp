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

namespace zv {

namespace {

constexpr int32_t kPJJournalLineValidateTimeJournal = 0, kCostJournal = 1;
constexpr int32_t kPJJournalLineValidatePjJobNotStarted = 21;           // "PJ-JOBNOTSTARTED"
constexpr int32_t kPJJournalLineValidatePjJobFinished = 22;             // "PJ-JOBFINISHED"
constexpr int32_t kPjJournalEntryTimeItemCode = 54;  // "PJ-JOURNALENTRYTIMEITEMCODE"
constexpr int32_t kJobStatusNotStarted = 0, kJobStatusFinished = 3;
constexpr int kUnitsByCode = 1;

// A date window of a journal kind: switch, first and last control numbers, and the text numbers
// of the too-old and too-new messages.
struct DateWindow {
  int32_t Switch, From, To, OldText, NewText;
};
constexpr DateWindow kTimeWindow{70, 71, 79, 3044440, 3044441};  // "PJ-USEJOURNALDATERESTRICTION"
constexpr DateWindow kCostWindow{80, 81, 82, 3044442, 3044443};  // "PJ-USECOSTJOURNALDATERESTRICTION"

// The kinds of work of a time line and the text numbers of their rate messages (a) to (f).
struct RateKind {
  const char* Quantity;
  const char* Word;
  int32_t Texts[6];
  const char* CostText;  // (f): the employee's cost for day time and overtime, the rate's otherwise
  const char* EmployeeCost;
};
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

}  // namespace

void _TTablePjJournalLine::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PjJournalLineObject& o = *fObj;
  _TTablePjJournalHead* head = nullptr;
  if (o.HeadId->AsInteger() >= 1) {
    try {
      head = GetMasterTable();
    } catch (const std::exception&) {
      head = nullptr;  // a line of no head: rule 23d says so
    }
  }
  const std::string journal = head == nullptr ? std::string() : _BOff_(head->Obj().EmployeeNumber->AsString());
  const std::string lineId = std::to_string(o.LineIdentifier->AsInteger());
  const int32_t code = head == nullptr ? -1 : head->Obj().JournalCode->AsInteger();
  std::string messages;
  TField* failed = nullptr;
  auto error = [&](const std::string& text, TzvField* field) {
    if (failed == nullptr) failed = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  // A message with the journal and line built in: its own arguments, then those two.
  auto framed = [&](std::string_view text, std::vector<FormatArg> args, int32_t number) {
    args.emplace_back(journal);
    args.emplace_back(lineId);
    return zvFormatString(text, args, number);
  };
  // A message followed by the frame of its own text number.
  auto plusFrame = [&](const std::string& text, int32_t frameNumber) {
    return text + zvFormatString(".  Dagbók: %s Lína: %s", {journal, lineId}, frameNumber);
  };
  auto warn = [&](const std::string& text) {
    if (warningMessage != nullptr) warningMessage->push_back(text);
  };
  auto blank = [](TzvField* f) { return BOff(f->AsString()).empty(); };

  const std::string jobNumber = o.JobNumber->AsString(), shownJob = _BOff_(jobNumber);
  const std::string phase = o.PhaseId->AsString(), task = o.TaskId->AsString();
  const bool phases = PjPhasesVisible(db), tasks = PjTasksVisible(db);
  // The job.
  bool jobFound = false;
  if (jobNumber.empty()) {
    error(framed("Verknúmer má ekki vanta.  Dagbók: %s Lína: %s", {}, 3044392), o.JobNumber);
  } else if (!PjJobExists(db, jobNumber, false)) {
    error(plusFrame(zvFormatString("Verk númer %s er ekki til", {shownJob}, 3037618), 3044393), o.JobNumber);
  } else {
    jobFound = true;
  }
  PJJobObject& job = GetPjJobObj();
  if (jobFound) {
    const int32_t status = job.JobStatus->AsInteger();
    if (status == kJobStatusNotStarted && db.GetGeCtrlNumber(kPJJournalLineValidatePjJobNotStarted) == 0)
      error(plusFrame(zvFormatString("Óleyfilegt að skrá á verk með stöðu \"Ekki hafið\"", {}, 3037619), 3044394),
            o.JobNumber);
    if (status == kJobStatusFinished && db.GetGeCtrlNumber(kPJJournalLineValidatePjJobFinished) == 0)
      error(plusFrame(zvFormatString("Ekki hægt að skrá. Verk %s er með stöðuna \"Lokið\"", {shownJob}, 3037621),
                      3044395),
            o.JobNumber);
    if (phases) {
      if (job.PhaseRequired->AsBoolean() && blank(o.PhaseId))
        error(plusFrame(zvFormatString("Verkþáttur er skilyrtur fyrir verk %s", {shownJob}, 3039842), 3044397),
              o.PhaseId);
      if (!phase.empty()) {
        if (!PjPhaseExists(db, phase, false)) {
          error(plusFrame(zvFormatString("Verkþáttur %s er ekki til", {phase}, 3042513), 3044398), o.PhaseId);
        } else {
          TzvTable& phaseRow = db.SharedTable(IDTABLEPJPHASES);
          if (phaseRow.FieldByNameZv("Inactive")->AsBoolean())
            error(plusFrame(zvFormatString("Ekki leyft að skrá verkþátt \"%s\" sem er óvirkur", {phase}, 3047613),
                            3044399),
                  o.PhaseId);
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
          const int32_t type = job.JobType->AsInteger();
          if (type >= 0 && type < 4 && phaseRow.FieldByNameZv(forbidden[type].Field)->AsBoolean())
            error(plusFrame(zvFormatString(forbidden[type].Text, {}, forbidden[type].Number), forbidden[type].Frame),
                  o.PhaseId);
          if (PjJob_HasPhasesLinked(db, jobNumber) && !PjJobPhaseLinkExists(db, jobNumber, phase, false))
            error(plusFrame(zvFormatString("Verkþáttur %s er ekki tengdur verkinu %s og því má ekki skrá hann á "
                                           "dagbókarlínu",
                                           {phase, shownJob}, 3042514),
                            3044403),
                  o.PhaseId);
        }
      }
    }
    if (tasks) {
      if (job.TaskRequired->AsBoolean() && blank(o.TaskId))
        error(plusFrame(zvFormatString("Verkliður er skilyrtur fyrir verk %s", {shownJob}, 3042515), 3044404),
              o.TaskId);
      if (!task.empty() && !PjTaskExists(db, task, false))
        error(plusFrame(zvFormatString("Verkliður %s er ekki til", {task}, 3042516), 3044405), o.TaskId);
      if (!task.empty() && PjJob_HasTasksLinked(db, jobNumber) && !PjJobTaskLinkExists(db, jobNumber, task, false))
        error(plusFrame(zvFormatString("Verkliður %s er ekki tengdur verkinu %s og því má ekki skrá hann á "
                                       "dagbókarlínu",
                                       {task, shownJob}, 3042517),
                        3044406),
              o.TaskId);
    }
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
        error(plusFrame(zvFormatString(d.Text, {shownJob}, d.Number), d.Frame), d.Line);
  }

  // The job request.
  if (PjJobRequestInCompanyVisible(db)) {
    const std::string request = o.JobRequestId->AsString(), shownRequest = _BOff_(request);
    if (!blank(o.JobRequestId)) {
      if (!PjJobRequestExists(db, request, false)) {
        error(framed("Verkbeiðni %s er ekki til.  Dagbók: %s Lína: %s", {shownRequest}, 3044411), o.JobRequestId);
      } else {
        TzvTable& requests = db.SharedTable(IDTABLEGEREQUEST);
        const int32_t status = requests.FieldByNameZv("Status")->AsInteger();
        if (status != 0 && status != 1)
          error(framed("Verkbeiðni %s er ekki með stöðuna \"Í vinnslu\".  Dagbók: %s Lína: %s", {shownRequest},
                       3044412),
                o.JobRequestId);
        const std::string requestJob = requests.FieldByNameZv("JobNumber")->AsString();
        if (StringMin(requestJob, jobNumber) != 0)
          error(framed("Misræmi: Verknúmer %s í verkbókarlínu er annað en verknúmer %s á verkbeiðni %s.  Dagbók: "
                       "%s Lína: %s",
                       {shownJob, _BOff_(requestJob), shownRequest}, 3044413),
                o.JobRequestId);
      }
    } else if (jobFound && job.JobRequestRequired->AsBoolean()) {
      error(framed("Verður að skrá verkbeiðni á þetta verk.  Dagbók: %s Lína: %s", {}, 3044410), o.JobRequestId);
    }
  }

  // Date and employee.
  const uint32_t date = o.JournalDate->AsDate();
  if (date == 0) error(framed("Dagsetningu má ekki vanta.  Dagbók: %s Lína: %s", {}, 3044415), o.JournalDate);
  const std::string employee = o.EmployeeNumber->AsString(), shownEmployee = _BOff_(employee);
  if (employee.empty())
    error(framed("Starfsmannsnúmer vantar á verkdagbókarlínu.  Dagbók: %s Lína: %s", {}, 3044416), o.EmployeeNumber);
  const bool employeeFound = GeEmployeeExists(db, shownEmployee, false);
  if (!employeeFound) {
    error(plusFrame(zvFormatString("Starfsmaður er ekki til.", {}, 3011361), 3044417), o.EmployeeNumber);
  } else if (db.SharedTable(IDTABLEGEEMPLOYEES).FieldByNameZv("Status")->AsInteger() != 0) {
    warn(framed("Starfsmaður %s er ekki með stöðu \"Virkur\".  Dagbók: %s Lína: %s", {shownEmployee}, 3047614));
  }
  if (head != nullptr) {
    if (date < head->Obj().JournalDateFrom->AsDate() || date > head->Obj().JournalDateTo->AsDate())
      error(framed("Dagsetning %s er ekki innan gildistíma verkdagbókar.  Dagbók: %s Lína: %s", {FormattedDate(date)},
                   3044418),
            o.JournalDate);
    if (StringMin(employee, head->Obj().EmployeeNumber->AsString()) != 0)
      error(framed("Starfsmannsnúmer á verkdagbókarlínu stemmir ekki við haus.  Dagbók: %s Lína: %s", {}, 3044419),
            o.EmployeeNumber);
  }

  // The kind of journal.
  if (code == kPJJournalLineValidateTimeJournal && o.QuantityItem->AsFloat() != 0)
    error(plusFrame(zvFormatString("Óleyfilegt að skrá einingar í tímaskráningardagbók", {}, 3040027), 3044420),
          o.QuantityItem);
  if (code == kCostJournal) {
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
      if (q.Quantity->AsFloat() != 0) error(plusFrame(zvFormatString(q.Text, {}, q.Number), q.Frame), q.Quantity);
    const std::string item = o.ItemNumber->AsString();
    if (item.empty())
      error(plusFrame(zvFormatString("Vörunúmer má ekki vanta", {}, 3040158), 3044425), o.ItemNumber);
    else if (!ItemExists(db, item, false))
      error(plusFrame(zvFormatString("Vörunúmer %s er ekki til.", {item}, 3040159), 3044426), o.ItemNumber);
    else if (db.SharedTable(IDTABLEINITEMS).FieldByNameZv("Inactive")->AsBoolean())
      error(framed("Vörunúmer %s er óvirkt.  Dagbók: %s Lína: %s", {item}, 3044427), o.ItemNumber);
  }
  if (o.HeadId->AsInteger() < 1)
    error(plusFrame(zvFormatString("Auðkenni dagbókar vantar", {}, 3037622), 3044429), o.HeadId);

  // Dimensions the company uses.
  const bool phaseFound = phases && !blank(o.PhaseId) && PjPhaseExists(db, phase, false);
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
    const bool third = d.Line == o.Dim3;  // its texts name the job or the phase
    if (jobFound && d.JobRequired->AsBoolean() && blank(d.Line))
      error(third ? framed(d.ByJob, {shownJob}, d.ByJobNumber) : framed(d.ByJob, {}, d.ByJobNumber), d.Line);
    if (phaseFound && db.SharedTable(IDTABLEPJPHASES).FieldByNameZv(d.PhaseRequired)->AsBoolean() && blank(d.Line))
      error(third ? framed(d.ByPhase, {phase}, d.ByPhaseNumber) : framed(d.ByPhase, {}, d.ByPhaseNumber), d.Line);
    if (!blank(d.Line) && !d.Exists(db, d.Line->AsString(), false))
      error(framed(d.Missing, {_BOff_(d.Line->AsString())}, d.MissingNumber), d.Line);
  }

  // The date window of the journal's kind.
  const DateWindow* window = code == kPJJournalLineValidateTimeJournal ? &kTimeWindow : code == kCostJournal ? &kCostWindow : nullptr;
  if (window != nullptr && db.GetGeCtrlNumber(window->Switch) == 1) {
    const auto packed = static_cast<int32_t>(date);
    if (packed < db.GetGeCtrlNumber(window->From))
      error(framed("Ekki leyfilegt að slá inn svo gamla dagsetningu %s.  Dagbók: %s Lína: %s", {FormattedDate(date)},
                   window->OldText),
            o.JournalDate);
    if (packed > db.GetGeCtrlNumber(window->To))
      error(framed("Ekki leyfilegt að slá inn svo nýja dagsetningu %s.  Dagbók: %s Lína: %s", {FormattedDate(date)},
                   window->NewText),
            o.JournalDate);
  }
  // Unit, currency, text, posted.
  if (!blank(o.UnitCode) && !xExists(db, {Variant(o.UnitCode->AsString())}, &k_TTableInUnitsClass, kUnitsByCode))
    error(plusFrame(zvFormatString("Einingin %s er ekki til", {_BOff_(o.UnitCode->AsString())}, 3042518), 3044444),
          o.UnitCode);
  if (!blank(o.CurrencyCode) && !CurrencyExists(db, o.CurrencyCode->AsString(), false))
    error(plusFrame(zvFormatString("Gjaldmiðillinn %s er ekki til", {_BOff_(o.CurrencyCode->AsString())}, 3042519),
                    3044445),
          o.CurrencyCode);
  if (blank(o.Text)) warn(framed("Enginn texti (vinnulýsing) skráð í línu.  Dagbók: %s Lína: %s", {}, 3044446));
  if (State() == dsEdit && o.Posted->AsBoolean())
    error(zvFormatString("Ekki er hægt að breyta dagbókarfærslu þar sem hún er bókuð.", {}, 3045078), o.Posted);

  TzvTable& items = db.SharedTable(IDTABLEINITEMS);
  auto itemField = [&](const char* name) { return items.FieldByNameZv(name); };
  const std::string item = o.ItemNumber->AsString(), shownItem = _BOff_(item);
  if (code == kPJJournalLineValidateTimeJournal) {
    TzvField* const quantities[] = {o.QuantityDayTime, o.QuantityOverTime, o.QuantityDriveTime, o.QuantityDayPayUnits};
    bool anyWork = false;
    for (TzvField* q : quantities) anyWork = anyWork || q->AsFloat() != 0;
    if (!anyWork)
      warn(framed("Vantar að skrá dagv., yfirv., akstur eða dagpeninga í línu.  Dagbók: %s Lína: %s", {}, 3044447));
    if (db.GetGeCtrlNumber(kPjJournalEntryTimeItemCode) == 1 && !blank(o.ItemNumber)) {
      // The typed rate item stands for every kind of work. Its other checks read the item found.
      if (!ItemCodeExists(db, item, false)) {
        error(framed("Innslegin taxti/vörunúmer %s er ekki til.  Dagbók: %s Lína: %s", {shownItem}, 3044448),
              o.ItemNumber);
      } else {
        if (itemField("Inactive")->AsBoolean())
          error(framed("Innslegin taxti/vörunúmer %s er óvirkur.  Dagbók: %s Lína: %s", {shownItem}, 3044449),
                o.ItemNumber);
        if (itemField("ItemClass")->AsInteger() == 0)
          error(framed("Dagvinnutaxti %s má ekki vera lagervara.  Dagbók: %s Lína: %s", {shownItem}, 3044450),
                o.ItemNumber);
        if (IsZero(itemField("UnitPrice1")->AsFloat()))
          warn(framed("Dagvinnutaxti %s hefur 0 í söluverð.  Dagbók: %s Lína: %s", {shownItem}, 3044451));
      }
    } else {
      for (int32_t kind = 0; kind < 4; ++kind) {
        const RateKind& k = kRateKinds[kind];
        TzvField* quantity = FieldByNameZv(k.Quantity);
        if (quantity->AsFloat() == 0) continue;
        const std::string rate = GetItemCodeForJobType(kind), shownRate = _BOff_(rate);
        const std::string word = k.Word;
        if (shownRate.empty()) {
          error(framed((word + " óskilgreindur fyrir starfsmann %s.  Dagbók: %s Lína: %s"), {journal},
                       k.Texts[0]),
                quantity);
          continue;
        }
        // An unknown rate stands alone: the item table does not hold it.
        if (!ItemCodeExists(db, rate, false)) {
          error(framed((word + " %s er ekki til.  Dagbók: %s Lína: %s"), {shownRate}, k.Texts[1]), quantity);
          continue;
        }
        if (itemField("Inactive")->AsBoolean())
          error(framed((word + " %s er óvirkur.  Dagbók: %s Lína: %s"), {shownRate}, k.Texts[2]),
                o.ItemNumber);
        if (itemField("ItemClass")->AsInteger() == 0)
          error(framed((word + " %s má ekki vera lagervara.  Dagbók: %s Lína: %s"), {shownRate}, k.Texts[3]),
                o.ItemNumber);
        if (IsZero(itemField("UnitPrice1")->AsFloat()))
          warn(framed((word + " %s hefur 0 í söluverð.  Dagbók: %s Lína: %s"), {shownRate}, k.Texts[4]));
        const bool noItemCost = IsZero(itemField("CostPrice")->AsFloat());
        if (k.EmployeeCost != nullptr) {
          if (noItemCost && GeEmployeeExists(db, shownEmployee, false) &&
              IsZero(db.SharedTable(IDTABLEGEEMPLOYEES).FieldByNameZv(k.EmployeeCost)->AsFloat()))
            warn(framed(k.CostText, {journal, shownRate}, k.Texts[5]));
        } else if (noItemCost) {
          warn(framed(k.CostText, {shownRate}, k.Texts[5]));
        }
      }
    }
  } else if (code != -1) {
    // An item and the stock it is taken from.
    const bool itemFound = ItemCodeExists(db, item, false);
    if (!itemFound)
      error(framed("Innslegin taxti/vörunúmer %s er ekki til.  Dagbók: %s Lína: %s", {shownItem}, 3044452),
            o.ItemNumber);
    else if (itemField("Inactive")->AsBoolean())
      error(framed("Innslegin taxti/vörunúmer %s er óvirkt.  Dagbók: %s Lína: %s", {shownItem}, 3044453),
            o.ItemNumber);
    const int32_t itemClass = itemFound ? itemField("ItemClass")->AsInteger() : -1;
    if (o.QuantityItem->AsFloat() == 0)
      warn(framed("Vantar að skrá úttekið magn af lager í verkdagbókarlínu.  Dagbók: %s Lína: %s", {}, 3044454));
    const std::string warehouse = o.Warehouse->AsString();
    if (blank(o.Warehouse))
      error(framed("Birgðageymslu má ekki vanta í línu.  Dagbók: %s Lína: %s", {}, 3044455), o.Warehouse);
    else if (!WarehouseExists(db, warehouse, false))
      error(plusFrame(zvFormatString("Birgðageymslan %s er ekki til", {_BOff_(warehouse)}, 3042520), 3044456),
            o.Warehouse);
    else if ((itemClass == 0 || itemClass == 4) && !ItemExistsInWarehouse(db, item, warehouse))
      error(framed("Vörunúmer %s er ekki til í birgðageymslu %s.  Dagbók: %s Lína: %s", {shownItem, _BOff_(warehouse)},
                   3044457),
            o.ItemNumber);
  }
  ThrowValidateMessageIfNeeded(messages, failed);
}

}  // namespace zv
