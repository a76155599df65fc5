// The library under several threads at once: each opens its own session and runs encode and
// decode round trips and handle making and freeing in a loop, and a serial receive that waits
// on its cable holds no other thread up. Run under ThreadSanitizer in the native build too.
#include "CoreTestSupport.h"

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SerialDevice.h"
#include "SerialFrame.h"

namespace {

const int kThreads = 4;
const int kRounds = 300;

// What one thread saw go wrong first ("" when nothing); the test's assertions run on the main
// thread, since the Windows build's test framework is not thread-safe.
class Outcome {
 public:
  bool Check(bool ok, const std::string& what) {
    if (!ok && m_failure.empty()) m_failure = what;
    return ok;
  }
  const std::string& failure() const { return m_failure; }

 private:
  std::string m_failure;
};

std::string OctetsText(const smiOCTETS& o) {
  return std::string(reinterpret_cast<const char*>(o.ptr), o.len);
}

smiOCTETS OctetsOf(const std::string& s) {
  return smiOCTETS{static_cast<smiUINT32>(s.size()),
                   reinterpret_cast<smiLPBYTE>(const_cast<char*>(s.data()))};
}

// One round: a two-binding PDU of this thread and round is encoded, decoded and read back,
// and an entity is made, read and freed; every handle made here is freed again.
void Round(HSNMP_SESSION session, HSNMP_ENTITY agent, HSNMP_CONTEXT community,
           const std::string& communityText, int thread, int round, Outcome& out) {
  std::ostringstream where;
  where << "thread " << thread << " round " << round << ": ";
  const std::string at = where.str();

  std::vector<smiUINT32> ids = {1, 3, 6, 1, 4, 1, 99990, smiUINT32(thread), smiUINT32(round), 0};
  smiOID name = OidOf(ids);
  std::string text = "value " + std::to_string(thread) + "." + std::to_string(round);
  smiVALUE octets{};
  octets.syntax = SNMP_SYNTAX_OCTETS;
  octets.value.string = OctetsOf(text);
  HSNMP_VBL vbl = SnmpCreateVbl(session, &name, &octets);
  if (!out.Check(vbl != 0, at + "create list")) return;
  smiVALUE number{};
  number.syntax = SNMP_SYNTAX_INT;
  number.value.sNumber = thread * 100000 + round;
  out.Check(SnmpSetVb(vbl, 0, &name, &number) == 1, at + "append");
  const smiINT32 requestId = (thread + 1) * 1000000 + round;
  HSNMP_PDU pdu = SnmpCreatePdu(session, SNMP_PDU_SET, requestId, 0, 0, vbl);
  out.Check(pdu != 0, at + "create PDU");

  smiOCTETS encoded{};
  HSNMP_CONTEXT context = 0;
  HSNMP_PDU decoded = 0;
  HSNMP_VBL decodedVbl = 0;
  if (out.Check(SnmpEncodeMsg(session, 0, agent, community, pdu, &encoded) != 0, at + "encode") &&
      out.Check(SnmpDecodeMsg(session, nullptr, nullptr, &context, &decoded, &encoded) ==
                    encoded.len, at + "decode")) {
    smiUINT32 type = 0;
    smiINT32 id = 0, status = -1, index = -1;
    out.Check(SnmpGetPduData(decoded, &type, &id, &status, &index, &decodedVbl) == 1, at + "PDU data");
    out.Check(type == SNMP_PDU_SET && id == requestId && status == 0 && index == 0, at + "PDU fields");
    out.Check(SnmpCountVbl(decodedVbl) == 2, at + "count");
    smiOID gotName{};
    smiVALUE got{};
    if (out.Check(SnmpGetVb(decodedVbl, 1, &gotName, &got) == 1, at + "binding 1")) {
      out.Check(OidText(gotName) == OidText(name), at + "name 1");
      out.Check(got.syntax == SNMP_SYNTAX_OCTETS && OctetsText(got.value.string) == text,
                at + "value 1");
      SnmpFreeDescriptor(SNMP_SYNTAX_OID, reinterpret_cast<smiLPOPAQUE>(&gotName));
      SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &got.value.string);
    }
    if (out.Check(SnmpGetVb(decodedVbl, 2, &gotName, &got) == 1, at + "binding 2")) {
      out.Check(got.syntax == SNMP_SYNTAX_INT && got.value.sNumber == number.value.sNumber,
                at + "value 2");
      SnmpFreeDescriptor(SNMP_SYNTAX_OID, reinterpret_cast<smiLPOPAQUE>(&gotName));
    }
    smiOCTETS received{};
    if (out.Check(SnmpContextToStr(context, &received) == 1, at + "community")) {
      out.Check(OctetsText(received) == communityText, at + "community text");
      SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &received);
    }
  }
  if (decodedVbl) out.Check(SnmpFreeVbl(decodedVbl) == 1, at + "free decoded list");
  if (decoded) out.Check(SnmpFreePdu(decoded) == 1, at + "free decoded PDU");
  if (context) out.Check(SnmpFreeContext(context) == 1, at + "free context");
  if (encoded.ptr) SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &encoded);
  if (pdu) out.Check(SnmpFreePdu(pdu) == 1, at + "free PDU");
  out.Check(SnmpFreeVbl(vbl) == 1, at + "free list");

  std::string address = "10." + std::to_string(thread) + "." + std::to_string(round % 256) + ".7";
  HSNMP_ENTITY entity = SnmpStrToEntity(session, address.c_str());
  if (out.Check(entity != 0, at + "entity")) {
    char back[32] = {};
    out.Check(SnmpEntityToStr(entity, sizeof back, back) == 1 && address == back, at + "entity text");
    out.Check(SnmpFreeEntity(entity) == 1, at + "free entity");
  }
  // A failure is recorded in the session that had it, whatever the other threads record.
  const bool even = thread % 2 == 0;
  smiOCTETS empty{0, nullptr};
  if (even) {
    out.Check(SnmpStrToContext(session, &empty) == 0, at + "empty community refused");
  } else {
    out.Check(SnmpStrToEntity(session, "300.1.1.1") == 0, at + "bad address refused");
  }
  out.Check(SnmpGetLastError(session) ==
                static_cast<SNMPAPI_STATUS>(even ? SNMPAPI_CONTEXT_INVALID : SNMPAPI_ENTITY_UNKNOWN),
            at + "session's last error");
}

