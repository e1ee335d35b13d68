#include "web/page_words.h"

#include <deque>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace trafo::web {
namespace {

constexpr Words kNoUnit{"", ""};

constexpr FieldWords kFields[] = {
    // The parameters of the data file.
    {"Ko",
     {"Коэффициент заполнения окна сердечника Ко", "Window fill factor Ko"},
     kNoUnit,
     {"Доля окна сердечника, занятая медью обмоток", "Share of the core window taken by copper"}},
    {"Kc",
     {"Коэффициент заполнения сердечника материалом Кс", "Core fill factor Kc"},
     kNoUnit,
     {"Доля сечения сердечника, занятая магнитным материалом",
      "Share of the core section taken by the magnetic material"}},
    {"Kf",
     {"Коэффициент формы фазного напряжения Kf", "Form factor of the phase voltage Kf"},
     kNoUnit,
     {"1.11 для синусоидального напряжения", "1.11 for a sine-wave voltage"}},
    {"R",
     {"Отношение плотностей тока обмоток R", "Current density ratio R"},
     kNoUnit,
     {"Плотность тока вторичной обмотки к плотности тока первичной",
      "Current density of the secondary over that of the primary"}},
    {"Pg",
     {"Габаритная мощность на фазу Рг", "Overall power per phase Pg"},
     {"В·А", "V·A"},
     {"Мощность, по которой выбираются размеры трансформатора",
      "The power that sizes the transformer"}},
    {"B1",
     {"Базовая индукция удельных потерь В1", "Base induction of the specific losses B1"},
     {"Тл", "T"},
     {"Индукция, при которой даны удельные потери Р1",
      "The induction at which the specific losses P1 are given"}},
    {"AF",
     {"Показатель степени при магнитной индукции AF", "Induction exponent of the losses AF"},
     kNoUnit,
     {"Потери в сердечнике растут как индукция в степени AF",
      "The core losses grow as the induction to the power AF"}},
    {"Fn",
     {"Начальная частота частотного коэффициента Fн", "Lower frequency of the loss coefficient Fn"},
     {"Гц", "Hz"},
     {"Частота, при которой задан коэффициент GMH", "The frequency at which GMH is given"}},
    {"Fv",
     {"Конечная частота частотного коэффициента Fв", "Upper frequency of the loss coefficient Fv"},
     {"Гц", "Hz"},
     {"Частота, при которой задан коэффициент GMK", "The frequency at which GMK is given"}},
    {"GMH",
     {"Начальное значение частотного коэффициента потерь GMH",
      "Frequency loss coefficient at Fn, GMH"},
     kNoUnit,
     {"Частотный коэффициент потерь в сердечнике на частоте Fн",
      "The frequency coefficient of the core losses at Fn"}},
    {"GMK",
     {"Конечное значение частотного коэффициента потерь GMК",
      "Frequency loss coefficient at Fv, GMK"},
     kNoUnit,
     {"Частотный коэффициент потерь в сердечнике на частоте Fв",
      "The frequency coefficient of the core losses at Fv"}},
    {"gc_density",
     {"Плотность материала сердечника gc", "Density of the core material gc"},
     {"г/см³", "g/cm³"},
     {"Удельный вес стали или феррита сердечника", "Of the core's steel or ferrite"}},
    {"F1",
     {"Базовая частота удельных потерь F1", "Base frequency of the specific losses F1"},
     {"Гц", "Hz"},
     {"Частота, при которой даны удельные потери Р1",
      "The frequency at which the specific losses P1 are given"}},
    {"P1",
     {"Удельные потери при F1 и B1, Р1", "Specific core losses at F1 and B1, P1"},
     {"Вт/кг", "W/kg"},
     {"Потери в килограмме материала сердечника", "Loss of a kilogram of the core material"}},
    {"alpha",
     {"Коэффициент теплоотдачи с поверхности α", "Heat-transfer coefficient alpha"},
     {"Вт/(см²·°C)", "W/(cm²·°C)"},
     {"Тепло, отдаваемое квадратным сантиметром поверхности на градус перегрева",
      "Heat given off by a square centimetre of surface per degree of overheat"}},
    {"gk_density",
     {"Плотность материала обмоток gk", "Density of the winding material gk"},
     {"г/см³", "g/cm³"},
     {"Медь: около 8.9", "Copper: about 8.9"}},
    {"t_max",
     {"Допустимый перегрев t", "Allowed overheat t_max"},
     {"°C", "°C"},
     {"Наибольшее превышение температуры трансформатора над окружающей средой",
      "The highest rise of the transformer's temperature over the ambient"}},
    {"F",
     {"Рабочая частота F", "Working frequency F"},
     {"Гц", "Hz"},
     {"Частота питающего напряжения", "Frequency of the supply voltage"}},
    // The rows of the search box, one per design variable.
    {"b",
     {"Рабочая индукция b", "Induction b"},
     {"Тл", "T"},
     {"Где искать индукцию в сердечнике", "Where the search looks for the core's induction"}},
    {"j",
     {"Плотность тока j", "Current density j"},
     {"А/мм²", "A/mm²"},
     {"Где искать плотность тока в обмотках",
      "Where the search looks for the windings' current density"}},
    {"x",
     {"Относительный размер x", "Relative size x"},
     kNoUnit,
     {"Ширина окна (у тороида — внутренний диаметр) к ширине стержня am",
      "Window width (toroid: inner diameter) over the leg width am"}},
    {"y",
     {"Относительный размер y", "Relative size y"},
     kNoUnit,
     {"Вторая сторона сечения сердечника к am", "The core section's second side over am"}},
    {"z",
     {"Относительный размер z", "Relative size z"},
     kNoUnit,
     {"Высота окна к am (тороид его не использует)",
      "Window height over am (the toroid does not use it)"}},
    // The windings.
    {"U1",
     {"Напряжение первичной обмотки U1", "Primary voltage U1"},
     {"В", "V"},
     {"Вместе с U2: обмотки из стандартного провода", "With U2: windings of standard wire"}},
    {"U2",
     {"Напряжение вторичной обмотки U2", "Secondary voltage U2"},
     {"В", "V"},
     {"Первая строка таблицы обмоток; без нагрузки — под нагрузкой см. U2_load",
      "The table's first row, at no load; the results give U2 at load"}},
    {"secondaries",
     {"Вторичные обмотки", "Secondary windings"},
     kNoUnit,
     {"Первая строка — обмотка U2. Без токов обмотка одна, её мощность — Pg; с токами Pg "
      "следует из обмоток. У выпрямителя — постоянные напряжение и ток на конденсаторе; строка "
      "без напряжения пропускается.",
      "The first row is the winding of U2. Without currents there is one winding, of the power "
      "Pg; with currents Pg follows from the windings. A rectifier: its DC voltage and current at "
      "the capacitor; a row without a voltage is left out."}},
    {"thermal",
     {"Закон перегрева с обмотками из провода", "Overheat law as built"},
     kNoUnit,
     {"model — закон модели, surface — по наружной поверхности",
      "model: the model's law; surface: by the outer surface"}},
    {"candidates",
     {"Кандидаты из каталога", "Catalogue candidates"},
     {"шт.", "cores"},
     {"Сколько следующих подходящих сердечников показать",
      "How many of the next cores that hold to show"}},
    {"conductor",
     {"Материал обмоток", "Winding conductor"},
     kNoUnit,
     {"Медь или алюминий: сопротивление обмоток с перегревом",
      "Copper or aluminium: the windings' resistance when hot"}},
    {"ambient",
     {"Температура окружающей среды", "Ambient temperature"},
     {"°C", "°C"},
     {"Для сопротивления обмоток с перегревом (25 °C)",
      "For the windings' resistance when hot (25 °C)"}},
    {"supply_tolerance",
     {"Допуск повышения напряжения сети", "Mains' upper tolerance"},
     kNoUnit,
     {"Доля U1, на которую сеть может быть выше (0.1): индукция b_high",
      "Share of U1 the mains may rise by (0.1): gives b_high"}},
    {"joint_gap",
     {"Зазор в стыках сердечника", "Joint gap of a stacked core"},
     {"мм", "mm"},
     {"interleaved — вперекрышку, butt — встык, или зазор от 0 до 10 мм",
      "interleaved, butt, or a gap of 0 to 10 mm"}},
    {"diode_drop",
     {"Прямое напряжение диода выпрямителя", "Forward voltage of a rectifier diode"},
     {"В", "V"},
     {"Одного диода при номинальном токе (0.9 В); в мосту их два последовательно",
      "Of one diode at its rated current (0.9 V); a bridge has two in series"}},
    {"capacitor",
     {"Ёмкость сглаживающего конденсатора", "Smoothing capacitor"},
     {"мкФ", "µF"},
     {"0 — ёмкость, при которой пульсации равны заданной доле",
      "0: the one that holds the ripple to the share below"}},
    {"ripple_share",
     {"Допустимые пульсации выпрямителя", "Rectifier ripple"},
     kNoUnit,
     {"Размах пульсаций к постоянному напряжению, для выбора ёмкости (0.1)",
      "Ripple peak to peak over the DC voltage, to size the capacitor (0.1)"}},
    {"former_wall",
     {"Стенка каркаса", "Former wall"},
     {"мм", "mm"},
     {"У тороида — изоляция сердечника", "Toroid: the core's insulating cover"}},
    {"end_margin",
     {"Свободная высота у торцов обмотки", "End margin of a winding"},
     {"мм", "mm"},
     {"С каждой стороны, у броневого сердечника", "At each end, shell-type core"}},
    {"layer_insulation",
     {"Межслойная изоляция", "Insulation between layers"},
     {"мм", "mm"},
     {"Между двумя слоями одной обмотки", "Between two layers of one winding"}},
    {"winding_insulation",
     {"Изоляция между обмотками", "Insulation between the windings"},
     {"мм", "mm"},
     {"Между первичной и вторичной обмотками", "Between the primary and the secondary"}},
    {"outer_wrap",
     {"Наружная изоляция", "Outer wrap"},
     {"мм", "mm"},
     {"Поверх наружной обмотки", "Over the outer winding"}},
    {"hole_share",
     {"Наименьшее отверстие тороида", "Least hole of a toroid"},
     kNoUnit,
     {"Доля внутреннего диаметра, оставляемая свободной (0.25)",
      "Share of the inner diameter left free (0.25)"}},
    {"hole_min",
     {"Наименьшее отверстие тороида в мм", "Least hole of a toroid in mm"},
     {"мм", "mm"},
     {"Для челнока при любом кольце (6); 0 — только доля",
      "For the shuttle whatever the ring (6); 0: the share alone"}},
    {"wire_grade",
     {"Класс эмали провода", "Enamel grade of the wire"},
     kNoUnit,
     {"1 или 2, по IEC 60317-0-1", "1 or 2, by IEC 60317-0-1"}},
    // The choices of the design.
    {"type",
     {"Тип", "Type"},
     kNoUnit,
     {"Броневой (Ш-образный) или тороидальный сердечник", "Shell-type (EI) or toroidal core"}},
    {"criterion",
     {"Минимум", "Criterion"},
     kNoUnit,
     {"Что сделать наименьшим: массу или объём", "What to make least: the mass or the volume"}},
    {"search",
     {"Метод поиска", "Search"},
     kNoUnit,
     {"Как trafo, тщательный или с обмотками из провода",
      "As trafo, thorough, or with windings of wire"}},
    {"material",
     {"Материал сердечника", "Core material"},
     kNoUnit,
     {"Заменяет B1, AF, P1 и другие параметры материала",
      "Takes the place of B1, AF, P1 and the material's other parameters"}},
    {"cores",
     {"Сердечники из каталога", "Catalogue cores"},
     kNoUnit,
     {"Подобрать готовый сердечник; нужны U1 и U2", "Choose a core one can buy; needs U1 and U2"}},
    {"require",
     {"Требования", "Requirements"},
     kNoUnit,
     {"По одному в строке: kpd>=0.8, t_built<=50", "One a line: kpd>=0.8, t_built<=50"}},
    {"sweep_values",
     {"Перебор", "Sweep"},
     kNoUnit,
     {"ОТ:ДО:ЧИСЛО или З1,З2,…", "FROM:TO:COUNT or V1,V2,..."}},
    {"pareto",
     {"Фронт компромиссов", "Trade-off front"},
     kNoUnit,
     {"ВЕЛИЧИНА[:ЧИСЛО ТОЧЕК], тщательным поиском", "NAME[:POINTS], by the thorough search"}},
    {"plot_y",
     {"Величины графика", "Chart quantities"},
     kNoUnit,
     {"Одна или две через запятую: левая и правая ось",
      "One or two, comma-separated: left, right"}},
    {"plot_log",
     {"Логарифмические оси", "Logarithmic axes"},
     kNoUnit,
     {"Для величин, охватывающих несколько порядков", "For values over several decades"}},
    {"name",
     {"Имя файла данных", "Data file name"},
     kNoUnit,
     {"Так называются результаты и скачанные файлы", "Names the results and the downloads"}},
};

constexpr std::pair<std::string_view, Words> kWindingLoads[] = {
    {"", {"переменный ток", "ac"}},
    {"2x", {"2×U со средней точкой", "2×U ac (centre-tapped)"}},
    {"bridge", {"мост", "bridge"}},
    {"centre-tap", {"выпрямитель со средней точкой", "centre-tap"}}};

// The words of the rows of the table of secondaries, made once: winding 2's current and load,
// and winding 3's voltage, current and load on (winding 2's voltage is the field U2).
const std::vector<FieldWords>& RowWords() {
  struct Made {
    std::deque<std::string> texts;  // the words the rows' views refer to
    std::vector<FieldWords> words;
  };
  static const Made made = [] {
    Made m;
    const auto keep = [&m](std::string text) -> std::string_view {
      return m.texts.emplace_back(std::move(text));
    };
    for (int k = 2; k < 2 + kWindingRows; ++k) {
      const std::string n = std::to_string(k);
      const std::string ru = k == 2 ? "вторичной обмотки" : "обмотки " + n;
      const std::string en = k == 2 ? "Secondary" : "Winding " + n;
      if (k > 2) {
        m.words.push_back({keep("U" + n),
                           {keep("Напряжение " + ru + " U" + n), keep(en + " voltage U" + n)},
                           {"В", "V"},
                           {"Пусто — обмотки нет; у выпрямителя — постоянное напряжение",
                            "Empty: no such winding; a rectifier's DC voltage"}});
      }
      m.words.push_back({keep("I" + n),
                         {keep("Ток " + ru + " I" + n), keep(en + " current I" + n)},
                         {"А", "A"},
                         {"Действующий; у выпрямителя — постоянный ток нагрузки",
                          "rms; a rectifier's DC load current"}});
      m.words.push_back({keep("load" + n),
                         {keep("Нагрузка " + ru), keep(en + " load")},
                         kNoUnit,
                         {"Переменный ток, 2×U со средней точкой, мост или выпрямитель со средней "
                          "точкой",
                          "ac, 2×U ac centre-tapped, a bridge or a centre-tap rectifier"}});
    }
    return m;
  }();
  return made.words;
}

constexpr std::pair<std::string_view, Words> kSearches[] = {
    {"legacy", {"как trafo", "legacy"}},
    {"thorough", {"тщательный", "thorough"}},
    {"built", {"с обмотками из провода", "built"}}};

// A unit as a report or a table writes it, and as the page shows it in each language.
struct UnitForms {
  std::string_view report;  // trafo's report (UTF-8) or the tables' English form
  std::string_view ru;
  std::string_view en;
};

constexpr UnitForms kUnits[] = {
    {"Тл", "Тл", "T"},
    {"T", "Тл", "T"},
    {"А/мм2", "А/мм²", "A/mm²"},
    {"A/mm²", "А/мм²", "A/mm²"},
    {"град С", "°C", "°C"},
    {"°C", "°C", "°C"},
    {"кг/В*А", "кг/(В·А)", "kg/(V·A)"},
    {"kg/(V·A)", "кг/(В·А)", "kg/(V·A)"},
    {"дм3/В*А", "дм³/(В·А)", "dm³/(V·A)"},
    {"dm³/(V·A)", "дм³/(В·А)", "dm³/(V·A)"},
    {"kg/(V·A) or dm³/(V·A)", "кг/(В·А) или дм³/(В·А)", "kg/(V·A) or dm³/(V·A)"},
    {"м", "м", "m"},
    {"m", "м", "m"},
    {"м2", "м²", "m²"},
    {"m²", "м²", "m²"},
    {"см2", "см²", "cm²"},
    {"cm²", "см²", "cm²"},
    {"cm³", "см³", "cm³"},
    {"%", "%", "%"},
    {"Вт", "Вт", "W"},
    {"W", "Вт", "W"},
    {"кг", "кг", "kg"},
    {"kg", "кг", "kg"},
    {"В", "В", "V"},
    {"V", "В", "V"},
    {"А", "А", "A"},
    {"A", "А", "A"},
    {"мм", "мм", "mm"},
    {"mm", "мм", "mm"},
    {"Ом", "Ом", "Ω"},
    {"град", "°", "°"},
    {"°", "°", "°"},
    {"мкФ", "мкФ", "µF"},
    {"µF", "мкФ", "µF"},
    {"Ω", "Ом", "Ω"},
    {"Гц", "Гц", "Hz"},
    {"Hz", "Гц", "Hz"},
    {"V·A", "В·А", "V·A"},
    {"g/cm³", "г/см³", "g/cm³"},
    {"W/kg", "Вт/кг", "W/kg"},
    {"W/(cm²·°C)", "Вт/(см²·°C)", "W/(cm²·°C)"},
};

// The report's headings and warnings in English, by the Russian words they begin with (the
// values and units after them follow as they are).
constexpr std::pair<std::string_view, std::string_view> kReportPhrases[] = {
    {"Расчетные параметры броневого трансформатора спроектированного",
     "Design of a shell-type transformer"},
    {"Расчетные параметры тороидального трансформатора спроектированного",
     "Design of a toroidal transformer"},
    {"на минимум массы", "for minimum mass"},
    {"на минимум объема", "for minimum volume"},
    {"Намоточные данные", "Winding data"},
    {"Обмотка ", "Winding "},
    {"Внимание! Заданный перегрев не выдержан:", "Warning: the allowed overheat is exceeded:"},
    {"заданный перегрев t=", "allowed overheat t="},
    {"перегрев расчета  t=", "overheat of the design t="},
    {"Внимание! Рабочая частота лежит вне диапазона от Fн до Fв:",
     "Warning: the working frequency lies outside Fn to Fv:"},
    {"рабочая частота F=", "working frequency F="},
    {"частотный коэффициент потерь найден экстраполяцией.",
     "the frequency loss coefficient is extrapolated."},
    {"Внимание! Найденный вариант лежит на границе диапозонов поиска:",
     "Warning: the design lies on a bound of the search box:"},
    {"левая граница диапозона поиска оптимальной индукции", "lower bound of the induction"},
    {"правая граница диапозона поиска оптимальной индукции", "upper bound of the induction"},
    {"левая граница диапозона поиска оптимальной плотности тока",
     "lower bound of the current density"},
    {"правая граница диапозона поиска оптимальной плотности тока",
     "upper bound of the current density"},
    {"левая граница диапозона поиска относительного размера", "lower bound of the relative size"},
    {"правая граница диапозона поиска относительного размера", "upper bound of the relative size"},
    {"Расширьте диапозоны поиска и повторите расчет.", "Widen the search box and design again."},
    {"Кривая намагничивания материала не задана: ток холостого хода и бросок тока не рассчитаны.",
     "The material has no magnetising curve: the no-load current and the inrush are not "
     "computed."},
    {"Материал ", "Material "},
    {"P1 - наибольшие потери марки, ", "P1 the grade's maximum loss, "},
    {"P1 - типичные потери, ", "P1 a typical loss, "},
    {"коэффициент потерь сборки ", "building factor "},
    {"Внимание! С обмотками из провода заданный перегрев не выдержан.",
     "Warning: with windings of wire the allowed overheat is exceeded."},
    {"Внимание! Обмотки из провода не помещаются в окно.",
     "Warning: the windings of wire do not go into the window."},
    {"Внимание! Напряжение вторичной обмотки под нагрузкой отличается от заданного больше чем на "
     "10 %.",
     "Warning: the secondary voltage at full load differs from U2 by more than 10 %."},
};

// The phrases of the engine's readers' messages, longest first where one begins another.
constexpr std::pair<std::string_view, std::string_view> kMessagePhrases[] = {
    {"' is not a count of points from 2 to ", "» — не число точек от 2 до "},
    {"' is not a count from 1 to ", "» — не число от 1 до "},
    {"' is not a count of 1 or more", "» — не число от 1 и больше"},
    {"' is not FROM:TO:COUNT", "» — не ОТ:ДО:ЧИСЛО"},
    {"' is not a number", "» — не число"},
    {"' is not above 0 (", "» — не больше 0 ("},
    {"' needs its current: U@I", "» — не задан ток: U@I"},
    {"' gives a secondary without its current: several secondaries state each its current (U@I)",
     "» — у обмотки не задан ток: где вторичных обмоток несколько, ток задаётся у каждой (U@I)"},
    {"DC volts", "постоянное напряжение"},
    {"DC amperes", "постоянный ток"},
    {"volts", "напряжение"},
    {"amperes", "ток"},
    {"unknown law '", "неизвестный закон «"},
    {"unknown material '", "неизвестный материал «"},
    {"unknown quantity '", "неизвестная величина «"},
    {"unknown catalogue '", "неизвестный каталог «"},
    {"no design meets '", "ни один расчёт не выполнит «"},
    {"one value cannot take both ends", "одно значение не может быть обоими концами"},
    {"obj is the criterion itself; name another quantity",
     "obj — это сам критерий; назовите другую величину"},
    {"more than ", "больше "},
    {" values", " значений"},
    {"(known: ", "(есть: "},
    {"(one of: ", "(одна из: "},
    {"is a figure of the windings", "— величина обмоток"},
    {"give the voltages U1 and U2", "задайте напряжения U1 и U2"},
    {"needs the voltages U1 and U2", "нужны напряжения U1 и U2"},
    {"; with ", "; с "},
    {" also ", " также "},
    {"': ", "»: "},
};

// The chart's words in Russian, a longer phrase before any shorter one it holds; each is matched
// as whole words. The chart lays its legend out for the English words, so the Russian ones are
// kept about as short.
constexpr std::pair<std::string_view, std::string_view> kChartPhrases[] = {
    {"shell transformers on catalogue cores", "броневые на сердечниках каталога"},
    {"toroid transformers on catalogue cores", "тороидальные на сердечниках каталога"},
    {"trade-off front of the criterion and", "фронт компромиссов критерия и"},
    {"trade-off front", "фронт компромиссов"},
    {"criterion and efficiency", "критерий и КПД"},
    {"Mass as built, core and copper", "Масса сердечника и меди"},
    {"Volume as built, core and copper", "Объём сердечника и меди"},
    {"The core's own mass", "Масса самого сердечника"},
    {"The core's iron volume", "Объём стали сердечника"},
    {"the core does not hold", "сердечник не подходит"},
    {"cores that do not hold", "не подходят"},
    {"cores that hold", "подходят"},
    {"t or t_built exceeds t_max", "t или t_built выше t_max"},
    {"t_built exceeds t_max", "t_built выше t_max"},
    {"exceeds t_max", "выше t_max"},
    {"legacy design, unconstrained", "как trafo, без требований"},
    {"legacy design", "как trafo"},
    {"no design finished", "ни один расчёт не закончен"},
    {"left off the logarithmic axis across", "не показаны на логарифмической оси x"},
    {"left off the logarithmic axis", "не показаны на логарифмической оси"},
    {"marked on the bottom edge", "отмечены на нижнем краю"},
    {"designs merged into", "расчётов сведены в"},
    {"the least and greatest values of each pixel column",
     "наименьшие и наибольшие значения каждого столбца точек"},
    {"Specific mass Ves", "Удельная масса Ves"},
    {"Specific volume Vmin", "Удельный объём Vmin"},
    {"Efficiency as built", "КПД с обмотками"},
    {"efficiency as built", "КПД с обмотками"},
    {"Overheat as built", "Перегрев с обмотками"},
    {"Winding loss as built", "Потери в обмотках из провода"},
    {"Winding weight as built", "Вес обмоток из провода"},
    {"mass as built", "масса с обмотками"},
    {"volume as built", "объём с обмотками"},
    {"as built", "с обмотками"},
    {"Efficiency", "КПД"},
    {"efficiency", "КПД"},
    {"Overheat t", "Перегрев t"},
    {"Induction b", "Индукция b"},
    {"Current density j", "Плотность тока j"},
    {"Core loss pc", "Потери в сердечнике pc"},
    {"Winding loss pk", "Потери в обмотках pk"},
    {"Winding weight gk", "Вес обмоток gk"},
    {"Core weight gc", "Вес сердечника gc"},
    {"Regulation", "Изменение напряжения"},
    {"criterion", "критерий"},
    {"against", "в зависимости от"},
    {"along the", "вдоль"},
    {"under", "при"},
    {"front", "фронт"},
    {"shell", "броневой"},
    {"toroid", "тороидальный"},
    {"no design for", "нет расчёта при"},
    {"more such runs", "таких участков ещё"},
    {"no", "нет"},
    {"designs", "расчётов"},
    {"points", "точек"},
    {"point", "точка"},
    {"with", "с"},
    {"from", "от"},
    {"to", "до"},
    {"any", "любом"},
    {"below 0 for", "ниже 0 при"},
    {"for", "при"},
    {"kg/(V·A)", "кг/(В·А)"},
    {"dm³/(V·A)", "дм³/(В·А)"},
    {"A/mm²", "А/мм²"},
    {"V·A", "В·А"},
    {"cm³", "см³"},
    {"cm²", "см²"},
    {"kg", "кг"},
    {"Hz", "Гц"},
    {"mm", "мм"},
    {"W", "Вт"},
    {"V", "В"},
    {"A", "А"},
    {"T", "Тл"},
    {"m", "м"},
    {"Ω", "Ом"},
};

// The run's notes in Russian, as the chart's words are matched.
constexpr std::pair<std::string_view, std::string_view> kNotePhrases[] = {
    {"exceeds the allowed overheat t_max", "превышает допустимый перегрев t_max"},
    {"exceed the allowed overheat t_max", "превышают допустимый перегрев t_max"},
    {"exceeds t_max as wound (t_built)", "превышает t_max с обмотками из провода (t_built)"},
    {"exceed t_max as wound (t_built)", "превышают t_max с обмотками из провода (t_built)"},
    {"misses U2 by more than 10 % at full load (U2_load)",
     "отходит от U2 больше чем на 10 % под нагрузкой (U2_load)"},
    {"miss U2 by more than 10 % at full load (U2_load)",
     "отходят от U2 больше чем на 10 % под нагрузкой (U2_load)"},
    {"lies on a bound of the box", "лежит на границе диапазонов поиска"},
    {"lie on a bound of the box", "лежат на границе диапазонов поиска"},
    {"runs outside Fn...Fv, its loss coefficient extrapolated",
     "работает вне Fn...Fv, коэффициент потерь экстраполирован"},
    {"run outside Fn...Fv, their loss coefficient extrapolated",
     "работают вне Fn...Fv, коэффициент потерь экстраполирован"},
    {"loses more than its power (a negative efficiency)",
     "теряет больше своей мощности (отрицательный КПД)"},
    {"lose more than their power (a negative efficiency)",
     "теряют больше своей мощности (отрицательный КПД)"},
    {"has a negative overheat t (alpha or a loss below zero), no t_max met",
     "имеет отрицательный перегрев t (alpha или потери ниже нуля), t_max не выполнен"},
    {"have a negative overheat t (alpha or a loss below zero), no t_max met",
     "имеют отрицательный перегрев t (alpha или потери ниже нуля), t_max не выполнен"},
    {"of them not listed above", "из них не названы выше"},
    {"no core of the catalogues holds; the largest,",
     "ни один сердечник каталогов не подходит; наибольший,"},
    {"does not hold:", "не подходит:"},
    {"smaller than", "меньше, чем"},
    {"does not fit: the windings that stay within t_max and meet the requirements build",
     "не помещается: обмотки в пределах t_max, выполняющие требования, занимают"},
    {"does not fit: the windings that stay within t_max and meet the requirements leave a hole of",
     "не помещается: обмотки в пределах t_max, выполняющие требования, оставляют отверстие"},
    {"does not fit: the windings that stay within t_max build",
     "не помещается: обмотки в пределах t_max занимают"},
    {"does not fit: the windings that stay within t_max leave a hole of",
     "не помещается: обмотки в пределах t_max оставляют отверстие"},
    {"mm window", "мм"},
    {"mm ring, less than the least hole,", "мм кольца, меньше наименьшего отверстия,"},
    {"mm in the", "мм при"},
    {"overheats: t_built", "перегревается: t_built"},
    {"degC at the coolest, t_max", "°C в лучшей точке, t_max"},
    {"degC", "°C"},
    {"mm", "мм"},
    {"at every point tried (as a ring's hole that cannot take the copper does)",
     "в каждой испытанной точке (как отверстие кольца, не вмещающее медь)"},
    {"at every point tried", "в каждой испытанной точке"},
    {"no buildable design found", "не найден расчёт, который можно намотать"},
    {"the one given misses least (sum of relative violations",
     "показан наименее отклоняющийся (сумма относительных нарушений"},
    {"no design found meets", "ни один найденный расчёт не выполняет"},
    {"requirement not met:", "требование не выполнено:"},
    {"at the wires that come nearest", "при проводах, ближайших к нему"},
    {"both meeting the requirements", "оба выполняют требования"},
    {"the free design misses the requirements", "свободный расчёт требования не выполняет"},
    {"no induction to work at:", "нет допустимой индукции:"},
    {"the model or the windings stop with code", "модель или обмотки остановлены с ошибкой"},
    {"the model stops with code", "модель остановлена с ошибкой"},
    {"times the mass of the free design of the built search",
     "× масса свободного расчёта с обмотками из провода"},
    {"times the volume of the free design of the built search",
     "× объём свободного расчёта с обмотками из провода"},
    {"the free design of the built search stops with code",
     "свободный расчёт с обмотками из провода остановлен с ошибкой"},
    {"kg as built", "кг с обмотками"},
    {"cm3 as built", "см³ с обмотками"},
    {"points on the front", "точек на фронте"},
    {"stopped with code", "остановлен с ошибкой"},
    {"stopped", "остановлено"},
    {"against", "против"},
    {"designs", "расчётов"},
    {"design", "расчёта"},
    {"shell", "броневой"},
    {"toroid", "тороидальный"},
    {"mass", "масса"},
    {"volume", "объём"},
    {"has", "—"},
    {"of", "из"},
};

bool WordByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  // '.' and '-' keep a file's name (mains-shell-50hz.txt) and a number one word.
  return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || c == '_' ||
         c == '.' || c == '-' || u >= 0x80;
}

