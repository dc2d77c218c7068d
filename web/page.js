// SPDX-License-Identifier: MIT
"use strict";
// The page's behaviour: the keyboard rules of the desktop editions, the two
// commands (run by the core in WebAssembly), the error boxes, the choice of
// the one-column layout where the window's text does not fit. The controls,
// their order and names come from kLayout and the markup, both written from
// the layout table. Numbers are never read, computed or written here: the
// core does that through the boxes.

const KorvaltPage = (() => {
  const byId = (id) => document.getElementById(id);
  // A BOM in a text is a character like any other: the decoder keeps it.
  const decoder = new TextDecoder("utf-8", { ignoreBOM: true });
  const encoder = new TextEncoder();

  let ready = false;       // the core has started and the commands are wired
  let runtimeUp = false;   // the core's code runs (it can report errors)
  let scriptError = null;  // an error of a call from the core, reported after it
  let focusBeforeBox = null;
  let boxCopyText = "";

  // UTF-8 in the core's memory to a string, by its length (a NUL is kept).
  // Short texts of ASCII and two-byte sequences (the control names, the
  // results, the Russian status) skip the decoder, which costs more than the
  // whole conversion; anything else (three- and four-byte sequences, bytes
  // that are not UTF-8) goes to it whole. The memory is looked up once a
  // call (a global of the page, slow to reach).
  function fromUtf8(at, length) {
    const heap = HEAPU8;
    const end = at + length;
    if (length <= 32) {
      let text = "";
      for (let i = at; i < end; ++i) {
        const byte = heap[i];
        if (byte < 0x80) {
          text += String.fromCharCode(byte);
        } else if (byte >= 0xc2 && byte <= 0xdf && i + 1 < end && (heap[i + 1] & 0xc0) === 0x80) {
          // U+0080 to U+07FF: five bits of the lead byte, six of the next.
          text += String.fromCharCode(((byte & 0x1f) << 6) | (heap[i + 1] & 0x3f));
          ++i;
        } else {
          return decoder.decode(heap.subarray(at, end));
        }
      }
      return text;
    }
    return decoder.decode(heap.subarray(at, end));
  }

  // UTF-16 units in the core's memory to a string, by their number, in
  // pieces small enough to pass as arguments.
  function fromUtf16(at, length) {
    const units = HEAPU16.subarray(at >> 1, (at >> 1) + length);
    let text = "";
    for (let i = 0; i < length; i += 4096)
      text += String.fromCharCode.apply(null, units.subarray(i, i + 4096));
    return text;
  }

  // The most UTF-8 bytes a string can need (three per UTF-16 unit).
  const utf8Room = (text) => 3 * text.length;

  // Writes text as UTF-8 into room bytes of the core's memory at `at`;
  // returns the bytes written. Short ASCII texts are copied by hand, for the
  // same reason.
  function intoUtf8(text, at, room) {
    const heap = HEAPU8;
    if (text.length <= 32) {
      let i = 0;
      for (; i < text.length; ++i) {
        const unit = text.charCodeAt(i);
        if (unit >= 0x80) break;
        heap[at + i] = unit;
      }
      if (i === text.length) return i;
    }
    return encoder.encodeInto(text, heap.subarray(at, at + room)).written;
  }

  // A copy of text as UTF-8 in the core's memory, for the caller to free:
  // its address and length.
  function toCore(text) {
    const room = utf8Room(text) + 1;
    const at = _malloc(room);
    if (at === 0) throw new RangeError("no memory for a text of " + text.length);
    return [at, intoUtf8(text, at, room)];
  }

  // Calls fn(at, length) with a copy of text as UTF-8 in the core's memory.
  function withUtf8(text, fn) {
    const [at, length] = toCore(text);
    try {
      return fn(at, length);
    } finally {
      _free(at);
    }
  }

  // The page's file name, as the address bar shows it decoded.
  function fileName() {
    const path = location.pathname;
    const name = path.slice(path.lastIndexOf("/") + 1);
    try {
      return decodeURIComponent(name);
    } catch (e) {
      return name;
    }
  }

  // The decimal separator of the browser's first language, read once.
  function decimalSeparator() {
    try {
      const language = (navigator.languages && navigator.languages[0]) || navigator.language;
      const parts = new Intl.NumberFormat(language).formatToParts(1.5);
      const decimal = parts.find((p) => p.type === "decimal");
      return decimal ? decimal.value : ".";
    } catch (e) {
      return ".";
    }
  }

  // Runs fn for the core: true when it succeeded; its error is kept for the
  // report once the core has returned.
  function fromCore(fn) {
    try {
      fn();
      return true;
    } catch (e) {
      if (scriptError === null) scriptError = e;
      return false;
    }
  }

  // Calls into the core, then reports what failed in the script meanwhile.
  function intoCore(fn) {
    scriptError = null;
    fn();
    const failed = scriptError;
    scriptError = null;
    if (failed !== null) throw failed;
  }

  // The parameter boxes' texts for the core: the room they need, and when
  // that fits the capacity bytes at `at`, the copy at once; else the core
  // makes the room (and reports, as any failed allocation, when it cannot)
  // and asks for the copy. The copy puts each text after the one before and
  // each one's length into `lengths`. The boxes' names come as one text,
  // the same each time.
  let takenTexts = [];
  let boxNamesAt = -1;
  let boxNames = [];
  function takeBoxTexts(namesAt, namesLength, at, capacity, lengths) {
    if (namesAt !== boxNamesAt) {
      boxNames = fromUtf8(namesAt, namesLength).split(" ");
      boxNamesAt = namesAt;
    }
    takenTexts = boxNames.map(boxText);
    let room = 0;
    for (const text of takenTexts) room += utf8Room(text);
    if (room <= capacity) copyTakenTexts(at, room, lengths);
    return room;
  }
  function copyTakenTexts(at, room, lengths) {
    let written = 0;
    for (let i = 0; i < takenTexts.length; ++i) {
      const length = intoUtf8(takenTexts[i], at + written, room - written);
      HEAPU32[(lengths >> 2) + i] = length;
      written += length;
    }
    takenTexts = [];
  }

  function boxText(name) {
    return byId(name).value;
  }

  // The program writes a box as the desktop editions do: the caret at the
  // start, nothing selected, the text shown from its first character.
  function setBox(box, text, focused) {
    box.value = text;
    // A new text puts the caret at its end; the same one leaves the caret
    // where the last write put it, and moving it costs more than the write.
    if (box.selectionStart !== 0 || box.selectionEnd !== 0) box.setSelectionRange(0, 0);
    // A box without the focus shows its text from the start by itself; one
    // with the focus keeps its scroll, which costs a layout to reset.
    if (box === focused) box.scrollLeft = 0;
  }

  // The focused element, as document.activeElement gives it, which costs
  // more than a box's write: looked up when first needed after the focus
  // last moved (every move is a focusin or focusout of the document) and
  // kept until it moves again.
  let focusedKnown = false;
  let focusedElement = null;
  function focusMoved() {
    focusedKnown = false;
  }
  function focusedNow() {
    if (!focusedKnown) {
      focusedElement = document.activeElement;
      focusedKnown = true;
    }
    return focusedElement;
  }

  // A command's box writes, in the order it made them: count records of
  // four 32-bit words in the core's memory at `at` (a box's name, address
  // and length, then its text's). Writing a box moves no focus. The names
  // are the layout table's, at the same addresses each time: each address
  // keeps its element, and the last text written there with its UTF-8
  // bytes: the same bytes again (a Calculate repeated, the same status) are
  // the same string, without decoding them.
  const boxesByName = new Map();
  function setBoxes(at, count) {
    const words = HEAPU32;
    const heap = HEAPU8;
    const focused = focusedNow();
    for (let i = 0, w = at >> 2; i < count; ++i, w += 4) {
      let box = boxesByName.get(words[w]);
      if (box === undefined) {
        box = { element: byId(fromUtf8(words[w], words[w + 1])), bytes: null, text: "" };
        boxesByName.set(words[w], box);
      }
      const textAt = words[w + 2];
      const length = words[w + 3];
      if (!sameBytes(box.bytes, heap, textAt, length)) {
        box.text = fromUtf8(textAt, length);
        box.bytes = length <= 32 ? heap.slice(textAt, textAt + length) : null;
      }
      setBox(box.element, box.text, focused);
    }
  }
  // Whether the length bytes at `at` are those kept (none are kept for a
  // text longer than 32 bytes, which is decoded each time, nor before a
  // box's first write).
  function sameBytes(kept, heap, at, length) {
    if (kept === null || kept.length !== length) return false;
    for (let i = 0; i < length; ++i) if (kept[i] !== heap[at + i]) return false;
    return true;
  }

  // Tells a screen reader the results and the status after a command.
  function announceResults() {
    byId("announcer").textContent = kLayout.results
      .map(([id, name]) => name + ": " + byId(id).value)
      .join("; ");
  }

  // A box shows its text as the core gives it, the marks the core adds to an
  // error's message included: they keep the user's own text from
  // reordering the rest. Screen readers are given the message itself.
  function showError(caption, shown, message, copyText) {
    const box = byId("errorBox");
    if (box.open) box.close();
    byId("errorCaption").textContent = caption;
    byId("errorCaption").removeAttribute("lang");  // a title may be in any language
    byId("errorText").textContent = shown;
    byId("errorMessage").textContent = message;
    boxCopyText = copyText;
    focusBeforeBox = document.activeElement;
    box.showModal();
    byId("errorOk").focus();
  }

  function showFatal(caption, report, copyText) {
    showError(caption, report, report, copyText);
    byId("errorCaption").lang = "en";
  }

  // A page whose core did not start is left as a form that cannot be used.
  function disableForm() {
    byId("window").inert = true;
    focusMoved();  // an inert box may lose the focus without an event
  }

  // The core could not be loaded or was refused (no WebAssembly, a security
  // policy that forbids compiling it): no report of the core can be made, so
  // the page says what the browser said.
  function cannotStart(reason) {
    whenParsed(() => showCannotStart(reason));
  }
  function showCannotStart(reason) {
    disableForm();
    const said = reason && reason.message ? String(reason.message) : String(reason);
    const report = kLayout.cannotStart + "\n" + said;
    showFatal(kLayout.fatalCaption, report, kLayout.fatalCaption + "\n" + report);
  }

  // Anything the script did not expect ends in the Application Error box.
  function reportUnexpected(error) {
    whenParsed(() => showUnexpected(error));
  }
  function showUnexpected(error) {
    try {
      if (!ready) disableForm();
      if (!runtimeUp) {
        cannotStart(error);
        return;
      }
      // The report names the page's file, one of the core's settings.
      if (!settingsGiven) {
        try {
          giveSettings();
        } catch (e) {
          // The error at hand is the one reported.
        }
      }
      const name = error && error.name ? String(error.name) : typeof error;
      withUtf8(name, (at, length) => intoCore(() => _korvalt_report_script_error(at, length)));
    } catch (e) {
      console.error(e);
    }
  }

  function guarded(fn) {
    return (...args) => {
      try {
        return fn(...args);
      } catch (e) {
        reportUnexpected(e);
      }
    };
  }

  // A command clicked before the core is ready runs once it is.
  let early = null;
  function runCommand(command) {
    if (!ready) {
      if (!byId("window").inert) early = command;
      return;
    }
    giveSettings();
    intoCore(command);
    announceResults();
  }

  function exit() {
    // Browsers close only a tab that a script opened or that has no history;
    // elsewhere the page leaves the calculator for an empty page, as an
    // ended program leaves the screen, and Back brings it back.
    window.close();
    setTimeout(guarded(() => location.assign("about:blank")), 100);
  }

  function moveFocus(step) {
    const order = kLayout.tabOrder;
    const at = order.indexOf(document.activeElement && document.activeElement.id);
    const next = at < 0 ? (step > 0 ? 0 : order.length - 1) : (at + step + order.length) % order.length;
    // Entering a box from the keyboard selects its whole text, so that
    // typing replaces it (a click only places the caret).
    const control = byId(order[next]);
    control.focus();
    if (control.tagName === "INPUT") control.select();
  }

  function closeBox() {
    byId("errorBox").close();
  }

  function onBoxKey(event) {
    if (event.key === "Enter" || event.key === "Escape") {
      event.preventDefault();
      closeBox();
    } else if (event.key === "Tab") {
      event.preventDefault();
      byId("errorOk").focus();
    }
    event.stopPropagation();
  }

  function onKey(event) {
    if (byId("errorBox").open) {
      onBoxKey(event);
      return;
    }
    if (!ready) return;
    const modified = event.shiftKey || event.ctrlKey || event.altKey || event.metaKey;
    const active = document.activeElement;
    switch (event.key) {
      case "Tab":
        if (event.ctrlKey || event.altKey || event.metaKey) return;
        event.preventDefault();
        moveFocus(event.shiftKey ? -1 : 1);
        return;
      case "Enter":
        event.preventDefault();
        if (modified) return;
        // A button with the focus clicks itself; anywhere else the default
        // button takes the key.
        if (active && active.tagName === "BUTTON") active.click();
        else byId(kLayout.defaultButton).click();
        return;
      case "Escape":
        event.preventDefault();
        return;
      case "a":
      case "A":
        // Ctrl+A selects a box's text; outside a box there is nothing to select.
        if ((event.ctrlKey || event.metaKey) && !(active && active.tagName === "INPUT"))
          event.preventDefault();
        return;
      default:
    }
  }

  // A paste into a box puts there what the core's paste rule keeps of the
  // text (up to its first line break), where the browser would keep it all.
  function onPaste(event) {
    const box = event.target;
    if (!(box instanceof HTMLInputElement) || !event.clipboardData) return;
    event.preventDefault();
    insertPasted(event.clipboardData.getData("text/plain"));
  }

  // A text dropped on a box from elsewhere goes in by the same rule, at the
  // place it was dropped; a drag within the page's boxes (one line already)
  // is left to the browser.
  let dragInPage = false;
  function onDrop(event) {
    const box = event.target;
    if (dragInPage || !(box instanceof HTMLInputElement) || !event.dataTransfer) return;
    event.preventDefault();
    const caret = document.caretPositionFromPoint
      ? document.caretPositionFromPoint(event.clientX, event.clientY)
      : null;
    const at = caret && caret.offsetNode === box ? caret.offset : box.value.length;
    box.focus();
    box.setSelectionRange(at, at);
    insertPasted(event.dataTransfer.getData("text/plain"));
  }

  // Puts what the paste rule keeps of text in place of the focused box's
  // selection.
  function insertPasted(text) {
    const at = _malloc(2 * text.length + 2);
    if (at === 0) throw new RangeError("no memory for a text of " + text.length);
    try {
      const units = HEAPU16;
      for (let i = 0; i < text.length; ++i) units[(at >> 1) + i] = text.charCodeAt(i);
      const kept = text.slice(0, _korvalt_pasted_length(at, text.length));
      // As typing does: the selection is replaced, and Ctrl+Z undoes it.
      document.execCommand("insertText", false, kept);
    } finally {
      _free(at);
    }
  }

  // With nothing selected, Ctrl+C in the error box copies the core's text of
  // the box.
  function onCopy(event) {
    if (!byId("errorBox").open || String(window.getSelection()) !== "") return;
    event.clipboardData.setData("text/plain", boxCopyText);
    event.preventDefault();
  }

  // The window's places hold the window font's text; larger text (a
  // minimum font size, wider letter or line spacing) would run past them, and
  // then the page takes the one-column layout, as a narrow screen does. A
  // caption must stay within its room in its group and one line high, a
  // button's text and a heading line within their boxes; measured in the
  // window's layout.
  const narrow = matchMedia("(width < " + kLayout.width + "px)");
  function textFits() {
    for (const [id, width, height] of kLayout.captions) {
      const e = byId(id);
      if (e.offsetWidth > width || e.offsetHeight > height + 1) return false;
    }
    for (const e of document.querySelectorAll("#window .button span, #window .heading")) {
      const box = e.closest(".button") || e;
      if (e.scrollWidth > box.clientWidth || e.offsetHeight > box.clientHeight + 1) return false;
    }
    return true;
  }
  function fit() {
    if (narrow.matches) return;
    const root = document.documentElement;
    root.classList.remove("flow");
    if (!textFits()) root.classList.add("flow");
  }

  // The core may be ready before the markup after the script is (the script
  // that marks that end); what needs all of the page's elements waits for
  // it.
  let parsed = false;
  const waiting = [];
  function whenParsed(fn) {
    if (parsed) fn();
    else waiting.push(fn);
  }

  function runtimeInitialized() {
    runtimeUp = true;
    whenParsed(guarded(start));
  }

  // The core's settings: the decimal separator of the browser's language and
  // the page's file name. Reading the separator costs the browser some
  // milliseconds of loading its locale data (about 10), so it is done after
  // the page's first contentful paint, or at once when a command comes first.
  let settingsGiven = false;
  function giveSettings() {
    if (settingsGiven) return;
    settingsGiven = true;
    try {
      withUtf8(decimalSeparator(), (separator, separatorLength) =>
        withUtf8(fileName(), (module, moduleLength) =>
          intoCore(() => _korvalt_start(separator, separatorLength, module, moduleLength))
        )
      );
    } catch (e) {
      // A core without its settings does not start: the form is left unusable.
      ready = false;
      delete document.documentElement.dataset.ready;
      disableForm();
      throw e;
    }
  }

  // Runs fn in a task of its own once the browser has shown the page's first
  // contentful paint (a task queued at once could run before it: the text
  // waits for the font). Where paints are not observed, after the next frame.
  function afterFirstPaint(fn) {
    const later = () => setTimeout(fn, 0);
    if (!(window.PerformanceObserver && (PerformanceObserver.supportedEntryTypes || []).includes("paint"))) {
      requestAnimationFrame(later);
      return;
    }
    const observer = new PerformanceObserver((list) => {
      if (list.getEntriesByName("first-contentful-paint").length === 0) return;
      observer.disconnect();
      later();
    });
    observer.observe({ type: "paint", buffered: true });
  }

  function start() {
    ready = true;
    document.addEventListener("paste", guarded(onPaste));
    document.addEventListener("dragstart", () => (dragInPage = true));
    document.addEventListener("dragend", () => (dragInPage = false));
    document.addEventListener("drop", guarded(onDrop));
    byId(kLayout.tabOrder[0]).focus();
    document.documentElement.dataset.ready = "true";
    performance.mark("korvalt-ready");  // for the start-up figures
    afterFirstPaint(guarded(giveSettings));
    if (early) {
      const command = early;
      early = null;
      runCommand(command);
    }
  }

  window.addEventListener("error", (event) => {
    event.preventDefault();
    reportUnexpected(event.error);
  });
  window.addEventListener("unhandledrejection", (event) => {
    event.preventDefault();
    reportUnexpected(event.reason);
  });
  // The end of the page's markup: its elements are all there.
  function bodyParsed() {
    // The error box works before the core has started, for the report of a
    // core that cannot start.
    byId("errorOk").addEventListener("click", guarded(closeBox));
    byId("errorBox").addEventListener(
      "close",
      guarded(() => {
        if (focusBeforeBox && focusBeforeBox.focus) focusBeforeBox.focus();
      })
    );
    document.addEventListener("focusin", focusMoved, true);
    document.addEventListener("focusout", focusMoved, true);
    document.addEventListener("keydown", guarded(onKey), true);
    document.addEventListener("copy", guarded(onCopy));
    byId(kLayout.calculate).addEventListener("click", guarded(() => runCommand(() => _korvalt_calculate())));
    byId(kLayout.clear).addEventListener("click", guarded(() => runCommand(() => _korvalt_clear())));
    byId(kLayout.exit).addEventListener("click", guarded(exit));
    narrow.addEventListener("change", guarded(fit));
    // The texts' sizes are watched from the first paint on: an element's
    // first notification comes at once, and would only fit the page again in
    // its first frame (fit runs below); a change before is seen then too.
    afterFirstPaint(
      guarded(() => {
        const watch = new ResizeObserver(guarded(fit));
        for (const [id] of kLayout.captions) watch.observe(byId(id));
        for (const e of document.querySelectorAll("#window .button span, #window .heading")) watch.observe(e);
      })
    );

    // The installable copy of the page (the one with a manifest) keeps itself
    // for use offline; where its worker cannot be registered it works as a
    // plain page.
    if (document.querySelector('link[rel="manifest"]') && navigator.serviceWorker) {
      window.addEventListener("load", () =>
        navigator.serviceWorker.register("service-worker.js").catch((e) => console.warn(e))
      );
    }
    parsed = true;
    for (const fn of waiting.splice(0)) fn();
    // The page's first layout, after the core's start has moved the focus,
    // so that the first frame lays out nothing again.
    guarded(fit)();
  }

  return {
    fromUtf8, fromUtf16, fromCore, takeBoxTexts, copyTakenTexts, boxText, setBoxes,
    showError, showFatal, runtimeInitialized: guarded(runtimeInitialized),
    cannotStart: guarded(cannotStart), bodyParsed: guarded(bodyParsed),
  };
})();

