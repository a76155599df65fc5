// Encode plus decode of a GetRequest and its GetResponse (1, 10 and 32 bindings): this
// library's coder beside net-snmp's in the same run, and the ratio of their rates.
// On a busy machine run it as --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// so that a burst of load falls on both coders alike, and read the ratios of the medians.
#include <benchmark/benchmark.h>

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "Snmp.h"

// Heap calls made by this library's coder (the linker routes its malloc family here).
static uint64_t g_allocations;
extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* p, size_t size);
void* __wrap_malloc(size_t size) {
  ++g_allocations;
  return __real_malloc(size);
}
void* __wrap_calloc(size_t count, size_t size) {
  ++g_allocations;
  return __real_calloc(count, size);
}
void* __wrap_realloc(void* p, size_t size) {
  ++g_allocations;
  return __real_realloc(p, size);
}
}

namespace {

const char kCommunity[] = "public";
const int32_t kRequestId = 0x4B455301;

std::string BindingOid(int i) { return "1.3.6.1.4.1.683.6." + std::to_string(i + 1) + ".0"; }
std::string StringValue(int i) { return "value of binding " + std::to_string(i + 1); }
bool IsString(int i) { return i % 2 == 0; }  // responses alternate strings and integers

// This library: one session with an agent entity and a community, and PDUs built once.
class OurCoder {
 public:
  OurCoder() {
    SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr);
    m_session = SnmpOpen(nullptr, 0);
    m_agent = SnmpStrToEntity(m_session, "127.0.161.9");
    smiOCTETS community = {static_cast<smiUINT32>(strlen(kCommunity)),
                           reinterpret_cast<smiLPBYTE>(const_cast<char*>(kCommunity))};
    m_context = SnmpStrToContext(m_session, &community);
  }
  HSNMP_PDU MakePdu(int bindings, bool response) {
    HSNMP_VBL vbl = SnmpCreateVbl(m_session, nullptr, nullptr);
    for (int i = 0; i < bindings; ++i) {
      smiOID oid;
      SnmpStrToOid(BindingOid(i).c_str(), &oid);
      smiVALUE value;
      memset(&value, 0, sizeof value);
      std::string text = StringValue(i);
      if (!response) {
        value.syntax = SNMP_SYNTAX_NULL;
      } else if (IsString(i)) {
        value.syntax = SNMP_SYNTAX_OCTETS;
        value.value.string.len = static_cast<smiUINT32>(text.size());
        value.value.string.ptr = reinterpret_cast<smiLPBYTE>(&text[0]);
      } else {
        value.syntax = SNMP_SYNTAX_INT;
        value.value.sNumber = (i + 1) * 1000;
      }
      SnmpSetVb(vbl, 0, &oid, &value);
      SnmpFreeDescriptor(SNMP_SYNTAX_OID, reinterpret_cast<smiLPOPAQUE>(&oid));
    }
    return SnmpCreatePdu(m_session, response ? SNMP_PDU_RESPONSE : SNMP_PDU_GET, kRequestId, 0, 0, vbl);
  }
  // Encodes the PDU and decodes the bytes again; the message length.
  size_t RoundTrip(HSNMP_PDU pdu) {
    smiOCTETS octets = {0, nullptr};
    if (!SnmpEncodeMsg(m_session, 0, m_agent, m_context, pdu, &octets)) abort();
    HSNMP_ENTITY src = 0, dst = 0;
    HSNMP_CONTEXT context = 0;
    HSNMP_PDU decoded = 0;
    if (!SnmpDecodeMsg(m_session, &src, &dst, &context, &decoded, &octets)) abort();
    HSNMP_VBL vbl = 0;
    SnmpGetPduData(decoded, nullptr, nullptr, nullptr, nullptr, &vbl);
    SnmpFreeVbl(vbl);
    SnmpFreePdu(decoded);
    SnmpFreeContext(context);
    size_t length = octets.len;
    SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &octets);
    return length;
  }

 private:
  HSNMP_SESSION m_session = 0;
  HSNMP_ENTITY m_agent = 0;
  HSNMP_CONTEXT m_context = 0;
};

OurCoder& Ours() {
  static OurCoder coder;
  return coder;
}

