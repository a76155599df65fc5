// Moving and deleting key trees on the real registry: whole moves, refusals, and failures half
// way that must leave the source whole.
#include "RegistryMove.h"
#include "RegistryTree.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using regtest::Snapshot;

// This executable's own key: tests of other executables share the registry.
const std::string kBase = "Software\\KesTests\\ViewsRegistryMove";

class RegistryMoveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    regtest::DeleteTree(kBase);
    SetRegistryMoveGate(nullptr);
    // A folder with two views, one of them holding a nested key, and values of several types.
    const std::string folder = kBase + "\\Views\\Lab";
    regtest::SetValue(folder, "Type", regtest::Dword(2));
    regtest::SetValue(folder, "Icons", regtest::Dword(0x00040004));
    regtest::SetValue(folder, "", regtest::Text("default value"));
    regtest::SetValue(folder + "\\Printers", "Type", regtest::Dword(6));
    regtest::SetValue(folder + "\\Printers", "Columns", regtest::Text("System Name,IP Address"));
    regtest::SetValue(folder + "\\Printers", "dev0", regtest::Text("10.0.0.*"));
    regtest::SetValue(folder + "\\Printers", "Empty", regtest::Text(""));
    regtest::SetValue(folder + "\\Printers", "Blob", regtest::Value{REG_BINARY, {0, 1, 2, 0, 255}});
    regtest::SetValue(folder + "\\Serial", "Type", regtest::Dword(8));
    regtest::SetValue(folder + "\\Serial\\Deeper", "Note", regtest::Text("three levels down"));
    regtest::CreateKey(folder + "\\Serial\\EmptyKey");
    regtest::CreateKey(kBase + "\\Views\\Other");
    source_ = regtest::Take(folder);
  }
  void TearDown() override {
    SetRegistryMoveGate(nullptr);
    regtest::DeleteTree(kBase);
  }

  static std::string Path(const char* relative) { return kBase + "\\" + relative; }

  Snapshot source_;
};

TEST_F(RegistryMoveTest, MoveCarriesEveryKeyAndValueAndRemovesTheSource) {
  EXPECT_EQ(MoveRegistryKey(HKEY_CURRENT_USER, Path("Views\\Lab").c_str(),
                            Path("Views\\Other\\Lab").c_str(), TRUE),
            kMoveKeyDone);
  EXPECT_EQ(regtest::Take(Path("Views\\Other\\Lab")), source_);
  EXPECT_FALSE(regtest::KeyExists(Path("Views\\Lab")));
  EXPECT_EQ(source_.size(), 15u);  // the fixture itself: 5 keys and 10 values
}

TEST_F(RegistryMoveTest, CopyWithoutDeleteKeepsTheSource) {
  EXPECT_EQ(MoveRegistryKey(HKEY_CURRENT_USER, Path("Views\\Lab").c_str(), Path("Copy").c_str(), FALSE),
            kMoveKeyDone);
  EXPECT_EQ(regtest::Take(Path("Copy")), source_);
  EXPECT_EQ(regtest::Take(Path("Views\\Lab")), source_);
}

TEST_F(RegistryMoveTest, DeleteRemovesTheWholeTree) {
  EXPECT_EQ(MoveRegistryKey(HKEY_CURRENT_USER, Path("Views\\Lab").c_str(), nullptr, TRUE), kMoveKeyDone);
  EXPECT_FALSE(regtest::KeyExists(Path("Views\\Lab")));
  EXPECT_TRUE(regtest::KeyExists(Path("Views\\Other")));
}

