// The whole main window on a real data folder: settings survive a restart,
// the colour panel stores what it should.
#include "organiser/alarms/alarm_page.h"
#include "organiser/alarms/time_editor.h"
#include "organiser/main/color_panel.h"
#include "organiser/main/launcher_pages.h"
#include "organiser/main/link_editor.h"
#include "organiser/main/settings_file.h"
#include "organiser/phonebook/frm_telephone.h"
#include "organiser/planner/notice_popup.h"
#include "organiser/planner/week_planner.h"
#include "organiser/start/frm_time.h"
#include "organiser/start/main_window.h"
#include "platform/com/host.h"
#include "platform/com/loader.h"
#include "platform/db/sqlite_engine.h"
#include "platform/desktop/desktop_icons.h"
#include "platform/forms/entry_checks.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/panel.h"
#include "platform/forms/testing/fake_dialogs.h"
#include "platform/forms/textbox.h"
#include "platform/shell/testing/fake_shell.h"
#include "platform/text/cp949.h"
#include "platform/text/runtime.h"
#include "platform/text/text_file.h"
#include "platform/tray/tray_icon.h"
#include "tests/support/temp_folder.h"
#include "zelomm/zelomm_ids.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace dorrin;
using namespace dorrin::organiser;
using forms::rgb;

namespace {

// Desktop icons whose hide and show report success and whose restore does nothing, so loading a
// window in a test leaves the real desktop icons as they are.
struct NoDesktop : desktop::DesktopIcons {
  bool hide() override { return true; }
  bool show() override { return true; }
  void restore() override {}
};

// Each test gets its own temporary data folder and one set of dialog, shell and clipboard fakes.
// Every load() within a test shares these members, so queued answers and recorded calls carry over
// from one window to the next. The real SQLite engine is also shared by those loads, including its
// map of checks run ahead, which is keyed by path.
struct WindowFixture : ::testing::Test {
  test::TempFolder data;
  forms::testing::FakeDialogs dialogs;
  NoDesktop desktop;
  db::SqliteEngine engine;
  shell::testing::RecordingShell shell;
  shell::testing::FakeClipboard clipboard;
  // The alarm test captures its clock variable by reference, so advancing that variable changes
  // what this function returns without assigning a new function.
  std::function<QDateTime()> now; // empty: the system clock

  // Runs before any load, so every file the window reads or writes lands in the temporary folder.
  // The damaged-database test points this variable elsewhere per case and sets it back at its end.
  void SetUp() override { qputenv("DORRIN_DATA_DIR", data.path().toUtf8()); }

  // The services hold raw pointers to the fixture's members. A window must therefore be destroyed
  // before the fixture, which the scoped blocks and reset() calls in the tests ensure. load() runs
  // right after construction, so each returned window has already read the data folder.
  std::unique_ptr<MainWindow> load() {
    OrganiserServices s;
    s.dialogs = &dialogs;
    s.desktop = &desktop;
    s.engine = &engine;
    s.shell = &shell;
    s.clipboard = &clipboard;
    s.now = now;
    auto w = std::make_unique<MainWindow>(s);
    w->load();
    return w;
  }
  // Gives an empty string when the settings file is missing, unreadable or has no lines. This lets
  // prefix and contains checks fail cleanly instead of crashing.
  QString settingsLine() {
    auto lines = text::readLines(settingsPath());
    return lines && !lines->isEmpty() ? lines->first() : QString();
  }
};

} // namespace

// The inner block destroys the first window before the settings line is read and a second window
// loads the same folder.
TEST_F(WindowFixture, ARestartKeepsPositionSizesCaptionsColoursAndStartPage) {
  {
    auto w = load();
    FrmStart &f = w->form();
    ASSERT_TRUE(w->Week_Db()->IsOpen());
    ASSERT_TRUE(w->Link_Db()->IsOpen());
    // One queued answer for the rename prompt that the right press on tab 2 raises.
    dialogs.inputAnswers = {QString("도구, 기타")};
    f.Menu_MouseDown(2, 2); // rename tab 2, then shows page 2
    f.setLeft(70000);       // beyond the 16-bit range: kept whole
    f.setTop(1230);
    f.setWidth(9000);
    f.setHeight(6000);
    f.state().Back_Color[1] = rgb(1, 2, 3);
    f.state().Start_Page = 2;
    f.Menu_MouseDown(2, 1); // records page 2's size and writes the file
  }
  // The colour-panel test shows that the second field is Start_Page. Here "True@2@1230@70000@"
  // traces to start page 2, top 1230 and left 70000, in that order.
  EXPECT_TRUE(settingsLine().startsWith("True@2@1230@70000@"));
  auto w = load();
  FrmStart &f = w->form();
  EXPECT_EQ(f.state().Cur_Page, 2);
  EXPECT_EQ(f.Menu[2]->caption(), "도구, 기타");
  // 70000 twips lies on no screen here: the window is brought back, the
  // stored value stays.
  EXPECT_EQ(f.state().Win_Left, 70000);
  // The stored left of 70000 is off screen, yet the test expects the frame to lie inside the
  // primary screen's available area.
  EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(f.frameGeometry()));
  EXPECT_EQ(f.top(), 1230);
  // A launcher page takes its window size from its splitter, which the
  // resize rules fitted to the 9000 x 6000 window.
  EXPECT_EQ(f.state().Split_Width[2], 9000 - 160);
  EXPECT_EQ(f.state().Split_Height[2], 6000 - 745);
  EXPECT_EQ(f.width(), 9000);
  EXPECT_EQ(f.height(), 6000) << "no creep across a save and a load";
  EXPECT_EQ(f.state().Back_Color[1], rgb(1, 2, 3));
  // Tab 8 was never renamed, so it keeps its default caption through the save and the load.
  EXPECT_EQ(f.Menu[8]->caption(), "바탕");
}

