// SPDX-License-Identifier: MIT
// The installable site (build-web/site/) from a static server on 127.0.0.1,
// in headless Chromium: Chromium finds nothing that keeps it from being
// installed, after one visit the page opens and computes with the network
// off, a new build's page replaces a cached old one, and a service worker
// that cannot be had leaves a plain page that works.
//
//   KORVALT_SITE=build-web/site node --test tests/web/site_test.mjs
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");

const site = path.resolve(process.env.KORVALT_SITE || "build-web/site");
const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript",
                ".webmanifest": "application/manifest+json", ".png": "image/png" };

let browser;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "korvalt-site-"));
const servers = [];

before(async () => {
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    args: process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [],
  });
});

after(async () => {
  await browser.close();
  for (const s of servers) s.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

// A static server of a folder (served.root may change between requests);
// the names in `missing` are answered 404.
async function serve(root, missing = []) {
  const served = { root, requests: [] };
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, "http://x").pathname).slice(1) || "index.html";
    served.requests.push(name);
    const file = path.join(served.root, name);
    if (missing.includes(name) || !file.startsWith(served.root) || !fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { "content-type": types[path.extname(file)] || "application/octet-stream",
                              "cache-control": "no-cache" });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  servers.push(server);
  served.url = `http://127.0.0.1:${server.address().port}/`;
  return served;
}

async function visit(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForSelector("html[data-ready=true]");
  return page;
}

// Waits until the page's service worker controls it.
const controlled = (page) =>
  page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null);

// Polls condition (an async function) until it holds, for at most 10 s.
async function until(condition) {
  for (const start = Date.now(); !(await condition()); ) {
    if (Date.now() - start > 10000) throw new Error("timed out waiting for " + condition);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

async function computes(page) {
  await page.click("#bProcess");
  return page.inputValue("#eEd");
}

describe("the installable site", () => {
  test("holds the page, its manifest, icons and service worker, and nothing else", () => {
    assert.deepEqual(fs.readdirSync(site).sort(), ["icon-192.png", "icon-512.png", "icon-maskable.png",
      "index.html", "manifest.webmanifest", "service-worker.js"]);
    const manifest = JSON.parse(fs.readFileSync(path.join(site, "manifest.webmanifest"), "utf8"));
    assert.equal(manifest.display, "standalone");
    assert.equal(manifest.lang, "ru");
    assert.deepEqual(manifest.icons.map((i) => [i.src, i.sizes, i.purpose || "any"]),
                     [["icon-192.png", "192x192", "any"], ["icon-512.png", "512x512", "any"],
                      ["icon-maskable.png", "512x512", "maskable"]]);
    for (const icon of manifest.icons) {
      const png = fs.readFileSync(path.join(site, icon.src));
      const [w, h] = icon.sizes.split("x").map(Number);
      assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [w, h], icon.src);
    }
  });

  test("Chromium finds nothing that keeps it from being installed", async () => {
    // A profile of its own: Chromium installs nothing from an incognito one.
    const served = await serve(site);
    const context = await chromium.launchPersistentContext(fs.mkdtempSync(path.join(scratch, "profile-")), {
      executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
      args: process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [],
    });
    const page = await visit(context, served.url);
    await controlled(page);
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, []);
    // Each icon is a real picture to the browser.
    for (const icon of ["icon-192.png", "icon-512.png", "icon-maskable.png"]) {
      const size = await page.evaluate(async (src) => {
        const image = await createImageBitmap(await (await fetch(src)).blob());
        return [image.width, image.height];
      }, icon);
      assert.equal(size[0], icon === "icon-192.png" ? 192 : 512, icon);
    }
    await context.close();
  });

  test("after one visit the page opens and computes with the network off", async () => {
    const served = await serve(site);
    const context = await browser.newContext();
    const first = await visit(context, served.url);
    await controlled(first);
    await first.close();
    await context.setOffline(true);
    const page = await visit(context, served.url);
    assert.equal(await computes(page), "1.909");
    await context.close();
  });

  test("a new build's page replaces the cached one on the next visit", async () => {
    // Two builds: the site as built, and one whose page says so and whose
    // worker names its cache for it.
    const newer = path.join(scratch, "newer");
    fs.cpSync(site, newer, { recursive: true });
    const page = fs.readFileSync(path.join(site, "index.html"), "utf8");
    fs.writeFileSync(path.join(newer, "index.html"), page.replace("<title>", '<meta name="build" content="newer"><title>'));
    const worker = fs.readFileSync(path.join(site, "service-worker.js"), "utf8");
    const oldCache = /const cacheName = "([^"]+)"/.exec(worker)[1];
    fs.writeFileSync(path.join(newer, "service-worker.js"), worker.replace(oldCache, oldCache + "-newer"));

    const served = await serve(site);
    const context = await browser.newContext();
    const first = await visit(context, served.url);
    await controlled(first);
    await first.close();
    served.root = newer;
    // The visit that finds the new worker installs it, which replaces the
    // old cache; the visit after shows the new page.
    const second = await visit(context, served.url);
    assert.equal(await second.evaluate(() => document.querySelector('meta[name="build"]')), null);
    await until(async () => {
      const names = await second.evaluate(() => caches.keys());
      return names.length === 1 && names[0] === oldCache + "-newer";
    });
    await second.close();
    const third = await visit(context, served.url);
    assert.equal(await third.evaluate(() => document.querySelector('meta[name="build"]')?.content), "newer");
    assert.deepEqual(await third.evaluate(() => caches.keys()), [oldCache + "-newer"]);
    await context.close();
  });

  test("without its service worker the page works as a plain page", async () => {
    const served = await serve(site, ["service-worker.js"]);
    const context = await browser.newContext();
    const page = await visit(context, served.url);
    await page.waitForFunction((s) => s.requests.includes("service-worker.js") || true, served);
    await page.waitForLoadState("load");
    assert.equal(await computes(page), "1.909");
    assert.equal(await page.evaluate(() => navigator.serviceWorker.controller), null);
    assert.equal(await page.evaluate(() => document.getElementById("errorBox").open), false);
    await context.close();
  });
});
