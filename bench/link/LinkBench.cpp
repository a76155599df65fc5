// Link benchmark under Wine: bytes per second through a virtual port's link, each way and both
// at once, raw and RFC 2217, beside socat relaying the same bytes, and the round trip of one byte,
// with "Enable Logging" off and on. The port is hosted with the stand-in control, which plays the
// application; bench/link/link_bench.sh starts the peers (socat, ser2net) and runs this program.
#include <winsock2.h>
#include <windows.h>

#include <ole2.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PortTestApp.h"
#include "VirtualPortTable.h"
#include "VirtualPortTypes.h"
#include "VspStubFixture.h"
#include "ports_res.h"

namespace {

constexpr size_t kMiB = 1024 * 1024;
constexpr char kServerHw[] = "02:4B:45:B0:00:01";
// COM numbers of the four ports: raw and RFC 2217 to a far end of ours, raw and RFC 2217 to an echo.
constexpr int kRawPort = 201;
constexpr int kRfcPort = 202;
constexpr int kRawEchoPort = 203;
constexpr int kRfcEchoPort = 204;
// What the application writes first, so that the far end knows the whole road is up.
constexpr char kPrelude[] = "kes-link-bench";
constexpr size_t kPreludeSize = sizeof kPrelude - 1;
constexpr DWORD kSetUpWaitMs = 10000;
constexpr DWORD kEchoWaitMs = 5000;
// The terminal of a run cut short is replaced only once ser2net has read what was left in it.
constexpr DWORD kTerminalWaitMs = 20000;
constexpr size_t kReadBuffer = 256 * 1024;
constexpr size_t kFarEndPiece = 64 * 1024;
// The longest a way both at once may go without a byte arriving, in seconds.
constexpr double kGapTarget = 0.1;

struct Options {
  std::string ip = "127.0.95.1";
  unsigned short relayPort = 29501;    // socat: relays to farPort
  unsigned short farPort = 29502;      // our far end of the relay (we listen)
  unsigned short echoPort = 29503;     // socat: echoes
  unsigned short rfcPort = 29504;      // ser2net RFC 2217: pty whose far end is rfcFarPort
  unsigned short rfcFarPort = 29505;   // pty_far_end.py (or socat): that pty's far end (we connect)
  unsigned short rfcEchoPort = 29506;  // ser2net RFC 2217: pty that socat echoes
  size_t rawSize = 16 * kMiB;
  size_t rfcSize = 16 * kMiB;
  size_t logSize = 16 * kMiB;
  int rttCount = 1000;
  double limitSeconds = 60;
  size_t appChunk = 16 * 1024;
  std::string only = "raw,rfc,log,rtt";
  std::string peersDir;  // where link_bench.sh takes requests (a Unix path)
  bool Runs(const char* part) const { return ("," + only + ",").find("," + std::string(part) + ",") != std::string::npos; }
};

Options g_options;
CPortTestApp theApp("KesLinkBench");
VspStub g_stub;

double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return double(t.QuadPart) / double(frequency.QuadPart);
}

// Every byte value, in an order that no write or read size lines up with; salt tells the two ways apart.
inline uint8_t PatternByte(uint64_t i, uint8_t salt) { return uint8_t(i * 131 + (i >> 9) + salt); }

void FillPattern(uint8_t* out, size_t n, uint64_t offset, uint8_t salt) {
  for (size_t k = 0; k < n; ++k) out[k] = PatternByte(offset + k, salt);
}

// Checks a stream against the pattern as it arrives, noting when each MiB was complete and the
// longest time in which nothing arrived.
struct StreamCheck {
  size_t total = 0;
  uint8_t salt = 0;
  uint64_t got = 0;
  uint64_t wrongAt = UINT64_MAX;
  std::vector<double> mibTimes;
  double lastAt = 0;  // the start of the run, then the last arrival
  double longestGap = 0;
  uint64_t longestGapAt = 0;  // bytes arrived before it
  void Feed(const uint8_t* data, size_t n, double now) {
    for (size_t k = 0; k < n; ++k) {
      if (wrongAt == UINT64_MAX && (got + k >= total || data[k] != PatternByte(got + k, salt))) wrongAt = got + k;
    }
    if (!Complete() && now - lastAt > longestGap) {
      longestGap = now - lastAt;
      longestGapAt = got;
    }
    lastAt = now;
    const uint64_t before = got / kMiB;
    got += n;
    for (uint64_t m = before; m < got / kMiB; ++m) mibTimes.push_back(now);
  }
  bool Complete() const { return got >= total; }
};

void PumpFor(DWORD ms) {
  const DWORD start = GetTickCount();
  do {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  } while (GetTickCount() - start < ms);
}

// ---- Ends of a road: what writes and what reads the bytes ----

class End {
 public:
  virtual ~End() = default;
  // Writes all of data; false when the end failed or stop was set before it was all written.
  virtual bool Write(const uint8_t* data, size_t n, const std::atomic<bool>& stop) = 0;
  // What has arrived, up to size: the count, 0 for nothing yet, negative when the end is closed.
  virtual long Read(uint8_t* buffer, long size) = 0;
  // Waits a little for more to arrive (spin: as briefly as the system allows).
  virtual void Idle(bool spin) = 0;
};

