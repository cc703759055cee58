#pragma once
// Finds every resource path the game's code and templates can ask for.
//
// C++ sources: string literals whose first folder is a resource kind ("图片/...",
// "预制体/...", "XML/...", "...音效/...", "游戏配乐/...") are paths. A literal with a
// placeholder ("远程武器音效/{0}") or one that is only the start of a path built in code
// needs a declaration of what it expands to, in a comment on its line or just above:
//
//   // resource: 远程武器音效/{道具.索引 类别=武器 索引>401}
//   // resource: 僵尸挨打音效/僵尸受攻击{1..7}
//   // resource: 图片/卡牌/{尸潮|尸潮boss}
//
// Placeholders: {a..b} integers, {x|y|z} alternatives, {表.列 条件...} a column of a data
// table under XML/ with conditions 列=值, 列!=值, 列>n, 列>=n, 列<n, 列<=n. Rows are the
// elements with attributes under the root, or under a category element (whose name is
// then the row's "类别"). Templates: attribute values that are resource paths; their
// comments may declare patterns the same way.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rscan {

struct Origin {
  std::string file;
  int line = 0;
  std::string what() const { return file + ":" + std::to_string(line); }
};

struct Literal {
  std::string text;
  Origin at;
};

struct Declaration {
  std::string pattern;
  Origin at;
};

struct SourceScan {
  std::vector<Literal> literals;         // resource-path literals only
  std::vector<Declaration> declarations;
};

// Lexes C++ text: literals (plain, prefixed, raw, adjacent ones joined) and comments.
void scanSource(std::string_view text, const std::string& file, SourceScan& out);
// Attribute values of an XML template that are resource paths, and "resource:" declarations
// in its comments.
void scanTemplate(std::string_view text, const std::string& file, SourceScan& out);

// The extensions the game tries for a path of this kind, or nothing if it is no resource path.
std::optional<std::vector<std::string>> extensionsFor(std::string_view path);

// Rows of the data tables, read from the first root holding "XML/<name>.xml".
class Tables {
 public:
  explicit Tables(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}
  // Throws naming the file when a table is missing or unreadable.
  const std::vector<std::map<std::string, std::string>>& rows(const std::string& table);

 private:
  std::vector<std::filesystem::path> roots_;
  std::map<std::string, std::vector<std::map<std::string, std::string>>> cache_;
};

// Every path a pattern stands for. Throws std::invalid_argument on a malformed pattern.
std::vector<std::string> expand(const std::string& pattern, Tables& tables);

struct Request {
  std::string path;
  Origin at;
};

struct Plan {
  std::vector<Request> requests;
  std::vector<std::string> problems;  // undeclared formats, bad declarations
};

// Literals covered by a declaration are replaced by the declaration's expansion.
Plan plan(const SourceScan& scan, Tables& tables);

}  // namespace rscan
