#include "platform/render/render.h"

#include "platform/ui/fade_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/device/graphics.h"
#include "platform/ui/mask.h"
#include "platform/ui/selectable.h"

#include <vector>

namespace plat {
namespace {

// A screen hides what was drawn before it when it is an opaque plain block over the whole
// canvas, upright, not faded and not clipped: the main screen over the front page, a battle
// over the main screen. What it hides is neither drawn nor walked.
bool coversCanvas(const Node& n, Vec2 canvas) {
  if (!n.activeSelf() || n.isGone()) return false;
  const unsigned kinds = n.kinds();
  if (!(kinds & kGraphicKind) || (kinds & (kFadeGroupKind | kMaskKind))) return false;
  const Image* img = n.get<Image>();
  if (!img || !img->sprite.empty() || img->cornerRadius > 0 || img->drawColor(1).a < 1) return false;
  const RectTransform::Placement at = n.rect().placement();
  const Rect& r = at.bounds;
  constexpr float e = 0.5f;  // stretched rects meet the canvas edge up to rounding
  return at.rotation == 0 && r.x <= e && r.y <= e && r.xMax() >= canvas.x - e && r.yMax() >= canvas.y - e;
}

// The chain from `n` down to the last node (in drawing order) that covers the canvas, searched
// a few levels deep (screens hang under the canvas's layers); empty when none does.
bool findCover(Node& n, Vec2 canvas, int depth, std::vector<Node*>& chain) {
  if (!n.activeSelf() || n.isGone() || (n.kinds() & (kFadeGroupKind | kMaskKind))) return false;
  for (int i = n.childCount() - 1; i >= 0; --i) {
    Node& c = *n.child(i);
    chain.push_back(&c);
    if (depth > 0 && findCover(c, canvas, depth - 1, chain)) return true;
    if (coversCanvas(c, canvas)) return true;
    chain.pop_back();
  }
  return false;
}

// The component kinds say which lookups a node needs at all; most nodes carry one graphic and
// nothing else. A graphic that cannot show inside the current clip (off the canvas, or scrolled
// out of a list's mask) is skipped; its children are still visited, since they may lie elsewhere.
// `up` is the parent's frame: each node's place comes from it in one step, instead of a walk
// up to the root for every node drawn.
void drawNode(Node& n, DrawContext ctx, const RectTransform::Frame* up, const std::vector<Node*>* cover = nullptr,
              std::size_t level = 0);

void drawNode(Node& n, DrawContext ctx, const RectTransform::Frame* up, const std::vector<Node*>* cover,
              std::size_t level) {
  if (!n.activeSelf() || n.isGone()) return;
  const unsigned kinds = n.kinds();
  if (kinds & kFadeGroupKind)
    for (auto* g : n.getAll<FadeGroup>()) ctx.alpha = g->ignoreParentGroups ? g->alpha : ctx.alpha * g->alpha;
  if (ctx.alpha <= 0) return;
  if (kinds & kSelectableKind)  // only selectables carry the kind, so no cast through the type tree
    n.forEachComponent([](Component& c) {
      if (c.kindBits() & kSelectableKind) static_cast<Selectable&>(c).applyTint();
    });

  // Graphics draw the upright rect; the renderer turns it around the pivot.
  const RectTransform::Frame frame = n.rect().frameUnder(up);
  const RectTransform::Placement at = n.rect().placementOf(frame);
  const float turn = at.rotation;
  Rect canvas = ctx.toCanvas(at.upright);
  Graphics& g = *ctx.graphics;
  auto turned = [&](auto&& draw) {
    if (turn == 0) return draw();
    g.setRotation(turn, ctx.toCanvas(at.pivot));
    draw();
    g.setRotation(0);
  };
  Mask* mask = (kinds & kMaskKind) ? n.get<Mask>() : nullptr;
  // Above the covering screen, this node's own graphics lie under it.
  const bool hidden = cover && level < cover->size();
  if (!hidden && (kinds & kGraphicKind) && (!mask || mask->showMaskGraphic)) {
    const Rect clip = g.clip();
    turned([&] {
      n.forEachComponent([&](Component& c) {
        if (!(c.kindBits() & kGraphicKind)) return;
        auto& gr = static_cast<Graphic&>(c);
        if (turn == 0 && gr.outside(canvas, clip)) return;
        gr.draw(ctx, canvas);
      });
    });
  }
  // Clips stay upright: a turned mask clips to its bounding box.
  if (mask) g.pushClip(ctx.toCanvas(at.bounds));
  // Drawing never adds or removes nodes, so the children are walked in place; on the way down
  // to the covering screen, the children before it are skipped whole.
  int first = 0;
  if (hidden)
    for (int i = 0, k = n.childCount(); i < k; ++i)
      if (n.child(i) == (*cover)[level]) first = i;
  for (int i = first, k = n.childCount(); i < k; ++i) {
    Node& c = *n.child(i);
    if (hidden && i == first) drawNode(c, ctx, &frame, cover, level + 1);
    else drawNode(c, ctx, &frame);
  }
  if (kinds & kOverlayKind)
    turned([&] {
      for (Component* c : n.components())
        if (auto* o = dynamic_cast<Overlay*>(c)) o->drawOverlay(ctx, canvas);
    });
  if (mask) g.popClip();
}

}  // namespace

void Renderer::draw(Node& root, Graphics& g) {
  DrawContext ctx;
  ctx.graphics = &g;
  ctx.canvasHeight = Scene::current().canvasSize().y;
  std::vector<Node*> cover;
  findCover(root, Scene::current().canvasSize(), 3, cover);
  // A subtree starts from its parent's place, found once.
  const Node* p = root.rawParent();
  const RectTransform::Frame above = p ? p->rect().frame() : RectTransform::Frame{};
  drawNode(root, ctx, p ? &above : nullptr, cover.empty() ? nullptr : &cover);
}

}  // namespace plat
