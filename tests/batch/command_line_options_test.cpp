// The manual page and the reference document name exactly the options trafo-batch takes, as its
// table of options holds them, so an option added, renamed or dropped shows here until its
// documents follow.
#include <gtest/gtest.h>
#include <algorithm>

#include <set>
#include <sstream>
#include <string>

#include "batch/command_line.h"
#include "tests/testing/temp_dir.h"

namespace trafo::batch {
namespace {

std::string Doc(const std::string& name) {
  return trafo::testing::ReadFile(std::string(TRAFO_SOURCE_DIR) + "/doc/" + name);
}

// The roff text as read: "\-" a hyphen, font changes (\fB, \fR ...) dropped.
std::string Plain(const std::string& roff) {
  std::string text;
  for (std::size_t k = 0; k < roff.size(); ++k) {
    if (roff.compare(k, 2, "\\-") == 0) {
      text += '-';
      ++k;
    } else if (roff.compare(k, 2, "\\f") == 0 && k + 2 < roff.size()) {
      k += 2;
    } else {
      text += roff[k];
    }
  }
  return text;
}

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

std::set<std::string> LongNames(const std::string& text) {
  std::set<std::string> names;
  for (std::size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at)) {
    std::size_t end = at + 2;
    if (end < text.size() && text[end] >= 'a' && text[end] <= 'z') {
      while (end < text.size() && IsNameChar(text[end])) ++end;
      names.insert(text.substr(at + 2, end - at - 2));
    }
    at = end;
  }
  return names;
}

// -x standing alone (not "-" of a number or a word), as "-t" or "-t ", " --type".
std::set<char> ShortNames(const std::string& text) {
  const auto apart = [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '"'; };
  std::set<char> names;
  for (std::size_t k = 0; k + 1 < text.size(); ++k) {
    const char letter = text[k + 1];
    if (text[k] == '-' && (k == 0 || apart(text[k - 1])) &&
        ((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z')) &&
        (k + 2 == text.size() || apart(text[k + 2]) || text[k + 2] == ',')) {
      names.insert(letter);
    }
  }
  return names;
}

std::set<std::string> TableLongNames() {
  std::set<std::string> names;
  for (const OptionForm& option : OptionTable()) names.insert(std::string(option.longName));
  return names;
}

std::set<char> TableShortNames() {
  std::set<char> names;
  for (const OptionForm& option : OptionTable()) {
    if (option.shortName != 0) names.insert(option.shortName);
  }
  return names;
}

// The lines of a manual page's section, from ".SH NAME" to the next section.
std::string Section(const std::string& page, const std::string& name) {
  std::istringstream in(page);
  std::string line, text;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind(".SH", 0) == 0)
      inside = line == ".SH " + name;
    else if (inside)
      text += line + "\n";
  }
  return text;
}

// The tag lines of the OPTIONS section (the line after each .TP): the options described.
std::string OptionTags(const std::string& page) {
  std::istringstream in(Section(page, "OPTIONS"));
  std::string line, tags;
  bool tag = false;
  while (std::getline(in, line)) {
    if (tag) tags += line + "\n";
    tag = line == ".TP";
  }
  return Plain(tags);
}

TEST(CommandLineOptionsTest, ManualPageDescribesEveryOptionOnce) {
  const std::string page = Doc("trafo-batch.1");
  const std::string tags = OptionTags(page);
  EXPECT_EQ(LongNames(tags), TableLongNames()) << tags;
  EXPECT_EQ(ShortNames(tags), TableShortNames()) << tags;
  // Each short letter is described beside its own long name, as -t ", " --type.
  for (const OptionForm& option : OptionTable()) {
    if (option.shortName == 0) continue;
    const std::string pair =
        std::string("-") + option.shortName + " \", \" --" + std::string(option.longName);
    EXPECT_TRUE(tags.find(pair + " ") != std::string::npos ||
                tags.find(pair + "\n") != std::string::npos)
        << pair;
  }
}

// A name in the prose or the synopsis that is no option (a stale or misspelt one) is a fault.
TEST(CommandLineOptionsTest, DocumentsNameNoOtherOptions) {
  const std::string page = Plain(Doc("trafo-batch.1"));
  const std::set<std::string> known = TableLongNames();
  const std::set<char> letters = TableShortNames();
  for (const auto& [name, text] : {std::pair<std::string, std::string>{"trafo-batch.1", page},
                                   {"trafo-batch.md", Doc("trafo-batch.md")}}) {
    for (const std::string& option : LongNames(text)) {
      EXPECT_TRUE(known.count(option)) << name << ": --" << option;
    }
  }
  const std::string synopsis = Plain(Section(Doc("trafo-batch.1"), "SYNOPSIS"));
  for (const char letter : ShortNames(synopsis)) {
    EXPECT_TRUE(letters.count(letter)) << "synopsis: -" << letter;
  }
  EXPECT_FALSE(ShortNames(synopsis).empty()) << synopsis;
}

// --help's lines of an option begin with that option's own form, so the table's help column
// cannot drift from its names.
TEST(CommandLineOptionsTest, HelpLinesBeginWithTheirOption) {
  const std::string help = HelpText();
  for (const OptionForm& option : OptionTable()) {
    const std::string name = "--" + std::string(option.longName);
    const std::string head = option.shortName != 0
                                 ? std::string("  -") + option.shortName + ", " + name
                                 : "      " + name;
    // An option's lines, the part made from other tables included.
    const std::string lines =
        std::string(option.help) + (option.helpTail != nullptr ? option.helpTail() : "");
    ASSERT_GT(lines.size(), head.size()) << name;
    EXPECT_EQ(lines.substr(0, head.size()), head) << name;
    const char after = lines[head.size()];
    EXPECT_TRUE(after == ' ' || after == '\n') << name;
    EXPECT_EQ(lines.back(), '\n') << name;
    EXPECT_NE(help.find(lines), std::string::npos) << name;
  }
}

// Every setting of the engine's table is an option, and reads what the option is given.
TEST(CommandLineOptionsTest, EverySettingOfTheEngineIsAnOption) {
  for (const TextSetting& setting : TextSettings()) {
    const std::string name(setting.name);
    bool offered = false;
    for (const OptionForm& option : OptionTable()) {
      std::string optionName(option.longName);
      std::replace(optionName.begin(), optionName.end(), '-', '_');
      offered = offered || (optionName == setting.name && option.takesValue);
    }
    EXPECT_TRUE(offered) << name;
  }
  const std::vector<std::string> args = {
      "-t", "shell",     "-c",      "mass",         "--voltages", "1:2",     "--cores",
      "ei", "--thermal", "surface", "--candidates", "3",          "data.txt"};
  const BatchRequest request = ParseCommandLine(args);
  EXPECT_EQ(request.run.winding.thermal, ThermalLaw::kSurface);
  EXPECT_EQ(request.run.candidates, 3);
}

// The windings' settings of the engine's table are options of their own and names of --set, and
// refuse what they cannot take.
TEST(CommandLineOptionsTest, WindingSettingsReadAsOptionsAndThroughSet) {
  const std::vector<std::string> head = {"-t", "shell", "-c", "mass", "--voltages", "230:12"};
  const auto parse = [&](std::vector<std::string> more) {
    more.insert(more.begin(), head.begin(), head.end());
    more.push_back("data.txt");
    return ParseCommandLine(more).run.winding;
  };
  const WindingOptions set = parse({"--set", "conductor=aluminium", "--set", "ambient=40", "--set",
                                    "supply_tolerance=0.15", "--set", "joint_gap=butt"});
  EXPECT_EQ(set.conductor, Conductor::kAluminium);
  EXPECT_EQ(set.ambient, 40);
  EXPECT_EQ(set.supply_tolerance, 0.15);
  EXPECT_EQ(set.joint_gap, kButtJointGap);
  const WindingOptions options = parse({"--conductor", "copper", "--joint-gap", "0.05"});
  EXPECT_EQ(options.conductor, Conductor::kCopper);
  EXPECT_EQ(options.joint_gap, 0.05);
  EXPECT_EQ(parse({}).joint_gap, kInterleavedJointGap);
  EXPECT_EQ(parse({}).ambient, 25);
  const struct {
    std::vector<std::string> args;
    const char* words;
  } faults[] = {
      {{"--set", "conductor=silver"}, "unknown conductor 'silver' (known: copper, aluminium)"},
      {{"--ambient", "hot"}, "'hot' is not a number"},
      {{"--supply-tolerance", "2"}, "is not a share of U1 from 0 to 1"},
      {{"--joint-gap", "-1"}, "interleaved, butt or a gap from 0 to 10 mm"},
  };
  for (const auto& fault : faults) {
    try {
      parse(fault.args);
      ADD_FAILURE() << fault.words;
    } catch (const UsageError& e) {
      EXPECT_NE(e.message.find(fault.words), std::string::npos) << e.message;
    }
  }
}

}  // namespace
}  // namespace trafo::batch
