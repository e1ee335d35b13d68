// The build of the windings: hand-checked builds of each core type, designs that fit by a hair and
// miss by one, strands, and the overall diameters of the wire.
#include <gtest/gtest.h>

#include <optional>

#include "model/winding_build.h"

namespace trafo {
namespace {

// A primary and a secondary, in their order on the core.
std::array<WindingToBuild, 2> Two(const WindingToBuild& primary, const WindingToBuild& secondary) {
  return {primary, secondary};
}

// Primary 100 turns of 0.50 mm (grade 1 overall 0.544), secondary 20 turns of 2 x 1.00 mm
// (overall 1.062, a group of 2.124) in a window 40 mm high: usable height 40 - 2 x 1 - 2 x 1 = 36;
// 36/0.544 = 66.2, so 66 turns a layer and ceil(100/66) = 2 layers, 2 x 0.544 + 0.05 = 1.138;
// 36/2.124 = 16.9, so 16 groups a layer, 2 layers, 2 x 1.062 + 0.05 = 2.174. In the window:
// 1 + 1.138 + 0.2 + 2.174 + 0.3 = 4.812 mm.
const WindingToBuild kPrimary{100, {0.5, 1}};
const WindingToBuild kSecondary{20, {1.0, 2}};

TEST(WindingBuild, ShellTypeBuildByHand) {
  const WindingBuild b = ShellWindingBuild(40, 15, Two(kPrimary, kSecondary), {});
  EXPECT_DOUBLE_EQ(b.windings[0].d_overall.value, 0.544);
  EXPECT_DOUBLE_EQ(b.windings[1].d_overall.value, 1.062);
  EXPECT_EQ(b.windings[0].turns_per_layer.value, 66);
  EXPECT_EQ(b.windings[1].turns_per_layer.value, 16);
  EXPECT_EQ(b.windings[0].layers.value, 2);
  EXPECT_EQ(b.windings[1].layers.value, 2);
  EXPECT_NEAR(b.build.value, 4.812, 1e-12);
  EXPECT_EQ(b.window_build.value, 15);
  EXPECT_FALSE(b.toroid);
  EXPECT_TRUE(b.fits);
}

// Primary 300 turns of 0.50 mm, secondary 30 turns of 1.00 mm, through a hole of 40 mm: on the
// cover the radius is 19; the first layer holds floor(2 pi (19 - 0.272)/0.544) = 216 turns, the
// second, 0.594 further in, floor(2 pi (18.406 - 0.272)/0.544) = 209 >= 84, so the primary ends
// at 18.406 - 0.544 = 17.862 (build 1.138); 0.2 further in the secondary's one layer holds
// floor(2 pi (17.662 - 0.531)/1.062) = 101 >= 30 and ends at 16.6; the wrap leaves a radius of
// 16.3: a hole of 32.6 mm, a build of 3.7 mm, of the 15 mm that a hole of 25 % allows.
TEST(WindingBuild, ToroidBuildByHand) {
  const WindingBuild b = ToroidWindingBuild(40, Two({300, {0.5, 1}}, {30, {1.0, 1}}), {});
  EXPECT_EQ(b.windings[0].turns_per_layer.value, 216);
  EXPECT_EQ(b.windings[1].turns_per_layer.value, 101);
  EXPECT_EQ(b.windings[0].layers.value, 2);
  EXPECT_EQ(b.windings[1].layers.value, 1);
  EXPECT_NEAR(b.build.value, 3.7, 1e-12);
  EXPECT_NEAR(b.hole_left.value, 32.6, 1e-12);
  EXPECT_EQ(b.window_build.value, 15);
  EXPECT_TRUE(b.toroid);
  EXPECT_TRUE(b.fits);
}

TEST(WindingBuild, FitsByAHairAndMissesByAHair) {
  const struct {
    double width;
    bool fits;
    const char* reason;
  } shell[] = {
      {4.8125, true, "half a micrometre to spare"},
      {4.8115, false, "half a micrometre short"},
  };
  for (const auto& row : shell) {
    EXPECT_EQ(ShellWindingBuild(40, row.width, Two(kPrimary, kSecondary), {}).fits, row.fits)
        << row.reason;
  }
  const struct {
    double share;
    bool fits;
    const char* reason;
  } toroid[] = {
      {32.599 / 40, true, "the hole of 32.6 mm one micrometre above the least"},
      {32.601 / 40, false, "one micrometre below"},
  };
  for (const auto& row : toroid) {
    BuildSettings s;
    s.hole_share = row.share;
    EXPECT_EQ(ToroidWindingBuild(40, Two({300, {0.5, 1}}, {30, {1.0, 1}}), s).fits, row.fits)
        << row.reason;
  }
  // One turn more per layer than the height holds: 67 x 0.544 = 36.448 > 36 takes a third layer.
  EXPECT_EQ(ShellWindingBuild(40, 15, Two({133, {0.5, 1}}, kSecondary), {}).windings[0].layers.value, 3);
  EXPECT_EQ(ShellWindingBuild(40, 15, Two({132, {0.5, 1}}, kSecondary), {}).windings[0].layers.value, 2);
}

// The least hole of a ring: hole_share of its inner diameter, and at least hole_min whatever the
// ring, so that a small ring keeps a hole that a shuttle passes. 400 turns of 0.2 mm and 10 of
// 0.5 mm through a ring of 12 mm leave a hole of some 5.8 mm: more than the share's 3 mm, less
// than the 6 mm that hole_min asks by default.
TEST(WindingBuild, ToroidLeastHoleIsTheShareAndAtLeastHoleMin) {
  const WindingToBuild primary{400, {0.2, 1}}, secondary{10, {0.5, 1}};
  const double hole = ToroidWindingBuild(12, Two(primary, secondary), {}).hole_left.value;
  ASSERT_GT(hole, 3);
  ASSERT_LT(hole, 6);
  const struct {
    double inner;
    std::optional<double> holeMin;  // the default where none
    double least;
    bool fits;
    const char* reason;
  } rows[] = {
      {12, {}, 6, false, "by default a shuttle's 6 mm, above the share's 3 mm"},
      {12, 5, 5, true, "a smaller shuttle"},
      {12, 0, 3, true, "by hand: the share alone"},
      {40, {}, 10, true, "a large ring: its share, 10 mm, above the least"},
  };
  for (const auto& row : rows) {
    BuildSettings s;
    if (row.holeMin) s.hole_min = *row.holeMin;
    EXPECT_EQ(LeastHole(row.inner, s).value, row.least) << row.reason;
    const WindingBuild b = ToroidWindingBuild(row.inner, Two(primary, secondary), s);
    EXPECT_EQ(b.fits, row.fits) << row.reason;
    EXPECT_EQ(b.window_build.value, row.inner / 2 - row.least / 2) << row.reason;
  }
}

TEST(WindingBuild, StrandsAndWhatCannotBeWound) {
  // 20 strands of 2.5 mm (overall 2.578) make a group of 51.56 mm, taller than the 36 mm usable:
  // no layer holds one, and the winding does not fit however wide the window.
  const WindingBuild tall = ShellWindingBuild(40, 1000, Two(kPrimary, {10, {2.5, 20}}), {});
  EXPECT_EQ(tall.windings[1].turns_per_layer.value, 0);
  EXPECT_FALSE(tall.fits);
  // A ring whose hole closes before the turns are in: no hole left, a build beyond the radius.
  const WindingBuild full = ToroidWindingBuild(10, Two({2000, {0.5, 1}}, {30, {1.0, 1}}), {});
  EXPECT_EQ(full.hole_left.value, 0);
  EXPECT_GT(full.build.value, 5);
  EXPECT_FALSE(full.fits);
}

TEST(WindingBuild, OverallDiametersOfTheStandard) {
  const struct {
    double d;
    int grade;
    double overall;
    const char* reason;
  } rows[] = {
      {0.050, 1, 0.060, "the thinnest"},
      {0.315, 2, 0.367, "grade 2"},
      {1.000, 1, 1.062, "a middle size"},
      {5.000, 2, 5.141, "the thickest"},
      {1.050, 1, 1.050 + 0.064, "between sizes: the increase of the next, 1.12 mm"},
  };
  for (const auto& row : rows) {
    EXPECT_NEAR(OverallDiameter(row.d, row.grade).value, row.overall, 1e-12) << row.reason;
  }
  for (std::size_t k = 0; k < kWireDiameters.size(); ++k) {
    EXPECT_LT(kWireDiameters[k], kOverallDiametersGrade1[k]) << kWireDiameters[k];
    EXPECT_LT(kOverallDiametersGrade1[k], kOverallDiametersGrade2[k]) << kWireDiameters[k];
  }
}

}  // namespace
}  // namespace trafo