void Worker(int thread, Outcome& out) {
  HSNMP_SESSION session = SnmpOpen(nullptr, 0x8000 + thread);
  if (!out.Check(session != 0, "open")) return;
  std::string agentText = "127.0." + std::to_string(thread) + ".1";
  HSNMP_ENTITY agent = SnmpStrToEntity(session, agentText.c_str());
  std::string communityText = "thread-" + std::to_string(thread);
  smiOCTETS communityOctets = OctetsOf(communityText);
  HSNMP_CONTEXT community = SnmpStrToContext(session, &communityOctets);
  if (out.Check(agent != 0 && community != 0, "agent and community")) {
    for (int round = 0; round < kRounds && out.failure().empty(); ++round)
      Round(session, agent, community, communityText, thread, round, out);
  }
  out.Check(SnmpClose(session) == 1, "close");
}

class SnmpThreadTest : public SnmpLibraryTest {};

TEST_F(SnmpThreadTest, SessionsOfSeveralThreadsRunSideBySide) {
  const int usedBefore = UsedSlots();
  std::vector<Outcome> outcomes(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) threads.emplace_back(Worker, t, std::ref(outcomes[t]));
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ("", outcomes[t].failure()) << "thread " << t;
  // Every handle the threads made is free again; the fixture's session is still there.
  EXPECT_EQ(usedBefore, UsedSlots());
  EXPECT_NE(nullptr, SnmpHandleOfKind(session, SNMP_KIND_SESSION));
}

// A serial device whose answer comes only when the test lets it: its reads wait on a gate.
class GatedSerialDevice : public SnmpSerialSystem {
 public:
  explicit GatedSerialDevice(const Bytes& answer) {
    uint8_t header[SNMP_SERIAL_HEADER_SIZE];
    SnmpSerialMakeHeader(header, SNMP_SERIAL_FRAME_MESSAGE, static_cast<uint16_t>(answer.size()));
    m_input.assign(header, header + sizeof header);
    m_input.insert(m_input.end(), answer.begin(), answer.end());
  }
  SnmpSerialPort* OpenPort(const char*, bool) override { return new Port(this); }
  void Sleep(uint32_t) override {}
  void Notify(SnmpWindowHandle, uint32_t) override {}

