// An SNMP session to one device: a GetRequest sent with time-out and retries, the answer taken
// only from the device and with the request's id, and copied into the caller's variables.
#include <limits.h>
#include <string.h>

#include <chrono>

#include "Messages.h"
#include "SnmpRequest.h"

namespace {

// Room for an entity's address text.
constexpr smiUINT32 kEntityTextSize = 64;
// A serial cable's entity names its port; its answers carry no source address.
constexpr char kSerialEntityPrefix[] = "COM";

// Frees the handles a request made, on every way out.
struct RequestHandles {
  // Zero means not made yet, so a request that stops halfway frees just what it has. The PDU and
  // the list go before the entity they were made after.
  HSNMP_ENTITY entity = 0;
  HSNMP_VBL list = 0;
  HSNMP_PDU pdu = 0;
  ~RequestHandles() {
    if (pdu) SnmpFreePdu(pdu);
    if (list) SnmpFreeVbl(list);
    if (entity) SnmpFreeEntity(entity);
  }
};

int ErrorStatusCode(int status) {
  // Maps SNMP's error status 1 to 5 onto the layer's own codes: status 2 becomes 3156 + 1 = 3157,
  // kSnmpErrNoSuchName. A status outside that range is passed on as it is.
  if (status >= SNMP_ERROR_TOOBIG && status <= SNMP_ERROR_GENERR)
    return kSnmpErrTooBig + (status - SNMP_ERROR_TOOBIG);
  return status;
}

// The value's own data goes back to the library once the variable holds a copy.
void ReleaseValue(smiVALUE& value) {
  // Only OID and octet kinds carry memory the library allocated; numbers lie in the value itself
  // and need no release.
  switch (value.syntax) {
    case SNMP_SYNTAX_OID:
      SnmpFreeDescriptor(SNMP_SYNTAX_OID, reinterpret_cast<smiLPOPAQUE>(&value.value.oid));
      break;
    case SNMP_SYNTAX_BITS:
    case SNMP_SYNTAX_OCTETS:
    case SNMP_SYNTAX_IPADDR:
    case SNMP_SYNTAX_OPAQUE:
    case SNMP_SYNTAX_NSAPADDR:
      SnmpFreeDescriptor(value.syntax, &value.value.string);
      break;
    default:
      break;
  }
}

void ReleaseName(smiOID& name) {
  if (name.ptr) SnmpFreeDescriptor(SNMP_SYNTAX_OID, reinterpret_cast<smiLPOPAQUE>(&name));
}

void StoreValue(CSnmpVariable& variable, const smiVALUE& value) {
  // Copies a library value into the variable by kind, so the library's data can be released
  // afterwards. Several kinds share one setter, and the exact syntax is put back at the end.
  switch (value.syntax) {
    case SNMP_SYNTAX_INT:
      variable.SetInteger(value.value.sNumber);
      break;
    case SNMP_SYNTAX_BITS:
    case SNMP_SYNTAX_OCTETS:
    case SNMP_SYNTAX_OPAQUE:
    case SNMP_SYNTAX_NSAPADDR:
      variable.SetOctets(value.value.string.ptr, value.value.string.len);
      break;
    case SNMP_SYNTAX_OID: {
      char text[kSnmpOidTextSize];
      // An OID value travels as text; if the library cannot convert it, the empty text is used
      // instead.
      if (!SnmpOidToStr(&value.value.oid, sizeof text, text)) text[0] = '\0';
      variable.SetOidValue(CSnmpOid(text));
      break;
    }
    case SNMP_SYNTAX_IPADDR:
      variable.SetIpAddress(value.value.string.len, value.value.string.ptr);
      break;
    case SNMP_SYNTAX_CNTR32:
    case SNMP_SYNTAX_GAUGE32:
    case SNMP_SYNTAX_TIMETICKS:
    case SNMP_SYNTAX_UINT32:
      variable.SetUnsigned(value.value.uNumber);
      break;
    case SNMP_SYNTAX_CNTR64:
      variable.SetCounter64(value.value.hNumber.hipart, value.value.hNumber.lopart);
      break;
    default:
      variable.SetNull();
      break;
  }
  // The setters write their own general syntax, so this must come last: a TIMETICKS value goes
  // through SetUnsigned as UINT32 and becomes TIMETICKS again here. GetInteger and GetText decide
  // by this field.
  variable.SetSyntax(value.syntax);
}

}  // namespace

