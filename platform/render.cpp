/*
 * Draws a node tree depth first, each node's graphics before its children and its overlays after
 * them. The context is passed by value, so a fade reaches descendants but not siblings. A mask
 * clips children and overlays, but not its own node's graphics.
 */
#include "platform/render.h"

#include "platform/fade_group.h"
#include "platform/graphic.h"
#include "platform/graphics.h"
#include "platform/mask.h"
#include "platform/selectable.h"

namespace plat {
namespace {

void drawNode(Node& n, DrawContext ctx) {
  if (!n.activeSelf() || n.isGone()) return;
  for (auto* g : n.getAll<FadeGroup>()) ctx.alpha = g->ignoreParentGroups ? g->alpha : ctx.alpha * g->alpha;
  // Leaving here skips the whole subtree, before a clip is pushed that would need popping.
  if (ctx.alpha <= 0) return;
  for (auto* s : n.getAll<Selectable>()) s->applyTint();

  Rect canvas = ctx.toCanvas(n.rect().worldRect());
  Mask* mask = n.get<Mask>();
  if (!mask || mask->showMaskGraphic)
    for (auto* g : n.getAll<Graphic>()) g->draw(ctx, canvas);
  if (mask) ctx.graphics->pushClip(canvas);
  for (auto& c : n.children()) drawNode(*c, ctx);
  for (Component* c : n.components())
    if (auto* o = dynamic_cast<Overlay*>(c)) o->drawOverlay(ctx, canvas);
  if (mask) ctx.graphics->popClip();
}

}  // namespace

void Renderer::draw(Node& root, Graphics& g) {
  DrawContext ctx;
  ctx.graphics = &g;
  ctx.canvasHeight = Scene::current().canvasSize().y;
  drawNode(root, ctx);
}

}  // namespace plat
