// SNMP library calls: task and handle table, sessions, entities, contexts, PDUs, lists, OIDs.
#include "CoreTestSupport.h"

namespace {

// A process id that no process has (far above any the systems hand out).
const uint32_t kDeadProcess = 0x7FFFFFF0;

// The SNMP constants are cast to unsigned so that EXPECT_EQ compares them with the library's
// unsigned results without mixing signs.
uint32_t E(int n) { return static_cast<uint32_t>(n); }

// A plain TEST, since these calls must run before any startup. Each call made too early returns 0,
// and the state after cleanup must look the same as the state before startup.
TEST(SnmpTaskTest, BeforeStartupNothingWorks) {
  EXPECT_EQ(E(SNMPAPI_NOT_INITIALIZED), SnmpGetLastError(0));
  EXPECT_EQ(0u, SnmpOpen(nullptr, 1));
  EXPECT_EQ(0u, SnmpCleanup());
  smiUINT32 mode = 7;
  EXPECT_EQ(0u, SnmpGetTranslateMode(&mode));
  // retransmit starts at 9 because the expected SNMPAPI_OFF is 0, so a startup that left the
  // variable alone would be noticed.
  smiUINT32 major = 0, minor = 0, level = 0, translate = 0, retransmit = 9;
  ASSERT_EQ(1u, SnmpStartup(&major, &minor, &level, &translate, &retransmit));
  EXPECT_EQ(1u, major);
  EXPECT_EQ(1u, minor);
  EXPECT_EQ(1u, level);
  EXPECT_EQ(E(SNMPAPI_UNTRANSLATED_V1), translate);
  EXPECT_EQ(E(SNMPAPI_OFF), retransmit);
  // Success is recorded as 1, not 0, so a last error of 1 means the previous call went well.
  EXPECT_EQ(1u, SnmpGetLastError(0));
  EXPECT_EQ(1u, SnmpCleanup());
  EXPECT_EQ(E(SNMPAPI_NOT_INITIALIZED), SnmpGetLastError(0));
}

// A startup without a cleanup in between discards the handles of the first one. Both the list and
// its session must be gone. The null arguments also show that a caller may ignore all five startup
// results.
TEST(SnmpTaskTest, SecondStartupForgetsEveryHandle) {
  ASSERT_EQ(1u, SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr));
  HSNMP_SESSION s = SnmpOpen(nullptr, 1);
  HSNMP_VBL vbl = SnmpCreateVbl(s, nullptr, nullptr);
  ASSERT_NE(0u, vbl);
  ASSERT_EQ(1u, SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr));
  // A count of 0 could also mean an empty list. The error code checked next is what proves that
  // the handle is dead.
  EXPECT_EQ(0u, SnmpCountVbl(vbl));
  EXPECT_EQ(E(SNMPAPI_ENTITY_INVALID), SnmpGetLastError(0));
  EXPECT_EQ(0u, SnmpClose(s));
  EXPECT_EQ(E(SNMPAPI_SESSION_INVALID), SnmpGetLastError(0));
  EXPECT_EQ(1u, SnmpCleanup());
}

