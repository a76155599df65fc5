// The serial transport's ports on Windows: COM-port handles, DCB, time-outs, comm events.
#include <windows.h>

#include <string.h>

#include "SerialDevice.h"

namespace {

// Drives COM ports for the serial transport: the system object opens a handle, and the port object
// configures it, signals breaks, moves bytes and closes it. The transport opens a port twice,
// first overlapped for the break handshake, then without overlap for Read and Write, which pass no
// OVERLAPPED. A pending event wait writes into the port object, so Close ends that wait before the
// object goes away.
const DWORD kQueueSize = 600;
const DWORD kBaudRate = 57600;
// A read may last 4000 ms plus 2 ms per requested byte, 4012 ms for a 6-byte header; a gap of over
// 4000 ms between two bytes ends it too.
const DWORD kReadIntervalMs = 4000;
const DWORD kReadPerByteMs = 2;
const DWORD kReadConstantMs = 4000;
const DWORD kWritePerByteMs = 2;
const DWORD kWriteConstantMs = 400;
// Windows opens COM10 and above only by their device path; that form opens every port.
const char kDevicePathPrefix[] = "\\\\.\\";
const size_t kMaxPortNameLength = 16;

class CWin32SerialPort : public SnmpSerialPort {
 public:
  // Takes over the handle. The zeroed m_wait tells Close that no event exists yet.
  explicit CWin32SerialPort(HANDLE port) : m_port(port) {
    ZeroMemory(&m_wait, sizeof m_wait);
  }
  ~CWin32SerialPort() override { Close(); }

  bool Configure() override {
    if (!SetupComm(m_port, kQueueSize, kQueueSize)) return false;
    DCB dcb;
    ZeroMemory(&dcb, sizeof dcb);
    dcb.DCBlength = sizeof dcb;
    // Fields not set below keep the port's present values.
    if (!GetCommState(m_port, &dcb)) return false;
    dcb.BaudRate = kBaudRate;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = TRUE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    // With TRUE, a line error would stop reads and writes until ClearCommError is called.
    dcb.fAbortOnError = FALSE;
    if (!SetCommState(m_port, &dcb)) return false;
    COMMTIMEOUTS timeouts;
    timeouts.ReadIntervalTimeout = kReadIntervalMs;
    timeouts.ReadTotalTimeoutMultiplier = kReadPerByteMs;
    timeouts.ReadTotalTimeoutConstant = kReadConstantMs;
    timeouts.WriteTotalTimeoutMultiplier = kWritePerByteMs;
    timeouts.WriteTotalTimeoutConstant = kWriteConstantMs;
    return SetCommTimeouts(m_port, &timeouts) != 0;
  }

  bool StartEventWait() override {
    m_wait.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!m_wait.hEvent) return false;
    if (!SetCommMask(m_port, EV_BREAK | EV_ERR)) return false;
    m_events = 0;
    // An event that is already there completes the call at once, leaving no wait for Close to end.
    if (WaitCommEvent(m_port, &m_events, &m_wait)) return true;
    if (GetLastError() != ERROR_IO_PENDING) return false;
    m_waiting = true;
    return true;
  }

  SnmpSerialWaitState PollEventWait(uint32_t* events) override {
    DWORD transferred = 0;
    if (!GetOverlappedResult(m_port, &m_wait, &transferred, FALSE)) {
      DWORD error = GetLastError();
      if (error == ERROR_IO_INCOMPLETE || error == ERROR_IO_PENDING) return SNMP_SERIAL_WAIT_PENDING;
      return SNMP_SERIAL_WAIT_FAILED;
    }
    m_waiting = false;
    *events = m_events;
    ResetEvent(m_wait.hEvent);
    return SNMP_SERIAL_WAIT_DONE;
  }

  bool SetBreak(bool on) override {
    return (on ? SetCommBreak(m_port) : ClearCommBreak(m_port)) != 0;
  }

  bool PurgeInput() override { return PurgeComm(m_port, PURGE_RXCLEAR | PURGE_RXABORT) != 0; }

  bool Write(const uint8_t* data, uint32_t length, uint32_t* written) override {
    DWORD done = 0;
    BOOL ok = WriteFile(m_port, data, length, &done, nullptr);
    *written = done;
    return ok != 0;
  }

  // Running out of time is no failure: ReadFile succeeds with fewer bytes, so the caller must
  // compare *read with length. A length of 0, as in an empty frame, succeeds without touching the
  // port.
  bool Read(uint8_t* data, uint32_t length, uint32_t* read) override {
    DWORD done = 0;
    BOOL ok = length == 0 ? TRUE : ReadFile(m_port, data, length, &done, nullptr);
    *read = done;
    return ok != 0;
  }

  // May be called again, as the destructor does after an explicit Close: the handles are reset
  // once closed, and a second call returns true.
  bool Close() override {
    bool closed = true;
    if (m_waiting) {
      // An empty mask ends the wait; let it finish before its buffers go away.
      DWORD transferred = 0;
      SetCommMask(m_port, 0);
      GetOverlappedResult(m_port, &m_wait, &transferred, TRUE);
      m_waiting = false;
    }
    if (m_port != INVALID_HANDLE_VALUE) {
      closed = CloseHandle(m_port) != 0;
      m_port = INVALID_HANDLE_VALUE;
    }
    // The wait's event goes with the port.
    if (m_wait.hEvent) {
      CloseHandle(m_wait.hEvent);
      m_wait.hEvent = nullptr;
    }
    return closed;
  }

 private:
  HANDLE m_port;
  OVERLAPPED m_wait;
  DWORD m_events = 0;
  bool m_waiting = false;  // an overlapped wait may still write m_events and m_wait
};

class CWin32SerialSystem : public SnmpSerialSystem {
 public:
  SnmpSerialPort* OpenPort(const char* name, bool overlapped) override {
    size_t length = strlen(name);
    if (length > kMaxPortNameLength) return nullptr;
    // sizeof counts the prefix's NUL, so 5 + 16 = 21 bytes hold 4 prefix characters, 16 name
    // characters and the final NUL.
    char path[sizeof kDevicePathPrefix + kMaxPortNameLength];
    memcpy(path, kDevicePathPrefix, sizeof kDevicePathPrefix - 1);
    memcpy(path + sizeof kDevicePathPrefix - 1, name, length + 1);
    HANDLE port = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              overlapped ? FILE_FLAG_OVERLAPPED : 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) return nullptr;
    return new CWin32SerialPort(port);
  }
  void Sleep(uint32_t milliseconds) override { ::Sleep(milliseconds); }
  void Notify(SnmpWindowHandle window, uint32_t message) override {
    PostMessageA(window, message, 0, 0);
  }
};

}  // namespace

// The object is built on the first call and lasts until the process ends; callers must not delete
// it.
SnmpSerialSystem* SnmpSerialWin32System() {
  static CWin32SerialSystem system;
  return &system;
}
