#include "platform/instance/instance_channel.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace dorrin::instance {

Q_LOGGING_CATEGORY(lcInstance, "dorrin.instance")

namespace {

constexpr int kConnectMs = 1000;
constexpr int kWriteMs = 2000;
// A client has this long to send its line; a command word is short.
constexpr int kClientMs = 5000;
constexpr qsizetype kMaxLine = 64;

// The socket address of a path; false when the path is too long for one.
bool addressOf(const QString &path, sockaddr_un *addr) {
  *addr = {};
  addr->sun_family = AF_UNIX;
  const QByteArray p = QFile::encodeName(path);
  if (p.isEmpty() || p.size() >= static_cast<qsizetype>(sizeof addr->sun_path)) return false;
  std::memcpy(addr->sun_path, p.constData(), static_cast<size_t>(p.size()));
  return true;
}

// Waits for `events` on fd; false on a timeout or an error.
bool waitFor(int fd, short events, int ms) {
  pollfd p{fd, events, 0};
  int rc;
  do
    rc = ::poll(&p, 1, ms);
  while (rc < 0 && errno == EINTR);
  return rc > 0 && !(p.revents & (POLLERR | POLLNVAL));
}

// A connected non-blocking socket to the listener at path, or -1 (nobody
// listens, or it does not take the connection within kConnectMs).
int connectTo(const QString &path, QString *error = nullptr) {
  sockaddr_un addr;
  if (!addressOf(path, &addr)) {
    if (error) *error = QStringLiteral("socket path too long");
    return -1;
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
    return -1;
  }
  int rc;
  do
    rc = ::connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr);
  while (rc < 0 && errno == EINTR);
  // A listener whose queue is full takes the connection when it catches up.
  if (rc < 0 && errno == EAGAIN) {
    const QDeadlineTimer deadline(kConnectMs);
    while (rc < 0 && errno == EAGAIN && !deadline.hasExpired()) {
      QThread::msleep(5);
      rc = ::connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr);
    }
  }
  if (rc < 0) {
    if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    return -1;
  }
  return fd;
}

// Held while a start finds out whether it is the primary, so that two starts
// at the same moment do not both take the socket. An flock goes with its
// process, so a start that dies leaves nothing stale, and taking one writes
// nothing to the disk.
class StartLock {
public:
  StartLock(const QString &path, int waitMs) {
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    const QDeadlineTimer deadline(waitMs);
    while (::flock(fd_, LOCK_EX | LOCK_NB) < 0) {
      if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired()) {
        ::close(fd_);
        fd_ = -1;
        return;
      }
      QThread::msleep(5);
    }
  }
  ~StartLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  StartLock(const StartLock &) = delete;
  StartLock &operator=(const StartLock &) = delete;
  bool held() const { return fd_ >= 0; }

private:
  int fd_ = -1;
};

bool primaryAnswers(const QString &path) {
  const int fd = connectTo(path);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

} // namespace

bool isCommand(const QString &word) {
  return word == kShow || word == kHide || word == kToggle || word == kRaise || word == kQuit;
}

QString commandForArguments(const QStringList &arguments) {
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString &a = arguments[i];
    if (a == QLatin1String("--show")) return kShow;
    if (a == QLatin1String("--hide")) return kHide;
    if (a == QLatin1String("--toggle")) return kToggle;
    if (a == QLatin1String("--quit")) return kQuit;
  }
  return kRaise;
}

QString displayIdentity() {
  QString display = qEnvironmentVariable("DISPLAY");
  if (!display.isEmpty()) {
    // host:display.screen; the screen does not make another display.
    const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
    const qsizetype dot = display.indexOf(QLatin1Char('.'), colon + 1);
    if (colon >= 0 && dot > colon) display.truncate(dot);
    return display;
  }
  const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
  if (!wayland.isEmpty()) return QStringLiteral("wayland:") + wayland;
  return qEnvironmentVariable("QT_QPA_PLATFORM");
}

QString channelName(const QString &dataFolder, const QString &display) {
  const QFileInfo info(dataFolder);
  QString folder = info.canonicalFilePath();
  if (folder.isEmpty()) folder = QDir::cleanPath(info.absoluteFilePath());
  const QByteArray digest = QCryptographicHash::hash(
      (folder + QLatin1Char('\n') + display).toUtf8(), QCryptographicHash::Sha1);
  return QStringLiteral("dorrin-") + QString::fromLatin1(digest.toHex().left(16));
}

struct InstanceChannel::Client {
  QSocketNotifier *readable = nullptr;
  QTimer *deadline = nullptr;
  QByteArray pending;
};

InstanceChannel::InstanceChannel(QObject *parent) : QObject(parent) {}

InstanceChannel::~InstanceChannel() {
  for (auto &[fd, client] : clients_) {
    delete client->readable;
    delete client->deadline;
    ::close(fd);
  }
  clients_.clear();
  if (listenFd_ >= 0) {
    delete listening_;
    ::close(listenFd_);
    ::unlink(QFile::encodeName(path_).constData());
  }
}

QString InstanceChannel::socketPath(const QString &name) {
  const QString file = QStringLiteral("%1-%2").arg(name).arg(::getuid());
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable())
    return QDir(runtime).filePath(file);
  return QDir(QDir::tempPath()).filePath(file);
}

