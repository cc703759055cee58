#pragma once
// Each generator lists what it wrote in <out>/.generated/<name>.txt; files of the previous
// list that it no longer writes (an item taken out of the table) are removed.

#include <filesystem>
#include <string>
#include <vector>

namespace gen {

void replaceManifest(const std::filesystem::path& out, const std::string& name, const std::vector<std::string>& files);

}  // namespace gen
