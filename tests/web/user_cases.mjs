// SPDX-License-Identifier: MIT
// The table of user cases (tests/cases/user_cases.txt) against the real page
// in headless Chromium (Debian's /usr/bin/chromium, driven by
// playwright-core): each case opens the page afresh from a server on
// 127.0.0.1, presses keys, pastes through the browser's clipboard (Ctrl+V
// with the paste command, as a user's paste arrives), and reads the boxes,
// the focus and the error box from the page.
//
//   KORVALT_PAGE=build-web/korvalt.html node --test tests/web/user_cases.mjs
//
// KORVALT_CASES, a regular expression, runs only the cases whose name it
// matches.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");

const here = path.dirname(fileURLToPath(import.meta.url));
const tablePath = path.join(here, "..", "cases", "user_cases.txt");
const pagePath = path.resolve(process.env.KORVALT_PAGE || "build-web/korvalt.html");
const edition = "web";

// --- the table ---------------------------------------------------------------------------

const restOf = (line) => (line.includes(" ") ? line.slice(line.indexOf(" ") + 1) : "");

function readTable(text) {
  let order = [];
  const cases = [];
  for (const raw of text.split("\n")) {
    const line = raw.trimStart();
    if (line === "" || line.startsWith("#")) continue;
    const word = line.split(" ", 1)[0];
    const rest = restOf(line);
    if (word === "order") {
      order = rest.split(" ");
    } else if (word === "case") {
      cases.push({ name: rest.slice(0, rest.indexOf(":")), steps: [] });
    } else if (word === "not" || word === "fails") {
      const editions = rest.slice(0, rest.indexOf(":")).split(/[ ,]+/);
      if (editions.includes(edition)) cases.at(-1)[word] = rest.slice(rest.indexOf(":") + 2);
    } else {
      cases.at(-1).steps.push([word, rest]);
    }
  }
  return { order, cases };
}

// The string a text of the table stands for: \{COUNTxC} repeats C, \n, \r,
// \\ and \xHH (a byte of the UTF-8 text). A byte-order mark is kept.
function caseText(text) {
  const bytes = [];
  const utf8 = new TextEncoder();
  for (let i = 0; i < text.length; ) {
    const rest = text.slice(i);
    let m;
    if ((m = /^\\\{(\d+)x(.)\}/u.exec(rest))) {
      bytes.push(...utf8.encode(m[2].repeat(Number(m[1]))));
    } else if ((m = /^\\x([0-9a-fA-F]{2})/.exec(rest))) {
      bytes.push(parseInt(m[1], 16));
    } else if ((m = /^\\([nrt\\])/.exec(rest))) {
      bytes.push({ n: 10, r: 13, t: 9, "\\": 92 }[m[1]]);
    } else {
      m = [String.fromCodePoint(rest.codePointAt(0))];
      bytes.push(...utf8.encode(m[0]));
    }
    i += m[0].length;
  }
  return new TextDecoder("utf-8", { ignoreBOM: true }).decode(new Uint8Array(bytes));
}

const globToRegExp = (glob) =>
  new RegExp(
    "^" + glob.replace(/[.+^${}()|[\]\\]/g, "\\$&").replace(/\*/g, "[^]*").replace(/\?/g, "[^]") + "$"
  );

const { order, cases } = readTable(fs.readFileSync(tablePath, "utf8"));

// --- the browser and the page's server ---------------------------------------------------

let browser;
let server;
let origin;

// Any name ending in .html is the page, as a copy of the file of that name
// would be; under /refused/ it comes with a policy that refuses WebAssembly.
before(async () => {
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    args: process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [],
  });
  server = http.createServer((request, response) => {
    const headers = { "content-type": "text/html; charset=utf-8" };
    if (request.url.startsWith("/refused/"))
      headers["content-security-policy"] = "default-src 'self' data: 'unsafe-inline'";
    response.writeHead(200, headers);
    fs.createReadStream(pagePath).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
});

after(async () => {
  await browser.close();
  server.close();
});

// --- the steps ---------------------------------------------------------------------------

const keyNames = { Return: "Enter", BackSpace: "Backspace", Right: "ArrowRight", Left: "ArrowLeft",
                   ctrl: "Control", shift: "Shift", alt: "Alt" };
// The editing commands a key stands for in a browser whose own shortcuts a
// headless run does not have.
const commandOf = { "Control+c": "copy", "Control+v": "paste" };

