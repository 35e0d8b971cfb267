/*
 * Keeps a grid of rows by columns of cells (text, colours, alignment), pictures keyed by (row,
 * column), a band of fixed header rows and columns that never scroll, a current cell with a second
 * selection corner, and scroll origins topRow_ and leftCol_. Sizes are stored in the units toTwips
 * produces and turned back with toPixels at drawing and hit-testing time. Setters that change
 * shape or sizes call invalidateLayout, which only marks the layout dirty; ensureLayout later
 * recomputes the scroll limits, page size and scroll bars, and every getter, event or paint that
 * needs them calls it first. Mouse, wheel and key handlers change the current cell through
 * setCurrent and the origins through setTopRow and setLeftCol. paintEvent walks the fixed spans
 * and then the scrolled ones and draws each cell through paintCell.
 */
#include "platform/forms/flexgrid.h"

#include "platform/forms/log.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

namespace dorrin::forms {

namespace {

// Pixels of inset on each side of cell text; setFormatString sizes a column as the text advance
// plus four of these.
constexpr int kTextMarginPx = 2;
// Rows scrolled per whole wheel step of 120 angle-delta units.
constexpr int kWheelRows = 3;

// Codes 0..8 encode horizontal * 3 + vertical, so a / 3 picks the horizontal flag and a % 3 the
// vertical one: code 5 gives h[1] and v[2], centred and bottom. AlignGeneral decides from the
// text: "12.5" is drawn on the right and "abc" on the left, both vertically centred.
Qt::Alignment qtAlignment(int a, const QString &text) {
  if (a == contracts::Grid::AlignGeneral) {
    bool number = false;
    const QString t = text.trimmed();
    // Empty or blank text is never a number, so it is left-aligned.
    if (!t.isEmpty()) t.toDouble(&number);
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
  }
  static constexpr Qt::AlignmentFlag h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  static constexpr Qt::AlignmentFlag v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
  // Any other code outside 0..8 is drawn as AlignLeftCenter.
  if (a < 0 || a > 8) a = contracts::Grid::AlignLeftCenter;
  return h[a / 3] | v[a % 3];
}

} // namespace

// Negative counts become 0 and the fixed counts are clamped into 0..rows or 0..cols. A stored size
// of -1 means the default size, and a fixed alignment of -1 means that column's fixed cells follow
// the column alignment.
FlexGrid::FlexGrid(QWidget *parent, int rows, int cols, int fixedRows, int fixedCols)
    : Control(parent), backFixed_(rgb(192, 192, 192)), foreFixed_(rgb(0, 0, 0)),
      backSel_(rgb(0, 0, 128)), foreSel_(rgb(255, 255, 255)), backBkg_(rgb(128, 128, 128)),
      gridColor_(rgb(192, 192, 192)) {
  // paintEvent fills the whole viewport itself, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  // Needed so mouseMoveEvent keeps mouseRow_ and mouseCol_ current while no button is held.
  setMouseTracking(true);
  Control::setBackColor(rgb(255, 255, 255));
  Control::setForeColor(rgb(0, 0, 0));

  rows_ = std::max(0, rows);
  cols_ = std::max(0, cols);
  fixedRows_ = std::clamp(fixedRows, 0, rows_);
  fixedCols_ = std::clamp(fixedCols, 0, cols_);
  // Cells are row-major: cell (r, c) sits at index r * cols_ + c.
  cells_.resize(static_cast<size_t>(rows_) * cols_);
  rowHeights_.assign(rows_, -1);
  colWidths_.assign(cols_, -1);
  colAlign_.assign(cols_, AlignGeneral);
  fixedAlign_.assign(cols_, -1);
  // The first row below the fixed band: rows 5 with fixed 1 gives 1; rows 1 with fixed 1 gives 0,
  // a fixed cell; no rows gives 0.
  row_ = rowSel_ = std::max(0, std::min(fixedRows_, rows_ - 1));
  col_ = colSel_ = std::max(0, std::min(fixedCols_, cols_ - 1));
  topRow_ = fixedRows_;
  leftCol_ = fixedCols_;
}

FlexGrid::~FlexGrid() = default;

// ---------------------------------------------------------------- checks

bool FlexGrid::checkCell(const char *what, int r, int c) const {
  // Callers use the false result to return an empty value or 0 instead of touching cells_.
  if (validRow(r) && validCol(c)) return true;
  qCWarning(lcForms, "grid %s: cell (%d, %d) outside %d x %d", what, r, c, rows_, cols_);
  return false;
}

bool FlexGrid::checkAlignment(const char *what, int a) const {
  // AlignGeneral is the highest accepted code.
  if (a >= 0 && a <= AlignGeneral) return true;
  qCWarning(lcForms, "grid %s: alignment %d refused", what, a);
  return false;
}

// ---------------------------------------------------------------- shape

bool FlexGrid::setRows(int n) {
  // Rows may equal FixedRows, leaving no scrollable row, but may not be fewer.
  if (n < fixedRows_) {
    qCWarning(lcForms, "grid Rows: %d is below FixedRows %d", n, fixedRows_);
    return false;
  }
  if (n == rows_) return true;
  // Row-major storage means rows come and go at the end of the vector, so the kept cells keep
  // their indexes.
  cells_.resize(static_cast<size_t>(n) * cols_);
  rowHeights_.resize(n, -1);
  // Pictures of removed rows are dropped so no key points past the grid.
  for (auto it = pictures_.begin(); it != pictures_.end();)
    it = it->first.first >= n ? pictures_.erase(it) : std::next(it);
  rows_ = n;
  // The current cell, selection corner and mouse cell are pulled into the new range; with no rows
  // they become 0.
  const int last = std::max(0, n - 1);
  row_ = std::min(row_, last);
  rowSel_ = std::min(rowSel_, last);
  mouseRow_ = std::min(mouseRow_, last);
  invalidateLayout();
  return true;
}

bool FlexGrid::setCols(int n) {
  if (n < fixedCols_) {
    qCWarning(lcForms, "grid Cols: %d is below FixedCols %d", n, fixedCols_);
    return false;
  }
  if (n == cols_) return true;
  // A new column count changes every row's stride, so cells are copied into a fresh vector: going
  // from 2x3 to 2x2 moves cell (1, 0) from index 3 to index 2.
  std::vector<Cell> cells(static_cast<size_t>(rows_) * n);
  const int keep = std::min(n, cols_);
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < keep; ++c)
      cells[static_cast<size_t>(r) * n + c] = std::move(cell(r, c));
  cells_ = std::move(cells);
  colWidths_.resize(n, -1);
  colAlign_.resize(n, AlignGeneral);
  fixedAlign_.resize(n, -1);
  for (auto it = pictures_.begin(); it != pictures_.end();)
    it = it->first.second >= n ? pictures_.erase(it) : std::next(it);
  cols_ = n;
  const int last = std::max(0, n - 1);
  col_ = std::min(col_, last);
  colSel_ = std::min(colSel_, last);
  mouseCol_ = std::min(mouseCol_, last);
  invalidateLayout();
  return true;
}

