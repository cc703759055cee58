// Both directions against Mono's BinaryFormatter: the peer (peer/*.cs and peer_shared/*.cs) is
// compiled with mcs when the tests run, writes its samples for us to read, and checks the files we write.

#include "sample.h"
#include "shape.h"

#include "save/nrbf/dotnet.h"
#include "save/nrbf/reader.h"
#include "save/nrbf/type_name.h"
#include "save/nrbf/writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;
using namespace nrbf;

namespace {

constexpr const char* kOurLibrary = "hourfall, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

std::string find_program(const char* name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    fs::path p = fs::path(dir.empty() ? "." : dir) / name;
    if (access(p.c_str(), X_OK) == 0) return p.string();
  }
  return {};
}

std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs a command line, returning its exit code and output (stdout and stderr).
int run(const std::string& command, std::string& output) {
  output.clear();
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) output.append(buf, n);
  int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::uint8_t> load(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

void save(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(p, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

struct SampleCase {
  const char* name;
  std::function<Graph()> ours;                       // our graph of the sample
  std::function<std::string(const Graph&)> read_back;  // the dump of a graph mapped back
  std::function<std::string()> expected;             // the dump of the sample itself
};

const std::vector<SampleCase>& samples() {
  static const std::vector<SampleCase> all = {
      {"样本", [] { return to_graph(build_样本(), kOurLibrary); }, [](const Graph& g) { return dump(样本_from(g)); },
       [] { return dump(build_样本()); }},
      {"批量", [] { return to_graph(build_批量(), kOurLibrary); }, [](const Graph& g) { return dump(批量_from(g)); },
       [] { return dump(build_批量()); }},
  };
  return all;
}

ReadOptions sample_options() {
  ReadOptions o;
  o.accept_class = sample_class;
  return o;
}

class Interop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string mcs = find_program("mcs");
    mono_ = find_program("mono");
    if (mcs.empty() || mono_.empty()) {
      skip_ = "mcs or mono is not installed";
      return;
    }
    // Each test process compiles its own peer, so parallel runs never share an output file.
    dir_ = fs::path(HF_PEER_DIR) / ("run-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::string cmd = quote(mcs) + " -nologo -warn:4 -out:" + quote((dir_ / "peer.exe").string());
    for (const char* dir : {"peer", "peer_shared"})
      for (const auto& e : fs::directory_iterator(fs::path(HF_TEST_SOURCE_DIR) / dir))
        if (e.path().extension() == ".cs") cmd += " " + quote(e.path().string());
    std::string out;
    if (run(cmd, out) != 0) compile_error_ = "mcs failed:\n" + out;
  }
  static void TearDownTestSuite() {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  void SetUp() override {
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    ASSERT_TRUE(compile_error_.empty()) << compile_error_;
  }

  static int peer(const std::string& args, std::string& out) {
    return run(quote(mono_) + " " + quote((dir_ / "peer.exe").string()) + " " + args, out);
  }
  static fs::path file(const std::string& name) { return dir_ / name; }

  // The sample as Mono writes it.
  static std::vector<std::uint8_t> mono_bytes(const char* sample) {
    std::string out;
    fs::path p = file(std::string("mono-") + sample + ".bin");
    EXPECT_EQ(peer("write " + quote(sample) + " " + quote(p.string()), out), 0) << out;
    return load(p);
  }
  // Mono's verdict on bytes we wrote: empty when it read them back equal to its own sample.
  static std::string mono_check(const char* sample, const std::vector<std::uint8_t>& bytes) {
    fs::path p = file(std::string("ours-") + sample + ".bin");
    save(p, bytes);
    std::string out;
    int rc = peer("check " + quote(sample) + " " + quote(p.string()), out);
    return rc == 0 ? out : "exit " + std::to_string(rc) + "\n" + out;
  }

  static inline std::string mono_, skip_, compile_error_;
  static inline fs::path dir_;
};

TEST_F(Interop, MonoFilesReadValueByValue) {
  for (const SampleCase& s : samples()) {
    SCOPED_TRACE(s.name);
    Graph g = read(mono_bytes(s.name), sample_options());
    EXPECT_EQ(s.read_back(g), s.expected());
  }
}

TEST_F(Interop, MonoReadsOurFilesValueByValue) {
  for (const SampleCase& s : samples()) {
    SCOPED_TRACE(s.name);
    Graph g = s.ours();
    EXPECT_EQ(mono_check(s.name, write(g)), "");
    EXPECT_EQ(mono_check(s.name, write(g, WriteOptions{.share_equal_strings = false})), "");
  }
}

// Class records, member types, List capacities, hash sizes, comparers, shared empty arrays,
// inline structs: what we write has the shape Mono writes, up to the library name.
TEST_F(Interop, OurLayoutIsMonos) {
  for (const SampleCase& s : samples()) {
    SCOPED_TRACE(s.name);
    Graph mono = read(mono_bytes(s.name), sample_options());
    Graph ours = read(write(s.ours()), sample_options());
    EXPECT_EQ(shape_difference(mono, ours), "");
  }
}

// A graph read from Mono's file and written again by us is still Mono's sample.
TEST_F(Interop, MonoGraphsRewrittenReadInMono) {
  for (const SampleCase& s : samples()) {
    SCOPED_TRACE(s.name);
    Graph g = read(mono_bytes(s.name), sample_options());
    EXPECT_EQ(mono_check(s.name, write(g)), "");
  }
}

TEST_F(Interop, CollectionGrowthMatchesMono) {
  std::string out;
  ASSERT_EQ(peer("sizes 2000", out), 0) << out;
  std::istringstream lines(out);
  int count = 0, capacity = 0, hash = 0, rows = 0;
  while (lines >> count >> capacity >> hash) {
    ++rows;
    EXPECT_EQ(dotnet::list_capacity(std::size_t(count)), capacity) << "list of " << count;
    EXPECT_EQ(dotnet::dictionary_hash_size(std::size_t(count)), hash) << "dictionary of " << count;
  }
  EXPECT_EQ(rows, 2001);
}

TEST_F(Interop, UnlistedClassIsRefused) {
  ReadOptions o;
  ClassFilter only_sample;
  only_sample.allow("样本").allow_collections();
  o.accept_class = only_sample.predicate();
  try {
    read(mono_bytes("样本"), o);
    FAIL() << "read a class that is not accepted";
  } catch (const Error& e) {
    // The first record naming 物品 (here List<物品>) is refused.
    std::string what = e.what();
    EXPECT_NE(what.find("物品"), std::string::npos) << what;
    EXPECT_NE(what.find("is not accepted"), std::string::npos) << what;
  }
}

}  // namespace
