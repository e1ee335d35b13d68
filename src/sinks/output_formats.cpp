#include "sinks/output_formats.h"

namespace trafo::sinks {
namespace {

template <bool cp866>
std::unique_ptr<run::Sink> MakeReport(WriteText write, const LocaleText& locale) {
  return std::make_unique<ReportSink>(std::move(write), cp866, locale);
}
template <typename TableSink>
std::unique_ptr<run::Sink> MakeTable(WriteText write, const LocaleText&) {
  return std::make_unique<TableSink>(std::move(write));
}

constexpr OutputFormat kFormats[] = {
    {"report", "", "отчёт UTF-8", "report UTF-8", "text/plain; charset=utf-8", ".report.txt", true,
     MakeReport<false>},
    {"report866", "report", "отчёт CP866", "report CP866", "text/plain; charset=IBM866",
     ".report866.txt", false, MakeReport<true>},
    {"csv", "", "CSV", "CSV", "text/csv; charset=utf-8", ".csv", false, MakeTable<CsvSink>},
    {"json", "", "JSON", "JSON", "application/json", ".json", false, MakeTable<JsonSink>},
};

}  // namespace

std::span<const OutputFormat> OutputFormats() {
  return kFormats;
}

const OutputFormat* FindOutputFormat(std::string_view name) {
  for (const OutputFormat& format : kFormats) {
    if (format.name == name) return &format;
  }
  return nullptr;
}

}  // namespace trafo::sinks
