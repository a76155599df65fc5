// The request layer's session on loopback: GetRequests to net-snmp's agent (also from two threads
// at once), time-out and retries where nothing answers, and the scripted agent (its behaviour
// chosen by the community) for answers that must be dropped or refused.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SnmpReqAgents.h"
#include "SnmpRequest.h"
#include "SnmpTestWaiter.h"

namespace {

// A community of the scripted agent: its behaviour word and a tag of this run and case.
std::string Scripted(const char* word, const char* tag) {
  // For example "ok" and "refused" in process 1234 give "ok/refused-1234". The process id keeps
  // the requests of another run out of the ids that ReceivedIds asks for.
  return std::string(word) + "/" + tag + "-" + std::to_string(GetCurrentProcessId());
}

// Each test gets a new fixture object, so the waiter's records start empty and can be counted from
// zero.
class SnmpSessionTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(StartRequestLibraries()); }

  void SetTarget(const char* address, const char* community = kCommunity) {
    // strncpy adds no terminator when the text fills its limit. Clearing the whole target first
    // and copying one character less than the size keeps both strings terminated.
    memset(&target, 0, sizeof target);
    target.protocol = kTargetProtocolIp;
    strncpy(target.address, address, sizeof target.address - 1);
    strncpy(target.getCommunity, community, sizeof target.getCommunity - 1);
  }

  // A session goes on reading the target after its construction, as the test that changes the
  // address between calls relies on. It must therefore outlive the session.
  DeviceTarget target;
  SnmpTestWaiter waiter;
};

// Owns the variables and keeps the array of plain pointers that CSnmpSession::Get takes. Each
// variable is allocated by itself, so its address stays valid when the vectors grow.
struct Variables {
  explicit Variables(std::initializer_list<const char*> oids) {
    for (const char* oid : oids) {
      items.emplace_back(new CSnmpVariable);
      items.back()->SetOid(oid);
    }
    for (auto& v : items) pointers.push_back(v.get());
  }
  CSnmpVariable** data() { return pointers.data(); }
  int count() const { return static_cast<int>(pointers.size()); }
  CSnmpVariable& operator[](int i) { return *items[i]; }
  std::vector<std::unique_ptr<CSnmpVariable>> items;
  std::vector<CSnmpVariable*> pointers;
};

// Declared early because ReceivedIds needs it before its definition.
std::string Text(const CSnmpVariable& v);

// The request ids that the scripted agent received with a community.
std::vector<long long> ReceivedIds(SnmpTestWaiter& waiter, const std::string& community) {
  DeviceTarget target = {};
  target.protocol = kTargetProtocolIp;
  strncpy(target.address, ScriptedAddress(), sizeof target.address - 1);
  std::string report = "report/" + community;
  strncpy(target.getCommunity, report.c_str(), sizeof target.getCommunity - 1);
  int error = -1;
  CSnmpSession session(&target, &waiter, error);
  Variables v({"1.3.6.1.2.1.1.5.0"});
  int status = 0, index = 0;
  std::vector<long long> ids;
  if (error != 0 || session.Get(v.data(), v.count(), status, index) != 0) {
    // The failure is recorded here because the empty list alone would satisfy a test that expects
    // no requests.
    ADD_FAILURE() << "no report from the scripted agent";
    return ids;
  }
  // Ids are separated by white space: "17 17 17" gives three entries, and an empty text gives
  // none.
  std::istringstream in(Text(v[0]));
  long long id;
  while (in >> id) ids.push_back(id);
  return ids;
}

std::string Text(const CSnmpVariable& v) {
  char buffer[kSnmpTextSize];
  // A marker instead of "" keeps a value of the wrong type apart from an empty octet string.
  if (v.GetText(buffer) != 0) return "<not text>";
  return buffer;
}

std::string NameText(const CSnmpVariable& v) {
  char text[kSnmpOidTextSize];
  if (!SnmpOidToStr(&v.Name(), sizeof text, text)) return "";
  return text;
}