// The bytes 0xFF 0xFE and a run of separators give no usable fields. The test expects page 0, the
// first tab's default caption and the default split width of 8000.
TEST_F(WindowFixture, ADamagedOrMissingSettingsFileKeepsTheDefaults) {
  data.write("dorrat.txt", "\xff\xfe garbage@@@\r\n");
  auto w = load();
  EXPECT_EQ(w->form().state().Cur_Page, 0);
  EXPECT_EQ(w->form().Menu[0]->caption(), "사과");
  EXPECT_EQ(w->form().state().Split_Width[0], 8000);
}

TEST_F(WindowFixture, ColourPanelSaveStoresColoursAndStartPageCancelStoresNothing) {
  auto w = load();
  FrmStart &f = w->form();
  ColorPanel &panel = w->colorPanel();
  f.Menu_MouseDown(8, 2); // right press on tab 8 opens the panel
  ASSERT_TRUE(f.Pan_ColorSetting->visible());
  EXPECT_EQ(panel.SaveGrid[0]->textMatrix(0, 0), "배경색은 왼쪽 버튼");
  EXPECT_EQ(panel.SaveGrid[0]->textMatrix(1, 0), "글자색은 오른쪽 버튼");
  // Position 2's sample starts in its default colour before anything is picked.
  EXPECT_EQ(panel.SaveGrid[2]->backColorFixed(), rgb(102, 204, 0));

  // The three presses below use these answers in order. std::nullopt stands for a colour dialog
  // that was cancelled.
  dialogs.colorAnswers = {rgb(10, 20, 30), std::nullopt, rgb(40, 50, 60)};
  panel.SaveGrid_MouseDown(0, 1); // background of position 0
  panel.SaveGrid_MouseDown(0, 2); // cancelled: text colour unchanged
  panel.SaveGrid_MouseDown(3, 2); // text colour of position 3
  ASSERT_EQ(dialogs.calls.size(), 3u);
  EXPECT_EQ(dialogs.calls[0].title, "셀의 배경색 설정");
  EXPECT_EQ(dialogs.calls[1].title, "셀의 글자색 설정");
  EXPECT_EQ(dialogs.calls[1].initialColor, rgb(10, 20, 30))
      << "the dialog starts from its last colour";
  // The cancelled second press leaves position 0's text colour at white.
  EXPECT_EQ(panel.SaveGrid[0]->foreColorFixed(), rgb(255, 255, 255));

  panel.KtPanel5_Click(); // cancel: nothing stored
  EXPECT_FALSE(f.Pan_ColorSetting->visible());
  // The background of 10, 20, 30 picked before the cancel was discarded; the stored default
  // remains.
  EXPECT_EQ(f.state().Back_Color[0], rgb(255, 102, 0));

  f.Menu_MouseDown(8, 2); // reopened: samples refilled from the stored colours
  EXPECT_EQ(panel.SaveGrid[0]->backColorFixed(), rgb(255, 102, 0));
  dialogs.colorAnswers = {rgb(10, 20, 30)};
  panel.SaveGrid_MouseDown(0, 1);
  // The cases run in order, each after the one before. The blanks around "메모" are dropped and it
  // gives page 6. The empty text, "바탕" and "전화" also give 6, the value the previous case left.
  // "WEB", tab 3's caption, gives 3.
  struct Case {
    QString startMenu;
    int startPage;
  } cases[] = {{"  메모 ", 6}, {"", 6}, {"바탕", 6}, {"전화", 6}, {"WEB", 3}};
  for (const auto &c : cases) {
    panel.StartMenu->setText(c.startMenu);
    panel.ColorSave_MouseDown();
    EXPECT_EQ(f.state().Start_Page, c.startPage) << c.startMenu.toStdString();
  }
  EXPECT_EQ(f.state().Back_Color[0], rgb(10, 20, 30));
  // The text colour 40, 50, 60 picked for position 3 was dropped by the cancel, so the stored
  // value after this save is still white.
  EXPECT_EQ(f.state().Fore_Color[3], rgb(255, 255, 255));
  EXPECT_FALSE(f.Pan_ColorSetting->visible());
  // The last case set start page 3, which appears as the second field.
  EXPECT_TRUE(settingsLine().startsWith("True@3@"));
  EXPECT_TRUE(settingsLine().contains(QStringLiteral("@%1@16777215@").arg(rgb(10, 20, 30))));
}

