#include "platform/render/render.h"

#include "platform/ui/fade_group.h"
#include "platform/ui/graphic.h"
#include "platform/device/graphics.h"
#include "platform/ui/mask.h"
#include "platform/ui/selectable.h"

namespace plat {
namespace {

// The component kinds say which lookups a node needs at all; most nodes carry one graphic and
// nothing else. A graphic that cannot show inside the current clip (off the canvas, or scrolled
// out of a list's mask) is skipped; its children are still visited, since they may lie elsewhere.
void drawNode(Node& n, DrawContext ctx) {
  if (!n.activeSelf() || n.isGone()) return;
  const unsigned kinds = n.kinds();
  if (kinds & kFadeGroupKind)
    for (auto* g : n.getAll<FadeGroup>()) ctx.alpha = g->ignoreParentGroups ? g->alpha : ctx.alpha * g->alpha;
  if (ctx.alpha <= 0) return;
  if (kinds & kSelectableKind)
    for (auto* s : n.getAll<Selectable>()) s->applyTint();

  // Graphics draw the upright rect; the renderer turns it around the pivot.
  const RectTransform::Placement at = n.rect().placement();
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
  if ((kinds & kGraphicKind) && (!mask || mask->showMaskGraphic)) {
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
  // Drawing never adds or removes nodes, so the children are walked in place.
  for (int i = 0, k = n.childCount(); i < k; ++i) drawNode(*n.child(i), ctx);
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
  drawNode(root, ctx);
}

}  // namespace plat
