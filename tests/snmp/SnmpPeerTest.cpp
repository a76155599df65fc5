// The SNMP library against net-snmp on loopback: GET requests to snmpd compared with what
// snmpget reads, a wrong community, noSuchName, and version-1 traps from snmptrap.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "NativeCommand.h"
#include "Snmp.h"
#include "WindowMessageWaiter.h"

namespace {

// Several tests here ask net-snmp's command-line tool and the library the same question, then
// render the library's reply in the tool's output format and compare the two texts. SendGet builds
// and sends a request and releases everything it made. Receive then waits for the window
// notification, takes the message out of the session and copies it into plain strings. These
// helpers share the fixture's window, session and agent handle, so SetUp has to succeed first. The
// trap fixture adds a registration to that session and lets snmptrap send, so traps arrive through
// the same Receive.
const UINT kNotifyMessage = WM_USER + 0x162;
const DWORD kAnswerMs = 15000;
const DWORD kSilenceMs = 3000;  // how long a dropped request is given to (not) answer
const char kCommunity[] = "kestest";
// Assignments put in front of each tool command. With no MIB modules to load, the tool has no
// object names or display hints to print, which keeps its text comparable. The trailing space
// separates them from the tool name.
const char kNetSnmpEnv[] = "MIBS= MIBDIRS=/nonexistent ";
const char kTrapTarget[] = "127.0.161.4:162";  // our trap socket listens on every address

// An unset variable reads as an empty string, since building a std::string from a null pointer is
// undefined. SetUp's emptiness check relies on this.
std::string Env(const char* name) {
  const char* v = getenv(name);
  return v ? v : "";
}

// The values the agent serves (see peer_agent.sh).
const char* const kServedOids[] = {
    "1.3.6.1.2.1.1.5.0",      "1.3.6.1.2.1.1.6.0",      "1.3.6.1.4.1.683.6.1.0",
    "1.3.6.1.4.1.683.6.2.0",  "1.3.6.1.4.1.683.6.3.0",  "1.3.6.1.4.1.683.6.4.0",
    "1.3.6.1.4.1.683.6.5.0",  "1.3.6.1.4.1.683.6.6.0",  "1.3.6.1.4.1.683.6.7.0",
};

// Gives the numbers without a leading dot, so {1, 3, 6} becomes "1.3.6" and an empty OID gives "".
// Callers that compare with net-snmp's -On output add the dot themselves.
std::string OidText(const smiOID& oid) {
  std::string text;
  for (smiUINT32 i = 0; i < oid.len; ++i) text += (i ? "." : "") + std::to_string(oid.ptr[i]);
  return text;
}

// A value as snmpget prints it with -On -OQ -Ot.
std::string ValueText(const smiVALUE& v) {
  // Signed and unsigned values are read through different union members, so a counter above
  // 2147483647 does not print as negative.
  switch (v.syntax) {
    case SNMP_SYNTAX_INT:
      return std::to_string(v.value.sNumber);
    case SNMP_SYNTAX_CNTR32:
    case SNMP_SYNTAX_GAUGE32:
    case SNMP_SYNTAX_TIMETICKS:
    case SNMP_SYNTAX_UINT32:
      return std::to_string(v.value.uNumber);
    case SNMP_SYNTAX_OCTETS:
      // The string is counted, not terminated, so its length has to be passed. The added quotes
      // match those the tool prints.
      return "\"" + std::string(reinterpret_cast<const char*>(v.value.string.ptr), v.value.string.len) + "\"";
    case SNMP_SYNTAX_OID:
      return "." + OidText(v.value.oid);
    case SNMP_SYNTAX_NULL:
      return "NULL";
  }
  // A syntax without a case above yields its number, so a failed comparison shows which one
  // arrived.
  return "syntax " + std::to_string(v.syntax);
}

// One variable binding as text that the test owns, still valid after Receive has freed the
// library's descriptors. The name has no leading dot, and the value is in ValueText's format.
struct Binding {
  std::string name;
  smiUINT32 syntax;
  std::string value;
};

// The error fields start at -1, so a test that expects 0 cannot pass on a struct that was not
// filled in.
struct Received {
  smiUINT32 type = 0;
  smiINT32 requestId = 0;
  smiINT errorStatus = -1, errorIndex = -1;
  std::string community;
  std::string source;
  std::vector<Binding> bindings;
};

// Gives each test its own library startup, session and agent entity. It needs KES_SNMP_AGENT for
// the agent's address and KES_SNMP_SCRATCH for running the tools.
class SnmpPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(Env("KES_SNMP_AGENT").empty()) << "the agent fixture sets KES_SNMP_AGENT";
    ASSERT_EQ(1u, SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr));
    // The session gets the window and message that the waiter watches. Without them Receive would
    // time out even though an answer had arrived.
    session = SnmpOpen(waiter.window(), kNotifyMessage);
    ASSERT_NE(0u, session);
    agent = SnmpStrToEntity(session, Env("KES_SNMP_AGENT").c_str());
    ASSERT_NE(0u, agent);
  }
  // The session is closed before the library shuts down. The window outlives both, because the
  // waiter is a member and is destroyed only after TearDown.
  void TearDown() override {
    SnmpClose(session);
    SnmpCleanup();
  }

  // The length leaves out the terminator, so "kestest" is passed as 7 bytes. The caller has to
  // free the returned handle with SnmpFreeContext.
  HSNMP_CONTEXT Context(const char* community) {
    smiOCTETS octets = {static_cast<smiUINT32>(strlen(community)),
                        reinterpret_cast<smiLPBYTE>(const_cast<char*>(community))};
    return SnmpStrToContext(session, &octets);
  }

  // Sends a GetRequest for the OIDs; its request id.
  smiINT32 SendGet(const std::vector<std::string>& oids, const char* community, smiINT32 id,
                   smiUINT32 type = SNMP_PDU_GET) {
    // The checks in this function are EXPECT, not ASSERT, because a fatal assertion cannot be used
    // in a function that returns a value. Callers check the returned id instead.
    HSNMP_VBL vbl = SnmpCreateVbl(session, nullptr, nullptr);
    EXPECT_NE(0u, vbl);
    for (const std::string& text : oids) {
      smiOID oid;
      EXPECT_NE(0u, SnmpStrToOid(text.c_str(), &oid)) << text;
      smiVALUE null;
      memset(&null, 0, sizeof null);
      null.syntax = SNMP_SYNTAX_NULL;
      // Index 0 appends a new binding, so the list keeps the order of the OIDs. The tests depend
      // on that order when they compare replies by position.
      EXPECT_EQ(1u, SnmpSetVb(vbl, 0, &oid, &null));
      // SnmpStrToOid allocated the number array, so it is released once per OID, after the binding
      // has been set.
      SnmpFreeDescriptor(SNMP_SYNTAX_OID, reinterpret_cast<smiLPOPAQUE>(&oid));
    }
    HSNMP_PDU pdu = SnmpCreatePdu(session, type, id, 0, 0, vbl);
    HSNMP_CONTEXT context = Context(community);
    // The result is taken as the request id, with 0 meaning failure. That is how a caller that
    // passed id 0 learns which id was chosen.
    smiINT32 sent = static_cast<smiINT32>(SnmpSendMsg(session, 0, agent, context, pdu));
    EXPECT_NE(0, sent) << SnmpGetLastError(session);
    SnmpFreePdu(pdu);
    SnmpFreeVbl(vbl);
    SnmpFreeContext(context);
    return sent;
  }

  // Waits for the window message and takes the message the library received.
  [[nodiscard]] bool Receive(Received* r, DWORD timeoutMs = kAnswerMs) {
    // A timeout returns false without recording a failure, because WrongCommunityGetsNoAnswer
    // expects exactly that. A message that was announced but cannot be taken does record one, just
    // below.
    if (!waiter.Wait(timeoutMs)) return false;
    HSNMP_ENTITY src = 0, dst = 0;
    HSNMP_CONTEXT context = 0;
    HSNMP_PDU pdu = 0;
    smiINT32 id = static_cast<smiINT32>(SnmpRecvMsg(session, &src, &dst, &context, &pdu));
    if (!pdu) {
      ADD_FAILURE() << "SnmpRecvMsg failed with " << SnmpGetLastError(session);
      return false;
    }
    HSNMP_VBL vbl = 0;
    EXPECT_EQ(1u, SnmpGetPduData(pdu, &r->type, &r->requestId, &r->errorStatus, &r->errorIndex, &vbl));
    // The id returned by the receive call and the id inside the PDU must agree, whichever of the
    // two a caller uses.
    EXPECT_EQ(id, r->requestId);
    smiOCTETS community;
    if (SnmpContextToStr(context, &community)) {
      r->community.assign(reinterpret_cast<char*>(community.ptr), community.len);
      SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &community);
    }
    char text[64] = "";
    SnmpEntityToStr(src, sizeof text, text);
    r->source = text;
    smiUINT32 count = SnmpCountVbl(vbl);
    // Bindings are numbered from 1 to count, unlike the vector they are copied into.
    for (smiUINT32 i = 1; i <= count; ++i) {
      smiOID name;
      smiVALUE value;
      if (!SnmpGetVb(vbl, i, &name, &value)) continue;
      // The texts are built before the descriptors are freed below, since both name and value
      // point into memory owned by those descriptors.
      r->bindings.push_back({OidText(name), value.syntax, ValueText(value)});
      SnmpFreeDescriptor(SNMP_SYNTAX_OID, reinterpret_cast<smiLPOPAQUE>(&name));
      if (value.syntax == SNMP_SYNTAX_OID || value.syntax == SNMP_SYNTAX_OCTETS)
        SnmpFreeDescriptor(value.syntax, &value.value.string);
    }
    // Everything handed out by the receive call is released here, so the caller keeps only the
    // copies in *r.
    SnmpFreeVbl(vbl);
    SnmpFreePdu(pdu);
    SnmpFreeContext(context);
    SnmpFreeEntity(src);
    SnmpFreeEntity(dst);
    return true;
  }

  // Runs a net-snmp tool; its output.
  std::string NetSnmp(const std::string& arguments, int* code) {
    // The tool's exit status goes to *code and is left to the caller, because some tests want the
    // tool to fail. Only a command that could not be run counts as a failure here.
    NativeCommand command(Env("KES_SNMP_SCRATCH"));
    std::string out;
    bool ran = command.Run(kNetSnmpEnv + arguments, &out, code);
    EXPECT_TRUE(ran) << arguments;
    return out;
  }

  WindowMessageWaiter waiter{kNotifyMessage};
  HSNMP_SESSION session = 0;
  HSNMP_ENTITY agent = 0;
};