  void WaitUntilReading() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_reading; });
  }
  void Open() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open = true;
    m_changed.notify_all();
  }

 private:
  class Port : public SnmpSerialPort {
   public:
    explicit Port(GatedSerialDevice* device) : m_device(device) {}
    bool Configure() override { return true; }
    bool StartEventWait() override { return true; }
    SnmpSerialWaitState PollEventWait(uint32_t* events) override {
      *events = SNMP_SERIAL_EVENT_BREAK;
      return SNMP_SERIAL_WAIT_DONE;
    }
    bool SetBreak(bool) override { return true; }
    bool PurgeInput() override { return true; }
    bool Write(const uint8_t*, uint32_t length, uint32_t* written) override {
      *written = length;
      return true;
    }
    bool Read(uint8_t* data, uint32_t length, uint32_t* read) override {
      return m_device->Read(data, length, read);
    }
    bool Close() override { return true; }

   private:
    GatedSerialDevice* m_device;
  };

  bool Read(uint8_t* data, uint32_t length, uint32_t* read) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_reading = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_open; });
    *read = 0;
    while (*read < length && m_taken < m_input.size()) data[(*read)++] = m_input[m_taken++];
    return true;
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_reading = false;
  bool m_open = false;
  Bytes m_input;
  size_t m_taken = 0;
};

TEST(SnmpSerialWaitTest, AReceiveWaitingOnTheCableHoldsNoOtherThreadUp) {
  const Bytes answer = Message(Pdu(0xA2, Binding(Str("from the cable")), 0x42), Int(0), "cable");
  GatedSerialDevice device(answer);
  SnmpSerialSetSystem(&device);
  ASSERT_EQ(1u, SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr));
  HSNMP_SESSION serial = SnmpOpen(nullptr, 0x8001);
  HSNMP_ENTITY com1 = SnmpStrToEntity(serial, "COM1");
  const std::string communityText = "public";
  smiOCTETS communityOctets = OctetsOf(communityText);
  HSNMP_CONTEXT community = SnmpStrToContext(serial, &communityOctets);
  std::vector<smiUINT32> ids = {1, 3, 6, 1, 2, 1, 1, 5, 0};
  smiOID name = OidOf(ids);
  smiVALUE null{};
  null.syntax = SNMP_SYNTAX_NULL;
  HSNMP_VBL list = SnmpCreateVbl(serial, &name, &null);
  HSNMP_PDU request = SnmpCreatePdu(serial, SNMP_PDU_GET, 0x42, 0, 0, list);
  ASSERT_EQ(0x42u, SnmpSendMsg(serial, 0, com1, community, request));

  SNMPAPI_STATUS received = 0;
  std::thread reader([&] {
    HSNMP_ENTITY src = 0, dst = 0;
    HSNMP_CONTEXT ctx = 0;
    HSNMP_PDU pdu = 0;
    received = SnmpRecvMsg(serial, &src, &dst, &ctx, &pdu);
  });
  device.WaitUntilReading();
  // Another thread's whole session, from open to close, while the reader still waits.
  std::future<std::string> other = std::async(std::launch::async, [] {
    Outcome out;
    Worker(kThreads, out);
    return out.failure();
  });
  // A lock held across the read would keep the other thread waiting for ever: bounded here so
  // that such a fault fails the test instead of hanging it.
  const bool finished = other.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  device.Open();
  reader.join();
  EXPECT_TRUE(finished) << "the other thread waited for the serial read";
  EXPECT_EQ("", other.get());
  EXPECT_EQ(0x42u, received);
  uint8_t raw[SNMP_MAX_MESSAGE];
  smiUINT32 length = 0;
  ASSERT_EQ(1u, SnmpGetRawMessage(raw, &length));
  EXPECT_EQ(ToHex(answer), ToHex(raw, length));
  SnmpCleanup();

  // The clean-up closed the serial session two calls deep, letting the lock go around the
  // port's close; it still gave the lock back whole, so another thread takes it.
  auto started = std::make_shared<std::promise<SNMPAPI_STATUS>>();
  std::future<SNMPAPI_STATUS> result = started->get_future();
  std::thread next([started] {
    started->set_value(SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr));
  });
  const bool taken = result.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  if (taken) next.join(); else next.detach();
  ASSERT_TRUE(taken) << "the lock stayed held after the clean-up";
  EXPECT_EQ(1u, result.get());
  SnmpCleanup();
  SnmpSerialSetSystem(nullptr);
}

}  // namespace
