// The one name of a design's case, in each style the outputs write it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/case_name.h"
#include "run/input_names.h"
#include "run/search_methods.h"

namespace trafo::run {
namespace {

SweptValue Swept(const char* name, double value) {
  return {*FindInput(name), value};
}

TEST(CaseName, ComposesEachPartInEachStyle) {
  const std::string file = "data.txt";
  const std::string input = "-";
  const std::string odd = "a\tb.txt";
  const std::string none;
  const std::vector<SweptValue> frequency = {Swept("F", 400)};
  const std::vector<SweptValue> two = {Swept("F", 50), Swept("b_hi", 1.5)};
  const std::vector<SweptValue> voltages = {Swept("U1", 230), Swept("U2", 12.5)};
  const CaseStyle title{FileForm::kEscaped, ": ", ", "};
  const CaseStyle stop{FileForm::kReadable, ", ", ", "};
  const CaseStyle front{FileForm::kAsGiven, " ", " "};
  struct Row {
    const char* why;
    CaseParts parts;
    CaseStyle style;
    const char* name;
  };
  const auto parts = [](const std::string* f, std::optional<TransformerType> t,
                        std::optional<Criterion> c, const SearchMethod* s,
                        const std::vector<SweptValue>* v) {
    CaseParts p;
    p.file = f;
    p.type = t;
    p.criterion = c;
    p.search = s;
    p.swept = v;
    return p;
  };
  const auto shell = TransformerType::kShell;
  const auto toroid = TransformerType::kToroidal;
  const auto mass = Criterion::kMass;
  const auto volume = Criterion::kVolume;
  const SearchMethod* thorough = FindSearchMethod("thorough");
  const Row rows[] = {
      {"a file alone: an unreadable file's stop", parts(&file, {}, {}, nullptr, nullptr), stop,
       "data.txt"},
      {"the standard input is named in words in a stop", parts(&input, {}, {}, nullptr, nullptr),
       stop, "standard input"},
      {"a report's heading keeps the dash", parts(&input, shell, mass, nullptr, nullptr), title,
       "-: shell, mass"},
      {"a file's control bytes are escaped for the terminal",
       parts(&odd, shell, mass, nullptr, nullptr), title, "a\\tb.txt: shell, mass"},
      {"a front's name keeps the file's bytes", parts(&odd, toroid, volume, nullptr, nullptr),
       front, "a\tb.txt toroid volume"},
      {"one swept input", parts(&file, shell, mass, nullptr, &frequency), title,
       "data.txt: shell, mass, F=400"},
      {"several sweeps, in their order, in a stop line",
       parts(&file, toroid, volume, nullptr, &two), stop,
       "data.txt, toroid, volume, F=50, b_hi=1.5"},
      {"U1 and U2 swept are named as inputs", parts(&file, shell, mass, nullptr, &voltages), title,
       "data.txt: shell, mass, U1=230, U2=12.5"},
      {"a chart line of several searches, one file", parts(nullptr, shell, {}, thorough, nullptr),
       front, "shell thorough"},
      {"a chart line of several files and searches", parts(&file, toroid, {}, thorough, nullptr),
       front, "data.txt toroid thorough"},
      {"a chart line of one file and search", parts(nullptr, shell, {}, nullptr, nullptr), front,
       "shell"},
      {"a problem without a file name begins with its type",
       parts(&none, shell, mass, nullptr, &frequency), stop, "shell, mass, F=400"},
  };
  for (const Row& row : rows) EXPECT_EQ(CaseName(row.parts, row.style), row.name) << row.why;
}

}  // namespace
}  // namespace trafo::run