// Filling every record with a dead process id makes the task table look full, so startup can
// succeed only by reclaiming records.
TEST(SnmpTaskTest, RecordsOfEndedProcessesAreReused) {
  for (SnmpTaskRecord& t : g_snmpTasks) t.processId = kDeadProcess;
  ASSERT_EQ(1u, SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(SnmpCurrentProcessId(), g_snmpTasks[0].processId);
  // Startup clears all the dead records, not just the one it takes for itself.
  for (int i = 1; i < SNMP_MAX_TASKS; ++i) EXPECT_EQ(0u, g_snmpTasks[i].processId);
  EXPECT_EQ(1u, SnmpCleanup());
}

// Adds nothing to the base fixture. It gives the handle tests their own suite name.
class SnmpHandleTest : public SnmpLibraryTest {};

// 65537 is 0x10001, whose low sixteen bits are 1, so it reaches the same slot as the session
// handle 1.
TEST_F(SnmpHandleTest, HandlesCountByTheirLowSixteenBits) {
  EXPECT_EQ(1u, session);  // the first slot of a fresh table
  EXPECT_EQ(nullptr, SnmpHandleGet(0));
  EXPECT_EQ(nullptr, SnmpHandleGet(64));
  EXPECT_NE(nullptr, SnmpHandleGet(65537));
  EXPECT_EQ(1u, SnmpGetLastError(65537));
  HSNMP_VBL vbl = SnmpCreateVbl(65537, nullptr, nullptr);
  ASSERT_NE(0u, vbl);
  // Setting bit 16 leaves the low half alone, so this frees the list just made. The plain handle
  // must then be dead too.
  EXPECT_EQ(1u, SnmpFreeVbl(vbl | 0x10000));
  EXPECT_EQ(0u, SnmpGetLastError(vbl));
  EXPECT_EQ(E(SNMPAPI_ENTITY_INVALID), LastError());
}

// Two slots are not available for lists: slot 0, which is never a valid handle, and the one
// holding the fixture's session. The loop therefore fills the table exactly, and the next create
// must fail.
TEST_F(SnmpHandleTest, AFullTableFailsWithAllocError) {
  std::vector<HSNMP_VBL> lists;
  for (int i = 0; i < SNMP_HANDLE_SLOTS - 2; ++i) {
    HSNMP_VBL v = SnmpCreateVbl(session, nullptr, nullptr);
    ASSERT_NE(0u, v) << i;
    lists.push_back(v);
  }
  EXPECT_EQ(0u, SnmpCreateVbl(session, nullptr, nullptr));
  EXPECT_EQ(E(SNMPAPI_ALLOC_ERROR), LastError());
  EXPECT_EQ(E(SNMPAPI_ALLOC_ERROR), SnmpGetLastError(session));
  // PDUs and contexts take their slots from the same table as lists, so they fail as well.
  EXPECT_EQ(0u, SnmpCreatePdu(session, SNMP_PDU_GET, 0, 0, 0, 0));
  std::string text = "public";
  smiOCTETS octets = {6, reinterpret_cast<smiLPBYTE>(&text[0])};
  EXPECT_EQ(0u, SnmpStrToContext(session, &octets));
  EXPECT_EQ(E(SNMPAPI_ALLOC_ERROR), LastError());
  // One freed list makes room for a PDU, so a slot is not tied to the kind of object it held
  // before.
  SnmpFreeVbl(lists.back());
  EXPECT_NE(0u, SnmpCreatePdu(session, SNMP_PDU_GET, 0, 0, 0, 0));
}

TEST_F(SnmpHandleTest, SlotsOfEndedProcessesAreReclaimed) {
  HSNMP_VBL vbl = SnmpCreateVbl(session, nullptr, nullptr);
  smiVALUE v{};
  v.syntax = SNMP_SYNTAX_INT;
  std::vector<smiUINT32> ids = {1, 3};
  smiOID name = OidOf(ids);
  ASSERT_EQ(1u, SnmpSetVb(vbl, 0, &name, &v));
  // Changes the owner directly to imitate a process that ended without cleaning up. Using the
  // handle as an array index works because it has no bits set above the low sixteen.
  g_snmpHandles[vbl].ownerProcessId = kDeadProcess;
  EXPECT_EQ(0u, SnmpCountVbl(vbl));  // the lookup empties the slot, bindings and all
  EXPECT_EQ(0u, g_snmpHandles[vbl].ownerProcessId);
  EXPECT_EQ(nullptr, g_snmpHandles[vbl].object);
}

// Covers which settings are accepted and what is read back afterwards. A refused mode must leave
// the current one in place: after the failed 0, the translate mode is still 1.
TEST_F(SnmpHandleTest, ModesTimeoutsAndRetries) {
  EXPECT_EQ(0u, SnmpSetTranslateMode(0));
  EXPECT_EQ(E(SNMPAPI_MODE_INVALID), LastError());
  smiUINT32 mode = 0;
  EXPECT_EQ(1u, SnmpGetTranslateMode(&mode));
  EXPECT_EQ(1u, mode);
  EXPECT_EQ(1u, SnmpSetTranslateMode(SNMPAPI_UNTRANSLATED_V1));
  // Retransmission by the library cannot be turned on. Only the OFF setting is accepted.
  EXPECT_EQ(0u, SnmpSetRetransmitMode(SNMPAPI_ON));
  EXPECT_EQ(E(SNMPAPI_MODE_INVALID), LastError());
  EXPECT_EQ(1u, SnmpSetRetransmitMode(SNMPAPI_OFF));
  EXPECT_EQ(1u, SnmpGetRetransmitMode(&mode));
  EXPECT_EQ(0u, mode);

  EXPECT_EQ(0u, SnmpSetTimeout(session, 100));  // a session is not an entity
  EXPECT_EQ(E(SNMPAPI_ENTITY_INVALID), LastError());
  HSNMP_ENTITY e = LoopbackEntity();
  EXPECT_EQ(1u, SnmpSetTimeout(e, 100));
  // Both start at 5 so that the zeros below are seen to be written by the call. The timeout of 100
  // was accepted, yet it reads back as 0.
  smiTIMETICKS policy = 5, actual = 5;
  EXPECT_EQ(1u, SnmpGetTimeout(e, &policy, &actual));
  EXPECT_EQ(0u, policy);
  EXPECT_EQ(0u, actual);
  // Unlike the timeout, the retry count is kept: the 3 comes back as both policy and actual value.
  // Entity 0 is accepted here.
  EXPECT_EQ(1u, SnmpSetRetry(0, 3));
  smiUINT32 p = 0, a = 0;
  EXPECT_EQ(1u, SnmpGetRetry(0, &p, &a));
  EXPECT_EQ(3u, p);
  EXPECT_EQ(3u, a);
}

// The form of the text alone picks the transport. A text that is refused must return 0, record
// ENTITY_UNKNOWN on the session and use up no slot.
TEST_F(SnmpHandleTest, EntityTextsChooseTheirTransport) {
  struct Case {
    const char* text;
    bool made;
    uint32_t transport;
  } cases[] = {
      {"127.0.0.1", true, SNMP_TRANSPORT_UDP},
      {"COM1", true, SNMP_TRANSPORT_SERIAL},
      {"COM1:", true, SNMP_TRANSPORT_SERIAL},
      {"COM10", false, 0},
      {"com1", false, 0},          // not upper case: IPX, which refuses it
      {"printserver", false, 0},   // no dot: IPX
      {"0000000a-00c0f0123456", true, SNMP_TRANSPORT_IPX},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    // Counted anew for each text, so a slot leaked by one refused text is reported against that
    // text.
    int before = UsedSlots();
    HSNMP_ENTITY e = SnmpStrToEntity(session, c.text);
    if (!c.made) {
      EXPECT_EQ(0u, e) << c.text;
      EXPECT_EQ(E(SNMPAPI_ENTITY_UNKNOWN), SnmpGetLastError(session)) << c.text;
      EXPECT_EQ(before, UsedSlots()) << c.text;
      continue;
    }
    ASSERT_NE(0u, e) << c.text;
    // Reads the transport from the record itself. The pointer is used without a null check, which
    // relies on the ASSERT just above.
    auto* record = static_cast<SnmpEntityRecord*>(SnmpHandleOfKind(e, SNMP_KIND_ENTITY));
    EXPECT_EQ(c.transport, record->transport) << c.text;
    EXPECT_EQ(session, record->session);
    EXPECT_EQ(1u, SnmpFreeEntity(e));
  }
  EXPECT_EQ(0u, SnmpStrToEntity(0x3F, "127.0.0.1"));
  EXPECT_EQ(E(SNMPAPI_SESSION_INVALID), LastError());
  EXPECT_EQ(0u, SnmpFreeEntity(session));
  EXPECT_EQ(E(SNMPAPI_ENTITY_INVALID), LastError());
}

TEST_F(SnmpHandleTest, EntitiesReadBack) {
  HSNMP_ENTITY e = SnmpStrToEntity(session, "127.0.0.1");
  ASSERT_NE(0u, e);
  char text[32];
  EXPECT_EQ(1u, SnmpEntityToStr(e, sizeof text, text));
  EXPECT_STREQ("127.0.0.1", text);
  EXPECT_EQ(0u, SnmpEntityToStr(e, 9, text));
  EXPECT_EQ(E(SNMPAPI_OUTPUT_TRUNCATED), LastError());
  HSNMP_ENTITY ipx = SnmpStrToEntity(session, "0000000a-00c0f0123456");
  EXPECT_EQ(1u, SnmpEntityToStr(ipx, sizeof text, text));
  // Hex digits come back in upper case, so the text read back need not equal the text given.
  EXPECT_STREQ("0000000A-00C0F0123456", text);
  EXPECT_EQ(0u, SnmpEntityToStr(session, sizeof text, text));
  EXPECT_EQ(E(SNMPAPI_ENTITY_INVALID), LastError());
}

TEST_F(SnmpHandleTest, Contexts) {
  HSNMP_CONTEXT c = Context("public");
  ASSERT_NE(0u, c);
  smiOCTETS out{};
  // The octets carry a length and are not read as a NUL-terminated string. The library provides
  // their memory, which the caller gives back through SnmpFreeDescriptor.
  ASSERT_EQ(1u, SnmpContextToStr(c, &out));
  EXPECT_EQ("public", std::string(reinterpret_cast<char*>(out.ptr), out.len));
  SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &out);
  EXPECT_EQ(1u, SnmpFreeContext(c));
  EXPECT_EQ(0u, SnmpFreeContext(c));
  EXPECT_EQ(E(SNMPAPI_ENTITY_INVALID), LastError());

  // Taken after the first context was freed. Of the calls that follow, only the one with 256
  // characters succeeds, hence before + 1 at the end.
  int before = UsedSlots();
  EXPECT_EQ(0u, Context(""));
  EXPECT_EQ(E(SNMPAPI_CONTEXT_INVALID), SnmpGetLastError(session));
  EXPECT_EQ(0u, SnmpStrToContext(session, nullptr));
  EXPECT_EQ(E(SNMPAPI_CONTEXT_INVALID), LastError());
  // 256 bytes is the longest context accepted. One more is refused as a whole, not cut to fit,
  // although the error is OUTPUT_TRUNCATED.
  EXPECT_NE(0u, Context(std::string(256, 'x')));
  EXPECT_EQ(0u, Context(std::string(257, 'x')));
  EXPECT_EQ(E(SNMPAPI_OUTPUT_TRUNCATED), LastError());
  EXPECT_EQ(before + 1, UsedSlots());
  // Both arguments are bad. Null octets alone gave CONTEXT_INVALID above, so ENTITY_INVALID shows
  // that the session is checked first.
  EXPECT_EQ(0u, SnmpStrToContext(0x30, nullptr));
  EXPECT_EQ(E(SNMPAPI_ENTITY_INVALID), LastError());
}