// A non-blocking TCP socket of ours.
class SocketEnd : public End {
 public:
  explicit SocketEnd(SOCKET s) : m_s(s) {
    u_long on = 1;
    ioctlsocket(m_s, FIONBIO, &on);
    BOOL noDelay = TRUE;
    setsockopt(m_s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
  }
  ~SocketEnd() override { Close(); }
  void Close() {
    if (m_s == INVALID_SOCKET) return;
    shutdown(m_s, SD_BOTH);
    closesocket(m_s);
    m_s = INVALID_SOCKET;
  }
  bool Write(const uint8_t* data, size_t n, const std::atomic<bool>& stop) override {
    while (n > 0) {
      const int r = send(m_s, reinterpret_cast<const char*>(data), int(std::min(n, kFarEndPiece)), 0);
      if (r > 0) {
        data += r;
        n -= size_t(r);
        continue;
      }
      if (r == SOCKET_ERROR && WSAGetLastError() != WSAEWOULDBLOCK) return false;
      if (stop.load()) return false;
      fd_set w;
      FD_ZERO(&w);
      FD_SET(m_s, &w);
      timeval wait = {0, 5000};
      select(0, nullptr, &w, nullptr, &wait);
    }
    return true;
  }
  long Read(uint8_t* buffer, long size) override {
    const int r = recv(m_s, reinterpret_cast<char*>(buffer), size, 0);
    if (r > 0) return r;
    if (r == 0) return -1;
    return WSAGetLastError() == WSAEWOULDBLOCK ? 0 : -1;
  }
  void Idle(bool spin) override {
    fd_set r;
    FD_ZERO(&r);
    FD_SET(m_s, &r);
    timeval wait = {0, spin ? 1000 : 50000};
    select(0, &r, nullptr, nullptr, &wait);
  }

 private:
  SOCKET m_s;
};

// The application of a virtual port, played by the stand-in control.
class PortEnd : public End {
 public:
  explicit PortEnd(const std::string& name) : m_name(name) {}
  bool Write(const uint8_t* data, size_t n, const std::atomic<bool>& stop) override {
    while (n > 0) {
      if (stop.load()) return false;
      const size_t piece = std::min(n, g_options.appChunk);
      if (!g_stub.AppWrite(m_name.c_str(), data, long(piece))) return false;
      data += piece;
      n -= piece;
    }
    return true;
  }
  long Read(uint8_t* buffer, long size) override { return g_stub.TakeToApp(m_name.c_str(), buffer, size); }
  void Idle(bool spin) override {
    if (spin)
      SwitchToThread();
    else
      Sleep(1);
  }

 private:
  std::string m_name;
};

SOCKET ConnectSocket(const std::string& ip, unsigned short port, DWORD waitMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = inet_addr(ip.c_str());
    to.sin_port = htons(port);
    if (connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) return s;
    closesocket(s);
    if (GetTickCount() - start > waitMs) return INVALID_SOCKET;
    Sleep(50);
  }
}

