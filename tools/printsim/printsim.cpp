// Print-server simulator: plays any number of print servers on loopback addresses for the discovery tests.
//
// Command line:
//   printsim [--port N] [--ready-file PATH] [--stdin] [--stop-datagram] [--lifetime S]
//            [--verbose] CONFIG
//     --port N          discovery port every server listens on (overrides the file; default 4201)
//     --ready-file PATH once every socket is bound, writes "ready" into PATH (besides stdout);
//                       removed again when every socket is closed at the end
//     --stdin           also stop when standard input is closed
//     --stop-datagram   also stop when any server receives the datagram "printsim-stop"
//                       (for a parent that cannot send signals, such as a test under Wine)
//     --lifetime S      stop by itself after S seconds at the latest
//     --verbose         one line per datagram received: "request <server> <what was done>"
//   Prints "ready" on its own line on stdout when every server is listening; stops on SIGTERM,
//   SIGINT or SIGHUP (and as the options above say) and exits 0. A bad
//   configuration or an address that cannot be bound exits 2 with a message on stderr.
//
// Configuration (text, one setting a line, '#' starts a comment):
//   port 4201                     discovery port, before the first server
//   server 127.0.61.1             a new server bound to this address (127.0.0.0/8; in a test's own
//                                 network namespace also 198.18.0.0/15)
//   type 1                        reply type 1, 2 or 3 (any other value: sent in the type-1 layout)
//   hw 024B45010203               hardware address, 12 hex digits; the last 3 bytes are its id
//   product-number P1234          product-type NetPrint 300   datecode 0412   model QVT
//   serial SN0001                 serial number text (type 3)
//   ip 10.1.2.3                   address reported in the reply (default: the bound one)
//   mask 255.0.0.0                gateway 127.0.0.1
//   name PS-SIM                   system name
//   get-community public          set-community private   (sent scrambled)
//   status None                   general status text
//   port-entry 1 1 PORT1          status byte, condition byte, port name; up to 16 entries
//   port-count 9                  count byte to send (default: the number of entries)
//   behaviour answer|silent|twice|garbled|late MS
//   repeat N                      this server N times: next addresses, next ids, name-<n>
//   group 127.0.113.255           the server also hears requests sent to this address: a stand-in
//                                 broadcast address on loopback, or a multicast group (224-239.x.y.z)
//                                 joined on the loopback interface; repeatable
//   pace 100                      (before the first server) replies to a group request go out one
//                                 every 100 microseconds, in server order
//   multicast-interface 198.18.0.2  (before the first server) the interface address on which the
//                                 multicast groups are joined (default: loopback; 198.18.0.0/15
//                                 only in a test's own network namespace)
// A server whose id is in a request's id list stays silent for that request.
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "DiscoveryWire.h"
#include "SimConfig.h"
#include "SimReply.h"

using namespace printsim;

namespace {

using Clock = std::chrono::steady_clock;

struct Running {
  SimServer config;
  int fd = -1;
  std::vector<uint8_t> reply;
};

struct LateReply {
  int server;
  sockaddr_in to;
  std::vector<uint8_t> bytes;
  const char* what;  // logged when sent
};

// A group address and the servers that hear the requests sent to it.
struct Group {
  std::string address;
  int fd = -1;
  std::vector<int> members;
};

using LateQueue = std::multimap<Clock::time_point, LateReply>;

bool g_verbose = false;
bool g_stopDatagram = false;
bool g_stopRequested = false;
constexpr char kStopDatagram[] = "printsim-stop";

void Log(const Running& s, const char* what) {
  if (g_verbose) std::printf("request %s %s\n", s.config.bindAddress.c_str(), what);
}

void Send(const Running& s, const std::vector<uint8_t>& bytes, const sockaddr_in& to) {
  sendto(s.fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

// One server's answer to a request it heard, by its behaviour; after delay when not zero.
void Respond(std::vector<Running>& servers, int index, const uint8_t* buffer, int n, const sockaddr_in& from,
             LateQueue& late, std::chrono::microseconds delay) {
  Running& s = servers[index];
  switch (ReadRequest(buffer, n, s.config.hw + 3)) {
    case RequestVerdict::NotARequest:
      Log(s, "ignored");
      return;
    case RequestVerdict::Listed:
      Log(s, "listed");
      return;
    case RequestVerdict::Answer:
      break;
  }
  auto reply = [&](const std::vector<uint8_t>& bytes, const char* what) {
    if (delay.count() == 0)
      Send(s, bytes, from);
    else
      late.emplace(Clock::now() + delay, LateReply{index, from, bytes, what});
  };
  switch (s.config.behaviour) {
    case Behaviour::Answer:
      reply(s.reply, "answered-sent");
      Log(s, "answered");
      break;
    case Behaviour::Silent:
      Log(s, "silent");
      break;
    case Behaviour::Twice:
      reply(s.reply, "twice-sent");
      reply(s.reply, "twice-sent");
      Log(s, "twice");
      break;
    case Behaviour::Garbled:
      reply(GarbleReply(s.reply), "garbled-sent");
      Log(s, "garbled");
      break;
    case Behaviour::Late:
      late.emplace(Clock::now() + delay + std::chrono::milliseconds(s.config.lateMs),
                   LateReply{index, from, s.reply, "late-sent"});
      Log(s, "late");
      break;
  }
}

// Reads one waiting datagram of fd; false when none is left or it was the stop datagram.
// ttl: the datagram's time to live where the socket reports it, else -1.
bool Receive(int fd, const std::string& who, uint8_t* buffer, size_t size, ssize_t* n, sockaddr_in* from,
             int* ttl = nullptr) {
  iovec data{buffer, size};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
  msghdr message{};
  message.msg_name = from;
  message.msg_namelen = sizeof *from;
  message.msg_iov = &data;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  *n = recvmsg(fd, &message, 0);
  if (*n < 0) return false;
  if (ttl != nullptr) {
    *ttl = -1;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c))
      if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_TTL) std::memcpy(ttl, CMSG_DATA(c), sizeof(int));
  }
  if (g_stopDatagram && *n == ssize_t(sizeof kStopDatagram - 1) && std::memcmp(buffer, kStopDatagram, size_t(*n)) == 0) {
    if (g_verbose) std::printf("request %s stop\n", who.c_str());
    g_stopRequested = true;
    return false;
  }
  return true;
}