// The given waiter stays the caller's and must outlive the session; m_ownedWaiter remains null
// here, so the destructor deletes nothing of the caller's.
CSnmpSession::CSnmpSession(DeviceTarget* target, CSnmpWaiter* waiter, int& error)
    : m_target(target),
      m_session(0),
      m_timeout(kSnmpDefaultTimeout),
      m_lastResult(0),
      m_context(0),
      m_retries(kSnmpDefaultRetries),
      m_waiter(waiter),
      m_ownedWaiter(nullptr) {
  error = kSnmpOk;
  if (!m_target || !m_waiter) {
    error = kSnmpErrSessionStart;
    return;
  }
  Open(error);
}

void CSnmpSession::Open(int& error) {
  // The library posts WM_SNMPNOTIFY to this window when something arrives, and AwaitAnswer waits
  // for that same message.
  m_session = SnmpOpen(m_waiter->GetNotifyWindow(), WM_SNMPNOTIFY);
  m_lastResult = m_session;
  if (!m_session) {
    error = kSnmpErrSessionStart;
    return;
  }
  // In this mode the library takes address and community strings literally instead of looking them
  // up as names. It must be set before SetCommunity and before Request converts the address.
  m_lastResult = SnmpSetTranslateMode(SNMPAPI_UNTRANSLATED_V1);
  if (!m_lastResult) {
    error = kSnmpErrSessionStart;
    return;
  }
  SetCommunity(m_target->getCommunity);
}

CSnmpSession::~CSnmpSession() {
  // The context was made in this session, so it is freed before the session closes.
  if (m_context) SnmpFreeContext(m_context);
  if (m_session) SnmpClose(m_session);
  delete m_ownedWaiter;
}

void CSnmpSession::SetCommunity(const char* text) {
  // The old context goes first, so an empty text or a failed conversion leaves m_context at 0 and
  // not at a freed handle.
  if (m_context) SnmpFreeContext(m_context);
  m_context = 0;
  if (!m_session || !text) return;
  // The target's fields are fixed arrays: never look past them for the NUL.
  size_t length = strnlen(text, kTargetCommunitySize);
  if (length == 0) return;
  smiOCTETS community = {static_cast<smiUINT32>(length),
                         reinterpret_cast<smiLPBYTE>(const_cast<char*>(text))};
  m_context = SnmpStrToContext(m_session, &community);
  m_lastResult = m_context;
}

int CSnmpSession::Get(CSnmpVariable** variables, int count, int& errorStatus, int& errorIndex) {
  return Request(SNMP_PDU_GET, variables, count, errorStatus, errorIndex);
}

