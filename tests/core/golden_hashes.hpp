// SPDX-License-Identifier: MIT
#pragma once
// The golden results' chunk hashes, made on x86-64 from the x87 reference by
// KORVALT_GOLDEN_PRINT=1 (tests/core/golden_test.cpp).
#include <cstddef>
#include <cstdint>

namespace korvalt {

// Expected hashes for the golden test, which hashes its own result lines in runs of 10,000 cases
// and compares each run with the entry at the same index. A static_assert there ties this count to
// the case totals, (500000 + 300000 + 200000) / 10000 = 100, so a change to that quotient does not
// compile until the count follows.
inline constexpr std::size_t kGoldenChunkCount = 100;
// Entry i covers cases i * 10000 to i * 10000 + 9999 in generation order: 0 to 49 are parses, 50
// to 79 formats, 80 to 99 Calculate runs. The hash restarts with each chunk, so one wrong result
// changes one entry. An added or dropped random draw shifts the later cases too, because all three
// groups share one generator. Too few values here would still compile, leaving zeros at the end.
inline constexpr std::uint64_t kGoldenChunkHashes[kGoldenChunkCount] = {
    0x64b4d35b8747b1eeu, 0xa168d0318ff467d8u, 0x13816d9ee1ea25f6u, 0xc9d3baea6dfed0ebu,
    0xe4a00ccb31e5f796u, 0xffa603067545a47fu, 0xf99c57cf470e9ba8u, 0x2c7fad3fbcc4e2feu,
    0xf825540b1d154a3au, 0x3ad6f64cd74cbb97u, 0x0cac837ad608ab65u, 0xb2415b2d987a11b1u,
    0x93b4d46b63a536fau, 0x4670575f29740cafu, 0x43206de3f622c6aau, 0x21080d50ee407857u,
    0xa6da0e19ccb971deu, 0x899cad03d537707cu, 0x40ed80aabd8d8fe9u, 0x1daef9400fefa447u,
    0x971dd109a4fc2708u, 0xfecb7c3473322db2u, 0x539a4a4cf8f87cb0u, 0x1f7b23421d749139u,
    0xd01e919ead2b8ad5u, 0x495c926ba8e17c8bu, 0x812cd9fb1515af26u, 0xefdb4ebeb10a63feu,
    0x5d48a4920964bba2u, 0x39d1c904ea9f8ea7u, 0x6b979665891e0346u, 0xdbb09eda78945322u,
    0x1356c244bcd0e077u, 0x606b30eddcc40450u, 0x467c275a82f3feffu, 0x4eb0472214091bc1u,
    0xab7c8e16430b2866u, 0x1c35853bae654bddu, 0x5b0ae908afcadc90u, 0xaa9164bd1f087cb6u,
    0xffa72b8ce3660424u, 0x91048350d8993c06u, 0x6305527c9fe99626u, 0x6c8a5856ca8a8ba3u,
    0x50ac0ce837c7a1fdu, 0x0dab0cdc1190cc6du, 0x8666b84aecf60e7eu, 0x0879f7be6816bf43u,
    0x910b72be426747f5u, 0x9a688714fade41c7u, 0x21ac50b59377de69u, 0x5a49cae32c28eeb1u,
    0xc94390d08e33c4d9u, 0xbc07de0a1b65f981u, 0x33e28d9b999b004cu, 0x806cf1a44f1bdcf9u,
    0x5f95df582ce026c5u, 0x9c987c078f465fb0u, 0xcd800c91acc365dfu, 0x60d1636803df6d6au,
    0x9f62753e1222a750u, 0x8e1d953dd4a0f9bdu, 0x2d76cc0e4c8d2e4eu, 0xb4e0b98db843927au,
    0xbc4e0ea1b5162548u, 0x21c3144ea9b051e6u, 0x574ac964dce6dfc3u, 0xcecf004b825910edu,
    0x93d423a0f424ab53u, 0xbde3f9cf0231e6b8u, 0x0c6bc2ab4bf40325u, 0x4f124dfde6c382e3u,
    0xcaac06e02af2669fu, 0xe090b568728ed820u, 0x47d446f869723ef4u, 0x292f5165461a36e8u,
    0x9708e37a2cb98a61u, 0xb2abe8be2493f90eu, 0x75ab4f9b45950258u, 0x5e7b2a27177200e2u,
    0x1fcc97a21ed3b8afu, 0x99371218611c0ebdu, 0x28cf1c4c5f51e06cu, 0xb0d6cbd74baea6cbu,
    0xca3820769fa46e80u, 0xead7b5e67763aca4u, 0x540701c938b0981du, 0xbb5c7031e3c01d03u,
    0x46dd89f6810328a6u, 0x553584617dc78e5du, 0x5ef1c43f9cdf8a9cu, 0x5fac0e371104ecd4u,
    0x9f76f2584d402b19u, 0xa6612919458f52aeu, 0x48fc9e95d65ac51fu, 0xffb30991161277d6u,
    0x35dae2c86691cdb4u, 0x5de407c785d6d2d0u, 0x710cfced3b5e4768u, 0x6721039add3d4920u,
};

}  // namespace korvalt