void Serve(std::vector<Running>& servers, int index, LateQueue& late) {
  uint8_t buffer[2048];
  ssize_t n = 0;
  sockaddr_in from{};
  while (Receive(servers[index].fd, servers[index].config.bindAddress, buffer, sizeof buffer, &n, &from))
    Respond(servers, index, buffer, static_cast<int>(n), from, late, std::chrono::microseconds(0));
}

// A request to a group address is heard by every member, whose replies are paced.
void ServeGroup(std::vector<Running>& servers, const Group& group, int paceUs, LateQueue& late) {
  uint8_t buffer[2048];
  ssize_t n = 0;
  sockaddr_in from{};
  int ttl = -1;
  while (Receive(group.fd, group.address, buffer, sizeof buffer, &n, &from, &ttl)) {
    if (g_verbose) std::printf("group %s request ttl %d\n", group.address.c_str(), ttl);
    for (size_t k = 0; k < group.members.size(); ++k)
      Respond(servers, group.members[k], buffer, static_cast<int>(n), from, late,
              std::chrono::microseconds(static_cast<long long>(paceUs) * static_cast<long long>(k)));
  }
}

// A socket on a group address: a loopback address bound as it is, or a multicast group joined
// on the given interface (empty: loopback). -1 with a message when it cannot be made.
int OpenGroup(const std::string& address, uint16_t port, const std::string& interfaceAddress) {
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(port);
  if (inet_pton(AF_INET, address.c_str(), &at.sin_addr) != 1) return -1;
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // The requests' time to live is logged: the multicast search sets it.
  setsockopt(fd, IPPROTO_IP, IP_RECVTTL, &on, sizeof on);
  if (bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
    std::fprintf(stderr, "printsim: cannot listen on %s:%u: %s\n", address.c_str(), port, std::strerror(errno));
    close(fd);
    return -1;
  }
  if (IN_MULTICAST(ntohl(at.sin_addr.s_addr))) {
    ip_mreq join{};
    join.imr_multiaddr = at.sin_addr;
    join.imr_interface.s_addr = htonl(INADDR_LOOPBACK);
    if (!interfaceAddress.empty()) inet_pton(AF_INET, interfaceAddress.c_str(), &join.imr_interface);
    if (setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &join, sizeof join) != 0) {
      std::fprintf(stderr, "printsim: cannot join %s on %s: %s\n", address.c_str(),
                   interfaceAddress.empty() ? "loopback" : interfaceAddress.c_str(), std::strerror(errno));
      close(fd);
      return -1;
    }
  }
  return fd;
}

