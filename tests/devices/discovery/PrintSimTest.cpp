// The print-server simulator over real UDP on loopback: every reply type decoded, id lists, silent/twice/late/garbled.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "DiscoveryDatagram.h"
#include "IpDeviceRecord.h"

namespace {

constexpr int kWaitMs = 20000;  // generous: the suite runs many jobs at once
// The configurations below that name a port repeat this value in their "port" line, so both must
// change together. It is also the default of Client::Send and Request; a test that starts the
// simulator on another port has to pass that port with each request.
constexpr int kPort = 4261;

using Clock = std::chrono::steady_clock;

// The simulator as a child process, with its log lines read from a pipe.
class PrintSim {
 public:
  explicit PrintSim(const std::string& config, const std::vector<std::string>& extra = {}) {
    std::string name = std::string(KES_TEST_SCRATCH) + "/printsim-test-XXXXXX";
    char* path = &name[0];
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, config.data(), config.size()), ssize_t(config.size()));
    close(fd);
    m_configPath = path;
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    m_pid = fork();
    if (m_pid == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      std::vector<std::string> args = {PRINTSIM_PATH, "--verbose"};
      args.insert(args.end(), extra.begin(), extra.end());
      args.push_back(m_configPath);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(&a[0]);
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    m_out = out[0];
  }
  ~PrintSim() {
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      int status = 0;
      waitpid(m_pid, &status, 0);
    }
    close(m_out);
    unlink(m_configPath.c_str());
  }
  // Waits for a log line equal to line; false on time-out or when the simulator ended.
  [[nodiscard]] bool WaitForLine(const std::string& line) {
    const auto end = Clock::now() + std::chrono::milliseconds(kWaitMs);
    for (;;) {
      size_t nl;
      while ((nl = m_buffer.find('\n')) != std::string::npos) {
        const std::string got = m_buffer.substr(0, nl);
        m_buffer.erase(0, nl + 1);
        if (got == line) return true;
      }
      const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
      if (left <= 0) return false;
      pollfd p{m_out, POLLIN, 0};
      if (poll(&p, 1, left) <= 0) return false;
      char chunk[4096];
      const ssize_t n = read(m_out, chunk, sizeof chunk);
      if (n <= 0) return false;
      m_buffer.append(chunk, size_t(n));
    }
  }
  // Waits for the simulator to end on its own; its exit code, or -1.
  int WaitExit() {
    int status = 0;
    if (waitpid(m_pid, &status, 0) != m_pid) return -1;
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  std::string m_configPath;
  std::string m_buffer;
  pid_t m_pid = -1;
  int m_out = -1;
};

struct Datagram {
  std::string from;
  std::vector<uint8_t> bytes;
};

