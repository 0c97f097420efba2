// A libFuzzer entry for one kind of input, chosen when it is built (RPG_FUZZ_INPUT).

#ifdef RPG_FUZZ_INPUT  // an empty file in the ordinary test, which has its own main

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"
#include "fuzz/Readers.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](std::string_view) {});  // refusals are logged, and would drown the fuzzer's own output
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::read(fuzz::Input::RPG_FUZZ_INPUT, {reinterpret_cast<const char*>(data), size});
    return 0;
}

#endif
