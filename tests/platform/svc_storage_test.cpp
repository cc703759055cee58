// Settings, files, resources, log and application services.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#include "platform/base/app_services.h"
#include "platform/base/files.h"
#include "platform/base/resources.h"
#include "platform/base/settings.h"
#include "svc_fixture.h"

using namespace plat;

namespace {

// Drives the storage and process-wide services against real files in scratch directories, checking
// both what the calls return and what is left on disk. Settings tests reopen the file with a
// second store to prove that a value was saved rather than merely remembered. The fault step, data
// directory, resource roots, console level, link opener and quit flag are static and outlive a
// test, so the tests that change them put them back. For the fault step this guard does it on
// leaving the scope, which also covers a failed ASSERT returning early.
struct FaultReset {
  ~FaultReset() { Files::failStepForTest(Files::Step::None); }
};

TEST(Settings, ValuesSurviveReopeningTheFile) {
  svc::ScratchDir dir;
  auto file = dir / "settings.txt";
  {
    // The block ends the first store before `again` is built, so the values checked below can only
    // have come from the file.
    SettingsStore s(file);
    s.setInt("全地图解锁", 1);
    // The lowest int is spelt as a subtraction because 2147483648 does not fit an int literal.
    s.setInt("negative", -2147483647 - 1);
    // 0.1f has no exact binary form, so saving it with too few digits would read back as a
    // different float.
    s.setFloat("音乐", 0.1f);
    s.setFloat("音效", 5);
    // Tab separates the fields of a record, newline ends it and backslash starts an escape, so
    // each must be escaped on saving or the record would split.
    s.setString("名字", "tab\there\nnew line \\ back");
    s.setString("empty", "");
  }
  SettingsStore again(file);
  EXPECT_EQ(again.getInt("全地图解锁"), 1);
  EXPECT_EQ(again.getInt("negative"), -2147483647 - 1);
  EXPECT_EQ(again.getFloat("音乐"), 0.1f);  // bit-exact, not approximately
  EXPECT_EQ(again.getFloat("音效"), 5.f);
  EXPECT_EQ(again.getString("名字"), "tab\there\nnew line \\ back");
  // An empty string is a stored value, not a missing one: the key exists and the default "x" is
  // not used.
  EXPECT_TRUE(again.has("empty"));
  EXPECT_EQ(again.getString("empty", "x"), "");
  EXPECT_EQ(svc::readFile(file).substr(0, 20), "hourfall-settings 1\n");
}

TEST(Settings, MissingKeysAndOtherTypesGiveTheDefault) {
  svc::ScratchDir dir;
  SettingsStore s(dir / "s.txt");
  s.setFloat("音乐", 7.5f);
  s.setInt("n", 3);
  s.setString("t", "text");
  EXPECT_EQ(s.getInt("absent", 42), 42);
  // A stored float is not cut down to an int: 7.5 gives the default -1, not 7. Only the int to
  // float direction converts.
  EXPECT_EQ(s.getInt("音乐", -1), -1);
  EXPECT_EQ(s.getFloat("n"), 3.f);  // ints read as floats
  EXPECT_EQ(s.getString("n", "d"), "d");
  EXPECT_EQ(s.getFloat("t", 2.f), 2.f);
  s.remove("n");
  EXPECT_FALSE(s.has("n"));
  // A fresh store on the same path shows that remove() reached the file without an explicit
  // save().
  EXPECT_FALSE(SettingsStore(dir / "s.txt").has("n"));
}

TEST(Settings, BadKeysAndValuesAreRefused) {
  svc::ScratchDir dir;
  SettingsStore s(dir / "s.txt");
  EXPECT_THROW(s.setInt("", 1), std::invalid_argument);
  // The bytes ff and fe occur nowhere in UTF-8. The value below fails differently: c3 opens a
  // two-byte sequence whose second byte is absent.
  EXPECT_THROW(s.setInt("\xff\xfe", 1), std::invalid_argument);
  EXPECT_THROW(s.setString("k", "\xc3"), std::invalid_argument);
  // The refused setString must leave no entry behind, so the check comes before the value is
  // stored.
  EXPECT_FALSE(s.has("k"));
}

TEST(Settings, DamagedFileIsKeptAsideAndDefaultsAreUsed) {
  // A record is type, key and value separated by tabs, under a header line. The first two cases
  // lack the header; each of the others has a good header and one bad record, such as 99999999999,
  // which is above the int limit of 2147483647. One bad record is enough to condemn the whole
  // file.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"not a settings file", "garbage\n"},
      {"empty file", ""},
      {"unknown type", "hourfall-settings 1\nx\tk\t1\n"},
      {"int that is not a number", "hourfall-settings 1\ni\tk\tabc\n"},
      {"int out of range", "hourfall-settings 1\ni\tk\t99999999999\n"},
      {"missing value", "hourfall-settings 1\ni\tk\n"},
      {"bad escape", "hourfall-settings 1\ns\tk\t\\q\n"},
      {"key not UTF-8", "hourfall-settings 1\ni\t\xff\t1\n"},
      {"truncated float", "hourfall-settings 1\nf\tk\t1.5e\n"},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    svc::ScratchDir dir;
    auto file = dir / "settings.txt";
    svc::writeFile(file, bytes);
    // Installed before the store opens the file, so that a warning given while loading is counted.
    svc::LogRecorder log;
    SettingsStore s(file);
    EXPECT_FALSE(s.has("k"));
    EXPECT_EQ(s.getInt("k", 9), 9);
    EXPECT_EQ(log.count(LogKind::Warning, "damaged"), 1);
    auto aside = file;
    // Appending to the path keeps the old extension, giving settings.txt.damaged.
    aside += ".damaged";
    EXPECT_EQ(svc::readFile(aside), bytes);                    // nothing lost
    EXPECT_TRUE(SettingsStore::parse(svc::readFile(file)));    // the file is sound again
  }
}

