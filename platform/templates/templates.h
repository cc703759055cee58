#pragma once
// Panel templates: XML files under resources/预制体/ (schema in resources/预制体/README.md).
// "预制体/主页/主城页面" is 预制体/主页/主城页面.xml under the resource roots. Every load builds
// a fresh, detached tree; the parsed file is cached. Faults throw TemplateError with
// "file:line: what is wrong".

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "platform/scene/node.h"

namespace plat {

class TemplateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace tpl {
struct Doc;
struct StyleSheet;
}  // namespace tpl

class Templates {
 public:
  static Templates& instance();

  // A fresh instance of the template at `path`; throws TemplateError when it is missing or
  // faulty. A path that does not start with "预制体/" is also looked up under it ("画布").
  NodePtr instantiate(const std::string& path);
  bool exists(const std::string& path) const;
  // Reads and checks the file in the background; `done` runs in the next frame's task phase,
  // on the main thread, with the new instance, or with nullptr when the template is missing or
  // faulty (the fault is logged).
  void loadAsync(const std::string& path, std::function<void(NodePtr)> done);
  // Parses and checks without building (tools and tests).
  void check(const std::string& path);

  // Behaviours a template may attach with <behaviour type="名称"/>.
  void registerBehaviour(const std::string& type, std::function<void(Node&)> attach);
  bool hasBehaviour(const std::string& type) const;

  // Forgets parsed templates and the style sheet (files changed, tests).
  void clearCache();

 private:
  Templates() = default;
  std::shared_ptr<const tpl::Doc> load(const std::string& path);
  std::shared_ptr<const tpl::StyleSheet> styles();
  NodePtr build(const tpl::Doc& doc, int depth);

  mutable std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const tpl::Doc>> cache_;
  std::shared_ptr<const tpl::StyleSheet> styles_;
  std::unordered_map<std::string, std::function<void(Node&)>> behaviours_;
  friend struct TemplateAccess;
};

}  // namespace plat