// net-snmp: a version-1 session record (no transport) and its PDU calls.
class NetSnmpCoder {
 public:
  NetSnmpCoder() {
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
    setenv("MIBS", "", 1);
    init_snmp("kes-bench");
    snmp_sess_init(&m_session);
    m_session.version = SNMP_VERSION_1;
    m_session.community = reinterpret_cast<u_char*>(const_cast<char*>(kCommunity));
    m_session.community_len = strlen(kCommunity);
  }
  netsnmp_pdu* MakePdu(int bindings, bool response) {
    netsnmp_pdu* pdu = snmp_pdu_create(response ? SNMP_MSG_RESPONSE : SNMP_MSG_GET);
    // What a send through the session would fill in.
    pdu->version = SNMP_VERSION_1;
    pdu->community = reinterpret_cast<u_char*>(strdup(kCommunity));
    pdu->community_len = strlen(kCommunity);
    pdu->reqid = kRequestId;
    pdu->msgid = kRequestId;
    for (int i = 0; i < bindings; ++i) {
      oid name[MAX_OID_LEN];
      size_t length = MAX_OID_LEN;
      read_objid(BindingOid(i).c_str(), name, &length);
      if (!response) {
        snmp_add_null_var(pdu, name, length);
      } else if (IsString(i)) {
        std::string text = StringValue(i);
        snmp_pdu_add_variable(pdu, name, length, ASN_OCTET_STR, text.data(), text.size());
      } else {
        long number = (i + 1) * 1000;
        snmp_pdu_add_variable(pdu, name, length, ASN_INTEGER, &number, sizeof number);
      }
    }
    return pdu;
  }
  size_t RoundTrip(netsnmp_pdu* pdu) {
    size_t size = 2048, offset = 0;
    u_char* buffer = static_cast<u_char*>(malloc(size));
    if (snmp_build(&buffer, &size, &offset, &m_session, pdu) != 0) abort();
    u_char* message = buffer + size - offset;  // built back to front
    netsnmp_pdu* decoded = snmp_pdu_create(0);
    if (snmp_parse(nullptr, &m_session, decoded, message, offset) != 0) abort();
    snmp_free_pdu(decoded);
    free(buffer);
    return offset;
  }

 private:
  netsnmp_session m_session;
};

NetSnmpCoder& Theirs() {
  static NetSnmpCoder coder;
  return coder;
}

void OursRoundTrip(benchmark::State& state, bool response) {
  int bindings = static_cast<int>(state.range(0));
  HSNMP_PDU pdu = Ours().MakePdu(bindings, response);
  size_t length = 0;
  uint64_t allocations = g_allocations;
  for (auto _ : state) benchmark::DoNotOptimize(length = Ours().RoundTrip(pdu));
  state.counters["bytes"] = static_cast<double>(length);
  state.counters["allocs"] = static_cast<double>(g_allocations - allocations) / state.iterations();
  state.SetItemsProcessed(state.iterations());
  HSNMP_VBL vbl = 0;  // a PDU refers to its list without owning it
  SnmpGetPduData(pdu, nullptr, nullptr, nullptr, nullptr, &vbl);
  SnmpFreeVbl(vbl);
  SnmpFreePdu(pdu);
}

void TheirsRoundTrip(benchmark::State& state, bool response) {
  int bindings = static_cast<int>(state.range(0));
  netsnmp_pdu* pdu = Theirs().MakePdu(bindings, response);
  size_t length = 0;
  for (auto _ : state) benchmark::DoNotOptimize(length = Theirs().RoundTrip(pdu));
  state.counters["bytes"] = static_cast<double>(length);
  state.SetItemsProcessed(state.iterations());
  snmp_free_pdu(pdu);
}

void BM_Ours_GetRequest(benchmark::State& s) { OursRoundTrip(s, false); }
void BM_NetSnmp_GetRequest(benchmark::State& s) { TheirsRoundTrip(s, false); }
void BM_Ours_GetResponse(benchmark::State& s) { OursRoundTrip(s, true); }
void BM_NetSnmp_GetResponse(benchmark::State& s) { TheirsRoundTrip(s, true); }

BENCHMARK(BM_Ours_GetRequest)->Arg(1)->Arg(10)->Arg(32);
BENCHMARK(BM_NetSnmp_GetRequest)->Arg(1)->Arg(10)->Arg(32);
BENCHMARK(BM_Ours_GetResponse)->Arg(1)->Arg(10)->Arg(32);
BENCHMARK(BM_NetSnmp_GetResponse)->Arg(1)->Arg(10)->Arg(32);

// Keeps the time per iteration of every benchmark (the median when it is repeated: on a
// shared machine a few disturbed repetitions pull the mean but not the median), so that the
// ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      std::string key = run.run_name.function_name + "/" + run.run_name.args;
      if (run.run_type == Run::RT_Iteration && !medians.count(key))
        times[key] = run.GetAdjustedRealTime();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        times[key] = run.GetAdjustedRealTime();
        medians[key] = true;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
  std::map<std::string, bool> medians;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printf("\nencode + decode rate, this library / net-snmp (target: at least 3)\n");
  for (const char* kind : {"GetRequest", "GetResponse"}) {
    for (int bindings : {1, 10, 32}) {
      std::string arg = "/" + std::to_string(bindings);
      auto ours = reporter.times.find(std::string("BM_Ours_") + kind + arg);
      auto theirs = reporter.times.find(std::string("BM_NetSnmp_") + kind + arg);
      if (ours == reporter.times.end() || theirs == reporter.times.end()) continue;
      printf("  %-11s %2d bindings: %5.2fx\n", kind, bindings, theirs->second / ours->second);
    }
  }
  benchmark::Shutdown();
  return 0;
}