TEST(Settings, FailedSaveKeepsTheOldFileAndTheValues) {
  svc::ScratchDir dir;
  auto file = dir / "settings.txt";
  SettingsStore s(file);
  s.setInt("音效", 5);
  std::string before = svc::readFile(file);
  FaultReset reset;
  // With the rename failing, the new content never takes the place of the old file, which must
  // still hold 5.
  Files::failStepForTest(Files::Step::Rename);
  svc::LogRecorder log;
  // A failed automatic save is logged, not thrown, and memory moves on to 6 while the disk stays
  // at 5.
  s.setInt("音效", 6);
  EXPECT_EQ(log.count(LogKind::Warning, "not saved"), 1);
  EXPECT_EQ(svc::readFile(file), before);
  EXPECT_EQ(s.getInt("音效"), 6);
  Files::failStepForTest(Files::Step::None);
  // The unsaved 6 is still held, so a later save() writes it without the value being set again.
  EXPECT_TRUE(s.save());
  EXPECT_EQ(SettingsStore(file).getInt("音效"), 6);
}

TEST(Settings, WithoutAutoSaveNothingIsWrittenUntilSave) {
  svc::ScratchDir dir;
  auto file = dir / "settings.txt";
  SettingsStore s(file);
  s.setAutoSave(false);
  s.setInt("a", 1);
  // Neither opening a store on a missing path nor setting a value creates the file while automatic
  // saving is off.
  EXPECT_FALSE(Files::exists(file));
  EXPECT_TRUE(s.save());
  EXPECT_EQ(SettingsStore(file).getInt("a"), 1);
}

