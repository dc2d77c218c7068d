// SPDX-License-Identifier: MIT
#pragma once
// The Calculate and Clear commands, independent of any window: they read the
// parameter texts and write the three result texts through GeneratorView.
#include "core/generator_parameters.hpp"
#include "core/generator_texts.hpp"
#include "core/generator_view.hpp"

namespace korvalt {

// The significant digits of both results.
inline constexpr int kResultDigits = 4;

// Calculate: parses the parameters in the order of kParameters (a box after a
// bad one is not read), then writes Ed, E0 and the status, or empties the
// results and writes kNonPositiveText. EConvertError and EOverflow pass out
// with no text written.
void RunCalculate(GeneratorView& view);

// Clear: status to kReadyText, then Ed and E0 empty.
void RunClear(GeneratorView& view);

}  // namespace korvalt
