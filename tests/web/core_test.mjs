// SPDX-License-Identifier: MIT
// The core in WebAssembly under node against the native core of this
// machine: the same Calculate on the same texts must give the same texts,
// byte for byte, on a table of known results and on many random cases.
//
//   KORVALT_NATIVE_REPLAY=build-web/host/bin/korvalt_command_replay \
//   KORVALT_WASM_REPLAY=build-web/wasm/bin/korvalt_command_replay.js node --test tests/web/core_test.mjs
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { randomCases } from "./command_cases.mjs";

const native = process.env.KORVALT_NATIVE_REPLAY || "build-web/host/bin/korvalt_command_replay";
const wasm = process.env.KORVALT_WASM_REPLAY || "build-web/wasm/bin/korvalt_command_replay.js";
const cases = Number(process.env.KORVALT_WEB_CORE_CASES || 20000);

function replay(program, args, lines) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "korvalt-replay-"));
  try {
    const file = path.join(dir, "cases.txt");
    fs.writeFileSync(file, lines.map((l) => l.join("\t")).join("\n") + "\n");
    const command = program.endsWith(".js") ? [process.execPath, [program, file]] : [program, [file]];
    return execFileSync(command[0], [...command[1], ...args], { encoding: "utf8", maxBuffer: 1 << 28 })
      .split("\n")
      .slice(0, lines.length);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Known results: the separator, the five texts, and what Calculate gives.
const known = [
  [[".", "6", "0.0003", "500", "0.25", "1"], "1.909\t2.7\tГотов ..."],
  [[",", "6", "0,0003", "500", "0,25", "1"], "1,909\t2,7\tГотов ..."],
  [[".", " 6 ", "3e-4", "5E2", "0.250", "1.0"], "1.909\t2.7\tГотов ..."],
  [[".", "6", "0.0003", "500", "0.25", "0"], "\t\tВведите положительные параметры"],
  [[".", "-6", "0.0003", "500", "0.25", "1"], "\t\tВведите положительные параметры"],
  [[".", "abc", "0.0003", "500", "0.25", "1"], "EConvertError\t'abc' is not a valid floating point value."],
  [[",", "6", "0.0003", "500", "0.25", "1"], "EConvertError\t'0.0003' is not a valid floating point value."],
  [[".", "1e3000", "1", "1", "1", "1"], "EOverflow\tFloating point overflow."],
];

test("the WebAssembly core gives the known results", () => {
  const got = replay(wasm, [], known.map(([c]) => c));
  assert.deepEqual(got, known.map(([, want]) => want));
});

test("the WebAssembly core gives the native core's texts on random cases", () => {
  const lines = randomCases(cases, 20261225);
  const want = replay(native, [], lines);
  const got = replay(wasm, [], lines);
  assert.equal(got.length, lines.length);
  for (let i = 0; i < lines.length; ++i) {
    if (got[i] !== want[i]) {
      assert.fail(`case ${i} ${JSON.stringify(lines[i])}: wasm ${JSON.stringify(got[i])}, native ${JSON.stringify(want[i])}`);
    }
  }
});
