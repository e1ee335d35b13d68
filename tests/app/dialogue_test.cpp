// The whole program through a pseudo-terminal, typed as a person would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/pty_session.h"
#include "tests/app/sample_data.h"

namespace trafo::testing {
namespace {

// The parameters of the sample data, as a person types them.
const char* const kParameterAnswers[] = {
    "0.3", "0.95", "1.11", "1.2", "100", "1",      "2",   "50", "1000",
    "1.3", "1.7",  "7.65", "50",  "1.5", "0.0012", "8.9", "50", "400",
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2) {
    lines.push_back(text.substr(from, at - from));
  }
  if (from < text.size()) lines.push_back(text.substr(from));
  return lines;
}

// The terminal turns each line end into CR LF once more; what matters is the lines.
std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

// The last colour or attribute sequence written on the terminal.
std::string LastAttributeChange(const std::string& screen) {
  for (std::size_t at = screen.rfind("\x1b["); at != std::string::npos;
       at = at == 0 ? std::string::npos : screen.rfind("\x1b[", at - 1)) {
    const std::size_t end = screen.find_first_of("ABCDEFGHJKSTfmhl", at + 2);
    if (end != std::string::npos && screen[end] == 'm') return screen.substr(at, end - at + 1);
  }
  return "";
}

class Dialogue : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = PseudoTerminalsMissing(); !why.empty()) GTEST_SKIP() << why;
  }
  void TearDown() override { Close(session); }

  void Start(const std::string& stdoutPath = "") {
    session = StartTrafo({dir.path(), stdoutPath, false});
    before = session.users;
  }
  void Answer(std::string_view prompt, std::string_view keys) {
    ASSERT_TRUE(trafo::testing::Answer(session, prompt, keys));
  }
  std::string Path(const std::string& name) const { return dir.Path(name); }

  TempDir dir;
  PtySession session;
  termios before{};
};

TEST_F(Dialogue, KeyboardSessionSavesItsDataAndWritesTheReport) {
  Start();
  // Enter alone at the three questions: a toroidal transformer for minimum volume, typed data.
  Answer("Расчет тороидального трансформатора(введите T)", "\r");
  Answer("Расчет на минимум объема(введите V)", "\r");
  Answer("Ввод данных из файла(Y/N)?", "\r");

  // Two numbers on one line: the prompt of Kc is written and does not wait.
  Answer("Введите коэффициент заполнения окна сердечника Ко=", "0.3 0.95\r");
  ASSERT_TRUE(WaitFor(session,
                      "Введите коэффициент заполнения сердечника материалом Кс="
                      "Введите коэффициент формы фазного напряжения Kf="));
  // Enter alone is no number: no new prompt, the program waits on the next line.
  Type(session, "\r");
  Pause(session, 200);
  EXPECT_EQ(WithoutCarriageReturns(session.screen.substr(session.mark)), "\n");
  Type(session, "1.11\r");
  // Backspace, a lone Esc and an arrow key while typing a number.
  Answer("обмоток R=",
         "9\x7f"
         "1.2\r");
  Answer("(в В*А) Рг=", "555");
  Pause(session, 300);
  Type(session, "\x1b");
  Pause(session, 300);
  Type(session, "100\r");
  Answer("(в Тл) В1=", "1\x1b[D\r");
  for (int k = 6; k < 17; ++k) Type(session, std::string(kParameterAnswers[k]) + "\r");
  // A number after the eighteenth becomes the lower bound of b; the rest of its line is dropped.
  Answer("Введите рабочую частоту(в Гц) F=", "400 0.2 777\r");
  ASSERT_TRUE(WaitFor(session, "Определите диапозоны поиска оптимальных индукции, плотности тока"));
  Answer("Для пермаллоя не > 1.5)", "1.5\r");
  for (const char* bound : {"1", "6", "0.5", "3", "0.5", "3", "0.5", "4"}) {
    Type(session, std::string(bound) + "\r");
  }

  Answer("Записать введенные данные в файл?(Y/N)", "y\r");
  Answer("Введите имя входного файла? ", "data.txt\r");
  ASSERT_TRUE(WaitFor(session, "Данные записаны в файлdata.txt\r"));
  Answer("Для продолжения нажмите любую клавишу", "x");
  Pause(session, 200);
  Type(session, "\r");
  Answer("Введите имя выходного файла? ", "report.txt\r");
  ASSERT_TRUE(WaitFor(session, "Данные расчета записаны в файл  report.txt\r"));
  // The key of the last wait is taken, and what was typed after it is discarded: none of it
  // reaches the shell.
  Answer("Для выхода нажми любую клавишу ...", "qls -l\r");
  ASSERT_EQ(WaitExit(session), 0) << session.screen;
  EXPECT_TRUE(SameModes(TerminalModes(session), before));
  EXPECT_EQ(LastAttributeChange(session.screen), "\x1b[0m");
  termios raw = TerminalModes(session);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 1;
  tcsetattr(session.slave, TCSANOW, &raw);
  char key = 0;
  EXPECT_EQ(read(session.slave, &key, 1), 0) << "left for the shell: " << key;

  EXPECT_EQ(ReadFile(Path("data.txt")), kSampleData);
  const std::vector<std::string> report = Lines(ReadFile(Path("report.txt")));
  ASSERT_EQ(report.size(), 19u);
  // Code page 866: "   Расчетные параметры тороидального ..." and "... на минимум объема ".
  EXPECT_EQ(report[0].substr(0, 5), "   \x90\xa0");
  EXPECT_EQ(report[1],
            "              \xad\xa0 \xac\xa8\xad\xa8\xac\xe3\xac \xae\xa1\xea\xa5\xac\xa0 ");

  // A second session reads the saved file and designs the same transformer.
  Close(session);
  Start();
  Answer("(введите T)", "\r");
  Answer("(введите V)", "\r");
  Answer("(Y/N)?", "Y\r");
  Answer("Введите имя входного файла? ", "data.txt\r");
  Answer("Введите имя выходного файла? ", "again.txt\r");
  Answer("Для выхода нажми любую клавишу ...", "\r");
  ASSERT_EQ(WaitExit(session), 0) << session.screen;
  EXPECT_EQ(ReadFile(Path("again.txt")), ReadFile(Path("report.txt")));
}

