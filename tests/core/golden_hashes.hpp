#pragma once
// The golden results' chunk hashes, made on x86-64 from the x87 reference by
// KORVALT_GOLDEN_PRINT=1 (tests/core/golden_test.cpp).
#include <cstddef>
#include <cstdint>

namespace korvalt {

inline constexpr std::size_t kGoldenChunkCount = 100;
inline constexpr std::uint64_t kGoldenChunkHashes[kGoldenChunkCount] = {
    0x632cc3fc08619a54u, 0xe27a973fc5c467f5u, 0x02662435df313dc1u, 0xda313385848ad894u,
    0x845aa56ccef008e8u, 0xfc3ebda819f7330eu, 0x86b23031101a7176u, 0xb9ac9b69f8b8f1e8u,
    0x2bd72afda4a5a46cu, 0xc297886199e9c28au, 0x69726656bc10b521u, 0x3125aaf0d096c44au,
    0xd3663e3ea537afc3u, 0xfa319b0d2f309ee8u, 0xff2fc99585c45ac8u, 0xa5c92d7bf930f5d8u,
    0x1baadebf1429ed68u, 0xfb0bd7ff69a93998u, 0xde46b5fb08127cadu, 0x2e4f902a00c9e8bfu,
    0x57fa70fe2d9ad06eu, 0xa1c6991aeebbb050u, 0x4f00ec9abf96f59du, 0x8e6885fee22c4a68u,
    0xa608c89392a24978u, 0x1cb480972a62a159u, 0xbbcc3d59a40e434fu, 0x0558ff4f5340f91fu,
    0x9c3b03e1208023d5u, 0x49a72d9a6f338a25u, 0xbe5aef403382d6cfu, 0xe67340bf9c849b7du,
    0xd1ea90ccace1566au, 0xd0b464dc19eb67b5u, 0xc741d0512317eb43u, 0x240a4ad950f3aeb7u,
    0x02a41c91b0c3fd70u, 0x9d05fe114364618eu, 0xba4056b66e57ed06u, 0xa50762b388eafc05u,
    0x8dd41582bab935c6u, 0x03129dce6f5b9871u, 0x805aec4c361ac2c8u, 0x15d52cfa187054c6u,
    0x346ec2faf843a8fau, 0xd85b555144a49617u, 0x4466c1d743e3c6f8u, 0xd212eb89f3d4f3eeu,
    0x5f662a47c1081d3eu, 0x21c72a840bcdfa85u, 0xa671a46040337d6eu, 0x53625876887dad9bu,
    0xd9e8e5df6f652a29u, 0x1cec054e5c049c84u, 0xf16d488ffe6cb2e1u, 0x7108999a4780d519u,
    0xacee79193cc746cau, 0x0e94f13db2cb15fdu, 0x7e2c5b0917a400e2u, 0x181a289a5f0ee429u,
    0x93d612872be36998u, 0x34ddbfb3d85a3a9bu, 0x42f38e3a513e388eu, 0xf0a1dbe3c51f89e6u,
    0x828cbc8eddf019fdu, 0x38f17c7a97fd1b2fu, 0x991f6169f3101146u, 0xf381f09bce3d1a27u,
    0x4d92d5ca0f3bfb4cu, 0x73c15e09ea056089u, 0x1eaa51e53b9bb416u, 0xc834a4b26b2162cbu,
    0x5476c357dadbc0b5u, 0x9022521a0f945aebu, 0xca6f8025154e132fu, 0x59bf6b5f25a8e870u,
    0xf2c125c125b88adfu, 0x99a06ae2a68cd47cu, 0xc88c08b05cf36e83u, 0xd4ef78aa2682cf4du,
    0xed2003ac27babb8bu, 0x9a8c5defb1fd43e1u, 0x2e16387ebd01df2cu, 0x821b9be1680ecf60u,
    0x4045ebbf2d2994d6u, 0xf1628b67cd22f9bfu, 0x614f8786b610faf1u, 0xb1bdfe1000d2ab07u,
    0xc53ab28cf859ca0du, 0xcac9046f7e9a4bbfu, 0x8f718ce300b9fd74u, 0xc50f641a3b8dbd6fu,
    0xa579ed1ce247e86bu, 0x1fc7ca47b9549439u, 0xf27a694e9c74bdf9u, 0x26bcb4efb1f87656u,
    0xb15ef5aeba93d155u, 0x048e5479a0268af3u, 0x02f3a8a678a29a67u, 0xff1291d9ca016abau,
};

}  // namespace korvalt
