// hourfall-sim as a user runs it: a long life ends, and the same seed prints the same line.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>

namespace {

struct 结果 {
  int 退出码 = -1;
  std::string 输出;
};

结果 运行(const std::string& 参数) {
  const std::string 命令 = std::string(HF_SIM_EXE) + " " + 参数 + " 2>&1";
  结果 r;
  FILE* f = popen(命令.c_str(), "r");
  if (!f) return r;
  std::array<char, 4096> buf{};
  while (fgets(buf.data(), buf.size(), f)) r.输出 += buf.data();
  const int status = pclose(f);
  r.退出码 = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(模拟器, 长期生存可重放) {
  const auto a = 运行("--seed 1 --hours 2000");
  ASSERT_EQ(a.退出码, 0) << a.输出;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(a.输出, m, std::regex(R"(hours=(\d+) .*locations=(\d+) .*survivors=(\d+))"))) << a.输出;
  EXPECT_GE(std::stoi(m[1]), 2000);
  const auto b = 运行("--seed 1 --hours 2000");
  EXPECT_EQ(a.输出, b.输出);
  const auto c = 运行("--seed 2 --hours 2000");
  EXPECT_NE(a.输出, c.输出);
}

// Seed 2's last step passes hour 5000, so the run is taken back to the step before and rests
// the hours left: the file is the same each time, and so is the line.
TEST(模拟器, 末步越界的存档可重放) {
  const std::string 文件 = ::testing::TempDir() + "hourfall-sim-soak-" + std::to_string(::getpid());
  const auto 读 = [](const std::string& f) {
    std::string s;
    if (FILE* h = std::fopen(f.c_str(), "rb")) {
      std::array<char, 65536> b{};
      for (std::size_t n; (n = std::fread(b.data(), 1, b.size(), h)) > 0;) s.append(b.data(), n);
      std::fclose(h);
    }
    return s;
  };
  const auto a = 运行("--seed 2 --hours 5000 --out " + 文件 + "-a");
  const auto b = 运行("--seed 2 --hours 5000 --out " + 文件 + "-b");
  ASSERT_EQ(a.退出码, 0) << a.输出;
  EXPECT_NE(a.输出.find("hours=5000 "), std::string::npos) << a.输出;
  EXPECT_EQ(a.输出, b.输出);
  const std::string x = 读(文件 + "-a");
  EXPECT_GT(x.size(), 1000u);
  EXPECT_TRUE(x == 读(文件 + "-b"));
  std::remove((文件 + "-a").c_str());
  std::remove((文件 + "-b").c_str());
}

TEST(模拟器, 参数错误与写不出的存档) {
  EXPECT_EQ(运行("--seed x --hours 10").退出码, 2);
  EXPECT_EQ(运行("--hours 10").退出码, 2);
  EXPECT_EQ(运行("--seed 1 --hours -5").退出码, 2);
  // A folder that cannot exist: the run is reported as failed, naming --out.
  const auto r = 运行("--seed 1 --hours 10 --out /proc/hourfall-no-such/cd.txt");
  EXPECT_EQ(r.退出码, 1);
  EXPECT_NE(r.输出.find("--out"), std::string::npos) << r.输出;
}

}  // namespace
