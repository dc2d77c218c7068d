// SPDX-License-Identifier: MIT
// The real page in headless Chromium (Debian's /usr/bin/chromium, driven by
// playwright-core), for what the page has of its own: the controls against
// the layout table, the selection that Tab, Shift+Tab, a click and Ctrl+A
// make, long and bad texts that a script puts into a box, pastes and drops
// as the page's events, the error box's modality, selection and Application
// Error path, a core that cannot start, the window's pixels, the one-column
// layout of a narrow screen and of large or widely spaced text, screenshots
// at 1x and 2x and the accessibility tree as the DevTools protocol reports
// it. KORVALT_PAGE_DEVICE=phone runs them on a phone's screen. What a user
// does and sees, the same in every edition, is the table of tests/cases
// (user_cases.mjs).
//
//   KORVALT_PAGE=build-web/korvalt.html KORVALT_LAYOUT=build-web/wasm/layout.json \
//   KORVALT_SCREENSHOTS=build-web/screenshots node --test tests/web/
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");

const pagePath = path.resolve(process.env.KORVALT_PAGE || "build-web/korvalt.html");
const table = JSON.parse(
  fs.readFileSync(process.env.KORVALT_LAYOUT || "build-web/wasm/layout.json", "utf8")
);
const shots = path.resolve(process.env.KORVALT_SCREENSHOTS || "build-web/screenshots");
const controlOf = Object.fromEntries(table.controls.map((c) => [c.name, c]));
const defaultButton = table.controls.find((c) => c.defaultButton).name;
const editNames = table.controls.filter((c) => c.kind === "Edit").map((c) => c.name);

let browser;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "korvalt-web-"));
const scriptErrors = [];

before(async () => {
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    args: process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [],
  });
  fs.mkdirSync(shots, { recursive: true });
});