TEST_F(SnmpPeerTest, GetReturnsWhatSnmpgetReads) {
  std::vector<std::string> oids(std::begin(kServedOids), std::end(kServedOids));
  // The options fix the format rebuilt below: numeric OIDs, "name = value" without a type, and
  // time ticks as a bare number.
  std::string arguments = "snmpget -v1 -c kestest -On -OQ -Ot -r1 -t5 " + Env("KES_SNMP_AGENT");
  for (const std::string& oid : oids) arguments += " " + oid;
  int code = -1;
  std::string expected = NetSnmp(arguments, &code);
  ASSERT_EQ(0, code) << expected;

  smiINT32 id = SendGet(oids, kCommunity, 0x4B455301);
  EXPECT_EQ(0x4B455301, id);
  Received r;
  ASSERT_TRUE(Receive(&r));
  EXPECT_EQ(SNMP_PDU_RESPONSE, r.type);
  EXPECT_EQ(id, r.requestId);
  EXPECT_EQ(0, r.errorStatus);
  EXPECT_EQ(0, r.errorIndex);
  EXPECT_EQ(kCommunity, r.community);
  EXPECT_EQ(Env("KES_SNMP_AGENT"), r.source);
  std::string ours;
  // Rebuilds the tool's output line by line; the first line, for instance, is .1.3.6.1.2.1.1.5.0 =
  // "kes-agent". Names, values and order are thus all checked by one comparison.
  for (const Binding& b : r.bindings) ours += "." + b.name + " = " + b.value + "\n";
  EXPECT_EQ(expected, ours);
  // Must be fatal, because the loop below indexes the nine expected syntaxes by binding number.
  ASSERT_EQ(oids.size(), r.bindings.size());
  // In the order of kServedOids. The text comparison cannot tell a counter from a gauge with the
  // same number, so the syntaxes are checked separately.
  const smiUINT32 syntaxes[] = {SNMP_SYNTAX_OCTETS, SNMP_SYNTAX_OCTETS,   SNMP_SYNTAX_INT,
                                SNMP_SYNTAX_CNTR32, SNMP_SYNTAX_OID,      SNMP_SYNTAX_TIMETICKS,
                                SNMP_SYNTAX_GAUGE32, SNMP_SYNTAX_INT,     SNMP_SYNTAX_OCTETS};
  for (size_t i = 0; i < r.bindings.size(); ++i) EXPECT_EQ(syntaxes[i], r.bindings[i].syntax) << i;
}

