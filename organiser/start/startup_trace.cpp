/*
 * Keeps one function-local timer that main starts and logs each named checkpoint against it,
 * adding the time since launch when msSinceLaunch finds it.
 */
#include "organiser/start/startup_trace.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStartTiming, "dorrin.start.timing", QtWarningMsg)

namespace dorrin::organiser {

namespace {
QElapsedTimer &clock() {
  static QElapsedTimer c;
  return c;
}
} // namespace

void startupClockStart() {
  clock().start();
}

const QElapsedTimer &startupClock() {
  return clock();
}

void startupMark(const char *step) {
  // Marks made before startupClockStart log nothing, since a timer that was never started is
  // invalid.
  if (!lcStartTiming().isDebugEnabled() || !clock().isValid()) return;
  // Nanoseconds become fractional milliseconds, so 1,234,567 ns prints as 1.23.
  const double sinceMain = static_cast<double>(clock().nsecsElapsed()) / 1e6;
  if (const double sinceLaunch = msSinceLaunch(); sinceLaunch >= 0)
    qCDebug(lcStartTiming, "%7.2f ms  (%7.2f ms from launch)  %s", sinceMain, sinceLaunch, step);
  else
    qCDebug(lcStartTiming, "%7.2f ms  %s", sinceMain, step);
}

} // namespace dorrin::organiser
