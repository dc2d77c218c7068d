// The real page in headless Chromium (Debian's /usr/bin/chromium, driven by
// playwright-core), for what the page has of its own: the controls against
// the layout table, Ctrl+A, long and bad texts that a script puts into a
// box, the error box's modality, selection and Application Error path, Exit,
// the scaling on a phone, screenshots at 1x and 2x and the accessibility
// tree as the DevTools protocol reports it. What a user does and sees, the
// same in every edition, is the table of tests/cases (user_cases.mjs).
//
//   KORVALT_PAGE=build-web/korvalt.html KORVALT_LAYOUT=build-web/wasm/layout.json \
//   KORVALT_SCREENSHOTS=build-web/screenshots node --test tests/web/
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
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

// A fresh page of the file (a copy named fileName when given), ready for input.
async function open({ locale = "en-US", viewport, scale = 1, fileName } = {}) {
  let file = pagePath;
  if (fileName) {
    file = path.join(scratch, fileName);
    fs.copyFileSync(pagePath, file);
  }
  const context = await browser.newContext({
    locale,
    viewport: viewport || { width: table.width, height: table.height },
    deviceScaleFactor: scale,
  });
  context.setDefaultTimeout(10000);
  const page = await context.newPage();
  page.on("pageerror", (e) => scriptErrors.push(e.message));
  await page.goto("file://" + file);
  await page.waitForSelector("html[data-ready=true]");
  return page;
}

const values = (page) =>
  page.evaluate((names) => Object.fromEntries(names.map((n) => [n, document.getElementById(n).value])), editNames);
const focused = (page) => page.evaluate(() => document.activeElement.id);
const boxOpen = (page) => page.evaluate(() => document.getElementById("errorBox").open);
const boxCaption = (page) => page.textContent("#errorCaption");
const boxText = (page) => page.evaluate(() => document.getElementById("errorText").textContent);

async function setBox(page, name, text) {
  await page.evaluate(([n, t]) => (document.getElementById(n).value = t), [name, text]);
}

describe("the window", () => {
  test("every control is where the table puts it, with the table's text", async () => {
    const page = await open();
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

  test("screenshots at 1x and 2x show the same window at twice the pixels", async () => {
    const sizes = [];
    for (const scale of [1, 2]) {
      const page = await open({ scale });
      await page.click("#" + table.tabOrder[0]);
      const file = path.join(shots, `korvalt-${scale}x.png`);
      const png = await page.locator("#window").screenshot({ path: file });
      sizes.push([png.readUInt32BE(16), png.readUInt32BE(20)]);
      await page.context().close();
    }
    assert.deepEqual(sizes[0], [table.width, table.height]);
    assert.deepEqual(sizes[1], [2 * table.width, 2 * table.height]);
  });

  test("on a phone the form is scaled down whole, never reflowed", async () => {
    const page = await open({ viewport: { width: 360, height: 640 }, scale: 3 });
    const got = await page.evaluate((names) => {
      const w = document.getElementById("window").getBoundingClientRect();
      const inside = names.every((n) => {
        const r = document.getElementById(n).getBoundingClientRect();
        return r.left >= w.left - 0.5 && r.right <= w.right + 0.5 && r.bottom <= w.bottom + 0.5;
      });
      const m = document.getElementById("eM").getBoundingClientRect();
      return { width: w.width, height: w.height, inside, scrollWidth: document.documentElement.scrollWidth,
               eMLeft: m.left - w.left, eMWidth: m.width };
    }, table.controls.map((c) => c.name));
    const scale = 360 / table.width;
    assert.ok(Math.abs(got.width - 360) < 0.5, "width " + got.width);
    assert.ok(Math.abs(got.height - table.height * scale) < 0.5, "height " + got.height);
    assert.ok(got.inside, "every control inside the window");
    assert.ok(got.scrollWidth <= 360, "no sideways scrolling: " + got.scrollWidth);
    assert.ok(Math.abs(got.eMLeft - controlOf.eM.left * scale) < 0.5);
    assert.ok(Math.abs(got.eMWidth - controlOf.eM.width * scale) < 0.5);
    await page.locator("#window").screenshot({ path: path.join(shots, "korvalt-phone.png") });
    await page.context().close();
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
  // Tab, Shift+Tab, Enter and Escape as a user presses them are cases of the
  // table in tests/cases (user_cases.mjs runs it on this page).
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
  test("a long number is read whole and the boxes keep every character", async () => {
    const page = await open();
    await page.click("#" + defaultButton);
    const short = await values(page);
    const long = "0.0003" + "0".repeat(100000);
    await page.fill("#eS", long);
    await page.click("#" + defaultButton);
    const got = await values(page);
    assert.equal(got.eS.length, long.length);
    assert.equal(got.eEd, short.eEd);
    assert.equal(got.eE0, short.eE0);
    await page.context().close();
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

  // A NUL, which only a script can put into a box (the table of user cases
  // has the texts a user types or pastes).
  test("a NUL in a box is reported in the error box and nothing is written", async () => {
    const page = await open();
    await setBox(page, "eM", "1\u00002");
    await page.click("#" + defaultButton);
    assert.equal(await boxOpen(page), true);
    assert.equal(await boxText(page), "'1\u00002' is not a valid floating point value.");
    assert.equal((await values(page)).eEd, "");
    await page.keyboard.press("Enter");
    assert.equal(await boxOpen(page), false);
    await page.context().close();
  });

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

  test("direction controls in a typed text are isolated in the message", async () => {
    const page = await open();
    const text = "\u202Eabc\u2067";
    await setBox(page, "eM", text);
    await page.click("#" + defaultButton);
    const isolated = await page.evaluate(() =>
      Array.from(document.querySelectorAll("#errorText bdi"), (e) => e.textContent)
    );
    assert.deepEqual(isolated, [text]);
    assert.equal(await boxText(page), "'" + text + "' is not a valid floating point value.");
    await page.context().close();
  });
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
    // With nothing selected, Ctrl+C copies the caption and the message.
    await page.evaluate(() => {
      getSelection().removeAllRanges();
      window.addEventListener("copy", (e) => (window.copied = e.clipboardData.getData("text/plain")));
    });
    await page.keyboard.press("Control+C");
    assert.equal(await page.evaluate(() => window.copied), "korvalt\n'x' is not a valid floating point value.");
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
    await page.click("#bbExit", { noWaitAfter: true });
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
