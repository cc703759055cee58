/*
 * Keeps typed settings in a sorted map and mirrors them to a text file. Setters go through put(),
 * which marks the store dirty and, with auto-save on, has saveLocked() rewrite the whole file.
 * Loading runs the other way, from reload() through parse(), and takes either the whole file or
 * nothing. The mutex is not recursive: methods that lock it may call saveLocked(), which expects
 * it held, but not one another. The global store at the end is created on first use and then kept.
 */
#include "platform/base/settings.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/utf8.h"

namespace plat {
namespace {

// Compared as a whole line, so a file with any other version number counts as damaged.
constexpr std::string_view kHeader = "hourfall-settings 1";

// Leaves no raw tab or line break in the text, so an entry stays on one line with exactly two
// tabs. The backslash is escaped too, or a typed backslash followed by "t" would come back as a
// tab.
std::string escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::optional<std::string> unescape(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    // Steps onto the letter after the backslash; a backslash at the very end has none and makes
    // the text bad.
    if (++i == s.size()) return std::nullopt;
    switch (s[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return std::nullopt;
    }
  }
  // Checked on the finished text, so loaded keys and strings obey the same rule the setters
  // enforce.
  if (!utf8::isValid(out)) return std::nullopt;
  return out;
}

// The whole text must be one number in range: "12", but not "12x", "+12", " 12" or nothing.
// from_chars ignores the locale, so a float always uses a point.
template <class T>
std::optional<T> number(std::string_view s) {
  T v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::vector<std::string_view> splitTabs(std::string_view line) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // Runs one step past the end to push the last part. "s", a tab, "name" and a final tab give
  // three parts, the last empty, which is how an empty string value loads.
  for (size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == '\t') {
      parts.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

std::optional<SettingsStore::Value> parseValue(std::string_view type, std::string_view text) {
  if (type == "i") {
    if (auto v = number<int>(text)) return SettingsStore::Value(*v);
  } else if (type == "f") {
    if (auto v = number<float>(text)) return SettingsStore::Value(*v);
  } else if (type == "s") {
    if (auto v = unescape(text)) return SettingsStore::Value(std::move(*v));
  }
  return std::nullopt;
}

// parse() rejects a whole file over one such key, so it must never get into the map.
void checkKey(std::string_view key) {
  if (key.empty()) throw std::invalid_argument("settings key is empty");
  if (!utf8::isValid(key)) throw std::invalid_argument("settings key is not valid UTF-8: " + escape(key));
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) { reload(); }

std::string SettingsStore::serialize(const std::map<std::string, Value, std::less<>>& values) {
  std::string out(kHeader);
  out += '\n';
  for (const auto& [key, value] : values) {
    // Ample for any int or shortest float, which is why the result of to_chars is not checked.
    char buf[64];
    if (const int* i = std::get_if<int>(&value)) {
      auto r = std::to_chars(buf, buf + sizeof buf, *i);
      out += "i\t" + escape(key) + "\t" + std::string(buf, r.ptr) + "\n";
    } else if (const float* f = std::get_if<float>(&value)) {
      auto r = std::to_chars(buf, buf + sizeof buf, *f);
      out += "f\t" + escape(key) + "\t" + std::string(buf, r.ptr) + "\n";
    } else {
      out += "s\t" + escape(key) + "\t" + escape(std::get<std::string>(value)) + "\n";
    }
  }
  return out;
}

// One bad line rejects the whole text. `why` is written only on failure and names the line,
// counted from 1 with blank lines included.
std::optional<std::map<std::string, SettingsStore::Value, std::less<>>> SettingsStore::parse(std::string_view text,
                                                                                             std::string* why) {
  auto bad = [&](size_t line, std::string what) -> std::optional<std::map<std::string, Value, std::less<>>> {
    if (why) *why = "line " + std::to_string(line) + ": " + what;
    return std::nullopt;
  };
  std::map<std::string, Value, std::less<>> values;
  size_t lineNo = 0, pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? text.size() - pos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() : nl + 1;
    ++lineNo;
    // Accepts files saved with CRLF line ends. A carriage return belonging to a value is stored
    // escaped, so none is lost here.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lineNo == 1) {
      if (line != kHeader) return bad(1, "not a settings file (expected \"" + std::string(kHeader) + "\")");
      continue;
    }
    if (line.empty()) continue;
    auto parts = splitTabs(line);
    if (parts.size() != 3) return bad(lineNo, "expected type, key and value separated by tabs");
    auto key = unescape(parts[1]);
    if (!key || key->empty()) return bad(lineNo, "bad key");
    auto value = parseValue(parts[0], parts[2]);
    if (!value) return bad(lineNo, "bad value for key \"" + *key + "\"");
    // When a key appears twice, the later line wins.
    values[*key] = std::move(*value);
  }
  if (lineNo == 0) return bad(1, "file is empty");
  return values;
}

// Drops whatever is in memory, unsaved changes included. A missing file is normal and gives an
// empty store without writing anything.
void SettingsStore::reload() {
  std::lock_guard lock(mutex_);
  values_.clear();
  dirty_ = false;
  if (!Files::exists(file_)) return;
  auto text = Files::readAll(file_);
  // Stands when the file could not be read; a failed parse() replaces it with its own reason.
  std::string why = "cannot read the file";
  if (text) {
    if (auto parsed = parse(*text, &why)) {
      values_ = std::move(*parsed);
      return;
    }
  }
  auto aside = file_;
  aside += ".damaged";
  auto moved = Files::move(file_, aside);
  Log::warn("settings file " + file_.string() + " is damaged (" + why + "); starting from defaults" +
            (moved ? ", the old file is kept as " + aside.string() : ", and it could not be moved aside: " + moved.error));
  // Without this saveLocked() would return at once. It puts a file holding just the header in
  // place, even with auto-save off.
  dirty_ = true;
  saveLocked();
}

// The inner block releases the mutex before reload() takes it again, which would otherwise
// deadlock. Unsaved changes are not written to the old file, so call save() first to keep them.
void SettingsStore::openFile(std::filesystem::path file) {
  {
    std::lock_guard lock(mutex_);
    file_ = std::move(file);
  }
  reload();
}

bool SettingsStore::has(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

int SettingsStore::getInt(std::string_view key, int def) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  // A stored float is not rounded to an int; the caller gets `def`.
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : def;
}

float SettingsStore::getFloat(std::string_view key, float def) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (const float* f = std::get_if<float>(&it->second)) return *f;
  // Ints beyond 2^24 may be rounded: 16777217 reads as 16777216.
  if (const int* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
  return def;
}

std::string SettingsStore::getString(std::string_view key, std::string def) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const std::string* s = std::get_if<std::string>(&it->second);
  return s ? *s : def;
}

void SettingsStore::put(std::string_view key, Value v) {
  checkKey(key);
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  // Setting an equal value writes nothing. The type counts too: int 1 over float 1 is a change. So
  // is NaN over NaN, since NaN never equals itself.
  if (it != values_.end() && it->second == v) return;
  if (it == values_.end())
    values_.emplace(std::string(key), std::move(v));
  else
    it->second = std::move(v);
  dirty_ = true;
  if (autoSave_) saveLocked();
}

void SettingsStore::setInt(std::string_view key, int v) { put(key, v); }
void SettingsStore::setFloat(std::string_view key, float v) { put(key, v); }

void SettingsStore::setString(std::string_view key, std::string v) {
  // unescape() refuses bad UTF-8, so one such value on disk would make the whole file count as
  // damaged at the next load.
  if (!utf8::isValid(v)) throw std::invalid_argument("settings value for \"" + escape(key) + "\" is not valid UTF-8");
  put(key, std::move(v));
}

void SettingsStore::remove(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
  if (autoSave_) saveLocked();
}

void SettingsStore::clear() {
  std::lock_guard lock(mutex_);
  values_.clear();
  dirty_ = true;
  if (autoSave_) saveLocked();
}

bool SettingsStore::save() {
  std::lock_guard lock(mutex_);
  // Forces a write even when nothing changed, for instance to bring back a file deleted meanwhile.
  dirty_ = true;
  return saveLocked();
}

// Call with mutex_ held. After a failed write dirty_ stays set and the values stay in memory, so
// the next save tries again.
bool SettingsStore::saveLocked() {
  if (!dirty_) return true;
  auto r = Files::writeAtomic(file_, serialize(values_));
  if (!r) {
    Log::warn("settings not saved: " + r.error);
    return false;
  }
  dirty_ = false;
  return true;
}

void SettingsStore::setAutoSave(bool on) {
  std::lock_guard lock(mutex_);
  autoSave_ = on;
  // Writes what piled up while auto-save was off.
  if (on) saveLocked();
}

namespace {
// Guards only the creation of the store and the pointer to it; the contents have the store's own
// mutex.
std::mutex globalMutex;
std::unique_ptr<SettingsStore> globalStore;
}  // namespace

SettingsStore& Settings::store() {
  std::lock_guard lock(globalMutex);
  if (!globalStore) globalStore = std::make_unique<SettingsStore>(Files::inDataDir("settings.txt"));
  return *globalStore;
}

// An existing store switches files in place rather than being replaced, so references handed out
// by store() stay valid. The lock is released first, so store() need not wait for the file work.
void Settings::open(std::filesystem::path file) {
  std::unique_lock lock(globalMutex);
  if (!globalStore) {
    globalStore = std::make_unique<SettingsStore>(std::move(file));
    return;
  }
  SettingsStore& s = *globalStore;
  lock.unlock();
  s.openFile(std::move(file));
}

}  // namespace plat