class Listener {
 public:
  Listener(const std::string& ip, unsigned short port) {
    m_s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    BOOL on = TRUE;
    setsockopt(m_s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
    sockaddr_in at = {};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = inet_addr(ip.c_str());
    at.sin_port = htons(port);
    m_ok = bind(m_s, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 && listen(m_s, 4) == 0;
  }
  ~Listener() { closesocket(m_s); }
  bool Ok() const { return m_ok; }
  SOCKET Accept(DWORD waitMs) {
    fd_set r;
    FD_ZERO(&r);
    FD_SET(m_s, &r);
    timeval wait = {long(waitMs / 1000), long(waitMs % 1000) * 1000};
    if (select(0, &r, nullptr, nullptr, &wait) != 1) return INVALID_SOCKET;
    return accept(m_s, nullptr, nullptr);
  }

 private:
  SOCKET m_s;
  bool m_ok = false;
};

// Reads exactly n bytes within waitMs; what came.
std::string ReadExactly(End& end, size_t n, DWORD waitMs, bool spin = false) {
  std::string got;
  const DWORD start = GetTickCount();
  uint8_t buffer[256];
  while (got.size() < n && GetTickCount() - start < waitMs) {
    const long r = end.Read(buffer, long(std::min(sizeof buffer, n - got.size())));
    if (r < 0) break;
    if (r > 0)
      got.append(reinterpret_cast<char*>(buffer), size_t(r));
    else
      end.Idle(spin);
  }
  return got;
}

// Takes whatever arrives until nothing has come for quietMs.
void Drain(End& end, DWORD quietMs) {
  std::vector<uint8_t> buffer(kReadBuffer);
  DWORD last = GetTickCount();
  while (GetTickCount() - last < quietMs) {
    const long r = end.Read(buffer.data(), long(buffer.size()));
    if (r < 0) return;
    if (r > 0)
      last = GetTickCount();
    else
      end.Idle(false);
  }
}

// ---- One transfer: up (application to server), down, or both at once ----

struct Flow {
  End* from;
  End* to;
  StreamCheck check;
  double seconds = 0;  // to the last byte, or to the time limit
};

struct FlowResult {
  bool ran = false;
  size_t size = 0;
  uint64_t got = 0;
  double seconds = 0;
  uint64_t wrongAt = UINT64_MAX;
  bool complete = false;
  std::vector<double> mibSeconds;  // how long each MiB took
  double longestGap = 0;           // seconds without a byte arriving, before the last byte
  uint64_t longestGapAt = 0;
  // Of flows run at once: what had arrived when the first of them was complete, and when.
  uint64_t overlapGot = 0;
  double overlapSeconds = 0;
  // The rate while all flows of the run were moving (for one flow alone, its whole rate).
  double Rate() const { return overlapSeconds > 0 ? double(overlapGot) / overlapSeconds : 0; }
  double TotalRate() const { return seconds > 0 ? double(got) / seconds : 0; }
  bool Whole() const { return complete && wrongAt == UINT64_MAX; }
};

// Runs the flows at once; closeRoad is called once the writers have stopped, while the readers
// still take what arrives (so that nothing a close waits for is left blocked).
std::vector<FlowResult> Transfer(std::vector<Flow>& flows, const std::function<void()>& closeRoad,
                                 const std::function<void()>& atTimeLimit) {
  std::atomic<bool> stopWriting(false), stopReading(false);
  std::vector<std::thread> writers, readers;
  std::vector<std::atomic<bool>> done(flows.size());
  std::vector<std::atomic<uint64_t>> progress(flows.size());
  std::mutex firstLock;
  bool firstDone = false;
  double firstDoneAt = 0;
  std::vector<uint64_t> atFirstDone(flows.size());
  const double t0 = Now();
  for (size_t f = 0; f < flows.size(); ++f) {
    Flow& flow = flows[f];
    done[f] = false;
    progress[f] = 0;
    flow.check.lastAt = t0;
    writers.emplace_back([&flow, &stopWriting] {
      std::vector<uint8_t> buffer(std::max(g_options.appChunk, kFarEndPiece));
      for (size_t offset = 0; offset < flow.check.total && !stopWriting.load();) {
        const size_t n = std::min(buffer.size(), flow.check.total - offset);
        FillPattern(buffer.data(), n, offset, flow.check.salt);
        if (!flow.from->Write(buffer.data(), n, stopWriting)) return;
        offset += n;
      }
    });
    readers.emplace_back([&, f, t0] {
      Flow& flow = flows[f];
      std::vector<uint8_t> buffer(kReadBuffer);
      while (!stopReading.load()) {
        const long r = flow.to->Read(buffer.data(), long(buffer.size()));
        if (r < 0) break;
        if (r == 0) {
          flow.to->Idle(false);
          continue;
        }
        const double now = Now();
        const bool wasComplete = flow.check.Complete();
        flow.check.Feed(buffer.data(), size_t(r), now);
        progress[f] = flow.check.got;
        if (!wasComplete && flow.check.Complete()) {
          flow.seconds = now - t0;
          std::lock_guard<std::mutex> lock(firstLock);
          if (!firstDone) {
            firstDone = true;
            firstDoneAt = now - t0;
            for (size_t g = 0; g < progress.size(); ++g) atFirstDone[g] = progress[g];
          }
          done[f] = true;
        }
      }
    });
  }
  for (;;) {
    bool all = true;
    for (auto& d : done) all = all && d.load();
    if (all || Now() - t0 > g_options.limitSeconds) break;
    Sleep(10);
  }
  const double stopped = Now() - t0;
  bool all = true;
  for (auto& d : done) all = all && d.load();
  if (!all && atTimeLimit) atTimeLimit();
  stopWriting = true;
  for (std::thread& t : writers) t.join();
  closeRoad();
  stopReading = true;
  for (std::thread& t : readers) t.join();

  std::vector<FlowResult> results;
  for (Flow& flow : flows) {
    FlowResult r;
    r.ran = true;
    r.size = flow.check.total;
    r.got = std::min<uint64_t>(flow.check.got, flow.check.total);
    r.complete = flow.check.Complete();
    r.seconds = r.complete ? flow.seconds : stopped;
    r.wrongAt = flow.check.wrongAt;
    r.longestGap = flow.check.longestGap;
    r.longestGapAt = flow.check.longestGapAt;
    // A run stopped at the time limit has its gap to the limit.
    if (!r.complete && stopped - (flow.check.lastAt - t0) > r.longestGap) {
      r.longestGap = stopped - (flow.check.lastAt - t0);
      r.longestGapAt = flow.check.got;
    }
    const size_t f = results.size();
    r.overlapGot = firstDone ? std::min<uint64_t>(atFirstDone[f], r.size) : r.got;
    r.overlapSeconds = firstDone ? firstDoneAt : r.seconds;
    double last = t0;
    for (double t : flow.check.mibTimes) {
      r.mibSeconds.push_back(t - last);
      last = t;
    }
    results.push_back(r);
  }
  return results;
}

enum class Way { Up, Down, Both };
const char* WayName(Way w) { return w == Way::Up ? "app->server" : w == Way::Down ? "server->app" : "both"; }

// Up flows from the application end to the far end, down flows the other way.
std::vector<FlowResult> RunWay(End& app, End& remote, Way way, size_t size, const std::function<void()>& closeRoad,
                               const std::function<void()>& atTimeLimit = nullptr) {
  std::vector<Flow> flows;
  auto flow = [size](End* from, End* to, uint8_t salt) {
    Flow f{from, to, StreamCheck()};
    f.check.total = size;
    f.check.salt = salt;
    return f;
  };
  if (way != Way::Down) flows.push_back(flow(&app, &remote, 0x00));
  if (way != Way::Up) flows.push_back(flow(&remote, &app, 0x5A));
  std::vector<FlowResult> r = Transfer(flows, closeRoad, atTimeLimit);
  // Always up first, then down.
  if (way == Way::Down) r.insert(r.begin(), FlowResult{});
  if (way == Way::Up) r.push_back(FlowResult{});
  return r;
}

// ---- The ports ----

struct BenchPort {
  int number;
  const char* what;
  unsigned short serverPort;
  int flags;
  int index = 0;  // the server port
  HWND window = nullptr;
  std::string Name() const { return "COM" + std::to_string(number); }
};

BenchPort g_ports[] = {
    {kRawPort, "raw to our far end", 0, 0},
    {kRfcPort, "RFC 2217 to our far end", 0, PORTFLAG_RFC2217},
    {kRawEchoPort, "raw to an echo", 0, 0},
    {kRfcEchoPort, "RFC 2217 to an echo", 0, PORTFLAG_RFC2217},
};
CVirtualPortTable* g_table = nullptr;

std::string ItemText(HWND window, int id) {
  HWND item = GetDlgItem(window, id);
  std::string text(size_t(GetWindowTextLengthA(item)) + 1, '\0');
  text.resize(size_t(GetWindowTextA(item, &text[0], int(text.size()))));
  return text;
}

bool CreatePort(BenchPort& p) {
  const std::string tcp = std::to_string(p.serverPort);
  if (g_table->CreatePort(p.number, kServerHw, p.index, g_options.ip.c_str(), tcp.c_str(), p.flags, TRUE) !=
      PORTTABLE_OK) {
    std::fprintf(stderr, "link_bench: %s was not created\n", p.Name().c_str());
    return false;
  }
  p.window = FindWindowA("#32770", ("Creating Virtual Port: " + p.Name()).c_str());
  if (!p.window) return false;
  // The status window open, as a user watching the port has it (its timer shows the counters
  // and moves the log into the log box).
  g_table->ShowPortStatus(p.number);
  return true;
}

bool CreatePorts() {
  const unsigned short serverPorts[] = {g_options.relayPort, g_options.rfcPort, g_options.echoPort,
                                        g_options.rfcEchoPort};
  for (size_t i = 0; i < 4; ++i) {
    BenchPort& p = g_ports[i];
    p.serverPort = serverPorts[i];
    p.index = int(i);
    if (!CreatePort(p)) return false;
  }
  return true;
}

// Deletes the port as the Delete Port command does and makes it again for the next runs; the
// seconds the delete took, or a negative number when it failed.
double DeleteAndCreateAgain(BenchPort& p) {
  const double t0 = Now();
  const int result = g_table->DeletePort(p.number);
  const double seconds = Now() - t0;
  if (result != PORTTABLE_OK) return -1;
  PumpFor(100);
  return CreatePort(p) ? seconds : -1;
}

void SetLogging(BenchPort& p, bool on) {
  const bool now = IsDlgButtonChecked(p.window, IDC_PORT_LOGGING) == BST_CHECKED;
  if (now != on) SendMessageA(GetDlgItem(p.window, IDC_PORT_LOGGING), BM_CLICK, 0, 0);
  // Each run starts with an empty log box.
  if (on) SendMessageA(GetDlgItem(p.window, IDC_PORT_CLEAR), BM_CLICK, 0, 0);
}

std::string TakeMessages() {
  std::string all;
  for (const std::string& t : PortMessages::Get().Texts()) {
    std::string line = t;
    std::replace(line.begin(), line.end(), '\n', ' ');
    all += (all.empty() ? "" : "; ") + line;
  }
  PortMessages::Get().Clear();
  return all;
}

// Opens the port's link (the application opens the COM port); the note says why it failed.
bool OpenLink(BenchPort& p, std::string& note) {
  TakeMessages();
  g_stub.TakeAll(p.Name().c_str());
  if (!g_stub.AppOpen(p.Name().c_str(), TRUE) || ItemText(p.window, IDC_PORT_STATUS) != "Open") {
    note = "link not open: " + TakeMessages();
    g_stub.AppOpen(p.Name().c_str(), FALSE);
    return false;
  }
  return true;
}

void CloseLink(BenchPort& p) { g_stub.AppOpen(p.Name().c_str(), FALSE); }

// The application's prelude has reached the far end: every peer on the road is connected.
bool Synchronise(End& app, End& remote) {
  std::atomic<bool> never(false);
  if (!app.Write(reinterpret_cast<const uint8_t*>(kPrelude), kPreludeSize, never)) return false;
  return ReadExactly(remote, kPreludeSize, kSetUpWaitMs) == kPrelude;
}

// ---- Results ----

struct Row {
  std::string mode, way;
  bool logging = false;
  size_t size = 0;
  FlowResult link;
  FlowResult socat;
  std::string note;
  double deleteSeconds = -1;  // deleting the port after the run; negative when not measured
};
std::vector<Row> g_rows;

std::string Kb(double bytesPerSecond) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", bytesPerSecond / 1000.0);
  return text;
}

std::string Ms(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", s * 1000.0);
  return text;
}

std::string SizeText(uint64_t n) {
  char text[32];
  if (n >= kMiB)
    std::snprintf(text, sizeof text, "%.4g MiB", double(n) / double(kMiB));
  else if (n >= 1024)
    std::snprintf(text, sizeof text, "%.4g KiB", double(n) / 1024.0);
  else
    std::snprintf(text, sizeof text, "%llu B", (unsigned long long)n);
  return text;
}

void PrintHeader() {
  std::printf("%-5s %-3s %-17s %9s %11s %11s %7s  %s\n", "mode", "log", "direction", "bytes", "link kB/s",
              "socat kB/s", "ratio", "notes");
}

void PrintRow(const Row& row) {
  const FlowResult& l = row.link;
  std::string note = row.note;
  auto add = [&note](const std::string& s) { note += (note.empty() ? "" : "; ") + s; };
  if (l.wrongAt != UINT64_MAX) add("WRONG from byte " + std::to_string(l.wrongAt));
  if (l.ran && !l.complete) add("time limit: " + SizeText(l.got) + " of " + SizeText(l.size) + " in " +
                       std::to_string(int(l.seconds)) + " s");
  if (l.mibSeconds.size() >= 2) {
    char text[96];
    std::snprintf(text, sizeof text, "first MiB %s kB/s, last MiB %s kB/s", Kb(kMiB / l.mibSeconds.front()).c_str(),
                  Kb(kMiB / l.mibSeconds.back()).c_str());
    add(text);
  }
  if (l.ran) add("longest gap " + Ms(l.longestGap) + " ms after " + SizeText(l.longestGapAt));
  if (row.deleteSeconds >= 0) add("delete " + Ms(row.deleteSeconds) + " ms");
  if (row.socat.ran && !row.socat.Whole()) add("socat relay incomplete");
  if (row.way.compare(0, 4, "both") == 0 && l.ran) add("rate while both moved; overall " + Kb(l.TotalRate()) + " kB/s");
  std::string ratio = "-";
  if (row.socat.ran && row.socat.Rate() > 0) {
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", l.Rate() / row.socat.Rate());
    ratio = text;
  }
  std::printf("%-5s %-3s %-17s %9s %11s %11s %7s  %s\n", row.mode.c_str(), row.logging ? "on" : "off",
              row.way.c_str(), SizeText(row.size).c_str(), Kb(l.Rate()).c_str(),
              row.socat.ran ? Kb(row.socat.Rate()).c_str() : "-", ratio.c_str(), note.c_str());
  std::fflush(stdout);
}

// ---- The cases ----

// socat relaying between two sockets of ours: the same bytes, the same ways, the same checks.
std::map<std::pair<int, size_t>, std::vector<FlowResult>> g_socatRuns;

std::vector<FlowResult> SocatRelay(Way way, size_t size, Listener& farListener) {
  auto key = std::make_pair(int(way), size);
  auto it = g_socatRuns.find(key);
  if (it != g_socatRuns.end()) return it->second;
  std::vector<FlowResult> results(2);
  SOCKET a = ConnectSocket(g_options.ip, g_options.relayPort, kSetUpWaitMs);
  if (a == INVALID_SOCKET) return results;
  SocketEnd app(a);
  SOCKET b = farListener.Accept(kSetUpWaitMs);
  if (b == INVALID_SOCKET) return results;
  SocketEnd remote(b);
  if (!Synchronise(app, remote)) return results;
  results = RunWay(app, remote, way, size, [&] { app.Close(); });
  g_socatRuns[key] = results;
  return results;
}

// Asks link_bench.sh to end ser2net and the RFC 2217 road's terminal, and waits until ser2net
// listens again. A run whose bytes stopped moving (the link's port thread in a send that ser2net
// does not take while its own sends to the link wait) ends only so: the link's send then fails.
bool EndRoad() {
  if (g_options.peersDir.empty()) return false;
  std::string path = "Z:" + g_options.peersDir + "/end-road";
  std::replace(path.begin(), path.end(), '/', '\\');
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "link_bench: cannot ask for the road's end (%s)\n", path.c_str());
    return false;
  }
  CloseHandle(f);
  const DWORD start = GetTickCount();
  while (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
    if (GetTickCount() - start > kSetUpWaitMs) return false;
    Sleep(50);
  }
  Sleep(200);
  SOCKET probe = ConnectSocket(g_options.ip, g_options.rfcEchoPort, kSetUpWaitMs);
  if (probe == INVALID_SOCKET) {
    std::fprintf(stderr, "link_bench: ser2net did not come back\n");
    return false;
  }
  closesocket(probe);
  return true;
}