// The seven slots are two sessions, two lists, a PDU, a context and an entity. Closing the first
// session must remove its five and leave the other session with its list.
TEST_F(SnmpHandleTest, CloseFreesEverythingOfItsSession) {
  HSNMP_SESSION other = SnmpOpen(nullptr, 2);
  HSNMP_VBL keep = SnmpCreateVbl(other, nullptr, nullptr);
  std::vector<smiUINT32> ids = {1, 3, 6};
  smiOID name = OidOf(ids);
  smiVALUE v{};
  v.syntax = SNMP_SYNTAX_OCTETS;
  uint8_t data[] = "abc";
  v.value.string = {3, data};
  HSNMP_VBL vbl = SnmpCreateVbl(session, &name, &v);
  SnmpCreatePdu(session, SNMP_PDU_GET, 0, 0, 0, vbl);
  Context("public");
  LoopbackEntity();
  EXPECT_EQ(7, UsedSlots());
  EXPECT_EQ(1u, SnmpClose(session));
  EXPECT_EQ(2, UsedSlots());
  // An empty list also counts 0, so this line alone does not prove that keep survived. The slot
  // count of 2 above does.
  EXPECT_EQ(0u, SnmpCountVbl(keep));
  EXPECT_EQ(0u, SnmpGetLastError(vbl));
  EXPECT_EQ(1u, SnmpClose(other));
  EXPECT_EQ(0, UsedSlots());
  EXPECT_EQ(0u, SnmpClose(other));
  EXPECT_EQ(E(SNMPAPI_SESSION_INVALID), LastError());
}