bool FlexGrid::setFixedRows(int n) {
  // n may equal rows_, making every row fixed.
  if (n < 0 || n > rows_) {
    qCWarning(lcForms, "grid FixedRows: %d outside 0..%d", n, rows_);
    return false;
  }
  fixedRows_ = n;
  // A current row inside the new fixed band moves to the first scrollable row, which also
  // collapses the selection; when no scrollable row remains it is left as is.
  if (row_ < n && n < rows_) setCurrent(n, col_);
  // The scroll origin never points into the fixed band.
  topRow_ = std::max(topRow_, n);
  invalidateLayout();
  return true;
}

bool FlexGrid::setFixedCols(int n) {
  if (n < 0 || n > cols_) {
    qCWarning(lcForms, "grid FixedCols: %d outside 0..%d", n, cols_);
    return false;
  }
  fixedCols_ = n;
  if (col_ < n && n < cols_) setCurrent(row_, n);
  leftCol_ = std::max(leftCol_, n);
  invalidateLayout();
  return true;
}

// ---------------------------------------------------------------- current cell

void FlexGrid::setCurrent(int r, int c) {
  // No bounds check here; callers pass valid cells.
  const bool moved = r != row_ || c != col_;
  const bool hadRange = rowSel_ != row_ || colSel_ != col_;
  row_ = rowSel_ = r;
  col_ = colSel_ = c;
  // A repaint is needed when the cell moved or a selection range existed, since either changes
  // what is highlighted.
  if (moved || hadRange) update();
  // Only an actual move is reported, not a collapsed range alone.
  if (moved) emit rowColChange();
}

bool FlexGrid::setRow(int r) {
  if (!validRow(r)) {
    qCWarning(lcForms, "grid Row: %d outside 0..%d", r, rows_ - 1);
    return false;
  }
  setCurrent(r, col_);
  return true;
}

bool FlexGrid::setCol(int c) {
  if (!validCol(c)) {
    qCWarning(lcForms, "grid Col: %d outside 0..%d", c, cols_ - 1);
    return false;
  }
  setCurrent(row_, c);
  return true;
}

bool FlexGrid::setRowSel(int r) {
  if (!validRow(r)) {
    qCWarning(lcForms, "grid RowSel: %d outside 0..%d", r, rows_ - 1);
    return false;
  }
  // Only the selection corner moves; row_ stays as the anchor and no rowColChange is sent.
  rowSel_ = r;
  update();
  return true;
}

bool FlexGrid::setColSel(int c) {
  if (!validCol(c)) {
    qCWarning(lcForms, "grid ColSel: %d outside 0..%d", c, cols_ - 1);
    return false;
  }
  colSel_ = c;
  update();
  return true;
}

// The rectangle spans the current cell and the selection corner in either order: row_ 5 and
// rowSel_ 2 cover rows 2..5.
bool FlexGrid::inSelection(int r, int c) const {
  return r >= std::min(row_, rowSel_) && r <= std::max(row_, rowSel_) &&
         c >= std::min(col_, colSel_) && c <= std::max(col_, colSel_);
}

// ---------------------------------------------------------------- text

QString FlexGrid::text() const {
  return checkCell("Text", row_, col_) ? cell(row_, col_).text : QString();
}

bool FlexGrid::setText(const QString &t) {
  return setTextMatrix(row_, col_, t);
}

QString FlexGrid::textMatrix(int r, int c) const {
  return checkCell("TextMatrix", r, c) ? cell(r, c).text : QString();
}

bool FlexGrid::setTextMatrix(int r, int c, const QString &t) {
  if (!checkCell("TextMatrix", r, c)) return false;
  Cell &x = cell(r, c);
  // Unchanged text causes no repaint.
  if (x.text != t) {
    x.text = t;
    update();
  }
  return true;
}

