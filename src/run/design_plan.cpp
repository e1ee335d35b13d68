#include "run/design_plan.h"
#include "io/data_file.h"
#include "run/design_windings.h"

namespace trafo::run {

Problem ProblemOfRun(const Run& run, Problem problem) {
  if (run.material) ApplyMaterial(*run.material, problem);
  for (const Override& set : run.settings) {
    if (!IsVoltageInput(set.input)) InputAt(problem, set.input) = set.value;
  }
  return problem;
}

Plan MakePlan(const Run& run, const CancelToken& cancel) {
  Plan plan;
  plan.run = &run;
  plan.searches = PlannedSearches(run);
  plan.count = DesignCount(run);
  plan.cancel = &cancel;
  plan.data.reserve(run.problems.size());
  for (const ProblemSource& source : run.problems) {
    auto read = std::make_shared<DataSet>();
    DataSet& set = *read;
    set.name = source.name;
    if (source.given) {
      set.problem = *source.given;
    } else {
      try {
        const std::string& name = source.name;
        ReadDataFile(set.problem, name == "-" ? std::string_view() : std::string_view(name),
                     kDataFileBlankLimit);
      } catch (const RuntimeStop& stop) {
        set.readStop = stop;
        if (const StopContext* context = ContextOfStop(stop)) set.readContext = *context;
      }
    }
    set.problem = ProblemOfRun(run, set.problem);
    plan.data.push_back(std::move(read));
  }
  return plan;
}

DesignCase CaseAt(const Plan& plan, long long index) {
  const Run& o = *plan.run;
  DesignCase c;
  c.index = index;
  // The index in mixed radix, the last sweep least significant.
  long long rest = index;
  c.swept.resize(o.sweeps.size());
  for (std::size_t s = o.sweeps.size(); s-- > 0;) {
    const long long n = o.sweeps[s].Count();
    c.swept[s] = {o.sweeps[s].input, o.sweeps[s].ValueAt(rest % n)};
    rest /= n;
  }
  const long long searches = static_cast<long long>(plan.searches.size());
  const SearchMethod* search = plan.searches[static_cast<std::size_t>(rest % searches)];
  rest /= searches;
  const long long criteria = static_cast<long long>(o.criteria.size());
  const long long types = static_cast<long long>(o.types.size());
  const Criterion criterion = o.criteria[static_cast<std::size_t>(rest % criteria)];
  rest /= criteria;
  const TransformerType type = o.types[static_cast<std::size_t>(rest % types)];
  rest /= types;
  c.data = plan.data[static_cast<std::size_t>(rest)];
  c.search = search;
  c.cancel = plan.cancel;

  c.problem = c.data->problem;
  c.problem.type = type;
  c.problem.criterion = criterion;
  for (const SweptValue& s : c.swept) {
    if (!IsVoltageInput(s.input)) InputAt(c.problem, s.input) = s.value;
  }
  // A file that was not read knows only what the command line gives.
  c.known.fill(!c.data->readStop);
  for (const Override& set : o.settings) {
    if (!IsVoltageInput(set.input)) c.known[set.input] = true;
  }
  for (const Sweep& sweep : o.sweeps) {
    if (!IsVoltageInput(sweep.input)) c.known[sweep.input] = true;
  }
  c.voltages = CaseVoltages(o, c.swept);
  c.winding = o.winding;
  // Windings that state their currents give the overall power; a rectifier's V*A stops where its
  // circuit does, which the design's windings then stop with again.
  if (c.voltages && StatesCurrents(*c.voltages)) {
    try {
      c.problem.params.Pg = OverallPower(c.problem, *c.voltages, c.winding);
      c.known[*FindInput("Pg")] = true;
    } catch (const RuntimeStop&) {
    }
  }
  if (o.material) c.material = &*o.material;
  c.requirements = RequirementsAt(o, c.voltages);
  if (!o.cores.empty()) c.cores = &o.cores;
  c.keep = 1 + o.candidates;
  return c;
}

Outcome RowOnCore(const DesignCase& c, const std::shared_ptr<const CoreChoice>& choice, int core) {
  Outcome row;
  row.c = c;
  row.choice = choice;
  row.core = core;
  const CoreDesign& d = choice->cores[static_cast<std::size_t>(core)];
  if (d.designed) {
    row.design = d.design;
    row.windings = d.windings;
  } else {
    row.stop = RuntimeStop{kStopInvalidOperation};
  }
  if (!c.requirements.empty() && row.design) {
    row.constrained = ConstrainedDesign{*row.design, d.holds, d.holds ? 0.0 : 1.0};
  }
  return row;
}

Outcome Compute(DesignCase c) {
  Outcome outcome;
  if (c.data->readStop) {
    outcome.stop = c.data->readStop;
  } else {
    try {
      if (c.cores && c.voltages) {
        // A stop of the choice itself (the cores' sizes and masses beyond the range of the
        // numbers, by the problem's density or a core's sizes) is the case's stop.
        const auto choice = std::make_shared<const CoreChoice>(
            ChooseCore(c.problem, *c.cores, *c.voltages, c.winding,
                       c.requirements, c.keep));
        const int row =
            choice->best >= 0 ? choice->best : static_cast<int>(choice->cores.size()) - 1;
        return RowOnCore(c, choice, row);
      }
      std::optional<BuiltTarget> target;
      if (c.voltages) target = BuiltTarget{*c.voltages, c.winding};
      SearchResult found =
          c.search->design({c.problem, c.requirements, target ? &*target : nullptr, *c.cancel});
      outcome.design = found.constrained.design;
      // A negative overheat (the legacy search takes any alpha) meets no t_max: the run says so,
      // where the dialogue shows the figures as computed.
      if (outcome.design->summary.negativeOverheat) outcome.design->summary.tMet = false;
      if (found.checked) outcome.constrained = std::move(found.constrained);
      outcome.unbuilt = std::move(found.unbuilt);
      if (c.voltages)
        outcome.windings = WindingsOf(*outcome.design, c.problem, *c.voltages, c.winding);
    } catch (const RuntimeStop& stop) {
      outcome.design.reset();
      outcome.stop = stop;
    }
  }
  outcome.c = std::move(c);
  return outcome;
}

}  // namespace trafo::run