int Usage() {
  std::fprintf(stderr,
               "usage: printsim [--port N] [--ready-file PATH] [--stdin] [--stop-datagram] [--lifetime S] "
               "[--verbose] CONFIG\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::string configPath, readyFile;
  int portOverride = 0;
  bool watchStdin = false;
  int lifetime = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--port" && i + 1 < argc) portOverride = std::atoi(argv[++i]);
    else if (a == "--ready-file" && i + 1 < argc) readyFile = argv[++i];
    else if (a == "--stdin") watchStdin = true;
    else if (a == "--verbose") g_verbose = true;
    else if (a == "--stop-datagram") g_stopDatagram = true;
    else if (a == "--lifetime" && i + 1 < argc) lifetime = std::atoi(argv[++i]);
    else if (!a.empty() && a[0] != '-' && configPath.empty()) configPath = a;
    else return Usage();
  }
  if (configPath.empty() || portOverride < 0 || portOverride > 65535 || lifetime < 0) return Usage();

  SimConfig config;
  std::string error;
  if (!LoadSimConfig(configPath, &config, &error)) {
    std::fprintf(stderr, "printsim: %s: %s\n", configPath.c_str(), error.c_str());
    return 2;
  }
  const uint16_t port = portOverride != 0 ? static_cast<uint16_t>(portOverride)
                        : config.port != 0 ? config.port
                                           : DiscoveryWire::kDefaultPort;

  // One socket per server: a thousand servers need more descriptors than the usual soft limit.
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }

  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGHUP);
  sigprocmask(SIG_BLOCK, &signals, nullptr);
  const int signalFd = signalfd(-1, &signals, SFD_CLOEXEC);
  const int epollFd = epoll_create1(EPOLL_CLOEXEC);
  if (signalFd < 0 || epollFd < 0) {
    std::perror("printsim");
    return 2;
  }
  constexpr uint64_t kSignalTag = ~0ull;
  constexpr uint64_t kStdinTag = ~0ull - 1;
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.u64 = kSignalTag;
  epoll_ctl(epollFd, EPOLL_CTL_ADD, signalFd, &ev);
  if (watchStdin) {
    ev.data.u64 = kStdinTag;
    epoll_ctl(epollFd, EPOLL_CTL_ADD, STDIN_FILENO, &ev);
  }

  std::vector<Running> servers(config.servers.size());
  for (size_t i = 0; i < servers.size(); ++i) {
    Running& s = servers[i];
    s.config = config.servers[i];
    s.reply = BuildReply(s.config);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    if (inet_pton(AF_INET, s.config.bindAddress.c_str(), &at.sin_addr) != 1) return 2;
    s.fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s.fd < 0 || bind(s.fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
      std::fprintf(stderr, "printsim: cannot listen on %s:%u: %s\n", s.config.bindAddress.c_str(), port,
                   std::strerror(errno));
      return 2;
    }
    ev.data.u64 = i;
    epoll_ctl(epollFd, EPOLL_CTL_ADD, s.fd, &ev);
  }
  constexpr uint64_t kGroupTag = 1ull << 40;
  std::vector<Group> groups;
  for (size_t i = 0; i < servers.size(); ++i) {
    for (const std::string& address : servers[i].config.groups) {
      size_t g = 0;
      while (g < groups.size() && groups[g].address != address) ++g;
      if (g == groups.size()) {
        Group group;
        group.address = address;
        group.fd = OpenGroup(address, port, config.multicastInterface);
        if (group.fd < 0) return 2;
        ev.data.u64 = kGroupTag + g;
        epoll_ctl(epollFd, EPOLL_CTL_ADD, group.fd, &ev);
        groups.push_back(group);
      }
      groups[g].members.push_back(static_cast<int>(i));
    }
  }

  if (!readyFile.empty()) {
    const std::string temp = readyFile + ".tmp";
    if (FILE* f = std::fopen(temp.c_str(), "w")) {
      std::fputs("ready\n", f);
      std::fclose(f);
      std::rename(temp.c_str(), readyFile.c_str());
    }
  }
  std::printf("ready\n");

  LateQueue late;
  std::vector<epoll_event> events(64);
  const Clock::time_point end = Clock::now() + std::chrono::seconds(lifetime);
  for (;;) {
    Clock::time_point next = Clock::time_point::max();
    if (!late.empty()) next = late.begin()->first;
    if (lifetime > 0 && end < next) next = end;
    int timeout = -1;
    if (next != Clock::time_point::max()) {
      const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now());
      timeout = wait.count() < 0 ? 0 : static_cast<int>(wait.count()) + 1;
    }
    const int n = epoll_wait(epollFd, events.data(), static_cast<int>(events.size()), timeout);
    if (n < 0 && errno != EINTR) break;
    bool stop = false;
    for (int i = 0; i < n; ++i) {
      const uint64_t tag = events[i].data.u64;
      if (tag == kSignalTag) {
        stop = true;
      } else if (tag == kStdinTag) {
        char discard[256];
        if (read(STDIN_FILENO, discard, sizeof discard) <= 0) stop = true;
      } else if (tag >= kGroupTag) {
        ServeGroup(servers, groups[tag - kGroupTag], config.paceUs, late);
      } else {
        Serve(servers, static_cast<int>(tag), late);
      }
    }
    if (stop || g_stopRequested || (lifetime > 0 && Clock::now() >= end)) break;
    while (!late.empty() && late.begin()->first <= Clock::now()) {
      const LateReply r = late.begin()->second;
      late.erase(late.begin());
      Send(servers[r.server], r.bytes, r.to);
      Log(servers[r.server], r.what);
    }
  }
  for (Running& s : servers) close(s.fd);
  for (Group& g : groups) close(g.fd);
  // Gone with the sockets: a parent that cannot wait for this process waits for the file.
  if (!readyFile.empty()) std::remove(readyFile.c_str());
  return 0;
}