TEST_F(SnmpPeerTest, GetNextAnswersLikeSnmpgetnext) {
  // GETNEXT answers with the first object after the given name, so the start need not exist
  // itself. The first name is a full instance; the other two lack the final .0, and
  // 1.3.6.1.4.1.683.6.6 leads to the served 1.3.6.1.4.1.683.6.6.0.
  std::vector<std::string> oids = {"1.3.6.1.4.1.683.6.1.0", "1.3.6.1.4.1.683.6.6", "1.3.6.1.2.1.1.4"};
  std::string arguments = "snmpgetnext -v1 -c kestest -On -OQ -Ot -r1 -t5 " + Env("KES_SNMP_AGENT");
  for (const std::string& oid : oids) arguments += " " + oid;
  int code = -1;
  std::string expected = NetSnmp(arguments, &code);
  ASSERT_EQ(0, code) << expected;
  ASSERT_NE(0, SendGet(oids, kCommunity, 4242, SNMP_PDU_GETNEXT));
  Received r;
  ASSERT_TRUE(Receive(&r));
  EXPECT_EQ(0, r.errorStatus);
  std::string ours;
  for (const Binding& b : r.bindings) ours += "." + b.name + " = " + b.value + "\n";
  EXPECT_EQ(expected, ours);
}

TEST_F(SnmpPeerTest, ThirtyTwoBindingsInOneRequest) {
  std::vector<std::string> oids;
  // The 9 is the number of entries in kServedOids. 32 is 3 * 9 + 5, so the first five OIDs are
  // asked for four times and the rest three times, which also covers duplicate names in one
  // request.
  for (int i = 0; i < 32; ++i) oids.push_back(kServedOids[i % 9]);
  std::string arguments = "snmpget -v1 -c kestest -On -OQ -Ot -r1 -t5 " + Env("KES_SNMP_AGENT");
  for (const std::string& oid : oids) arguments += " " + oid;
  int code = -1;
  std::string expected = NetSnmp(arguments, &code);
  ASSERT_EQ(0, code) << expected;
  ASSERT_NE(0, SendGet(oids, kCommunity, 3232));
  Received r;
  ASSERT_TRUE(Receive(&r));
  ASSERT_EQ(32u, r.bindings.size());
  std::string ours;
  for (const Binding& b : r.bindings) ours += "." + b.name + " = " + b.value + "\n";
  EXPECT_EQ(expected, ours);
}

