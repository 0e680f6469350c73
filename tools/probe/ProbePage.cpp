// tovanel-probe page FILE N: the page header fields and the slot offsets after the torn-page repair.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/File64.h"
#include "reader/Bytes.h"
#include "reader/MdfRepair.h"
#include "reader/Page.h"
#include "tools/probe/Json.h"
#include "tools/probe/ProbeAnalysis.h"
#include "tools/probe/ProbeCommands.h"

int ProbePage(const ProbeArgs& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: tovanel-probe page FILE N\n");
    return 1;
  }
  if (!OpenProbeFile(args[0])) return 1;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would refuse
  // a good number.
  errno = 0;
  // end shows how far the parse got: at the start there were no digits, before the terminator
  // there is trailing text, as in 12x. With 8192-byte pages the highest number accepted is
  // 1125899906842623, which is 2^50 - 1.
  long long page = std::strtoll(args[1].c_str(), &end, 10);
  // The page's file offset, N × 8192, must fit in 64 signed bits.
  if (end == args[1].c_str() || *end != 0 || errno == ERANGE || page < 0 || page > INT64_MAX / kPageSize) {
    std::fprintf(stderr, "bad page number %s\n", args[1].c_str());
    return 1;
  }
  // This call fills g_PageBuffer and g_SlotList, so it must come before the header fields are
  // read.
  bool hasSlots = CMdf_Repair::ReadPageSlots(page);
  const uint8_t* p = g_PageBuffer;
  JsonWriter json;
  json.BeginObject()
      .Key("page").Value(static_cast<int64_t>(page))
      .Key("pageType").Value(static_cast<int64_t>(p[kHeaderPageType]))
      .Key("flags").Value(static_cast<int64_t>(ReadU16(p + kHeaderFlags)))
      .Key("indexId").Value(static_cast<int64_t>(ReadU16(p + kHeaderIndexId)))
      .Key("prevPage").Value(static_cast<int64_t>(ReadI32(p + kHeaderPrevPage)))
      .Key("prevFile").Value(static_cast<int64_t>(ReadI16(p + kHeaderPrevPage + 4)))
      .Key("nextPage").Value(static_cast<int64_t>(ReadI32(p + kHeaderNextPage)))
      .Key("nextFile").Value(static_cast<int64_t>(ReadI16(p + kHeaderNextPage + 4)))
      .Key("slotCount").Value(static_cast<int64_t>(ReadU16(p + kHeaderSlotCount)))
      .Key("objectId").Value(static_cast<int64_t>(ReadI32(p + kHeaderObjectId)))
      .Key("tornBits").Value(static_cast<int64_t>(ReadU32(p + kHeaderTornBits)))
      .Key("slots").BeginArray();
  // Without usable slots the array stays empty, while slotCount still shows what the header says
  // and the exit status is still 0.
  if (hasSlots)
    for (uint16_t offset : g_SlotList) json.Value(static_cast<int64_t>(offset));
  json.EndArray().EndObject();
  std::printf("%s\n", json.str().c_str());
  return 0;
}