void LinkThroughput(bool rfc, bool logging, Way way, size_t size, Listener& farListener) {
  BenchPort& p = g_ports[rfc ? 1 : 0];
  SetLogging(p, logging);
  std::vector<FlowResult> link(2);
  std::string note;
  double deleteSeconds = -1;
  PortEnd app(p.Name());
  SOCKET farSocket = INVALID_SOCKET;
  // The RFC 2217 road's far end is the far end of ser2net's pseudo-terminal: a new terminal per run
  // (its socat ends with this connection), so that nothing of an earlier run is left in it.
  if (rfc) farSocket = ConnectSocket(g_options.ip, g_options.rfcFarPort, kTerminalWaitMs);
  if (rfc && farSocket == INVALID_SOCKET) {
    note = "no far end for the terminal";
  } else if (OpenLink(p, note)) {
    if (!rfc) farSocket = farListener.Accept(kSetUpWaitMs);
    if (farSocket == INVALID_SOCKET) {
      note = "socat did not connect to our far end";
      CloseLink(p);
    } else {
      SocketEnd remote(farSocket);
      farSocket = INVALID_SOCKET;
      if (!Synchronise(app, remote)) {
        note = "the prelude did not arrive";
        CloseLink(p);
      } else {
        bool ended = false;
        link = RunWay(app, remote, way, size, [&] { CloseLink(p); }, [&] {
          if (rfc) ended = EndRoad();
        });
        if (ended) note = "ser2net and the terminal ended at the time limit";
      }
    }
    const std::string messages = TakeMessages();
    if (!messages.empty()) note += (note.empty() ? "" : "; ") + ("messages: " + messages);
    g_stub.TakeAll(p.Name().c_str());
    // What a user does after a transfer both ways: the port is deleted.
    if (rfc && way == Way::Both) {
      deleteSeconds = DeleteAndCreateAgain(p);
      if (deleteSeconds < 0) note += (note.empty() ? "" : "; ") + std::string("delete or creation failed");
    }
  }
  if (farSocket != INVALID_SOCKET) closesocket(farSocket);

  std::vector<FlowResult> socat = SocatRelay(way, size, farListener);
  const char* mode = rfc ? "rfc" : "raw";
  for (int k = 0; k < 2; ++k) {
    if (way != Way::Both && (way == Way::Up) != (k == 0)) continue;
    Row row;
    row.mode = mode;
    row.logging = logging;
    row.way = way == Way::Both ? std::string("both: ") + (k == 0 ? "app->srv" : "srv->app") : WayName(way);
    row.size = size;
    row.link = link[k];
    row.link.size = size;
    row.socat = socat[k];
    row.note = note;
    row.deleteSeconds = deleteSeconds;
    PrintRow(row);
    g_rows.push_back(row);
  }
}

