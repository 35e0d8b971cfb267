// Primary and secondary channels in one process, command words, a socket
// file left behind by a dead instance, and the lock two starts share.
#include "platform/instance/instance_channel.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace dorrin::instance;
using Role = InstanceChannel::Role;

namespace {

// Each call gives a fresh name, so no test meets a socket or lock file left by another test or an
// earlier run. Id128 writes the UUID as 32 hex digits without braces or dashes.
QString uniqueName() {
  return QStringLiteral("dorrin-test-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
}

// A socket file whose process is gone: bound, never listened on, closed.
bool leaveStaleSocket(const QString &path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const QByteArray p = QFile::encodeName(path);
  // The zero-initialised addr supplies the terminating zero, so the encoded path may fill at most
  // sizeof sun_path minus one bytes. A longer one is refused here rather than cut short.
  if (p.size() >= static_cast<qsizetype>(sizeof addr.sun_path)) return false;
  std::memcpy(addr.sun_path, p.constData(), p.size());
  // Binding alone creates the socket file. Since listen is never called and the descriptor is
  // closed at once, the file stays behind and any connect to it is refused, as for a channel whose
  // process has died.
  const bool ok = ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

// Records each word the primary's command signal carries, in the order they are emitted.
struct Received {
  explicit Received(InstanceChannel &primary) {
    QObject::connect(&primary, &InstanceChannel::command, [this](const QString &c) { words << c; });
  }
  // Spins the event loop so the primary's notifiers can run, for up to 500 rounds of 10 ms (about
  // five seconds). It stops as soon as n words have arrived.
  bool waitFor(qsizetype n) {
    for (int i = 0; i < 500 && words.size() < n; ++i)
      QTest::qWait(10);
    return words.size() >= n;
  }
  QStringList words;
};

} // namespace

// Sends five words over one connection: the four command words must arrive in sending order, and
// the word that is not a command must not be emitted at all.
TEST(InstanceChannel, SecondStartReachesThePrimaryInOrder) {
  const QString name = uniqueName();
  InstanceChannel primary;
  ASSERT_EQ(primary.tryBecomePrimary(name), Role::Primary);
  Received got(primary);

  InstanceChannel second;
  ASSERT_EQ(second.tryBecomePrimary(name), Role::Secondary);
  EXPECT_TRUE(second.sendToPrimary(kShow));
  EXPECT_TRUE(second.sendToPrimary(QStringLiteral("format everything"))); // dropped there
  EXPECT_TRUE(second.sendToPrimary(kToggle));
  EXPECT_TRUE(second.sendToPrimary(kHide));
  EXPECT_TRUE(second.sendToPrimary(kRaise));
  ASSERT_TRUE(got.waitFor(4));
  // The extra 20 ms lets any wrongly delivered fifth word arrive before the list is compared.
  QTest::qWait(20);
  EXPECT_EQ(got.words, (QStringList{kShow, kToggle, kHide, kRaise}));

  // A primary cannot send to itself.
  EXPECT_FALSE(primary.sendToPrimary(kShow));
}

TEST(InstanceChannel, NextStartAfterThePrimaryEndsBecomesPrimary) {
  const QString name = uniqueName();
  {
    InstanceChannel first;
    ASSERT_EQ(first.tryBecomePrimary(name), Role::Primary);
  }
  EXPECT_FALSE(QFile::exists(InstanceChannel::socketPath(name)));
  InstanceChannel next;
  EXPECT_EQ(next.tryBecomePrimary(name), Role::Primary);
}

TEST(InstanceChannel, StaleSocketFileIsTakenOver) {
  const QString name = uniqueName();
  const QString path = InstanceChannel::socketPath(name);
  // The stale file sits exactly at the path the new primary uses, so tryBecomePrimary must clear
  // it rather than report Secondary.
  ASSERT_TRUE(leaveStaleSocket(path));
  ASSERT_TRUE(QFile::exists(path));

  InstanceChannel primary;
  ASSERT_EQ(primary.tryBecomePrimary(name), Role::Primary);
  Received got(primary);
  InstanceChannel second;
  ASSERT_EQ(second.tryBecomePrimary(name), Role::Secondary);
  EXPECT_TRUE(second.sendToPrimary(kRaise));
  ASSERT_TRUE(got.waitFor(1));
  EXPECT_EQ(got.words, QStringList{kRaise});
}

// Warnings logged while it lives.
struct WarningLog {
  WarningLog() {
    lines().clear();
    previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &m) { lines() << m; });
  }
  // Puts back the handler that was active before, so logging after this object ends goes where it
  // did before.
  ~WarningLog() { qInstallMessageHandler(previous); }
  // A function-local static, because the handler is a captureless lambda turned into a plain
  // function pointer and cannot reach a member. The constructor clears it, so each WarningLog sees
  // only its own messages.
  static QStringList &lines() {
    static QStringList l;
    return l;
  }
  QtMessageHandler previous = nullptr;
};

