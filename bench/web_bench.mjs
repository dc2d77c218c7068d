// SPDX-License-Identifier: MIT
// Speed and size of the web page, in headless Chromium (Debian's
// /usr/bin/chromium) and under node, all in one run. Not a test: run it
// through bench/web.sh.
//
// 1. Start-up, RUNS times each, interleaved in a random order of each round
//    with the page's markup without its script (the same 23 controls) and a
//    plain page of one <input>: navigation start to the first contentful
//    paint (the controls are in the page's markup, so that paint has them
//    all), when the core is ready against that paint, and the first frame
//    after it, with the focus on Calculate; the times from a trace of each
//    load, frames drawn when ready (see frameArgs). KORVALT_PAGE_BEFORE may
//    name another build of the page (an earlier commit's), loaded in the same
//    rounds, so that a change is measured against it under the same load.
// 2. The page's size.
// 3. Calculate: the same random cases in the native core and in the
//    WebAssembly core under node (korvalt_command_replay), and the page's own
//    Calculate (its boxes read and written) in Chromium against the native
//    core on the page's initial texts, and against a plain script that
//    computes in doubles and writes the same three boxes (RUNS rounds, the
//    two in turn, medians).
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { spawnSync } from "node:child_process";
import { createRequire } from "node:module";
import { randomCases } from "../tests/web/command_cases.mjs";

const require = createRequire(path.resolve("tests/web/package.json"));
const { chromium } = require("playwright-core");

const page = path.resolve(process.env.KORVALT_PAGE);
const before = process.env.KORVALT_PAGE_BEFORE ? path.resolve(process.env.KORVALT_PAGE_BEFORE) : null;
const native = process.env.KORVALT_NATIVE_REPLAY;
const wasm = process.env.KORVALT_WASM_REPLAY;
const runs = Number(process.env.RUNS || 15);
const work = fs.mkdtempSync(path.join(os.tmpdir(), "korvalt-bench-"));

// The median of the numbers of xs; a load whose trace lacks a time gives
// NaN there and is left out, so that the sort stays an order.
const median = (xs) => {
  const known = xs.filter(Number.isFinite).sort((a, b) => a - b);
  return known[Math.floor(known.length / 2)];
};
const best = (xs) => Math.min(...xs.filter(Number.isFinite));
const ms = (x) => x.toFixed(1) + " ms";

// One load in a fresh context, timed from a trace of the renderer (the
// "loading" and "blink.user_timing" categories): navigation start, the first
// contentful paint and the page's korvalt-ready mark, in microseconds. The
// paint entry that the page itself can read is rounded to 4 ms steps; the
// trace's is not. The first frame after ready (when the page can be seen
// with the focus on Calculate) comes from the page's own clock.
async function startup(browser, file, readySelector) {
  const context = await browser.newContext();
  const tab = await context.newPage();
  const cdp = await context.newCDPSession(tab);
  const events = [];
  cdp.on("Tracing.dataCollected", ({ value }) => events.push(...value));
  await cdp.send("Tracing.start", {
    traceConfig: { includedCategories: ["loading", "blink.user_timing"] },
    transferMode: "ReportEvents",
  });
  await tab.goto("file://" + file);
  if (readySelector) await tab.waitForSelector(readySelector);
  const frame = await tab.evaluate(
    () =>
      new Promise((resolve) => {
        new PerformanceObserver((list, observer) => {
          const paint = list.getEntriesByName("first-contentful-paint")[0];
          if (!paint) return;
          observer.disconnect();
          // The trace goes on until the font is in and two more frames are
          // drawn, so that the first frame with the text is in it too (the
          // page without its script draws its text only after the font).
          requestAnimationFrame((t) =>
            document.fonts.ready.then(() =>
              requestAnimationFrame(() =>
                requestAnimationFrame(() => resolve({ paint: paint.startTime, ready: t }))
              )
            )
          );
        }).observe({ type: "paint", buffered: true });
      })
  );
  const complete = new Promise((resolve) => cdp.once("Tracing.tracingComplete", resolve));
  await cdp.send("Tracing.end");
  await complete;
  await context.close();
  const url = "file://" + file;
  const start = events.find((e) => e.name === "navigationStart" && e.args?.data?.documentLoaderURL === url);
  const id = start?.args.data.navigationId;
  const at = (name) => {
    const e = events.find((e) => e.name === name && e.args?.data?.navigationId === id);
    return e ? (e.ts - start.ts) / 1000 : NaN;
  };
  const times = { paint: at("firstContentfulPaint"), text: at("largestContentfulPaint::Candidate"),
                  readyMark: at("korvalt-ready"),
                  apiPaint: frame.paint, ready: readySelector ? frame.ready : NaN };
  if (!(times.paint > 0)) throw new Error("no first contentful paint in the trace of " + file);
  return times;
}

function replayTime(program, file, repeat) {
  const args = program.endsWith(".js") ? [process.execPath, [program, file, String(repeat)]] : [program, [file, String(repeat)]];
  const run = spawnSync(args[0], args[1], { encoding: "utf8", stdio: ["ignore", "ignore", "pipe"] });
  return Number(/ns_per_calculate ([0-9.]+)/.exec(run.stderr)?.[1]);
}

