// Start-up time: builds a data folder with 600 launcher entries and 100,000
// week entries, then starts the organiser (dorrin --smoke) and a bare Qt
// window (qt_floor) in turns, a few times each, on the same display: the X
// display in DISPLAY when there is one, else offscreen, or the Qt platform
// DORRIN_BENCH_PLATFORM names. Prints
// what each reports and the ratios of the medians of their first paints:
// from main's first line, and from the launch (loading the program and its
// libraries included, as a user waits for it).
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
#include <algorithm>
#include <cstdio>
#include <ctime>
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

struct Paint {
  double fromMain = -1, fromLaunch = -1;
};

// Runs one program once; returns its first paint (-1 when it reported none).
static Paint runOnce(const QString &exe, const QStringList &args, const QString &data,
                     const char *name, int run) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DORRIN_DATA_DIR", data);
  env.insert("QT_QPA_PLATFORM", benchPlatform());
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  env.insert("DORRIN_LAUNCH_NS", QString::number(qint64(now.tv_sec) * 1000000000 + now.tv_nsec));
  p.setProcessEnvironment(env);
  QElapsedTimer wall;
  wall.start();
  p.start(exe, args);
  p.waitForFinished(60000);
  const QByteArray out = p.readAllStandardOutput().trimmed();
  std::printf("%-9s run %d: %s (exit %d, wall %lld ms)\n", name, run, out.constData(), p.exitCode(),
              static_cast<long long>(wall.elapsed()));
  Paint paint;
  if (const auto m = QRegularExpression(QStringLiteral("first paint (\\d+) ms")).match(out);
      m.hasMatch())
    paint.fromMain = m.captured(1).toDouble();
  if (const auto m = QRegularExpression(QStringLiteral("from launch ([\\d.]+) ms")).match(out);
      m.hasMatch())
    paint.fromLaunch = m.captured(1).toDouble();
  return paint;
}

static double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir data;
  QElapsedTimer t;
  t.start();
  fill(data.path());
  std::printf("data folder built in %lld ms (600 launcher entries, 100000 week entries); "
              "Qt platform %s\n",
              static_cast<long long>(t.elapsed()), qPrintable(benchPlatform()));
  const QString bin = QCoreApplication::applicationDirPath();
  constexpr int kRuns = 7;
  std::vector<double> organiserMain, bareMain, organiserLaunch, bareLaunch;
  for (int run = 1; run <= kRuns; ++run) {
    const Paint b = runOnce(bin + "/qt_floor", {}, data.path(), "qt_floor", run);
    const Paint o = runOnce(bin + "/dorrin", {"--smoke"}, data.path(), "dorrin", run);
    bareMain.push_back(b.fromMain);
    bareLaunch.push_back(b.fromLaunch);
    organiserMain.push_back(o.fromMain);
    organiserLaunch.push_back(o.fromLaunch);
  }
  auto report = [](const char *what, const std::vector<double> &o, const std::vector<double> &f) {
    const double mo = median(o), mf = median(f);
    if (mo < 0 || mf < 0) {
      std::printf("first paint %s: not reported by both\n", what);
      return;
    }
    std::printf(
        "first paint %s, median of %d: dorrin %.1f ms, bare Qt window %.1f ms, ratio %.2f\n", what,
        kRuns, mo, mf, mo / mf);
  };
  report("from main", organiserMain, bareMain);
  report("from launch", organiserLaunch, bareLaunch);
  return 0;
}