struct RttResult {
  bool ran = false;
  int count = 0, lost = 0, wrong = 0;
  double median = 0, p99 = 0;
  std::string note;
};

// Round trips of one byte each, back to back, through an echo (a plain socket to ser2net's telnet
// port avoids 0xFF, which would come back doubled).
RttResult RoundTrips(End& app, bool avoidIac = false) {
  RttResult r;
  r.ran = true;
  std::vector<double> times;
  std::atomic<bool> never(false);
  for (int i = 0; i < g_options.rttCount; ++i) {
    const uint8_t b = avoidIac ? uint8_t((i * 37) % 0xFF) : uint8_t(i * 37 + 0xFF);
    const double t0 = Now();
    if (!app.Write(&b, 1, never)) {
      r.note = "write failed";
      break;
    }
    const std::string got = ReadExactly(app, 1, kEchoWaitMs, true);
    const double t1 = Now();
    if (got.empty()) {
      ++r.lost;
      if (r.lost > 3) {
        r.note = "echo stopped";
        break;
      }
      continue;
    }
    if (uint8_t(got[0]) != b) ++r.wrong;
    times.push_back(t1 - t0);
  }
  r.count = int(times.size());
  if (!times.empty()) {
    std::sort(times.begin(), times.end());
    r.median = times[times.size() / 2];
    r.p99 = times[std::min(times.size() - 1, size_t(std::ceil(0.99 * double(times.size()))) - 1)];
  }
  return r;
}