TEST_F(WindowFixture, PlayWaveDrivesTheRegisteredMultimediaControlToTheEnd) {
  // Registration must come before load(), because the window creates the control while loading.
  ASSERT_EQ(com::registerServer(ZELOMM_LIBRARY), com::S_OK);
  auto w = load();
  ASSERT_NE(w->Zelomm1(), nullptr) << "created through its registered class";
  QWidget *bar = w->Zelomm1()->widget();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->parentWidget(), w->form().Pan_Back[6]) << "on page 6";
  EXPECT_TRUE(bar->isHidden());
  // Counts events with dispatch id 1. The wait below expects exactly one by the time the sound
  // ends.
  int done = 0;
  w->Zelomm1()->setEventHandler([&](com::DISPID id, const std::vector<com::Variant> &) {
    if (id == 1) ++done;
  });
  w->PlayWave(QStringLiteral("음1")); // shipped beside the program
  com::Variant error;
  w->Zelomm1()->get(zelomm::dispidError, &error);
  EXPECT_EQ(error.i2(), 0) << "Error is the control's 16-bit result code";
  // Polls the event loop for up to 10 s, so the control's events can arrive.
  QTRY_COMPARE_WITH_TIMEOUT(done, 1, 10000);
  com::Variant value;
  w->Zelomm1()->get(zelomm::dispidNotifyValue, &value);
  EXPECT_EQ(value.i2(), 1);
  // The window and its control are destroyed before the call with true. After that call, the next
  // load expects no control.
  w.reset();
  ASSERT_EQ(com::registerServer(ZELOMM_LIBRARY, true), com::S_OK);
  // Without a registered class the window loads and stays silent.
  auto silent = load();
  EXPECT_EQ(silent->Zelomm1(), nullptr);
  // No expectation follows: the test passes if PlayWave returns with no control present.
  silent->PlayWave(QStringLiteral("음1"));
}

TEST_F(WindowFixture, AStoredAlarmIsListedAtLoadAndRingsAtItsMinute) {
  // The row is written as CP949 bytes and followed by 11 × 48 = 528 further '|' characters.
  data.write("timedata.txt", text::toCp949(u"1|yes|지정|3|13|10|0|yes|음1|yes|결혼기념일|") +
                                 QByteArray(11 * 48, '|') + "\r\n");
  // The clock starts 200 ms before 10:00 on 13 March, matching the 3|13|10|0 fields of the row.
  // The first tick sees 9:59:59.800; after 500 ms the second tick sees 10:00:00.300.
  QDateTime clock(QDate(2026, 3, 13), QTime(9, 59, 59, 800));
  now = [&clock] { return clock; };
  auto w = load();
  FrmStart &f = w->form();
  EXPECT_EQ(f.Grid_C->textMatrix(0, 1), QStringLiteral("결혼기념일"));
  f.hooks.Time1_Timer();
  EXPECT_EQ(w->notice(), nullptr) << "created on first use";
  clock = clock.addMSecs(500);
  f.hooks.Time1_Timer(); // no multimedia control here: the notice still shows
  ASSERT_NE(w->notice(), nullptr);
  EXPECT_TRUE(w->notice()->isVisible());
  EXPECT_EQ(w->notice()->Pan_Chang->caption(), QStringLiteral("결혼기념일"));

  // The alarm page reloads a store changed by hand; the list follows.
  data.write("timedata.txt", text::toCp949(u"1|yes|금|*|*|8|0|no|음1|yes|금요일|") + "\r\n");
  // A left press on tab 6 makes the page read the rewritten store. The list then shows the new row
  // in place of the old one.
  f.Menu_MouseDown(6, 1);
  EXPECT_EQ(f.Grid_C->textMatrix(0, 1), QStringLiteral("금요일"));
  w->alarms()->openEditor();
  ASSERT_NE(w->alarms()->editor(), nullptr);
  EXPECT_TRUE(w->alarms()->editor()->isVisible());
  EXPECT_EQ(w->alarms()->editor()->Grid_B->textMatrix(1, 10), QStringLiteral("금요일"));
}

