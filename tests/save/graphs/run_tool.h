/*
 * Runs shell commands and handles their files: a caller finds a program, quotes each argument,
 * joins them into one command string, and splits the captured output into lines for comparison.
 */
#pragma once
// Running other programs from the save tests (Mono, mcs, the tools).

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace 工具 {

// An empty PATH entry stands for the current directory. The result is empty when nothing matches.
inline std::string 找程序(const char* 名) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    std::filesystem::path p = std::filesystem::path(dir.empty() ? "." : dir) / 名;
    if (::access(p.c_str(), X_OK) == 0) return p.string();
  }
  return {};
}

// Closes the quotes around an inner quote and reopens them: it's becomes 'it'\''s'.
inline std::string 引号(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Exit code (-1 when it did not exit normally); stdout into 输出, stderr appended when 带错误.
inline int 运行(const std::string& 命令, std::string& 输出, bool 带错误 = true) {
  输出.clear();
  FILE* p = ::popen((命令 + (带错误 ? " 2>&1" : "")).c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  // Reads to end of file before pclose, so a child with much output is not left blocked on a full
  // pipe.
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) 输出.append(buf, n);
  int status = ::pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A final newline adds no empty line: "a\nb\n" gives two entries.
inline std::vector<std::string> 行(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// A file that cannot be opened gives an empty vector.
inline std::vector<uint8_t> 读文件(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

inline void 写文件(const std::filesystem::path& p, const std::vector<uint8_t>& b) {
  std::ofstream f(p, std::ios::binary);
  f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

}  // namespace 工具