class Run {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
    this.focus = 0;
    this.marker = 0;
  }

  boxOpen() {
    return this.page.evaluate(() => document.getElementById("errorBox").open);
  }

  async press(xkey) {
    const key = xkey
      .split("+")
      .map((k) => keyNames[k] || k)
      .join("+");
    const command = commandOf[key];
    if (!command) {
      await this.page.keyboard.press(key);
      return;
    }
    const letter = key.slice(-1);
    const event = { modifiers: 2, key: letter, code: "Key" + letter.toUpperCase(),
                    windowsVirtualKeyCode: letter.toUpperCase().charCodeAt(0) };
    await this.cdp.send("Input.dispatchKeyEvent", { type: "keyDown", ...event, commands: [command] });
    await this.cdp.send("Input.dispatchKeyEvent", { type: "keyUp", ...event });
  }

  async keys(list) {
    for (const k of list) {
      await this.press(k);
      const step = { Tab: 1, "shift+Tab": order.length - 1 }[k];
      if (step === undefined) continue;
      // Every Tab and Shift+Tab is followed, outside an error box.
      this.focus = (this.focus + step) % order.length;
      if (!(await this.boxOpen())) await this.expectFocus(order[this.focus]);
    }
    if (!(await this.boxOpen())) await this.expectFocus(order[this.focus]);
  }

  async expectFocus(name) {
    this.focus = order.indexOf(name);
    assert.ok(this.focus >= 0, "the table names no control " + name);
    assert.equal(await this.page.evaluate(() => document.activeElement.id), name, "the focus");
  }

  // The shorter way round the tab order to name, as the desktop drivers go.
  async goTo(name) {
    const to = order.indexOf(name);
    const forward = (to - this.focus + order.length) % order.length;
    const keys = forward <= order.length - forward
      ? Array(forward).fill("Tab") : Array(order.length - forward).fill("shift+Tab");
    await this.keys(keys);
  }

  async clipboard() {
    return this.page.evaluate(() => navigator.clipboard.readText());
  }

  async setClipboard(text) {
    await this.page.evaluate((t) => navigator.clipboard.writeText(t), text);
  }

  // The error box; its message as the box shows it, without the invisible
  // marks the core adds around a typed text that could reorder the rest (a
  // left-to-right mark before it, PDF or PDI after it), as the Windows
  // driver reads it.
  async box() {
    const box = await this.page.evaluate(() => ({
      open: document.getElementById("errorBox").open,
      caption: document.getElementById("errorCaption").textContent,
      message: document.getElementById("errorText").textContent,
    }));
    return { ...box, message: box.message.replace(/[\u200E\u202C\u2069]/g, "") };
  }

  async step(word, argument) {
    const page = this.page;
    switch (word) {
      case "key":
        return this.keys(argument.split(" "));
      case "type":
        return page.keyboard.type(caseText(argument));
      case "paste":
        return this.setClipboard(caseText(argument));
      case "read": {
        const name = argument.split(" ", 1)[0];
        await this.goTo(name);
        await this.press("ctrl+a");
        const value = await page.evaluate((n) => document.getElementById(n).value, name);
        return assert.equal(value, caseText(restOf(argument)), name + " holds " + JSON.stringify(value));
      }
      case "focus":
        return this.expectFocus(argument);
      case "box": {
        await page.waitForFunction(() => document.getElementById("errorBox").open);
        return assert.equal((await this.box()).caption, caseText(argument), "the box's caption");
      }
      case "message":
        return assert.equal((await this.box()).message, caseText(argument), "the box's message");
      case "pattern":
        return assert.match((await this.box()).message, globToRegExp(caseText(argument)));
      case "copy": {
        const marker = "user-cases-marker-" + ++this.marker;
        await this.setClipboard(marker);
        await this.press("ctrl+c");
        await page.waitForFunction((m) => navigator.clipboard.readText().then((t) => t !== m), marker,
                                   { timeout: 5000 }).catch(() => {});
        return assert.equal(await this.clipboard(), caseText(argument), "Ctrl+C in the box");
      }
      case "close":
        await this.press(argument);
        await page.waitForFunction(() => !document.getElementById("errorBox").open);
        // The box's close event, which gives the focus back, comes a task later.
        return page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
      case "exit":
        // A page ends by closing its tab, or by leaving for an empty page.
        if (!page.isClosed()) await page.waitForURL("about:blank");
        return;
      default:
        throw new Error("unknown step " + word);
    }
  }
}

// KORVALT_PAGE_DEVICE=phone runs the table on a phone's screen (360 x 740,
// with touch), where the page takes its one-column layout; otherwise on the
// window's own size.
const phone = process.env.KORVALT_PAGE_DEVICE === "phone";

// start [locale=ru] [name=FILE] [program=failing]: a fresh page.
async function start(argument) {
  const options = Object.fromEntries(argument.split(" ").filter(Boolean).map((o) => o.split("=")));
  const context = await browser.newContext({
    locale: { ru: "ru-RU", de: "de-DE" }[options.locale] || "en-US",
    viewport: phone ? { width: 360, height: 740 } : { width: 502, height: 223 },
    hasTouch: phone,
    permissions: ["clipboard-read", "clipboard-write"],
  });
  context.setDefaultTimeout(10000);
  const page = await context.newPage();
  const folder = options.program === "failing" ? "/refused/" : "/";
  await page.goto(origin + folder + encodeURIComponent((options.name || "korvalt") + ".html"));
  const run = new Run(page, await context.newCDPSession(page));
  if (options.program === "failing") return run;
  await page.waitForSelector("html[data-ready=true]");
  await run.expectFocus(order[0]);
  return run;
}

async function runCase(steps) {
  let run;
  try {
    for (const [word, argument] of steps) {
      if (word === "start") run = await start(argument);
      else await run.step(word, argument);
    }
  } finally {
    if (run) await run.page.context().close();
  }
}

// The table's order is the window's, as the layout table has it.
if (process.env.KORVALT_LAYOUT) {
  test("the table's tab order is the layout table's", () => {
    const layout = JSON.parse(fs.readFileSync(process.env.KORVALT_LAYOUT, "utf8"));
    assert.deepEqual(order, layout.tabOrder);
  });
}

const only = process.env.KORVALT_CASES ? new RegExp(process.env.KORVALT_CASES) : null;
for (const c of cases) {
  if (only && !only.test(c.name)) continue;
  if (c.not) {
    test(c.name, { skip: "not for this edition: " + c.not }, () => {});
    continue;
  }
  test(c.name, async (t) => {
    if (!c.fails) return runCase(c.steps);
    let error = null;
    await runCase(c.steps).catch((e) => (error = e));
    if (error === null) throw new Error("passes now; remove its mark '" + c.fails + "'");
    const got = error.actual === undefined ? "" : ": " + JSON.stringify(error.actual).slice(0, 300);
    t.todo("fails as marked: " + c.fails + " (" + String(error.message).split("\n")[0] + got + ")");
  });
}
