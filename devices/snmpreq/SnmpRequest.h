// The SNMP request layer: OID and variable values, and a session that sends one GetRequest to
// a device and waits for its answer through the device's "Please Wait" window.
#pragma once

#include "DeviceTarget.h"
#include "Snmp.h"
#include "snmpreq_res.h"

// Results of the request layer: 0 is success, every failure has its own code.
enum SnmpRequestError {
  kSnmpOk = 0,
  kSnmpErrSessionStart = 3075,   // no owner window, session or translate mode refused
  kSnmpErrBuildList = 3076,      // building the variable-binding list failed
  kSnmpErrEntity = 3079,         // address gives no entity, or the time-out was refused
  kSnmpErrBuildPdu = 3081,       // building the PDU failed
  kSnmpErrSend = 3088,           // sending the request failed
  kSnmpErrReceive = 3089,        // receiving the answer failed
  kSnmpErrReadPdu = 3090,        // reading the answer's PDU failed
  kSnmpErrNotResponse = 3091,    // the answer is not a GetResponse
  kSnmpErrCount = 3093,          // the answer holds another number of variables
  kSnmpErrNoAnswer = 3094,       // no answer after every try
  kSnmpErrWrongType = 3152,      // a value asked for in a type it does not have
  kSnmpErrReadVariable = 3154,   // reading a variable of the answer failed
  kSnmpErrNothingToAsk = 3155,   // no variables, or no target address
  kSnmpErrTooBig = 3156,         // the agent's error status 1 to 5 give 3156 to 3160
  kSnmpErrNoSuchName = 3157,
  kSnmpErrBadValue = 3158,
  kSnmpErrReadOnly = 3159,
  kSnmpErrGenErr = 3160,
  kSnmpErrCancelled = 3161       // the user cancelled the wait
};

// Room for a value's text from CSnmpVariable::GetText.
constexpr int kSnmpTextSize = 1024;
// Room for an OID's text.
constexpr int kSnmpOidTextSize = 1408;
// Session defaults: the wait per try in hundredths of a second, and the tries after the first.
constexpr unsigned int kSnmpDefaultTimeout = 200;
constexpr unsigned int kSnmpDefaultRetries = 2;

// One OID; owns its array of sub-identifiers.
class CSnmpOid {
 public:
  CSnmpOid();
  explicit CSnmpOid(const char* text);
  CSnmpOid(const CSnmpOid& other);
  CSnmpOid& operator=(const CSnmpOid& other);
  ~CSnmpOid();

  // Releases the old array, then reads the text; an invalid text leaves the OID empty.
  CSnmpOid& operator=(const char* text);

  smiOID& Descriptor() { return m_oid; }
  const smiOID& Descriptor() const { return m_oid; }
  smiUINT32 GetCount() const { return m_oid.len; }

 private:
  void Release();
  smiOID m_oid;
};

// An OID and a typed value; octet kinds and OID values point at data the variable owns.
class CSnmpVariable {
 public:
  CSnmpVariable();
  ~CSnmpVariable();
  CSnmpVariable(const CSnmpVariable&) = delete;
  CSnmpVariable& operator=(const CSnmpVariable&) = delete;

  // The name becomes the OID of the text, the value NULL.
  void SetOid(const char* text);
  void SetInteger(smiINT number);
  void SetUnsigned(smiUINT32 number);
  void SetCounter64(smiUINT32 high, smiUINT32 low);
  void SetOidValue(const CSnmpOid& oid);
  void SetOctets(const smiBYTE* bytes, smiUINT32 length);
  void SetIpAddress(smiUINT32 length, const smiBYTE* bytes);
  void SetNull();
  void SetSyntax(smiUINT32 syntax);

  // 0, or kSnmpErrWrongType when the value is no INTEGER.
  int GetInteger(smiINT& number) const;
  // An OCTET STRING as text into buffer (kSnmpTextSize bytes): printable bytes as they are,
  // others as hexadecimal pairs separated by blanks. 0, or kSnmpErrWrongType.
  int GetText(char* buffer) const;

  smiOID& Name() { return m_name.Descriptor(); }
  const smiOID& Name() const { return m_name.Descriptor(); }
  const smiVALUE& Value() const { return m_value; }
  smiUINT32 GetSyntax() const { return m_value.syntax; }

 private:
  void FreeOwned();

  CSnmpOid m_name;
  CSnmpOid* m_oidValue;
  smiVALUE m_value;
  smiBYTE* m_bytes;
};

// What a session needs of the window it waits on; the "Please Wait" window in the program.
class CSnmpWaiter {
 public:
  virtual ~CSnmpWaiter() = default;
  // The window the library posts its notification to.
  virtual SnmpWindowHandle GetNotifyWindow() = 0;
  virtual void LoadStatusText(unsigned int stringId, int onlyIfDefault) = 0;
  // Returns messageId when it arrived, kSnmpWaitCancelled or kSnmpWaitTimedOut.
  virtual int WaitForMessage(int messageId, int timeoutMs) = 0;
};

// The wait's results besides the awaited message id.
constexpr int kSnmpWaitCancelled = 2;
constexpr int kSnmpWaitTimedOut = 3;
// "Reading server information..." shown while a request is out.
constexpr unsigned int kSnmpReadingStatusText = IDS_READING_SERVER_INFO;

// One library session to one device, for one reading of it.
class CSnmpSession {
 public:
  // Waits on the target's owner window; error receives 0 or kSnmpErrSessionStart.
  CSnmpSession(DeviceTarget* target, int& error);
  // Waits on the given waiter instead; error kSnmpErrSessionStart without one.
  CSnmpSession(DeviceTarget* target, CSnmpWaiter* waiter, int& error);
  ~CSnmpSession();
  CSnmpSession(const CSnmpSession&) = delete;
  CSnmpSession& operator=(const CSnmpSession&) = delete;

  // Wait per try, in hundredths of a second.
  void SetTimeout(unsigned int hundredths) { m_timeout = hundredths; }
  unsigned int GetTimeout() const { return m_timeout; }
  void SetRetries(unsigned int retries) { m_retries = retries; }
  unsigned int GetRetries() const { return m_retries; }
  // Replaces the community in use; an empty text leaves none (a later send fails).
  void SetCommunity(const char* text);

  // One GetRequest for count variables; on success each holds the answer's OID and value.
  // 0 or a request-layer error; errorStatus and errorIndex receive the answer's fields.
  int Get(CSnmpVariable** variables, int count, int& errorStatus, int& errorIndex);

  SNMPAPI_STATUS GetLastResult() const { return m_lastResult; }

 private:
  void Open(int& error);
  int Request(smiUINT32 pduType, CSnmpVariable** variables, int count, int& errorStatus,
              int& errorIndex);
  // Waits for the answer with the request id from the target; 0, or the try's outcome code.
  int AwaitAnswer(HSNMP_ENTITY entity, smiINT32 requestId, int timeoutMs, HSNMP_PDU& answer);
  int CopyAnswer(HSNMP_VBL list, CSnmpVariable** variables, int count);

  DeviceTarget* m_target;
  HSNMP_SESSION m_session;
  unsigned int m_timeout;
  SNMPAPI_STATUS m_lastResult;
  HSNMP_CONTEXT m_context;
  unsigned int m_retries;
  CSnmpWaiter* m_waiter;
  CSnmpWaiter* m_ownedWaiter;
};
