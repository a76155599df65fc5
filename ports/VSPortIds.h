// The virtual serial port control's identity: its class id, the dispatch ids we call, its event ids.
// Platform-free numbers, shared by the host (CVSPortAx) and the test stand-in of the control.
#pragma once

// Class id of the control, as text (registry form) and as its fields.
#define VSPORT_CLSID_TEXT "{E0947E75-CDA3-445F-A577-14A3D40EFCAB}"
constexpr unsigned long kVSPortClsidData1 = 0xE0947E75ul;
constexpr unsigned short kVSPortClsidData2 = 0xCDA3;
constexpr unsigned short kVSPortClsidData3 = 0x445F;
constexpr unsigned char kVSPortClsidData4[8] = {0xA5, 0x77, 0x14, 0xA3, 0xD4, 0x0E, 0xFC, 0xAB};

// Dispatch members of the control (methods, except the property put VSPORT_SETCREATIONOPTION).
enum VSPortDispId : long {
  VSPORT_CREATECOMPORT = 1,      // (BSTR name) -> BOOL the port exists
  VSPORT_REMOVECOMPORT = 2,      // () -> BOOL, FALSE while an application holds the port open
  VSPORT_WRITETOAPP = 3,         // (byte*, long count) -> long bytes taken
  VSPORT_READFROMAPP = 4,        // (byte*, long* size) -> long bytes copied
  VSPORT_LINKCLOSED = 9,         // () -> BOOL, ignored
  VSPORT_STARTUPCALL = 10,       // () -> BOOL, ignored
  VSPORT_SETSTRICTBAUDRATE = 16, // (BOOL) -> BOOL, ignored
  VSPORT_SETCREATIONOPTION = 17  // property put BOOL
};

// Events of the control; every argument is a 32-bit integer or BOOL.
enum VSPortEventId : long {
  VSPORT_EV_DATAWRITTEN = 1,  // byte count
  VSPORT_EV_DTR = 2,          // state
  VSPORT_EV_RTS = 3,          // state
  VSPORT_EV_RING = 4,         // none
  VSPORT_EV_OPENCLOSE = 5,    // TRUE opened, FALSE closed
  VSPORT_EV_TIMEOUTS = 6,     // read interval, read multiplier, read constant, write multiplier, write constant
  VSPORT_EV_LINECONTROL = 7,  // stop bits, parity, word length
  VSPORT_EV_HANDFLOW = 8,     // handshake, replace, XON limit, XOFF limit
  VSPORT_EV_SPECIALCHARS = 9, // EOF, error, break, event, XON, XOFF
  VSPORT_EV_BAUDRATE = 10,    // rate
  VSPORT_EV_WAITMASK = 11,    // mask
  VSPORT_EV_BREAK = 12        // state
};
constexpr int kVSPortEventMaxArgs = 6;

// Number of arguments of an event, or -1 for an id the control does not raise.
constexpr int VSPortEventArgCount(long id) {
  switch (id) {
    case VSPORT_EV_DATAWRITTEN: case VSPORT_EV_DTR: case VSPORT_EV_RTS: case VSPORT_EV_OPENCLOSE:
    case VSPORT_EV_BAUDRATE: case VSPORT_EV_WAITMASK: case VSPORT_EV_BREAK:
      return 1;
    case VSPORT_EV_RING: return 0;
    case VSPORT_EV_TIMEOUTS: return 5;
    case VSPORT_EV_LINECONTROL: return 3;
    case VSPORT_EV_HANDFLOW: return 4;
    case VSPORT_EV_SPECIALCHARS: return 6;
    default: return -1;
  }
}
