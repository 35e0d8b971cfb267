// Start-up time: builds a data folder with 600 launcher entries and 100,000
// week entries, then starts the organiser (dorrin --smoke) and a bare Qt
// window (qt_floor) in turns, a few times each, on the same display: the X
// display in DISPLAY when there is one, else offscreen, or the Qt platform
// DORRIN_BENCH_PLATFORM names.
//
// Two figures per program, as medians with the ratio to the bare window:
// - first paint: what the program reports of itself, from main's first line
//   and from the launch (loading the program and its libraries included);
// - mapped (X only): from the launch until the X server maps the program's
//   first top-level window (the window manager's frame, when one runs), seen
//   from outside, so any build can be timed the same way. The organiser is
//   started for it as a user starts it (no --smoke: the single-instance
//   check included), with a runtime folder of its own, and ended by SIGTERM.
//
// usage: startup [OTHER_DORRIN ...]   other organiser builds (an older
// commit's, say) are timed in the same rounds beside this build's.
#include "organiser/contracts/tables.h"
#include "platform/db/sqlite_engine.h"
#include "platform/text/runtime.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <X11/Xlib.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <poll.h>
#include <vector>

using namespace dorrin;

static void fill(const QString &folder) {
  db::SqliteEngine engine;
  {
    auto link = engine.OpenDatabase(folder + "/TessivoDorrin.mdb", {db::launcherTable()});
    auto rs = link->OpenRecordset("Dorrin");
    link->BeginTrans();
    for (int n = 1; n <= 600; ++n) {
      rs->AddNew();
      rs->Fields(0).SetValue(QString::number(n));
      rs->Fields(1).SetValue(n % 3 == 0 ? "폴더" : "파일");
      rs->Fields(2).SetValue(QStringLiteral("항목 %1").arg(n));
      rs->Fields(3).SetValue(QStringLiteral("/usr/share/doc/item%1").arg(n));
      rs->Update();
    }
    link->CommitTrans();
  }
  auto week = engine.OpenDatabase(folder + "/TessivoWeek.mdb", {db::weekTable()});
  auto rs = week->OpenRecordset("AWeek");
  week->BeginTrans();
  const QDate start = QDate::currentDate().addDays(-50000 / 10);
  for (int i = 0; i < 100000; ++i) {
    rs->AddNew();
    rs->Fields(0).SetValue(text::shortDate(start.addDays(i / 10)));
    rs->Fields(1).SetValue(QStringLiteral("일정 %1").arg(i));
    rs->Update();
  }
  week->CommitTrans();
}

static QString benchPlatform() {
  const QString named = qEnvironmentVariable("DORRIN_BENCH_PLATFORM");
  if (!named.isEmpty()) return named;
  return qEnvironmentVariableIsEmpty("DISPLAY") ? QStringLiteral("offscreen")
                                                : QStringLiteral("xcb");
}

static qint64 monotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Sees top-level windows being mapped on the X display: the root window's
// substructure, so a window manager's frame counts as the window it holds.
class MapWatch {
public:
  MapWatch() {
    if (benchPlatform() != QLatin1String("xcb")) return;
    display_ = XOpenDisplay(nullptr);
    if (!display_) return;
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
  }
  ~MapWatch() {
    if (display_) XCloseDisplay(display_);
  }
  MapWatch(const MapWatch &) = delete;
  MapWatch &operator=(const MapWatch &) = delete;
  bool active() const { return display_ != nullptr; }
  // Forgets what was mapped before a launch.
  void drain() {
    if (!display_) return;
    XSync(display_, False);
    while (XPending(display_)) {
      XEvent e;
      XNextEvent(display_, &e);
    }
  }
  // Milliseconds from `launchNs` to the first map of a window that is not
  // override-redirect (menus, tooltips), or -1 within `timeoutMs`.
  double firstMap(qint64 launchNs, int timeoutMs) {
    if (!display_) return -1;
    const qint64 end = launchNs + qint64(timeoutMs) * 1000000;
    for (;;) {
      while (XPending(display_)) {
        XEvent e;
        XNextEvent(display_, &e);
        if (e.type == MapNotify && !e.xmap.override_redirect)
          return double(monotonicNs() - launchNs) / 1e6;
      }
      const qint64 left = (end - monotonicNs()) / 1000000;
      if (left <= 0) return -1;
      pollfd fd{ConnectionNumber(display_), POLLIN, 0};
      poll(&fd, 1, int(left));
    }
  }

private:
  Display *display_ = nullptr;
};

// The median of the runs that gave the figure; -1 when none did.
static double median(std::vector<double> v) {
  v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return x < 0; }), v.end());
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Figures {
  double fromMain = -1, fromLaunch = -1, mapped = -1;
};

