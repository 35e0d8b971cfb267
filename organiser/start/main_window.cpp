#include "organiser/start/main_window.h"

#include "organiser/alarms/alarm_page.h"
#include "organiser/contracts/tables.h"
#include "organiser/main/color_panel.h"
#include "organiser/main/launcher_pages.h"
#include "organiser/main/settings_file.h"
#include "organiser/phonebook/frm_telephone.h"
#include "organiser/planner/month_calendar.h"
#include "organiser/planner/notice_popup.h"
#include "organiser/planner/schedule_list.h"
#include "organiser/planner/week_planner.h"
#include "organiser/start/startup_trace.h"
#include "platform/com/host.h"
#include "platform/db/sqlite_engine.h"
#include "platform/desktop/desktop_icons.h"
#include "platform/forms/dialogs.h"
#include "platform/paths/data_folder.h"
#include "platform/tray/tray_icon.h"
#include "zelomm/zelomm_ids.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>
#include <QTimer>
#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcStart)

namespace dorrin::organiser {

// Hiding the desktop's icons waits with the other steps for the first paint;
// showing them runs what waits first, so a hide never comes after a show.
class MainWindow::LaterDesktop final : public desktop::DesktopIcons {
public:
  LaterDesktop(MainWindow &w, desktop::DesktopIcons &real) : w_(w), real_(real) {}
  bool hide() override {
    w_.later("desktop hide", [this] { real_.hide(); });
    return true;
  }
  bool show() override {
    w_.runLater();
    return real_.show();
  }
  void restore() override { real_.restore(); }

private:
  MainWindow &w_;
  desktop::DesktopIcons &real_;
};

MainWindow::MainWindow(OrganiserServices services) : services_(services) {
  desktop::DesktopIcons *desktop = services.desktop;
  if (services.paintFirst && desktop) {
    laterDesktop_ = std::make_unique<LaterDesktop>(*this, *desktop);
    desktop = laterDesktop_.get();
  }
  form_ = std::make_unique<FrmStart>(MainServices{services.dialogs, desktop, services.now});
  startupMark("main form built");
  FrmStart &f = *form_;
  auto &h = f.hooks;
  h.OpenDatabases = [this] { openDatabases(); };
  h.Frm_load = [&f] { Frm_load(f); };
  h.Frm_Save = [&f] { Frm_Save(f); };
  h.AddTrayIcon = [this] { later("AddTrayIcon", [this] { addTrayIcon(); }); };
  h.OpenColorPanel = [this] {
    buildPages();
    colorPanel_->Open();
  };
  if (services.shell && services.clipboard)
    launcher_ = std::make_unique<Launcher>(
        f, [this] { return linkRs_.get(); }, *services.shell, *services.clipboard);
  // The link editor starts hidden: its folder can wait for the first paint.
  if (auto reset = h.DirBox_Reset) h.DirBox_Reset = [this, reset] { later("DirBox_Reset", reset); };
  startupMark("launcher");
  h.Pan_Load_Time = [this] { Pan_Load_Time(); };
  h.ShowTelephone = [this] {
    if (!telephone_)
      telephone_ = std::make_unique<FrmTelephone>(
          PhoneBookServices{services_.engine, services_.shell, nullptr, {}});
    telephone_->open();
  };
  // Loading paint-first, the pages a launcher page does not show wait.
  if (!services.paintFirst) buildPages();
}

void MainWindow::buildPages() {
  if (colorPanel_) return;
  FrmStart &f = *form_;
  colorPanel_ = std::make_unique<ColorPanel>(f, [&f] { Frm_Save(f); });
  calendar_ = std::make_unique<MonthCalendar>(f);
  weekPlanner_ = std::make_unique<WeekPlanner>(
      f, [this] { return Week_Rs(); }, *calendar_);
  alarms_ = std::make_unique<AlarmPage>(
      f, AlarmOutputs{[this](const QString &m) { showNotice(m); },
                      [this](const QString &s) { return PlayWave(s); }});
  scheduleList_ = std::make_unique<ScheduleList>(
      f, [this] { return Week_Rs(); }, *calendar_);
  startupMark("colour panel, calendar, week planner, alarm page, schedule list");
  if (loadStarted_) {
    // Their steps the start-up sequence has passed, in its order.
    auto &h = f.hooks;
    FrmStart::call("GridB_Data_Open", h.GridB_Data_Open);
    FrmStart::call("FunPlusList", h.FunPlusList);
    FrmStart::call("Week_Grids", h.Week_Grids);
  }
}

void MainWindow::Pan_Load_Time() {
  buildPages();
  // The alarm steps come first: the table from its store, today's alarms.
  FrmStart::call("Pan_Load_Time alarms", [this] { alarms_->Pan_Load_Time(); });
  // Then the schedule list's.
  FrmStart::call("Pan_Load_Time schedule", [this] { scheduleList_->Pan_Load_Time(); });
}

void MainWindow::showNotice(const QString &text) {
  if (!chang_) chang_ = std::make_unique<Chang>();
  chang_->showNotice(text);
}

com::ControlHost *MainWindow::Zelomm1() {
  if (!zelommTried_) {
    zelommTried_ = true;
    createZelomm();
  }
  return zelomm1_.get();
}

void MainWindow::createZelomm() {
  const com::HRESULT hr = com::ControlHost::create(zelomm::kProgId, zelomm::DIID__DZelommEvents,
                                                   form_->Pan_Back[6], &zelomm1_);
  if (!com::succeeded(hr)) {
    qCWarning(lcStart) << "the multimedia control is not available; alarm sounds stay silent:"
                       << QString::fromStdString(com::errorText(hr));
    zelomm1_.reset();
    return;
  }
  // The control only plays alarm sounds: page 6 has no room for its bar (the
  // clock panel and the splitter fill the panel) and nothing there uses it.
  if (QWidget *bar = zelomm1_->widget()) bar->hide();
}

int MainWindow::PlayWave(const QString &sound) {
  com::ControlHost *control = Zelomm1();
  if (!control) return -1;
  control->put(zelomm::dispidDeviceType, com::Variant("waveaudio"));
  control->put(zelomm::dispidFileName,
               com::Variant((sound + QStringLiteral(".wav")).toStdString()));
  control->put(zelomm::dispidCommand, com::Variant("open"));
  control->put(zelomm::dispidCommand, com::Variant("play"));
  com::Variant error;
  if (!com::succeeded(control->get(zelomm::dispidError, &error))) return -1;
  return error.i2();
}

MainWindow::~MainWindow() {
  later_.clear();
  afterPaint_.clear();
  paintWatch_.reset();
  telephone_.reset();
  chang_.reset();
  alarms_.reset();
  zelomm1_.reset();
  scheduleList_.reset();
  weekPlanner_.reset();
  calendar_.reset();
  launcher_.reset();
  colorPanel_.reset();
  // An unloaded window has no icon.
  if (services_.tray) tray::notifyIcon(*services_.tray, tray::NIM_DELETE, tray::NotifyIconData{});
  form_.reset();
  // Recordsets go before their databases.
  weekRs_.reset();
  linkRs_.reset();
  weekDb_.reset();
  linkDb_.reset();
}

void MainWindow::addTrayIcon() {
  if (!services_.tray) return;
  tray::NotifyIconData data;
  data.hIcon = tray::dorrinIcon();
  tray::notifyIcon(*services_.tray, tray::NIM_ADD, data);
}

namespace {
// Calls back on the watched widget's first paint event.
class FirstPaintWatch final : public QObject {
public:
  explicit FirstPaintWatch(std::function<void()> painted) : painted_(std::move(painted)) {}
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() == QEvent::Paint && painted_) {
      o->removeEventFilter(this);
      // After the paint event has been handled and the window flushed.
      QTimer::singleShot(0, this, std::exchange(painted_, nullptr));
    }
    return false;
  }

private:
  std::function<void()> painted_;
};
} // namespace