TEST(Settings, TheGameStoreSwitchesFiles) {
  svc::ScratchDir dir;
  Settings::open(dir / "a.txt");
  Settings::setFloat("音乐", 5);
  // Opening another file replaces the values in memory; nothing from a.txt may show through or be
  // carried into b.txt.
  Settings::open(dir / "b.txt");
  EXPECT_FALSE(Settings::has("音乐"));
  Settings::setInt("tvqexjd", 1);
  Settings::open(dir / "a.txt");
  EXPECT_EQ(Settings::getFloat("音乐"), 5.f);
  EXPECT_EQ(Settings::getInt("tvqexjd", -1), -1);
  EXPECT_EQ(SettingsStore(dir / "b.txt").getInt("tvqexjd"), 1);
}

TEST(Files, AtomicWriteReplacesWholeOrNotAtAll) {
  svc::ScratchDir dir;
  // The subdirectory does not exist yet, so the first write also has to create the parent.
  auto file = dir / "存档" / "cd.txt";
  ASSERT_TRUE(Files::writeAtomic(file, "old"));
  ASSERT_TRUE(Files::writeAtomic(file, "new bytes"));
  EXPECT_EQ(*Files::readAll(file), "new bytes");
  FaultReset reset;
  // Whichever step fails, the result is the same: an error naming the file, the old bytes intact
  // and no temporary file beside it.
  for (auto step : {Files::Step::Write, Files::Step::Sync, Files::Step::Rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    Files::failStepForTest(step);
    FileResult r = Files::writeAtomic(file, "lost");
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("cd.txt"), std::string::npos) << r.error;
    EXPECT_EQ(*Files::readAll(file), "new bytes");
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(file.parent_path())) ++entries;
    EXPECT_EQ(entries, 1) << "temporary file left behind";
  }
}

TEST(Files, MoveRemoveAndMissingFiles) {
  svc::ScratchDir dir;
  auto a = dir / "temp_cd.txt", b = dir / "cd.txt";
  EXPECT_FALSE(Files::readAll(a));
  EXPECT_TRUE(Files::remove(a));  // nothing to remove is fine
  ASSERT_TRUE(Files::writeAtomic(a, "x"));
  ASSERT_TRUE(Files::writeAtomic(b, "y"));
  // The target already exists and is replaced: b held "y" and now holds "x".
  EXPECT_TRUE(Files::move(a, b));
  EXPECT_FALSE(Files::exists(a));
  EXPECT_EQ(*Files::readAll(b), "x");
  EXPECT_FALSE(Files::move(a, b));
  EXPECT_TRUE(Files::remove(b));
  EXPECT_FALSE(Files::exists(b));
}

TEST(Files, DataDirFollowsXdgUnlessOverridden) {
  svc::ScratchDir dir;
  // The environment belongs to the whole process, so the old value is put back at the end. Unset
  // and empty are both kept as "" and restored as unset.
  std::string saved = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  setenv("XDG_DATA_HOME", dir.path.c_str(), 1);
  // An empty path clears the override, and the directory is then worked out from the environment.
  Files::setDataDir({});
  EXPECT_EQ(Files::dataDir(), dir.path / "hourfall");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path / "hourfall"));
  // XDG paths must be absolute; a relative one is ignored and a different absolute base is used.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(Files::dataDir().filename(), "hourfall");
  EXPECT_TRUE(Files::dataDir().is_absolute());
  Files::setDataDir(dir / "mine");
  EXPECT_EQ(Files::dataDir(), dir / "mine");
  EXPECT_EQ(Files::inDataDir("cd.txt"), dir / "mine" / "cd.txt");
  EXPECT_EQ(AppServices::dataDir(), dir / "mine");
  Files::setDataDir({});
  if (saved.empty()) unsetenv("XDG_DATA_HOME");
  else setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

