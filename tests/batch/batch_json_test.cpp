// trafo-batch's JSON output read by a real JSON parser: the same rows, fields and numbers as its
// CSV output.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/batch/batch_program.h"

namespace trafo::batch::testing {
namespace {

using Json = nlohmann::ordered_json;  // members in the order written

// Every number of a JSON text as written, in the order of the text: a parsed value alone would
// not show a number written with other digits than the CSV output's.
class NumberTexts : public nlohmann::json_sax<Json> {
 public:
  std::vector<std::string> texts;

  bool number_integer(number_integer_t value) override {
    texts.push_back(std::to_string(value));
    return true;
  }
  bool number_unsigned(number_unsigned_t value) override {
    texts.push_back(std::to_string(value));
    return true;
  }
  bool number_float(number_float_t, const string_t& text) override {
    texts.push_back(text);
    return true;
  }
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }
};

TEST_F(BatchProgram, JsonParsesAndHoldsTheSameValuesAsCsv) {
  const std::vector<std::string> args = {"-t",      "shell",      "-c",      "mass,volume",
                                         "--sweep", "Fv=50,1000", "data.txt"};
  std::vector<std::string> json = args;
  json.insert(json.end(), {"-f", "json", "-o", "out.json"});
  const ProgramRun run = Batch(json);
  EXPECT_EQ(run.status, 200) << run.err;
  const std::string text = ReadFile(dir.Path("out.json"));
  Json value;
  try {
    value = Json::parse(text);  // strict: one value, white space around it at most
  } catch (const Json::parse_error& e) {
    FAIL() << e.what() << "\n" << text;
  }
  NumberTexts numbers;
  ASSERT_TRUE(Json::sax_parse(text, &numbers));
  std::size_t nextNumber = 0;

  ASSERT_TRUE(value.is_array()) << text;
  const auto rows = CsvRows(args, 200);
  ASSERT_EQ(rows.size(), 4u);
  ASSERT_EQ(value.size(), rows.size());
  EXPECT_EQ(value[0]["stop"], 200) << "Fv = Fn stops the first design";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const Json& object = value[r];
    ASSERT_TRUE(object.is_object());
    ASSERT_EQ(object.size(), kFields.size());
    std::size_t k = 0;
    for (const auto& [name, v] : object.items()) {
      EXPECT_EQ(name, kFields[k]);
      // An empty CSV field is null; text is a string; numbers are written alike. A design's
      // flags are null only for a stopped design: t_met is true or false, the bounds met and the
      // notes are text, empty when there are none.
      const bool stopped = !rows[r][FieldIndex("stop")].empty();
      if (name == "t_met" && !stopped) {
        ASSERT_TRUE(v.is_boolean()) << name;
        EXPECT_EQ(v.get<bool>() ? "true" : "false", rows[r][k]);
      } else if ((name == "on_bounds" || name == "notes") && !stopped) {
        ASSERT_TRUE(v.is_string()) << name;
        EXPECT_EQ(v.get<std::string>(), rows[r][k]) << name;
      } else if (rows[r][k].empty()) {
        EXPECT_TRUE(v.is_null()) << name;
      } else if (k < 4) {
        ASSERT_TRUE(v.is_string()) << name;
        EXPECT_EQ(v.get<std::string>(), rows[r][k]) << name;
      } else {
        ASSERT_TRUE(v.is_number()) << name;
        ASSERT_LT(nextNumber, numbers.texts.size());
        EXPECT_EQ(numbers.texts[nextNumber++], rows[r][k]) << name;
      }
      ++k;
    }
  }
  EXPECT_EQ(nextNumber, numbers.texts.size());
}

}  // namespace
}  // namespace trafo::batch::testing