// The echo answers: a byte goes round (the first may meet a terminal not yet open).
bool EchoReady(End& app) {
  std::atomic<bool> never(false);
  for (int attempt = 0; attempt < 5; ++attempt) {
    const uint8_t b = 0x42;
    if (!app.Write(&b, 1, never)) return false;
    if (!ReadExactly(app, 1, 2000).empty()) {
      Drain(app, 200);
      return true;
    }
  }
  return false;
}

struct RttRow {
  std::string mode;
  bool logging;
  RttResult link, socat, ser2net;
};
std::vector<RttRow> g_rttRows;

void PrintRtt(const RttRow& row) {
  std::string note = row.link.note;
  auto add = [&note](const std::string& s) { note += (note.empty() ? "" : "; ") + s; };
  if (row.link.lost) add(std::to_string(row.link.lost) + " lost");
  if (row.link.wrong) add(std::to_string(row.link.wrong) + " WRONG");
  std::printf("%-5s %-3s %6d %9s %9s %9s %9s %9s %9s  %s\n", row.mode.c_str(), row.logging ? "on" : "off",
              row.link.count, Ms(row.link.median).c_str(), Ms(row.link.p99).c_str(), Ms(row.socat.median).c_str(),
              Ms(row.socat.p99).c_str(), Ms(row.ser2net.median).c_str(), Ms(row.ser2net.p99).c_str(), note.c_str());
  std::fflush(stdout);
}

