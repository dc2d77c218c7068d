# -DKORVALT_SANITIZE=ON builds everything with AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer (LSan comes with ASan).
option(KORVALT_SANITIZE "Build with ASan, UBSan and LSan" OFF)
if(KORVALT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