int CSnmpSession::Request(smiUINT32 pduType, CSnmpVariable** variables, int count,
                          int& errorStatus, int& errorIndex) {
  // A length equal to the field size means the address has no NUL, and SnmpStrToEntity would read
  // past the field. An address therefore has at most 32 characters.
  if (count <= 0 || !variables || !m_target ||
      strnlen(m_target->address, kTargetAddressSize) == 0 ||
      strnlen(m_target->address, kTargetAddressSize) == kTargetAddressSize)
    return kSnmpErrNothingToAsk;

  RequestHandles made;
  made.entity = SnmpStrToEntity(m_session, m_target->address);
  m_lastResult = made.entity;
  if (!made.entity) return kSnmpErrEntity;
  m_lastResult = SnmpSetTimeout(made.entity, m_timeout);
  if (!m_lastResult) return kSnmpErrEntity;

  // The first variable creates the list and the loop adds the rest from index 1; position 0 in
  // SnmpSetVb means append. The answers come back in this order, which CopyAnswer relies on.
  made.list = SnmpCreateVbl(m_session, &variables[0]->Name(), &variables[0]->Value());
  m_lastResult = made.list;
  if (!made.list) return kSnmpErrBuildList;
  for (int i = 1; i < count; ++i) {
    m_lastResult = SnmpSetVb(made.list, 0, &variables[i]->Name(), &variables[i]->Value());
    if (!m_lastResult) return kSnmpErrBuildList;
  }

  // Request id 0: the library gives the next one.
  made.pdu = SnmpCreatePdu(m_session, pduType, 0, 0, 0, made.list);
  m_lastResult = made.pdu;
  if (!made.pdu) return kSnmpErrBuildPdu;
  smiINT32 requestId = 0;
  // The id the library chose is read back, because AwaitAnswer recognises the answer by it.
  SnmpGetPduData(made.pdu, nullptr, &requestId, nullptr, nullptr, nullptr);

  // Hundredths to milliseconds, bounded to what a wait takes.
  const unsigned long long wantedMs = static_cast<unsigned long long>(m_timeout) * 10;
  // The default of 200 hundredths gives 2000 ms. The product is formed in 64 bits, so a huge
  // time-out ends at INT_MAX instead of wrapping to a short or negative wait.
  const int tryMs = wantedMs > static_cast<unsigned long long>(INT_MAX) ? INT_MAX : static_cast<int>(wantedMs);
  HSNMP_PDU answer = 0;
  int outcome = kSnmpErrNoAnswer;
  // With the default of 2 retries the request goes out up to three times, for about 6 seconds in
  // all. Each try sends the same PDU with the same id, so a late answer to an earlier try still
  // counts.
  for (unsigned int attempt = 0; attempt <= m_retries; ++attempt) {
    m_lastResult = SnmpSendMsg(m_session, 0, made.entity, m_context, made.pdu);
    if (!m_lastResult) return kSnmpErrSend;
    m_waiter->LoadStatusText(kSnmpReadingStatusText, 1);
    outcome = AwaitAnswer(made.entity, requestId, tryMs, answer);
    // Only silence leads to another try; an answer, a cancel or a receive error ends the loop at
    // once.
    if (outcome != kSnmpErrNoAnswer) break;
  }
  if (outcome != kSnmpOk) return outcome;

  smiUINT32 type = 0;
  smiINT status = 0;
  smiINT index = 0;
  HSNMP_VBL received = 0;
  m_lastResult = SnmpGetPduData(answer, &type, nullptr, &status, &index, &received);
  // The received list is a handle of its own and outlives the PDU, so every path below has to free
  // it.
  SnmpFreePdu(answer);
  if (!m_lastResult) return kSnmpErrReadPdu;
  // The caller's status and index are written only once an answer has been read; earlier returns
  // leave them untouched.
  errorStatus = status;
  errorIndex = index;
  if (type != SNMP_PDU_RESPONSE) {
    SnmpFreeVbl(received);
    return kSnmpErrNotResponse;
  }
  if (status != SNMP_ERROR_NOERROR) {
    SnmpFreeVbl(received);
    return ErrorStatusCode(status);
  }
  HSNMP_VBL copy = SnmpDuplicateVbl(m_session, received);
  SnmpFreeVbl(received);
  if (!copy) return kSnmpErrReadVariable;
  // The result is kept until the copy is freed, so a failure halfway through the variables leaks
  // no list.
  int result = CopyAnswer(copy, variables, count);
  SnmpFreeVbl(copy);
  return result;
}