RttResult g_socatRtt, g_ser2netRtt;

void LinkRoundTrips(bool rfc, bool logging) {
  if (!g_socatRtt.ran) {
    SOCKET s = ConnectSocket(g_options.ip, g_options.echoPort, kSetUpWaitMs);
    if (s != INVALID_SOCKET) {
      SocketEnd echo(s);
      if (EchoReady(echo)) g_socatRtt = RoundTrips(echo);
    }
  }
  // The RFC 2217 road without the link: a plain socket to ser2net's port, its negotiation ignored.
  if (!g_ser2netRtt.ran) {
    SOCKET s = ConnectSocket(g_options.ip, g_options.rfcEchoPort, kSetUpWaitMs);
    if (s != INVALID_SOCKET) {
      SocketEnd echo(s);
      Drain(echo, 300);
      if (EchoReady(echo)) g_ser2netRtt = RoundTrips(echo, true);
    }
  }
  BenchPort& p = g_ports[rfc ? 3 : 2];
  SetLogging(p, logging);
  RttRow row{rfc ? "rfc" : "raw", logging, RttResult{}, g_socatRtt, g_ser2netRtt};
  PortEnd app(p.Name());
  if (OpenLink(p, row.link.note)) {
    if (EchoReady(app))
      row.link = RoundTrips(app);
    else
      row.link.note = "no echo";
    CloseLink(p);
    const std::string messages = TakeMessages();
    if (!messages.empty()) row.link.note += "; messages: " + messages;
    g_stub.TakeAll(p.Name().c_str());
  }
  PrintRtt(row);
  g_rttRows.push_back(row);
}

// ---- Targets ----

const Row* FindRow(const std::string& mode, bool logging, const std::string& way) {
  for (const Row& r : g_rows)
    if (r.mode == mode && r.logging == logging && r.way == way) return &r;
  return nullptr;
}

void PrintTargets() {
  std::printf("\ntargets\n");
  auto verdict = [](bool known, bool met) { return !known ? "not measured" : met ? "met" : "MISSED"; };
  {
    bool known = false, met = true;
    for (const char* way : {"app->server", "server->app", "both: app->srv", "both: srv->app"}) {
      if (const Row* r = FindRow("raw", false, way)) {
        known = true;
        met = met && r->link.Whole() && r->link.Rate() >= 1e6;
      }
    }
    std::printf("  raw, each way and both at once, >= 1 MB/s, no byte lost: %s\n", verdict(known, met));
  }
  for (bool both : {false, true}) {
    bool known = false, met = true;
    for (const char* way : {"app->server", "server->app", "both: app->srv", "both: srv->app"}) {
      if ((std::strncmp(way, "both", 4) == 0) != both) continue;
      if (const Row* r = FindRow("rfc", false, way)) {
        known = true;
        met = met && r->link.Whole() && r->link.Rate() >= 92e3;
      }
    }
    std::printf("  RFC 2217, %s, >= 92 kB/s, no byte lost: %s\n", both ? "both at once" : "each way alone",
                verdict(known, met));
  }
  {
    bool known = false, met = true;
    for (const char* way : {"both: app->srv", "both: srv->app"}) {
      if (const Row* r = FindRow("rfc", false, way)) {
        known = true;
        met = met && r->link.Whole() && r->link.longestGap <= kGapTarget;
      }
    }
    std::printf("  RFC 2217, both at once, no gap over %.0f ms: %s\n", kGapTarget * 1000, verdict(known, met));
  }
  for (const RttRow& r : g_rttRows) {
    if (r.logging) continue;
    std::printf("  %s one-byte round trip, median < 2 ms: %s\n", r.mode.c_str(),
                verdict(r.link.count > 0, r.link.count > 0 && r.link.median < 0.002 && r.link.lost == 0));
  }
  {
    bool known = false, met = true;
    for (const Row& on : g_rows) {
      if (!on.logging || on.mode != "raw") continue;
      const Row* off = FindRow(on.mode, false, on.way);
      if (!off) continue;
      known = true;
      met = met && on.link.Whole() && on.size >= 16 * kMiB && on.link.Rate() >= 0.5 * off->link.Rate();
    }
    std::printf("  raw with logging on, over 16 MiB, >= half the rate with logging off: %s\n", verdict(known, met));
  }
}