TEST_F(SnmpPeerTest, AutomaticRequestIdsAndRepeatedRequests) {
  // Request id 0 asks the library for one; each exchange is answered with its own id.
  for (int round = 0; round < 3; ++round) {
    smiINT32 id = SendGet({"1.3.6.1.2.1.1.5.0"}, kCommunity, 0);
    ASSERT_NE(0, id);
    Received r;
    ASSERT_TRUE(Receive(&r)) << round;
    EXPECT_EQ(id, r.requestId);
    ASSERT_EQ(1u, r.bindings.size());
    EXPECT_EQ("\"kes-agent\"", r.bindings[0].value);
  }
}

TEST_F(SnmpPeerTest, WrongCommunityGetsNoAnswer) {
  int code = -1;
  // No retries and a one-second timeout let the tool give up quickly, since the agent is expected
  // to stay silent.
  std::string out = NetSnmp("snmpget -v1 -c wrong -r0 -t1 " + Env("KES_SNMP_AGENT") + " 1.3.6.1.2.1.1.5.0", &code);
  EXPECT_NE(0, code);
  EXPECT_NE(std::string::npos, out.find("Timeout")) << out;
  ASSERT_NE(0, SendGet({"1.3.6.1.2.1.1.5.0"}, "wrong", 77));
  Received r;
  EXPECT_FALSE(Receive(&r, kSilenceMs));
  // The session still works with the right community afterwards.
  ASSERT_NE(0, SendGet({"1.3.6.1.2.1.1.5.0"}, kCommunity, 78));
  ASSERT_TRUE(Receive(&r));
  EXPECT_EQ(78, r.requestId);
}