// "<Name|>Qty;|a|b" makes 2 columns, left-aligned "Name" and right-aligned "Qty" headers; after
// ';' the split gives "", "a", "b", the leading empty part is skipped, and "a" and "b" go into
// column 0 of the first two rows below the fixed band.
bool FlexGrid::setFormatString(const QString &format) {
  const int semicolon = format.indexOf(QLatin1Char(';'));
  const QString colPart = semicolon < 0 ? format : format.left(semicolon);
  const QStringList parts = colPart.split(QLatin1Char('|'));
  const int n = static_cast<int>(parts.size());
  // FixedCols is lowered first so setCols does not refuse a count below it: FixedCols 2 with
  // format "A" leaves 1.
  if (n < fixedCols_) fixedCols_ = n;
  if (!setCols(n)) return false;
  const QFontMetrics fm = fontMetrics();
  for (int c = 0; c < n; ++c) {
    QString t = parts[c];
    if (t.startsWith(QLatin1Char('<'))) {
      colAlign_[c] = AlignLeftCenter;
      t.remove(0, 1);
    } else if (t.startsWith(QLatin1Char('^'))) {
      colAlign_[c] = AlignCenterCenter;
      t.remove(0, 1);
    } else if (t.startsWith(QLatin1Char('>'))) {
      colAlign_[c] = AlignRightCenter;
      t.remove(0, 1);
    }
    // Header text goes into row 0, and only when a fixed row exists.
    if (fixedRows_ > 0 && rows_ > 0) cell(0, c).text = t;
    // Every listed column gets a width from its header text, replacing any width set before.
    colWidths_[c] = toTwips(fm.horizontalAdvance(t) + 4 * kTextMarginPx);
  }
  if (semicolon >= 0 && cols_ > 0) {
    // ";|a|b": the texts of column 0 in the rows below the fixed rows.
    const QStringList rowParts = format.mid(semicolon + 1).split(QLatin1Char('|'));
    // With FixedRows 1 and ";|a|b", three parts give need = 1 + 3 - 1 = 3 rows.
    const int need = fixedRows_ + static_cast<int>(rowParts.size()) - 1;
    // The grid only grows here; extra existing rows stay.
    if (need > rows_) setRows(need);
    for (int i = 1; i < rowParts.size(); ++i)
      cell(fixedRows_ + i - 1, 0).text = rowParts[i];
  }
  formatString_ = format;
  invalidateLayout();
  return true;
}

// Resets each cell's text, colours and own alignment and drops every picture; shape, sizes and
// column alignments remain.
void FlexGrid::clear() {
  for (Cell &c : cells_)
    c = Cell{};
  pictures_.clear();
  update();
}

// ---------------------------------------------------------------- sizes

int FlexGrid::colWidth(int c) const {
  if (!validCol(c)) {
    qCWarning(lcForms, "grid ColWidth: column %d outside 0..%d", c, cols_ - 1);
    return 0;
  }
  // A stored -1 means the default width.
  return colWidths_[c] < 0 ? defaultColWidth() : colWidths_[c];
}

bool FlexGrid::setColWidth(int c, int twips) {
  // -1 restores the default; 0 is accepted, and such a column draws nothing because paintEvent
  // skips empty spans.
  if (!validCol(c) || twips < -1) {
    qCWarning(lcForms, "grid ColWidth: column %d width %d refused", c, twips);
    return false;
  }
  colWidths_[c] = twips;
  invalidateLayout();
  return true;
}

int FlexGrid::rowHeight(int r) const {
  if (!validRow(r)) {
    qCWarning(lcForms, "grid RowHeight: row %d outside 0..%d", r, rows_ - 1);
    return 0;
  }
  return rowHeights_[r] < 0 ? defaultRowHeight() : rowHeights_[r];
}

int FlexGrid::defaultRowHeight() const {
  // Cached until a font change resets it to -1 in changeEvent; the height is the font height plus
  // 3 pixels.
  if (defaultRowHeight_ < 0) defaultRowHeight_ = toTwips(fontMetrics().height() + 3);
  return defaultRowHeight_;
}

bool FlexGrid::setRowHeight(int r, int twips) {
  if (!validRow(r) || twips < -1) {
    qCWarning(lcForms, "grid RowHeight: row %d height %d refused", r, twips);
    return false;
  }
  rowHeights_[r] = twips;
  invalidateLayout();
  return true;
}

// ---------------------------------------------------------------- alignment

int FlexGrid::colAlignment(int c) const {
  if (!validCol(c)) {
    qCWarning(lcForms, "grid ColAlignment: column %d outside 0..%d", c, cols_ - 1);
    return 0;
  }
  return colAlign_[c];
}

bool FlexGrid::setColAlignment(int c, int a) {
  if (!validCol(c)) {
    qCWarning(lcForms, "grid ColAlignment: column %d outside 0..%d", c, cols_ - 1);
    return false;
  }
  if (!checkAlignment("ColAlignment", a)) return false;
  colAlign_[c] = static_cast<qint8>(a);
  update();
  return true;
}

int FlexGrid::fixedAlignment(int c) const {
  if (!validCol(c)) {
    qCWarning(lcForms, "grid FixedAlignment: column %d outside 0..%d", c, cols_ - 1);
    return 0;
  }
  return fixedAlign_[c];
}

bool FlexGrid::setFixedAlignment(int c, int a) {
  if (!validCol(c)) {
    qCWarning(lcForms, "grid FixedAlignment: column %d outside 0..%d", c, cols_ - 1);
    return false;
  }
  // -1 removes the override so fixed cells of this column follow colAlign_.
  if (a != -1 && !checkAlignment("FixedAlignment", a)) return false;
  fixedAlign_[c] = static_cast<qint8>(a);
  update();
  return true;
}

// Precedence: the cell's own alignment, then for fixed cells the column's fixed alignment, then
// the column alignment. No bounds check; callers pass valid cells.
int FlexGrid::effectiveAlignment(int r, int c) const {
  const Cell &x = cell(r, c);
  if (x.align >= 0) return x.align;
  if (isFixed(r, c) && fixedAlign_[c] >= 0) return fixedAlign_[c];
  return colAlign_[c];
}

