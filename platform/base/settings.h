#pragma once
// Stored settings: int, float and string values by UTF-8 key, kept in one text file.
//
// File format (UTF-8, one entry per line, sorted by key):
//   hourfall-settings 1
//   <type>\t<key>\t<value>
// <type> is i (int), f (float) or s (string). In keys and string values a backslash, tab,
// newline and carriage return are written as \\, \t, \n and \r. Floats use the shortest text
// that reads back to the same value. Any other content makes the file damaged: it is moved
// aside to "<file>.damaged" (nothing is lost), the settings start from defaults and a
// warning goes through Log.

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace plat {

class SettingsStore {
 public:
  using Value = std::variant<int, float, std::string>;

  explicit SettingsStore(std::filesystem::path file);

  bool has(std::string_view key) const;
  // A missing key, or one holding another type, gives `def`; getFloat also reads ints.
  int getInt(std::string_view key, int def = 0) const;
  float getFloat(std::string_view key, float def = 0) const;
  std::string getString(std::string_view key, std::string def = {}) const;

  // Keys and string values must be valid UTF-8 (std::invalid_argument otherwise).
  // With auto-save on (the default) a change is written at once.
  void setInt(std::string_view key, int v);
  void setFloat(std::string_view key, float v);
  void setString(std::string_view key, std::string v);
  void remove(std::string_view key);
  void clear();

  bool save();  // false (and a warning) when the file could not be written; values stay
  void reload();
  void openFile(std::filesystem::path file);  // switches to another file and loads it
  void setAutoSave(bool on);
  const std::filesystem::path& file() const { return file_; }

  // The text form described above; parse returns nothing for damaged text.
  static std::string serialize(const std::map<std::string, Value, std::less<>>& values);
  static std::optional<std::map<std::string, Value, std::less<>>> parse(std::string_view text,
                                                                         std::string* why = nullptr);

 private:
  void put(std::string_view key, Value v);
  bool saveLocked();

  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::map<std::string, Value, std::less<>> values_;
  bool autoSave_ = true;
  bool dirty_ = false;
};

// The game's one store: "settings.txt" in the data directory, opened on first use (set the
// data directory before that), or the file given to open().
class Settings {
 public:
  static SettingsStore& store();
  static void open(std::filesystem::path file);

  static bool has(std::string_view key) { return store().has(key); }
  static int getInt(std::string_view key, int def = 0) { return store().getInt(key, def); }
  static float getFloat(std::string_view key, float def = 0) { return store().getFloat(key, def); }
  static std::string getString(std::string_view key, std::string def = {}) {
    return store().getString(key, std::move(def));
  }
  static void setInt(std::string_view key, int v) { store().setInt(key, v); }
  static void setFloat(std::string_view key, float v) { store().setFloat(key, v); }
  static void setString(std::string_view key, std::string v) { store().setString(key, std::move(v)); }
  static void remove(std::string_view key) { store().remove(key); }
  static bool save() { return store().save(); }
};

}  // namespace plat
