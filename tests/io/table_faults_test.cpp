// The tables of cores and materials against files that are no tables: data without end (a device
// of zeros, a FIFO fed for ever), a break while one is read; material figures outside the
// physics; and names that would reach a terminal or a report raw.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "io/catalogue_tables.h"
#include "support/break_flag.h"
#include "tests/testing/fifo_feed.h"
#include "tests/testing/temp_dir.h"

namespace trafo {
namespace {

using testing::FifoFeed;
using testing::TempDir;
using testing::WriteFile;

const std::string kShellHeader = "name,kind,tongue,stack,window_width,window_height\n";
const std::string kMaterialHeader = "name,P1,B1,F1,AF,Fn,Fv,GMH,GMK,gc_density,Kc,b_max\n";

// The message of the TableError that reading the cores of `path` ends with, "" for none.
std::string CoresFault(const std::string& path) {
  try {
    LoadCores(path);
  } catch (const TableError& e) {
    return e.message;
  }
  return "";
}

// A table of any size ends once it passes a limit, named with the line where it did; so does a
// FIFO fed for ever, which would otherwise be read until the memory is gone.
TEST(TableLimits, EndTheReadOfARunawayFileWithAMessage) {
  TempDir dir;
  const std::string longName(kTableLineBytes, 'E');
  const std::string bigRow(4000, 'E');  // a name of 4000 bytes a row: the file's size ends it
  struct Case {
    const char* file;
    std::string first, again;  // a file of `first` alone, or a FIFO fed `again` for ever after it
    std::string message;       // after the file's name
    const char* why;
  } const cases[] = {
      {"zeros.csv", std::string(kTableLineBytes + 1, '\0'), "", ":1: a line longer than 64 KiB",
       "a file of zeros, no line end"},
      {"long.csv", kShellHeader + longName + ",shell,1,1,1,1\n", "",
       ":2: a line longer than 64 KiB", "one line too long"},
      {"endless-zeros", "", std::string(4096, '\0'), ":1: a line longer than 64 KiB",
       "a FIFO of zeros without end"},
      {"endless-rows", kShellHeader, "E,shell,1,1,1,1\n",
       ":666667: more than 4000000 cells in the table", "short rows without end"},
      {"endless-names", "name,kind\n", bigRow + ",shell\n", ": larger than 64 MiB",
       "long rows without end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string path = dir.Path(c.file);
    if (c.again.empty()) {
      WriteFile(path, c.first);
      EXPECT_EQ(CoresFault(path).substr(0, path.size() + c.message.size()), path + c.message);
      continue;
    }
    FifoFeed feed(path, c.first, c.again);
    if (!feed.error.empty()) GTEST_SKIP() << feed.error;
    EXPECT_EQ(CoresFault(path).substr(0, path.size() + c.message.size()), path + c.message);
  }
}

// The system's endless device of zeros, as the user's own node of it: ended as the FIFO is.
TEST(TableLimits, EndTheReadOfADeviceOfZeros) {
  TempDir dir;
  const std::string path = dir.Path("zero");
  if (const std::string why = testing::MakeDeviceNode(path, 1, 5); !why.empty())
    GTEST_SKIP() << why;
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) GTEST_SKIP() << "the device node cannot be opened here (a nodev file system)";
  close(fd);
  EXPECT_EQ(CoresFault(path), path +
                                  ":1: a line longer than 64 KiB (a line holds one core or "
                                  "material; the limit ends a file that is no table, as a "
                                  "device without line ends)");
}

// Ctrl-C while a table is read ends the read (a break already noted, and one that comes while the
// read waits on a FIFO that gives nothing: the waits look at the same note).
TEST(TableLimits, ABreakEndsTheRead) {
  TempDir dir;
  WriteFile(dir.Path("cores.csv"), kShellHeader + "E1,shell,20,30,10,30\n");
  NoteBreak(BreakKind::kSignal);
  EXPECT_THROW(LoadCores(dir.Path("cores.csv")), BreakRequest);
  EXPECT_THROW(LoadMaterials({dir.Path("cores.csv")}), BreakRequest);
  EXPECT_EQ(TakeBreak(), BreakKind::kSignal);
  EXPECT_EQ(LoadCores(dir.Path("cores.csv")).size(), 1u) << "read once the break is taken";
}

// The bounds of doc/catalogues.md, each refused with the line and the column.
TEST(MaterialTable, RefusesFiguresOutsideThePhysics) {
  TempDir dir;
  const std::string good = "2.7,1.5,50,2,50,400,1.3,1.5,7.65,0.95,1.5";
  struct Case {
    std::string figures;  // P1 ... b_max
    std::string message;  // after "PATH:2: "
  } const cases[] = {
      {"2.7,1.5,50,2,50,400,1.3,1.5,7.65,5,1.5",
       "Kc 5 is above 1: a stacking factor is the share of the stack that is iron"},
      {"2.7,1.5,50,2,50,400,1.3,1.5,7.65,0.95,100",
       "b_max 100 is above 2.5: no material saturates above iron-cobalt, about 2.45 T"},
      {"2.7,3,50,2,50,400,1.3,1.5,7.65,0.95,1.5", "B1 3 is above 2.5: no material saturates"},
      {"2.7,1.5,50,2,400,50,1.3,1.5,7.65,0.95,1.5",
       "Fv 50 is not above Fn 400: the frequency exponent runs from GMH at Fn up to GMK at Fv"},
      {"2.7,1.5,50,2,50,50,1.3,1.5,7.65,0.95,1.5", "Fv 50 is not above Fn 50"},
      {"2.7,1.5,50,2,50,400,1.3,1.5,40,0.95,1.5",
       "gc_density 40 is above 23: no solid is denser than osmium, 22.59 g/cm3"},
      {"2.7,1.5,50,-2,50,400,1.3,1.5,7.65,0.95,1.5", "AF is not positive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.figures);
    const std::string path = dir.Path("mine.csv");
    WriteFile(path, kMaterialHeader + "S1," + c.figures + "\nS2," + good + "\n");
    try {
      LoadMaterials({path});
      ADD_FAILURE() << "read";
    } catch (const TableError& e) {
      EXPECT_EQ(e.message.substr(0, path.size() + 4 + c.message.size()), path + ":2: " + c.message);
    }
  }
  WriteFile(dir.Path("mine.csv"), kMaterialHeader + "S2," + good + "\n");
  EXPECT_NE(FindMaterial(LoadMaterials({dir.Path("mine.csv")}), "S2"), nullptr);
}

// A name is kept as a message shows it: control characters escaped, a byte of no UTF-8
// character U+FFFD, so that no output writes it raw; two names that show alike are one name.
TEST(CoreTable, NamesAreKeptPrintable) {
  TempDir dir;
  const struct {
    std::string cell;
    std::string name;
  } cases[] = {
      {"E\x1b[2J", "E\\x1b[2J"},
      {"E\x01\x7f", "E\\x01\\x7f"},
      {"E\xff\xc3", "E\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"ШЛ20", "ШЛ20"},  // Cyrillic kept
  };
  for (const auto& c : cases) {
    WriteFile(dir.Path("cores.csv"), kShellHeader + c.cell + ",shell,20,30,10,30\n");
    const auto cores = LoadCores(dir.Path("cores.csv"));
    ASSERT_EQ(cores.size(), 1u);
    EXPECT_EQ(cores[0].name, c.name);
  }
  WriteFile(dir.Path("cores.csv"),
            kShellHeader + "E\xff,shell,20,30,10,30\nE\xfe,shell,20,30,10,30\n");
  EXPECT_EQ(CoresFault(dir.Path("cores.csv")),
            dir.Path("cores.csv") + ":3: the name E\xEF\xBF\xBD is given twice");
}

}  // namespace
}  // namespace trafo