TEST_F(SnmpHandleTest, MessageCallsCheckTheirHandlesInOrder) {
  HSNMP_ENTITY to = LoopbackEntity();
  HSNMP_CONTEXT c = Context("public");
  HSNMP_VBL vbl = SnmpCreateVbl(session, nullptr, nullptr);
  HSNMP_PDU p = SnmpCreatePdu(session, SNMP_PDU_GET, 0, 0, 0, vbl);
  // Each row has one wrong handle, in most rows a live handle of another kind, so the kind is
  // tested and not just whether the slot is in use. A source of 0 is accepted, a destination of 0
  // is not.
  struct Case {
    const char* what;
    HSNMP_SESSION s;
    HSNMP_ENTITY src, dst;
    HSNMP_CONTEXT ctx;
    HSNMP_PDU pdu;
    uint32_t error;
  } cases[] = {
      {"session", to, 0, to, c, p, SNMPAPI_SESSION_INVALID},
      {"source", session, c, to, c, p, SNMPAPI_ENTITY_INVALID},
      {"destination", session, 0, 0, c, p, SNMPAPI_ENTITY_INVALID},
      {"context", session, 0, to, p, p, SNMPAPI_CONTEXT_INVALID},
      {"PDU", session, 0, to, c, c, SNMPAPI_PDU_INVALID},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(0u, SnmpSendMsg(k.s, k.src, k.dst, k.ctx, k.pdu)) << k.what;
    EXPECT_EQ(k.error, LastError()) << k.what;
  }
  // All four start at 1 so that the sum of 0 further down shows that a receive with nothing to
  // deliver clears every one of them.
  HSNMP_ENTITY src = 1, dst = 1;
  HSNMP_CONTEXT ctx = 1;
  HSNMP_PDU got = 1;
  EXPECT_EQ(0u, SnmpRecvMsg(c, &src, &dst, &ctx, &got));
  EXPECT_EQ(E(SNMPAPI_SESSION_INVALID), LastError());
  EXPECT_EQ(0u, SnmpRecvMsg(session, nullptr, &dst, &ctx, &got));
  EXPECT_EQ(E(SNMPAPI_ENTITY_INVALID), LastError());
  EXPECT_EQ(0u, SnmpRecvMsg(session, &src, &dst, nullptr, &got));
  EXPECT_EQ(E(SNMPAPI_CONTEXT_INVALID), LastError());
  EXPECT_EQ(0u, SnmpRecvMsg(session, &src, &dst, &ctx, nullptr));
  EXPECT_EQ(E(SNMPAPI_PDU_INVALID), LastError());

  // Nothing sent, no transport open: the call fails and records 0.
  int before = UsedSlots();
  EXPECT_EQ(0u, SnmpRecvMsg(session, &src, &dst, &ctx, &got));
  EXPECT_EQ(0u, LastError());
  EXPECT_EQ(0u, SnmpGetLastError(session));
  EXPECT_EQ(0u, src + dst + ctx + got);
  EXPECT_EQ(before, UsedSlots());

  smiOCTETS out{};
  // These are the handles of the "PDU" row above, but encoding reports ENTITY_INVALID where
  // sending reports PDU_INVALID. The codes differ from call to call.
  EXPECT_EQ(0u, SnmpEncodeMsg(session, 0, to, c, c, &out));
  EXPECT_EQ(E(SNMPAPI_ENTITY_INVALID), LastError());
  // A bad session is ENTITY_INVALID here, while SnmpRecvMsg and SnmpRegister report
  // SESSION_INVALID.
  EXPECT_EQ(0u, SnmpDecodeMsg(to, nullptr, nullptr, &ctx, &got, &out));
  EXPECT_EQ(E(SNMPAPI_ENTITY_INVALID), LastError());
  // Null entity targets are tolerated when decoding: the call gets as far as complaining about the
  // missing context.
  EXPECT_EQ(0u, SnmpDecodeMsg(session, nullptr, nullptr, nullptr, &got, &out));
  EXPECT_EQ(E(SNMPAPI_CONTEXT_INVALID), LastError());
  EXPECT_EQ(0u, SnmpDecodeMsg(session, nullptr, nullptr, &ctx, nullptr, &out));
  EXPECT_EQ(E(SNMPAPI_PDU_INVALID), LastError());
  EXPECT_EQ(0u, SnmpRegister(c, 0, 0, 0, nullptr, SNMPAPI_ON));
  EXPECT_EQ(E(SNMPAPI_SESSION_INVALID), LastError());
}