// ---------------------------------------------------------------- current cell's look

Rgb FlexGrid::cellBackColor() const {
  // A cell colour of 0 is what paintCell reads as unset, falling back to the grid's colours.
  return checkCell("CellBackColor", row_, col_) ? cell(row_, col_).back : 0;
}

bool FlexGrid::setCellBackColor(Rgb c) {
  if (!checkCell("CellBackColor", row_, col_)) return false;
  cell(row_, col_).back = c;
  update();
  return true;
}

Rgb FlexGrid::cellForeColor() const {
  return checkCell("CellForeColor", row_, col_) ? cell(row_, col_).fore : 0;
}

bool FlexGrid::setCellForeColor(Rgb c) {
  if (!checkCell("CellForeColor", row_, col_)) return false;
  cell(row_, col_).fore = c;
  update();
  return true;
}

int FlexGrid::cellAlignment() const {
  return checkCell("CellAlignment", row_, col_) ? effectiveAlignment(row_, col_) : 0;
}

bool FlexGrid::setCellAlignment(int a) {
  if (!checkCell("CellAlignment", row_, col_) || !checkAlignment("CellAlignment", a)) return false;
  cell(row_, col_).align = static_cast<qint8>(a);
  update();
  return true;
}

QPixmap FlexGrid::cellPicture() const {
  if (!checkCell("CellPicture", row_, col_)) return {};
  const auto it = pictures_.find({row_, col_});
  return it == pictures_.end() ? QPixmap() : it->second;
}

bool FlexGrid::setCellPicture(const QPixmap &picture) {
  if (!checkCell("CellPicture", row_, col_)) return false;
  // A null picture removes the entry, so the map holds only cells that have a picture.
  if (picture.isNull())
    pictures_.erase({row_, col_});
  else
    pictures_[{row_, col_}] = picture;
  update();
  return true;
}

// ---------------------------------------------------------------- geometry

int FlexGrid::fixedHeight() const {
  int h = 0;
  for (int r = 0; r < fixedRows_; ++r)
    h += rowHeight(r);
  return h;
}

int FlexGrid::fixedWidth() const {
  int w = 0;
  for (int c = 0; c < fixedCols_; ++c)
    w += colWidth(c);
  return w;
}

// Offset of a row's top from the grid's top in stored units. Fixed rows sum the rows above;
// scrolled rows add from topRow_ and subtract rows above it: fixed 1 and all rows 300, topRow_ 4,
// rowPos(6) is 300 + 600 = 900 and rowPos(2) is 300 - 600 = -300.
int FlexGrid::rowPos(int r) const {
  if (!validRow(r)) return 0;
  // A pending layout may still clamp topRow_, which the result depends on.
  ensureLayout();
  int y = 0;
  if (r < fixedRows_) {
    for (int i = 0; i < r; ++i)
      y += rowHeight(i);
    return y;
  }
  y = fixedHeight();
  for (int i = topRow_; i < r; ++i)
    y += rowHeight(i);
  for (int i = r; i < topRow_; ++i)
    y -= rowHeight(i);
  return y;
}

int FlexGrid::colPos(int c) const {
  if (!validCol(c)) return 0;
  ensureLayout();
  int x = 0;
  if (c < fixedCols_) {
    for (int i = 0; i < c; ++i)
      x += colWidth(i);
    return x;
  }
  x = fixedWidth();
  for (int i = leftCol_; i < c; ++i)
    x += colWidth(i);
  for (int i = c; i < leftCol_; ++i)
    x -= colWidth(i);
  return x;
}

int FlexGrid::cellLeft() const {
  return checkCell("CellLeft", row_, col_) ? colPos(col_) : 0;
}
int FlexGrid::cellTop() const {
  return checkCell("CellTop", row_, col_) ? rowPos(row_) : 0;
}
int FlexGrid::cellWidth() const {
  return checkCell("CellWidth", row_, col_) ? colWidth(col_) : 0;
}
int FlexGrid::cellHeight() const {
  return checkCell("CellHeight", row_, col_) ? rowHeight(row_) : 0;
}

// ---------------------------------------------------------------- colours and lines

void FlexGrid::setBackColorFixed(Rgb c) {
  backFixed_ = c;
  update();
}
void FlexGrid::setForeColorFixed(Rgb c) {
  foreFixed_ = c;
  update();
}
void FlexGrid::setBackColorSel(Rgb c) {
  backSel_ = c;
  update();
}
void FlexGrid::setForeColorSel(Rgb c) {
  foreSel_ = c;
  update();
}
void FlexGrid::setBackColorBkg(Rgb c) {
  backBkg_ = c;
  update();
}
void FlexGrid::setGridColor(Rgb c) {
  gridColor_ = c;
  update();
}

// 0 draws no lines, 1 flat lines, 2 and 3 the two 3-D looks in paintCell.
bool FlexGrid::setGridLines(int style) {
  if (style < 0 || style > 3) {
    qCWarning(lcForms, "grid GridLines: %d refused", style);
    return false;
  }
  gridLines_ = style;
  update();
  return true;
}

bool FlexGrid::setGridLinesFixed(int style) {
  if (style < 0 || style > 3) {
    qCWarning(lcForms, "grid GridLinesFixed: %d refused", style);
    return false;
  }
  gridLinesFixed_ = style;
  update();
  return true;
}

// ---------------------------------------------------------------- layout and scrolling

void FlexGrid::invalidateLayout() {
  // Only one LayoutRequest is posted while dirty, so many setters in a row cost one layout; update
  // lets a paint, which calls ensureLayout, pick it up sooner.
  if (!layoutDirty_) {
    layoutDirty_ = true;
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
  }
  update();
}

