# SPDX-License-Identifier: MIT
# KORVALT_SANITIZE builds everything with AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer (LSan comes with ASan).
if(KORVALT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