// Starts `exe` with the bench's data folder and a private runtime folder (so
// an organiser the user runs is not reached instead), the launch time in
// DORRIN_LAUNCH_NS; returns the launch time.
static qint64 launch(QProcess &p, const QString &exe, const QStringList &args, const QString &data,
                     const QString &runtime) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DORRIN_DATA_DIR", data);
  env.insert("XDG_RUNTIME_DIR", runtime);
  env.insert("QT_QPA_PLATFORM", benchPlatform());
  const qint64 at = monotonicNs();
  env.insert("DORRIN_LAUNCH_NS", QString::number(at));
  p.setProcessEnvironment(env);
  p.start(exe, args);
  return at;
}

struct Program {
  QString name, exe;
  // True for an organiser: its figures come from a --smoke run, its map
  // from a start as a user makes it, ended by SIGTERM once it has settled.
  bool organiser = false;
  std::vector<Figures> runs;
  // Each build its own runtime folder, so no build meets another's files.
  std::shared_ptr<QTemporaryDir> runtime = std::make_shared<QTemporaryDir>();
  double med(double Figures::*field) const {
    std::vector<double> v;
    for (const Figures &f : runs)
      v.push_back(f.*field);
    return median(v);
  }
};

// Runs a program once (an organiser twice, as above) and prints what it
// reported and when it mapped.
static Figures runOnce(MapWatch &watch, const Program &program, const QString &data,
                       const QString &runtime, int run) {
  Figures f;
  QProcess p;
  watch.drain();
  const qint64 at = launch(
      p, program.exe, program.organiser ? QStringList{"--smoke"} : QStringList{}, data, runtime);
  if (!program.organiser) f.mapped = watch.firstMap(at, 20000);
  p.waitForFinished(60000);
  const double wall = double(monotonicNs() - at) / 1e6;
  const QByteArray out = p.readAllStandardOutput().trimmed();
  if (program.organiser && watch.active()) {
    QProcess real;
    watch.drain();
    const qint64 realAt = launch(real, program.exe, {}, data, runtime);
    f.mapped = watch.firstMap(realAt, 20000);
    QThread::msleep(300);
    real.terminate();
    if (!real.waitForFinished(10000)) real.kill();
  }
  std::printf("%-10s run %d: %s (exit %d, wall %.0f ms", qPrintable(program.name), run,
              out.constData(), p.exitCode(), wall);
  if (f.mapped >= 0) std::printf(", mapped %.1f ms", f.mapped);
  std::printf(")\n");
  if (const auto m = QRegularExpression(QStringLiteral("first paint (\\d+) ms")).match(out);
      m.hasMatch())
    f.fromMain = m.captured(1).toDouble();
  if (const auto m = QRegularExpression(QStringLiteral("from launch ([\\d.]+) ms")).match(out);
      m.hasMatch())
    f.fromLaunch = m.captured(1).toDouble();
  return f;
}

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir data;
  QElapsedTimer t;
  t.start();
  fill(data.path());
  MapWatch watch;
  std::printf("data folder built in %lld ms (600 launcher entries, 100000 week entries); "
              "Qt platform %s%s\n",
              static_cast<long long>(t.elapsed()), qPrintable(benchPlatform()),
              watch.active() ? ", maps seen on the X display" : "");
  const QString bin = QCoreApplication::applicationDirPath();
  std::vector<Program> programs;
  programs.push_back({QStringLiteral("qt_floor"), bin + "/qt_floor", false, {}});
  programs.push_back({QStringLiteral("dorrin"), bin + "/dorrin", true, {}});
  const QStringList others = app.arguments().mid(1);
  for (int i = 0; i < others.size(); ++i) {
    std::printf("other %d: %s\n", i + 1, qPrintable(others[i]));
    programs.push_back({QStringLiteral("other %1").arg(i + 1), others[i], true, {}});
  }
  constexpr int kRuns = 7;
  for (int run = 1; run <= kRuns; ++run)
    for (Program &p : programs)
      p.runs.push_back(runOnce(watch, p, data.path(), p.runtime->path(), run));

  const Program &floor = programs.front();
  auto report = [&](const char *what, double Figures::*field) {
    const double mf = floor.med(field);
    for (size_t i = 1; i < programs.size(); ++i) {
      const double mo = programs[i].med(field);
      if (mo < 0 || mf < 0) {
        std::printf("%s, %s: not reported by both\n", what, qPrintable(programs[i].name));
        continue;
      }
      std::printf("%s, median of %d: %s %.1f ms, bare Qt window %.1f ms, ratio %.2f\n", what, kRuns,
                  qPrintable(programs[i].name), mo, mf, mo / mf);
    }
  };
  report("first paint from main", &Figures::fromMain);
  report("first paint from launch", &Figures::fromLaunch);
  if (watch.active()) report("mapped from launch", &Figures::mapped);
  return 0;
}
