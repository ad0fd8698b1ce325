// libFuzzer target for the run record decoder: any bytes decode or are refused with a reason, never
// crash, hang or allocate beyond what they could hold; what decodes encodes and decodes back to itself.
#include <cstdlib>

#include "replay/RunRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rw::RunRecord record;
  rw::RecordProblem problem;
  const std::span<const uint8_t> bytes(data, size);
  if (!rw::DecodeRunRecord(bytes, record, problem)) {
    if (problem.error == rw::RecordError::None || problem.message.empty()) std::abort();
    return 0;
  }
  // Whatever the decoder takes, the encoder can write again (varints may have come overlong).
  const std::vector<uint8_t> again = rw::EncodeRunRecord(record, problem);
  rw::RunRecord back;
  if (problem.error != rw::RecordError::None || !rw::DecodeRunRecord(again, back, problem) || !(back == record))
    std::abort();
  return 0;
}