TEST_F(Dialogue, EmptyReportNameSendsTheReportToStandardOutput) {
  WriteFile(Path("data.txt"), kSampleData);
  Start(Path("stdout.txt"));
  Answer("(введите T)", "b\r");
  Answer("(введите V)", "M\r");
  Answer("(Y/N)?", "y\r");
  Answer("Введите имя входного файла? ", "data.txt\r");
  Answer("Введите имя выходного файла? ", "\r");
  Answer("Для выхода нажми любую клавишу ...", " ");
  ASSERT_EQ(WaitExit(session), 0) << session.screen;
  const std::vector<std::string> report = Lines(ReadFile(Path("stdout.txt")));
  ASSERT_EQ(report.size(), 19u);
  EXPECT_EQ(report[0].substr(0, 3), " \x90\xa0");  // " Расчетные параметры броневого ..."
  EXPECT_EQ(report[1], "              \xad\xa0 \xac\xa8\xad\xa8\xac\xe3\xac \xac\xa0\xe1\xe1\xeb ");
  // The dialogue stayed on the terminal.
  EXPECT_EQ(session.screen.find("Runtime error"), std::string::npos);
}

TEST_F(Dialogue, FaultsAndBreaksEndTheRunWithTheirStatus) {
  WriteFile(
      Path("equal-frequencies.txt"),
      std::string(kSampleData)
          .replace(std::string(kSampleData).find(" 1.0000000000E+03"), 17, " 5.0000000000E+01"));
  struct Row {
    const char* what;
    std::vector<std::pair<const char*, const char*>> answers;  // prompt, keys
    const char* screen;                                        // text that ends the run
    int status;
  };
  const Row rows[] = {
      {"a bad number",
       {{"(введите T)", "\r"}, {"(введите V)", "\r"}, {"(Y/N)?", "\r"}, {"Ко=", "1,5\r"}},
       "Runtime error 106 at ",
       106},
      {"a missing data file",
       {{"(введите T)", "\r"},
        {"(введите V)", "\r"},
        {"(Y/N)?", "y\r"},
        {"входного файла? ", "missing.txt\r"}},
       "Runtime error 002 at ",
       2},
      {"equal frequencies of the loss coefficient",
       {{"(введите T)", "\r"},
        {"(введите V)", "\r"},
        {"(Y/N)?", "y\r"},
        {"входного файла? ", "equal-frequencies.txt\r"},
        {"выходного файла? ", "r.txt\r"}},
       "Runtime error 200 at ",
       200},
      {"Ctrl-C in the middle of a number",
       {{"(введите T)", "\r"}, {"(введите V)", "\r"}, {"(Y/N)?", "\r"}, {"Ко=", "0.3\x03"}},
       "^C\r",
       255},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Start();
    for (const auto& [prompt, keys] : row.answers) Answer(prompt, keys);
    EXPECT_TRUE(WaitFor(session, row.screen)) << session.screen;
    EXPECT_EQ(WaitExit(session), row.status);
    EXPECT_TRUE(SameModes(TerminalModes(session), before));
    EXPECT_EQ(LastAttributeChange(session.screen), "\x1b[0m");
    Close(session);
  }
  // The report file is created before the computation and stays empty when it stops.
  EXPECT_EQ(ReadFile(Path("r.txt")), "");
}

}  // namespace
}  // namespace trafo::testing
