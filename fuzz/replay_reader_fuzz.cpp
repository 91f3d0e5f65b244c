// libFuzzer target: any bytes as a replay file must read or be refused with
// one sentence; never crash, hang, leak or build a tree past the reader's
// caps. A record that reads is written out again, and that text must read
// back to the same record (what --record writes, --replay takes).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/RunRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  snow::RunRecord record;
  std::string error;
  if (!snow::readRunRecord(text, record, error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  std::string written = snow::writeRunRecord(record);
  snow::RunRecord again;
  if (!snow::readRunRecord(written, again, error)) std::abort();
  if (snow::writeRunRecord(again) != written) std::abort();
  return 0;
}