bool FlexGrid::event(QEvent *e) {
  if (e->type() == QEvent::LayoutRequest) {
    // A hidden grid lays out when it is shown, or when asked for something
    // the layout decides; most grids of a window start hidden.
    if (isVisible()) ensureLayout();
    return true;
  }
  return Control::event(e);
}

// The first row such that it and every row after it fit below the fixed
// rows; the last row when even that one alone does not fit.
int FlexGrid::maxTopRow(int viewHeightPx) const {
  // Walks up from the last row adding heights and stops before the first row that would overflow.
  // Taking sizes as pixels, a 100 px view, a 20 px fixed row and 30 px rows up to row 9 take rows
  // 9 and 8 (80 px) and stop at row 7 (110 px), giving 8.
  if (rows_ <= fixedRows_) return fixedRows_;
  const int fixed = fixedHeight();
  int acc = 0;
  int t = rows_;
  while (t > fixedRows_) {
    const int next = acc + rowHeight(t - 1);
    // The t < rows_ test always takes the last row, even when it alone overflows.
    if (toPixels(fixed + next) > viewHeightPx && t < rows_) break;
    acc = next;
    --t;
  }
  // When every row fits the walk ends at fixedRows_, so no scrolling is possible.
  return std::max(fixedRows_, std::min(t, rows_ - 1));
}

// Same walk as maxTopRow over column widths.
int FlexGrid::maxLeftCol(int viewWidthPx) const {
  if (cols_ <= fixedCols_) return fixedCols_;
  const int fixed = fixedWidth();
  int acc = 0;
  int t = cols_;
  while (t > fixedCols_) {
    const int next = acc + colWidth(t - 1);
    if (toPixels(fixed + next) > viewWidthPx && t < cols_) break;
    acc = next;
    --t;
  }
  return std::max(fixedCols_, std::min(t, cols_ - 1));
}

// Bars are made on first need and start hidden; their value changes are turned into scrolling by
// onBarMoved.
QScrollBar *FlexGrid::scrollBar(Qt::Orientation o) const {
  QScrollBar *&bar = o == Qt::Vertical ? vbar_ : hbar_;
  if (!bar) {
    auto *self = const_cast<FlexGrid *>(this);
    bar = new QScrollBar(o, self);
    bar->hide();
    connect(bar, &QScrollBar::valueChanged, self, [self] { self->onBarMoved(); });
    // A bar asked for outside a layout takes its state at the next one.
    if (!syncing_) self->invalidateLayout();
  }
  return bar;
}

// isVisibleTo(this) counts a bar the grid will show even while the grid itself is hidden.
QRect FlexGrid::viewport() const {
  ensureLayout();
  return QRect(0, 0, QWidget::width() - (vbar_ && vbar_->isVisibleTo(this) ? vbar_->width() : 0),
               QWidget::height() - (hbar_ && hbar_->isVisibleTo(this) ? hbar_->height() : 0));
}

// Const so getters can call it; it only rewrites the cached layout fields. The dirty flag is
// cleared first so nothing it calls starts a second layout.
void FlexGrid::ensureLayout() const {
  if (!layoutDirty_) return;
  layoutDirty_ = false;
  const int w = QWidget::width(), h = QWidget::height();
  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  bool needV = false, needH = false;
  int vw = w, vh = h;
  // Each bar takes room from the other direction; two rounds settle it.
  for (int round = 0; round < 3; ++round) {
    maxTop_ = maxTopRow(vh);
    maxLeft_ = maxLeftCol(vw);
    needV = (scrollBars_ & 2) && maxTop_ > fixedRows_;
    needH = (scrollBars_ & 1) && maxLeft_ > fixedCols_;
    vw = w - (needV ? extent : 0);
    vh = h - (needH ? extent : 0);
  }
  // Limits are taken again from the final viewport size.
  maxTop_ = maxTopRow(vh);
  maxLeft_ = maxLeftCol(vw);
  // A grown view can lower maxTop_, pulling topRow_ back so no empty space is left below the last
  // row.
  topRow_ = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, maxTop_));
  leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, maxLeft_));

  // A page is the rows that fit below the fixed ones.
  int page = 0;
  for (int r = topRow_, y = fixedHeight(); r < rows_; ++r) {
    y += rowHeight(r);
    if (toPixels(y) > vh) break;
    ++page;
  }
  pageRows_ = std::max(1, page);
  int pageCols = 0;
  for (int c = leftCol_, x = fixedWidth(); c < cols_; ++c) {
    x += colWidth(c);
    if (toPixels(x) > vw) break;
    ++pageCols;
  }
  // While set, onBarMoved ignores the setValue calls below and scrollBar asks for no further
  // layout.
  syncing_ = true;
  // A bar made earlier is updated even when unneeded so it is hidden and its range reset.
  if (needV || vbar_) {
    QScrollBar *v = scrollBar(Qt::Vertical);
    v->setGeometry(w - extent, 0, extent, std::max(0, vh));
    // Bar value 0 stands for the first row below the fixed band: value = topRow_ - fixedRows_.
    v->setRange(0, std::max(0, maxTop_ - fixedRows_));
    v->setValue(topRow_ - fixedRows_);
    v->setPageStep(pageRows_);
    v->setVisible(needV);
  }
  if (needH || hbar_) {
    QScrollBar *h2 = scrollBar(Qt::Horizontal);
    h2->setGeometry(0, h - extent, std::max(0, vw), extent);
    h2->setRange(0, std::max(0, maxLeft_ - fixedCols_));
    h2->setValue(leftCol_ - fixedCols_);
    h2->setPageStep(std::max(1, pageCols));
    h2->setVisible(needH);
  }
  syncing_ = false;
}

