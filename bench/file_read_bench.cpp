// Reading speed and memory of the whole-file readers on files of about
// 100 MB: a project, an imported model, an imported curve, a selection, a
// 1-D log and a borehole log. Each read runs in a child process of its own,
// so its peak memory is measured alone; the counters give MB/s, the peak
// growth of the resident memory in MB and that peak as a multiple of the
// file's size.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QString>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "app/files/carotage_file.h"
#include "app/files/import_model_file.h"
#include "app/files/one_d_log.h"
#include "app/files/project_file.h"
#include "app/files/selection_file.h"
#include "app/files/text_file.h"
#include "app/project/project.h"

namespace {

using namespace halvex;

constexpr long long kFileBytes = 100LL * 1000 * 1000;

// The folder of the test files, removed when the benchmark ends.
struct Folder {
  Folder() : path(QDir::tempPath().toStdString() + "/halvex_file_read_bench_" + std::to_string(getpid())) {
    QDir().mkpath(QString::fromStdString(path));
  }
  ~Folder() { QDir(QString::fromStdString(path)).removeRecursively(); }
  std::string path;
};

std::string FolderPath() {
  static const Folder folder;
  return folder.path;
}

// Writes Line(i) for i = 0, 1, ... until the file holds Bytes, line by line
// so that this process stays small.
std::string WriteFile(const std::string& name, const std::string& head, long long bytes,
                      const std::function<std::string(long long)>& line, const std::string& tail = {}) {
  const std::string path = FolderPath() + "/" + name;
  std::ofstream out(path, std::ios::binary);
  out << head;
  long long written = static_cast<long long>(head.size());
  for (long long i = 0; written < bytes; ++i) {
    const std::string text = line(i);
    out << text;
    written += static_cast<long long>(text.size());
  }
  out << tail;
  return path;
}

long ResidentKb() {
  long pages = 0;
  long resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Outcome {
  double seconds = 0;
  long peakKb = 0;
};

// Read in a child process: its time and the growth of its peak resident
// memory over what it held when it began.
Outcome ReadInChild(const std::function<void()>& work) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    const long before = ResidentKb();
    const auto start = std::chrono::steady_clock::now();
    work();
    Outcome outcome;
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    outcome.peakKb = usage.ru_maxrss - before;
    if (::write(fds[1], &outcome, sizeof outcome) != static_cast<ssize_t>(sizeof outcome)) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  Outcome outcome;
  if (::read(fds[0], &outcome, sizeof outcome) != static_cast<ssize_t>(sizeof outcome)) outcome = {};
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return outcome;
}

void Measure(benchmark::State& state, const std::string& path, const std::function<void(const QString&)>& read) {
  const QString file = QString::fromStdString(path);
  const double megabytes = static_cast<double>(QFileInfo(file).size()) / 1e6;
  Outcome last;
  for (auto _ : state) {
    last = ReadInChild([&] { read(file); });
    state.SetIterationTime(last.seconds);
  }
  state.counters["MB/s"] = last.seconds > 0 ? megabytes / last.seconds : 0.0;
  state.counters["peak_MB"] = static_cast<double>(last.peakKb) / 1024.0;
  state.counters["peak_per_file_size"] = static_cast<double>(last.peakKb) / 1024.0 / megabytes;
}

std::string Number(long long i) { return std::to_string(i % 1000) + "." + std::to_string(i % 7); }

void BM_ReadProject(benchmark::State& state) {
  static const std::string path = WriteFile(
      "project.igm", "start_d_mag\r\n", kFileBytes,
      [](long long i) { return std::to_string(i) + " " + Number(i) + " 1 1\r\n"; }, "end_d_mag\r\n");
  Measure(state, path, [](const QString& file) {
    Project project;
    QString failure;
    benchmark::DoNotOptimize(LoadProjectData(project, file, false, &failure));
  });
}
BENCHMARK(BM_ReadProject)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ImportModel(benchmark::State& state) {
  // A long relief and a model of 500 columns of 1000 rows (the most cells
  // a model may have), its values, skipped and fixed lines in full digits.
  static const std::string path = [] {
    const int columns = 500;
    const int rows = 1000;
    std::string model = "mdl\r\n";
    for (int c = 0; c <= columns; ++c) model += std::to_string(c) + " ";
    model += "\r\n";
    for (int r = 0; r <= rows; ++r) model += std::to_string(r) + " ";
    model += "\r\n1 100 10 1\r\n";
    std::string line;
    for (int r = 0; r < rows; ++r) line += " 1.25000000000000E+0001";
    line += "\r\n";
    for (int c = 0; c < 3 * columns; ++c) model += line;
    const long long reliefBytes = kFileBytes - static_cast<long long>(model.size());
    return WriteFile("model.st", "topo\r\n", reliefBytes,
                     [](long long i) { return std::to_string(i) + ".5 " + Number(i) + "\r\n"; }, model);
  }();
  Measure(state, path, [](const QString& file) {
    const ImportModelResult read = ReadImportModel(file, QString());
    if (!read.Model) std::fprintf(stderr, "model not read: %s\n", read.Error.toStdString().c_str());
  });
}
BENCHMARK(BM_ImportModel)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ImportModelEmptyLines(benchmark::State& state) {
  // The wrong file picked: nothing but empty lines, and no model in them.
  static const std::string path =
      WriteFile("empty.igm", "", kFileBytes, [](long long) { return std::string(1000, '\n'); });
  Measure(state, path, [](const QString& file) { benchmark::DoNotOptimize(ReadImportModel(file, QString())); });
}
BENCHMARK(BM_ImportModelEmptyLines)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ImportCurveOneLine(benchmark::State& state) {
  static const std::string path =
      WriteFile("curve.dat", "", kFileBytes, [](long long i) { return Number(i) + " "; }, "\r\n");
  Measure(state, path, [](const QString& file) { benchmark::DoNotOptimize(ReadImportCurve(file)); });
}
BENCHMARK(BM_ImportCurveOneLine)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReadSelection(benchmark::State& state) {
  static const std::string path =
      WriteFile("selection.txt", "", kFileBytes, [](long long i) { return Number(i) + " " + Number(i + 1) + "\r\n"; });
  Measure(state, path, [](const QString& file) {
    benchmark::DoNotOptimize(ReadSelectionColumns(ReadTextLines(file), 400));
  });
}
BENCHMARK(BM_ReadSelection)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Read1DLog(benchmark::State& state) {
  static const std::string path = WriteFile("log1d.txt", "", kFileBytes, [](long long i) {
    return std::to_string(i) + ".5 " + Number(i) + " " + std::to_string(i) + " " + std::to_string(i + 1) + "\r\n";
  });
  Measure(state, path, [](const QString& file) { benchmark::DoNotOptimize(ReadLogIntervals(ReadTextLines(file))); });
}
BENCHMARK(BM_Read1DLog)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReadBoreholeLog(benchmark::State& state) {
  static const std::string path = WriteFile("borehole.log", "", kFileBytes, [](long long i) {
    return std::to_string(i) + ".5 " + Number(i) + "\r\n";
  });
  Measure(state, path, [](const QString& file) {
    carotagedata log;
    log.Path = file;
    QStringList problems;
    benchmark::DoNotOptimize(ReadCarotageSamples(log, problems));
  });
}
BENCHMARK(BM_ReadBoreholeLog)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