TEST_F(WindowFixture, TheMemoPageListsTodaysAlarmsAndTheWeekTableAndStartsOnIt) {
  const QDate today(2026, 12, 10); // a Thursday
  // Every read of the time gives 9:00 on that Thursday. The row with 목 is listed as today's alarm,
  // both on the memo page and after the restart.
  now = [today] { return QDateTime(today, QTime(9, 0)); };
  data.write("timedata.txt", text::toCp949(u"1|yes|목|*|*|14|0|no|음1|yes|주간 보고|") +
                                 QByteArray(11 * 48, '|') + "\r\n");
  {
    auto w = load();
    // Rows are added straight through the window's week recordset: one far-future date, today, and
    // three days later.
    db::Recordset &rs = *w->Week_Rs();
    for (const auto &[day, text] :
         {std::pair{QDate(2100, 1, 1), "언젠가"}, std::pair{today, "오늘 회의"},
          std::pair{today.addDays(3), "사흘 뒤"}}) {
      rs.AddNew();
      rs.Fields(0).SetValue(text::shortDate(day));
      rs.Fields(1).SetValue(QString::fromUtf8(text));
      ASSERT_TRUE(rs.Update());
    }
    // With Start_Page set, the left press on the memo tab lets the next load start on that page,
    // as the second window checks.
    w->form().state().Start_Page = kPageMemo;
    w->form().Menu_MouseDown(kPageMemo, forms::kLeftButton);
    EXPECT_EQ(w->form().Grid_A->textMatrix(1, 1), "오늘 회의");
    EXPECT_EQ(w->form().Grid_C->textMatrix(0, 1), "주간 보고");
  }
  // Started on the memo page, both lists are there at once.
  auto w = load();
  FrmStart &f = w->form();
  EXPECT_EQ(f.state().Cur_Page, kPageMemo);
  EXPECT_EQ(f.Grid_C->textMatrix(0, 1), "주간 보고");
  const QStringList want[] = {
      {"*****", "언젠가"}, {"12/10(목)", "오늘 회의"}, {"12/13(일)", "사흘 뒤"}};
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(f.Grid_A->textMatrix(r, 0), want[r][0]) << r;
    EXPECT_EQ(f.Grid_A->textMatrix(r, 1), want[r][1]) << r;
  }
  // Only three rows carry text; the fourth is empty.
  EXPECT_EQ(f.Grid_A->textMatrix(3, 1), "");
}

TEST_F(WindowFixture, ADamagedWeekDatabaseIsReportedAndSetAsideOnRequest) {
  // The real 16-byte SQLite header lets the file pass OpenDatabase's header comparison. It is then
  // refused because of what SQLite reads in the 8192 bytes after it.
  QByteArray damaged("SQLite format 3\0", 16);
  damaged += QByteArray(8192, '\x5a');
  struct Case {
    int answer;
    bool setAside;
  } cases[] = {{forms::vbNo, false}, {forms::vbYes, true}};
  for (const Case &c : cases) {
    // A fresh folder per case keeps the first case's set-aside file out of the second case's glob.
    test::TempFolder folder;
    qputenv("DORRIN_DATA_DIR", folder.path().toUtf8());
    folder.write("TessivoWeek.mdb", damaged);
    dialogs.calls.clear();
    dialogs.msgBoxAnswers = {c.answer};
    auto w = load();
    // Exactly one yes/no question is expected, and it must name the week file.
    ASSERT_EQ(dialogs.count(forms::testing::FakeDialogs::Kind::MsgBox), 1);
    const QString text = dialogs.calls[0].text;
    EXPECT_TRUE(text.contains("TessivoWeek.mdb")) << text.toStdString();
    EXPECT_EQ(dialogs.calls[0].style & forms::vbYesNo, forms::vbYesNo);
    EXPECT_TRUE(w->Link_Db()->IsOpen()) << "the other database is not touched";
    // The pattern matches the name setAsideDatabase builds: stem, "-damaged-", the date, an
    // optional "-n", then the suffix.
    const QStringList aside =
        QDir(folder.path()).entryList({"TessivoWeek-damaged-*.mdb"}, QDir::Files);
    if (c.setAside) {
      ASSERT_EQ(aside.size(), 1);
      EXPECT_EQ(folder.read(aside[0]), damaged) << "kept byte for byte";
      ASSERT_TRUE(w->Week_Db()->IsOpen());
      // After the file is set aside, a new week database opens in its place and takes a row.
      ASSERT_TRUE(w->Week_Rs()->AddNew());
      w->Week_Rs()->Fields(0).SetValue("2026-12-10");
      w->Week_Rs()->Fields(1).SetValue("새 파일");
      EXPECT_TRUE(w->Week_Rs()->Update());
    } else {
      EXPECT_TRUE(aside.isEmpty());
      // Answered no: the database stays closed and the file keeps every byte.
      EXPECT_FALSE(w->Week_Db()->IsOpen());
      EXPECT_EQ(folder.read("TessivoWeek.mdb"), damaged);
    }
    // The window is destroyed while this case's folder still exists.
    w.reset();
  }
  qputenv("DORRIN_DATA_DIR", data.path().toUtf8());
}