// Making a serial entity succeeds. It is the registration that is refused, with the error stored
// on the session.
TEST_F(SnmpHandleTest, TrapsCannotBeRegisteredOnTheSerialCable) {
  HSNMP_ENTITY com = SnmpStrToEntity(session, "COM1");
  ASSERT_NE(0u, com);
  EXPECT_EQ(0u, SnmpRegister(session, com, 0, 0, nullptr, SNMPAPI_ON));
  EXPECT_EQ(E(SNMPAPI_TL_NOT_SUPPORTED), SnmpGetLastError(session));
}

// A request id of 0 asks the session for the next automatic one: 2 for a, 3 for b, then 4 when b
// is set to 0 again. A type of 0 turns into GETNEXT.
TEST_F(SnmpHandleTest, PdusAndAutomaticRequestIds) {
  HSNMP_PDU a = SnmpCreatePdu(session, 0, 0, 4, 5, 33);
  HSNMP_PDU b = SnmpCreatePdu(session, SNMP_PDU_GET, 0, 0, 0, 0);
  smiUINT32 type = 0;
  smiINT32 id = 0;
  smiINT status = 0, index = 0;
  HSNMP_VBL vbl = 0;
  ASSERT_EQ(1u, SnmpGetPduData(a, &type, &id, &status, &index, &vbl));
  EXPECT_EQ(E(SNMP_PDU_GETNEXT), type);
  EXPECT_EQ(2, id);
  EXPECT_EQ(4, status);
  EXPECT_EQ(5, index);
  // 33 was never handed out as a list, yet it is stored and returned as given. Creating a PDU does
  // not check its list handle.
  EXPECT_EQ(33u, vbl);
  // Null pointers skip the fields the caller does not want.
  ASSERT_EQ(1u, SnmpGetPduData(b, nullptr, &id, nullptr, nullptr, nullptr));
  EXPECT_EQ(3, id);
  smiINT newType = SNMP_PDU_SET;
  smiINT32 newId = 0;
  ASSERT_EQ(1u, SnmpSetPduData(b, &newType, &newId, nullptr, nullptr, nullptr));
  ASSERT_EQ(1u, SnmpGetPduData(b, &type, &id, nullptr, nullptr, nullptr));
  EXPECT_EQ(E(SNMP_PDU_SET), type);
  EXPECT_EQ(4, id);
  EXPECT_EQ(0u, SnmpGetPduData(session, &type, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(E(SNMPAPI_ENTITY_INVALID), LastError());
  EXPECT_EQ(0u, SnmpCreatePdu(a, SNMP_PDU_GET, 0, 0, 0, 0));
  EXPECT_EQ(E(SNMPAPI_SESSION_INVALID), LastError());
}

// The copy keeps the request id but starts with error status and index 0. It holds the same list
// handle, so freeing the list empties it for both PDUs, while each PDU must still be freed on its
// own.
TEST_F(SnmpHandleTest, DuplicatePduSharesItsList) {
  HSNMP_VBL vbl = SnmpCreateVbl(session, nullptr, nullptr);
  HSNMP_PDU pdu = SnmpCreatePdu(session, SNMP_PDU_GET, 77, 1, 2, vbl);
  HSNMP_PDU copy = SnmpDuplicatePdu(session, pdu);
  ASSERT_NE(0u, copy);
  smiINT32 id = 0;
  // Both start at 9 so that the expected zeros can only come from the call.
  smiINT status = 9, index = 9;
  HSNMP_VBL shared = 0;
  ASSERT_EQ(1u, SnmpGetPduData(copy, nullptr, &id, &status, &index, &shared));
  EXPECT_EQ(77, id);
  EXPECT_EQ(0, status);
  EXPECT_EQ(0, index);
  EXPECT_EQ(vbl, shared);
  EXPECT_EQ(1u, SnmpFreeVbl(vbl));
  EXPECT_EQ(0u, SnmpCountVbl(shared));
  EXPECT_EQ(1u, SnmpFreePdu(pdu));
  EXPECT_EQ(1u, SnmpFreePdu(copy));
  EXPECT_EQ(0u, SnmpDuplicatePdu(session, vbl));
  EXPECT_EQ(E(SNMPAPI_PDU_INVALID), SnmpGetLastError(session));
}

// Fixture for list tests. Numbered builds a list whose values show their original positions, and
// Numbers prints them, so a change in order or content can be checked as one string.
class SnmpVblTest : public SnmpLibraryTest {
 protected:
  // A list of count bindings named 1.3.6.1.i holding INTEGER i.
  HSNMP_VBL Numbered(uint32_t count) {
    HSNMP_VBL vbl = SnmpCreateVbl(session, nullptr, nullptr);
    for (uint32_t i = 1; i <= count; ++i) EXPECT_EQ(1u, Append(vbl, i));
    return vbl;
  }
  // Index 0 tells SnmpSetVb to append. The name and its ids are locals that end with this call, so
  // the list must not depend on them afterwards.
  SNMPAPI_STATUS Append(HSNMP_VBL vbl, uint32_t i) {
    std::vector<smiUINT32> ids = {1, 3, 6, 1, i};
    smiOID name = OidOf(ids);
    smiVALUE v{};
    v.syntax = SNMP_SYNTAX_INT;
    v.value.sNumber = static_cast<smiINT>(i);
    return SnmpSetVb(vbl, 0, &name, &v);
  }
  // Joins the values with spaces and gives an empty string for an empty list. It suits INTEGER
  // bindings only. The name is freed on each pass because SnmpGetVb allocates it, while an integer
  // value needs no freeing.
  std::string Numbers(HSNMP_VBL vbl) {
    std::string out;
    for (uint32_t i = 1; i <= SnmpCountVbl(vbl); ++i) {
      smiOID name{};
      smiVALUE value{};
      if (!SnmpGetVb(vbl, i, &name, &value)) return "<error>";
      if (!out.empty()) out += ' ';
      out += std::to_string(value.value.sNumber);
      SnmpFreeDescriptor(SNMP_SYNTAX_OID, reinterpret_cast<smiLPOPAQUE>(&name));
    }
    return out;
  }
};

// Indexes run from 1 and close up after a deletion: without binding 2, the list reads 1 3 4 5 and
// index 5 no longer exists.
TEST_F(SnmpVblTest, AppendReplaceAndDelete) {
  HSNMP_VBL vbl = Numbered(5);
  EXPECT_EQ("1 2 3 4 5", Numbers(vbl));
  EXPECT_EQ(1u, SnmpDeleteVb(vbl, 2));
  EXPECT_EQ("1 3 4 5", Numbers(vbl));
  EXPECT_EQ(0u, SnmpDeleteVb(vbl, 0));
  EXPECT_EQ(E(SNMPAPI_INDEX_INVALID), LastError());
  EXPECT_EQ(0u, SnmpDeleteVb(vbl, 5));
  EXPECT_EQ(E(SNMPAPI_INDEX_INVALID), LastError());

  std::vector<smiUINT32> ids = {1, 3, 6, 1, 99};
  smiOID name = OidOf(ids);
  smiVALUE text{};
  text.syntax = SNMP_SYNTAX_OCTETS;
  uint8_t bytes[] = {0, 1, 0xFF};
  text.value.string = {3, bytes};
  EXPECT_EQ(1u, SnmpSetVb(vbl, 4, &name, &text));
  // The list has four bindings, so 5 would be the next free position. It is still refused, since
  // appending goes through index 0 alone.
  EXPECT_EQ(0u, SnmpSetVb(vbl, 5, &name, &text));
  EXPECT_EQ(E(SNMPAPI_INDEX_INVALID), LastError());
  smiOID gotName{};
  smiVALUE got{};
  ASSERT_EQ(1u, SnmpGetVb(vbl, 4, &gotName, &got));
  EXPECT_EQ("1.3.6.1.99", OidText(gotName));
  // The zero byte at the front shows that the length decides where the data ends.
  EXPECT_EQ("00 01 FF", ToHex(got.value.string.ptr, got.value.string.len));
  EXPECT_NE(bytes, got.value.string.ptr);
  SnmpFreeDescriptor(SNMP_SYNTAX_OID, reinterpret_cast<smiLPOPAQUE>(&gotName));
  SnmpFreeDescriptor(got.syntax, &got.value.string);
  EXPECT_EQ(nullptr, got.value.string.ptr);
  // Freeing clears the pointer but leaves the length at 3, so test the pointer, not the length, to
  // see whether a descriptor still holds data.
  EXPECT_EQ(3u, got.value.string.len);
  // Index 0 has a meaning only when setting. Reading and deleting refuse it.
  EXPECT_EQ(0u, SnmpGetVb(vbl, 0, &gotName, &got));
  EXPECT_EQ(E(SNMPAPI_INDEX_INVALID), LastError());
  EXPECT_EQ(0u, SnmpGetVb(vbl, 1, nullptr, &got));  // a missing target
  EXPECT_EQ(E(SNMPAPI_OTHER_ERROR), LastError());
  EXPECT_EQ(0u, SnmpGetVb(vbl, 1, &gotName, nullptr));
  EXPECT_EQ(E(SNMPAPI_OTHER_ERROR), LastError());
}

// The 33rd append must fail without disturbing the 32 bindings already there.
TEST_F(SnmpVblTest, AListHoldsThirtyTwoBindings) {
  HSNMP_VBL vbl = Numbered(32);
  EXPECT_EQ(0u, Append(vbl, 33));
  EXPECT_EQ(E(SNMPAPI_OUTPUT_TRUNCATED), LastError());
  EXPECT_EQ(32u, SnmpCountVbl(vbl));
  smiOID name{};
  smiVALUE value{};
  ASSERT_EQ(1u, SnmpGetVb(vbl, 32, &name, &value));
  EXPECT_EQ(32, value.value.sNumber);
  SnmpFreeDescriptor(SNMP_SYNTAX_OID, reinterpret_cast<smiLPOPAQUE>(&name));
}

// Tries the bad value both as an append and as a replacement, because a replacement that released
// the old binding before checking the new one would damage the list.
TEST_F(SnmpVblTest, BadValuesLeaveTheListAsItWas) {
  HSNMP_VBL vbl = Numbered(2);
  std::vector<smiUINT32> ids = {1, 3};
  smiOID name = OidOf(ids);
  smiVALUE bad{};
  bad.syntax = 0x07;
  EXPECT_EQ(0u, SnmpSetVb(vbl, 0, &name, &bad));
  EXPECT_EQ(E(SNMPAPI_SYNTAX_INVALID), LastError());
  EXPECT_EQ(0u, SnmpSetVb(vbl, 1, &name, &bad));
  // Name and value are both bad here, and OID_INVALID shows that the name is checked first.
  EXPECT_EQ(0u, SnmpSetVb(vbl, 1, nullptr, &bad));
  EXPECT_EQ(E(SNMPAPI_OID_INVALID), LastError());
  EXPECT_EQ("1 2", Numbers(vbl));
  EXPECT_EQ(0u, SnmpCountVbl(session));
  EXPECT_EQ(E(SNMPAPI_ENTITY_INVALID), LastError());
  // A list made with a bad first binding is still made, empty.
  HSNMP_VBL empty = SnmpCreateVbl(session, &name, &bad);
  ASSERT_NE(0u, empty);
  EXPECT_EQ(0u, SnmpCountVbl(empty));
}

// The copy must stay readable after the original is freed. It belongs to the session of the
// original, not to the one passed in the call.
TEST_F(SnmpVblTest, DuplicateIsDeep) {
  HSNMP_VBL vbl = Numbered(3);
  HSNMP_SESSION other = SnmpOpen(nullptr, 3);
  HSNMP_VBL copy = SnmpDuplicateVbl(other, vbl);
  ASSERT_NE(0u, copy);
  EXPECT_EQ(session, static_cast<SnmpVblRecord*>(SnmpHandleOfKind(copy, SNMP_KIND_VBL))->session);
  SnmpFreeVbl(vbl);
  EXPECT_EQ("1 2 3", Numbers(copy));
  EXPECT_EQ(0u, SnmpDuplicateVbl(session, session));
  EXPECT_EQ(E(SNMPAPI_VBL_INVALID), LastError());
  // The list is valid this time, but a list handle is no session, so the first argument decides
  // the error.
  EXPECT_EQ(0u, SnmpDuplicateVbl(copy, copy));
  EXPECT_EQ(E(SNMPAPI_SESSION_INVALID), LastError());
}

// count is both the return value and the expected length. One leading dot is skipped, and an empty
// part counts as 0, so "1..3" gives 1.0.3. Numbers wrap at 32 bits: 4294967296 is 2 to the power
// of 32 and becomes 0.
TEST(SnmpOidTest, TextToOid) {
  ASSERT_EQ(1u, SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr));
  struct Case {
    const char* text;
    uint32_t count;  // 0: fails with OID_INVALID
    const char* back;
  } cases[] = {
      {"1.3.6.1", 4, "1.3.6.1"},
      {".1.3.6.1", 4, "1.3.6.1"},
      {"1.3.", 3, "1.3.0"},
      {"1..3", 3, "1.0.3"},
      {"5", 1, "5"},
      {"4294967295.4294967296", 2, "4294967295.0"},
      {"1.3a", 0, ""},
      {"", 0, ""},
      {"abc", 0, ""},
      {"x.1", 0, ""},
      {"1.-3", 0, ""},
  };
  for (const Case& c : cases) {
    // The length starts at 99 to show that a failed call resets it to 0. The pointer is then null,
    // so there is nothing to free.
    smiOID oid = {99, nullptr};
    SNMPAPI_STATUS n = SnmpStrToOid(c.text, &oid);
    EXPECT_EQ(c.count, n) << c.text;
    EXPECT_EQ(c.count, oid.len) << c.text;
    if (!c.count) {
      EXPECT_EQ(nullptr, oid.ptr);
      EXPECT_EQ(E(SNMPAPI_OID_INVALID), SnmpGetLastError(0)) << c.text;
      continue;
    }
    EXPECT_EQ(c.back, OidText(oid));
    SnmpFreeDescriptor(SNMP_SYNTAX_OID, reinterpret_cast<smiLPOPAQUE>(&oid));
  }
  SnmpCleanup();
}

// The return value counts the NUL: ten digits give 11, and "1.3.6" gives 6. A single id needs one
// byte more than that, so it takes a buffer of 12.
TEST(SnmpOidTest, OidToTextNeedsRoom) {
  ASSERT_EQ(1u, SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr));
  smiUINT32 one[] = {4294967295u};
  smiUINT32 three[] = {1, 3, 6};
  smiOID a = {1, one}, b = {3, three}, empty = {0, nullptr};
  char text[16];
  EXPECT_EQ(11u, SnmpOidToStr(&a, 12, text));
  EXPECT_STREQ("4294967295", text);
  EXPECT_EQ(0u, SnmpOidToStr(&a, 11, text));  // exactly text and NUL: refused for one id
  EXPECT_EQ(E(SNMPAPI_OUTPUT_TRUNCATED), SnmpGetLastError(0));
  EXPECT_STREQ("", text);
  EXPECT_EQ(6u, SnmpOidToStr(&b, 6, text));   // fits for longer OIDs
  EXPECT_STREQ("1.3.6", text);
  // With one byte too few, the call fails but leaves the ids that fit whole, here "1.3", properly
  // terminated.
  EXPECT_EQ(0u, SnmpOidToStr(&b, 5, text));
  EXPECT_STREQ("1.3", text);
  EXPECT_EQ(0u, SnmpOidToStr(&empty, sizeof text, text));
  EXPECT_EQ(E(SNMPAPI_OID_INVALID), SnmpGetLastError(0));
  SnmpCleanup();
}

