// Scripted SNMPv1 agent for the request-layer tests, on loopback only.
//   snmpreq_agent <address> <other address> <seconds> [<silent address>...]
// Reads GetRequests on <address>:161 and answers by the community's word before the first '/':
//   ok          one GetResponse, every value the OCTET STRING "right"
//   drop        one answer from <other address> and one with the request id + 1, nothing else
//   dropthenok  the two of "drop" (request id - 1), then the right answer
//   type-a0     an answer of PDU type GetRequest
//   status-N    error status N, error index 1
//   short       the right answer without its last binding
//   silent      nothing
//   report      one value: the request ids received so far with the community named by the
//               rest of this community ("report/drop/7" reports "drop/7"), blank-separated
// Each silent address gets port 161 bound and never answers: requests sent there cannot reach a
// socket that another test binds to every address for a moment.
// Ends by itself after <seconds>, so that a lost test cannot leave it running.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

struct Request {
  int32_t id = 0;
  std::string community;
  std::vector<Bytes> names;  // OID elements
};

struct Reply {
  bool fromOther = false;
  int32_t idDelta = 0;
  uint8_t type = 0xA2;
  int status = 0;
  int index = 0;
  int drop = 0;
  std::string text = "right";
};

void PutLength(Bytes& out, size_t length) {
  if (length < 0x80) {
    out.push_back(static_cast<uint8_t>(length));
  } else if (length < 0x100) {
    out.push_back(0x81);
    out.push_back(static_cast<uint8_t>(length));
  } else {
    out.push_back(0x82);
    out.push_back(static_cast<uint8_t>(length >> 8));
    out.push_back(static_cast<uint8_t>(length));
  }
}

Bytes Element(uint8_t tag, const Bytes& content) {
  Bytes out{tag};
  PutLength(out, content.size());
  out.insert(out.end(), content.begin(), content.end());
  return out;
}

void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

