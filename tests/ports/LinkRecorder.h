// Test helper: the status window and the control as a link sees them, recorded; platform-free, so
// the native core tests and the Wine link tests share it. Link is the link class under test; it is
// made with this window and application, followed by the arguments given here.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "TcpLinkCore.h"

template <class Link>
class LinkRecorder : public CLinkWindow, public CLinkApplication, public Link {
 public:
  using Bytes = std::vector<uint8_t>;

  template <class... More>
  explicit LinkRecorder(More&&... more)
      : Link(static_cast<CLinkWindow&>(*this), static_cast<CLinkApplication&>(*this), std::forward<More>(more)...) {}

  // Settings of the stand-in window.
  bool created = true;
  bool logging = true;
  bool priming = false;
  std::string name = "COM7";
  std::vector<std::string> log, status, messages;
  int countersShown = 0;
  int sleeps = 0;
  // The stand-in control: what the application has written and not yet read, and what the
  // control took for the application, one entry per call.
  std::deque<uint8_t> fromApp;
  std::vector<long> readSizes;
  std::vector<Bytes> toApp;
  long takeLimit = -1;  // at most this much is taken per call; -1 takes all
  int refuseNext = 0;   // this many calls take nothing before the limit applies again
  int linkClosedCalls = 0;

  void AppWrites(const Bytes& data) {
    fromApp.insert(fromApp.end(), data.begin(), data.end());
    this->OnAppDataWritten(long(data.size()));
  }
  Bytes AppBytes() const {
    Bytes all;
    for (const Bytes& b : toApp) all.insert(all.end(), b.begin(), b.end());
    return all;
  }
  bool HasLog(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

 protected:
  bool LinkPortCreated() override { return created; }
  bool LinkLogging() override { return logging; }
  bool LinkPriming() override { return priming; }
  const char* LinkName() override { return name.c_str(); }
  void LinkLog(const char* line) override { log.push_back(line); }
  void LinkStatus(const char* text) override { status.push_back(text); }
  void LinkCounters() override { ++countersShown; }
  void LinkMessage(const char* text) override { messages.push_back(text); }
  long AppWrite(const uint8_t* data, long count) override {
    if (refuseNext > 0) {
      --refuseNext;
      return 0;
    }
    const long take = takeLimit < 0 ? count : std::min(count, takeLimit);
    if (take > 0) toApp.emplace_back(data, data + take);
    return take;
  }
  long AppRead(uint8_t* buffer, long size) override {
    readSizes.push_back(size);
    long n = 0;
    while (n < size && !fromApp.empty()) {
      buffer[n++] = fromApp.front();
      fromApp.pop_front();
    }
    return n;
  }
  void AppLinkClosed() override { ++linkClosedCalls; }
  void AppPause(unsigned long) override { ++sleeps; }
};