// Frames are drawn as soon as they are ready, not at the next of the
// display's 60 Hz ticks: with the ticks each first paint waits for one, at a
// moment random to the page, which spreads the times over 17 ms steps (the
// medians then jump by whole steps from run to run). KORVALT_BENCH_VSYNC=1
// keeps the ticks.
const frameArgs = process.env.KORVALT_BENCH_VSYNC === "1" ? [] : ["--disable-gpu-vsync", "--disable-frame-rate-limit"];
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  args: [...(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : []), ...frameArgs],
});
try {
  // The peers: a plain page of one <input>; the page's own markup, style and
  // font with no script (the same 23 controls); and that page with a plain
  // script that computes the formula in doubles and makes the same three box
  // writes per Calculate.
  const plain = path.join(work, "plain.html");
  fs.writeFileSync(plain, '<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>plain</title></head><body><label>n <input value="6"></label></body></html>\n');
  const markup = fs.readFileSync(page, "utf8")
    .replace(/<script\b[^>]*>[\s\S]*?<\/script>/g, "")
    .replace(/<template id="coreBinary">[\s\S]*?<\/template>/, "")  // the script's WebAssembly
    .replace('<html lang="ru">', '<html lang="ru" class="scripted">');  // no fallback box
  const controls = path.join(work, "controls.html");
  fs.writeFileSync(controls, markup);
  const plainJs = path.join(work, "plain-js.html");
  fs.writeFileSync(plainJs, markup.replace("</body>", `<script>
    const box = (id) => document.getElementById(id);
    function calculate() {
      const [n, S, N, B0, f] = ["eM", "eS", "eN", "eB0", "ef"].map((id) => Number(box(id).value));
      const ed = Math.SQRT2 * f * n * n * N * B0 * S;
      box("eEd").value = ed.toPrecision(4);
      box("eE0").value = (Math.SQRT2 * ed).toPrecision(4);
      box("eReady").value = "Готов ...";
    }
    box("bProcess").addEventListener("click", calculate);
    </script></body>`));
  await startup(browser, page, "html[data-ready=true]");  // warm-up, not counted
  await startup(browser, plain);
  await startup(browser, controls);
  if (before) await startup(browser, before, "html[data-ready=true]");
  const k = [], p = [], c = [], b = [];
  for (let i = 0; i < runs; ++i) {
    // Each round in its own order, so that no peer always comes first.
    const round = [[k, page, "html[data-ready=true]"], [p, plain], [c, controls]];
    if (before) round.push([b, before, "html[data-ready=true]"]);
    for (let j = round.length - 1; j > 0; --j) {
      const r = Math.floor(Math.random() * (j + 1));
      [round[j], round[r]] = [round[r], round[j]];
    }
    for (const [into, file, ready] of round) into.push(await startup(browser, file, ready));
  }
  const paints = (xs) => xs.map((x) => x.paint);
  const line = (name, xs) => `${name.padEnd(38)}${ms(median(paints(xs)))}, ${ms(best(paints(xs)))}` +
    `   (the page's own paint entry, 4 ms steps: ${ms(median(xs.map((x) => x.apiPaint)))})`;
  console.log(`start-up, ${runs} runs each, interleaved; first contentful paint from a trace (median, best), ` +
    (frameArgs.length ? "frames drawn when ready:" : "frames at the display's ticks:"));
  console.log(line("  korvalt.html", k));
  console.log(line("  the same controls, no script", c));
  // The two loaded in one round share the machine's load of that moment.
  const paired = median(k.map((x, i) => x.paint / c[i].paint));
  console.log(`  ratio of the medians ${(median(paints(k)) / median(paints(c))).toFixed(3)} (goal 1.15); ` +
    `median of the ratios in each round ${paired.toFixed(3)}`);
  console.log(line("  plain page of one <input>", p));
  // The first contentful paint of the page without its script is often that
  // of its Exit glyph (an SVG image) and the boxes' frames while its text
  // still waits for the font, unseen; the page's first contentful paint has
  // all its text. The first frame with the text is the first candidate for
  // the largest contentful paint.
  const texts = (xs) => xs.map((x) => x.text);
  console.log(`  the first frame with the text: korvalt.html ${ms(median(texts(k)))}, ` +
    `the same controls without a script ${ms(median(texts(c)))}, ratio ${(median(texts(k)) / median(texts(c))).toFixed(3)}; ` +
    `median of the ratios in each round ${median(k.map((x, i) => x.text / c[i].text)).toFixed(3)}`);
  console.log(`  korvalt.html core ready, less paint   ${ms(median(k.map((x) => x.readyMark - x.paint)))}, ` +
    `latest ${ms(Math.max(...k.map((x) => x.readyMark - x.paint)))} (goal: below 0)`);
  if (before) {
    // The other build against the same peer and against this one, each in
    // the medians and in each round's own ratio.
    console.log(line("  KORVALT_PAGE_BEFORE", b));
    console.log(`  its ratio to the controls without a script ${(median(paints(b)) / median(paints(c))).toFixed(3)} ` +
      `(each round ${median(b.map((x, i) => x.paint / c[i].paint)).toFixed(3)}); ` +
      `korvalt.html / it ${(median(paints(k)) / median(paints(b))).toFixed(3)} ` +
      `(each round ${median(k.map((x, i) => x.paint / b[i].paint)).toFixed(3)}); its first text frame ${ms(median(texts(b)))}, ` +
      `core ready less paint ${ms(median(b.map((x) => x.readyMark - x.paint)))}`);
  }
  console.log(`  korvalt.html ready, next frame        ${ms(median(k.map((x) => x.ready)))}, ${ms(best(k.map((x) => x.ready)))}`);

  const size = fs.statSync(page).size;
  console.log(`size: ${size} bytes (${(size / 1024).toFixed(1)} KiB; goal 300 KB)`);

  // The same cases for both builds of the core.
  const cases = path.join(work, "cases.txt");
  fs.writeFileSync(cases, randomCases(2000, 7).map((c) => c.join("\t")).join("\n") + "\n");
  const nativeNs = replayTime(native, cases, 50);
  const wasmNs = replayTime(wasm, cases, 50);
  console.log("Calculate, 2000 random cases x 50:");
  console.log(`  native x86-64         ${nativeNs.toFixed(0)} ns`);
  console.log(`  WebAssembly (node 20) ${wasmNs.toFixed(0)} ns   ratio ${(wasmNs / nativeNs).toFixed(2)} (goal 3)`);

  const initial = path.join(work, "initial.txt");
  fs.writeFileSync(initial, ".\t6\t0.0003\t500\t0.25\t1\n");
  const nativeInitial = replayTime(native, initial, 100000);
  const wasmInitial = replayTime(wasm, initial, 100000);
  const context = await browser.newContext({ locale: "en-US" });
  const tab = await context.newPage();
  await tab.goto("file://" + page);
  await tab.waitForSelector("html[data-ready=true]");
  const timeCalculate = () => {
    const n = 20000;
    for (let i = 0; i < 1000; ++i) _korvalt_calculate();  // warm-up
    const start = performance.now();
    for (let i = 0; i < n; ++i) _korvalt_calculate();
    return ((performance.now() - start) * 1e6) / n;
  };
  const jsContext = await browser.newContext({ locale: "en-US" });
  const jsTab = await jsContext.newPage();
  await jsTab.goto("file://" + plainJs);
  // RUNS rounds, the page and the plain script in turn; the medians.
  const pageRuns = [], plainJsRuns = [];
  for (let i = 0; i < runs; ++i) {
    pageRuns.push(await tab.evaluate(timeCalculate));
    plainJsRuns.push(await jsTab.evaluate(`(() => {
      const _korvalt_calculate = calculate;
      return (${timeCalculate.toString()})();
    })()`));
  }
  const pageNs = median(pageRuns), plainJsNs = median(plainJsRuns);
  await jsContext.close();
  // The core alone: the boxes replaced by plain texts for the run.
  const coreNs = await tab.evaluate(`(() => {
    const texts = Object.fromEntries(["eM", "eS", "eN", "eB0", "ef"].map((n) => [n, document.getElementById(n).value]));
    const taken = Object.values(texts);
    KorvaltPage.copyTakenTexts = (at, room, lengths) => {
      taken.forEach((t, k) => {
        for (let i = 0; i < t.length; ++i) HEAPU8[at++] = t.charCodeAt(i);
        HEAPU32[(lengths >> 2) + k] = t.length;
      });
    };
    KorvaltPage.takeBoxTexts = (names, namesLength, at, capacity, lengths) => {
      const room = taken.reduce((room, t) => room + 3 * t.length, 0);
      if (room <= capacity) KorvaltPage.copyTakenTexts(at, room, lengths);
      return room;
    };
    KorvaltPage.setBoxes = () => {};
    return (${timeCalculate.toString()})();
  })()`);
  await context.close();
  console.log(`Calculate on the page's initial texts (in the page, medians of ${runs} rounds in turn):`);
  console.log(`  native x86-64 (no window)           ${nativeInitial.toFixed(0)} ns`);
  console.log(`  WebAssembly under node (no window)  ${wasmInitial.toFixed(0)} ns   ratio ${(wasmInitial / nativeInitial).toFixed(2)}`);
  console.log(`  WebAssembly, texts from the script  ${coreNs.toFixed(0)} ns   ratio ${(coreNs / nativeInitial).toFixed(2)} (goal 3)`);
  console.log(`  the page's Calculate, its boxes too ${pageNs.toFixed(0)} ns   ratio ${(pageNs / nativeInitial).toFixed(2)}`);
  console.log(`  plain JavaScript, the same writes   ${plainJsNs.toFixed(0)} ns   page / plain ${(pageNs / plainJsNs).toFixed(3)} (goal 1.1)`);
} finally {
  await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
}
