/*
 * Deletes the files a generator listed last time but no longer writes, then stores the new list
 * for the next run.
 */
#include "manifest.h"

#include <fstream>
#include <set>
#include <stdexcept>

#include "item_table.h"

namespace gen {

void replaceManifest(const std::filesystem::path& out, const std::string& name, const std::vector<std::string>& files) {
  auto list = out / ".generated" / (name + ".txt");
  std::set<std::string> now(files.begin(), files.end());
  std::ifstream old(list, std::ios::binary);
  for (std::string line; std::getline(old, line);) {
    // Only plain relative paths from our own list are ever removed.
    if (line.empty() || now.count(line) || line.find("..") != std::string::npos || line.front() == '/') continue;
    // A failed removal lands in ec instead of throwing, so the new list still gets written.
    std::error_code ec;
    std::filesystem::remove(out / fromUtf8(line), ec);
  }
  // The old list has to be read in full by now, because opening the same path with trunc empties
  // it.
  old.close();
  std::filesystem::create_directories(list.parent_path());
  std::ofstream w(list, std::ios::binary | std::ios::trunc);
  for (const auto& f : now) w << f << '\n';
  if (!w) throw std::runtime_error("cannot write " + utf8(list));
}

}  // namespace gen