void FlexGrid::onBarMoved() {
  if (syncing_) return;
  // A bar not yet made leaves its origin unchanged.
  const int top = vbar_ ? fixedRows_ + vbar_->value() : topRow_;
  const int left = hbar_ ? fixedCols_ + hbar_->value() : leftCol_;
  if (top == topRow_ && left == leftCol_) return;
  topRow_ = top;
  leftCol_ = left;
  update();
  emit scrolled();
}

// 0 no bars, 1 horizontal, 2 vertical, 3 both.
bool FlexGrid::setScrollBars(int which) {
  if (which < 0 || which > 3) {
    qCWarning(lcForms, "grid ScrollBars: %d refused", which);
    return false;
  }
  scrollBars_ = which;
  invalidateLayout();
  return true;
}

int FlexGrid::topRow() const {
  // A pending layout may clamp topRow_ first.
  ensureLayout();
  return topRow_;
}

// Rows in the fixed band are refused; rows beyond maxTop_ are clamped and still return true:
// maxTop_ 8 and r 9 gives 8.
bool FlexGrid::setTopRow(int r) {
  if (!validRow(r) || r < fixedRows_) {
    qCWarning(lcForms, "grid TopRow: %d outside %d..%d", r, fixedRows_, rows_ - 1);
    return false;
  }
  ensureLayout();
  const int t = std::clamp(r, fixedRows_, std::max(fixedRows_, maxTop_));
  if (t != topRow_) {
    topRow_ = t;
    // Marked dirty so the page size is recomputed and the new origin is pushed into the vertical
    // bar under syncing_.
    layoutDirty_ = true;
    ensureLayout();
    update();
    emit scrolled();
  }
  return true;
}

int FlexGrid::leftCol() const {
  ensureLayout();
  return leftCol_;
}

bool FlexGrid::setLeftCol(int c) {
  if (!validCol(c) || c < fixedCols_) {
    qCWarning(lcForms, "grid LeftCol: %d outside %d..%d", c, fixedCols_, cols_ - 1);
    return false;
  }
  ensureLayout();
  const int t = std::clamp(c, fixedCols_, std::max(fixedCols_, maxLeft_));
  if (t != leftCol_) {
    leftCol_ = t;
    layoutDirty_ = true;
    ensureLayout();
    update();
    emit scrolled();
  }
  return true;
}

// Scrolls as little as needed; fixed rows and columns are always shown and never scroll.
void FlexGrid::showCell(int r, int c) {
  if (!validRow(r) || !validCol(c)) return;
  const QRect vp = viewport();
  if (r >= fixedRows_) {
    if (r < topRow_) {
      setTopRow(r);
    } else {
      // Move the top down until row r ends inside the viewport.
      int t = topRow_;
      auto bottom = [&](int top) {
        int y = fixedHeight();
        for (int i = top; i <= r; ++i)
          y += rowHeight(i);
        return toPixels(y);
      };
      // Taking sizes as pixels, a 100 px viewport, a 20 px fixed row, 30 px rows, topRow_ 1 and r
      // 5 give bottoms 170, 140, 110, 80, so the top becomes 4. The loop stops at t == r even when
      // row r alone is too tall.
      while (t < r && bottom(t) > vp.height())
        ++t;
      if (t != topRow_) setTopRow(t);
    }
  }
  if (c >= fixedCols_) {
    if (c < leftCol_) {
      setLeftCol(c);
    } else {
      int t = leftCol_;
      auto right = [&](int left) {
        int x = fixedWidth();
        for (int i = left; i <= c; ++i)
          x += colWidth(i);
        return toPixels(x);
      };
      while (t < c && right(t) > vp.width())
        ++t;
      if (t != leftCol_) setLeftCol(t);
    }
  }
}

// ---------------------------------------------------------------- hit testing

std::pair<int, int> FlexGrid::cellAt(QPoint p) const {
  // Callers of cellAt get the nearest cell whether or not the point lies on one.
  bool inside = false;
  return hit(p, &inside);
}

// Searches the fixed band from 0, then scrolled rows from topRow_. Negative coordinates are
// treated as 0 but mark the point outside; a point past the last cell gives the last index and
// clears *inside.
std::pair<int, int> FlexGrid::hit(QPoint p, bool *inside) const {
  ensureLayout();
  *inside = p.x() >= 0 && p.y() >= 0;
  auto find = [&](int pos, int count, int fixed, int first, auto size) {
    int acc = 0;
    for (int i = 0; i < fixed; ++i) {
      acc += size(i);
      if (pos < toPixels(acc)) return i;
    }
    for (int i = first; i < count; ++i) {
      acc += size(i);
      if (pos < toPixels(acc)) return i;
    }
    *inside = false;
    // With no rows or columns the index is 0.
    return std::max(0, count - 1);
  };
  const int y = std::max(0, p.y()), x = std::max(0, p.x());
  const int r = find(y, rows_, fixedRows_, topRow_, [this](int i) { return rowHeight(i); });
  const int c = find(x, cols_, fixedCols_, leftCol_, [this](int i) { return colWidth(i); });
  return {r, c};
}

void FlexGrid::updateMouseCell(QPoint p) {
  const auto [r, c] = cellAt(p);
  mouseRow_ = r;
  mouseCol_ = c;
}

// ---------------------------------------------------------------- events

void FlexGrid::mousePressEvent(QMouseEvent *e) {
  if (!isEnabled()) return;
  const QPoint p = e->position().toPoint();
  bool inside = false;
  const auto [r, c] = hit(p, &inside);
  mouseRow_ = r;
  mouseCol_ = c;
  // Only a left click on a valid, non-fixed cell inside the grid moves the current cell and starts
  // a drag selection; other clicks only record the mouse cell.
  if (e->button() == Qt::LeftButton && inside && validRow(r) && validCol(c) && !isFixed(r, c)) {
    setCurrent(r, c);
    selecting_ = true;
  }
  Control::mousePressEvent(e);
}

