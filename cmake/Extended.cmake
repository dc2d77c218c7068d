# Every number in Korvalt is an x87 80-bit extended value, and the parsing,
# formatting and fault checks drive the x87 unit directly. Refuse to build
# where long double is anything else (AArch64's 128-bit, MSVC's 64-bit, ...),
# on 32-bit x86 (the conversions need unsigned __int128, which only 64-bit
# targets have), and under -ffast-math or -Ofast, which let the compiler
# reorder the products and change the result's bits. 64-bit MinGW passes:
# its long double is the x87 type too.
include(CheckCXXSourceCompiles)

# The checks compile with the flags of the build type in use (try_compile
# takes Debug's otherwise), so -Ofast in CMAKE_CXX_FLAGS_RELEASE is seen too.
# They only compile, never link: a -m32 build is told why it cannot work even
# where no 32-bit libraries are installed.
function(korvalt_require_source variable message source)
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  if(CMAKE_BUILD_TYPE)
    set(CMAKE_TRY_COMPILE_CONFIGURATION ${CMAKE_BUILD_TYPE})
  endif()
  check_cxx_source_compiles("${source}" ${variable})
  if(NOT ${variable})
    message(FATAL_ERROR "${message}")
  endif()
endfunction()

korvalt_require_source(KORVALT_HAVE_X87_LONG_DOUBLE
  "Korvalt needs long double to be the x87 80-bit extended type \
(std::numeric_limits<long double>::digits == 64) on an x86 processor; \
this compiler and target do not provide it." [=[
#include <limits>
static_assert(std::numeric_limits<long double>::digits == 64, "");
static_assert(std::numeric_limits<long double>::max_exponent == 16384, "");
#if !defined(__x86_64__) && !defined(__i386__)
#error "not x86"
#endif
int main() { return 0; }
]=])

korvalt_require_source(KORVALT_HAVE_X86_64
  "Korvalt builds for 64-bit x86 (x86_64) only: its number conversions use \
unsigned __int128, which 32-bit x86 compilers do not have. Build with a \
64-bit compiler (not -m32, not an i686 toolchain)." [=[
#if !defined(__x86_64__) || !defined(__SIZEOF_INT128__)
#error "not x86_64"
#endif
unsigned __int128 wide = 1;
int main() { return static_cast<int>(wide - 1); }
]=])

# The flags may change between two configure runs: check them every time.
unset(KORVALT_HAVE_STRICT_FLOATING_POINT CACHE)
korvalt_require_source(KORVALT_HAVE_STRICT_FLOATING_POINT
  "Korvalt must not be built with -ffast-math or -Ofast: they let the compiler \
reorder the floating-point products and change the results' bits. Remove them \
from CMAKE_CXX_FLAGS (and the CMAKE_CXX_FLAGS_<CONFIG> in use)." [=[
#ifdef __FAST_MATH__
#error "fast math"
#endif
int main() { return 0; }
]=])
