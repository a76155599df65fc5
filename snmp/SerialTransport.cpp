// The serial cable transport: break handshake, framed messages and queries, disconnect.
#include <string.h>

#include "SerialDevice.h"
#include "SerialFrame.h"
#include "SnmpLock.h"
#include "SnmpTransport.h"

namespace {

const int kBreakCount = 3;
const uint32_t kBreakMs = 20;
const int kBreakAnswerPolls = 60;
const uint32_t kBreakPollMs = 100;
const uint32_t kSettleMs = 200;
const char kPortPrefix[] = "COM";
const size_t kPortPrefixLength = 3;
const size_t kPortNameLength = 4;  // "COM" and one character
const char kPortNameEnd = ':';     // optional fifth character of an entity text

SnmpSerialSystem* g_system;
SnmpSerialSystem* g_defaultSystem;

SnmpSerialPort* PortOf(const SnmpSessionRecord* session) {
  // A zero-filled record holds 0 there: no port either.
  if (session->serialPort == SNMP_NO_PORT) return nullptr;
  return reinterpret_cast<SnmpSerialPort*>(session->serialPort);
}

// Closes the session's port (if any) and forgets it; false when closing failed.
bool DropPort(SnmpSessionRecord* session) {
  SnmpSerialPort* port = PortOf(session);
  bool closed = true;
  if (port) {
    closed = port->Close();
    delete port;
  }
  session->serialPort = SNMP_NO_PORT;
  session->serialPortName[0] = '\0';
  // The flag follows the port, so that a failed switch leaves nothing to disconnect.
  session->serialConnected = 0;
  return closed;
}

bool CloseAndFail(SnmpSerialPort* port) {
  port->Close();
  delete port;
  return false;
}

// The port calls below wait on the cable for as long as its time-outs allow, so the library's
// lock is let go around them: they touch only the session's own port and fields and the
// caller's buffers, never a shared table. What they need of the rest (the system, the port
// name, the receive buffer) is taken or copied while the lock is still held.

// Opens the port with overlapped I/O, sends the breaks and waits for the device's break.
bool Handshake(SnmpSerialSystem* system, SnmpSerialPort* port) {
  if (!port->Configure() || !port->StartEventWait()) return false;
  for (int i = 0; i < kBreakCount; ++i) {
    if (!port->SetBreak(true)) return false;
    system->Sleep(kBreakMs);
    if (!port->SetBreak(false)) return false;
    system->Sleep(kBreakMs);
  }
  for (int poll = 0; poll < kBreakAnswerPolls; ++poll) {
    system->Sleep(kBreakPollMs);
    uint32_t events = 0;
    switch (port->PollEventWait(&events)) {
      case SNMP_SERIAL_WAIT_PENDING:
        continue;
      case SNMP_SERIAL_WAIT_DONE:
        return (events & SNMP_SERIAL_EVENT_BREAK) != 0;
      case SNMP_SERIAL_WAIT_FAILED:
        return false;
    }
  }
  return false;
}

// The entity's port name, with its NUL.
struct PortName {
  explicit PortName(const SnmpEntityRecord* entity) {
    memcpy(text, entity->serialPortName, kPortNameLength);
    text[kPortNameLength] = '\0';
  }
  char text[kPortNameLength + 1];
};

bool Connect(SnmpSessionRecord* session, const char* name, SnmpSerialSystem* system) {
  if (PortOf(session) && strncmp(session->serialPortName, name, kPortNameLength) == 0)
    return true;
  DropPort(session);
  if (!system) return false;
  SnmpSerialPort* port = system->OpenPort(name, true);
  if (!port) return false;
  if (!Handshake(system, port)) return CloseAndFail(port);
  system->Sleep(kSettleMs);
  if (!port->PurgeInput()) return CloseAndFail(port);
  port->Close();
  delete port;
  port = system->OpenPort(name, false);
  if (!port) return false;
  if (!port->Configure()) return CloseAndFail(port);
  memcpy(session->serialPortName, name, kPortNameLength + 1);
  session->serialPort = reinterpret_cast<uintptr_t>(port);
  session->serialConnected = 1;
  return true;
}

bool WriteAll(SnmpSerialPort* port, const uint8_t* data, uint32_t length) {
  uint32_t written = 0;
  return port->Write(data, length, &written) && written == length;
}

// Reads exactly length bytes: 1, or 199 (read failed) or 108 (fewer came in time).
uint32_t ReadExactly(SnmpSerialPort* port, uint8_t* data, uint32_t length) {
  uint32_t read = 0;
  if (!port->Read(data, length, &read)) return SNMPAPI_TL_OTHER;
  return read == length ? uint32_t(SNMPAPI_SUCCESS) : uint32_t(SNMPAPI_TL_TIMEOUT);
}

// Reads an answer frame of the expected type into buffer (size bytes at most).
uint32_t ReadFrame(SnmpSerialPort* port, uint8_t expectedType, bool errorFrameFails, uint8_t* buffer,
                   uint32_t size, uint32_t* length) {
  uint8_t raw[SNMP_SERIAL_HEADER_SIZE];
  uint32_t result = ReadExactly(port, raw, sizeof raw);
  if (result != SNMPAPI_SUCCESS) return result;
  SnmpSerialHeader header;
  bool marked = SnmpSerialParseHeader(raw, &header);
  if (errorFrameFails && header.type == SNMP_SERIAL_FRAME_ERROR) return SNMPAPI_TL_OTHER;
  if (!marked || header.type != expectedType) return SNMPAPI_FAILURE;
  if (header.length > size) {
    port->PurgeInput();
    return SNMPAPI_TL_PDU_TOO_BIG;
  }
  result = ReadExactly(port, buffer, header.length);
  if (result == SNMPAPI_SUCCESS) *length = header.length;
  return result;
}

uint32_t SerialStartup() { return SNMPAPI_SUCCESS; }
uint32_t SerialCleanup() { return SNMPAPI_SUCCESS; }

uint32_t SerialOpen(SnmpSessionRecord* session) {
  session->serialPortName[0] = '\0';
  session->serialPort = SNMP_NO_PORT;
  return SNMPAPI_SUCCESS;
}

uint32_t SerialClose(SnmpSessionRecord* session) {
  SnmpLockReleased unlocked;
  SnmpSerialPort* port = PortOf(session);
  if (!port) {
    session->serialConnected = 0;
    return SNMPAPI_SUCCESS;
  }
  if (session->serialConnected) {
    uint8_t header[SNMP_SERIAL_HEADER_SIZE];
    SnmpSerialMakeHeader(header, SNMP_SERIAL_FRAME_DISCONNECT, 0);
    if (!WriteAll(port, header, sizeof header)) {
      DropPort(session);
      return SNMPAPI_TL_NOT_AVAILABLE;
    }
  }
  return DropPort(session) ? uint32_t(SNMPAPI_SUCCESS) : uint32_t(SNMPAPI_TL_NOT_AVAILABLE);
}

uint32_t SerialSend(SnmpSessionRecord* session, const SnmpEntityRecord* destination,
                    const smiOCTETS* octets) {
  SnmpSerialSystem* system = SnmpSerialGetSystem();
  PortName name(destination);
  SnmpLockReleased unlocked;
  if (!Connect(session, name.text, system)) return SNMPAPI_TL_UNDELIVERABLE;
  SnmpSerialPort* port = PortOf(session);
  uint8_t header[SNMP_SERIAL_HEADER_SIZE];
  SnmpSerialMakeHeader(header, SNMP_SERIAL_FRAME_MESSAGE, static_cast<uint16_t>(octets->len & 0xFFFF));
  if (!WriteAll(port, header, sizeof header) || !WriteAll(port, octets->ptr, octets->len))
    return SNMPAPI_TL_OTHER;
  system->Notify(session->window, session->message);
  return SNMPAPI_SUCCESS;
}

uint32_t SerialReceive(SnmpSessionRecord* session, SnmpEntityRecord*, SnmpEntityRecord*,
                       smiOCTETS* octets) {
  SnmpSerialPort* port = PortOf(session);
  if (!port) return SNMPAPI_TL_OTHER;
  // The receive buffer is the process's, so the frame comes into one of this call's own.
  uint8_t frame[SNMP_MAX_MESSAGE];
  const uint32_t size = octets->len < sizeof frame ? octets->len : uint32_t(sizeof frame);
  uint32_t length = 0;
  uint32_t result;
  {
    SnmpLockReleased unlocked;
    result = ReadFrame(port, SNMP_SERIAL_FRAME_MESSAGE, true, frame, size, &length);
  }
  if (result == SNMPAPI_SUCCESS) {
    memcpy(octets->ptr, frame, length);
    octets->len = length;
  }
  return result;
}

uint32_t SerialRegister(SnmpSessionRecord*, uint32_t) { return SNMPAPI_TL_NOT_SUPPORTED; }

uint32_t SerialTextToEntity(const char* text, SnmpEntityRecord* entity) {
  entity->transport = SNMP_TRANSPORT_SERIAL;
  size_t length = strlen(text);
  if (length < kPortNameLength || length > kPortNameLength + 1 ||
      (length == kPortNameLength + 1 && text[kPortNameLength] != kPortNameEnd) ||
      strncmp(text, kPortPrefix, kPortPrefixLength) != 0)
    return SNMPAPI_CONTEXT_INVALID;
  memcpy(entity->serialPortName, text, kPortNameLength);
  entity->serialPortName[kPortNameLength] = '\0';
  return SNMPAPI_SUCCESS;
}

uint32_t SerialEntityToText(const SnmpEntityRecord* entity, uint32_t size, char* buffer) {
  size_t length = strnlen(entity->serialPortName, sizeof entity->serialPortName);
  if (length + 1 > size) {
    if (size > 0) memcpy(buffer, entity->serialPortName, size);
    return SNMPAPI_OUTPUT_TRUNCATED;
  }
  memcpy(buffer, entity->serialPortName, length);
  buffer[length] = '\0';
  return SNMPAPI_SUCCESS;
}

uint32_t SerialQuery(SnmpSessionRecord* session, const SnmpEntityRecord* entity, uint8_t* buffer,
                     uint32_t size) {
  SnmpSerialSystem* system = SnmpSerialGetSystem();
  PortName name(entity);
  SnmpLockReleased unlocked;
  if (!Connect(session, name.text, system)) return SNMPAPI_TL_UNDELIVERABLE;
  SnmpSerialPort* port = PortOf(session);
  uint8_t header[SNMP_SERIAL_HEADER_SIZE];
  SnmpSerialMakeHeader(header, SNMP_SERIAL_FRAME_QUERY, 0);
  if (!WriteAll(port, header, sizeof header)) return SNMPAPI_TL_UNDELIVERABLE;
  uint32_t length = 0;
  return ReadFrame(port, SNMP_SERIAL_FRAME_QUERY, false, buffer, size, &length);
}

const SnmpTransportOps kSerialOps = {
    SerialStartup, SerialCleanup, SerialOpen, SerialClose, SerialSend, SerialReceive,
    SerialRegister, SerialTextToEntity, SerialEntityToText, {}, SerialQuery};

}  // namespace

void SnmpSerialSetSystem(SnmpSerialSystem* system) { g_system = system; }
void SnmpSerialSetDefaultSystem(SnmpSerialSystem* system) { g_defaultSystem = system; }
SnmpSerialSystem* SnmpSerialGetSystem() { return g_system ? g_system : g_defaultSystem; }

const SnmpTransportOps* SnmpSerialTransportTable() { return &kSerialOps; }
