/*
 * Builds the organiser's main window and switches its pages: a title strip, a row of page tabs,
 * one background panel per page, the alarm page's clock and grids, a resize grip and hidden
 * overlay panels. Hooks fill in the page contents, and every step calls them through call, so an
 * unset hook is skipped and a throwing one is logged without stopping the steps after it.
 * Form_Load runs start-up in a fixed order around PageState. Menu_MouseDown switches pages and
 * renames tabs, and Form_Resize fits the current page's panels to the window after each resize.
 */
#include "organiser/main/frm_start.h"

#include "platform/desktop/desktop_icons.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/entry_checks.h"
#include "platform/forms/screen_fit.h"
#include "platform/text/field_text.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <exception>

Q_LOGGING_CATEGORY(lcMain, "dorrin.main")
// Each named step's duration, for finding where a start-up or a page change
// spends its time: QT_LOGGING_RULES="dorrin.main.timing.debug=true".
Q_LOGGING_CATEGORY(lcTiming, "dorrin.main.timing", QtWarningMsg)

namespace dorrin::organiser {

using forms::KtCommand;
using forms::KtPanel;
using forms::KtSplitter;
using forms::MouseArgs;
using forms::rgb;

namespace {
constexpr forms::Rgb kTabColor = rgb(123, 145, 44);
constexpr forms::Rgb kTabChosen = rgb(156, 156, 255);
} // namespace

FrmStart::FrmStart(MainServices services, QWidget *parent) : Form(parent), services_(services) {
  setWindowTitle(QString::fromLatin1(kMakerAddress) + QStringLiteral("  Dorrin "));
  setBackColor(rgb(192, 192, 192));
  setFont(forms::formFont(QStringLiteral("굴림"), 9));
  buildControls();
}

FrmStart::~FrmStart() = default;

QDateTime FrmStart::now() const {
  return services_.now ? services_.now() : QDateTime::currentDateTime();
}

// An empty function returns at once. The step is timed only when the timing category's debug
// output is on, so a normal run pays only that check.
void FrmStart::call(const char *name, const std::function<void()> &f) {
  if (!f) return;
  try {
    if (lcTiming().isDebugEnabled()) {
      QElapsedTimer t;
      t.start();
      f();
      qCDebug(lcTiming, "%s: %.2f ms", name, static_cast<double>(t.nsecsElapsed()) / 1e6);
    } else {
      f();
    }
  } catch (const std::exception &e) {
    qCWarning(lcMain) << name << "failed:" << e.what();
  } catch (...) {
    qCWarning(lcMain) << name << "failed";
  }
}

void FrmStart::buildControls() {
  Pan_Label0 = new KtPanel(this, QStringLiteral("  dorrin  ") + QString::fromLatin1(kMakerAddress) +
                                     QStringLiteral("   (F10,F11)"));
  Pan_Label0->setObjectName("Pan_Label0");
  Pan_Label0->place(0, 0, 4725, 285);
  Pan_Label0->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Pan_Label0->setBackColor(rgb(0, 0, 128));
  Pan_Label0->setForeColor(rgb(255, 255, 255));
  // The title strip moves the window. A press records the pointer's offset in the strip, and a
  // move shifts the window by the pointer's travel.
  connect(Pan_Label0, &KtPanel::mouseDown, this, &FrmStart::onDragPress);
  connect(Pan_Label0, &KtPanel::mouseMove, this, &FrmStart::onDragMove);
  connect(Pan_Label0, &KtPanel::dblClick, this, [this] {
    setVisible(false);
    emit hideRequested();
  });

  Pan_Menu = new KtPanel(this);
  Pan_Menu->setObjectName("Pan_Menu");
  Pan_Menu->setBevel(KtPanel::Bevel::None);
  Pan_Menu->place(45, 300, 8000, 285);
  for (int i = 0; i < kPageCount; ++i) {
    Menu[i] = new KtCommand(Pan_Menu, QString::fromUtf8(kDefaultPageNames[i]));
    Menu[i]->setObjectName(QStringLiteral("Menu%1").arg(i));
    Menu[i]->setHeight(285);
    Menu[i]->setBackColor(kTabColor);
    Menu[i]->setForeColor(rgb(255, 255, 255));
    connect(Menu[i], &KtCommand::mouseDown, this,
            [this, i](const MouseArgs &e) { Menu_MouseDown(i, e.button); });
  }
  // Tabs are laid out only when the strip is resized, so they follow the Pan_Menu widths set in
  // Form_Resize.
  connect(Pan_Menu, &KtPanel::resized, this, &FrmStart::layoutMenu);

  // Eight page panels start hidden until Menu_MouseDown shows one. Panel 5 passes its width to a
  // hook, and panel 6 keeps the list editor 680 twips narrower than itself.
  for (int i = 0; i < 8; ++i) {
    Pan_Back[i] = new KtPanel(this);
    Pan_Back[i]->setObjectName(QStringLiteral("Pan_Back%1").arg(i));
    Pan_Back[i]->place(45, 600, 8000, 5000);
    Pan_Back[i]->setVisible(false);
  }
  connect(Pan_Back[5], &KtPanel::resized, this, [this] {
    call("Pan_Back(5) resize", [this] {
      if (hooks.Pan_Back5_Resize) hooks.Pan_Back5_Resize(Pan_Back[5]->width());
    });
  });
  connect(Pan_Back[6], &KtPanel::resized, this, [this] {
    // Text1 exists only after buildListEditor, so an earlier resize skips it.
    if (Text1) Text1->setWidth(Pan_Back[6]->width() - 680);
  });

  // Launcher pages: a splitter with four panes in two columns, each pane a
  // panel that will hold the page's list.
  for (int p = 0; p < 5; ++p) {
    Spilt[p] = new KtSplitter(Pan_Back[p], {2, 2});
    Spilt[p]->setObjectName(QStringLiteral("Spilt%1").arg(p));
    Spilt[p]->place(30, 30, 8000, 5000);
    for (int j = 0; j < 4; ++j) {
      auto *pane = new KtPanel(Spilt[p]);
      pane->setObjectName(QStringLiteral("PanA%1").arg(4 * p + j));
      pane->setBevel(KtPanel::Bevel::None);
      // Panes are numbered across pages: page p owns PanA[4p] to PanA[4p+3], so page 2 has 8 to
      // 11.
      PanA[4 * p + j] = pane;
      Spilt[p]->setPaneControl(j, pane);
    }
  }
  // The alarm page: the clock, then two stacked panes (schedule list above
  // today's alarms), and the list's editor.
  Kttime = new KtPanel(Pan_Back[6]);
  Kttime->setObjectName("Kttime");
  Kttime->place(30, 30, 7900, 345);
  Kttime->setFont(forms::formFont(QStringLiteral("굴림"), 12, true));
  Spilt[6] = new KtSplitter(Pan_Back[6], {2});
  Spilt[6]->setObjectName("Spilt6");
  Spilt[6]->place(30, 400, 8000, 4000);
  Grid_A = new forms::FlexGrid(Spilt[6], 60, 2, 0, 1);
  Grid_A->setObjectName("Grid_A");
  Grid_C = new forms::FlexGrid(Spilt[6], 50, 2, 0, 1);
  Grid_C->setObjectName("Grid_C");
  Spilt[6]->setPaneControl(0, Grid_A);
  Spilt[6]->setPaneControl(1, Grid_C);
  Spilt[6]->setPaneHeight(0, 2000);
  // Every 500 ms the timer hook runs through call.
  Time1 = new forms::Timer(this, 500);
  connect(Time1, &forms::Timer::timer, this, [this] { call("Time1_Timer", hooks.Time1_Timer); });

  Pan_Move = new KtPanel(this);
  Pan_Move->setObjectName("Pan_Move");
  // The grip is a 135-twip square in the bottom-right corner. Form_Resize moves it back there on
  // every resize.
  Pan_Move->place(8000 - 135, 5000 - 135, 135, 135);
  Pan_Move->setCursor(Qt::SizeFDiagCursor);
  connect(Pan_Move, &KtPanel::mouseDown, this, &FrmStart::onDragPress);
  connect(Pan_Move, &KtPanel::mouseMove, this, &FrmStart::onGripMove);

  Pan_Com = new KtPanel(this);
  Pan_Com->setObjectName("Pan_Com");
  Pan_Com->place(0, 0, 1635, 1785);
  Pan_Com->setVisible(false);

  Pan_Dir = new KtPanel(this);
  Pan_Dir->setObjectName("Pan_Dir");
  Pan_Dir->place(0, 0, 8295, 6900);
  Pan_Dir->setVisible(false);
  connect(Pan_Dir, &KtPanel::mouseDown, this, &FrmStart::onDragPress);
  connect(Pan_Dir, &KtPanel::mouseMove, this, &FrmStart::onDragMove);

  Pan_ColorSetting = new KtPanel(this);
  Pan_ColorSetting->setObjectName("Pan_ColorSetting");
  Pan_ColorSetting->place(0, 0, 4485, 2895);
  Pan_ColorSetting->setVisible(false);

  Pan_Calendar = new KtPanel(this);
  Pan_Calendar->setObjectName("Pan_Calendar");
  Pan_Calendar->place(9450, 1230, 3495, 2145);
  Pan_Calendar->setVisible(false);

  place(6000, 4000, 8000, 5000);
}

forms::TextBox *FrmStart::buildListEditor() {
  // The editor is built on first use only; later calls return the same one.
  if (Text1) return Text1;
  Text1 = new forms::TextBox(Pan_Back[6]);
  Text1->setObjectName("Text1");
  Text1->place(600, 400, Pan_Back[6]->width() - 680, 300);
  Text1->setBackColor(rgb(192, 192, 255));
  Text1->setVisible(false);
  return Text1;
}

void FrmStart::Form_Load() {
  PageState &s = state_;
  // Each numbered step runs in this order and through call, so a missing or failing hook skips
  // only its own step.
  call("GridB_Data_Open", hooks.GridB_Data_Open); // 1
  call("FunPlusList", hooks.FunPlusList);
  call("OpenDatabases", hooks.OpenDatabases);                           // 2, 3
  const char *weekNames[] = {"일", "월", "화", "수", "목", "금", "토"}; // 4
  // Week_Name is indexed 1 to 7, Sunday first. Index 0 is not set here.
  for (int d = 1; d <= 7; ++d)
    s.Week_Name[d] = QString::fromUtf8(weekNames[d - 1]);
  call("AddTrayIcon", hooks.AddTrayIcon);   // 5
  call("DirBox_Reset", hooks.DirBox_Reset); // 6
  s.Link_Row_Height = 280;                  // 7
  s.Row_Height = 280;
  Pan_Menu->setTop(300); // 8
  Pan_Menu->setLeft(45);
  Pan_Dir->setTop(0);
  Pan_Dir->setLeft(0);
  s.Cur_Page = 0; // 9
  call("Set_Guide_Slot", hooks.Set_Guide_Slot);
  // Defaults are set before Frm_load, so whatever Frm_load reads replaces them.
  s.setDefaults();                                  // 10-12
  if (services_.desktop) services_.desktop->hide(); // 13
  call("Frm_load", hooks.Frm_load);                 // 14
  // A page number the file cannot mean (damaged line) starts on page 0.
  if (s.Cur_Page < 0 || s.Cur_Page >= kPageCount) s.Cur_Page = 0;
  // Start_Page follows the page actually opened, after the clamp above.
  s.Start_Page = s.Cur_Page;                    // 15
  call("Com_Load", hooks.Com_Load);             // 16
  call("Set_Guide_Slot", hooks.Set_Guide_Slot); // 17
  for (int i = 0; i < kPageCount; ++i)
    Menu[i]->setCaption(s.Page_Name[i]); // 18
  setTop(s.Win_Top);                     // 19
  setLeft(s.Win_Left);
  // Only the opened page is loaded. A launcher page 0 to 4 gets its panel and its list, the week
  // and memo pages use their own loaders, and other pages load nothing.
  if (s.Cur_Page < 5) { // 20
    const int p = s.Cur_Page;
    call("Pan_Load", [&] {
      if (hooks.Pan_Load) hooks.Pan_Load(p);
    });
    call("Com_List", [&] {
      if (hooks.Com_List) hooks.Com_List(p);
    });
  } else if (s.Cur_Page == kPageWeek) {
    call("Pan_Load_Week", hooks.Pan_Load_Week);
  } else if (s.Cur_Page == kPageMemo) {
    call("Pan_Load_Time", hooks.Pan_Load_Time);
  }
  // A position on no screen (a monitor since unplugged) is brought back, at
  // the page's size; the stored one stays in the settings until the window
  // is saved.
  forms::bringOnScreen(*this);
  // Matches the hide in step 13, so the desktop tab's first press shows the desktop.
  s.Desktop_Hidden = true;                        // 21
  call("Page6_Grids", [this] { Page6_Grids(); }); // 22
  call("Week_Grids", hooks.Week_Grids);           // 23
}

void FrmStart::Form_Resize() {
  // A resize that arrives while one is being handled is dropped, not nested.
  if (inResize_) return;
  inResize_ = true;
  const int W = width(), H = height();
  const int p = state_.Cur_Page;
  Pan_Move->setLeft(W - 135); // 1
  Pan_Move->setTop(H - 135);
  // On a launcher page each size is applied only when the window dimension exceeds 1000 twips. For
  // example, H 5000 gives a page panel 4345 high and a splitter 4255 high.
  if (p >= 0 && p <= 4) { // 2
    if (H > 1000) Pan_Back[p]->setHeight(H - 655);
    if (H > 1000) Spilt[p]->setHeight(H - 745);
    if (W > 1000) Spilt[p]->setWidth(W - 160);
    if (W > 1000) Pan_Back[p]->setWidth(W - 90);
    if (W > 1000) Pan_Menu->setWidth(W - 90);
  } else if (p == kPageWeek) { // 3
    // The week page follows only the width. onGripMove likewise leaves the height alone there.
    Pan_Menu->setWidth(W - 90);
    Pan_Back[5]->setWidth(W - 90);
  } else if (p == kPageMemo) { // 4
    Pan_Back[6]->setWidth(W - 90);
    Pan_Back[6]->setHeight(H - 680);
    Pan_Menu->setWidth(W - 135);
    Spilt[6]->setWidth(W - 160);
    Spilt[6]->setHeight(H - 1180);
    Grid_A->setColWidth(1, W - 290);
    Grid_C->setColWidth(1, W - 290);
    Kttime->setWidth(W - 100);
  }
  // Every page, including those with no branch above, gets its grip moved and its title strip
  // widened. The grip is raised so that page panels never cover it.
  Pan_Label0->setWidth(W); // 5
  Pan_Move->raise();
  inResize_ = false;
}

void FrmStart::Page6_Grids() {
  // Both alarm grids get the same column layout and rows 0 to 49 at 300 twips. Grid_C's first
  // column is then numbered 0 to 49.
  for (forms::FlexGrid *g : {Grid_A, Grid_C}) {
    g->setColWidth(0, 900);
    g->setColAlignment(0, 4);
    g->setColAlignment(1, 1);
    for (int r = 0; r <= 49; ++r)
      g->setRowHeight(r, 300);
  }
  for (int r = 0; r <= 49; ++r)
    Grid_C->setTextMatrix(r, 0, QString::number(r));
}

void FrmStart::layoutMenu() {
  // Nine equal tabs; a strip narrower than nine twips gives zero-width tabs.
  const int w = std::max(0, Pan_Menu->width() / 9 - 1);
  // For example, an 8000-twip strip gives w = 887 and tabs at 0, 888, 1776 and so on, with one
  // twip between tabs.
  for (int i = 0; i < kPageCount; ++i) {
    Menu[i]->setWidth(w);
    Menu[i]->setLeft(i * (w + 1));
  }
}

void FrmStart::Menu_MouseDown(int i, int b) {
  if (i < 0 || i >= kPageCount) return;
  PageState &s = state_;
  // The current page's state is saved before anything changes.
  call("Frm_Save", hooks.Frm_Save); // 1
  // Only tabs 0 to 6 have a page panel to show. The other tabs leave the visible panel as it is.
  if (i < 7) {                      // 2
    for (auto *panel : Pan_Back)
      panel->setVisible(false);
    for (int t = 0; t < 8; ++t)
      Menu[t]->setBackColor(kTabColor);
    Menu[i]->setBackColor(kTabChosen);
    Pan_Back[i]->setLeft(45);
    Pan_Back[i]->setTop(600);
    Pan_Back[i]->setVisible(true);
  }
  // Launcher pages load on any button. The week, memo and phone steps below need the left button.
  if (i < 5) { // 3
    s.Cur_Page = static_cast<std::int16_t>(i);
    call("Pan_Load", [&] {
      if (hooks.Pan_Load) hooks.Pan_Load(i);
    });
    call("Com_List", [&] {
      if (hooks.Com_List) hooks.Com_List(i);
    });
  }
  // The right button on tabs above 7 opens the colour panel. On the others it asks for a caption,
  // which is stored and saved only when non-empty and accepted by acceptCp949.
  if (b == forms::kRightButton) { // 4
    if (i > 7) {
      call("OpenColorPanel", hooks.OpenColorPanel);
    } else if (services_.dialogs) {
      const auto answer = services_.dialogs->inputBox(QStringLiteral("제목을 입력하십시오"),
                                                      QStringLiteral("제목"), QString());
      // "@" separates the settings line's fields: a caption shows and keeps
      // its full-width form instead. Text the file cannot hold is refused.
      const QString caption = answer ? text::fieldText(*answer, u"@") : QString();
      if (!caption.isEmpty() && forms::acceptCp949(services_.dialogs, caption)) {
        s.Page_Name[i] = caption;
        Menu[i]->setCaption(caption);
        call("Frm_Save", hooks.Frm_Save);
      }
    }
  }
  if (i == kPageWeek && b == forms::kLeftButton) { // 5
    s.Cur_Page = kPageWeek;
    call("Pan_Load_Week", hooks.Pan_Load_Week);
  }
  if (i == kPageMemo && b == forms::kLeftButton) { // 6
    s.Cur_Page = kPageMemo;
    call("Pan_Load_Time", hooks.Pan_Load_Time);
  }
  if (i == kPagePhone && b == forms::kLeftButton) // 7
    call("ShowTelephone", hooks.ShowTelephone);
  // The desktop tab saves and toggles the desktop on any button.
  if (i == kPageDesktop) { // 8
    call("Frm_Save", hooks.Frm_Save);
    toggleDesktop();
  }
}

void FrmStart::toggleDesktop() {
  PageState &s = state_;
  // The flag flips even without a desktop service, so it tracks every press.
  if (s.Desktop_Hidden) {
    if (services_.desktop) services_.desktop->show();
    s.Desktop_Hidden = false;
  } else {
    if (services_.desktop) services_.desktop->hide();
    s.Desktop_Hidden = true;
  }
}

void FrmStart::onDragPress(const MouseArgs &e) {
  // The press position in the panel is kept for the drag moves that follow.
  Drag_X = static_cast<std::int16_t>(e.x);
  Drag_Y = static_cast<std::int16_t>(e.y);
}

void FrmStart::onDragMove(const MouseArgs &e) {
  if (!(e.button & forms::kLeftButton)) return;
  // The panel moves with the window, so subtracting the press offset keeps the grabbed point under
  // the pointer.
  setTop(top() + e.y - Drag_Y);
  setLeft(left() + e.x - Drag_X);
}

void FrmStart::onGripMove(const MouseArgs &e) {
  if (!(e.button & forms::kLeftButton)) return;
  // The phone page keeps its size. The week page can change only its width.
  if (state_.Cur_Page == kPagePhone) return;
  if (state_.Cur_Page != kPageWeek)
    setHeight(std::max(kMinHandSize, Pan_Move->top() + e.y - Drag_Y));
  // The new size is the grip's position plus the pointer's offset from the press, and never less
  // than kMinHandSize.
  setWidth(std::max(kMinHandSize, Pan_Move->left() + e.x - Drag_X));
}

void FrmStart::resizeEvent(QResizeEvent *e) {
  Form::resizeEvent(e);
  // Runs through call, so an exception during layout is logged and does not leave Qt's event
  // handling.
  call("Form_Resize", [this] { Form_Resize(); });
}

void FrmStart::mousePressEvent(QMouseEvent *e) {
  Form::mousePressEvent(e);
  const QPoint p = e->position().toPoint();
  // Presses on the form itself also set the drag origin, converted from pixels to twips.
  Drag_X = forms::toTwips(p.x());
  Drag_Y = forms::toTwips(p.y());
}

} // namespace dorrin::organiser
