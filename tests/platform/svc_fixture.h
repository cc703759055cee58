/*
 * Gives each test a directory of its own that goes away with the object, writes and reads files in
 * it, and collects what is logged meanwhile. Both structs work by lifetime, so declaring one
 * starts it and leaving the scope ends it.
 */
#pragma once
// Shared helpers of the platform service tests: a scratch directory and a log recorder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/log.h"

namespace svc {

struct ScratchDir {
  std::filesystem::path path;
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hf-svc-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable string.
    char* made = mkdtemp(tmpl.data());
    if (!made) throw std::runtime_error("mkdtemp failed");
    path = made;
  }
  ~ScratchDir() {
    // With an error code remove_all does not throw on a file system error, which matters in a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path operator/(const std::string& rel) const {
    // Going through u8string marks the bytes as UTF-8, whatever the locale.
    return path / std::filesystem::path(std::u8string(rel.begin(), rel.end()));
  }
};

inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct LogLine {
  plat::LogKind kind;
  std::string msg, trace;
};

// Records every log line while alive; the console stays quiet below errors.
struct LogRecorder {
  std::vector<LogLine> lines;
  int id;
  LogRecorder() {
    // The hook holds this address, so the recorder must not be moved.
    id = plat::Log::addHook([this](plat::LogKind k, const std::string& m, const std::string& t) {
      lines.push_back({k, m, t});
    });
  }
  ~LogRecorder() { plat::Log::removeHook(id); }
  int count(plat::LogKind k, const std::string& part = {}) const {
    int n = 0;
    // An empty part matches every message.
    for (auto& l : lines) n += l.kind == k && l.msg.find(part) != std::string::npos;
    return n;
  }
};

}  // namespace svc
