// One libFuzzer harness; HALVEX_FUZZ_TARGET names the entry point it drives
// (see fuzz_targets.h). Built only with the fuzz configuration (clang,
// -DHALVEX_FUZZ=ON; make fuzz).

#include <QApplication>
#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "fuzz_targets.h"

namespace {

halvex::fuzz::FuzzTarget::Run* target = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  // Charts are widgets: they need an application, never a screen.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "halvex_fuzz";
  static char* argv[] = {name, nullptr};
  static QApplication application(argc, argv);
  for (const halvex::fuzz::FuzzTarget& t : halvex::fuzz::FuzzTargets()) {
    if (std::strcmp(t.name, HALVEX_FUZZ_TARGET) == 0) target = t.run;
  }
  if (target == nullptr) {
    std::fprintf(stderr, "no fuzz target named %s\n", HALVEX_FUZZ_TARGET);
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exception escaping here is a finding: libFuzzer stops on it.
  target(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
