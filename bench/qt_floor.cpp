// The floor for the organiser's start-up: a bare Qt window with one Hangul
// label, timed as dorrin --smoke times itself: from main's start to the end
// of building the window ("load") and to the end of its first paint, and
// from the launch to the end of the first paint when the launcher says when
// that was. Prints one
// line in the same form and exits.
#include "organiser/start/startup_trace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <cstdio>

namespace {

class FirstPaint : public QObject {
public:
  QElapsedTimer *clock = nullptr;
  bool seen = false;
  qint64 at = -1;
  double fromLaunch = -1;
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() == QEvent::Paint && !seen) {
      seen = true;
      // Timed once the paint has been handled: the label's text drawn (its
      // font loaded) and the frame flushed, as the organiser is timed.
      QTimer::singleShot(0, [this] {
        at = clock->elapsed();
        fromLaunch = dorrin::organiser::msSinceLaunch();
        QCoreApplication::exit(0);
      });
    }
    return QObject::eventFilter(o, e);
  }
};

} // namespace

int main(int argc, char **argv) {
  QElapsedTimer clock;
  clock.start();
  QApplication app(argc, argv);
  QLabel label(QStringLiteral("  dorrin  한글 일정 메모 전화  "));
  label.setWindowTitle(QStringLiteral("Dorrin"));
  label.resize(533, 333);
  FirstPaint painted;
  painted.clock = &clock;
  label.installEventFilter(&painted);
  label.show();
  const qint64 loaded = clock.elapsed();
  QTimer::singleShot(10000, [] { QCoreApplication::exit(2); });
  const int rc = QApplication::exec();
  std::printf("load %lld ms, first paint %lld ms", static_cast<long long>(loaded),
              static_cast<long long>(painted.at));
  if (painted.fromLaunch >= 0) std::printf(", first paint from launch %.1f ms", painted.fromLaunch);
  std::printf("\n");
  return rc;
}
