// Configuration of the print-server simulator: one block per simulated server, read from a line file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace printsim {

enum class Behaviour { Answer, Silent, Twice, Late, Garbled };

struct SimPort {
  uint8_t status = 1;
  uint8_t condition = 1;
  std::string name;
};

struct SimServer {
  std::string bindAddress;  // dotted 127.x.y.z the server's socket is bound to
  uint8_t type = 1;
  uint8_t hw[6] = {0x02, 0x4B, 0x45, 0x00, 0x00, 0x01};
  std::string productNumber = "P1234";
  std::string productType = "NetPrint 300";
  std::string datecode = "0412";
  std::string modelPrefix = "QVT";
  std::string serialNumber = "SN0001";  // type 3
  std::string ipAddress;                // reported; empty: the bound address
  std::string subnetMask = "255.0.0.0";
  std::string gateway = "127.0.0.1";
  std::string systemName = "PS-SIM";
  std::string getCommunity = "public";
  std::string setCommunity = "private";
  std::string generalStatus = "None";
  std::vector<SimPort> ports;
  int portCountByte = -1;  // -1: the number of port entries
  Behaviour behaviour = Behaviour::Answer;
  int lateMs = 0;
  // Further addresses whose requests this server hears too: a stand-in broadcast address on
  // loopback (127.x.y.z) or a multicast group (joined on the loopback interface).
  std::vector<std::string> groups;
};

struct SimConfig {
  uint16_t port = 0;  // 0: the default discovery port
  // Replies to a request heard through a group address go out one every paceUs microseconds,
  // in server order, as replies from many servers reach a receiver on a real segment; 0: at once.
  int paceUs = 0;
  // Address of the interface on which multicast groups are joined (dotted); empty: loopback.
  std::string multicastInterface;
  std::vector<SimServer> servers;
};

// Parses the line format described in printsim.cpp; false with a message naming the line.
bool ParseSimConfig(const std::string& text, SimConfig* config, std::string* error);
bool LoadSimConfig(const std::string& path, SimConfig* config, std::string* error);

// Parses "a.b.c.d" into four bytes in order.
bool ParseAddress(const std::string& text, uint8_t out[4]);

}  // namespace printsim
