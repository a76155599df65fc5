// Reading the simulator's line-format configuration, including "repeat" to multiply a server.
#include "SimConfig.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace printsim {

namespace {

constexpr int kMaxPortEntries = 16;  // more than a server has, to try counts above six
// The original counts too, so repeat 65536 adds 65535 copies.
constexpr int kMaxRepeat = 65536;

// The carriage return is stripped as well, so a file with Windows line ends reads the same.
std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  // Blank text ends here; with b at npos, the substr below would throw.
  if (b == std::string::npos) return "";
  const size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Accepts only a whole number that fills the text and lies in min..max; out stays untouched on
// failure. Base 0 also takes hexadecimal and octal, so 0x10 is 16 and 010 is 8.
bool ParseInt(const std::string& text, long min, long max, long* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 0);
  if (*end != '\0' || v < min || v > max) return false;
  *out = v;
  return true;
}

// Reads two digits at a time with "0x" put before them, so "4B" becomes 75 whatever the base rule
// of ParseInt. A bad pair may leave the earlier bytes of hw already overwritten.
bool ParseHw(const std::string& text, uint8_t hw[6]) {
  if (text.size() != 12) return false;
  for (int i = 0; i < 6; ++i) {
    long v = 0;
    if (!ParseInt("0x" + text.substr(2 * i, 2), 0, 255, &v)) return false;
    hw[i] = static_cast<uint8_t>(v);
  }
  return true;
}

std::string AddressText(const uint8_t a[4]) {
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", a[0], a[1], a[2], a[3]);
  return text;
}

// Addresses a server may be bound to besides loopback: the benchmarking range 198.18.0.0/15,
// which exists only in the network namespaces that the tests make for broadcasts.
bool InTestNetwork(const uint8_t a[4]) { return a[0] == 198 && (a[1] & 0xFE) == 18; }

bool IsLimitedBroadcast(const uint8_t a[4]) { return a[0] == 255 && a[1] == 255 && a[2] == 255 && a[3] == 255; }

// Whether this process runs in a named network namespace (one made with "ip netns add", as the
// tests make theirs) rather than the host's own; false when that cannot be told.
bool InOwnNetworkNamespace() {
  constexpr char kNamed[] = "/run/netns";
  struct stat self {};
  // stat follows the link to the namespace itself, whose device and inode numbers identify it; two
  // names for one namespace give the same pair.
  if (stat("/proc/self/ns/net", &self) != 0) return false;
  DIR* dir = opendir(kNamed);
  if (dir == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(dir)) {
    struct stat named {};
    const std::string path = std::string(kNamed) + "/" + entry->d_name;
    if (entry->d_name[0] != '.' && stat(path.c_str(), &named) == 0 && named.st_dev == self.st_dev &&
        named.st_ino == self.st_ino) {
      found = true;
      break;
    }
  }
  closedir(dir);
  return found;
}

// Whether a server or group address lies outside loopback and the multicast groups.
bool NeedsOwnNamespace(const std::string& address) {
  uint8_t a[4];
  return ParseAddress(address, a) && a[0] != 127 && !(a[0] >= 224 && a[0] <= 239);
}

// Copy number n of a repeated server: the next bound address, the next server id, a numbered name.
SimServer Nth(const SimServer& base, int n) {
  SimServer s = base;
  uint8_t a[4];
  ParseAddress(base.bindAddress, a);
  uint32_t host = (uint32_t(a[1]) << 16 | uint32_t(a[2]) << 8 | a[3]) + uint32_t(n);
  a[1] = uint8_t(host >> 16); a[2] = uint8_t(host >> 8); a[3] = uint8_t(host);
  s.bindAddress = AddressText(a);
  // The same carry for the last three hardware bytes, the id that requests list: 00 00 FF plus 1
  // gives 00 01 00. The first three bytes are shared by all copies.
  uint32_t id = (uint32_t(base.hw[3]) << 16 | uint32_t(base.hw[4]) << 8 | base.hw[5]) + uint32_t(n);
  s.hw[3] = uint8_t(id >> 16); s.hw[4] = uint8_t(id >> 8); s.hw[5] = uint8_t(id);
  if (!base.ipAddress.empty()) s.ipAddress.clear();  // a copy reports its own address
  s.systemName = base.systemName + "-" + std::to_string(n);
  return s;
}

}  // namespace

