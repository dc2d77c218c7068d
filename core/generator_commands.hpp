#pragma once
// The Calculate and Clear commands, independent of any window: they read the
// five parameter texts and write the three result texts through GeneratorView.
#include <string>

namespace korvalt {

enum class InputBox { M, S, N, B0, F };       // n, S, N, B0, f
enum class OutputBox { Ed, E0, Ready };

// Texts as UTF-8.
class GeneratorView {
 public:
  virtual ~GeneratorView() = default;
  virtual std::string InputText(InputBox box) const = 0;
  virtual void SetOutputText(OutputBox box, const std::string& text) = 0;
};

inline constexpr const char* kReadyText = "Готов ...";
inline constexpr const char* kNonPositiveText = "Введите положительные параметры";

// Initial texts of the parameter boxes.
inline constexpr const char* kInitialM = "6";
inline constexpr const char* kInitialS = "0.0003";
inline constexpr const char* kInitialN = "500";
inline constexpr const char* kInitialB0 = "0.25";
inline constexpr const char* kInitialF = "1";

// Calculate: parses n, S, N, B0, f in that order (a box after a bad one is not
// read), then writes Ed, E0 and the status, or empties the results and writes
// kNonPositiveText. EConvertError and EOverflow pass out with no text written.
void RunCalculate(GeneratorView& view);

// Clear: status to kReadyText, then Ed and E0 empty.
void RunClear(GeneratorView& view);

}  // namespace korvalt