void FlexGrid::mouseMoveEvent(QMouseEvent *e) {
  if (!isEnabled()) return;
  updateMouseCell(e->position().toPoint());
  if (selecting_ && (e->buttons() & Qt::LeftButton) && validRow(mouseRow_) && validCol(mouseCol_)) {
    // The selection corner is kept out of the fixed band: mouse row 0 with FixedRows 1 becomes 1.
    const int r = std::max(mouseRow_, std::min(fixedRows_, rows_ - 1));
    const int c = std::max(mouseCol_, std::min(fixedCols_, cols_ - 1));
    if (r != rowSel_ || c != colSel_) {
      rowSel_ = r;
      colSel_ = c;
      update();
    }
  }
  Control::mouseMoveEvent(e);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent *e) {
  if (!isEnabled()) return;
  updateMouseCell(e->position().toPoint());
  // Ending the drag stops later moves from changing the selection.
  selecting_ = false;
  Control::mouseReleaseEvent(e);
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent *e) {
  if (!isEnabled()) return;
  updateMouseCell(e->position().toPoint());
  Control::mouseDoubleClickEvent(e);
}

void FlexGrid::wheelEvent(QWheelEvent *e) {
  if (!isEnabled()) {
    e->ignore();
    return;
  }
  ensureLayout();
  // The event is ignored so the parent widget can scroll instead.
  if (maxTop_ <= fixedRows_ && maxLeft_ <= fixedCols_) {
    // Every cell shows: the wheel scrolls whatever holds the grid.
    e->ignore();
    return;
  }
  // Horizontal wheel input is used only when there is no vertical delta; partial deltas from
  // fine-grained wheels add up, so three deltas of 40 make one step.
  wheelRemainder_ += e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
  const int steps = wheelRemainder_ / 120;
  // C++ remainder keeps the sign: -130 gives one step back and -10 left over.
  wheelRemainder_ %= 120;
  if (steps == 0) {
    e->accept();
    return;
  }
  // Shift, or having no rows to scroll, turns the wheel into column scrolling at one column per
  // step; rows move kWheelRows per step.
  const bool horizontal = (e->modifiers() & Qt::ShiftModifier) || maxTop_ <= fixedRows_;
  if (horizontal && maxLeft_ > fixedCols_) {
    const int to = std::clamp(leftCol_ - steps, fixedCols_, maxLeft_);
    if (to != leftCol_) setLeftCol(to);
  } else if (maxTop_ > fixedRows_) {
    const int to = std::clamp(topRow_ - steps * kWheelRows, fixedRows_, maxTop_);
    if (to != topRow_) setTopRow(to);
  }
  e->accept();
}

// With no cells, or with the last cell fixed, keys go to Control unchanged.
void FlexGrid::keyPressEvent(QKeyEvent *e) {
  const int firstRow = std::min(fixedRows_, rows_ - 1), firstCol = std::min(fixedCols_, cols_ - 1);
  if (rows_ == 0 || cols_ == 0 || isFixed(rows_ - 1, cols_ - 1)) {
    Control::keyPressEvent(e);
    return;
  }
  // A current cell inside the fixed band is first pushed to the first scrollable row or column.
  int r = std::max(row_, firstRow), c = std::max(col_, firstCol);
  ensureLayout();
  const int page = pageRows_;
  switch (e->key()) {
  case Qt::Key_Up:
    --r;
    break;
  case Qt::Key_Down:
    ++r;
    break;
  case Qt::Key_Left:
    --c;
    break;
  case Qt::Key_Right:
    ++c;
    break;
  case Qt::Key_PageUp:
    r -= page;
    break;
  case Qt::Key_PageDown:
    r += page;
    break;
  // Home goes to the first scrollable column, and with Ctrl also to the first scrollable row; End
  // works the same way toward the last.
  case Qt::Key_Home:
    c = firstCol;
    if (e->modifiers() & Qt::ControlModifier) r = firstRow;
    break;
  case Qt::Key_End:
    c = cols_ - 1;
    if (e->modifiers() & Qt::ControlModifier) r = rows_ - 1;
    break;
  default:
    Control::keyPressEvent(e);
    return;
  }
  // Moves past an edge stop there: Up on the first scrollable row stays put.
  r = std::clamp(r, firstRow, rows_ - 1);
  c = std::clamp(c, firstCol, cols_ - 1);
  // Moving by key collapses any selection, then scrolls the new cell into view.
  setCurrent(r, c);
  showCell(r, c);
  e->accept();
}

void FlexGrid::resizeEvent(QResizeEvent *e) {
  // A hidden grid waits for showEvent to lay out.
  layoutDirty_ = true;
  if (isVisible()) ensureLayout();
  Control::resizeEvent(e);
}

void FlexGrid::showEvent(QShowEvent *e) {
  ensureLayout();
  Control::showEvent(e);
}

void FlexGrid::changeEvent(QEvent *e) {
  if (e->type() == QEvent::FontChange) {
    // The default row height depends on the font, so its cache is cleared.
    defaultRowHeight_ = -1;
    invalidateLayout();
  } else if (e->type() == QEvent::EnabledChange) {
    // A drag cut by disabling must not resume after the grid is enabled again.
    selecting_ = false;
    update();
  }
  Control::changeEvent(e);
}

// ---------------------------------------------------------------- painting

