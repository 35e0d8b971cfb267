#pragma once
// One load of the main window with everything it owns: the form, its two
// databases and the units that fill its pages. Destroying it is unloading
// the window.
#include "organiser/contracts/database.h"
#include "organiser/main/frm_start.h"

#include <functional>
#include <memory>
#include <vector>

namespace dorrin::tray {
class TrayIcon;
}
namespace dorrin::com {
class ControlHost;
}
namespace dorrin::shell {
class Shell;
class Clipboard;
} // namespace dorrin::shell

namespace dorrin::organiser {

class AlarmPage;
class Chang;
class ColorPanel;
class FrmTelephone;
class Launcher;
class MonthCalendar;
class ScheduleList;
class WeekPlanner;

struct OrganiserServices {
  forms::Dialogs *dialogs = nullptr;
  desktop::DesktopIcons *desktop = nullptr;
  db::Engine *engine = nullptr;
  tray::TrayIcon *tray = nullptr;
  shell::Shell *shell = nullptr;
  shell::Clipboard *clipboard = nullptr;
  std::function<QDateTime()> now;
  // The first paint first: what the shown page does not need (the week
  // database unless a page asks for it, the tray icon, hiding the desktop's
  // icons, the link editor's folder) waits until the window has painted.
  bool paintFirst = false;
};

class MainWindow {
public:
  explicit MainWindow(OrganiserServices services);
  ~MainWindow();
  MainWindow(const MainWindow &) = delete;
  MainWindow &operator=(const MainWindow &) = delete;

  // Runs the start-up sequence. With paintFirst, the steps that wait for the
  // first paint run right after it (or after kLaterFallbackMs when the
  // window does not paint: hidden, unmapped).
  void load();
  // Runs `step` once the steps waiting for the first paint have run, at once
  // when none wait. The steps go with the window when it is unloaded first.
  void afterFirstPaint(std::function<void()> step);
  // True while steps wait for the first paint.
  bool stepsWaiting() const { return loading_; }
  static constexpr int kLaterFallbackMs = 250;
  FrmStart &form() { return *form_; }
  Launcher *launcher() { return launcher_.get(); }
  // The units of the pages a launcher page does not show (built after the
  // first paint when loading paint-first; asking builds them).
  ColorPanel &colorPanel() {
    buildPages();
    return *colorPanel_;
  }
  WeekPlanner *weekPlanner() {
    buildPages();
    return weekPlanner_.get();
  }
  MonthCalendar *calendar() {
    buildPages();
    return calendar_.get();
  }
  ScheduleList *scheduleList() {
    buildPages();
    return scheduleList_.get();
  }
  // The phone book window, created by the first click on its tab.
  FrmTelephone *telephone() { return telephone_.get(); }

  // The multimedia control of the alarm page, created through its registered
  // class on first use (the first sound), so loading its library does not
  // delay the window; null when the class is not registered (sounds are
  // then skipped).
  com::ControlHost *Zelomm1();
  // Plays "<sound>.wav" as the alarms do: device type, file name, open, play.
  // Returns the control's Error after play (0 when the sound started), -1
  // without a control; nothing else reports a failure.
  int PlayWave(const QString &sound);
  // The alarm table, clock and matcher of the alarm page.
  AlarmPage *alarms() {
    buildPages();
    return alarms_.get();
  }
  // The notice pop-up; null until the first notice.
  Chang *notice() { return chang_.get(); }
  // Puts a notice text into the pop-up and shows it (creating it on first use).
  void showNotice(const QString &text);
  // The alarm page's loader: the alarm steps, then the schedule list's.
  void Pan_Load_Time();

  // The databases and their recordsets, open for the window's lifetime (the
  // week database from its first use when it waits for the first paint).
  db::Database *Week_Db() {
    openWeekDatabase();
    return weekDb_.get();
  }
  db::Recordset *Week_Rs() {
    openWeekDatabase();
    return weekRs_.get();
  }
  db::Database *Link_Db() { return linkDb_.get(); }
  db::Recordset *Link_Rs() { return linkRs_.get(); }

private:
  class LaterDesktop;
  // Builds the colour panel, month pop-up, week planner, alarm page and
  // schedule list (once), with their steps of the start-up sequence when it
  // has passed them.
  void buildPages();
  void openDatabases();
  void openWeekDatabase();
  // Starts the week database's damage check on a worker; its open takes the
  // answer.
  void checkWeekDatabaseAhead();
  void openDatabase(const char *file, const db::TableDef &table,
                    std::unique_ptr<db::Database> &dbOut, std::unique_ptr<db::Recordset> &rsOut);
  // Runs `step` after the first paint when the window loads paint-first and
  // has not painted yet; else at once.
  void later(const char *name, std::function<void()> step);
  void runLater();
  void offerSetAside(const QString &path, const db::TableDef &table,
                     std::unique_ptr<db::Database> &database);
  void addTrayIcon();
  void createZelomm();

  OrganiserServices services_;
  std::unique_ptr<desktop::DesktopIcons> laterDesktop_;
  std::vector<std::pair<const char *, std::function<void()>>> later_;
  std::vector<std::function<void()>> afterPaint_;
  bool loading_ = false;
  std::unique_ptr<QObject> paintWatch_;
  bool weekOpened_ = false;
  bool loadStarted_ = false;
  std::unique_ptr<db::Database> weekDb_, linkDb_;
  std::unique_ptr<db::Recordset> weekRs_, linkRs_;
  std::unique_ptr<FrmStart> form_;
  std::unique_ptr<com::ControlHost> zelomm1_;
  bool zelommTried_ = false;
  // The units go before the form whose controls they fill.
  std::unique_ptr<ColorPanel> colorPanel_;
  std::unique_ptr<Launcher> launcher_;
  std::unique_ptr<MonthCalendar> calendar_;
  std::unique_ptr<WeekPlanner> weekPlanner_;
  std::unique_ptr<AlarmPage> alarms_;
  std::unique_ptr<Chang> chang_;
  std::unique_ptr<ScheduleList> scheduleList_;
  std::unique_ptr<FrmTelephone> telephone_;
};

} // namespace dorrin::organiser