bool ParseAddress(const std::string& text, uint8_t out[4]) {
  unsigned v[4];
  char extra;
  if (std::sscanf(text.c_str(), "%u.%u.%u.%u%c", &v[0], &v[1], &v[2], &v[3], &extra) != 4) return false;
  for (int i = 0; i < 4; ++i) {
    if (v[i] > 255) return false;
    out[i] = static_cast<uint8_t>(v[i]);
  }
  return true;
}

// Each "server" line opens a block that the following keys fill, until the next "server" line or
// the end of the text. Results are added to config directly, so after a failure it may hold part
// of the settings.
bool ParseSimConfig(const std::string& text, SimConfig* config, std::string* error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  SimServer* current = nullptr;
  int repeat = 1;
  // Ends a block by adding its copies. This waits until the whole block is read, so keys that
  // follow "repeat" in the block reach the copies too.
  auto flush = [&]() {
    if (current == nullptr || repeat <= 1) return;
    // Copied by value because push_back may move the vector's elements and leave current dangling.
    const SimServer base = *current;
    // Starts at 1 since the original is already in the list: repeat 3 adds copies 1 and 2.
    for (int n = 1; n < repeat; ++n) config->servers.push_back(Nth(base, n));
    current = nullptr;
  };
  // Returns false so that a caller can set the message and leave in one statement; number is read
  // at the time of the call.
  auto fail = [&](const std::string& why) {
    *error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    // A '#' cuts the line wherever it stands, so no value can contain one.
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    line = Trim(line);
    if (line.empty()) continue;
    const size_t space = line.find_first_of(" \t");
    const std::string key = line.substr(0, space);
    // Only the first blank separates key and value, so inner spaces survive, as in "NetPrint 300".
    const std::string value = space == std::string::npos ? "" : Trim(line.substr(space));
    long v = 0;
    // The three general settings match only while no server is open; later they fall through to
    // the server keys and end as an unknown key.
    if (key == "port" && current == nullptr) {
      // Zero is refused because in SimConfig it stands for the default port.
      if (!ParseInt(value, 1, 65535, &v)) return fail("bad port");
      config->port = static_cast<uint16_t>(v);
      continue;
    }
    if (key == "pace" && current == nullptr) {
      if (!ParseInt(value, 0, 1000000, &v)) return fail("bad pace");
      config->paceUs = static_cast<int>(v);
      continue;
    }
    if (key == "multicast-interface" && current == nullptr) {
      uint8_t a[4];
      if (!ParseAddress(value, a) || (a[0] != 127 && !InTestNetwork(a)))
        return fail("multicast-interface needs a 127.x.y.z (or, in a test network, a 198.18-19.x.y) address");
      config->multicastInterface = value;
      continue;
    }
    if (key == "server") {
      flush();
      uint8_t a[4];
      if (!ParseAddress(value, a) || (a[0] != 127 && !InTestNetwork(a)))
        return fail("server needs a 127.x.y.z (or, in a test network, a 198.18-19.x.y) address");
      config->servers.emplace_back();
      // Points into the vector and holds only until the vector grows, which happens in flush or at
      // the next "server" line; both renew or clear it.
      current = &config->servers.back();
      current->bindAddress = value;
      repeat = 1;
      continue;
    }
    if (current == nullptr) return fail("'" + key + "' before the first server");
    SimServer& s = *current;
    if (key == "type") {
      if (!ParseInt(value, 0, 255, &v)) return fail("bad type");
      s.type = static_cast<uint8_t>(v);
    } else if (key == "hw") {
      if (!ParseHw(value, s.hw)) return fail("hw needs 12 hexadecimal digits");
    } else if (key == "product-number") {
      s.productNumber = value;
    } else if (key == "product-type") {
      s.productType = value;
    } else if (key == "datecode") {
      s.datecode = value;
    } else if (key == "model") {
      s.modelPrefix = value;
    } else if (key == "serial") {
      s.serialNumber = value;
    } else if (key == "ip" || key == "mask" || key == "gateway") {
      uint8_t a[4];
      // Checked here, so BuildReply can later convert the stored text without looking at the
      // result. An empty value is refused too.
      if (!ParseAddress(value, a)) return fail("bad address");
      (key == "ip" ? s.ipAddress : key == "mask" ? s.subnetMask : s.gateway) = value;
    } else if (key == "name") {
      s.systemName = value;
    } else if (key == "get-community") {
      s.getCommunity = value;
    } else if (key == "set-community") {
      s.setCommunity = value;
    } else if (key == "status") {
      s.generalStatus = value;
    } else if (key == "port-entry") {
      std::istringstream p(value);
      long st = 0, cond = 0;
      std::string a, b, name;
      // The two numbers are taken as words and the rest of the line is the name, which may
      // therefore contain spaces.
      p >> a >> b;
      std::getline(p, name);
      if (!ParseInt(a, 0, 255, &st) || !ParseInt(b, 0, 255, &cond)) return fail("port-entry needs status, condition, name");
      if (static_cast<int>(s.ports.size()) >= kMaxPortEntries) return fail("too many port entries");
      s.ports.push_back({static_cast<uint8_t>(st), static_cast<uint8_t>(cond), Trim(name)});
    } else if (key == "port-count") {
      // Kept apart from the entries, so a reply can claim a count that differs from what it
      // carries; 0 is a real value here, as -1 means unset.
      if (!ParseInt(value, 0, 255, &v)) return fail("bad port-count");
      s.portCountByte = static_cast<int>(v);
    } else if (key == "behaviour") {
      std::istringstream b(value);
      std::string what, ms;
      b >> what >> ms;
      if (what == "answer") s.behaviour = Behaviour::Answer;
      else if (what == "silent") s.behaviour = Behaviour::Silent;
      else if (what == "twice") s.behaviour = Behaviour::Twice;
      else if (what == "garbled") s.behaviour = Behaviour::Garbled;
      else if (what == "late") {
        // Only "late" uses the second word; when it is missing, ParseInt refuses the empty text.
        if (!ParseInt(ms, 0, 600000, &v)) return fail("late needs milliseconds");
        s.behaviour = Behaviour::Late;
        s.lateMs = static_cast<int>(v);
      } else {
        return fail("unknown behaviour '" + what + "'");
      }
    } else if (key == "group") {
      uint8_t a[4];
      // Only the range is checked here; whether this process may use an address outside loopback
      // is decided in LoadSimConfig.
      if (!ParseAddress(value, a) ||
          (a[0] != 127 && (a[0] < 224 || a[0] > 239) && !InTestNetwork(a) && !IsLimitedBroadcast(a)))
        return fail("group needs a 127.x.y.z or a multicast address (in a test network also 198.18-19.x.y or "
                    "255.255.255.255)");
      s.groups.push_back(value);
    } else if (key == "repeat") {
      if (!ParseInt(value, 1, kMaxRepeat, &v)) return fail("bad repeat");
      repeat = static_cast<int>(v);
    } else {
      return fail("unknown key '" + key + "'");
    }
  }
  // The last block has no "server" line after it, so its copies are made here.
  flush();
  if (config->servers.empty()) {
    *error = "no server configured";
    return false;
  }
  return true;
}