void FlexGrid::paintCell(QPainter &p, int r, int c, const QRect &rect) const {
  // Selected, non-fixed cells other than the current one take the selection colours; others take
  // the cell's own colour when nonzero, else the fixed or control colours. The current cell keeps
  // its normal colours and gets a dotted frame when the grid has focus.
  const Cell &x = cell(r, c);
  const bool fixed = isFixed(r, c);
  const bool current = r == row_ && c == col_;
  const bool selected = !fixed && !current && inSelection(r, c);
  Rgb back, fore;
  if (selected) {
    back = backSel_;
    fore = foreSel_;
  } else {
    back = x.back ? x.back : fixed ? backFixed_ : backColor();
    fore = x.fore ? x.fore : fixed ? foreFixed_ : foreColor();
  }
  const QColor backQ = toQColor(back);
  p.fillRect(rect, backQ);

  // The extra pixel on the right and bottom keeps text off the cell's grid lines.
  QRect inner = rect.adjusted(kTextMarginPx, 0, -kTextMarginPx - 1, -1);
  // The map lookup is skipped when no cell has a picture.
  const auto pic = pictures_.empty() ? pictures_.end() : pictures_.find({r, c});
  if (pic != pictures_.end()) {
    const QPixmap &pm = pic->second;
    const QSize s = pm.deviceIndependentSize().toSize();
    // The picture sits one pixel in from the left, centred vertically, clipped to the cell and
    // under the text.
    const QPoint at(rect.left() + 1, rect.top() + (rect.height() - s.height()) / 2);
    p.save();
    p.setClipRect(rect);
    p.drawPixmap(at, pm);
    p.restore();
  }
  if (!x.text.isEmpty() && inner.width() > 0 && inner.height() > 0) {
    p.setPen(toQColor(fore));
    // drawText clips to the rectangle it is given.
    const Qt::Alignment a = qtAlignment(effectiveAlignment(r, c), x.text);
    p.drawText(inner, static_cast<int>(a) | Qt::TextSingleLine, x.text);
  }

  // Fixed cells use gridLinesFixed_, the others gridLines_.
  const int style = fixed ? gridLinesFixed_ : gridLines_;
  if (style != 0 && rect.width() > 0 && rect.height() > 0) {
    const QLine right(rect.topRight(), rect.bottomRight());
    const QLine bottom(rect.bottomLeft(), rect.bottomRight());
    if (style == 1) {
      // Flat lines on fixed cells come from their darkened back colour, not from gridColor_.
      p.setPen(fixed ? backQ.darker(200) : toQColor(gridColor_));
      p.drawLine(right);
      p.drawLine(bottom);
    } else {
      // 3-D: light edge on one side, dark on the other (2 raised-looking
      // headers, 3 the reverse).
      const QColor light = backQ.lighter(160), dark = backQ.darker(180);
      const QColor &tl = style == 2 ? light : dark;
      const QColor &br = style == 2 ? dark : light;
      p.setPen(tl);
      p.drawLine(rect.topLeft(), rect.topRight());
      p.drawLine(rect.topLeft(), rect.bottomLeft());
      p.setPen(br);
      p.drawLine(right);
      p.drawLine(bottom);
    }
  }

  if (current && !fixed && hasFocus()) {
    QPen pen(toQColor(fore));
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    // Inset so the frame stays inside the grid lines.
    p.drawRect(rect.adjusted(1, 1, -2, -2));
  }
}

void FlexGrid::paintEvent(QPaintEvent *e) {
  ensureLayout();
  QPainter p(this);
  const QRect vp = viewport();
  // Drawing is limited to the damaged part of the viewport, keeping the scroll bars' area
  // untouched.
  p.setClipRect(vp.intersected(e->rect()));
  p.setFont(font());
  // Filled with backBkg_ so space past the last row or column shows that colour.
  p.fillRect(vp, toQColor(backBkg_));

  // Visible rows and columns with their pixel spans: fixed ones first, then
  // the scrolled ones from TopRow / LeftCol until the viewport is full.
  struct Span {
    int index, from, to;
  };
  // Each span's start and end convert the running sum, not each size, so rounding does not drift.
  // A row is kept while its start is inside the limit, so the last, partly visible row is drawn;
  // zero-size rows are skipped.
  auto spans = [](int count, int fixed, int first, int limit, auto size) {
    std::vector<Span> out;
    int acc = 0;
    auto add = [&](int i) {
      const int from = toPixels(acc);
      if (from >= limit) return false;
      acc += size(i);
      const int to = toPixels(acc);
      if (to > from) out.push_back({i, from, to});
      return true;
    };
    // Once the fixed band alone fills the view, no scrolled rows are added.
    for (int i = 0; i < fixed && i < count; ++i)
      if (!add(i)) return out;
    for (int i = first; i < count; ++i)
      if (!add(i)) break;
    return out;
  };
  const auto rowSpans =
      spans(rows_, fixedRows_, topRow_, vp.height(), [this](int i) { return rowHeight(i); });
  const auto colSpans =
      spans(cols_, fixedCols_, leftCol_, vp.width(), [this](int i) { return colWidth(i); });
  const QRect dirty = e->rect();
  for (const Span &rs : rowSpans) {
    // Rows and columns outside the damaged rectangle are skipped; to is exclusive while bottom()
    // and right() are inclusive.
    if (rs.to <= dirty.top() || rs.from > dirty.bottom()) continue;
    for (const Span &cs : colSpans) {
      if (cs.to <= dirty.left() || cs.from > dirty.right()) continue;
      paintCell(p, rs.index, cs.index, QRect(cs.from, rs.from, cs.to - cs.from, rs.to - rs.from));
    }
  }
}

} // namespace dorrin::forms