int CSnmpSession::AwaitAnswer(HSNMP_ENTITY entity, smiINT32 requestId, int timeoutMs,
                              HSNMP_PDU& answer) {
  answer = 0;
  char targetText[kEntityTextSize] = {};
  // Entities are compared by their text, since the handle of an answer's source differs from the
  // one made for the request even for the same device.
  SnmpEntityToStr(entity, sizeof targetText, targetText);
  const bool serial = strncmp(targetText, kSerialEntityPrefix, strlen(kSerialEntityPrefix)) == 0;

  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start).count();
    // The time is measured from the start of the try, so foreign datagrams cannot prolong it: if
    // one arrives after 500 of 2000 ms, the next wait gets 1500.
    if (spent >= timeoutMs) return kSnmpErrNoAnswer;
    int waited = m_waiter->WaitForMessage(WM_SNMPNOTIFY, timeoutMs - static_cast<int>(spent));
    if (waited == kSnmpWaitCancelled) return kSnmpErrCancelled;
    if (waited != static_cast<int>(WM_SNMPNOTIFY)) return kSnmpErrNoAnswer;

    // One notification may stand for several datagrams: take every one that is waiting.
    for (;;) {
      HSNMP_ENTITY source = 0, destination = 0;
      HSNMP_CONTEXT context = 0;
      HSNMP_PDU pdu = 0;
      m_lastResult = SnmpRecvMsg(m_session, &source, &destination, &context, &pdu);
      if (!m_lastResult) {
        // Nothing left to read is no failure: the wait goes on.
        if (SnmpGetLastError(m_session) == SNMPAPI_NOOP) break;
        return kSnmpErrReceive;
      }
      smiINT32 answerId = 0;
      // A PDU that cannot be read is treated like one with a foreign id.
      bool accepted = SnmpGetPduData(pdu, nullptr, &answerId, nullptr, nullptr, nullptr) &&
                      answerId == requestId;
      if (accepted && !serial) {
        char sourceText[kEntityTextSize] = {};
        // An answer without a source, or from another address, is refused even if its id fits.
        accepted = source && SnmpEntityToStr(source, sizeof sourceText, sourceText) &&
                   strcmp(sourceText, targetText) == 0;
      }
      if (source) SnmpFreeEntity(source);
      if (destination) SnmpFreeEntity(destination);
      if (context) SnmpFreeContext(context);
      if (accepted) {
        // The PDU now belongs to the caller; Request frees it after taking out its fields.
        answer = pdu;
        return kSnmpOk;
      }
      // Not ours: drop it with everything that came with it.
      HSNMP_VBL list = 0;
      if (pdu && SnmpGetPduData(pdu, nullptr, nullptr, nullptr, nullptr, &list) && list)
        SnmpFreeVbl(list);
      if (pdu) SnmpFreePdu(pdu);
    }
  }
}

int CSnmpSession::CopyAnswer(HSNMP_VBL list, CSnmpVariable** variables, int count) {
  // Checked before anything is copied, so a wrong count leaves the caller's variables as they
  // were. A failure inside the loop leaves the earlier ones already overwritten.
  if (static_cast<int>(SnmpCountVbl(list)) != count) return kSnmpErrCount;
  for (int i = 0; i < count; ++i) {
    smiOID name = {0, nullptr};
    smiVALUE value = smiVALUE();
    // The library numbers the bindings from 1, the array from 0.
    m_lastResult = SnmpGetVb(list, static_cast<smiUINT32>(i + 1), &name, &value);
    if (!m_lastResult) {
      ReleaseName(name);
      return kSnmpErrReadVariable;
    }
    char text[kSnmpOidTextSize];
    if (!SnmpOidToStr(&name, sizeof text, text)) text[0] = '\0';
    // SetOid also resets the value to NULL, so it has to come before StoreValue.
    variables[i]->SetOid(text);
    StoreValue(*variables[i], value);
    ReleaseName(name);
    ReleaseValue(value);
  }
  return kSnmpOk;
}