after(async () => {
  await browser.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

// The screen the tests run on unless one names its own: a desktop's
// (1024 x 768) or, with KORVALT_PAGE_DEVICE=phone, a phone's (360 x 740,
// with touch), where the page takes its one-column layout.
const phone = process.env.KORVALT_PAGE_DEVICE === "phone";
const screen = phone ? { width: 360, height: 740 } : { width: 1024, height: 768 };
// The tests of the window's own places and pixels have no phone to run on.
const windowOnly = phone && "the window's places exist on a desktop's screen only";

// A fresh page of the file (a copy named fileName when given), ready for
// input. initScript runs in the page before its own scripts; with ready
// false the page is not waited for.
async function open({ locale = "en-US", viewport, scale = 1, fileName, initScript, ready = true,
                      javaScriptEnabled = true, touch = phone } = {}) {
  let file = pagePath;
  if (fileName) {
    file = path.join(scratch, fileName);
    fs.copyFileSync(pagePath, file);
  }
  const context = await browser.newContext({
    locale,
    viewport: viewport || screen,
    deviceScaleFactor: scale,
    hasTouch: touch,
    javaScriptEnabled,
  });
  context.setDefaultTimeout(10000);
  if (initScript) await context.addInitScript(initScript);
  const page = await context.newPage();
  page.on("pageerror", (e) => scriptErrors.push(e.message));
  await page.goto("file://" + file);
  if (ready) await page.waitForSelector("html[data-ready=true]");
  return page;
}

const values = (page) =>
  page.evaluate((names) => Object.fromEntries(names.map((n) => [n, document.getElementById(n).value])), editNames);
const focused = (page) => page.evaluate(() => document.activeElement.id);
const boxOpen = (page) => page.evaluate(() => document.getElementById("errorBox").open);
const boxCaption = (page) => page.textContent("#errorCaption");
const boxText = (page) => page.evaluate(() => document.getElementById("errorText").textContent);

// The error box's text for each case (the separator and the five texts) as
// the native core gives the page's box to show (the command replay's
// --shown), or the replay's own line where it shows no error box.
const nativeReplay = process.env.KORVALT_NATIVE_REPLAY || "build-web/host/bin/korvalt_command_replay";
function coreShown(cases) {
  const file = path.join(scratch, "shown-cases.txt");
  fs.writeFileSync(file, cases.map((c) => c.join("\t")).join("\n") + "\n");
  return execFileSync(nativeReplay, ["--shown", file], { encoding: "utf8" })
    .split("\n")
    .slice(0, cases.length)
    .map((line) => (line.startsWith("EConvertError\t") ? line.slice(line.indexOf("\t") + 1) : line));
}

// How many pixels of two PNG pictures differ (or "size" when their sizes
// do), decoded by the page's browser.
function differingPixels(page, a, b) {
  return page.evaluate(async ([a, b]) => {
    const pixels = async (data) => {
      const image = await createImageBitmap(await (await fetch("data:image/png;base64," + data)).blob());
      const canvas = new OffscreenCanvas(image.width, image.height).getContext("2d");
      canvas.drawImage(image, 0, 0);
      return canvas.getImageData(0, 0, image.width, image.height);
    };
    const [x, y] = [await pixels(a), await pixels(b)];
    if (x.width !== y.width || x.height !== y.height) return "size";
    let count = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      if (x.data[i] !== y.data[i] || x.data[i + 1] !== y.data[i + 1] || x.data[i + 2] !== y.data[i + 2])
        ++count;
    }
    return count;
  }, [a.toString("base64"), b.toString("base64")]);
}

async function setBox(page, name, text) {
  await page.evaluate(([n, t]) => (document.getElementById(n).value = t), [name, text]);
}

describe("the window", () => {
  test("every control is where the table puts it, with the table's text", { skip: windowOnly },
       async () => {
    const page = await open({ viewport: { width: 1024, height: 768 } });
    const boxes = await page.evaluate((names) => {
      const origin = document.getElementById("window").getBoundingClientRect();
      return names.map((n) => {
        const e = document.getElementById(n);
        const r = e.getBoundingClientRect();
        return { name: n, left: r.left - origin.left, top: r.top - origin.top, width: r.width,
                 height: r.height, text: e.tagName === "INPUT" ? e.value : e.textContent };
      });
    }, table.controls.map((c) => c.name));
    for (const got of boxes) {
      const want = controlOf[got.name];
      assert.equal(got.left, want.left, got.name + " left");
      assert.equal(got.top, want.top, got.name + " top");
      assert.equal(got.height, want.height, got.name + " height");
      if (want.sizedToText) assert.ok(got.width > 0 && want.left + got.width <= table.width, got.name);
      else assert.equal(got.width, want.width, got.name + " width");
      if (want.kind !== "GroupBox") assert.equal(got.text, want.text, got.name + " text");
      else assert.ok(got.text.includes(want.text), got.name + " title");
    }
    const size = await page.evaluate(() => {
      const r = document.getElementById("window").getBoundingClientRect();
      return [r.width, r.height];
    });
    assert.deepEqual(size, [table.width, table.height]);
    assert.equal(await page.title(), table.caption);
    await page.context().close();
  });

  test("screenshots at 1x and 2x show the same window at twice the pixels", { skip: windowOnly },
       async () => {
    const sizes = [];
    for (const scale of [1, 2]) {
      const page = await open({ scale, viewport: { width: 1024, height: 768 } });
      await page.click("#" + table.tabOrder[0]);
      const file = path.join(shots, `korvalt-${scale}x.png`);
      const png = await page.locator("#window").screenshot({ path: file });
      sizes.push([png.readUInt32BE(16), png.readUInt32BE(20)]);
      await page.context().close();
    }
    assert.deepEqual(sizes[0], [table.width, table.height]);
    assert.deepEqual(sizes[1], [2 * table.width, 2 * table.height]);
  });

  // The window's picture (tests/web/window.png, the page at 1x with the
  // focus on the first stop): at the table's width and wider the page draws
  // exactly these pixels.
  for (const viewport of [{ width: table.width, height: 768 }, { width: 1024, height: 768 },
                          { width: 1920, height: 1080 }]) {
    // The viewport is a screen's height: one as low as the window rasterises
    // the buttons' gradient with other rounding.
    test("at " + viewport.width + " px wide the window is its picture, pixel for pixel",
         { skip: windowOnly }, async () => {
      const page = await open({ viewport });
      const file = path.join(shots, `korvalt-${viewport.width}.png`);
      const got = await page.locator("#window").screenshot({ path: file });
      const want = fs.readFileSync(new URL("window.png", import.meta.url));
      assert.equal(await differingPixels(page, got, want), 0, "see " + file);
      await page.context().close();
    });
  }

});

// The one column of a narrow screen, top to bottom.
const columnOrder = ["Label8", "Label10", "Label9", "GroupBox1-title", "Label1", "eM", "Label2", "eS",
  "Label4", "eN", "Label3", "eB0", "Label5", "ef", "GroupBox2-title", "Label6", "eEd", "Label7", "eE0",
  "eReady", "bProcess", "bClear", "bbExit"];

// What the column must be: every control in its order, text of at least
// 16 px, boxes and buttons of at least 44 x 44 px, nothing overlapping,
// nothing wider than the screen.
async function checkColumn(page, what) {
  const got = await page.evaluate((names) => {
    const rects = names.map((n) => {
      const e = document.getElementById(n);
      const r = e.getBoundingClientRect();
      return { name: n, left: r.left, top: r.top + scrollY, right: r.right, bottom: r.bottom + scrollY,
               font: parseFloat(getComputedStyle(e).fontSize), target: e.matches("input, button") };
    });
    const glyph = document.querySelector("#bbExit svg rect").getBoundingClientRect();
    return { rects, scrollWidth: document.documentElement.scrollWidth,
             width: document.documentElement.clientWidth, glyphPixel: [glyph.width, glyph.height] };
  }, columnOrder);
  assert.deepEqual(got.glyphPixel, [1, 1], what + ": the Exit glyph is drawn at its size");
  assert.ok(got.scrollWidth <= got.width, what + ": no sideways scrolling, " + got.scrollWidth);
  const byTop = [...got.rects].sort((a, b) => a.top - b.top || a.left - b.left).map((r) => r.name);
  assert.deepEqual(byTop, columnOrder, what + ": the order of the column");
  for (const r of got.rects) {
    assert.ok(r.font >= 16, what + ": " + r.name + " text " + r.font + " px");
    assert.ok(r.left >= 0 && r.right <= got.width, what + ": " + r.name + " within the screen");
    if (r.target) {
      assert.ok(r.right - r.left >= 44 && r.bottom - r.top >= 44, what + ": " + r.name + " target " +
                (r.right - r.left) + " x " + (r.bottom - r.top));
    }
  }
  for (const a of got.rects) {
    for (const b of got.rects) {
      if (a === b) continue;
      const overlap = a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 &&
                      b.top < a.bottom - 0.5;
      assert.ok(!overlap, what + ": " + a.name + " overlaps " + b.name);
    }
  }
}

// The WCAG text spacing: line height 1.5, paragraphs 2 em apart, letters
// 0.12 em and words 0.16 em.
const textSpacing = "*{line-height:1.5!important;letter-spacing:0.12em!important;" +
  "word-spacing:0.16em!important}p{margin-bottom:2em!important}";

describe("the one-column layout", () => {
  for (const viewport of [{ width: 320, height: 640 }, { width: 360, height: 740 },
                          { width: table.width - 1, height: 700 }]) {
    test("at " + viewport.width + " px wide the controls flow into one column", async () => {
      const page = await open({ viewport, touch: true });
      await checkColumn(page, viewport.width + " px");
      await page.click("#" + defaultButton);
      assert.equal(await page.inputValue("#eEd"), "1.909");
      if (viewport.width === 360) {
        await page.screenshot({ path: path.join(shots, "korvalt-phone.png"), fullPage: true });
      }
      await page.context().close();
    });
  }

  test("on a phone the error box fits the screen and its OK is a finger's size", async () => {
    const viewport = { width: 320, height: 568 };
    const page = await open({ viewport, touch: true });
    await setBox(page, "eS", "x".repeat(3000));
    await page.click("#" + defaultButton);
    const got = await page.evaluate(() => {
      const r = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
      return { box: r("errorBox"), ok: r("errorOk"),
               font: parseFloat(getComputedStyle(document.getElementById("errorText")).fontSize) };
    });
    assert.ok(got.box.left >= 0 && got.box.right <= viewport.width, JSON.stringify(got.box));
    assert.ok(got.box.top >= 0 && got.box.bottom <= viewport.height, JSON.stringify(got.box));
    assert.ok(got.ok.width >= 44 && got.ok.height >= 44, JSON.stringify(got.ok));
    assert.ok(got.ok.bottom <= viewport.height, "OK is on the screen");
    assert.ok(got.font >= 16);
    await page.screenshot({ path: path.join(shots, "korvalt-phone-error.png") });
    await page.tap("#errorOk");
    assert.equal(await boxOpen(page), false);
    await page.context().close();
  });

  // Text larger or wider spaced than the window's places allow takes the
  // column on a wide screen too, and a zoom is left as the user set it.
  test("text with the WCAG spacing takes the column on a wide screen", async () => {
    const page = await open({ viewport: { width: 1024, height: 768 } });
    await page.addStyleTag({ content: textSpacing });
    await page.waitForFunction(() => document.documentElement.classList.contains("flow"));
    await checkColumn(page, "text spacing");
    await page.context().close();
  });

  test("the column keeps its places with the WCAG spacing on a phone", async () => {
    const page = await open({ viewport: { width: 320, height: 640 }, touch: true });
    await page.addStyleTag({ content: textSpacing });
    await checkColumn(page, "text spacing at 320 px");
    await page.context().close();
  });

  // The boxes ask for the decimal keyboard, and each language's separator
  // typed on a touch screen is read.
  const typed = [["ru-RU", "0,0003", "0,25", "1,909"], ["en-US", "0.0003", "0.25", "1.909"]];
  for (const [locale, area, induction, result] of typed) {
    test("on a phone in " + locale + " the separator typed into a box is read", async () => {
      const page = await open({ viewport: { width: 360, height: 740 }, touch: true, locale });
      for (const [box, text] of [["eS", area], ["eB0", induction]]) {
        assert.equal(await page.getAttribute("#" + box, "inputmode"), "decimal");
        await page.tap("#" + box);
        await page.keyboard.press("Control+A");
        await page.keyboard.type(text);
      }
      await page.tap("#" + defaultButton);
      assert.equal(await boxOpen(page), false);
      assert.equal(await page.inputValue("#eEd"), result);
      await page.context().close();
    });
  }

  test("at 400 % zoom the column serves, at 200 % the window", async () => {
    // A zoom of z on a screen w pixels wide leaves w / z CSS pixels.
    for (const [zoom, column] of [[4, true], [2, false]]) {
      const page = await open({ viewport: { width: Math.floor(1280 / zoom), height: Math.floor(800 / zoom) },
                                scale: zoom });
      const got = await page.evaluate(() => {
        const w = document.getElementById("window").getBoundingClientRect();
        return { width: w.width, flow: getComputedStyle(document.getElementById("window")).display };
      });
      if (column) await checkColumn(page, zoom * 100 + " %");
      else assert.equal(got.width, table.width, "the window at its own size, zoomed by the browser");
      if (zoom === 2) await page.screenshot({ path: path.join(shots, "korvalt-zoom-200.png") });
      await page.context().close();
    }
  });
});

describe("the window with a minimum font size", () => {
  // Chromium's own setting, from a profile of its own.
  test("a minimum font size of 16 px takes the column on a wide screen", async () => {
    const profile = fs.mkdtempSync(path.join(scratch, "profile-"));
    fs.mkdirSync(path.join(profile, "Default"));
    fs.writeFileSync(path.join(profile, "Default", "Preferences"),
                     JSON.stringify({ webkit: { webprefs: { minimum_font_size: 16 } } }));
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
      args: process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [],
      viewport: { width: 1024, height: 768 },
    });
    try {
      const page = await context.newPage();
      await page.goto("file://" + pagePath);
      await page.waitForSelector("html[data-ready=true]");
      const smallest = await page.evaluate(() =>
        parseFloat(getComputedStyle(document.getElementById("Label1")).fontSize));
      await checkColumn(page, "minimum font size, " + smallest + " px");
      await page.screenshot({ path: path.join(shots, "korvalt-minimum-font.png"), fullPage: true });
    } finally {
      await context.close();
    }
  });
});