bool LoadSimConfig(const std::string& path, SimConfig* config, std::string* error) {
  std::ifstream file(path);
  if (!file) {
    *error = "cannot open " + path;
    return false;
  }
  std::stringstream text;
  text << file.rdbuf();
  if (!ParseSimConfig(text.str(), config, error)) return false;
  // Servers outside loopback hear and answer a real link: only in a test's own namespace.
  if (NeedsOwnNamespace(config->multicastInterface) && !InOwnNetworkNamespace()) {
    *error = "multicast-interface " + config->multicastInterface +
             ": addresses outside 127.0.0.0/8 are used only inside a network namespace of the test's own";
    return false;
  }
  // Runs over the expanded list, so the addresses of repeated copies are checked as well.
  for (const SimServer& s : config->servers) {
    bool outside = NeedsOwnNamespace(s.bindAddress);
    for (const std::string& g : s.groups) outside = outside || NeedsOwnNamespace(g);
    // The namespace is looked up only for a server that needs it, so a configuration on loopback
    // alone works without any named namespace.
    if (outside && !InOwnNetworkNamespace()) {
      *error = "server " + s.bindAddress + ": addresses outside 127.0.0.0/8 are served only inside a network "
               "namespace of the test's own";
      return false;
    }
  }
  return true;
}

}  // namespace printsim