void MainWindow::load() {
  // A start on the week or memo page shows what those units fill.
  if (services_.paintFirst) {
    const int page = storedStartPage();
    if (page == kPageWeek || page == kPageMemo) {
      // Their page opens the week database before the paint: its damage
      // check runs in the background meanwhile.
      checkWeekDatabaseAhead();
      buildPages();
    }
  }
  loadStarted_ = true;
  if (services_.paintFirst) {
    loading_ = true;
    auto *watch = new FirstPaintWatch([this] { runLater(); });
    paintWatch_.reset(watch);
    form_->installEventFilter(watch);
    // A window that is hidden or never mapped does not paint.
    QTimer::singleShot(kLaterFallbackMs, watch, [this] { runLater(); });
  }
  form_->Form_Load();
  startupMark("start-up sequence");
}

void MainWindow::later(const char *name, std::function<void()> step) {
  if (loading_)
    later_.emplace_back(name, std::move(step));
  else
    FrmStart::call(name, step);
}

void MainWindow::afterFirstPaint(std::function<void()> step) {
  if (loading_)
    afterPaint_.push_back(std::move(step));
  else
    FrmStart::call("afterFirstPaint", step);
}

void MainWindow::runLater() {
  if (!loading_) return;
  loading_ = false;
  // The week database's damage check runs in the background while the
  // other waiting steps run here; its open comes last and takes the answer.
  if (!weekOpened_) checkWeekDatabaseAhead();
  FrmStart::call("build pages", [this] { buildPages(); });
  auto steps = std::move(later_);
  later_.clear();
  for (auto &[name, step] : steps)
    FrmStart::call(name, step);
  FrmStart::call("week database", [this] { openWeekDatabase(); });
  auto after = std::move(afterPaint_);
  afterPaint_.clear();
  for (auto &step : after)
    FrmStart::call("afterFirstPaint", step);
  startupMark("steps after the first paint");
}