size_t ParseSize(const char* text) {
  char* end = nullptr;
  double v = std::strtod(text, &end);
  if (end && (*end == 'k' || *end == 'K')) v *= 1024;
  if (end && (*end == 'm' || *end == 'M')) v *= double(kMiB);
  return size_t(v);
}

void Usage() {
  std::fprintf(stderr,
               "usage: link_bench.exe [--ip A] [--ports RELAY,FAR,ECHO,RFC,RFCFAR,RFCECHO] [--raw-size N]\n"
               "                      [--rfc-size N] [--log-size N] [--rtt-count N] [--limit S] [--chunk N]\n"
               "                      [--only raw,rfc,log,rtt]\n"
               "sizes in bytes, or with k or M (KiB, MiB)\n");
}

bool ParseOptions(int argc, char** argv) {
  Options& o = g_options;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!v) return false;
    ++i;
    if (a == "--ip") {
      o.ip = v;
    } else if (a == "--ports") {
      unsigned p[6];
      if (std::sscanf(v, "%u,%u,%u,%u,%u,%u", &p[0], &p[1], &p[2], &p[3], &p[4], &p[5]) != 6) return false;
      o.relayPort = (unsigned short)p[0];
      o.farPort = (unsigned short)p[1];
      o.echoPort = (unsigned short)p[2];
      o.rfcPort = (unsigned short)p[3];
      o.rfcFarPort = (unsigned short)p[4];
      o.rfcEchoPort = (unsigned short)p[5];
    } else if (a == "--raw-size") {
      o.rawSize = ParseSize(v);
    } else if (a == "--rfc-size") {
      o.rfcSize = ParseSize(v);
    } else if (a == "--log-size") {
      o.logSize = ParseSize(v);
    } else if (a == "--rtt-count") {
      o.rttCount = std::atoi(v);
    } else if (a == "--limit") {
      o.limitSeconds = std::atof(v);
    } else if (a == "--chunk") {
      o.appChunk = std::max<size_t>(1, ParseSize(v));
    } else if (a == "--peers-dir") {
      o.peersDir = v;
    } else if (a == "--only") {
      o.only = v;
    } else {
      return false;
    }
  }
  return o.rawSize > 0 && o.rfcSize > 0 && o.logSize > 0 && o.rttCount > 0 && o.limitSeconds > 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!ParseOptions(argc, argv)) {
    Usage();
    return 2;
  }
  WSADATA wsa;
  WSAStartup(MAKEWORD(2, 2), &wsa);
  OleInitialize(nullptr);
  theApp.UseRegistry();
  theApp.ClearRegistry();
  PortMessages::Get().Install(IDOK);
  if (!g_stub.Load()) {
    std::fprintf(stderr, "link_bench: the stand-in control did not load\n");
    return 1;
  }
  Listener farListener(g_options.ip, g_options.farPort);
  if (!farListener.Ok()) {
    std::fprintf(stderr, "link_bench: cannot listen on %s:%u\n", g_options.ip.c_str(), unsigned(g_options.farPort));
    return 1;
  }
  g_table = new CVirtualPortTable;
  int status = 0;
  if (!CreatePorts()) {
    status = 1;
  } else {
    PumpFor(200);
    std::printf("link benchmark: %s, time limit %g s per run, application writes of %s\n\n", g_options.ip.c_str(),
                g_options.limitSeconds, SizeText(g_options.appChunk).c_str());
    PrintHeader();
    for (bool rfc : {false, true}) {
      const char* part = rfc ? "rfc" : "raw";
      for (bool logging : {false, true}) {
        if (!g_options.Runs(logging ? "log" : part)) continue;
        const size_t size = rfc ? g_options.rfcSize : logging ? g_options.logSize : g_options.rawSize;
        for (Way way : {Way::Up, Way::Down, Way::Both}) LinkThroughput(rfc, logging, way, size, farListener);
      }
    }
    if (g_options.Runs("rtt")) {
      std::printf("\nround trip of one byte, ms; beside it the socat echo alone, and ser2net's RFC 2217 port\n"
                  "with its echoed terminal alone (a plain socket of ours)\n");
      std::printf("%-5s %-3s %6s %9s %9s %9s %9s %9s %9s  %s\n", "mode", "log", "trips", "median", "p99",
                  "socat med", "socat p99", "s2n med", "s2n p99", "notes");
      for (bool rfc : {false, true})
        for (bool logging : {false, true}) LinkRoundTrips(rfc, logging);
    }
    PrintTargets();
  }
  for (BenchPort& p : g_ports) g_stub.AppOpen(p.Name().c_str(), FALSE);
  g_table->CloseAllPorts();
  delete g_table;
  theApp.ClearRegistry();
  OleUninitialize();
  WSACleanup();
  return status;
}