TEST(InstanceChannel, StartWaitsForAnotherStartsLockAndNothingLeftBehindHoldsItUp) {
  const QString name = uniqueName();
  // The lock file sits beside the socket file, named after it with ".start-lock" added.
  const QString lockPath = InstanceChannel::socketPath(name) + QStringLiteral(".start-lock");
  // A lock file left by an earlier start, whatever it holds, holds nothing up.
  {
    QFile left(lockPath);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    // The contents are arbitrary; only a held flock may delay a start.
    left.write("12345\ndorrin\nhost\n");
  }
  {
    WarningLog log;
    InstanceChannel primary;
    EXPECT_EQ(primary.tryBecomePrimary(name), Role::Primary);
    EXPECT_TRUE(log.lines().filter(QStringLiteral("could not lock")).isEmpty())
        << log.lines().join('\n').toStdString();
  }
  // Another start holding the lock (deciding, at that moment, whether it is
  // the primary) is waited for.
  const int held = ::open(QFile::encodeName(lockPath).constData(), O_RDWR);
  ASSERT_GE(held, 0);
  // LOCK_NB makes the test fail rather than hang if the lock cannot be taken. This descriptor now
  // holds the exclusive lock.
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  std::atomic<bool> released{false};
  // After 300 ms the thread sets released and then closes the descriptor, which drops the lock.
  // tryBecomePrimary returning earlier leaves released false, and 243 catches that. The atomic
  // keeps that read free of a data race.
  std::thread other([&] {
    QThread::msleep(300);
    released = true;
    ::close(held);
  });
  WarningLog log;
  InstanceChannel next;
  EXPECT_EQ(next.tryBecomePrimary(name), Role::Primary);
  EXPECT_TRUE(released) << "went on while another start held the lock";
  EXPECT_TRUE(log.lines().filter(QStringLiteral("could not lock")).isEmpty());
  other.join();
}

