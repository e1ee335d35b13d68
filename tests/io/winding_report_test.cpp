#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "io/winding_report.h"
#include "text/cp866.h"

namespace trafo {
namespace {

// A record of round figures, so that each line shows its own value: a 20 kHz secondary of three
// strands, both flags met.
Windings Sample() {
  Windings w;
  w.U1 = 230;
  Secondary& s = w.secondaries.emplace_back();
  s.asked.U = 12;
  w.e = 0.55;
  w.I1 = 0.4347826;
  s.I = 8.3333333;
  w.N1 = 419;
  s.N = 23;
  w.d1_bare = 0.43;
  s.d_bare = 1.675;
  w.wire1 = {0.45, 1};
  s.wire = {0.9, 3};
  w.J1 = 2.73;
  s.J = 4.37;
  w.R1 = 5.027;
  s.R = 0.02527;
  s.U_load = 12.29;
  s.regulation = 0.0269;
  w.pk_built = 2.705;
  w.gk_built = 0.1232;
  w.t_built = 45.5;
  w.kpd_built = 0.8694;
  w.fill_built = 0.2875;
  w.wound = {{{0.491, 46, 10}, {0.965, 7, 2}}, 10.654, 13.4588, 0, true, true};
  w.surface_built = 195.25;
  s.U_open = 12.61;
  s.U_open_rise = 0.0508;
  w.I_fe = 0.045;
  w.I_mu = 0.0762;
  w.I0 = 0.0885;
  w.S0 = 20.355;
  w.I0_share = 0.174;
  w.b_high = 1.317;
  w.I0_high = 0.116;
  w.I_inrush = 22.43;
  w.I_inrush_share = 31.17;
  w.magnetised = true;
  w.t_built_met = true;
  w.fits = true;
  s.U_met = true;
  w.U2_met = true;
  return w;
}

TEST(WindingReport, WritesOneLabelledQuantityALineInCodePage866) {
  // Views, not strings: clang 14 crashes on a std::string initialised from such a literal.
  constexpr std::string_view kLines[] = {
      "              Намоточные данные\r\n"_cp866,
      "Напряжение первичной обмотки U1=230.0000000[В]\r\n"_cp866,
      "Напряжение вторичной обмотки U2=12.0000000[В]\r\n"_cp866,
      "Напряжение на виток e= 0.5500000[В]\r\n"_cp866,
      "Ток первичной обмотки I1= 0.4347826[А]\r\n"_cp866,
      "Ток вторичной обмотки I2= 8.3333333[А]\r\n"_cp866,
      "Число витков первичной обмотки N1=       419\r\n"_cp866,
      "Число витков вторичной обмотки N2=        23\r\n"_cp866,
      "Расчетный диаметр провода первичной обмотки d1_bare= 0.4300000[мм]\r\n"_cp866,
      "Расчетный диаметр провода вторичной обмотки d2_bare= 1.6750000[мм]\r\n"_cp866,
      "Диаметр провода первичной обмотки dw1= 0.4500000[мм]\r\n"_cp866,
      "Число жил провода первичной обмотки nw1=         1\r\n"_cp866,
      "Диаметр провода вторичной обмотки dw2= 0.9000000[мм]\r\n"_cp866,
      "Число жил провода вторичной обмотки nw2=         3\r\n"_cp866,
      "Плотность тока первичной обмотки J1= 2.7300000[А/мм2]\r\n"_cp866,
      "Плотность тока вторичной обмотки J2= 4.3700000[А/мм2]\r\n"_cp866,
      "Сопротивление первичной обмотки R1= 5.0270000[Ом]\r\n"_cp866,
      "Сопротивление вторичной обмотки R2= 0.0252700[Ом]\r\n"_cp866,
      "Напряжение вторичной обмотки под нагрузкой U2_load=12.2900000[В]\r\n"_cp866,
      "Изменение напряжения под нагрузкой regulation= 2.6900000[%]\r\n"_cp866,
      "Потери мощности в обмотках из провода pk_built= 2.7050000[Вт]\r\n"_cp866,
      "Вес обмоток из провода gk_built= 0.1232000[кг]\r\n"_cp866,
      "Перегрев с обмотками из провода t_built=45.5000000[град С]\r\n"_cp866,
      "КПД с обмотками из провода, отдача/(отдача+потери) kpd_built=86.9400000[%]\r\n"_cp866,
      "Заполнение окна медью fill_built= 0.2875000\r\n"_cp866,
      "Наружный диаметр провода первичной обмотки d1_overall= 0.4910000[мм]\r\n"_cp866,
      "Наружный диаметр провода вторичной обмотки d2_overall= 0.9650000[мм]\r\n"_cp866,
      "Витков в слое первичной обмотки turns_per_layer1=        46\r\n"_cp866,
      "Витков в слое вторичной обмотки turns_per_layer2=         7\r\n"_cp866,
      "Число слоев первичной обмотки layers1=        10\r\n"_cp866,
      "Число слоев вторичной обмотки layers2=         2\r\n"_cp866,
      "Толщина намотки build=10.6540000[мм]\r\n"_cp866,
      "Допустимая толщина намотки window_build=13.4588000[мм]\r\n"_cp866,
      "Диаметр оставшегося отверстия hole_left= 0.0000000[мм]\r\n"_cp866,
      "Наружная поверхность surface_built=195.2500000[см2]\r\n"_cp866,
      "Напряжение вторичной обмотки на холостом ходу U2_open=12.6100000[В]\r\n"_cp866,
      "Превышение напряжения холостого хода над U2 U2_open_rise= 5.0800000[%]\r\n"_cp866,
      "Ток потерь в магнитопроводе I_fe= 0.0450000[А]\r\n"_cp866,
      "Намагничивающий ток I_mu= 0.0762000[А]\r\n"_cp866,
      "Ток холостого хода I0= 0.0885000[А]\r\n"_cp866,
      "Полная мощность холостого хода S0=20.3550000[В*А]\r\n"_cp866,
      "Ток холостого хода к току I1 I0_share=17.4000000[%]\r\n"_cp866,
      "Индукция при повышенном напряжении сети b_high= 1.3170000[Тл]\r\n"_cp866,
      "Ток холостого хода при повышенном напряжении сети I0_high= 0.1160000[А]\r\n"_cp866,
      "Первый пик броска тока включения I_inrush=22.4300000[А]\r\n"_cp866,
      "Пик броска тока к амплитуде тока I1 I_inrush_share=31.1700000\r\n"_cp866,
  };
  std::string expected;
  for (const std::string_view line : kLines) expected += line;
  EXPECT_EQ(WindingReport(Sample()), expected) << "a toroid's build shows the hole left";
  Windings shell = Sample();
  shell.wound.toroid = false;
  EXPECT_EQ(WindingReport(shell).find("hole_left"), std::string::npos) << "a shell's has none";
  // Without the material's magnetising curve the no-load and inrush figures are left out, and
  // the report says why; I_fe and b_high need no curve.
  Windings bare = Sample();
  bare.magnetised = false;
  const std::string text = WindingReport(bare);
  EXPECT_EQ(text.find("I_mu="), std::string::npos);
  EXPECT_EQ(text.find("I_inrush="), std::string::npos);
  EXPECT_NE(text.find("I_fe="), std::string::npos);
  EXPECT_NE(text.find("b_high="), std::string::npos);
  EXPECT_TRUE(text.ends_with(
      "Кривая намагничивания материала не задана: ток холостого хода и бросок тока не "
      "рассчитаны.\r\n"_cp866));
}

TEST(WindingReport, WarnsOfEachAsBuiltFlagThatFails) {
  constexpr std::string_view overheat =
      "Внимание! С обмотками из провода заданный перегрев не выдержан.\r\n"_cp866;
  constexpr std::string_view overfull =
      "Внимание! Обмотки из провода не помещаются в окно.\r\n"_cp866;
  const struct {
    bool t_met, fits;
    bool overheat, overfull;
  } rows[] = {{true, true, false, false},
              {false, true, true, false},
              {true, false, false, true},
              {false, false, true, true}};
  for (const auto& row : rows) {
    Windings w = Sample();
    w.t_built_met = row.t_met;
    w.fits = row.fits;
    const std::string text = WindingReport(w);
    EXPECT_EQ(text.find(overheat) != std::string::npos, row.overheat) << row.t_met;
    EXPECT_EQ(text.find(overfull) != std::string::npos, row.overfull) << row.fits;
    EXPECT_TRUE(text.ends_with("\r\n"));
  }
  Windings far = Sample();
  far.U2_met = false;
  EXPECT_TRUE(WindingReport(far).ends_with(
      "Внимание! Напряжение вторичной обмотки под нагрузкой отличается от заданного больше чем "
      "на 10 %.\r\n"_cp866))
      << "a secondary that cannot come within 10 % of U2";
}

}  // namespace
}  // namespace trafo
