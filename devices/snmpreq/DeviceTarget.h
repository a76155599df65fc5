// The record that names one device to talk to: protocol, address, community names, wait window.
#pragma once

class CPleaseWaitDlg;

// Field widths including the terminating NUL.
constexpr int kTargetAddressSize = 33;
constexpr int kTargetCommunitySize = 32;
// Protocol code of a TCP/IP device.
constexpr short kTargetProtocolIp = 2;

struct DeviceTarget {
  short protocol;
  char address[kTargetAddressSize];
  char getCommunity[kTargetCommunitySize];
  char setCommunity[kTargetCommunitySize];
  CPleaseWaitDlg* owner;  // receives the notifications and shows progress; not owned
};
