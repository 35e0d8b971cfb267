#pragma once
// Start-up checkpoints: each logs the milliseconds since the process's
// clock started (main's first line) under "dorrin.start.timing", off unless
// QT_LOGGING_RULES="dorrin.start.timing.debug=true".
#include <QByteArray>
#include <QElapsedTimer>
#include <QtGlobal>
#include <ctime>

namespace dorrin::organiser {

// Starts the clock the checkpoints read; main calls it first.
void startupClockStart();
// The clock, for main's own figures.
const QElapsedTimer &startupClock();
// Logs `step` with the time since the clock started, and since the launch
// when the launcher said when that was.
void startupMark(const char *step);

// Milliseconds since the process was launched, when the launcher put its
// CLOCK_MONOTONIC time in nanoseconds into DORRIN_LAUNCH_NS (bench/startup
// does, so that loading the program and its libraries counts); -1 without.
// Header-only, so bench/qt_floor measures the same way without linking more.
inline double msSinceLaunch() {
  bool ok = false;
  const qint64 at = qgetenv("DORRIN_LAUNCH_NS").toLongLong(&ok);
  if (!ok) return -1;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(qint64(now.tv_sec) * 1000000000 + now.tv_nsec - at) / 1e6;
}

} // namespace dorrin::organiser