TEST(Resources, FirstRootHoldingTheFileWins) {
  svc::ScratchDir hand, generated;
  svc::writeFile(hand / "图片/卡牌/柜子.png", "hand");
  svc::writeFile(generated / "图片/卡牌/柜子.png", "generated");
  svc::writeFile(generated / "图片/卡牌/床.png", "generated bed");
  svc::writeFile(generated / "按钮音效/按钮.wav", "wav");
  svc::writeFile(hand / "按钮音效/按钮.ogg", "ogg");
  svc::writeFile(hand / "XML/道具.xml", "<数据/>");
  // Order is priority: the hand-made root is searched before the generated one.
  Resources::setRoots({hand.path, generated.path});
  EXPECT_EQ(Resources::find("图片/卡牌/柜子", {".png"}), hand / "图片/卡牌/柜子.png");
  // The extension may be given without its dot.
  EXPECT_EQ(Resources::find("图片/卡牌/床", {"png"}), generated / "图片/卡牌/床.png");
  // A name that already carries its extension is found as it is, not as .png.png.
  EXPECT_EQ(Resources::find("图片/卡牌/柜子.png", {".png"}), hand / "图片/卡牌/柜子.png");
  // Root order beats extension order: the hand-made .ogg wins over a generated .wav.
  EXPECT_EQ(Resources::find("按钮音效/按钮", {".wav", ".ogg"}), hand / "按钮音效/按钮.ogg");
  EXPECT_FALSE(Resources::find("图片/卡牌/桌子", {".png"}));
  EXPECT_FALSE(Resources::find("图片/卡牌", {}));  // a directory is not a resource
  EXPECT_EQ(Resources::readText("XML/道具.xml"), "<数据/>");
  EXPECT_FALSE(Resources::readText("XML/家.xml"));
  Resources::setRoots({});
}

TEST(Resources, PathsCannotLeaveTheRoots) {
  svc::ScratchDir outer;
  svc::writeFile(outer / "secret.txt", "s");
  svc::writeFile(outer / "root/ok.txt", "ok");
  Resources::setRoots({outer / "root"});
  EXPECT_TRUE(Resources::readText("ok.txt"));
  EXPECT_FALSE(Resources::readText("../secret.txt"));
  // The first ".." only cancels "a"; the second climbs out of the root, so looking at the start of
  // the path is not enough.
  EXPECT_FALSE(Resources::readText("a/../../secret.txt"));
  EXPECT_FALSE(Resources::readText((outer / "secret.txt").string()));
  // This path begins with the root's own text yet resolves outside it, so a plain prefix
  // comparison would let it through.
  EXPECT_FALSE(Resources::readText((outer / "root/../secret.txt").string()));
  EXPECT_EQ(Resources::readText(Resources::pathUtf8(*Resources::find("ok", {".txt"}))), "ok");  // found paths read back
  EXPECT_FALSE(Resources::readText(""));
  Resources::setRoots({});
}

TEST(Log, HooksGetKindMessageAndTrace) {
  svc::LogRecorder log;
  // Quietens the console only; the hooks must still receive all four kinds.
  Log::setConsoleLevel(LogKind::Exception);
  Log::info("hello");
  Log::warn("careful");
  Log::error("broke", "道具.xml:12");
  try {
    throw std::out_of_range("index 7");
  } catch (const std::exception& e) {
    Log::exception(e, "loading 存档");
  }
  Log::setConsoleLevel(LogKind::Info);
  ASSERT_EQ(log.lines.size(), 4u);
  EXPECT_EQ(log.lines[0].kind, LogKind::Info);
  EXPECT_EQ(log.lines[1].kind, LogKind::Warning);
  EXPECT_EQ(log.lines[2].kind, LogKind::Error);
  // rfind with position 0 tests for a prefix: the given place comes first in the trace, and more
  // may follow it.
  EXPECT_EQ(log.lines[2].trace.rfind("道具.xml:12", 0), 0u);
  EXPECT_EQ(log.lines[3].kind, LogKind::Exception);
  EXPECT_NE(log.lines[3].msg.find("std::out_of_range"), std::string::npos);
  EXPECT_NE(log.lines[3].msg.find("index 7"), std::string::npos);
  EXPECT_NE(log.lines[3].trace.find("loading 存档"), std::string::npos);
  EXPECT_NE(log.lines[3].trace.find("at "), std::string::npos);  // a backtrace follows
}