static QString damagedDatabaseMessage(const QString &path, const QString &reason,
                                      const QString &asideName) {
  return QStringLiteral("데이터 파일을 열 수 없습니다.\n\n%1\n(%2)\n\n"
                        "파일이 손상되었거나 이 프로그램의 파일이 아닙니다. "
                        "이 파일은 바꾸지 않고 그대로 둡니다.\n\n"
                        "이 파일을 \"%3\"(으)로 이름을 바꾸어 옆에 두고 "
                        "새 파일로 시작하시겠습니까?\n"
                        "[아니요]를 고르면 이번에는 이 파일의 내용을 보거나 "
                        "저장할 수 없습니다.")
      .arg(QDir::toNativeSeparators(path), reason, asideName);
}

void MainWindow::openDatabases() {
  if (!services_.engine) return;
  // The week table fills the planner and the schedule list only: a page
  // shown first without them does not wait for it (a page using it opens it).
  if (!loading_) openWeekDatabase();
  openDatabase(db::kLauncherDatabase, db::launcherTable(), linkDb_, linkRs_);
}

void MainWindow::checkWeekDatabaseAhead() {
  if (services_.engine)
    services_.engine->checkAhead(paths::resolve(QString::fromUtf8(db::kWeekDatabase)),
                                 {db::weekTable()});
}

void MainWindow::openWeekDatabase() {
  if (weekOpened_ || !services_.engine) return;
  weekOpened_ = true;
  openDatabase(db::kWeekDatabase, db::weekTable(), weekDb_, weekRs_);
}

void MainWindow::openDatabase(const char *file, const db::TableDef &table,
                              std::unique_ptr<db::Database> &dbOut,
                              std::unique_ptr<db::Recordset> &rsOut) {
  const QString path = paths::resolve(QString::fromUtf8(file));
  dbOut = services_.engine->OpenDatabase(path, {table});
  if (dbOut->Damaged()) offerSetAside(path, table, dbOut);
  rsOut = dbOut->OpenRecordset(table.name, db::kDynaset);
  rsOut->MoveLast();
  rsOut->MoveFirst();
}

} // namespace dorrin::organiser

namespace dorrin::organiser {

// A damaged or foreign database is never written to. The user is asked once
// per process whether to move it aside (renamed with the date, nothing
// deleted) and start a new one; a refusal keeps the file closed.
void MainWindow::offerSetAside(const QString &path, const db::TableDef &table,
                               std::unique_ptr<db::Database> &database) {
  static QSet<QString> asked;
  if (asked.contains(path) || !services_.dialogs) return;
  asked.insert(path);
  const QDate today = form_->today();
  const QFileInfo info(path);
  const QString asideName = info.completeBaseName() + QStringLiteral("-damaged-") +
                            today.toString(u"yyyy-MM-dd") + u'.' + info.suffix();
  const int answer = services_.dialogs->msgBox(
      damagedDatabaseMessage(path, database->Error(), asideName),
      forms::vbYesNo | forms::vbExclamation, QStringLiteral("데이터 파일 손상"));
  if (answer != forms::vbYes) {
    qCWarning(lcStart) << "the damaged database" << path << "stays closed for this run";
    return;
  }
  QString error;
  const auto moved = db::setAsideDatabase(path, today, &error);
  if (!moved) {
    services_.dialogs->msgBox(QStringLiteral("파일의 이름을 바꾸지 못했습니다.\n\n%1\n(%2)")
                                  .arg(QDir::toNativeSeparators(path), error),
                              forms::vbOKOnly | forms::vbCritical,
                              QStringLiteral("데이터 파일 손상"));
    return;
  }
  database.reset();
  database = services_.engine->OpenDatabase(path, {table});
  asked.remove(path); // a new file that fails too is asked about again
}

} // namespace dorrin::organiser