namespace {

// A press on line `row` of week strip i, as the user makes it.
void pressWeekLine(WeekPlanner &p, int i, int row) {
  forms::FlexGrid &g = *p.WeekGrid[i];
  // The point lies 200 twips right of column 1's left edge and 140 twips below the row's top,
  // converted to pixels. This places the press inside that cell.
  const QPoint at(forms::toPixels(g.colPos(1) + 200), forms::toPixels(g.rowPos(row) + 140));
  QTest::mousePress(&g, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(&g, Qt::LeftButton, Qt::NoModifier, at);
}

void typeWeekEntry(WeekPlanner &p, const QString &text) {
  // Presses strip 1, first line, fills the text box and sends key 13 (Enter), which stores the
  // entry.
  pressWeekLine(p, 1, 0); // today's strip, first line
  p.Txt_Week->setText(text);
  p.Txt_Week_KeyDown(13);
}

// Presses the launcher's pop-up button with this caption on slot n.
void launcherCommand(Launcher &l, int n, const QString &caption) {
  // The slot number splits into Mb = n / 30 and Mc = n % 30. For example, slot 5 gives 0 and 5,
  // and slot 37 gives 1 and 7.
  l.Mb = static_cast<std::int16_t>(n / 30);
  l.Mc = static_cast<std::int16_t>(n % 30);
  // Presses the first of the five pop-up buttons whose caption matches. FAIL records a failure and
  // returns from this void function.
  for (int i = 0; i < 5; ++i)
    if (l.Com[i]->caption() == caption) return l.Com_MouseDown(i);
  FAIL() << "no button " << caption.toStdString();
}

QStringList weekTexts(db::Recordset &rs) {
  QStringList out;
  // Starts at the first record and reads field 1 of each. It stops when a move reports false or
  // the recordset is at its end.
  for (bool more = rs.MoveFirst(); more && !rs.Eof(); more = rs.MoveNext())
    out << rs.Fields(1).Value();
  return out;
}

} // namespace

TEST_F(WindowFixture, TypedSeparatorsLineBreaksAndEmojiNeverMoveAStoredField) {
  forms::resetSaveFailureReports();
  // The typed text holds an "@", a "|", a CR LF pair and a tab, all in one string.
  const QString typed = QString::fromUtf8("me@home|a\r\nb\tc");
  const QString emoji = QString::fromUtf8("😀");
  {
    auto w = load();
    FrmStart &f = w->form();
    f.state().Back_Color[3] = rgb(9, 8, 7);
    // A tab caption: "@" shows and is stored full-width, line breaks as blanks.
    dialogs.inputAnswers = {typed};
    f.Menu_MouseDown(2, 2);
    // The CR LF pair and the tab each become one blank: "a\r\nb\tc" gives "a b c".
    EXPECT_EQ(f.Menu[2]->caption(), QString::fromUtf8("me＠home|a b c"));
    // One CP949 cannot hold is refused with a message naming it.
    dialogs.inputAnswers = {QString::fromUtf8("웃음") + emoji};
    dialogs.calls.clear();
    f.Menu_MouseDown(3, 2);
    // The refused caption leaves tab 3 with its previous caption.
    EXPECT_EQ(f.Menu[3]->caption(), "WEB");
    ASSERT_EQ(dialogs.count(forms::testing::FakeDialogs::Kind::MsgBox), 1);
    EXPECT_TRUE(dialogs.calls.back().text.contains(emoji));
    // The start page, typed with "@" as well, finds that tab.
    f.Menu_MouseDown(8, 2);
    w->colorPanel().StartMenu->setText("me@home|a b c");
    w->colorPanel().ColorSave_MouseDown();
    EXPECT_EQ(f.state().Start_Page, 2);
    // The typed half-width "@" found tab 2, and the box then shows the stored full-width form.
    EXPECT_EQ(w->colorPanel().StartMenu->text(), QString::fromUtf8("me＠home|a b c"));

    // A week entry keeps its separators (the table holds any text) but
    // is one line.
    f.Menu_MouseDown(5, 1);
    // The stored text keeps "@" and "|" as typed. CR LF and the tab turn into blanks, and the
    // emoji stays.
    typeWeekEntry(*w->weekPlanner(), typed + emoji);
    EXPECT_EQ(weekTexts(*w->Week_Rs()), QStringList{QString::fromUtf8("me@home|a b c😀")});

    // A launcher entry with "|" in path and caption survives cut and paste.
    f.Menu_MouseDown(0, 1);
    Launcher &l = *w->launcher();
    // Slot 5 is Mb 0, Mc 5. The web command opens the editor for that slot.
    launcherCommand(l, 5, kComWeb);
    l.editor().Txt_Path->setText("http://x/?a|b\nc");
    l.editor().Txt_Cap->setText(QString::fromUtf8("x|y\r\nz") + emoji);
    l.Btn_HawkIn_Click();
    // In the caption "|" turns into the full-width "｜". The path keeps its "|", as the reload
    // shows.
    EXPECT_EQ(l.editor().Txt_Cap->text(), QString::fromUtf8("x｜y z😀"));
    launcherCommand(l, 5, kComCut);
    // Cut from slot 5 and pasted into slot 7. After the reload, slot 7 holds the item and slot 5
    // is empty.
    launcherCommand(l, 7, kComPaste);
  }
  // The settings line holds exactly 76 separators. A half-width "@" stored in a caption would
  // raise this count and shift every later field.
  EXPECT_EQ(settingsLine().count(u'@'), 76);
  EXPECT_EQ(dialogs.unanswered, 1) << "only the refused caption spoke";

  auto w = load();
  FrmStart &f = w->form();
  EXPECT_EQ(f.state().Cur_Page, 2);
  EXPECT_EQ(f.Menu[2]->caption(), QString::fromUtf8("me＠home|a b c"));
  EXPECT_EQ(f.Menu[3]->caption(), "WEB");
  EXPECT_EQ(f.state().Back_Color[3], rgb(9, 8, 7));
  // Page_Width[4] keeps its default of 8000, which shows that no field after the captions moved.
  EXPECT_EQ(f.state().Page_Width[4], 8000) << "later fields stay in place";
  LauncherStore &store = w->launcher()->store();
  EXPECT_EQ(store.Item_Path[7], "http://x/?a|b c");
  EXPECT_EQ(store.Item_Caption[7], QString::fromUtf8("x｜y z😀"));
  // The kind comes from the web command used on the slot.
  EXPECT_EQ(store.Item_Kind[7], QString::fromUtf8("웹"));
  EXPECT_TRUE(store.Item_Path[5].isEmpty());
}

TEST_F(WindowFixture, ASaveThatFailsIsShownOncePerFileAndStoredOnceItCan) {
  forms::resetSaveFailureReports();
  auto w = load();
  FrmStart &f = w->form();
  dialogs.calls.clear();
  // Files the program cannot write (a folder in the way works for root too):
  // the settings line, and the journals the two databases need to change.
  QFile::remove(settingsPath());
  const QStringList blocks{settingsPath(), data.file("TessivoWeek.mdb-journal"),
                           data.file("TessivoDorrin.mdb-journal")};
  for (const QString &b : blocks)
    ASSERT_TRUE(QDir().mkdir(b));

  dialogs.inputAnswers = {QString::fromUtf8("내 탭")};
  f.Menu_MouseDown(1, 2); // a new caption, then saved at once
  // A left press on a tab also tries to write the settings, so the settings save fails more than
  // once before the count below.
  f.Menu_MouseDown(2, 1);
  f.Menu_MouseDown(5, 1);
  WeekPlanner &p = *w->weekPlanner();
  typeWeekEntry(p, QString::fromUtf8("치과 3시"));
  EXPECT_TRUE(p.Txt_Week->visible()) << "the typed text stays on screen";
  EXPECT_EQ(p.Txt_Week->text(), QString::fromUtf8("치과 3시"));
  // Enter again: the week save fails a second time.
  p.Txt_Week_KeyDown(13);
  f.Menu_MouseDown(0, 1);
  Launcher &l = *w->launcher();
  launcherCommand(l, 3, kComWeb);
  l.editor().Txt_Path->setText("http://www.example.org");
  l.editor().Txt_Cap->setText(QString::fromUtf8("예시"));
  l.Btn_HawkIn_Click();

  // Three messages are expected, one naming each file, even though the settings and the week entry
  // each failed more than once.
  QStringList messages;
  for (const auto &c : dialogs.calls)
    if (c.kind == forms::testing::FakeDialogs::Kind::MsgBox) messages << c.text;
  ASSERT_EQ(messages.size(), 3) << messages.join("\n---\n").toStdString();
  for (const char *name : {"dorrat.txt", "TessivoWeek.mdb", "TessivoDorrin.mdb"})
    EXPECT_EQ(messages.filter(name).size(), 1) << name;
  // The unsaved caption and launcher item stay in memory, ready for the next save.
  EXPECT_EQ(f.Menu[1]->caption(), QString::fromUtf8("내 탭"));
  EXPECT_EQ(l.store().Item_Caption[3], QString::fromUtf8("예시"));

  // Writable again: the next save stores what was typed.
  for (const QString &b : blocks)
    ASSERT_TRUE(QDir().rmdir(b));
  f.Menu_MouseDown(5, 1);
  pressWeekLine(p, 1, 0);
  p.Txt_Week->setText(QString::fromUtf8("치과 3시"));
  p.Txt_Week_KeyDown(13);
  // Once the entry is stored, the text box closes.
  EXPECT_FALSE(p.Txt_Week->visible());
  EXPECT_EQ(weekTexts(*w->Week_Rs()), QStringList{QString::fromUtf8("치과 3시")});
  f.Menu_MouseDown(0, 1);
  // Opening slot 3's web editor again and confirming it lets the launcher data be written now. The
  // fresh load below reads it back.
  launcherCommand(l, 3, kComWeb);
  l.Btn_HawkIn_Click();
  EXPECT_TRUE(settingsLine().contains(QString::fromUtf8("@내 탭@")));
  w.reset();
  auto again = load();
  EXPECT_EQ(again->launcher()->store().Item_Caption[3], QString::fromUtf8("예시"));
  EXPECT_EQ(again->form().Menu[1]->caption(), QString::fromUtf8("내 탭"));
}

TEST_F(WindowFixture, ThePhoneTabOpensOnePhoneBookTopMostWithItsOwnDatabase) {
  auto w = load();
  EXPECT_EQ(w->telephone(), nullptr);
  w->form().Menu_MouseDown(7, 1);
  FrmTelephone *book = w->telephone();
  ASSERT_NE(book, nullptr);
  EXPECT_TRUE(book->isVisible());
  // The phone book is expected to keep the stays-on-top window flag.
  EXPECT_TRUE(book->windowFlags() & Qt::WindowStaysOnTopHint);
  ASSERT_TRUE(book->Tel_Db && book->Tel_Db->IsOpen());
  // Its database file is created in the data folder.
  EXPECT_TRUE(QFileInfo::exists(data.file("TessivoTel.mdb")));
  w->form().Menu_MouseDown(7, 1);
  EXPECT_EQ(w->telephone(), book); // one window for the run
}

namespace {

// The start-up steps a paint-first load moves, in the order they ran.
struct StartLog : QObject {
  // The order of the logged steps, shared by every logging member of PaintFirstStart.
  QStringList steps;
  // Records the main form's first paint only once, and each Show of the start-up form. It returns
  // false so every event still reaches its target.
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() == QEvent::Paint && !steps.contains("paint") && qobject_cast<FrmStart *>(o))
      steps << "paint";
    if (e->type() == QEvent::Show && qobject_cast<FrmTime *>(o)) steps << "start-up form";
    return false;
  }
};