TEST(Log, RemovedHooksAndHooksThatLogAreSafe) {
  int calls = 0;
  int id = Log::addHook([&](LogKind, const std::string&, const std::string&) {
    ++calls;
    // Without a guard against re-entry this line would call the hook again without end. The count
    // of 1 comes from "one" alone: this message is not delivered, and "two" is logged after
    // removal.
    Log::info("from the hook");  // not delivered to hooks again
  });
  Log::setConsoleLevel(LogKind::Exception);
  Log::info("one");
  Log::removeHook(id);
  Log::info("two");
  Log::setConsoleLevel(LogKind::Info);
  EXPECT_EQ(calls, 1);
}

TEST(AppServices, VersionTextIsTheProjectVersion) {
  // regex_match must cover the whole text, so three dotted numbers pass and any suffix fails.
  EXPECT_TRUE(std::regex_match(AppServices::versionText(), std::regex(R"(\d+\.\d+\.\d+)"))) << AppServices::versionText();
}

TEST(AppServices, FrameRateMultiTouchAndQuit) {
  AppServices::setTargetFrameRate(60);
  EXPECT_DOUBLE_EQ(AppServices::frameInterval(), 1.0 / 60);
  // A negative rate gives an interval of 0, not a negative one.
  AppServices::setTargetFrameRate(-1);
  EXPECT_EQ(AppServices::frameInterval(), 0);
  AppServices::setTargetFrameRate(60);
  AppServices::setMultiTouch(false);
  EXPECT_FALSE(AppServices::multiTouch());
  // quit() only raises a flag that can be read and cleared, so the test carries on after it.
  AppServices::quit();
  EXPECT_TRUE(AppServices::quitRequested());
  AppServices::clearQuit();
  EXPECT_FALSE(AppServices::quitRequested());
}

TEST(AppServices, OpenUrlPassesOneArgumentWithoutAShell) {
  svc::ScratchDir dir;
  auto script = dir / "opener.sh", out = dir / "args.txt";
  // The script writes the argument count and first argument to a .part file and then renames it,
  // so the wait below cannot see a half-written result.
  svc::writeFile(script, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" + out.string() + ".part\"\nmv \"" +
                             out.string() + ".part\" \"" + out.string() + "\"\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  AppServices::setUrlOpener(script.string());
  // A shell would act on the &, $( ), backquotes and semicolon; they must arrive unchanged as part
  // of a single argument.
  const std::string url = "mqqapi://card/show_pslcard?uin=1&src=$(touch%20x)`id`;ls";
  ASSERT_TRUE(AppServices::openUrl(url));
  // openUrl may return before the script is done, so this polls for up to 500 × 10 ms, about 5
  // seconds.
  for (int i = 0; i < 500 && !Files::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(svc::readFile(out), "1|" + url);
  EXPECT_FALSE(Files::exists(dir / "x"));

  svc::LogRecorder log;
  // Each is refused with one warning, eight in all. "-version" could be taken for an option by the
  // opener, and a scheme has to start with a letter, which rules out "1http".
  for (const char* bad : {"", "no scheme", "-version", ":x", "http:", "http://a b", "1http://x", "http://x\n"})
    EXPECT_FALSE(AppServices::openUrl(bad)) << bad;
  EXPECT_EQ(log.count(LogKind::Warning, "not opening link"), 8);
  AppServices::setUrlOpener((dir / "no-such-opener").string());
  // The link itself is acceptable here; it is starting the program that fails, and that is
  // reported to the caller with a different warning.
  EXPECT_FALSE(AppServices::openUrl("https://example.org"));
  EXPECT_EQ(log.count(LogKind::Warning, "cannot open link"), 1);
  AppServices::setUrlOpener("xdg-open");
}

}  // namespace