TEST_F(SnmpSessionTest, GetReadsSeveralValuesFromTheAgent) {
  SetTarget(AgentAddress());
  int error = -1;
  CSnmpSession session(&target, &waiter, error);
  ASSERT_EQ(error, 0);
  // The time-out counts in units of 10 ms: 200 is the wait of 2000 ms checked further down. Two
  // retries mean up to three tries.
  EXPECT_EQ(session.GetTimeout(), 200u);
  EXPECT_EQ(session.GetRetries(), 2u);

  Variables v({"1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.6.0", "1.3.6.1.4.1.99990.1.1.0",
               "1.3.6.1.4.1.99990.1.2.0", "1.3.6.1.4.1.99990.1.3.0", "1.3.6.1.4.1.99990.1.4.0",
               "1.3.6.1.4.1.99990.1.6.0", "1.3.6.1.4.1.99990.1.7.0"});
  // Both start at -1, so the zeros checked below must have been written by Get.
  int status = -1, index = -1;
  ASSERT_EQ(session.Get(v.data(), v.count(), status, index), 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(index, 0);

  EXPECT_EQ(NameText(v[0]), "1.3.6.1.2.1.1.5.0");
  EXPECT_EQ(Text(v[0]), "kes-request-agent");
  EXPECT_EQ(Text(v[1]), "Building 2, Room 201, next to the plotter on the left wall");
  smiINT n = 0;
  EXPECT_EQ(v[2].GetInteger(n), 0);
  EXPECT_EQ(n, -129);
  EXPECT_EQ(v[3].GetSyntax(), static_cast<smiUINT32>(SNMP_SYNTAX_CNTR32));
  // The largest 32-bit value would turn into -1 if it were read as signed.
  EXPECT_EQ(v[3].Value().value.uNumber, 4294967295u);
  EXPECT_EQ(v[4].GetSyntax(), static_cast<smiUINT32>(SNMP_SYNTAX_OID));
  char oid[kSnmpOidTextSize];
  ASSERT_NE(SnmpOidToStr(&v[4].Value().value.oid, sizeof oid, oid), 0u);
  EXPECT_STREQ(oid, "1.3.6.1.4.1.683.1.9");
  EXPECT_EQ(v[5].GetSyntax(), static_cast<smiUINT32>(SNMP_SYNTAX_TIMETICKS));
  EXPECT_EQ(v[5].Value().value.uNumber, 123456u);
  EXPECT_EQ(Text(v[6]), "");
  EXPECT_EQ(v[7].GetSyntax(), static_cast<smiUINT32>(SNMP_SYNTAX_GAUGE32));
  EXPECT_EQ(v[7].Value().value.uNumber, 3000000000u);
  EXPECT_EQ(v[2].GetText(oid), kSnmpErrWrongType);

  ASSERT_FALSE(waiter.statusIds.empty());
  EXPECT_EQ(waiter.statusIds[0], kSnmpReadingStatusText);
  EXPECT_EQ(waiter.statusOnlyIfDefault, TRUE);
  ASSERT_FALSE(waiter.waitTimeouts.empty());
  EXPECT_EQ(waiter.waitTimeouts[0], 2000);

  // The same session asks again.
  Variables again({"1.3.6.1.2.1.1.5.0"});
  EXPECT_EQ(session.Get(again.data(), again.count(), status, index), 0);
  EXPECT_EQ(Text(again[0]), "kes-request-agent");
}

TEST_F(SnmpSessionTest, NoSuchNameLeavesTheVariablesUnchanged) {
  SetTarget(AgentAddress());
  int error = -1;
  CSnmpSession session(&target, &waiter, error);
  ASSERT_EQ(error, 0);
  Variables v({"1.3.6.1.2.1.1.5.0", "1.3.6.1.4.1.99990.9.9.0"});
  int status = -1, index = -1;
  EXPECT_EQ(session.Get(v.data(), v.count(), status, index), kSnmpErrNoSuchName);
  // Status 2 is SNMP's noSuchName, and the index counts from 1, so 2 means v[1].
  EXPECT_EQ(status, 2);
  EXPECT_EQ(index, 2);
  // The first OID exists, but an answer with an error gives no values, not even for the good
  // names.
  EXPECT_EQ(v[0].GetSyntax(), static_cast<smiUINT32>(SNMP_SYNTAX_NULL));
  EXPECT_EQ(NameText(v[1]), "1.3.6.1.4.1.99990.9.9.0");
}

TEST_F(SnmpSessionTest, WrongCommunityTimesOutAndTheRightOneThenWorks) {
  SetTarget(AgentAddress(), "not-the-community");
  int error = -1;
  CSnmpSession session(&target, &waiter, error);
  ASSERT_EQ(error, 0);
  // 30 units are 300 ms. The agent does not answer a wrong community, so both tries run out, and
  // short ones keep the test quick.
  session.SetTimeout(30);
  session.SetRetries(1);
  Variables v({"1.3.6.1.2.1.1.5.0"});
  int status = -1, index = -1;
  EXPECT_EQ(session.Get(v.data(), v.count(), status, index), kSnmpErrNoAnswer);
  EXPECT_EQ(waiter.statusIds.size(), 2u);  // one per try

  session.SetCommunity(kCommunity);
  session.SetTimeout(200);
  // The failed Get left the names in place, so the same variables can be asked for again.
  EXPECT_EQ(session.Get(v.data(), v.count(), status, index), 0);
  EXPECT_EQ(Text(v[0]), "kes-request-agent");

  // An empty community fails when sending, with its own code, instead of waiting for a time-out.
  session.SetCommunity("");
  EXPECT_EQ(session.Get(v.data(), v.count(), status, index), kSnmpErrSend);
}

TEST_F(SnmpSessionTest, SilentAgentCostsEveryTry) {
  SetTarget(kSilentAddress);
  int error = -1;
  CSnmpSession session(&target, &waiter, error);
  ASSERT_EQ(error, 0);
  session.SetTimeout(40);
  Variables v({"1.3.6.1.2.1.1.5.0"});
  int status = -1, index = -1;
  DWORD start = GetTickCount();
  EXPECT_EQ(session.Get(v.data(), v.count(), status, index), kSnmpErrNoAnswer);
  DWORD spent = GetTickCount() - start;
  // 3 * 400 - 30 = 1170 ms is the least accepted. The unsigned difference above stays right even
  // if the tick count wraps between the two readings.
  EXPECT_GE(spent, 3u * 400u - 30u);  // three tries of 400 ms (tick granularity aside)
  EXPECT_EQ(waiter.statusIds.size(), 3u);
}

TEST_F(SnmpSessionTest, RefusedBeforeAnythingIsSent) {
  std::string community = Scripted("ok", "refused");
  SetTarget(ScriptedAddress(), community.c_str());
  int error = -1;
  CSnmpSession session(&target, &waiter, error);
  ASSERT_EQ(error, 0);
  Variables v({"1.3.6.1.2.1.1.5.0"});
  int status = -1, index = -1;
  // A count of zero is refused whatever the pointer holds.
  EXPECT_EQ(session.Get(v.data(), 0, status, index), kSnmpErrNothingToAsk);
  // The address is changed behind the open session, and Get has to notice: an empty one counts as
  // nothing to ask, and a name that does not resolve fails as an entity.
  target.address[0] = '\0';
  EXPECT_EQ(session.Get(v.data(), 1, status, index), kSnmpErrNothingToAsk);
  strcpy(target.address, "no-such-host.invalid");
  EXPECT_EQ(session.Get(v.data(), 1, status, index), kSnmpErrEntity);
  strcpy(target.address, ScriptedAddress());
  Variables tooMany({});
  // The <= makes SNMP_MAX_VARBINDS + 1 variables, one more than a list can take.
  for (int i = 0; i <= SNMP_MAX_VARBINDS; ++i) {
    tooMany.items.emplace_back(new CSnmpVariable);
    tooMany.items.back()->SetOid("1.3.6.1.2.1.1.5.0");
    tooMany.pointers.push_back(tooMany.items.back().get());
  }
  EXPECT_EQ(session.Get(tooMany.data(), tooMany.count(), status, index), kSnmpErrBuildList);
  // No status text means that no try was begun, and the agent's empty report confirms that nothing
  // reached it.
  EXPECT_TRUE(waiter.statusIds.empty());
  EXPECT_TRUE(ReceivedIds(waiter, community).empty());
}

TEST_F(SnmpSessionTest, NoWaiterFailsTheSession) {
  SetTarget(AgentAddress());
  int error = -1;
  CSnmpSession session(&target, nullptr, error);
  // The constructor reports a failure through the error argument, and the object still exists.
  // Calling Get on it must return an error too.
  EXPECT_EQ(error, kSnmpErrSessionStart);
  Variables v({"1.3.6.1.2.1.1.5.0"});
  int status = -1, index = -1;
  EXPECT_NE(session.Get(v.data(), v.count(), status, index), 0);
}

TEST_F(SnmpSessionTest, AnswersFromElsewhereOrForAnotherRequestAreDropped) {
  std::string community = Scripted("drop", "dropped");
  SetTarget(ScriptedAddress(), community.c_str());
  int error = -1;
  CSnmpSession session(&target, &waiter, error);
  ASSERT_EQ(error, 0);
  session.SetTimeout(50);
  Variables v({"1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.6.0"});
  int status = -1, index = -1;
  EXPECT_EQ(session.Get(v.data(), v.count(), status, index), kSnmpErrNoAnswer);
  EXPECT_EQ(v[0].GetSyntax(), static_cast<smiUINT32>(SNMP_SYNTAX_NULL));
  EXPECT_EQ(waiter.statusIds.size(), 3u);
  // Each dropped answer let the wait go on for the rest of its try.
  EXPECT_GT(waiter.waitTimeouts.size(), 3u);
  std::vector<long long> ids = ReceivedIds(waiter, community);
  // A retry sends the same request id again, so an answer to an earlier send still fits the
  // request.
  ASSERT_EQ(ids.size(), 3u);  // three sends of one request
  EXPECT_EQ(ids[1], ids[0]);
  EXPECT_EQ(ids[2], ids[0]);
}

TEST_F(SnmpSessionTest, TheRightAnswerAfterDroppedOnesIsTaken) {
  std::string community = Scripted("dropthenok", "taken");
  SetTarget(ScriptedAddress(), community.c_str());
  int error = -1;
  CSnmpSession session(&target, &waiter, error);
  ASSERT_EQ(error, 0);
  Variables v({"1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.6.0"});
  int status = -1, index = -1;
  ASSERT_EQ(session.Get(v.data(), v.count(), status, index), 0);
  EXPECT_EQ(Text(v[0]), "right");
  EXPECT_EQ(Text(v[1]), "right");
  EXPECT_EQ(NameText(v[1]), "1.3.6.1.2.1.1.6.0");
  // One id shows that the dropped answers did not cause a resend: the right one came within the
  // first try.
  EXPECT_EQ(ReceivedIds(waiter, community).size(), 1u);
}

// The agent's behaviour word, the result expected from Get and the error status expected beside
// it.
struct RefusedCase {
  const char* word;
  int code;
  int status;
};

// Statuses 1 to 5 have codes of their own, while another one, such as 7, is returned as it is.
// "short" has status 0 and is still refused, for its count.
TEST_F(SnmpSessionTest, RefusedAnswersGiveTheirCodes) {
  const RefusedCase cases[] = {
      {"type-a0", kSnmpErrNotResponse, 0}, {"status-1", kSnmpErrTooBig, 1},
      {"status-2", kSnmpErrNoSuchName, 2}, {"status-3", kSnmpErrBadValue, 3},
      {"status-4", kSnmpErrReadOnly, 4},   {"status-5", kSnmpErrGenErr, 5},
      {"status-7", 7, 7},                  {"short", kSnmpErrCount, 0},
  };
  for (const RefusedCase& c : cases) {
    std::string community = Scripted(c.word, "refused-answer");
    SetTarget(ScriptedAddress(), community.c_str());
    int error = -1;
    CSnmpSession session(&target, &waiter, error);
    ASSERT_EQ(error, 0);
    Variables v({"1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.6.0"});
    int status = -1, index = -1;
    EXPECT_EQ(session.Get(v.data(), v.count(), status, index), c.code) << c.word;
    // The status is left unchecked for an answer of the wrong type.
    if (c.code != kSnmpErrNotResponse) {
      EXPECT_EQ(status, c.status) << c.word;
    }
    // An index is expected only with an error status, and 1 names the first variable.
    if (c.status) {
      EXPECT_EQ(index, 1) << c.word;
    }
    EXPECT_EQ(v[0].GetSyntax(), static_cast<smiUINT32>(SNMP_SYNTAX_NULL)) << c.word;
  }
}

TEST_F(SnmpSessionTest, CancelEndsTheWaitAtOnce) {
  std::string community = Scripted("silent", "cancel");
  SetTarget(ScriptedAddress(), community.c_str());
  int error = -1;
  CSnmpSession session(&target, &waiter, error);
  ASSERT_EQ(error, 0);
  session.SetTimeout(1000);  // 10 s per try: only Cancel ends it early
  std::atomic<bool> done{false};
  HWND window = waiter.window();
  // A Cancel outside a wait is forgotten, so it is repeated until the request ends.
  std::thread canceller([&] {
    // Gives Get time to reach its wait, because WaitForMessage clears the cancel flag when it
    // begins.
    Sleep(200);
    while (!done) {
      // Posting puts the command in the queue of the thread that made the window, so the waiter
      // handles it while that thread pumps messages in its wait.
      PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
      Sleep(50);
    }
  });
  Variables v({"1.3.6.1.2.1.1.5.0"});
  int status = -1, index = -1;
  DWORD start = GetTickCount();
  int result = session.Get(v.data(), v.count(), status, index);
  DWORD spent = GetTickCount() - start;
  // This must come before join, or the loop in the thread would never end. No ASSERT may stand
  // between the thread's start and join, since leaving with a joinable thread ends the whole
  // program.
  done = true;
  canceller.join();
  EXPECT_EQ(result, kSnmpErrCancelled);
  // A try that ran its full time would take 10000 ms, so anything under 8000 was ended by the
  // Cancel.
  EXPECT_LT(spent, 8000u);
  // One id means that the cancelled request was not tried again.
  EXPECT_EQ(ReceivedIds(waiter, community).size(), 1u);
}

// Handle slots free for new objects: entities are made until the table is full, then freed.
int FreeHandleSlots() {
  // Entities need a session, and this one takes a slot itself, hence the + 1 in the result: 20
  // entities made mean 21 free slots.
  HSNMP_SESSION probe = SnmpOpen(nullptr, 0);
  if (!probe) return 0;
  std::vector<HSNMP_ENTITY> made;
  // The limit ends the loop even if making entities never fails.
  for (int i = 0; i < SNMP_HANDLE_SLOTS; ++i) {
    HSNMP_ENTITY e = SnmpStrToEntity(probe, "127.0.0.1");
    if (!e) break;
    made.push_back(e);
  }
  for (HSNMP_ENTITY e : made) SnmpFreeEntity(e);
  SnmpClose(probe);
  return static_cast<int>(made.size()) + 1;
}

// What one reading thread asks for and must get back: OID, and the value as text.
struct Expected {
  const char* oid;
  const char* text;
};

// The prefix puts the type into the text, so one comparison checks both: -129 as an integer is
// "i:-129", while a counter of 5 is "u:5" and not "i:5".
std::string ValueText(const CSnmpVariable& v) {
  const smiVALUE& value = v.Value();
  switch (value.syntax) {
    case SNMP_SYNTAX_OCTETS:
      return "s:" + Text(v);
    case SNMP_SYNTAX_INT:
      return "i:" + std::to_string(value.value.sNumber);
    case SNMP_SYNTAX_CNTR32:
    case SNMP_SYNTAX_GAUGE32:
    case SNMP_SYNTAX_TIMETICKS:
      return "u:" + std::to_string(value.value.uNumber);
    case SNMP_SYNTAX_OID: {
      char text[kSnmpOidTextSize];
      return SnmpOidToStr(&value.value.oid, sizeof text, text) ? std::string("o:") + text : "o:?";
    }
    default:
      // Matches no expected text, so an unforeseen type is reported with its number.
      return "syntax " + std::to_string(value.syntax);
  }
}

// Sessions of one thread, one after another, each reading the values twice; the first thing
// that went wrong, or "".
std::string ReadRepeatedly(const std::vector<Expected>& expected, int sessions) {
  SnmpTestWaiter waiter;  // made here: the library's notifications come to this thread
  DeviceTarget target = {};
  target.protocol = kTargetProtocolIp;
  strncpy(target.address, AgentAddress(), sizeof target.address - 1);
  strncpy(target.getCommunity, kCommunity, sizeof target.getCommunity - 1);
  // The session closes at the end of each round, so the rounds make and free handles over and over
  // while the other thread does the same.
  for (int round = 0; round < sessions; ++round) {
    int error = -1;
    CSnmpSession session(&target, &waiter, error);
    if (error != 0) return "round " + std::to_string(round) + ": session " + std::to_string(error);
    for (int get = 0; get < 2; ++get) {
      std::vector<std::unique_ptr<CSnmpVariable>> items;
      std::vector<CSnmpVariable*> pointers;
      // New variables for each Get, so that a value left from the reading before cannot pass for a
      // fresh one.
      for (const Expected& e : expected) {
        items.emplace_back(new CSnmpVariable);
        items.back()->SetOid(e.oid);
        pointers.push_back(items.back().get());
      }
      int status = -1, index = -1;
      int result = session.Get(pointers.data(), static_cast<int>(pointers.size()), status, index);
      // Prefix for a failure text, such as "round 3 get 1: i:-128" for a wrong value. The text
      // goes back to the main thread, which does the checking.
      std::string at = "round " + std::to_string(round) + " get " + std::to_string(get) + ": ";
      if (result != 0 || status != 0) return at + "result " + std::to_string(result);
      for (size_t i = 0; i < expected.size(); ++i) {
        // The name is checked before the value, which tells an answer to another question from a
        // wrong value for the right one.
        if (NameText(*items[i]) != expected[i].oid) return at + "name " + NameText(*items[i]);
        if (ValueText(*items[i]) != expected[i].text) return at + ValueText(*items[i]);
      }
    }
  }
  return "";
}

TEST_F(SnmpSessionTest, TwoThreadsReadTheAgentSideBySide) {
  // Counted before the threads start and again after both have ended, because handles in use in
  // between would change the number.
  const int freeBefore = FreeHandleSlots();
  ASSERT_GT(freeBefore, 10);
  // The two lists share no OID and no value, so an answer that reached the wrong thread would
  // show.
  const std::vector<Expected> first = {
      {"1.3.6.1.2.1.1.5.0", "s:kes-request-agent"},
      {"1.3.6.1.4.1.99990.1.1.0", "i:-129"},
      {"1.3.6.1.4.1.99990.1.7.0", "u:3000000000"}};
  const std::vector<Expected> second = {
      {"1.3.6.1.2.1.1.6.0", "s:Building 2, Room 201, next to the plotter on the left wall"},
      {"1.3.6.1.4.1.99990.1.3.0", "o:1.3.6.1.4.1.683.1.9"},
      {"1.3.6.1.4.1.99990.1.4.0", "u:123456"},
      {"1.3.6.1.4.1.99990.1.2.0", "u:4294967295"}};
  // Thirty sessions with two requests each make 60 requests per thread.
  const int kSessions = 30;
  // Each thread writes only its own element, and both are read after the joins, so no lock is
  // needed.
  std::string failures[2];
  std::thread a([&] { failures[0] = ReadRepeatedly(first, kSessions); });
  std::thread b([&] { failures[1] = ReadRepeatedly(second, kSessions); });
  a.join();
  b.join();
  EXPECT_EQ(failures[0], "");
  EXPECT_EQ(failures[1], "");
  // Every handle the readings made is free again.
  EXPECT_EQ(FreeHandleSlots(), freeBefore);
}

}  // namespace