// Logs each database open by file name before passing it on. checkAhead is forwarded without a log
// entry, so the log shows only the opens.
struct LoggingEngine : db::Engine {
  db::Engine &real;
  StartLog &log;
  LoggingEngine(db::Engine &r, StartLog &l) : real(r), log(l) {}
  std::unique_ptr<db::Database> OpenDatabase(const QString &path,
                                             const std::vector<db::TableDef> &create) override {
    log.steps << "open " + QFileInfo(path).fileName();
    return real.OpenDatabase(path, create);
  }
  void checkAhead(const QString &path, const std::vector<db::TableDef> &tables) override {
    real.checkAhead(path, tables);
  }
};

struct LoggingDesktop : desktop::DesktopIcons {
  StartLog &log;
  explicit LoggingDesktop(StartLog &l) : log(l) {}
  // The comma operator appends the step and then yields true.
  bool hide() override { return log.steps << "desktop hide", true; }
  bool show() override { return log.steps << "desktop show", true; }
  void restore() override {}
};

// Always available; each add logs "tray icon" and succeeds.
struct LoggingTray : tray::TrayIcon {
  StartLog &log;
  explicit LoggingTray(StartLog &l) : log(l) {}
  bool isAvailable() const override { return true; }
  bool add(int, const QString &, const QIcon &) override { return log.steps << "tray icon", true; }
  void remove() override {}
  bool isShown() const override { return false; }
};

