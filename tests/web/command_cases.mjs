// SPDX-License-Identifier: MIT
// Random Calculate cases for comparing two builds of the core: each is the
// decimal separator and five parameter texts. Most texts are numbers of up
// to 25 significant digits with any exponent the extended range holds, so
// that parsing, the products and the formatting are all reached; some are
// signed, blank-padded, written with the other separator, out of range or
// not numbers at all. The same seed gives the same cases.

const special = ["", " ", "0", "-0", "+1", "1e-4950", "1e4932", "1.189731495357231765e4932",
  "inf", "nan", "0x10", "1e", "e5", ".", "1..2", "1 2", "\u00a01", "١", "1\u0000"];

export function randomCases(count, seed) {
  let state = BigInt(seed) | 1n;
  // xorshift64*: a uniform integer in [0, n).
  const next = (n) => {
    state ^= state >> 12n;
    state ^= (state << 25n) & 0xffffffffffffffffn;
    state ^= state >> 27n;
    const out = (state * 0x2545f4914f6cdd1dn) & 0xffffffffffffffffn;
    return Number((out >> 11n) % BigInt(n));
  };
  const digits = (n) => Array.from({ length: n }, () => String(next(10))).join("");

  function number(separator) {
    const whole = digits(1 + next(12));
    const fraction = next(2) ? separator + digits(next(14)) : "";
    let text = whole + fraction;
    const exponentRange = [3, 30, 300, 5000][next(4)];
    if (next(3) === 0) text += (next(2) ? "e" : "E") + (next(2) ? "-" : "") + next(exponentRange);
    if (next(20) === 0) text = (next(2) ? "-" : "+") + text;
    if (next(20) === 0) text = " ".repeat(next(3)) + text + " ".repeat(next(3));
    return text;
  }

  const cases = [];
  for (let i = 0; i < count; ++i) {
    const separator = next(4) === 0 ? "," : ".";
    const texts = Array.from({ length: 5 }, () => {
      const kind = next(40);
      if (kind === 0) return special[next(special.length)];
      if (kind === 1) return number(separator === "." ? "," : ".");
      return number(separator);
    });
    cases.push([separator, ...texts]);
  }
  return cases;
}
