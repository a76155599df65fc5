// A scripted serial device in place of the COM ports: answers the break handshake (or not),
// hands out queued answer bytes, records what the host wrote, and fails on request.
#pragma once

#include <string.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "SerialDevice.h"
#include "SerialFrame.h"

class ScriptedSerialDevice : public SnmpSerialSystem {
 public:
  // What one port name does.
  struct Line {
    bool opens = true;
    bool reopens = true;               // the second, plain open after the handshake
    int pendingPolls = 2;              // polls that see the wait still pending
    SnmpSerialWaitState answer = SNMP_SERIAL_WAIT_DONE;  // after that (DONE, FAILED)
    uint32_t events = SNMP_SERIAL_EVENT_BREAK;           // the mask of a DONE wait
    bool answersBreak = true;          // false: the wait stays pending for ever
    std::deque<uint8_t> input;         // bytes the device has sent
    std::vector<uint8_t> output;       // bytes the host wrote
    int writeFailAt = -1;              // the n-th write (from 0) fails
    int writeShortAt = -1;             // the n-th write moves one byte less
    bool readFails = false;
    bool closeFails = false;
    int writes = 0;
    int opens_ = 0;
    int closes = 0;
    int purges = 0;
    int breaks = 0;
  };

  std::map<std::string, Line> lines;
  std::vector<std::string> log;  // "open COM1 overlapped", "close COM1", ...
  uint32_t sleptMs = 0;
  int notifications = 0;
  SnmpWindowHandle notifiedWindow = nullptr;
  uint32_t notifiedMessage = 0;

  Line& line(const std::string& name) { return lines[name]; }

  // Queues a frame that the device sends.
  void Answer(const std::string& name, uint8_t type, const std::vector<uint8_t>& payload,
              int statedLength = -1) {
    uint8_t header[SNMP_SERIAL_HEADER_SIZE];
    SnmpSerialMakeHeader(header, type,
                         static_cast<uint16_t>(statedLength < 0 ? payload.size() : statedLength));
    Line& l = lines[name];
    l.input.insert(l.input.end(), header, header + sizeof header);
    l.input.insert(l.input.end(), payload.begin(), payload.end());
  }

  SnmpSerialPort* OpenPort(const char* name, bool overlapped) override {
    Line& l = lines[name];
    log.push_back(std::string("open ") + name + (overlapped ? " overlapped" : " plain"));
    bool ok = overlapped ? l.opens : l.reopens;
    if (!ok) return nullptr;
    ++l.opens_;
    return new Port(this, name, overlapped);
  }
  void Sleep(uint32_t milliseconds) override { sleptMs += milliseconds; }
  void Notify(SnmpWindowHandle window, uint32_t message) override {
    ++notifications;
    notifiedWindow = window;
    notifiedMessage = message;
  }

 private:
  class Port : public SnmpSerialPort {
   public:
    Port(ScriptedSerialDevice* device, const std::string& name, bool overlapped)
        : m_device(device), m_name(name), m_overlapped(overlapped) {}
    bool Configure() override { return true; }
    bool StartEventWait() override {
      m_polls = 0;
      return m_overlapped;
    }
    SnmpSerialWaitState PollEventWait(uint32_t* events) override {
      Line& l = line();
      if (!l.answersBreak || m_polls++ < l.pendingPolls) return SNMP_SERIAL_WAIT_PENDING;
      if (l.answer == SNMP_SERIAL_WAIT_DONE) *events = l.events;
      return l.answer;
    }
    bool SetBreak(bool on) override {
      if (on) ++line().breaks;
      return true;
    }
    bool PurgeInput() override {
      ++line().purges;
      line().input.clear();
      return true;
    }
    bool Write(const uint8_t* data, uint32_t length, uint32_t* written) override {
      Line& l = line();
      int n = l.writes++;
      *written = 0;
      if (n == l.writeFailAt) return false;
      uint32_t moved = n == l.writeShortAt && length > 0 ? length - 1 : length;
      l.output.insert(l.output.end(), data, data + moved);
      *written = moved;
      return true;
    }
    bool Read(uint8_t* data, uint32_t length, uint32_t* read) override {
      Line& l = line();
      *read = 0;
      if (l.readFails) return false;
      // What is not there when asked has timed out.
      while (*read < length && !l.input.empty()) {
        data[(*read)++] = l.input.front();
        l.input.pop_front();
      }
      return true;
    }
    bool Close() override {
      Line& l = line();
      ++l.closes;
      m_device->log.push_back("close " + m_name);
      return !l.closeFails;
    }

   private:
    Line& line() { return m_device->lines[m_name]; }
    ScriptedSerialDevice* m_device;
    std::string m_name;
    bool m_overlapped;
    int m_polls = 0;
  };
};
