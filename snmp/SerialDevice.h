// The seam between the serial transport and the COM port: the real port on Windows, a
// scripted device in tests.
#pragma once

#include <stdint.h>

#include "SnmpTypes.h"

// Port events the connect waits for (the values of EV_BREAK and EV_ERR).
enum {
  SNMP_SERIAL_EVENT_BREAK = 0x0040,
  SNMP_SERIAL_EVENT_ERROR = 0x0080
};

enum SnmpSerialWaitState {
  SNMP_SERIAL_WAIT_DONE,     // the port event happened; its mask is reported
  SNMP_SERIAL_WAIT_PENDING,  // not yet (ERROR_IO_INCOMPLETE or ERROR_IO_PENDING)
  SNMP_SERIAL_WAIT_FAILED
};

// One open COM port. Reads and writes block until done or until the port's time-outs run out,
// and then report how many bytes moved.
class SnmpSerialPort {
 public:
  virtual ~SnmpSerialPort() {}
  // Queues, line settings and time-outs of the serial cable.
  virtual bool Configure() = 0;
  // Sets the event mask to break and line errors and starts an overlapped wait for them.
  virtual bool StartEventWait() = 0;
  // Asks for the wait's result without waiting; when done, *events gets the mask and the
  // wait's event is reset.
  virtual SnmpSerialWaitState PollEventWait(uint32_t* events) = 0;
  virtual bool SetBreak(bool on) = 0;
  virtual bool PurgeInput() = 0;
  virtual bool Write(const uint8_t* data, uint32_t length, uint32_t* written) = 0;
  virtual bool Read(uint8_t* data, uint32_t length, uint32_t* read) = 0;
  // Closes the port and releases everything the object holds; false when closing failed.
  // The object is deleted afterwards whatever the result.
  virtual bool Close() = 0;
};

// Where ports come from, and the waits and the notification of the transport.
class SnmpSerialSystem {
 public:
  virtual ~SnmpSerialSystem() {}
  // Opens the port exclusively for reading and writing; null on failure.
  virtual SnmpSerialPort* OpenPort(const char* name, bool overlapped) = 0;
  virtual void Sleep(uint32_t milliseconds) = 0;
  // Posts the session's message to its window with wParam 0 and lParam 0.
  virtual void Notify(SnmpWindowHandle window, uint32_t message) = 0;
};

// The system the serial transport uses; null puts the platform's own back (Windows: the COM
// ports; native build: none, every open fails).
void SnmpSerialSetSystem(SnmpSerialSystem* system);
SnmpSerialSystem* SnmpSerialGetSystem();
// Set once by the platform's transport table: the system used while no other is set.
void SnmpSerialSetDefaultSystem(SnmpSerialSystem* system);