// FrmTime loading the main window paint-first, as the program does.
struct PaintFirstStart {
  // Members are built in declaration order. log therefore exists before engine, desktop, tray and
  // frm take references to it, and frm, built last, is destroyed first.
  StartLog log;
  LoggingEngine engine;
  LoggingDesktop desktop{log};
  LoggingTray tray{log};
  FrmTime frm;
  // frm gets a factory that builds the main window paint-first with the logging engine, desktop
  // and tray. The fixture's dialogs, shell, clipboard and clock are reused, and the log is
  // installed as a filter on the new form.
  PaintFirstStart(WindowFixture &f)
      : engine(f.engine, log), frm([this, &f] {
          OrganiserServices s;
          s.dialogs = &f.dialogs;
          s.desktop = &desktop;
          s.engine = &engine;
          s.tray = &tray;
          s.shell = &f.shell;
          s.clipboard = &f.clipboard;
          s.now = f.now;
          s.paintFirst = true;
          auto w = std::make_unique<MainWindow>(s);
          w->form().installEventFilter(&log);
          return w;
        }) {
    // A filter on the start-up form itself records its Show event.
    frm.installEventFilter(&log);
  }
};

} // namespace

TEST_F(WindowFixture, APaintFirstStartPaintsBeforeWhatItsPageDoesNotNeed) {
  const QDate today(2026, 12, 10); // a Thursday
  now = [today] { return QDateTime(today, QTime(9, 0)); };
  data.write("timedata.txt", text::toCp949(u"1|yes|목|*|*|14|0|no|음1|yes|주간 보고|") +
                                 QByteArray(11 * 48, '|') + "\r\n");
  {
    auto w = load();
    db::Recordset &rs = *w->Week_Rs();
    rs.AddNew();
    rs.Fields(0).SetValue(text::shortDate(today));
    rs.Fields(1).SetValue(QStringLiteral("치과 3시"));
    ASSERT_TRUE(rs.Update());
  }
  const QStringList afterPaint = {"paint", "tray icon", "desktop hide"};
  struct Case {
    int startPage;
    QStringList beforePaint; // what the shown page needs
  } cases[] = {
      {0, {"open TessivoDorrin.mdb"}},
      {kPageMemo, {"open TessivoDorrin.mdb", "open TessivoWeek.mdb"}},
  };
  for (const Case &c : cases) {
    {
      auto w = load();
      w->form().state().Start_Page = static_cast<std::int16_t>(c.startPage);
      // Stores the case's start page, which the paint-first start below reads.
      ASSERT_TRUE(Frm_Save(w->form()));
    }
    // A new start per case gives a new log. The engine wrapper still forwards to the fixture's
    // engine.
    PaintFirstStart start(*this);
    start.frm.Form_Load("dorrin");
    MainWindow *w = start.frm.mainWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(start.frm.mainVisible());
    EXPECT_EQ(start.log.steps, c.beforePaint) << "nothing else before the first paint";
    EXPECT_FALSE(start.frm.isVisible()) << "the start-up form waits for the paint too";
    // The week page's strips are built for a start that shows them only.
    const bool weekBuilt = w->form().findChild<QWidget *>("WeekSpilt") != nullptr;
    EXPECT_EQ(weekBuilt, c.startPage == kPageMemo);
    // Waits until every deferred step has run.
    QTRY_VERIFY(!w->stepsWaiting());
    // Built after the paint, the alarm page still read its store and listed
    // today's alarm, as the start-up sequence does.
    EXPECT_EQ(w->form().Grid_C->textMatrix(0, 1), "주간 보고") << c.startPage;
    // Worked order for page 0: open TessivoDorrin.mdb, paint, tray icon, desktop hide, open
    // TessivoWeek.mdb, start-up form.
    QStringList want = c.beforePaint + afterPaint;
    if (c.startPage != kPageMemo) want << "open TessivoWeek.mdb";
    want << "start-up form";
    EXPECT_EQ(start.log.steps, want) << c.startPage;
    // The week table opened after the paint serves its page.
    w->form().Menu_MouseDown(kPageWeek, forms::kLeftButton);
    bool shown = false;
    for (forms::FlexGrid *g : w->weekPlanner()->WeekGrid)
      for (int r = 0; r < g->rows(); ++r)
        shown = shown || g->textMatrix(r, 1) == "치과 3시";
    EXPECT_TRUE(shown) << c.startPage;
    QTRY_VERIFY(!start.frm.isVisible()); // hidden again on its first tick
  }
}