InstanceChannel::Role InstanceChannel::tryBecomePrimary(const QString &name) {
  if (role_ != Role::None) return role_;
  path_ = socketPath(name);

  // Two starts at the same moment must not both take the socket over.
  // Not "<socket>.lock": earlier versions kept a lock file of their own
  // there, which they would take for a lock held by a live process.
  const QString lockPath = path_ + QStringLiteral(".start-lock");
  const StartLock lock(lockPath, 3 * kConnectMs);
  if (!lock.held())
    qCWarning(lcInstance) << "could not lock" << lockPath << "- going on without it";

  if (primaryAnswers(path_)) {
    role_ = Role::Secondary;
    return role_;
  }

  auto fail = [this](const QString &why) {
    qCWarning(lcInstance).noquote() << "no single-instance channel at" << path_ << ":" << why;
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
    return role_;
  };
  sockaddr_un addr;
  if (!addressOf(path_, &addr)) return fail(QStringLiteral("socket path too long"));
  listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listenFd_ < 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
  int rc = ::bind(listenFd_, reinterpret_cast<const sockaddr *>(&addr), sizeof addr);
  if (rc < 0 && errno == EADDRINUSE) {
    // Nobody answers on it: a socket file left by a process that died.
    ::unlink(addr.sun_path);
    rc = ::bind(listenFd_, reinterpret_cast<const sockaddr *>(&addr), sizeof addr);
  }
  if (rc < 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
  // Only this user may connect; nobody can before listen().
  if (::chmod(addr.sun_path, S_IRUSR | S_IWUSR) < 0 || ::listen(listenFd_, 16) < 0) {
    const QString why = QString::fromLocal8Bit(std::strerror(errno));
    ::unlink(addr.sun_path);
    return fail(why);
  }
  listening_ = new QSocketNotifier(listenFd_, QSocketNotifier::Read, this);
  connect(listening_, &QSocketNotifier::activated, this, &InstanceChannel::accept);
  role_ = Role::Primary;
  return role_;
}

bool InstanceChannel::sendToPrimary(const QString &command) {
  if (role_ != Role::Secondary) return false;
  QString error;
  const int fd = connectTo(path_, &error);
  if (fd < 0) {
    qCWarning(lcInstance).noquote() << "running instance does not answer:" << error;
    return false;
  }
  const QByteArray line = command.toUtf8() + '\n';
  qsizetype done = 0;
  while (done < line.size()) {
    const ssize_t n =
        ::send(fd, line.constData() + done, static_cast<size_t>(line.size() - done), MSG_NOSIGNAL);
    if (n > 0) {
      done += n;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN && waitFor(fd, POLLOUT, kWriteMs)) {
      continue;
    } else {
      error = n < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("timed out");
      break;
    }
  }
  ::close(fd);
  if (done < line.size()) qCWarning(lcInstance).noquote() << "command not sent:" << error;
  return done == line.size();
}

bool InstanceChannel::waitForPrimaryToEnd(int ms) {
  if (role_ != Role::Secondary) return false;
  QDeadlineTimer deadline(ms);
  while (primaryAnswers(path_)) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(20);
  }
  return true;
}

void InstanceChannel::accept() {
  for (;;) {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK)
        qCWarning(lcInstance) << "accept failed:" << std::strerror(errno);
      return;
    }
    auto client = std::make_unique<Client>();
    client->readable = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(client->readable, &QSocketNotifier::activated, this, [this, fd] { readClient(fd); });
    client->deadline = new QTimer(this);
    client->deadline->setSingleShot(true);
    connect(client->deadline, &QTimer::timeout, this, [this, fd] { dropClient(fd); });
    client->deadline->start(kClientMs);
    clients_[fd] = std::move(client);
    // Data may have arrived with the connection.
    readClient(fd);
  }
}

void InstanceChannel::readClient(int fd) {
  const auto it = clients_.find(fd);
  if (it == clients_.end()) return;
  Client &c = *it->second;
  bool atEnd = false;
  char buf[256];
  for (;;) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n > 0) {
      c.pending.append(buf, n);
      if (c.pending.size() > 4 * kMaxLine) break; // more than any client of ours sends
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    atEnd = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    break;
  }
  // One command word per line; what follows the last line break waits for
  // more, or is a last line when the client has closed.
  QList<QByteArray> lines;
  qsizetype from = 0;
  for (qsizetype nl; (nl = c.pending.indexOf('\n', from)) >= 0; from = nl + 1)
    lines << c.pending.mid(from, nl - from);
  c.pending.remove(0, from);
  if (atEnd && !c.pending.isEmpty()) lines << std::exchange(c.pending, {});
  // A line longer than any command word: not one of ours.
  if (atEnd || c.pending.size() > kMaxLine) dropClient(fd);
  // Emitted last: a command may run an event loop, or end this channel.
  QStringList words;
  for (const QByteArray &line : lines) {
    const QString word = QString::fromUtf8(line.left(kMaxLine + 1)).trimmed();
    if (word.isEmpty()) continue;
    if (line.size() <= kMaxLine && isCommand(word))
      words << word;
    else
      qCWarning(lcInstance).noquote() << "ignored unknown command" << word.left(kMaxLine);
  }
  for (const QString &word : words)
    emit command(word);
}

void InstanceChannel::dropClient(int fd) {
  const auto it = clients_.find(fd);
  if (it == clients_.end()) return;
  std::unique_ptr<Client> client = std::move(it->second);
  clients_.erase(it);
  client->readable->setEnabled(false);
  client->readable->deleteLater();
  client->deadline->stop();
  client->deadline->deleteLater();
  ::close(fd);
}

} // namespace dorrin::instance
