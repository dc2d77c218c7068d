// SPDX-License-Identifier: MIT
#include "tests/oracle/exact_decimal.hpp"

#include <gmp.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

namespace korvalt::oracle {
namespace {

// Working precision of the scaled values: far more than the 64 bits of the
// inputs, so a rounding decision it cannot make is rare and goes to the exact
// integer path.
constexpr mpfr_prec_t kWorkBits = 320;

class Real {
 public:
  explicit Real(mpfr_prec_t bits) { mpfr_init2(v_, bits); }
  ~Real() { mpfr_clear(v_); }
  Real(const Real&) = delete;
  Real& operator=(const Real&) = delete;
  mpfr_ptr get() { return v_; }
  operator mpfr_ptr() { return v_; }

 private:
  mpfr_t v_;
};

class Integer {
 public:
  Integer() { mpz_init(v_); }
  ~Integer() { mpz_clear(v_); }
  Integer(const Integer&) = delete;
  Integer& operator=(const Integer&) = delete;
  operator mpz_ptr() { return v_; }

 private:
  mpz_t v_;
};

// 10^j at kWorkBits, |j| below 6000, made once each.
mpfr_ptr PowerOfTen(int j) {
  static std::vector<std::unique_ptr<Real>> cache(12001);
  auto& slot = cache.at(static_cast<std::size_t>(j + 6000));
  if (!slot) {
    slot = std::make_unique<Real>(kWorkBits);
    if (j >= 0) {
      mpfr_ui_pow_ui(*slot, 10, static_cast<unsigned long>(j), MPFR_RNDN);
    } else {
      Real ten(kWorkBits);
      mpfr_ui_pow_ui(ten, 10, static_cast<unsigned long>(-j), MPFR_RNDN);
      mpfr_ui_div(*slot, 1, ten, MPFR_RNDN);
    }
  }
  return slot->get();
}

std::uint64_t ToU64(mpfr_ptr whole) { return mpfr_get_ui(whole, MPFR_RNDN); }
static_assert(sizeof(unsigned long) == 8);

constexpr std::uint64_t kTen17 = 100000000000000000ULL;
constexpr std::uint64_t kTen18 = 1000000000000000000ULL;

// x * 10^j rounded to a whole number, ties to even, exactly: x = z * 2^k, so
// the scaled value is the fraction A / B of two integers.
std::uint64_t ExactRoundedScaled(mpfr_ptr x, int j) {
  Integer z, a, b, q, r, twice;
  const mpfr_exp_t k = mpfr_get_z_2exp(z, x);
  mpz_set(a, z);
  mpz_set_ui(b, 1);
  if (k >= 0)
    mpz_mul_2exp(a, a, static_cast<mp_bitcnt_t>(k));
  else
    mpz_mul_2exp(b, b, static_cast<mp_bitcnt_t>(-k));
  Integer power;
  mpz_ui_pow_ui(power, 10, static_cast<unsigned long>(j >= 0 ? j : -j));
  if (j >= 0)
    mpz_mul(a, a, power);
  else
    mpz_mul(b, b, power);
  mpz_fdiv_qr(q, r, a, b);
  mpz_mul_2exp(twice, r, 1);
  const int side = mpz_cmp(twice, b);
  if (side > 0 || (side == 0 && mpz_odd_p(static_cast<mpz_ptr>(q)))) mpz_add_ui(q, q, 1);
  return mpz_get_ui(q);
}

// Roundings in forming 10^a from 10^(a mod 8) and the table entries.
int PowerRoundings(int a) {
  if (a <= 27) return 0;
  int n = 0;
  for (int k = 0, bits = a / 8; bits != 0; ++k, bits >>= 1) {
    if (bits & 1) n += k >= 2 ? 2 : 1;  // the product, and the entry's own rounding
  }
  return n;
}

}  // namespace

int ProductRoundings(int j) {
  if (j > 4096) return 2 + 1 + PowerRoundings(j - 4096);
  return 1 + PowerRoundings(j < 0 ? -j : j);
}

long double NearestExtended(const std::string& digits, int exponent, bool negative) {
  Integer m;
  if (digits.empty() || mpz_set_str(m, digits.c_str(), 10) != 0 ||
      mpz_sgn(static_cast<mpz_ptr>(m)) == 0) {
    return negative ? -0.0L : 0.0L;
  }
  const mpfr_prec_t bits = std::max<mpfr_prec_t>(
      kWorkBits, 4 * static_cast<mpfr_prec_t>(digits.size() + std::abs(exponent)) + 8);
  Real exact(bits), power(bits), nearest(64);
  if (mpfr_set_z(exact, m, MPFR_RNDN) != 0 ||
      mpfr_ui_pow_ui(power, 10, static_cast<unsigned long>(std::abs(exponent)), MPFR_RNDN) != 0) {
    throw std::logic_error("oracle: decimal operands are not exact");
  }
  // One correctly rounded operation from exact operands to 64 bits.
  if (exponent >= 0)
    mpfr_mul(nearest, exact, power, MPFR_RNDN);
  else
    mpfr_div(nearest, exact, power, MPFR_RNDN);
  if (negative) mpfr_neg(nearest, nearest, MPFR_RNDN);
  return mpfr_get_ld(nearest, MPFR_RNDN);  // exact: 64 bits fit
}

EighteenDigits ExactEighteenDigits(long double v) {
  Real x(64);
  mpfr_set_ld(x, std::fabs(v), MPFR_RNDN);
  // 2^b <= |v| < 2^(b+1) puts E near b log10(2) + 1.
  const long b = static_cast<long>(mpfr_get_exp(x)) - 1;
  int e = static_cast<int>(std::floor(static_cast<double>(b) * 0.30102999566398119521)) + 1;

  Real scaled(kWorkBits), whole(kWorkBits), offset(kWorkBits), band(kWorkBits);
  for (int pass = 0;; ++pass) {
    if (pass > 4) throw std::logic_error("oracle: no decimal exponent found");
    const int j = 18 - e;
    if (j >= 0)
      mpfr_mul(scaled, x, PowerOfTen(j), MPFR_RNDN);
    else
      mpfr_div(scaled, x, PowerOfTen(-j), MPFR_RNDN);
    // Near 10^17 and 10^18 either choice of E gives the same rounded digits
    // (the carry rule), so the working-precision comparison is enough here.
    if (mpfr_cmp_d(scaled, 1e17) < 0) {
      --e;
    } else if (mpfr_cmp_d(scaled, 1e18) >= 0) {
      ++e;
    } else {
      break;
    }
  }
  const int j = 18 - e;
  mpfr_floor(whole, scaled);
  mpfr_sub(offset, scaled, whole, MPFR_RNDN);  // exact: the fraction part
  mpfr_sub_d(offset, offset, 0.5, MPFR_RNDN);  // exact: signed distance from half-way
  const std::uint64_t below = ToU64(whole);

  std::uint64_t rounded;
  // The working value is within 2^-250 of the exact one.
  Real distance(kWorkBits);
  mpfr_abs(distance, offset, MPFR_RNDN);
  if (mpfr_cmp_ui_2exp(distance, 1, -200) > 0) {
    rounded = below + (mpfr_sgn(offset.get()) > 0 ? 1 : 0);
  } else {
    rounded = ExactRoundedScaled(x, j);
  }

  EighteenDigits out;
  mpfr_mul_ui(band, scaled, static_cast<unsigned long>(ProductRoundings(j)), MPFR_RNDN);
  mpfr_mul_2si(band, band, -64, MPFR_RNDN);
  out.nearHalfWay = mpfr_cmp(distance, band) <= 0;
  const auto normalise = [](std::uint64_t d, int ex, std::uint64_t* digits, int* exponent) {
    if (d == kTen18) {
      d = kTen17;
      ++ex;
    }
    *digits = d;
    *exponent = ex;
  };
  normalise(rounded, e, &out.digits, &out.exponent);
  if (out.nearHalfWay) {
    normalise(rounded == below ? below + 1 : below, e, &out.alternative, &out.alternativeExponent);
  }
  return out;
}

}  // namespace korvalt::oracle
