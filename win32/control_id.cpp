// SPDX-License-Identifier: MIT
#include "win32/control_id.hpp"

namespace korvalt::win32 {

namespace {
constexpr int kFirstControlId = 100;
}  // namespace

int IdOf(Control c) { return kFirstControlId + static_cast<int>(c); }

bool ControlOfId(int id, Control& c) {
  // The range is checked before the cast; on false, c is left unchanged.
  if (id < kFirstControlId || id >= kFirstControlId + static_cast<int>(kControlCount)) return false;
  c = static_cast<Control>(id - kFirstControlId);
  return true;
}

}  // namespace korvalt::win32