// Base64 text to its bytes, in one call where the browser has one (a loop
// over atob's string costs about 2 ms for the core).
function korvaltBytes(base64) {
  if (Uint8Array.fromBase64) return Uint8Array.fromBase64(base64);
  const bytes = atob(base64);
  const binary = new Uint8Array(bytes.length);
  for (let i = 0; i < bytes.length; ++i) binary[i] = bytes.charCodeAt(i);
  return binary;
}

// The window font is in the style as a data: address, which the browser reads
// only once the page's first style is computed (here in the middle of the
// script's start), and in a task of its own, after the page's first frame:
// that frame shows no text, and the text waits for the next one. The same
// bytes given to the font set as a FontFace are ready at once, for the first
// layout; where that fails, the style's font is still there.
(function useWindowFontNow() {
  try {
    // The style's text as written (its rules' own text would be made anew).
    const style = document.querySelector("style").textContent;
    const face = /^\s*@font-face\{font-family:"([^"]+)";src:url\(data:font\/ttf;base64,/.exec(style);
    if (!face) return;
    const start = face[0].length;
    document.fonts.add(new FontFace(face[1], korvaltBytes(style.slice(start, style.indexOf(")", start)))));
  } catch (e) {
    // The style's own font is loaded as before.
  }
})();

// The core's WebAssembly is kept in the page as base64 text in a comment of
// a template: text that the script engine never parses, and that the HTML
// parser reads through faster than a script's.
function korvaltCoreBinary() {
  const element = document.getElementById("coreBinary");
  const text = element.content.firstChild.data;
  element.remove();
  return korvaltBytes(text);
}

var Module = {
  wasmBinary: korvaltCoreBinary(),
  onRuntimeInitialized: KorvaltPage.runtimeInitialized,
  onAbort: KorvaltPage.cannotStart,
};