// A maxlen of 0 compares everything, and any other value limits the comparison to that many ids.
// With 2, 1.3.6 equals 1.3.7. With 9, longer than both, it acts like 0. If one OID is the start of
// the other, the shorter sorts first.
TEST(SnmpOidTest, CopyAndCompare) {
  ASSERT_EQ(1u, SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr));
  // big holds the largest 32-bit id. It must sort above 3, which fails if ids are compared as
  // signed numbers, where it would be -1.
  smiUINT32 x[] = {1, 3, 6}, y[] = {1, 3, 6, 1}, z[] = {1, 3, 7}, big[] = {1, 4294967295u};
  smiOID a = {3, x}, b = {4, y}, c = {3, z}, d = {2, big}, empty = {0, nullptr};
  struct Case {
    const smiOID* a;
    const smiOID* b;
    smiUINT32 maxlen;
    smiINT result;
  } cases[] = {
      {&a, &b, 3, 0}, {&a, &b, 0, -1}, {&b, &a, 0, 1}, {&a, &a, 0, 0},
      {&a, &c, 0, -1}, {&c, &b, 0, 1}, {&a, &c, 2, 0}, {&d, &a, 0, 1}, {&a, &b, 9, -1},
  };
  for (const Case& k : cases) {
    // 42 is no possible result, so a call that succeeds without storing one is caught.
    smiINT r = 42;
    EXPECT_EQ(1u, SnmpOidCompare(k.a, k.b, k.maxlen, &r));
    EXPECT_EQ(k.result, r) << OidText(*k.a) << " vs " << OidText(*k.b) << " max " << k.maxlen;
  }
  smiINT r = 0;
  EXPECT_EQ(0u, SnmpOidCompare(&a, &empty, 0, &r));
  EXPECT_EQ(E(SNMPAPI_OID_INVALID), SnmpGetLastError(0));
  smiOID copy{};
  EXPECT_EQ(4u, SnmpOidCopy(&b, &copy));
  // The copy has its own memory, which the caller frees.
  EXPECT_NE(y, copy.ptr);
  EXPECT_EQ("1.3.6.1", OidText(copy));
  SnmpFreeDescriptor(SNMP_SYNTAX_OID, reinterpret_cast<smiLPOPAQUE>(&copy));
  EXPECT_EQ(0u, SnmpOidCopy(&empty, &copy));
  EXPECT_EQ(E(SNMPAPI_OID_INVALID), SnmpGetLastError(0));
  SnmpCleanup();
}

}  // namespace