// The words of one text in Russian, phrase by phrase, each matched where it stands as whole
// words (a symbol such as t_max or a file's name is never cut).
std::string RussianWords(std::string_view text,
                         std::span<const std::pair<std::string_view, std::string_view>> phrases) {
  std::string out;
  std::size_t k = 0;
  while (k < text.size()) {
    const bool start = k == 0 || !WordByte(text[k - 1]);
    bool known = false;
    if (start) {
      for (const auto& [en, ru] : phrases) {
        const std::size_t end = k + en.size();
        // A phrase that ends in a letter must end a word; one of signs (V·A) stands as it is.
        if (text.substr(k, en.size()) != en ||
            (end < text.size() && WordByte(text[end]) && WordByte(en.back()))) {
          continue;
        }
        out += ru;
        k = end;
        known = true;
        break;
      }
    }
    if (known) continue;
    // The rest of the word as it is.
    do {
      out += text[k++];
    } while (k < text.size() && WordByte(text[k]) && WordByte(text[k - 1]));
  }
  return out;
}

constexpr std::pair<std::string_view, std::string_view> kReportSymbols[] = {
    {"Ves", "Specific mass Ves"},
    {"Vmin", "Specific volume Vmin"},
};

}  // namespace

const FieldWords* FindFieldWords(std::string_view name) {
  for (const FieldWords& f : kFields) {
    if (f.name == name) return &f;
  }
  for (const FieldWords& f : RowWords()) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

std::span<const std::pair<std::string_view, Words>> WindingLoadChoices() {
  return kWindingLoads;
}

Words SearchWords(std::string_view method) {
  for (const auto& [name, words] : kSearches) {
    if (name == method) return words;
  }
  return {method, method};
}

std::string PageUnit(bool english, std::string_view unit) {
  for (const UnitForms& u : kUnits) {
    if (u.report == unit) return std::string(english ? u.en : u.ru);
  }
  return std::string(unit);
}

std::string EnglishReportLine(std::string_view line) {
  std::string out;
  while (!line.empty()) {
    bool known = false;
    for (const auto& [ru, en] : kReportPhrases) {
      if (!line.starts_with(ru)) continue;
      out += en;
      line.remove_prefix(ru.size());
      known = true;
      break;
    }
    if (known) continue;
    const std::size_t close = line.front() == '[' ? line.find(']') : std::string_view::npos;
    if (close != std::string_view::npos) {
      // A value's unit in brackets, after a blank.
      out += ' ';
      out += PageUnit(true, line.substr(1, close - 1));
      line.remove_prefix(close + 1);
      continue;
    }
    // A blank, a digit or a word the page does not know, as it is.
    out += line.front();
    line.remove_prefix(1);
  }
  return out;
}

std::string RussianMessage(std::string_view message) {
  std::string out;
  bool quoted = false;  // within a quoted name or value, which is kept as it is
  while (!message.empty()) {
    bool known = false;
    for (const auto& [en, ru] : kMessagePhrases) {
      // A phrase that begins with the closing quote is met only within a quote, the others only
      // outside one.
      if (en.starts_with('\'') != quoted || !message.starts_with(en)) continue;
      out += ru;
      message.remove_prefix(en.size());
      quoted = ru.ends_with("«");
      known = true;
      break;
    }
    if (known) continue;
    if (message.front() == '\'') {
      out += quoted ? "»" : "«";
      quoted = !quoted;
    } else {
      out += message.front();
    }
    message.remove_prefix(1);
  }
  return out;
}

std::string RussianChart(std::string_view svg) {
  std::string out;
  out.reserve(svg.size() + svg.size() / 8);
  std::size_t k = 0;
  while (k < svg.size()) {
    const std::size_t open = svg.find('<', k);
    // The text between two tags is the words of a <text> or a <title>; the tags stay as they are.
    std::string_view words = svg.substr(k, open == std::string_view::npos ? open : open - k);
    out += words.find_first_not_of(" \n") == std::string_view::npos
               ? std::string(words)
               : RussianWords(words, kChartPhrases);
    if (open == std::string_view::npos) break;
    const std::size_t close = svg.find('>', open);
    const std::size_t end = close == std::string_view::npos ? svg.size() : close + 1;
    out += svg.substr(open, end - open);
    k = end;
  }
  return out;
}

std::string RussianNote(std::string_view note) {
  return RussianWords(note, kNotePhrases);
}

std::string_view EnglishReportSymbol(std::string_view symbol) {
  for (const auto& [name, words] : kReportSymbols) {
    if (name == symbol) return words;
  }
  return {};
}

}  // namespace trafo::web
