// Build configuration across resource roots, and the gift codes it holds as digests.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "core/config.h"
#include "core/digest.h"
#include "core/gift_codes.h"
#include "platform/base/resources.h"

namespace {

namespace fs = std::filesystem;

class 配置测试 : public ::testing::Test {
 protected:
  void SetUp() override {
    目录 = fs::temp_directory_path() / ("hf_config_" + std::to_string(::getpid()));
    fs::create_directories(目录 / "前");
    fs::create_directories(目录 / "后");
    原根 = plat::Resources::roots();
    plat::Resources::setRoots({目录 / "前", 目录 / "后"});
  }
  void TearDown() override {
    plat::Resources::setRoots(原根);
    fs::remove_all(目录);
  }
  void 写(const char* 根, const std::string& xml) { std::ofstream(目录 / 根 / "config.xml") << xml; }

  fs::path 目录;
  std::vector<fs::path> 原根;
};

// The standard vectors, plus lengths around the padding boundaries (55/56 bytes: one or two
// closing blocks; 63/64/65: a full block and its neighbours) and a UTF-8 text.
TEST(摘要, SHA256与标准向量一致) {
  const std::pair<std::string, const char*> 例[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {"礼包", "189a053e265e124772b5a6802fb5fe1ef4dac9a92a088d34040beefe62358342"},
  };
  for (const auto& [文本, 期望] : 例) EXPECT_EQ(摘要SHA256(文本), 期望) << "length " << 文本.size();
  EXPECT_NE(摘要SHA256("TEST705"), 摘要SHA256("test705"));
}

// An earlier root overrides what it names; the rest comes from the later one; a list is taken
// whole from the first file that has it.
TEST_F(配置测试, 前面的根逐项覆盖_列表整份取) {
  写("前", "<配置><礼包码><码 摘要=\"a\"/></礼包码></配置>");
  写("后", "<配置><群链接> https://x.invalid/g </群链接><礼包码><码 摘要=\"b\"/><码 摘要=\"c\"/></礼包码></配置>");
  EXPECT_EQ(配置::读取("群链接"), "https://x.invalid/g");
  auto 列 = 配置::列表("礼包码");
  ASSERT_EQ(列.size(), 1u);
  EXPECT_EQ(列[0].取("摘要"), "a");
  EXPECT_NE(列[0].来源.find("config.xml:1"), std::string::npos) << 列[0].来源;
  EXPECT_EQ(配置::读取("没有这项"), std::nullopt);
  EXPECT_THROW(配置::必需("没有这项"), std::runtime_error);
  EXPECT_TRUE(配置::列表("没有这项").empty());
}

TEST_F(配置测试, 坏文件跳过_后面的根照样回答) {
  写("前", "<配置><群链接>broken");
  写("后", "<配置><群链接>https://ok.invalid</群链接></配置>");
  EXPECT_EQ(配置::读取("群链接"), "https://ok.invalid");
}

// Faulty entries are left out with their place and the reason; the good ones still work, and a
// code is matched exactly as typed.
TEST_F(配置测试, 礼包码表只认摘要_坏条目说明原因) {
  const std::string 好 = 摘要SHA256("GOOD-1");
  写("前", "<配置><礼包码>\n"
           "<码 摘要=\"" + 好 + "\" 种类=\"道具\" 道具=\"705\" 数量=\"500\"/>\n"
           "<码 摘要=\"" + 好 + "\" 种类=\"道具\" 道具=\"1\"/>\n"
           "<码 摘要=\"abc\" 种类=\"道具\"/>\n"
           "<码 摘要=\"" + 摘要SHA256("X") + "\"/>\n"
           "<码 摘要=\"" + 摘要SHA256("Y") + "\" 种类=\"道具\" 数量=\"5个\"/>\n"
           "<别的/>\n"
           "</礼包码></配置>");
  auto t = 礼包码表::读取();
  ASSERT_EQ(t.条目.size(), 1u);
  EXPECT_EQ(t.问题.size(), 5u);
  for (const auto& why : t.问题) EXPECT_NE(why.find("config.xml:"), std::string::npos) << why;
  const auto* e = t.查找("GOOD-1");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->种类, "道具");
  EXPECT_EQ(e->道具, 705);
  EXPECT_EQ(e->数量, 500);
  for (const char* 不对 : {"", "good-1", "GOOD-1 ", " GOOD-1", "GOOD-"}) EXPECT_EQ(t.查找(不对), nullptr) << 不对;
}

}  // namespace
