/*
 * Builds the canvas from its template and keeps NodeRefs to it, its layers and the recorded
 * panels. Nodes can be destroyed from outside, so refs are tested before use: a dead canvas or
 * layer leads to a fresh canvas, a dead panel to a dropped entry. A fresh canvas starts with no
 * recorded panels.
 */
#include "core/ui.h"

#include <stdexcept>

#include "core/toolkit.h"

UI::UI() { 建画布(); }

void UI::建画布() {
  auto canvas = 方法::单例().加载<plat::NodePtr>("预制体/画布");
  if (!canvas) throw std::runtime_error("UI: template \"预制体/画布\" not found under the resource folders");
  for (std::size_t i = 0; i < 层级名称.size(); ++i) {
    // A direct child wins; the deep search finds a layer nested further down.
    plat::Node* layer = canvas->find(层级名称[i]);
    if (!layer) layer = canvas->findDeep(层级名称[i]);
    if (!layer) throw std::runtime_error(std::string("UI: template \"预制体/画布\" has no layer \"") + 层级名称[i] + "\"");
    layer->rect().stretch();
    层级_[i] = layer->ref();
  }
  // The canvas covers the screen exactly, whatever the template's root rect says.
  canvas->rect().stretch();
  canvas->setName("画布");
  canvas->dontDestroyOnLoad = true;
  canvas->setParent(nullptr);
  画布_ = canvas->ref();
  面板字典.clear();
}

plat::Node& UI::画布() {
  if (!画布_.alive()) 建画布();
  return *画布_.get();
}

plat::Node& UI::层级(int 索引) {
  if (索引 < 0 || 索引 >= static_cast<int>(层级_.size()))
    throw std::out_of_range("UI: layer index " + std::to_string(索引) + " (0 to 4)");
  // Called for its effect: it may rebuild the canvas and so refresh 层级_ before the read below.
  画布();
  plat::Node* layer = 层级_[static_cast<std::size_t>(索引)].get();
  if (!layer) {
    // Someone destroyed a layer but not the canvas: start over with a fresh canvas.
    画布_.get()->destroy();
    建画布();
    layer = 层级_[static_cast<std::size_t>(索引)].get();
  }
  return *layer;
}

面板* UI::查找(const std::string& 名称) {
  auto it = 面板字典.find(名称);
  if (it == 面板字典.end()) return nullptr;
  plat::Node* n = it->second.get();
  if (!n) {
    // The panel went without 关闭; its entry is dropped here.
    面板字典.erase(it);
    return nullptr;
  }
  return n->get<面板>();
}

void UI::记录(const std::string& 名称, 面板& p) {
  p.node().setName(名称);
  // The panel recorded first stays and the newcomer goes.
  if (查找(名称) != nullptr) {
    p.node().destroy();
    throw std::logic_error("UI: panel \"" + 名称 + "\" was opened twice while its template was loading");
  }
  面板字典[名称] = p.node().ref();
}

void UI::关闭(const std::string& 名称) {
  auto it = 面板字典.find(名称);
  if (it == 面板字典.end()) return;
  if (plat::Node* n = it->second.get()) n->destroy();
  面板字典.erase(it);
}

void UI::关闭所有() {
  for (auto& [name, ref] : 面板字典)
    if (plat::Node* n = ref.get()) n->destroy();
  面板字典.clear();
}

std::size_t UI::打开数量() const {
  std::size_t n = 0;
  // Entries of destroyed panels may linger until 查找 meets them, so only live refs count.
  for (auto& [name, ref] : 面板字典) n += ref.alive();
  return n;
}