// A client of our own on the channel's socket, for what dorrin never sends.
int rawClient(const QString &path) {
  // Uses plain sockets so the test can write partial lines and bytes that sendToPrimary never
  // sends. It returns -1 when the connect fails.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const QByteArray p = QFile::encodeName(path);
  std::memcpy(addr.sun_path, p.constData(), p.size());
  if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

TEST(InstanceChannel, SplitLinesJoinAndJunkClientsAreCutOff) {
  const QString name = uniqueName();
  InstanceChannel primary;
  ASSERT_EQ(primary.tryBecomePrimary(name), Role::Primary);
  // All group and other read/write bits must be clear on the socket file.
  EXPECT_EQ(QFileInfo(InstanceChannel::socketPath(name)).permissions() &
                (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
            0)
      << "only this user may connect";
  Received got(primary);

  // A word written in two parts is one command.
  const int split = rawClient(InstanceChannel::socketPath(name));
  ASSERT_GE(split, 0);
  // First half of "show" with no newline. For 30 ms nothing may be emitted, so the primary must
  // hold partial input until the line ends.
  ASSERT_EQ(::write(split, "sh", 2), 2);
  QTest::qWait(30);
  EXPECT_TRUE(got.words.isEmpty());
  ASSERT_EQ(::write(split, "ow\n", 3), 3);
  ASSERT_TRUE(got.waitFor(1));
  EXPECT_EQ(got.words, QStringList{kShow});

  // A line longer than any word, with no end: the primary hangs up on it,
  // and a good client still gets through meanwhile.
  const int junk = rawClient(InstanceChannel::socketPath(name));
  ASSERT_GE(junk, 0);
  // 300 bytes and no newline.
  const QByteArray flood(300, 'x');
  ASSERT_EQ(::write(junk, flood.constData(), flood.size()), flood.size());
  InstanceChannel second;
  ASSERT_EQ(second.tryBecomePrimary(name), Role::Secondary);
  // This second client must get through while the junk connection is still open.
  EXPECT_TRUE(second.sendToPrimary(kHide));
  ASSERT_TRUE(got.waitFor(2));
  EXPECT_EQ(got.words, (QStringList{kShow, kHide}));
  char c;
  ssize_t n = -1;
  // Polls for up to about one second. recv with MSG_DONTWAIT returns 0 only at end of stream, that
  // is, once the primary has closed its end. It returns -1 while the connection is still open with
  // nothing to read.
  for (int i = 0; i < 100 && n != 0; ++i) {
    QTest::qWait(10);
    n = ::recv(junk, &c, 1, MSG_DONTWAIT);
  }
  EXPECT_EQ(n, 0) << "the junk client's connection was closed";
  ::close(junk);
  ::close(split);
}

TEST(InstanceChannel, SocketIsPerUser) {
  const QString path = InstanceChannel::socketPath(QStringLiteral("dorrin"));
  // Per user: the file name ends in the channel name, a dash and the caller's uid.
  EXPECT_TRUE(path.endsWith(QStringLiteral("/dorrin-%1").arg(::getuid()))) << path.toStdString();
}

TEST(CommandForArguments, SwitchesMapToCommandsAndAPlainStartRaises) {
  const struct {
    QStringList args;
    QString command;
  } cases[] = {
      {{"dorrin"}, kRaise},          {{"dorrin", "--show"}, kShow},
      {{"dorrin", "--hide"}, kHide}, {{"dorrin", "--toggle"}, kToggle},
      {{"dorrin", "/S"}, kRaise},    {{"dorrin", "--unknown"}, kRaise},
  };
  for (const auto &c : cases)
    EXPECT_EQ(commandForArguments(c.args), c.command) << c.args.join(' ').toStdString();
}

TEST(ChannelName, OnePerDataFolderAndDisplay) {
  QTemporaryDir a, b;
  ASSERT_TRUE(a.isValid() && b.isValid());
  const QString base = channelName(a.path(), QStringLiteral(":0"));
  EXPECT_TRUE(base.startsWith(QStringLiteral("dorrin-")));
  // Appending "/./" names the same existing folder, and the name must not change. The folder must
  // exist for its canonical path to be taken.
  EXPECT_EQ(channelName(a.path() + QStringLiteral("/./"), QStringLiteral(":0")), base)
      << "the same folder written differently";
  EXPECT_NE(channelName(b.path(), QStringLiteral(":0")), base);
  EXPECT_NE(channelName(a.path(), QStringLiteral(":1")), base);

  const struct {
    const char *display, *wayland, *expected;
  } displays[] = {
      {":0", "", ":0"},
      {":0.0", "", ":0"},
      {"localhost:10.1", "", "localhost:10"},
      {"", "wayland-0", "wayland:wayland-0"},
  };
  const QByteArray oldDisplay = qgetenv("DISPLAY"), oldWayland = qgetenv("WAYLAND_DISPLAY");
  for (const auto &d : displays) {
    qputenv("DISPLAY", d.display);
    qputenv("WAYLAND_DISPLAY", d.wayland);
    EXPECT_EQ(displayIdentity(), QString::fromLatin1(d.expected)) << d.display << d.wayland;
  }
  qputenv("DISPLAY", oldDisplay);
  qputenv("WAYLAND_DISPLAY", oldWayland);

  // Two organisers with different data folders both run on their own.
  InstanceChannel first, second;
  // Different data folders give different channel names, so both become primary. The third start
  // shares the first folder and display, so it finds the first and becomes secondary.
  EXPECT_EQ(first.tryBecomePrimary(channelName(a.path(), QStringLiteral(":0"))),
            InstanceChannel::Role::Primary);
  EXPECT_EQ(second.tryBecomePrimary(channelName(b.path(), QStringLiteral(":0"))),
            InstanceChannel::Role::Primary);
  InstanceChannel third;
  EXPECT_EQ(third.tryBecomePrimary(channelName(a.path(), QStringLiteral(":0"))),
            InstanceChannel::Role::Secondary);
}