TEST_F(SnmpPeerTest, NoSuchNameComesBackAsTheAgentSendsIt) {
  int code = -1;
  std::string out = NetSnmp("snmpget -v1 -c kestest -On -r1 -t5 " + Env("KES_SNMP_AGENT") +
                                " 1.3.6.1.2.1.1.5.0 1.3.6.1.4.1.683.9.9.0",
                            &code);
  EXPECT_NE(std::string::npos, out.find("noSuchName")) << out;
  EXPECT_NE(std::string::npos, out.find("Failed object: .1.3.6.1.4.1.683.9.9.0")) << out;
  ASSERT_NE(0, SendGet({"1.3.6.1.2.1.1.5.0", "1.3.6.1.4.1.683.9.9.0"}, kCommunity, 99));
  Received r;
  ASSERT_TRUE(Receive(&r));
  EXPECT_EQ(SNMP_PDU_RESPONSE, r.type);
  EXPECT_EQ(SNMP_ERROR_NOSUCHNAME, r.errorStatus);
  // Error indexes count from 1, so 2 names the second OID, the one the agent does not serve.
  EXPECT_EQ(2, r.errorIndex);
  // SNMPv1 agents return the request's bindings unchanged with the error.
  ASSERT_EQ(2u, r.bindings.size());
  EXPECT_EQ("1.3.6.1.2.1.1.5.0", r.bindings[0].name);
  EXPECT_EQ("1.3.6.1.4.1.683.9.9.0", r.bindings[1].name);
  EXPECT_EQ(SNMP_SYNTAX_NULL, r.bindings[1].syntax);
}

// Adds trap reception to the session. Unregistering comes before the base TearDown because it
// still needs the open session.
class SnmpTrapPeerTest : public SnmpPeerTest {
 protected:
  void SetUp() override {
    SnmpPeerTest::SetUp();
    // The zero entities and context and the null notification OID act as wildcards, so traps from
    // any sender and community are delivered.
    ASSERT_EQ(1u, SnmpRegister(session, 0, 0, 0, nullptr, SNMPAPI_ON)) << SnmpGetLastError(session);
  }
  void TearDown() override {
    SnmpRegister(session, 0, 0, 0, nullptr, SNMPAPI_OFF);
    SnmpPeerTest::TearDown();
  }
  // The arguments are the enterprise, agent address, generic number, specific number and uptime,
  // then an OID, type and value for each binding. If no trap arrives the result has no bindings,
  // and the callers' fatal count checks stop the test before indexing.
  Received Trap(const std::string& arguments) {
    int code = -1;
    std::string out = NetSnmp("snmptrap -v1 -c kestrap " + std::string(kTrapTarget) + " " + arguments, &code);
    EXPECT_EQ(0, code) << out;
    Received r;
    EXPECT_TRUE(Receive(&r)) << arguments;
    return r;
  }
};

