# Every number in Korvalt is an x87 80-bit extended value, and the parsing,
# formatting and fault checks drive the x87 unit directly. Refuse to build
# where long double is anything else (AArch64's 128-bit, MSVC's 64-bit, ...).
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([=[
#include <limits>
static_assert(std::numeric_limits<long double>::digits == 64, "");
static_assert(std::numeric_limits<long double>::max_exponent == 16384, "");
#if !defined(__x86_64__) && !defined(__i386__)
#error "not x86"
#endif
int main() { return 0; }
]=] KORVALT_HAVE_X87_LONG_DOUBLE)
if(NOT KORVALT_HAVE_X87_LONG_DOUBLE)
  message(FATAL_ERROR
    "Korvalt needs long double to be the x87 80-bit extended type "
    "(std::numeric_limits<long double>::digits == 64) on an x86 processor; "
    "this compiler and target do not provide it.")
endif()
