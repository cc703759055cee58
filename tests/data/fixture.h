#pragma once
// A resource root in a temporary folder holding a small but complete set of the nine tables.
// Tests change one table at a time to show one fault.

#include <filesystem>
#include <map>
#include <string>

struct 表格夹具 {
  表格夹具();
  ~表格夹具();
  表格夹具(const 表格夹具&) = delete;
  表格夹具& operator=(const 表格夹具&) = delete;

  // Writes every table of 表 to XML/<name>.xml (replacing what was there).
  void 写出() const;
  void 删除(const std::string& 名) const;

  std::filesystem::path 根;
  // File name (without ".xml") -> text. Starts as a set the content check accepts.
  std::map<std::string, std::string> 表;
};

// The complete set, one text per table.
std::map<std::string, std::string> 完整表格();
