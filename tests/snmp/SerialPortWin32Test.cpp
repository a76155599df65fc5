// The serial transport's Windows COM-port code on a real pseudo-terminal pair (serial_pty.sh):
// opening a port above COM9, the line settings, reads and writes, and the time-outs.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "NativeCommand.h"
#include "SerialDevice.h"

SnmpSerialSystem* SnmpSerialWin32System();

namespace {

std::string Env(const char* name) {
  const char* value = getenv(name);
  return value ? value : "";
}

// The port's read time-outs: 4000 ms between bytes, 4000 ms plus 2 ms a byte in all.
const DWORD kReadIntervalMs = 4000;
const DWORD kReadConstantMs = 4000;
const DWORD kReadPerByteMs = 2;
// Its write time-out: 400 ms plus 2 ms a byte.
const DWORD kWriteConstantMs = 400;
const DWORD kWritePerByteMs = 2;
const DWORD kPeerWaitMs = 20000;
// What a time-out may seem short by, measured with the tick count around the call.
const DWORD kTimerSlackMs = 50;

std::vector<uint8_t> Pattern(size_t length, unsigned seed) {
  std::vector<uint8_t> bytes(length);
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + seed);
  return bytes;
}

// The test's own end of the line, opened and set with plain calls of its own.
class Peer {
 public:
  explicit Peer(const std::string& name) {
    m_handle = CreateFileA(("\\\\.\\" + name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (m_handle == INVALID_HANDLE_VALUE) return;
    DCB dcb;
    ZeroMemory(&dcb, sizeof dcb);
    dcb.DCBlength = sizeof dcb;
    GetCommState(m_handle, &dcb);
    dcb.BaudRate = 57600;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fOutxCtsFlow = dcb.fOutxDsrFlow = dcb.fOutX = dcb.fInX = FALSE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    m_ready = SetCommState(m_handle, &dcb) != 0;
  }
  ~Peer() {
    if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
  }
  bool ready() const { return m_ready; }

  bool Write(const std::vector<uint8_t>& bytes) {
    DWORD done = 0;
    return WriteFile(m_handle, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
           done == bytes.size();
  }
  // Up to length bytes, waiting at most kPeerWaitMs for all of them.
  std::vector<uint8_t> Read(size_t length) {
    SetTimeouts(0, kPeerWaitMs);
    std::vector<uint8_t> bytes(length);
    DWORD done = 0;
    if (!ReadFile(m_handle, bytes.data(), static_cast<DWORD>(length), &done, nullptr)) done = 0;
    bytes.resize(done);
    return bytes;
  }
  // Whatever a test before this one left on the line.
  void Drain() {
    SetTimeouts(MAXDWORD, 0);
    uint8_t buffer[4096];
    DWORD done = 0;
    while (ReadFile(m_handle, buffer, sizeof buffer, &done, nullptr) && done > 0) {
    }
  }

 private:
  void SetTimeouts(DWORD interval, DWORD constant) {
    COMMTIMEOUTS t;
    ZeroMemory(&t, sizeof t);
    t.ReadIntervalTimeout = interval;
    t.ReadTotalTimeoutConstant = constant;
    SetCommTimeouts(m_handle, &t);
  }

  HANDLE m_handle;
  bool m_ready = false;
};

class SerialPortWin32 : public ::testing::Test {
 protected:
  void SetUp() override {
    portName = Env("KES_SERIAL_PORT");
    ASSERT_FALSE(portName.empty()) << "run through CTest: serial_pty.sh maps the ports";
    peer = new Peer(Env("KES_SERIAL_PEER"));
    ASSERT_TRUE(peer->ready()) << "the peer end " << Env("KES_SERIAL_PEER") << " does not open";
    peer->Drain();
  }
  void TearDown() override {
    ClosePort();
    delete peer;
  }

  // Opens the port under test, sets it for the cable and empties what it had received.
  void OpenConfigured(bool overlapped = false) {
    port = system->OpenPort(portName.c_str(), overlapped);
    ASSERT_NE(nullptr, port) << portName << " does not open";
    ASSERT_TRUE(port->Configure());
    ASSERT_TRUE(port->PurgeInput());
  }
  bool ClosePort() {
    if (!port) return true;
    bool closed = port->Close();
    delete port;
    port = nullptr;
    return closed;
  }

  // Reads length bytes from the port: the call's result, the bytes and the time it took.
  bool Read(uint32_t length, std::vector<uint8_t>* bytes, DWORD* tookMs) {
    bytes->assign(length, 0);
    uint32_t read = ~0u;
    DWORD start = GetTickCount();
    bool ok = port->Read(bytes->data(), length, &read);
    *tookMs = GetTickCount() - start;
    if (read > length) return false;
    bytes->resize(read);
    return ok;
  }

  SnmpSerialSystem* system = SnmpSerialWin32System();
  std::string portName;
  Peer* peer = nullptr;
  SnmpSerialPort* port = nullptr;
};

TEST_F(SerialPortWin32, OpensAPortAboveCom9BothWaysAndAgainAfterClose) {
  ASSERT_GE(atoi(portName.c_str() + 3), 10) << portName;
  for (bool overlapped : {false, true}) {
    port = system->OpenPort(portName.c_str(), overlapped);
    ASSERT_NE(nullptr, port) << portName << (overlapped ? " overlapped" : " plain");
    EXPECT_TRUE(port->Configure());
    EXPECT_TRUE(ClosePort());
  }
  EXPECT_EQ(nullptr, system->OpenPort("COM99", false));  // not mapped
  EXPECT_EQ(nullptr, system->OpenPort("COM12345678901234567890", false));
}

TEST_F(SerialPortWin32, ConfigureSetsTheLineOfTheCable) {
  ASSERT_NO_FATAL_FAILURE(OpenConfigured());
  // The terminal as the host sees it, while the port is open.
  NativeCommand host(Env("KES_SERIAL_DIR"));
  std::string out;
  int code = -1;
  ASSERT_TRUE(host.Run("stty -a -F " + Env("KES_SERIAL_DIR") + "/port", &out, &code));
  ASSERT_EQ(0, code) << out;
  std::string settings = " " + out;
  for (char& c : settings) {
    if (c == '\n' || c == ';') c = ' ';
  }
  settings += " ";
  // 57600 baud, 8 data bits, no parity, one stop bit, RTS/CTS flow control, no XON/XOFF, and
  // every byte passed as it is (no line editing, echo, signals or CR/LF translation).
  const char* wanted[] = {" speed 57600 baud ", " cs8 ", " -parenb ", " -cstopb ", " crtscts ",
                          " -ixon ", " -ixoff ", " -icanon ", " -echo ", " -isig ", " -icrnl ",
                          " -opost ", " cread ", " clocal "};
  for (const char* w : wanted) EXPECT_NE(std::string::npos, settings.find(w)) << w << " in:" << out;
}

TEST_F(SerialPortWin32, WritesAndReadsEveryByteValueUnchanged) {
  ASSERT_NO_FATAL_FAILURE(OpenConfigured());
  // Every byte value, twice: control characters, XON/XOFF, CR and LF included.
  std::vector<uint8_t> out(512);
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<uint8_t>(i);
  uint32_t written = 0;
  ASSERT_TRUE(port->Write(out.data(), static_cast<uint32_t>(out.size()), &written));
  EXPECT_EQ(out.size(), written);
  EXPECT_EQ(out, peer->Read(out.size()));

  std::vector<uint8_t> in(out.rbegin(), out.rend());
  ASSERT_TRUE(peer->Write(in));
  std::vector<uint8_t> got;
  DWORD took = 0;
  ASSERT_TRUE(Read(static_cast<uint32_t>(in.size()), &got, &took));
  EXPECT_EQ(in, got);

  // A read of nothing returns at once, whatever the line holds.
  uint32_t read = ~0u;
  EXPECT_TRUE(port->Read(nullptr, 0, &read));
  EXPECT_EQ(0u, read);
}

TEST_F(SerialPortWin32, ReadsTimeOutWithWhatHasCome) {
  ASSERT_NO_FATAL_FAILURE(OpenConfigured());
  std::vector<uint8_t> got;
  DWORD took = 0;
  // Nothing comes: the whole read's time-out, then success with no bytes.
  ASSERT_TRUE(Read(8, &got, &took));
  EXPECT_EQ(0u, got.size());
  EXPECT_GE(took + kTimerSlackMs, kReadConstantMs + 8 * kReadPerByteMs);

  // Fewer bytes than asked: they come back once the line has been quiet for the interval.
  std::vector<uint8_t> three = {0x30, 0xFF, 0x00};
  ASSERT_TRUE(peer->Write(three));
  ASSERT_TRUE(Read(8, &got, &took));
  EXPECT_EQ(three, got);
  EXPECT_GE(took + kTimerSlackMs, kReadIntervalMs);
}

TEST_F(SerialPortWin32, WriteTimesOutWhenTheLineTakesNoMoreAndLosesNothing) {
  ASSERT_NO_FATAL_FAILURE(OpenConfigured());
  // The peer reads nothing: the terminals' and socat's buffers fill, and then a write ends
  // at its time-out with what it could move.
  const uint32_t kBlock = 512;
  const size_t kLimit = 16u << 20;  // far beyond what the buffers hold
  std::vector<uint8_t> all = Pattern(kLimit, 3);
  size_t sent = 0;
  uint32_t written = 0;
  DWORD took = 0;
  bool ok = true;
  while (sent + kBlock <= kLimit) {
    DWORD start = GetTickCount();
    ok = port->Write(all.data() + sent, kBlock, &written);
    took = GetTickCount() - start;
    ASSERT_LE(written, kBlock);
    sent += written;
    if (!ok || written < kBlock) break;
  }
  ASSERT_LT(written, kBlock) << "no write ended early after " << sent << " bytes";
  EXPECT_TRUE(ok);
  EXPECT_GE(took + kTimerSlackMs, kWriteConstantMs + kBlock * kWritePerByteMs);
  // Every byte counted as written arrives, in order, and nothing more.
  std::vector<uint8_t> arrived = peer->Read(sent);
  ASSERT_EQ(sent, arrived.size());
  EXPECT_TRUE(std::equal(arrived.begin(), arrived.end(), all.begin()));
  peer->Drain();
}

TEST_F(SerialPortWin32, EventWaitStaysPendingWithoutABreakAndCloseEndsIt) {
  ASSERT_NO_FATAL_FAILURE(OpenConfigured(true));
  ASSERT_TRUE(port->StartEventWait());
  uint32_t events = 0;
  EXPECT_EQ(SNMP_SERIAL_WAIT_PENDING, port->PollEventWait(&events));
  // Closing ends the wait before its buffers go.
  EXPECT_TRUE(ClosePort());
  // The port opens again at once.
  port = system->OpenPort(portName.c_str(), false);
  EXPECT_NE(nullptr, port);
}

}  // namespace