TEST_F(SnmpTrapPeerTest, GenericTrapArrivesAsSnmpV2Trap) {
  Received r = Trap("1.3.6.1.4.1.683 127.0.161.5 3 0 4321 1.3.6.1.2.1.2.2.1.1.7 i 7");
  EXPECT_EQ(SNMP_PDU_TRAP, r.type);
  EXPECT_EQ(1, r.requestId);
  EXPECT_EQ(0, r.errorStatus);
  EXPECT_EQ(0, r.errorIndex);
  EXPECT_EQ("kestrap", r.community);
  // One binding was sent and four arrive: the uptime and the trap's identity come first, then the
  // sender's own binding, then the enterprise.
  ASSERT_EQ(4u, r.bindings.size());
  EXPECT_EQ("1.3.6.1.2.1.1.3.0", r.bindings[0].name);
  EXPECT_EQ(SNMP_SYNTAX_TIMETICKS, r.bindings[0].syntax);
  EXPECT_EQ("4321", r.bindings[0].value);
  EXPECT_EQ("1.3.6.1.6.3.1.1.4.1.0", r.bindings[1].name);
  // The last number is the generic trap number plus one: 3 was sent, so 4 arrives.
  EXPECT_EQ(".1.3.6.1.6.3.1.1.5.4", r.bindings[1].value);  // linkUp
  EXPECT_EQ("1.3.6.1.2.1.2.2.1.1.7", r.bindings[2].name);
  EXPECT_EQ("7", r.bindings[2].value);
  EXPECT_EQ("1.3.6.1.6.3.1.1.4.3.0", r.bindings[3].name);
  EXPECT_EQ(".1.3.6.1.4.1.683", r.bindings[3].value);
}

TEST_F(SnmpTrapPeerTest, EnterpriseSpecificTrapArrivesAsSnmpV2Trap) {
  Received r = Trap("1.3.6.1.4.1.683 127.0.161.5 6 12 98765 1.3.6.1.4.1.683.6.1.0 s 'paper out' "
                    "1.3.6.1.4.1.683.6.2.0 c 17");
  EXPECT_EQ(SNMP_PDU_TRAP, r.type);
  ASSERT_EQ(5u, r.bindings.size());
  EXPECT_EQ("98765", r.bindings[0].value);
  // For generic number 6 the identity is the enterprise, then 0, then the specific number:
  // 1.3.6.1.4.1.683 with 12 gives 1.3.6.1.4.1.683.0.12.
  EXPECT_EQ(".1.3.6.1.4.1.683.0.12", r.bindings[1].value);
  EXPECT_EQ("\"paper out\"", r.bindings[2].value);
  EXPECT_EQ(SNMP_SYNTAX_CNTR32, r.bindings[3].syntax);
  EXPECT_EQ("17", r.bindings[3].value);
  EXPECT_EQ(".1.3.6.1.4.1.683", r.bindings[4].value);
}

TEST_F(SnmpTrapPeerTest, EveryGenericTrapNumber) {
  // Indexed by the generic number sent, 0 to 5. Number 6 has no fixed identity and is covered by
  // the enterprise-specific test.
  const char* const expected[] = {"1", "2", "3", "4", "5", "6"};  // coldStart .. egpNeighborLoss
  for (int generic = 0; generic <= 5; ++generic) {
    Received r = Trap("1.3.6.1.4.1.683 127.0.161.5 " + std::to_string(generic) + " 0 1");
    // No bindings were sent, so only the uptime, the identity and the enterprise remain.
    ASSERT_EQ(3u, r.bindings.size()) << generic;
    EXPECT_EQ(std::string(".1.3.6.1.6.3.1.1.5.") + expected[generic], r.bindings[1].value);
  }
}

}  // namespace