TEST_F(RegistryMoveTest, RefusalsTouchNothing) {
  regtest::SetValue(Path("Views\\Other\\Lab"), "Keep", regtest::Text("mine"));
  const Snapshot other = regtest::Take(Path("Views\\Other"));
  struct Case {
    const char* what;
    std::string source;
    std::string target;
    int result;
  } cases[] = {
      {"target exists", Path("Views\\Lab"), Path("Views\\Other\\Lab"), kMoveKeyTargetExists},
      {"target equals source", Path("Views\\Lab"), Path("Views\\Lab"), kMoveKeyTargetExists},
      {"target inside source", Path("Views\\Lab"), Path("Views\\Lab\\Serial\\Lab"), kMoveKeyOpenFailed},
      {"target inside source, other case", Path("Views\\Lab"), Path("VIEWS\\lab\\X"), kMoveKeyOpenFailed},
      {"missing source", Path("Views\\Nothing"), Path("Views\\Moved"), kMoveKeyOpenFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MoveRegistryKey(HKEY_CURRENT_USER, c.source.c_str(), c.target.c_str(), TRUE), c.result);
    EXPECT_EQ(regtest::Take(Path("Views\\Lab")), source_);
    EXPECT_EQ(regtest::Take(Path("Views\\Other")), other);
    EXPECT_FALSE(regtest::KeyExists(Path("Views\\Moved")));
  }
  EXPECT_EQ(MoveRegistryKey(HKEY_CURRENT_USER, Path("Views\\Nothing").c_str(), nullptr, TRUE),
            kMoveKeyOpenFailed);
}

// The gate lets a given number of steps of one kind through and fails the next one.
RegistryMoveStep g_failKind;
int g_stepsLeft;
int g_stepsSeen;

bool FailNthStep(RegistryMoveStep step, const char*) {
  if (step != g_failKind) return true;
  ++g_stepsSeen;
  return g_stepsLeft-- > 0;
}

TEST_F(RegistryMoveTest, AFailureHalfWayLeavesTheSourceWholeAndNoPartialCopy) {
  // Count the steps of a whole move first, on a copy of the fixture.
  int writes = 0;
  int creations = 0;
  for (RegistryMoveStep kind : {RegistryMoveStep::WriteValue, RegistryMoveStep::CreateKey}) {
    g_failKind = kind;
    g_stepsLeft = 1000;
    g_stepsSeen = 0;
    SetRegistryMoveGate(FailNthStep);
    ASSERT_EQ(MoveRegistryKey(HKEY_CURRENT_USER, Path("Views\\Lab").c_str(), Path("Count").c_str(), FALSE),
              kMoveKeyDone);
    SetRegistryMoveGate(nullptr);
    regtest::DeleteTree(Path("Count"));
    (kind == RegistryMoveStep::WriteValue ? writes : creations) = g_stepsSeen;
  }
  ASSERT_EQ(writes, 10);
  ASSERT_EQ(creations, 5);  // the target and its four subkeys

  for (RegistryMoveStep kind : {RegistryMoveStep::WriteValue, RegistryMoveStep::CreateKey}) {
    const int steps = kind == RegistryMoveStep::WriteValue ? writes : creations;
    for (int n = 0; n < steps; ++n) {
      SCOPED_TRACE((kind == RegistryMoveStep::WriteValue ? "value write " : "key creation ") +
                   std::to_string(n + 1) + " fails");
      g_failKind = kind;
      g_stepsLeft = n;
      SetRegistryMoveGate(FailNthStep);
      const int result = MoveRegistryKey(HKEY_CURRENT_USER, Path("Views\\Lab").c_str(),
                                         Path("Views\\Other\\Lab").c_str(), TRUE);
      SetRegistryMoveGate(nullptr);
      // Only the target itself failing to be made is the open failure; after that, a partial one.
      const bool targetRefused = kind == RegistryMoveStep::CreateKey && n == 0;
      EXPECT_EQ(result, targetRefused ? kMoveKeyOpenFailed : kMoveKeyPartial);
      EXPECT_EQ(regtest::Take(Path("Views\\Lab")), source_);
      EXPECT_FALSE(regtest::KeyExists(Path("Views\\Other\\Lab")));
    }
  }
  // With the gate gone the same move goes through.
  EXPECT_EQ(MoveRegistryKey(HKEY_CURRENT_USER, Path("Views\\Lab").c_str(),
                            Path("Views\\Other\\Lab").c_str(), TRUE),
            kMoveKeyDone);
  EXPECT_EQ(regtest::Take(Path("Views\\Other\\Lab")), source_);
}

}  // namespace