// The program's side: one UDP socket on loopback.
class Client {
 public:
  Client() {
    m_fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(m_fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    int size = 1 << 21;
    setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  }
  ~Client() { close(m_fd); }
  void Send(const std::string& address, const std::vector<uint8_t>& bytes, int port = kPort) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(port));
    inet_pton(AF_INET, address.c_str(), &to.sin_addr);
    ASSERT_EQ(sendto(m_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
              ssize_t(bytes.size()));
  }
  void Request(const std::string& address, const CDiscoveryIdList* ids = nullptr, int port = kPort) {
    std::vector<uint8_t> request(DiscoveryWire::kMaxRequestSize);
    request.resize(size_t(BuildDiscoveryRequest(ids, request.data(), int(request.size()))));
    Send(address, request, port);
  }
  // The next datagram within timeoutMs, read into a buffer of the receivers' size.
  [[nodiscard]] bool Receive(Datagram* d, int timeoutMs = kWaitMs) {
    pollfd p{m_fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    uint8_t buffer[DiscoveryWire::kReplyBufferSize];
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t n = recvfrom(m_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (n < 0) return false;
    char text[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    d->from = text;
    d->bytes.assign(buffer, buffer + n);
    return true;
  }
  bool NothingWaiting() {
    Datagram d;
    return !Receive(&d, 0);
  }

 private:
  int m_fd = -1;
};

// Decodes a datagram into a record the way a search does.
struct Decoded {
  // Parsing runs in the constructor body, after the initialisers of both members, so the 0 given
  // to result cannot overwrite the parse result.
  explicit Decoded(const Datagram& d) { result = record.ParseReply(d.bytes.data(), int(d.bytes.size())); }
  CIpDeviceRecord record{nullptr};
  int result = 0;
};

const char kTypesConfig[] = R"(
port 4261
server 127.0.61.1
type 1
hw 024B45010203
product-number 12345678
product-type NetPrint 300
datecode 20041231
model QVT
mask 255.255.0.0
gateway 127.0.61.254
name First Floor
get-community public
set-community secret-one
status None
port-entry 1 1 PRN1
port-entry 2 4 PRN2
server 127.0.61.2          # a second-generation reply from an unconfigured server
type 2
hw 024B450000FF
ip 0.0.0.0
name unconfigured
status Entering Download Mode
port-entry 1 0 P1
server 127.0.61.3
type 3
hw 024B45FEDCBA
serial 20-0071
product-type ABCDEFGHIJKLMNOPQRST
name Serial Box
get-community a-31-character-community-name!!
set-community admin
port-entry 1 6 S1
port-entry 2 2 S2
port-entry 1 5 S3
port-count 9
)";

TEST(PrintSim, EveryReplyTypeDecodes) {
  PrintSim sim(kTypesConfig);
  ASSERT_TRUE(sim.WaitForLine("ready"));
  Client client;

  client.Request("127.0.61.1");
  Datagram d;
  ASSERT_TRUE(client.Receive(&d));
  EXPECT_EQ(d.from, "127.0.61.1");
  ASSERT_TRUE(HasReplySignature(d.bytes.data(), int(d.bytes.size())));
  Decoded one(d);
  const CIpDeviceRecord& r1 = one.record;
  EXPECT_EQ(one.result, 0);
  EXPECT_TRUE(r1.HasReplied());
  EXPECT_TRUE(r1.IsConfigured());
  EXPECT_STREQ(r1.GetField(COLUMN_HW_ADDRESS), "024B45010203");
  // No serial is configured, so the number comes from the last three bytes of the hardware
  // address: 01 02 03 is 0x010203, or 66051.
  EXPECT_STREQ(r1.GetField(COLUMN_SERIAL_NUMBER), "66051");
  EXPECT_STREQ(r1.GetField(COLUMN_IP_ADDRESS), "127.0.61.1");
  EXPECT_STREQ(r1.GetField(COLUMN_SUBNET_MASK), "255.255.0.0");
  EXPECT_STREQ(r1.GetField(COLUMN_GATEWAY), "127.0.61.254");
  EXPECT_STREQ(r1.GetField(COLUMN_SYSTEM_NAME), "First Floor");
  EXPECT_STREQ(r1.GetField(COLUMN_PRODUCT_NUMBER), "12345678");
  EXPECT_STREQ(r1.GetField(COLUMN_PRODUCT_TYPE), "NetPrint 300");
  // Only the first six digits of the configured 20041231 are kept.
  EXPECT_STREQ(r1.GetField(COLUMN_DATECODE), "200412");
  EXPECT_STREQ(r1.m_modelPrefix, "QVT");
  EXPECT_STREQ(r1.m_getCommunity, "public");
  EXPECT_STREQ(r1.m_setCommunity, "secret-one");
  EXPECT_EQ(r1.GetPortCount(), 2);
  EXPECT_STREQ(r1.m_portName[1], "PRN2");
  // The first number of a port-entry gives on-line (1) or off-line (2), the second the condition:
  // "1 1" is plain "On-line", "2 4" is "Off-line: Paper Out".
  EXPECT_STREQ(r1.m_portStatus[0], "On-line");
  EXPECT_STREQ(r1.m_portStatus[1], "Off-line: Paper Out");
  EXPECT_STREQ(r1.m_serverStatusText, "Good");
  uint8_t id[3];
  ASSERT_TRUE(GetReplyServerId(d.bytes.data(), int(d.bytes.size()), id));
  EXPECT_EQ(id[2], 0x03);

  client.Request("127.0.61.2");
  ASSERT_TRUE(client.Receive(&d));
  // The fourth byte of a reply carries its type, here and in the third reply.
  EXPECT_EQ(d.bytes[3], 2);
  Decoded two(d);
  EXPECT_TRUE(two.record.HasReplied());
  EXPECT_FALSE(two.record.IsConfigured());
  EXPECT_STREQ(two.record.GetField(COLUMN_IP_ADDRESS), "0.0.0.0");
  // Last three bytes 00 00 FF, so 255.
  EXPECT_STREQ(two.record.GetField(COLUMN_SERIAL_NUMBER), "255");
  EXPECT_EQ(two.record.m_statusBits, 0x10000u);
  EXPECT_STREQ(two.record.m_serverStatusText, "F/W Update");
  EXPECT_STREQ(two.record.m_portStatus[0], "On-line: Printer Error");
  // The community key of an address of zeros is 0: the chain alone still hides the text.
  EXPECT_STREQ(two.record.m_getCommunity, "public");

  client.Request("127.0.61.3");
  ASSERT_TRUE(client.Receive(&d));
  EXPECT_EQ(d.bytes[3], 3);
  Decoded three(d);
  const CIpDeviceRecord& r3 = three.record;
  EXPECT_TRUE(r3.IsConfigured());
  EXPECT_STREQ(r3.GetField(COLUMN_SERIAL_NUMBER), "20-0071");
  EXPECT_STREQ(r3.GetField(COLUMN_PRODUCT_TYPE), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_STREQ(r3.GetField(COLUMN_IP_ADDRESS), "127.0.61.3");
  EXPECT_STREQ(r3.GetField(COLUMN_SYSTEM_NAME), "Serial Box");
  EXPECT_STREQ(r3.m_getCommunity, "a-31-character-community-name!!");
  EXPECT_STREQ(r3.m_setCommunity, "admin");
  // The count byte says 9, three entries arrived.
  EXPECT_EQ(r3.GetPortCount(), 3);
  EXPECT_STREQ(r3.m_portStatus[0], "On-line: Door Open");
  EXPECT_STREQ(r3.m_portStatus[1], "Off-line: No Printer Attached");
  EXPECT_STREQ(r3.m_portStatus[2], "On-line: Paper Jam");
  EXPECT_STREQ(r3.m_portNumber[2], "3");
  EXPECT_TRUE(client.NothingWaiting());
}

TEST(PrintSim, ServerInTheIdListStaysSilent) {
  PrintSim sim(R"(
port 4261
server 127.0.61.11
hw 024B45111111
server 127.0.61.12
hw 024B45121212
)");
  ASSERT_TRUE(sim.WaitForLine("ready"));
  Client client;
  CDiscoveryIdList ids;
  const uint8_t other[3] = {0x12, 0x12, 0x12};
  const uint8_t self[3] = {0x11, 0x11, 0x11};
  ids.Add(other);
  // A server's id is the last three bytes of its hardware address. The server's own id stands
  // second, so it must be found beyond the first entry.
  ids.Add(self);
  client.Request("127.0.61.11", &ids);
  // This line shows that the request has been handled; without it the check for silence could pass
  // before a reply was sent.
  ASSERT_TRUE(sim.WaitForLine("request 127.0.61.11 listed"));
  EXPECT_TRUE(client.NothingWaiting());

  // Ids of other servers only: it answers.
  CDiscoveryIdList others;
  others.Add(other);
  client.Request("127.0.61.11", &others);
  Datagram d;
  ASSERT_TRUE(client.Receive(&d));
  EXPECT_EQ(d.from, "127.0.61.11");

  // A request that claims two ids but holds one: only the id it holds counts.
  std::vector<uint8_t> cut = {0x2E, 0x2C, 0x3A, 0x01, 0x02, 0x00, 0x12, 0x12, 0x12, 0x11};
  // Six header bytes, one whole id 12 12 12, then a lone 11. That last byte begins the server's
  // own id, but an incomplete id must not silence it, so a reply is due.
  client.Send("127.0.61.11", cut);
  ASSERT_TRUE(client.Receive(&d));
  // Not a discovery request at all: ignored.
  client.Send("127.0.61.12", {0x2E, 0x2C, 0x3A, 0x02, 0x00, 0x00});
  // The fourth byte is 2 where the valid request above has 1.
  ASSERT_TRUE(sim.WaitForLine("request 127.0.61.12 ignored"));
  EXPECT_TRUE(client.NothingWaiting());
}

TEST(PrintSim, SilentTwiceLateAndGarbledServers) {
  PrintSim sim(R"(
server 127.0.61.21
hw 024B45000021
behaviour silent
server 127.0.61.22
hw 024B45000022
behaviour twice
server 127.0.61.23
hw 024B45000023
behaviour late 300
server 127.0.61.24
hw 024B45000024
behaviour garbled
)", {"--port", "4262"});
  // This configuration has no port line; 4262 comes from the command line, and each request below
  // names it.
  ASSERT_TRUE(sim.WaitForLine("ready"));
  Client client;
  client.Request("127.0.61.21", nullptr, 4262);
  ASSERT_TRUE(sim.WaitForLine("request 127.0.61.21 silent"));
  EXPECT_TRUE(client.NothingWaiting());

  client.Request("127.0.61.22", nullptr, 4262);
  Datagram first, second;
  ASSERT_TRUE(client.Receive(&first));
  ASSERT_TRUE(client.Receive(&second));
  EXPECT_EQ(first.bytes, second.bytes);
  EXPECT_STREQ(Decoded(second).record.GetField(COLUMN_HW_ADDRESS), "024B45000022");

  // Taken before sending, so the whole delay lies inside the measured time. Only the lower bound
  // is checked, because a busy machine may add any amount.
  const auto sent = Clock::now();
  client.Request("127.0.61.23", nullptr, 4262);
  Datagram late;
  ASSERT_TRUE(client.Receive(&late));
  EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count(), 300);
  EXPECT_TRUE(Decoded(late).record.HasReplied());

  client.Request("127.0.61.24", nullptr, 4262);
  Datagram garbled;
  ASSERT_TRUE(client.Receive(&garbled));
  EXPECT_TRUE(HasReplySignature(garbled.bytes.data(), int(garbled.bytes.size())));
  EXPECT_LT(garbled.bytes.size(), 60u);
  Decoded g(garbled);
  // The cut reply keeps its signature and ParseReply still returns 0, yet no field is filled. A
  // caller has to ask HasReplied; the return value alone does not tell a usable reply.
  EXPECT_EQ(g.result, 0);
  EXPECT_FALSE(g.record.HasReplied());
  EXPECT_STREQ(g.record.GetField(COLUMN_HW_ADDRESS), "");
}

TEST(PrintSim, ManyServersEachWithItsOwnAddressAndId) {
  constexpr int kServers = 300;
  PrintSim sim(R"(
port 4261
server 127.0.62.1
hw 024B45100000
name many
repeat 300
)");
  ASSERT_TRUE(sim.WaitForLine("ready"));
  Client client;
  std::set<std::string> hardware, addresses;
  int received = 0;
  for (int i = 0; i < kServers; ++i) {
    char address[16];
    std::snprintf(address, sizeof address, "127.0.%d.%d", 62 + (1 + i) / 256, (1 + i) % 256);
    client.Request(address);
    // Replies are read as they come so that no receive buffer overflows.
    Datagram d;
    while (client.Receive(&d, 0)) {
      Decoded r(d);
      hardware.insert(r.record.m_hardwareAddress);
      addresses.insert(r.record.m_ipAddress);
      ++received;
    }
  }
  Datagram d;
  // Collects the replies still under way after the last request. The count is tested first, so a
  // complete run does not wait for one more datagram; a lost reply ends the loop by time-out and
  // fails the count below.
  while (received < kServers && client.Receive(&d)) {
    Decoded r(d);
    hardware.insert(r.record.m_hardwareAddress);
    addresses.insert(r.record.m_ipAddress);
    ++received;
  }
  EXPECT_EQ(received, kServers);
  // As many distinct addresses as replies means no server answered twice and no two copies share
  // an identity.
  EXPECT_EQ(hardware.size(), size_t(kServers));
  EXPECT_EQ(addresses.size(), size_t(kServers));
  // 299 is 0x12B, added to the base 024B45100000.
  EXPECT_EQ(hardware.count("024B4510012B"), 1u);  // copy 299
  EXPECT_EQ(addresses.count("127.0.63.44"), 1u);
}

TEST(PrintSim, BadConfigurationStops) {
  PrintSim sim("server 10.0.0.1\n");
  // Exit code 2 marks a refused configuration. No "ready" line is awaited, since the simulator
  // stops before serving.
  EXPECT_EQ(sim.WaitExit(), 2);
  PrintSim unknown("server 127.0.61.31\nbehaviour loud\n");
  EXPECT_EQ(unknown.WaitExit(), 2);
  // The test network's addresses and the limited broadcast only inside a test's own namespace.
  PrintSim testNetwork("server 198.18.1.1\n");
  EXPECT_EQ(testNetwork.WaitExit(), 2);
  PrintSim broadcast("server 127.0.61.32\ngroup 255.255.255.255\n");
  EXPECT_EQ(broadcast.WaitExit(), 2);
  PrintSim outsideTestNetwork("server 198.20.1.1\n");
  EXPECT_EQ(outsideTestNetwork.WaitExit(), 2);
}

}  // namespace
