#include "platform/render/render.h"

#include "platform/ui/fade_group.h"
#include "platform/ui/graphic.h"
#include "platform/render/graphics.h"
#include "platform/ui/mask.h"
#include "platform/ui/selectable.h"

namespace plat {
namespace {

void drawNode(Node& n, DrawContext ctx) {
  if (!n.activeSelf() || n.isGone()) return;
  for (auto* g : n.getAll<FadeGroup>()) ctx.alpha = g->ignoreParentGroups ? g->alpha : ctx.alpha * g->alpha;
  if (ctx.alpha <= 0) return;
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
  Mask* mask = n.get<Mask>();
  if (!mask || mask->showMaskGraphic)
    turned([&] {
      for (auto* gr : n.getAll<Graphic>()) gr->draw(ctx, canvas);
    });
  // Clips stay upright: a turned mask clips to its bounding box.
  if (mask) g.pushClip(ctx.toCanvas(at.bounds));
  for (auto& c : n.children()) drawNode(*c, ctx);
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
