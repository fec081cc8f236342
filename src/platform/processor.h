// What the processor the program runs on can do, for the steps that have a
// faster form on newer processors.
#pragma once

namespace platform {

// Whether the processor and the host let the program use AVX2.
[[nodiscard]] bool processor_has_avx2();

// Whether the processor and the host let the program use AVX-512 with its
// byte operations (AVX512BW).
[[nodiscard]] bool processor_has_avx512bw();

}  // namespace platform
