#pragma once
// The persistent data directory and the few file operations the game needs.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// Outcome of a file operation; `error` says what failed and where.
struct FileResult {
  bool ok = true;
  std::string error;
  explicit operator bool() const { return ok; }
};

class Files {
 public:
  // $XDG_DATA_HOME/hourfall, else ~/.local/share/hourfall, unless setDataDir chose another
  // (the --data-dir option). Created on first use.
  static std::filesystem::path dataDir();
  static void setDataDir(std::filesystem::path dir);
  static std::filesystem::path inDataDir(std::string_view utf8Name);

  static bool exists(const std::filesystem::path& p);
  static FileResult remove(const std::filesystem::path& p);            // missing file is fine
  static FileResult move(const std::filesystem::path& from, const std::filesystem::path& to);  // replaces `to`
  static std::optional<std::string> readAll(const std::filesystem::path& p);
  static FileResult createDirectories(const std::filesystem::path& dir);

  // Holds the data directory for this process: an exclusive lock on "<dir>/.lock", gone with
  // the process however it ends. Fails, naming the holder's pid when it can, while another
  // process holds it; two games on one folder would write over each other's saves.
  static FileResult lockDataDir();

  // Writes a sibling temporary file, fsyncs it, renames it over `p` and fsyncs the
  // directory: afterwards `p` holds either the old bytes or all of the new ones.
  static FileResult writeAtomic(const std::filesystem::path& p, std::string_view bytes);

  // The same write in steps, for a big file written a part at a time between frames: begin
  // makes the sibling, write appends to it, commit syncs it and renames it over the target.
  // Dropped (or abort) before commit, the sibling goes and the target is as it was.
  class AtomicWriter {
   public:
    AtomicWriter() = default;
    ~AtomicWriter() { abort(); }
    AtomicWriter(const AtomicWriter&) = delete;
    AtomicWriter& operator=(const AtomicWriter&) = delete;
    // `size`, when known, is given to the file at once: an in-memory file system (the
    // browser's) then never grows and copies it on the way.
    FileResult begin(const std::filesystem::path& p, std::size_t size = 0);
    FileResult write(std::string_view bytes);
    FileResult commit();
    void abort();
    bool isOpen() const { return fd_ >= 0; }

   private:
    int fd_ = -1;
    std::filesystem::path path_, tmp_;
  };

  // Tests make one step of the next atomic writes fail, to show the old file survives. Full
  // fails the write as a full disk does (ENOSPC).
  enum class Step { None, Write, Sync, Rename, Full };
  static void failStepForTest(Step step);
};

}  // namespace plat
