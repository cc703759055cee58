/*
 * Sets the sizes and positions of a node tree in two sweeps, all widths and then all heights.
 * Going down the tree, a node's fitter sizes it, its group places the children, and the walk then
 * enters them. Requests travel the other way: a group's layoutSizes may ask Layout::sizesOf for
 * its children, which can reach further groups below. The Pass that current points at stores those
 * answers for one axis, so nested groups are not measured again at each level. The linear and grid
 * groups supply both halves, asking and placing.
 */
#include "platform/ui/layout.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "platform/scene/behaviour.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/size_fitter.h"

namespace plat {
namespace {

float& at(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float at(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Sizes asked for during one axis of one pass; they do not change while that axis is set.
struct Pass {
  int axis = -1;
  std::unordered_map<const Node*, LayoutSizes> sizes;
  std::unordered_set<const Node*> fitted;
};
Pass* current = nullptr;

void fit(Node& n, int axis) {
  if (!(n.kinds() & kFitterKind)) return;
  auto* f = n.get<ContentSizeFitter>();
  if (!f || f->fit(axis) == ContentSizeFitter::Fit::Unconstrained) return;
  // A parent's group step fits a child before the walk reaches it. The second visit must do
  // nothing, or it would overwrite the size the group may have given the child in between.
  if (current && !current->fitted.insert(&n).second) return;
  LayoutSizes s = Layout::sizesOf(n, axis);
  Vec2 size = n.rect().size();
  at(size, axis) = f->fit(axis) == ContentSizeFitter::Fit::MinSize ? s.min : s.preferred;
  n.rect().setSize(size);
}

// The order matters: a node's own size is settled before its group divides it, and children are
// fitted before arrange because a group that does not control their size reads it from their
// rects. An inactive or departing node keeps its whole subtree out.
void setAxis(Node& n, int axis) {
  if (!n.activeSelf() || n.isGone()) return;
  fit(n, axis);
  if (n.kinds() & kLayoutGroupKind)
    if (auto* g = n.get<LayoutGroup>()) {
      // The children it places, sized first: only those with a fitter need looking at.
      for (int i = 0, k = n.childCount(); i < k; ++i)
        if (Node* c = n.child(i); (c->kinds() & kFitterKind) && LayoutGroup::placed(*c)) fit(*c, axis);
      g->arrange(axis);
    }
  // Layout moves and sizes nodes but never adds or removes any: the children are walked in place.
  for (int i = 0, k = n.childCount(); i < k; ++i) setAxis(*n.child(i), axis);
}

}  // namespace

LayoutSizes Layout::sizesOf(Node& n, int axis) {
  if (current && current->axis == axis)
    if (auto it = current->sizes.find(&n); it != current->sizes.end()) return it->second;
  LayoutSizes s;
  for (Component* c : n.components()) {
    auto* src = dynamic_cast<LayoutSource*>(c);
    if (!src) continue;
    LayoutSizes o = src->layoutSizes(axis);
    s.min = std::max(s.min, o.min);
    s.preferred = std::max(s.preferred, o.preferred);
    s.flexible = std::max(s.flexible, o.flexible);
  }
  if (auto* e = (n.kinds() & kLayoutElementKind) ? n.get<LayoutElement>() : nullptr) {
    float mn = axis == 0 ? e->minWidth : e->minHeight;
    float pr = axis == 0 ? e->preferredWidth : e->preferredHeight;
    float fl = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    // The element replaces the combined request, even with a smaller one, and zero counts as a
    // value. A minimum of 50 over a preferred 30 ends as 50 for both, through the max below.
    if (mn >= 0) s.min = mn;
    if (pr >= 0) s.preferred = pr;
    if (fl >= 0) s.flexible = fl;
  }
  s.preferred = std::max(s.preferred, s.min);
  if (current && current->axis == axis) current->sizes[&n] = s;
  return s;
}

// Both anchors collapse onto the parent's left or top edge, so sizeDelta is the size itself. With
// pos 10, size 40 and pivot 0.5 the anchored position is 30 on x and, as y grows upwards, -30 on
// y.
void Layout::place(Node& child, int axis, float pos, float size) {
  RectTransform& r = child.rect();
  float edge = axis == 0 ? 0.0f : 1.0f;
  at(r.anchorMin, axis) = edge;
  at(r.anchorMax, axis) = edge;
  at(r.sizeDelta, axis) = size;
  at(r.anchoredPosition, axis) = axis == 0 ? pos + size * r.pivot.x : -pos - size * (1 - r.pivot.y);
}

void Layout::place(Node& child, int axis, float pos) { place(child, axis, pos, at(child.rect().size(), axis)); }

void Layout::run() { run(Scene::current().root()); }

void Layout::run(Node& root) {
  // Put back at the end, so a run started inside another one uses its own table and leaves the
  // outer sizes intact.
  Pass* outer = current;
  // Room for as many sizes as the last pass held, so the tables do not grow as they fill.
  static std::size_t lastSizes[2] = {0, 0};
  for (int axis = 0; axis < 2; ++axis) {
    Pass pass;
    pass.axis = axis;
    pass.sizes.reserve(lastSizes[axis]);
    current = &pass;
    setAxis(root, axis);
    lastSizes[axis] = pass.sizes.size();
  }
  current = outer;
}

// ---- groups ----

bool LayoutGroup::placed(const Node& c) {
  if (!c.activeSelf() || c.isGone()) return false;
  if (c.kinds() & kLayoutElementKind)
    if (auto* e = c.get<LayoutElement>(); e && e->ignoreLayout) return false;
  return true;
}

std::vector<Node*> LayoutGroup::layoutChildren() const {
  std::vector<Node*> out;
  for (int i = 0; i < node().childCount(); ++i)
    if (Node* c = node().child(i); placed(*c)) out.push_back(c);
  return out;
}

// The enum goes row by row, three to a row: MiddleRight is 5, so 5 % 3 gives 1 across and 5 / 3
// gives 0.5 down.
float LayoutGroup::alignmentOn(int axis) const {
  int a = int(childAlignment);
  return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

float LayoutGroup::startOffset(int axis, float required) const {
  return startOffset(axis, required, at(node().rect().size(), axis));
}

// `required` leaves out the padding. Size 200, padding 10 on each side and 100 required leave 80
// over, so a centred block starts at 10 + 40 = 50. A block that is too big makes the surplus
// negative and moves the start back.
float LayoutGroup::startOffset(int axis, float required, float size) const {
  float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  float surplus = size - (required + pad);
  return (axis == 0 ? padding.left : padding.top) + surplus * alignmentOn(axis);
}

// On an axis the group does not control, the child's current size is both minimum and preferred.
// Either way min never exceeds pref, which the clamp in arrange needs.
void LinearLayout::childSizes(Node& c, int axis, float& min, float& pref, float& flex) const {
  if (!controls(axis)) {
    min = pref = at(c.rect().size(), axis);
    flex = 0;
  } else {
    LayoutSizes s = Layout::sizesOf(c, axis);
    min = s.min;
    pref = std::max(s.min, s.preferred);
    flex = s.flexible;
  }
  if (expands(axis)) flex = std::max(flex, 1.0f);
}

LayoutSizes LinearLayout::layoutSizes(int axis) {
  float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  bool across = vertical_ != (axis == 1);
  LayoutSizes t{pad, pad, 0};
  auto kids = layoutChildren();
  for (Node* c : kids) {
    float mn, pr, fl;
    childSizes(*c, axis, mn, pr, fl);
    if (across) {
      t.min = std::max(t.min, mn + pad);
      t.preferred = std::max(t.preferred, pr + pad);
      t.flexible = std::max(t.flexible, fl);
    } else {
      t.min += mn + spacing;
      t.preferred += pr + spacing;
      t.flexible += fl;
    }
  }
  // The loop adds a gap after each child, one too many: three children of 20 with spacing 5 come
  // to 75, less 5 is 70, plus the padding.
  if (!across && !kids.empty()) {
    t.min -= spacing;
    t.preferred -= spacing;
  }
  t.preferred = std::max(t.preferred, t.min);
  // A group's own node is not flexible unless a layout element says so.
  t.flexible = 0;
  return t;
}

void LinearLayout::arrange(int axis) {
  auto kids = layoutChildren();
  if (reverseArrangement) std::reverse(kids.begin(), kids.end());
  float size = at(node().rect().size(), axis);
  float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  float align = alignmentOn(axis);
  bool across = vertical_ != (axis == 1);

  if (across) {
    float inner = size - pad;
    for (Node* c : kids) {
      float mn, pr, fl;
      childSizes(*c, axis, mn, pr, fl);
      // A flexible child may fill the inner size, others stop at their preferred size, and a
      // child's minimum holds even if it then sticks out. The max with mn keeps the upper bound
      // from falling below the lower.
      float space = std::clamp(inner, mn, fl > 0 ? std::max(size, mn) : pr);
      float start = startOffset(axis, space, size);
      if (controls(axis)) {
        Layout::place(*c, axis, start, space);
      } else {
        float own = at(c->rect().size(), axis);
        Layout::place(*c, axis, start + (space - own) * align);
      }
    }
    return;
  }

  // Along the main axis: sizes go from min towards preferred as room allows, then the
  // surplus is shared by flexibility; with no flexible child the block is aligned instead.
  float totalMin = 0, totalPref = 0, totalFlex = 0;
  std::vector<LayoutSizes> s(kids.size());
  for (size_t i = 0; i < kids.size(); ++i) {
    childSizes(*kids[i], axis, s[i].min, s[i].preferred, s[i].flexible);
    totalMin += s[i].min;
    totalPref += s[i].preferred;
    totalFlex += s[i].flexible;
  }
  float gaps = kids.empty() ? 0 : spacing * float(kids.size() - 1);
  totalMin += gaps + pad;
  totalPref += gaps + pad;

  float pos = axis == 0 ? padding.left : padding.top;
  float flexUnit = 0;
  float surplus = size - totalPref;
  if (surplus > 0) {
    // startOffset counts the padding itself, so it comes out of the total first. With flexible
    // children the surplus goes by weight: 80 over flexibilities 1 and 3 gives a unit of 20, so 20
    // and 60.
    if (totalFlex == 0) pos = startOffset(axis, totalPref - pad, size);
    else flexUnit = surplus / totalFlex;
  }
  // The children share one position between minimum and preferred: totals of 100 and 200 in a size
  // of 150 give 0.5. With too little room it is 0, so they keep their minimum and run past the
  // edge. Equal totals would divide by zero.
  float lerp = totalMin != totalPref ? std::clamp((size - totalMin) / (totalPref - totalMin), 0.0f, 1.0f) : 0.0f;
  for (size_t i = 0; i < kids.size(); ++i) {
    float childSize = s[i].min + (s[i].preferred - s[i].min) * lerp + s[i].flexible * flexUnit;
    if (controls(axis)) {
      Layout::place(*kids[i], axis, pos, childSize);
    } else {
      float own = at(kids[i]->rect().size(), axis);
      Layout::place(*kids[i], axis, pos + (childSize - own) * align);
    }
    pos += childSize + spacing;
  }
}

// ---- grid ----

namespace {

int ceilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }

}  // namespace

LayoutSizes GridLayout::layoutSizes(int axis) {
  int n = int(layoutChildren().size());
  if (axis == 0) {
    int minCols = 1, prefCols = 1;
    if (constraint == Constraint::FixedColumnCount) {
      minCols = prefCols = std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
      minCols = prefCols = std::max(1, ceilDiv(n, std::max(1, constraintCount)));
    } else {
      // Prefers a roughly square grid: 7 children ask for 3 columns, while the minimum stays at 1.
      prefCols = std::max(1, int(std::ceil(std::sqrt(float(n)))));
    }
    float mn = padding.horizontal() + (cellSize.x + spacing.x) * float(minCols) - spacing.x;
    float pr = padding.horizontal() + (cellSize.x + spacing.x) * float(prefCols) - spacing.x;
    return {mn, std::max(mn, pr), 0};
  }
  int rows = 1;
  if (constraint == Constraint::FixedColumnCount) {
    rows = ceilDiv(n, std::max(1, constraintCount));
  } else if (constraint == Constraint::FixedRowCount) {
    rows = std::max(1, constraintCount);
  } else {
    // The width was set in the sweep before. Adding one spacing makes up for the last column
    // having no gap: 320 without padding, cells of 100 and gaps of 10 give 330 / 110 = 3. The
    // 0.001 keeps rounding from losing a column that just fits.
    float width = node().rect().size().x;
    int cols = std::max(1, int(std::floor((width - padding.horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    rows = ceilDiv(n, cols);
  }
  float h = padding.vertical() + (cellSize.y + spacing.y) * float(rows) - spacing.y;
  return {h, h, 0};
}

void GridLayout::cellCounts(int& columns, int& rows) const {
  int n = int(layoutChildren().size());
  Vec2 size = node().rect().size();
  if (constraint == Constraint::FixedColumnCount) {
    columns = std::max(1, constraintCount);
    rows = std::max(1, ceilDiv(n, columns));
  } else if (constraint == Constraint::FixedRowCount) {
    rows = std::max(1, constraintCount);
    columns = std::max(1, ceilDiv(n, rows));
  } else {
    float cx = cellSize.x + spacing.x, cy = cellSize.y + spacing.y;
    columns = cx > 0 ? std::max(1, int(std::floor((size.x - padding.horizontal() + spacing.x + 0.001f) / cx))) : 1;
    rows = cy > 0 ? std::max(1, int(std::floor((size.y - padding.vertical() + spacing.y + 0.001f) / cy))) : 1;
  }
}

void GridLayout::arrange(int axis) {
  auto kids = layoutChildren();
  int n = int(kids.size());
  // The clamps below need an upper bound of at least 1, which an empty grid would not give.
  if (n == 0) return;
  int columns, rows;
  cellCounts(columns, rows);
  int perMain, actualCols, actualRows;
  // perMain is how many cells fill one line before the next begins. The actual counts shrink to
  // the cells in use, so 3 children with room for 4 columns are aligned as a block of 3.
  if (startAxis == Axis::Horizontal) {
    perMain = columns;
    actualCols = std::clamp(columns, 1, n);
    actualRows = std::clamp(rows, 1, ceilDiv(n, perMain));
  } else {
    perMain = rows;
    actualRows = std::clamp(rows, 1, n);
    actualCols = std::clamp(columns, 1, ceilDiv(n, perMain));
  }
  float cell = at(cellSize, axis), gap = at(spacing, axis);
  int count = axis == 0 ? actualCols : actualRows;
  float start = startOffset(axis, float(count) * cell + float(count - 1) * gap);
  bool flip = axis == 0 ? (startCorner == Corner::UpperRight || startCorner == Corner::LowerRight)
                        : (startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight);
  for (int i = 0; i < n; ++i) {
    int col = startAxis == Axis::Horizontal ? i % perMain : i / perMain;
    int row = startAxis == Axis::Horizontal ? i / perMain : i % perMain;
    int idx = axis == 0 ? col : row;
    // Starting from the right or the bottom mirrors the index: of 3 columns, 0 becomes 2.
    if (flip) idx = count - 1 - idx;
    Layout::place(*kids[size_t(i)], axis, start + float(idx) * (cell + gap), cell);
  }
}

}  // namespace plat