describe("loading", () => {
  test("from a static server the page asks for nothing but itself", async () => {
    const server = http.createServer((request, response) => {
      response.writeHead(200, { "content-type": "text/html; charset=utf-8" });
      fs.createReadStream(pagePath).pipe(response);
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    const context = await browser.newContext();
    const requests = [];
    context.on("request", (r) => requests.push(r.url()));
    const page = await context.newPage();
    const url = `http://127.0.0.1:${server.address().port}/korvalt.html`;
    await page.goto(url);
    await page.waitForSelector("html[data-ready=true]");
    await page.click("#" + defaultButton);
    assert.equal(await page.inputValue("#eEd"), "1.909");
    assert.deepEqual(requests.filter((u) => !u.startsWith("data:")), [url]);
    await context.close();
    server.close();
  });
});

describe("the keyboard", () => {
  // Tab, Shift+Tab, Enter and Escape as a user presses them, and what they
  // run, are cases of the table in tests/cases (user_cases.mjs).
  // Entering a box from the keyboard selects its whole text, so that typing
  // replaces it; a click only places the caret.
  const selection = (page, name) =>
    page.evaluate((n) => {
      const e = document.getElementById(n);
      return [e.selectionStart, e.selectionEnd];
    }, name);
  for (const [key, step] of [["Tab", 1], ["Shift+Tab", -1]]) {
    test(key + " selects the whole text of every box it enters", async () => {
      const page = await open();
      const order = table.tabOrder;
      for (const name of editNames) {
        await setBox(page, name, "0.0003");
        const at = order.indexOf(name);
        await page.focus("#" + order[(at - step + order.length) % order.length]);
        await page.keyboard.press(key);
        assert.equal(await focused(page), name);
        assert.deepEqual(await selection(page, name), [0, 6], key + " into " + name);
        await page.keyboard.type("7");
        assert.equal(await page.inputValue("#" + name), "7", "typing replaces the text of " + name);
      }
      await page.context().close();
    });
  }

  test("a click into a box places the caret and selects nothing", async () => {
    const page = await open();
    await setBox(page, "eS", "0.0003");
    const box = await page.locator("#eS").boundingBox();
    await page.mouse.click(box.x + box.width - 4, box.y + box.height / 2);
    const [start, end] = await selection(page, "eS");
    assert.equal(start, end);
    assert.equal(start, 6);
    await page.context().close();
  });

  test("Ctrl+A selects a box's whole text", async () => {
    const page = await open();
    await setBox(page, "eS", "0.000300");
    await page.focus("#eS");
    await page.keyboard.press("End");
    await page.keyboard.press("Control+A");
    const selection = await page.evaluate(() => {
      const e = document.getElementById("eS");
      return [e.selectionStart, e.selectionEnd];
    });
    assert.deepEqual(selection, [0, 8]);
    await page.context().close();
  });
});

describe("texts", () => {
  // Long texts reach the core whole: one of 104,006 characters that is a
  // number gives the short text's results, and one whose fraction is too
  // long is refused in the error box; the box keeps every character.
  const longTexts = [
    ["a long number is read whole", "0".repeat(100000) + "0.0003" + "0".repeat(4000), null],
    ["a number with a fraction too long is refused whole", "0.0003" + "0".repeat(100000),
     "'0.0003" + "0".repeat(1016) + "."],
  ];
  for (const [what, long, message] of longTexts) {
    test(what + " and the box keeps every character", async () => {
      const page = await open();
      await page.click("#" + defaultButton);
      const short = await values(page);
      await page.fill("#eS", long);
      await page.click("#" + defaultButton);
      const got = await values(page);
      assert.equal(got.eS.length, long.length);
      assert.equal(await boxOpen(page), message !== null);
      if (message === null) {
        assert.equal(got.eEd, short.eEd);
        assert.equal(got.eE0, short.eE0);
      } else {
        assert.equal(await boxText(page), message);
      }
      await page.context().close();
    });
  }

  // The texts the core writes into boxes come to the script as UTF-8 and
  // short ones are decoded by hand: every kind of sequence, well formed or
  // not, at the ends of a text and around the length where the decoder takes
  // over, must read as the browser's own decoder reads it.
  test("the core's texts read as the browser's UTF-8 decoder reads them", async () => {
    const page = await open();
    const cases = [
      [], [0x41], [0x00, 0x41, 0x00], [...Buffer.from("Готов ...")], [...Buffer.from("1.234e+05")],
      [0xc2, 0x80], [0xdf, 0xbf], [0xc0, 0x80], [0xc1, 0xbf], [0xc2], [0x41, 0xc2], [0xc2, 0x41],
      [0xc2, 0xc2, 0x80], [0x80], [0xbf, 0x41], [0xd0, 0x93, 0x80], [0xe2, 0x88, 0x92],
      [0xef, 0xbb, 0xbf, 0x41], [0xed, 0xa0, 0x80], [0xf0, 0x9f, 0x98, 0x80], [0xf4, 0x90, 0x80, 0x80],
      [0xff], [0xfe, 0xff], [0x41, 0xe2, 0x88],
      [...Buffer.from("Д".repeat(16))], [...Buffer.from("x" + "Д".repeat(16))],
      [...Buffer.from("x".repeat(31) + "Д")], [...Buffer.from("Д".repeat(17))],
      [...Buffer.from("x".repeat(32))], [...Buffer.from("x".repeat(33))],
      [...Buffer.from("x".repeat(31)), 0xd0],
    ];
    const wrong = await page.evaluate((cases) => {
      const reference = new TextDecoder("utf-8", { ignoreBOM: true });
      const at = _malloc(64);
      const found = [];
      for (const bytes of cases) {
        HEAPU8.set(bytes, at);
        const got = KorvaltPage.fromUtf8(at, bytes.length);
        const expected = reference.decode(new Uint8Array(bytes));
        if (got !== expected) found.push({ bytes, got, expected });
      }
      _free(at);
      return found;
    }, cases);
    assert.deepEqual(wrong, []);
    await page.context().close();
  });

  // Each Calculate shows its own results, also when they are as long as the
  // last ones and differ only in their digits: what one page shows after
  // other inputs is what a fresh page shows for the new inputs.
  test("a second Calculate shows its own results, digit for digit", async () => {
    const page = await open();
    await page.click("#" + defaultButton);
    const first = await values(page);
    const fresh = await open();
    for (const p of [page, fresh]) {
      await setBox(p, "eN", "400");
      await p.click("#" + defaultButton);
    }
    const [second, expected] = [await values(page), await values(fresh)];
    assert.equal(second.eEd.length, first.eEd.length);
    assert.notEqual(second.eEd, first.eEd);
    assert.notEqual(second.eE0, first.eE0);
    assert.deepEqual(second, expected);
    await page.context().close();
    await fresh.context().close();
  });

  test("a box the program writes is shown from its first character", async () => {
    const page = await open();
    await page.fill("#eReady", "x".repeat(500));
    await page.focus("#eReady");
    await page.keyboard.press("End");
    assert.ok((await page.evaluate(() => document.getElementById("eReady").scrollLeft)) > 0);
    await page.keyboard.press("Enter");
    const shown = await page.evaluate(() => {
      const e = document.getElementById("eReady");
      return [e.scrollLeft, e.selectionStart, e.selectionEnd];
    });
    assert.deepEqual(shown, [0, 0, 0]);
    await page.context().close();
  });

  // Bad texts that only a script can put into a box (the table of user cases
  // has the texts a user types or pastes), and the message each gives.
  const bad = [
    ["a NUL", "1\u00002", "'1\u00002' is not a valid floating point value."],
  ];
  for (const [what, text, message] of bad) {
    test(what + " is reported in the error box and nothing is written", async () => {
      const page = await open();
      await setBox(page, "eM", text);
      await page.click("#" + defaultButton);
      assert.equal(await boxOpen(page), true);
      assert.equal(await boxText(page), message);
      assert.equal((await values(page)).eEd, "");
      await page.keyboard.press("Enter");
      assert.equal(await boxOpen(page), false);
      await page.context().close();
    });
  }

  test("pasted megabytes and invalid characters give an error box, not a script error", async () => {
    const page = await open();
    for (const text of ["9".repeat(3 << 20) + "x", "\uD800", "\uFFFF"]) {
      await setBox(page, "eM", text);
      await page.click("#" + defaultButton);
      assert.equal(await boxOpen(page), true);
      const message = await boxText(page);
      assert.ok(message.startsWith("'") && message.endsWith("."), message.slice(0, 40));
      assert.ok(message.length < 2000, "the message is cut: " + message.length);
      await page.keyboard.press("Escape");
      assert.equal(await boxOpen(page), false);
      assert.equal((await values(page)).eM.length, text.length, "the box keeps its text");
    }
    await page.context().close();
  });

  // The box shows the core's text as it stands: the message with the marks
  // the core adds where a typed text could reorder the rest, as the native
  // core writes it (the command replay's --shown), and nothing of the page's
  // own: no element around the typed text, no mark of its own.
  test("the box shows the core's marks around a typed text, and none of its own", async () => {
    const texts = ["\u202Eabc\u2067", "\u05E9\u05DC\u05D5\u05DD", "\u0645\u0631\u062D\u0628\u0627 5",
                   "\u05E9\u05DC\u05D5\u05DD abc", "12\u200Fx", "\uFEFF5", "x"];
    const page = await open();
    const rest = Object.values(await values(page)).slice(1, 5);  // S, N, B0 and f as the page has them
    const core = coreShown(texts.map((t) => [".", t, ...rest]));
    for (const [i, text] of texts.entries()) {
      await setBox(page, "eM", text);
      await page.click("#" + defaultButton);
      assert.equal(await boxOpen(page), true);
      const shown = await page.evaluate(() =>
        Array.from(document.getElementById("errorText").childNodes, (n) =>
          n.nodeType === Node.TEXT_NODE ? n.data : "<" + n.nodeName + ">")
      );
      const units = (t) => Array.from(t, (c) => c.codePointAt(0).toString(16));
      assert.deepEqual(units(shown.join("")), units(core[i]), JSON.stringify(text));
      assert.equal(shown.length, 1, "one text and nothing else: " + JSON.stringify(shown));
      // What follows the typed text reads on from the opening quote, left to
      // right and line by line, whatever the typed text holds.
      const places = await page.evaluate(() => {
        const node = document.getElementById("errorText").firstChild;
        const place = (i) => {
          const range = document.createRange();
          range.setStart(node, i);
          range.setEnd(node, i + 1);
          const r = range.getBoundingClientRect();
          return [Math.round(r.top), r.left];
        };
        const rest = [];
        for (let i = node.data.lastIndexOf("' is not"); i < node.data.length; ++i)
          if (node.data[i] !== " ") rest.push(place(i));
        return [place(node.data.indexOf("'")), ...rest];
      });
      // The marks take no room: drawn on one line, the text is as wide as
      // the message without them (which the box gives screen readers), to
      // within a pixel, the kerning of a message that the typed text
      // reorders when it stands unmarked; a gap or a box would be wider.
      const [withMarks, without] = await page.evaluate(() => {
        const box = document.getElementById("errorText");
        return [box.textContent, document.getElementById("errorMessage").textContent].map((t) => {
          const probe = box.cloneNode(false);
          probe.removeAttribute("id");
          probe.style.cssText = "position:absolute;visibility:hidden;white-space:pre;max-width:none";
          probe.textContent = t;
          box.parentNode.append(probe);
          const range = document.createRange();
          range.selectNodeContents(probe);
          const width = range.getBoundingClientRect().width;
          probe.remove();
          return width;
        });
      });
      assert.ok(Math.abs(withMarks - without) < 1, JSON.stringify(text) + ": " + withMarks + " px with the marks, " +
                without + " px without");
      for (let k = 1; k < places.length; ++k) {
        const [[top, left], [nextTop, nextLeft]] = [places[k - 1], places[k]];
        assert.ok(nextTop > top || (nextTop === top && nextLeft > left),
                  JSON.stringify(text) + ": character " + k + " of the rest at " + places[k] +
                  " after " + places[k - 1]);
      }
      await page.keyboard.press("Escape");
    }
    await page.context().close();
  });
});

describe("a drop", () => {
  // A text dragged from elsewhere onto a box goes in by the paste rule, at
  // the character where it is dropped (here past the end of the box's text,
  // or at its start).
  const cases = [
    ["LF", "ef", "5\n6", "end", "15"],
    ["CR LF", "eN", "12\r\n34", "start", "12500"],
    ["a leading LF", "ef", "\n5", "end", "1"],
    ["a byte-order mark", "ef", "\uFEFF5", "start", "\uFEFF51"],
  ];
  for (const [what, box, text, where, kept] of cases) {
    test(what + " leaves " + JSON.stringify(kept), async () => {
      const page = await open();
      await page.evaluate(
        ([id, text, where]) => {
          const input = document.getElementById(id);
          const r = input.getBoundingClientRect();
          const data = new DataTransfer();
          data.setData("text/plain", text);
          input.dispatchEvent(new DragEvent("drop", {
            dataTransfer: data, bubbles: true, cancelable: true, clientY: r.top + r.height / 2,
            clientX: where === "end" ? r.right - 3 : r.left + 1,
          }));
        },
        [box, text, where]
      );
      assert.equal((await values(page))[box], kept);
      assert.equal(await focused(page), box);
      await page.context().close();
    });
  }
});

describe("the error box", () => {
  test("it is modal, Enter and Escape close it, and the focus goes back", async () => {
    const page = await open();
    await setBox(page, "eS", "x");
    await page.focus("#eS");
    await page.keyboard.press("Enter");
    assert.equal(await boxOpen(page), true);
    assert.equal(await focused(page), "errorOk");
    await page.screenshot({ path: path.join(shots, "korvalt-error.png") });
    await page.keyboard.press("Tab");
    assert.equal(await focused(page), "errorOk", "the focus stays in the box");
    await page.keyboard.press("Enter");
    assert.equal(await boxOpen(page), false, "Enter closes it, and does not calculate again");
    assert.equal(await focused(page), "eS");
    await page.keyboard.press("Enter");
    assert.equal(await boxOpen(page), true);
    await page.keyboard.press("Escape");
    assert.equal(await boxOpen(page), false);
    await page.keyboard.press("Enter");
    await page.click("#errorOk");
    assert.equal(await boxOpen(page), false);
    await page.context().close();
  });

  test("its text can be selected, and copied with Ctrl+C", async () => {
    const page = await open();
    await setBox(page, "eS", "x");
    await page.click("#" + defaultButton);
    const selected = await page.evaluate(() => {
      const range = document.createRange();
      range.selectNodeContents(document.getElementById("errorText"));
      getSelection().removeAllRanges();
      getSelection().addRange(range);
      return String(getSelection());
    });
    assert.equal(selected, "'x' is not a valid floating point value.");
    // With nothing selected, Ctrl+C copies the box as the desktop editions
    // do: caption, message and button between lines of dashes.
    await page.evaluate(() => {
      getSelection().removeAllRanges();
      window.addEventListener("copy", (e) => (window.copied = e.clipboardData.getData("text/plain")));
    });
    await page.keyboard.press("Control+C");
    const dashes = "-".repeat(27) + "\n";
    assert.equal(
      await page.evaluate(() => window.copied),
      dashes + "korvalt\n" + dashes + "'x' is not a valid floating point value.\n" + dashes +
        "OK   \n" + dashes
    );
    await page.context().close();
  });

  test("an unexpected error goes to the Application Error box", async () => {
    const page = await open();
    const before = scriptErrors.length;
    await page.evaluate(() => document.getElementById("eM").remove());
    await page.click("#" + defaultButton);
    assert.equal(await boxOpen(page), true);
    assert.equal(await boxCaption(page), "Application Error");
    assert.match(await boxText(page), /^Exception TypeError in module korvalt\.html at 00000000\.\n?$/);
    await page.keyboard.press("Enter");
    assert.equal(await boxOpen(page), false);
    assert.equal(scriptErrors.length, before, "no script error reaches the browser");
    await page.context().close();
  });
});

// A static server of the page on 127.0.0.1 that sends the given headers.
async function serve(headers = {}) {
  const server = http.createServer((request, response) => {
    response.writeHead(200, { "content-type": "text/html; charset=utf-8", ...headers });
    fs.createReadStream(pagePath).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}/korvalt.html` };
}

describe("a core that cannot start", () => {
  const formUsable = (page) => page.evaluate(() => !document.getElementById("window").inert);
  const fallbackShown = (page) =>
    page.evaluate(() => document.getElementById("noScript").checkVisibility());

  // Where the script runs but the core does not, the Application Error box
  // says so in English, and the form cannot be used.
  const refused = [
    ["no WebAssembly", { initScript: () => delete window.WebAssembly }, /WebAssembly/],
    ["a security policy without 'wasm-unsafe-eval'",
     { headers: { "content-security-policy": "script-src 'unsafe-inline'" } }, /WebAssembly/],
  ];
  for (const [what, how, reason] of refused) {
    test("with " + what + " the Application Error box says why", async () => {
      let page;
      if (how.headers) {
        const { server, url } = await serve(how.headers);
        after(() => server.close());
        const context = await browser.newContext();
        page = await context.newPage();
        await page.goto(url);
      } else {
        page = await open({ ready: false, initScript: how.initScript });
      }
      await page.waitForSelector("#errorBox[open]");
      assert.equal(await boxCaption(page), "Application Error");
      const text = await boxText(page);
      assert.ok(text.startsWith("The calculator cannot start in this browser.\n"), text);
      assert.match(text, reason);
      assert.equal(await page.getAttribute("#errorCaption", "lang"), "en");
      assert.equal(await formUsable(page), false);
      assert.equal(await fallbackShown(page), false, "the box, not the fallback, says it");
      await page.keyboard.press("Enter");
      assert.equal(await boxOpen(page), false);
      await page.context().close();
    });
  }

  // Where no script runs at all (scripts off, a page saved as MHTML, a
  // policy that refuses inline scripts), the markup says so.
  test("with scripts off the page says that it needs them", async () => {
    const page = await open({ ready: false, javaScriptEnabled: false });
    assert.equal(await fallbackShown(page), true);
    assert.match(await page.textContent("#noScript"), /^Application Error.*JavaScript and WebAssembly/);
    assert.equal(await page.getAttribute("#noScript", "lang"), "en");
    await page.context().close();
  });

  test("with inline scripts refused the page says that it needs them", async () => {
    const { server, url } = await serve({ "content-security-policy": "script-src 'none'" });
    after(() => server.close());
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(url);
    assert.equal(await fallbackShown(page), true);
    await context.close();
  });

  test("a started page shows no fallback", async () => {
    const page = await open();
    assert.equal(await fallbackShown(page), false);
    assert.equal(await formUsable(page), true);
    await page.context().close();
  });

  test("the title is the core's own: a browser whose lower case fails starts as usual", async () => {
    // The core lower-cases the title itself; the browser's lower case of the
    // name's letters is made to fail, and nothing asks for it.
    const page = await open({
      fileName: "ГЕНЕРАТОР.html",
      initScript: () => {
        for (const name of ["toLowerCase", "toLocaleLowerCase"]) {
          const lower = String.prototype[name];
          String.prototype[name] = function (...args) {
            if (/[\u0400-\u04FF]/.test(String(this))) throw new TypeError("refused");
            return lower.apply(this, args);
          };
        }
      },
    });
    assert.equal(await formUsable(page), true);
    await setBox(page, "eS", "x");
    await page.click("#" + defaultButton);
    assert.equal(await boxCaption(page), "Генератор");
    assert.match(await boxText(page), /^'x' is not a valid floating point value\.\n?$/);
    await page.context().close();
  });
});

describe("an early click", () => {
  // The core is made to start 300 ms late; a click on Calculate before then
  // runs once it has.
  test("a command clicked before the core is ready runs when it is", async () => {
    const page = await open({
      ready: false,
      initScript: () => {
        let module;
        Object.defineProperty(window, "Module", {
          configurable: true,
          get: () => module,
          set: (value) => {
            const started = value.onRuntimeInitialized;
            value.onRuntimeInitialized = () => setTimeout(started, 300);
            module = value;
          },
        });
      },
    });
    await page.click("#" + defaultButton);
    assert.equal(await page.evaluate(() => document.documentElement.dataset.ready), undefined,
                 "the click came first");
    await page.waitForSelector("html[data-ready=true]");
    assert.equal(await page.inputValue("#eEd"), "1.909");
    await page.context().close();
  });
});

describe("start-up", () => {
  // The window font is given to the font set from the style's own bytes, so
  // that the first layout has it: the style's data: address alone would be
  // read after the first frame, which would then show no text.
  test("the window font is ready when the core is", async () => {
    const page = await open({
      initScript: () => {
        new MutationObserver((changes, observer) => {
          if (document.documentElement.dataset.ready !== "true") return;
          observer.disconnect();
          window.fontAtReady = [...document.fonts].some((f) => f.family === "Korvalt Sans" && f.status === "loaded");
        }).observe(document, { subtree: true, attributes: true, attributeFilter: ["data-ready"] });
      },
    });
    assert.equal(await page.evaluate(() => window.fontAtReady), true);
    await page.context().close();
  });

  // Browsers without Uint8Array.fromBase64 decode the core and the font
  // from atob's string.
  test("a browser without Uint8Array.fromBase64 starts the core and has the font", async () => {
    const page = await open({ initScript: () => delete Uint8Array.fromBase64 });
    assert.equal(await page.evaluate(() => Uint8Array.fromBase64), undefined);
    await page.click("#" + defaultButton);
    assert.equal(await page.inputValue("#eEd"), "1.909");
    assert.equal(await page.evaluate(() => [...document.fonts].some((f) => f.family === "Korvalt Sans" && f.status === "loaded")), true);
    await page.context().close();
  });

  // Reading the language's decimal separator loads locale data (about
  // 10 ms); it waits for the first contentful paint.
  test("the decimal separator is read after the first contentful paint", async () => {
    const page = await open({
      locale: "de-DE",
      initScript: () => {
        window.startOrder = [];
        const NumberFormat = Intl.NumberFormat;
        Intl.NumberFormat = function (...args) {
          window.startOrder.push("separator");
          return new NumberFormat(...args);
        };
        new PerformanceObserver((list) => {
          if (list.getEntriesByName("first-contentful-paint").length) window.startOrder.push("paint");
        }).observe({ type: "paint", buffered: true });
      },
    });
    await page.waitForFunction(() => window.startOrder.length >= 2);
    assert.deepEqual(await page.evaluate(() => window.startOrder), ["paint", "separator"]);
    await page.context().close();
  });
});

describe("languages", () => {
  // The page is Russian; the error texts and the box's button are English.
  test("the error box's texts are marked English inside the Russian page", async () => {
    const page = await open();
    const langOf = (selector) =>
      page.evaluate((s) => document.querySelector(s).closest("[lang]").lang, selector);
    assert.equal(await langOf("#eM"), "ru");
    await setBox(page, "eM", "x");
    await page.click("#" + defaultButton);
    assert.equal(await langOf("#errorText"), "en");
    assert.equal(await langOf("#errorMessage"), "en");
    assert.equal(await langOf("#errorOk"), "en");
    await page.keyboard.press("Enter");
    // The user's own text, marked for its direction, stays in the English
    // message.
    await setBox(page, "eM", "\u05E9\u05DC\u05D5\u05DD");
    await page.click("#" + defaultButton);
    assert.deepEqual(await page.evaluate(() => Array.from(document.getElementById("errorText").childNodes,
                                                          (n) => n.parentElement.closest("[lang]").lang)),
                     ["en"]);
    await page.keyboard.press("Enter");
    await page.evaluate(() => document.getElementById("eM").remove());
    await page.click("#" + defaultButton);
    assert.equal(await boxCaption(page), "Application Error");
    assert.equal(await langOf("#errorCaption"), "en");
    await page.context().close();
  });
});

describe("exit", () => {
  // A tab that a script opened closes; one the user came to with a history
  // is left for an empty page.
  test("Exit closes a page a script opened", async () => {
    const opener = await open();
    const [page] = await Promise.all([
      opener.context().waitForEvent("page"),
      opener.evaluate(() => window.open(location.href)),
    ]);
    await page.waitForSelector("html[data-ready=true]");
    const closed = page.waitForEvent("close");
    // The page may close before the click action has finished (on a busy
    // machine it does): the click then fails with the page already closed,
    // which is what the test waits for.
    await page.click("#bbExit", { noWaitAfter: true }).catch(async (error) => {
      await closed;
      if (!page.isClosed()) throw error;
    });
    await closed;
    assert.equal(page.isClosed(), true);
    await opener.context().close();
  });

  test("Exit leaves a page the browser keeps open for an empty one", async () => {
    const page = await open();
    assert.ok((await page.evaluate(() => history.length)) > 1);
    await page.click("#bbExit");
    await page.waitForURL("about:blank");
    assert.equal(page.isClosed(), false);
    await page.goBack();
    await page.waitForSelector("html[data-ready=true]");
    await page.context().close();
  });
});

// The accessibility node Chromium makes of the element a selector finds,
// through the DevTools protocol.
async function accessibleNode(page, selector) {
  const cdp = await page.context().newCDPSession(page);
  try {
    await cdp.send("DOM.enable");
    await cdp.send("Accessibility.enable");
    const { root } = await cdp.send("DOM.getDocument", { depth: 0 });
    const { nodeId } = await cdp.send("DOM.querySelector", { nodeId: root.nodeId, selector });
    const { nodes } = await cdp.send("Accessibility.getPartialAXTree", { nodeId, fetchRelatives: false });
    return nodes[0];
  } finally {
    await cdp.detach();
  }
}

// axe-core's report of the page as it stands: each violation's rule, what it
// says, and where.
const axeSource = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
async function axeViolations(page) {
  await page.evaluate(axeSource);
  const violations = await page.evaluate(async () => (await axe.run(document)).violations);
  return violations.map((v) => v.id + " (" + v.impact + "): " + v.help + " at " +
                            v.nodes.map((n) => n.target.join(" ")).join(", "));
}

describe("axe-core", () => {
  // The page in each of its states, on a desktop's screen and on a phone's.
  const states = [
    ["idle", async () => {}],
    ["after a Calculate", async (page) => page.click("#" + defaultButton)],
    ["with the error box open", async (page) => {
      await setBox(page, "eS", "x");
      await page.click("#" + defaultButton);
    }],
    ["with the error box open for a right-to-left text", async (page) => {
      await setBox(page, "eS", "\u05E9\u05DC\u05D5\u05DD \u202E12");
      await page.click("#" + defaultButton);
    }],
    ["with the Application Error box open", async (page) => {
      await page.evaluate(() => document.getElementById("eM").remove());
      await page.click("#" + defaultButton);
    }],
  ];
  for (const viewport of [{ width: 1024, height: 768 }, { width: 360, height: 740 }]) {
    for (const [state, reach] of states) {
      test("no violation " + state + " at " + viewport.width + " px", async () => {
        const page = await open({ viewport, touch: viewport.width < table.width });
        await reach(page);
        assert.deepEqual(await axeViolations(page), []);
        await page.context().close();
      });
    }
  }

  test("no violation where the core cannot start", async () => {
    const page = await open({ ready: false, initScript: () => delete window.WebAssembly });
    await page.waitForSelector("#errorBox[open]");
    assert.deepEqual(await axeViolations(page), []);
    await page.context().close();
  });
});

describe("accessibility", () => {
  // Chromium's accessibility tree through the DevTools protocol: each
  // control's role and name.
  const roleOf = { Edit: "textbox", Button: "button", GlyphButton: "button", GroupBox: "group" };
  test("every box, button and group has its role and the table's name", async () => {
    const page = await open();
    for (const c of table.controls.filter((c) => roleOf[c.kind])) {
      const node = await accessibleNode(page, "#" + c.name);
      assert.equal(node.ignored, false, c.name);
      assert.equal(node.role.value, roleOf[c.kind], c.name + " role");
      assert.equal(node.name.value, c.accessibleName, c.name + " name");
    }
    await page.context().close();
  });

  // Borders of boxes and buttons, focused or not, reach 3:1 against the
  // window's face colour.
  test("box and button borders reach 3:1 against the face colour", async () => {
    const page = await open();
    const luminance = (rgb) => {
      const [r, g, b] = rgb.match(/\d+/g).slice(0, 3).map((v) => {
        const c = Number(v) / 255;
        return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const contrast = (a, b) => {
      const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
      return (x + 0.05) / (y + 0.05);
    };
    const colours = (id) =>
      page.evaluate((i) => [getComputedStyle(document.getElementById(i)).borderTopColor,
                            getComputedStyle(document.getElementById("window")).backgroundColor], id);
    for (const id of ["eM", "eReady", "bProcess", "bClear", "bbExit", "eS"]) {
      if (id === "eS") await page.focus("#eS");
      const [border, face] = await colours(id);
      assert.ok(contrast(border, face) >= 3, id + ": " + border + " on " + face + " is " +
                contrast(border, face).toFixed(2));
    }
    await page.context().close();
  });

  // In forced colours a border's colour does not change with the focus: a
  // focused box or button shows an outline there, an unfocused one none.
  test("the focus is visible in forced colours", async () => {
    const page = await open();
    await page.emulateMedia({ forcedColors: "active" });
    const outline = (id) =>
      page.evaluate((i) => getComputedStyle(document.getElementById(i)).outlineStyle, id);
    for (const [focus, other] of [["eS", "eM"], ["bClear", "bProcess"]]) {
      await page.focus("#" + focus);
      assert.notEqual(await outline(focus), "none", focus + " focused");
      assert.equal(await outline(other), "none", other + " not focused");
    }
    await page.context().close();
  });

  test("the main landmark is named by the window's caption", async () => {
    const page = await open();
    const node = await accessibleNode(page, "#window");
    assert.equal(node.role.value, "main");
    assert.equal(node.name.value, table.caption);
    await page.context().close();
  });

  test("the error box is a dialog named by its caption, described by its message", async () => {
    const page = await open();
    await setBox(page, "eB0", "x");
    await page.click("#" + defaultButton);
    const node = await accessibleNode(page, "#errorBox");
    assert.equal(node.role.value, "dialog");
    assert.equal(node.name.value, "korvalt");
    assert.equal(node.description.value, "'x' is not a valid floating point value.");
    const modal = node.properties.find((p) => p.name === "modal");
    assert.equal(modal && modal.value.value, true);
    await page.context().close();
  });

  // A screen reader is given the message itself, without the marks the box
  // shows around a typed text that could reorder the rest.
  test("the error box is described by the message without the marks it shows", async () => {
    const page = await open();
    const typed = "\u05E9\u05DC\u05D5\u05DD \u202E12";
    await setBox(page, "eB0", typed);
    await page.click("#" + defaultButton);
    const message = "'" + typed + "' is not a valid floating point value.";
    assert.notEqual(await boxText(page), message, "the box shows marks");
    const node = await accessibleNode(page, "#errorBox");
    assert.equal(node.description.value, message);
    await page.context().close();
  });

  test("the results and the status are announced when they change", async () => {
    const page = await open();
    await page.click("#" + defaultButton);
    const got = await values(page);
    const region = await page.evaluate(() => {
      const e = document.getElementById("announcer");
      return [e.getAttribute("aria-live"), e.textContent];
    });
    assert.equal(region[0], "polite");
    for (const name of ["eEd", "eE0", "eReady"]) {
      assert.ok(region[1].includes(controlOf[name].accessibleName + ": " + got[name]), region[1]);
    }
    await page.context().close();
  });
});

test("no script error reached the browser", () => {
  assert.deepEqual(scriptErrors, []);
});