TEST_F(WindowFixture, StepsWaitingForAPaintRunWithoutOneAndGoWithAnUnloadedWindow) {
  {
    // Hidden (F10) before it could paint: the steps still run.
    PaintFirstStart start(*this);
    start.frm.Form_Load("dorrin");
    // F10 hides the window before it could paint. The test waits up to four fallback delays for
    // the steps to run.
    start.frm.F10_Pressed();
    QTRY_VERIFY_WITH_TIMEOUT(!start.frm.mainWindow()->stepsWaiting(),
                             MainWindow::kLaterFallbackMs * 4);
    EXPECT_TRUE(start.log.steps.contains("tray icon"));
    EXPECT_TRUE(start.log.steps.contains("open TessivoWeek.mdb"));
    EXPECT_TRUE(start.frm.mainWindow()->Week_Db()->IsOpen());
  }
  {
    // Unloaded (tray right click) before its first paint: nothing of it runs.
    PaintFirstStart start(*this);
    start.frm.Form_Load("dorrin");
    // A right-button release on the tray icon unloads the window before its first paint.
    start.frm.Tray_Message(tray::WM_RBUTTONUP);
    ASSERT_EQ(start.frm.mainWindow(), nullptr);
    // Waits 100 ms longer than the fallback delay. The log must then still hold only the launcher
    // open that came before the paint.
    QTest::qWait(MainWindow::kLaterFallbackMs + 100);
    EXPECT_EQ(start.log.steps, QStringList{"open TessivoDorrin.mdb"});
  }
}
