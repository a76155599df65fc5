// The BER coder of SNMPv1 messages: encoder and decoder contexts and the message calls.
// Platform-free; every read and write stays inside the given buffer.
#pragma once

#include <stddef.h>
#include "SnmpInternal.h"

// Length modes of an element.
enum : uint16_t { BER_LENGTH_DEFINITE = 1, BER_LENGTH_INDEFINITE = 2 };

// Element tags of the message layout besides the syntax codes and PDU types.
enum : uint8_t { BER_TAG_SEQUENCE = 0x30 };

// A PDU of request id, error status and index (every type but the SNMPv1 Trap).
inline bool BerOrdinaryPdu(uint32_t type) {
  switch (type) {
    case SNMP_PDU_GET: case SNMP_PDU_GETNEXT: case SNMP_PDU_RESPONSE: case SNMP_PDU_SET:
    case SNMP_PDU_GETBULK: case SNMP_PDU_INFORM: case SNMP_PDU_TRAP:
      return true;
    default:
      return false;
  }
}

// Writes backwards from the end of its buffer; the first failure sticks in error.
struct BerEncoder {
  uint8_t* position;     // next byte is written just below it
  uint8_t* bufferStart;  // lowest byte that may be written
  uint8_t* elementEnd;   // end of the element being built
  uint16_t lengthMode;
  uint32_t stackTop;
  struct {
    uint8_t* end;
    uint16_t mode;
  } stack[SNMP_MAX_NESTING];
  uint32_t error;  // 0 while all is well, else an error number
};

// Reads forwards; the first failure sticks in error and makes every later read a no-op.
struct BerDecoder {
  const uint8_t* position;
  const uint8_t* bufferStart;
  const uint8_t* elementEnd;  // end of the element being read
  uint16_t lengthMode;
  uint32_t stackTop;
  struct {
    const uint8_t* end;
    uint16_t mode;
  } stack[SNMP_MAX_NESTING];
  uint32_t error;
};

void BerEncoderInit(BerEncoder* e, uint8_t* buffer, size_t size);
void BerDecoderInit(BerDecoder* d, const uint8_t* data, size_t size);

// Encoder pieces (each writes its element in front of what is written already).
void BerOpen(BerEncoder* e);
void BerClose(BerEncoder* e, uint8_t tag);
void BerPutInteger(BerEncoder* e, uint8_t tag, int32_t value);
void BerPutUnsigned(BerEncoder* e, uint8_t tag, uint32_t value);
void BerPutCounter64(BerEncoder* e, uint8_t tag, uint64_t value);
void BerPutOctets(BerEncoder* e, uint8_t tag, const uint8_t* data, size_t length);
void BerPutOid(BerEncoder* e, uint8_t tag, const smiOID* oid);
void BerPutValue(BerEncoder* e, const smiVALUE* value);

// Decoder pieces. BerReadOpen reads a tag and a length and enters the element.
void BerReadOpen(BerDecoder* d, uint8_t* tag);
void BerReadOpenExpect(BerDecoder* d, uint8_t tag);
void BerReadClose(BerDecoder* d);
int32_t BerReadInteger(BerDecoder* d, uint8_t tag);
uint32_t BerReadUnsigned(BerDecoder* d, uint8_t tag);

// The whole message. The encoded bytes run from e->position to the buffer end.
bool BerEncodeMessage(BerEncoder* e, const SnmpPduRecord* pdu, const SnmpContextRecord* context);
// The same through the general writer alone, which BerEncodeMessage leaves every message to
// that it cannot write in one pass; the bytes and error numbers are the same.
bool BerEncodeMessageGeneral(BerEncoder* e, const SnmpPduRecord* pdu,
                             const SnmpContextRecord* context);
// Fills pdu (and a new list in pdu->session) and context; on failure the list is released.
bool BerDecodeMessage(BerDecoder* d, SnmpPduRecord* pdu, SnmpContextRecord* context);
// The same through the general reader alone, which BerDecodeMessage leaves every message to
// that is not in the usual form; the results are the same.
bool BerDecodeMessageGeneral(BerDecoder* d, SnmpPduRecord* pdu, SnmpContextRecord* context);

// Rewrites a decoded SNMPv1 Trap as an SNMPv2-Trap: 1 or an error number.
uint32_t SnmpTranslateV1Trap(HSNMP_SESSION session, HSNMP_PDU pdu);