Bytes Integer(int32_t value) {
  Bytes content{static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
  // Leading bytes that only repeat the sign of the next one are left out.
  while (content.size() > 1 && ((content[0] == 0 && !(content[1] & 0x80)) ||
                                (content[0] == 0xFF && (content[1] & 0x80))))
    content.erase(content.begin());
  return Element(0x02, content);
}

bool Read(const Bytes& in, size_t& pos, uint8_t& tag, size_t& start, size_t& length) {
  if (pos + 2 > in.size()) return false;
  tag = in[pos++];
  size_t first = in[pos++];
  if (first < 0x80) {
    length = first;
  } else {
    size_t count = first & 0x7F;
    if (count == 0 || count > 2 || pos + count > in.size()) return false;
    length = 0;
    for (size_t i = 0; i < count; ++i) length = (length << 8) | in[pos++];
  }
  if (pos + length > in.size()) return false;
  start = pos;
  pos += length;
  return true;
}

bool Parse(const Bytes& in, Request& request) {
  size_t pos = 0, start = 0, length = 0;
  uint8_t tag = 0;
  if (!Read(in, pos, tag, start, length) || tag != 0x30) return false;
  pos = start;
  if (!Read(in, pos, tag, start, length) || tag != 0x02) return false;
  if (!Read(in, pos, tag, start, length) || tag != 0x04) return false;
  request.community.assign(reinterpret_cast<const char*>(in.data() + start), length);
  if (!Read(in, pos, tag, start, length) || tag != 0xA0) return false;
  pos = start;
  if (!Read(in, pos, tag, start, length) || tag != 0x02 || length == 0 || length > 4) return false;
  uint32_t id = (in[start] & 0x80) ? 0xFFFFFFFFu : 0;
  for (size_t i = 0; i < length; ++i) id = (id << 8) | in[start + i];
  request.id = static_cast<int32_t>(id);
  if (!Read(in, pos, tag, start, length) || !Read(in, pos, tag, start, length)) return false;
  if (!Read(in, pos, tag, start, length) || tag != 0x30) return false;
  const size_t end = start + length;
  pos = start;
  while (pos < end) {
    size_t bind = 0, bindLength = 0, name = 0, nameLength = 0;
    if (!Read(in, pos, tag, bind, bindLength) || tag != 0x30) return false;
    size_t inner = bind;
    if (!Read(in, inner, tag, name, nameLength) || tag != 0x06) return false;
    request.names.emplace_back(in.begin() + static_cast<long>(bind),
                               in.begin() + static_cast<long>(name + nameLength));
  }
  return true;
}

Bytes Build(const Request& request, const Reply& reply) {
  Bytes bindings;
  size_t count = request.names.size();
  count = reply.drop >= static_cast<int>(count) ? 0 : count - static_cast<size_t>(reply.drop);
  for (size_t i = 0; i < count; ++i) {
    Bytes bind = request.names[i];
    Append(bind, Element(0x04, Bytes(reply.text.begin(), reply.text.end())));
    Append(bindings, Element(0x30, bind));
  }
  Bytes pdu = Integer(request.id + reply.idDelta);
  Append(pdu, Integer(reply.status));
  Append(pdu, Integer(reply.index));
  Append(pdu, Element(0x30, bindings));
  Bytes message = Integer(0);
  Append(message, Element(0x04, Bytes(request.community.begin(), request.community.end())));
  Append(message, Element(reply.type, pdu));
  return Element(0x30, message);
}

int BoundSocket(const char* address, uint16_t port) {
  int s = socket(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) return -1;
  sockaddr_in at = {};
  at.sin_family = AF_INET;
  at.sin_port = htons(port);
  if (inet_pton(AF_INET, address, &at.sin_addr) != 1 || (ntohl(at.sin_addr.s_addr) >> 24) != 127 ||
      bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
    close(s);
    return -1;
  }
  return s;
}

std::vector<Reply> RepliesFor(const std::string& word, const std::map<std::string, std::string>& log,
                              const std::string& community) {
  Reply right;
  if (word == "ok") return {right};
  if (word == "drop" || word == "dropthenok") {
    Reply other;
    other.fromOther = true;
    other.text = "from elsewhere";
    Reply wrongId;
    wrongId.idDelta = word == "drop" ? 1 : -1;
    wrongId.text = "stale";
    if (word == "drop") return {other, wrongId};
    return {other, wrongId, right};
  }
  if (word == "type-a0") {
    right.type = 0xA0;
    return {right};
  }
  if (word.compare(0, 7, "status-") == 0) {
    right.status = atoi(word.c_str() + 7);
    right.index = 1;
    return {right};
  }
  if (word == "short") {
    right.drop = 1;
    return {right};
  }
  if (word == "report") {
    size_t slash = community.find('/');
    std::string subject = slash == std::string::npos ? "" : community.substr(slash + 1);
    auto found = log.find(subject);
    right.text = found == log.end() ? "" : found->second;
    return {right};
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: %s <address> <other address> <seconds> [<silent address>...]\n", argv[0]);
    return 2;
  }
  int agent = BoundSocket(argv[1], 161);
  int other = BoundSocket(argv[2], 0);
  if (agent < 0 || other < 0) {
    fprintf(stderr, "snmpreq_agent: cannot bind %s:161 and %s\n", argv[1], argv[2]);
    return 1;
  }
  std::vector<pollfd> waits = {{agent, POLLIN, 0}};
  for (int i = 4; i < argc; ++i) {
    int silent = BoundSocket(argv[i], 161);
    if (silent < 0) {
      fprintf(stderr, "snmpreq_agent: cannot bind %s:161\n", argv[i]);
      return 1;
    }
    waits.push_back({silent, POLLIN, 0});
  }
  const time_t end = time(nullptr) + atoi(argv[3]);
  std::map<std::string, std::string> log;  // community -> request ids received
  while (time(nullptr) < end) {
    for (pollfd& w : waits) w.revents = 0;
    if (poll(waits.data(), waits.size(), 200) <= 0) continue;
    uint8_t buffer[2048];
    for (size_t i = 1; i < waits.size(); ++i)
      if (waits[i].revents & POLLIN) recv(waits[i].fd, buffer, sizeof buffer, 0);
    if (!(waits[0].revents & POLLIN)) continue;
    sockaddr_in from = {};
    socklen_t fromLength = sizeof from;
    ssize_t n = recvfrom(agent, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (n <= 0) continue;
    Request request;
    if (!Parse(Bytes(buffer, buffer + n), request)) continue;
    std::string word = request.community.substr(0, request.community.find('/'));
    if (word != "report") {
      std::string& ids = log[request.community];
      if (!ids.empty()) ids += ' ';
      ids += std::to_string(request.id);
    }
    for (const Reply& reply : RepliesFor(word, log, request.community)) {
      Bytes out = Build(request, reply);
      sendto(reply.fromOther ? other : agent, out.data(), out.size(), 0,
             reinterpret_cast<sockaddr*>(&from), fromLength);
    }
  }
  for (pollfd& w : waits) close(w.fd);
  close(other);
  return 0;
}
