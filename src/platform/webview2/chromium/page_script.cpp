/*
 * Builds the two JavaScript programs that carry messages between host and page, and the file names
 * big host messages travel under. Each builder appends a JSON config to a constant function text,
 * so the result is a call that runs at once. A host message enters through __host in the isolated
 * world, crosses as a deliverEvent on the shared document, and waits in the main world until its
 * sequence number is due; page messages leave through the binding. Both scripts must be built from
 * the same PageScriptNames, or the events one dispatches find no listener in the other.
 */
#include "platform/webview2/chromium/page_script.h"

#include <nlohmann/json.hpp>

#include "platform/webview2/chromium/random_name.h"

namespace quorva::platform::chromium {

namespace {

// Runs before any page script, so the built-ins it keeps are the real ones; later changes
// the page makes to prototypes do not reach it.
constexpr char MAIN_WORLD[] = R"JS((function (config) {
  'use strict';
  const post = globalThis[config.binding];
  try { delete globalThis[config.binding]; } catch (e) {}
  if (typeof post !== 'function' || window !== window.top) return;
  const flags = config.switches;
  const apply = Reflect.apply;
  const stringify = JSON.stringify, parse = JSON.parse;
  const slice = String.prototype.slice, charCodeAt = String.prototype.charCodeAt;
  const listen = EventTarget.prototype.addEventListener;
  const unlisten = EventTarget.prototype.removeEventListener;
  const dispatch = EventTarget.prototype.dispatchEvent;
  const preventDefault = Event.prototype.preventDefault;
  const stopImmediate = Event.prototype.stopImmediatePropagation;
  const NativeMessageEvent = MessageEvent, NativeCustomEvent = CustomEvent;
  const NativeEventTarget = EventTarget, NativeFile = File, NativeMap = Map;
  const mapGet = Map.prototype.get, mapSet = Map.prototype.set, mapDelete = Map.prototype.delete;
  const mapHas = Map.prototype.has;
  const blobText = Blob.prototype.text, then = Promise.prototype.then;
  const defineProperty = Object.defineProperty, freeze = Object.freeze;
  const CHUNK = 131072;

  function send(head, json) {
    let i = 0;
    while (json.length - i > CHUNK) {
      let j = i + CHUNK;
      const unit = apply(charCodeAt, json, [j - 1]);
      if (unit >= 0xD800 && unit <= 0xDBFF) j--;
      post('c' + apply(slice, json, [i, j]));
      i = j;
    }
    post(head + apply(slice, json, [i]));
  }
  function serialize(message) {
    const json = stringify(message);
    return json === undefined ? 'null' : json;
  }

  if (flags.webMessage) {
    const target = new NativeEventTarget();
    let nextObjects = 0;
    const webview = freeze({
      postMessage(message) { send('m', serialize(message)); },
      postMessageWithAdditionalObjects(message, additionalObjects) {
        if (additionalObjects === null || typeof additionalObjects !== 'object' ||
            typeof additionalObjects.length !== 'number')
          throw new TypeError('additionalObjects must be array-like');
        const files = [];
        for (let i = 0; i < additionalObjects.length; i++) {
          const item = additionalObjects[i];
          if (item !== null && item !== undefined && !(item instanceof NativeFile))
            throw new TypeError('additionalObjects may hold File objects only');
          files[i] = item === undefined ? null : item;
        }
        const json = serialize(message);
        const id = nextObjects++;
        const handOff = new NativeCustomEvent(config.filesEvent, { detail: { id, files } });
        apply(dispatch, document, [handOff]);
        send('o' + id + ':', json);
      },
      addEventListener(type, listener, options) {
        apply(listen, target, [type, listener, options]);
      },
      removeEventListener(type, listener, options) {
        apply(unlisten, target, [type, listener, options]);
      },
    });
    const chrome = window.chrome || (window.chrome = {});
    defineProperty(chrome, 'webview', { value: webview, enumerable: true });

    // Host messages carry sequence numbers and are handed over in that order, whichever
    // way each came: as text, as the file a big one was written to (read here, so that
    // megabytes are not copied between worlds), or as its difference from the last big one,
    // whose text is kept here for that.
    let expected = 0;
    const waiting = new NativeMap();
    let base = null;
    // The edits replace stretches [start, end) of the kept text, in order and apart.
    function applyPatch(patch) {
      const text = base && base.seq === patch.base ? base.text : null;
      const edits = patch.edits;
      if (text === null || edits === null || typeof edits !== 'object' ||
          typeof edits.length !== 'number') return null;
      const valid = (n, low) => typeof n === 'number' && n % 1 === 0 && n >= low && n <= text.length;
      let result = '';
      let at = 0;
      for (let i = 0; i < edits.length; i++) {
        const edit = edits[i];
        if (edit === null || typeof edit !== 'object') return null;
        const start = edit[0], end = edit[1], middle = edit[2];
        if (!valid(start, at) || !valid(end, start) || typeof middle !== 'string') return null;
        result += apply(slice, text, [at, start]) + middle;
        at = end;
      }
      return result + apply(slice, text, [at]);
    }
    function handOver() {
      while (apply(mapHas, waiting, [expected])) {
        const next = apply(mapGet, waiting, [expected]);
        if (next.reading) return;
        if (next.patch) {
          next.text = applyPatch(next.patch);
          next.patch = null;
          if (next.text === null) {
            next.reading = true;  // until it comes again whole
            post('r' + next.seq);
            return;
          }
        }
        apply(mapDelete, waiting, [expected]);
        expected++;
        if (next.big && typeof next.text === 'string') base = { seq: next.seq, text: next.text };
        if (next.ack) post('k' + next.seq);
        if (typeof next.text !== 'string') continue;
        let data;
        try { data = parse(next.text); } catch (e) { continue; }
        apply(dispatch, target, [new NativeMessageEvent('message', { data })]);
      }
    }
    apply(listen, document, [config.deliverEvent, (event) => {
      apply(stopImmediate, event, []);
      const delivered = event.detail;
      if (!delivered || typeof delivered.seq !== 'number' || delivered.seq < expected) return;
      const entry = { seq: delivered.seq, text: delivered.text, ack: !!delivered.ack,
                      reading: false, big: false, patch: null };
      if (delivered.patch && typeof delivered.patch === 'object') {
        entry.patch = delivered.patch;
        entry.big = true;
        entry.ack = true;
      } else if (delivered.file instanceof NativeFile) {
        entry.big = true;
        entry.reading = true;
        apply(then, apply(blobText, delivered.file, []), [
          (text) => { entry.text = text; entry.reading = false; handOver(); },
          () => { entry.text = null; entry.reading = false; handOver(); }]);
      }
      apply(mapSet, waiting, [entry.seq, entry]);
      handOver();
    }, true]);
  }

  apply(listen, document, [config.switchesEvent, (event) => {
    apply(stopImmediate, event, []);
    const next = event.detail;
    if (next && typeof next === 'object') {
      flags.devTools = !!next.devTools;
      flags.contextMenus = !!next.contextMenus;
      flags.browserAccelerators = !!next.browserAccelerators;
    }
  }, true]);

  // The host's own keys: F11, Browser Back, Browser Forward. The host always handles them,
  // so they are taken from the page here, before any page listener.
  function isBrowserShortcut(k, ctrl, alt, shift) {
    if (k === 112 || k === 114 || k === 116 || k === 117 || k === 118 || k === 121 ||
        (k >= 168 && k <= 172)) return true;  // F1 F3 F5 F6 F7 F10, browser keys
    if (ctrl && !alt && shift)
      return k === 66 || k === 68 || k === 77 || k === 78 || k === 79 || k === 81 || k === 82 ||
             k === 84 || k === 87 || k === 46 || k === 9;
    if (ctrl && !alt)
      return (k >= 68 && k <= 72) || k === 74 || k === 75 || k === 76 || k === 78 || k === 79 ||
             k === 80 || k === 82 || k === 83 || k === 84 || k === 85 || k === 87 || k === 9 ||
             k === 33 || k === 34 || k === 115 || (k >= 49 && k <= 57);
    if (alt && !ctrl) return k === 37 || k === 39 || k === 36 || k === 68 || k === 69 || k === 70;
    return false;
  }
  function isDevToolsKey(k, ctrl, shift) {
    return k === 123 || (ctrl && shift && (k === 73 || k === 74 || k === 67)) || (ctrl && k === 85);
  }
  function onKey(event) {
    const k = event.keyCode;
    if (k === 122 || k === 166 || k === 167) {
      apply(preventDefault, event, []);
      apply(stopImmediate, event, []);
      post('a' + (event.type === 'keydown' ? 'd' : 'u') + (event.altKey ? 's' : 'n') + k);
      return;
    }
    if (event.type !== 'keydown') return;
    const ctrl = event.ctrlKey || event.metaKey;
    if ((!flags.browserAccelerators && isBrowserShortcut(k, ctrl, event.altKey, event.shiftKey)) ||
        (!flags.devTools && isDevToolsKey(k, ctrl, event.shiftKey)))
      apply(preventDefault, event, []);
  }
  apply(listen, window, ['keydown', onKey, true]);
  apply(listen, window, ['keyup', onKey, true]);

  apply(listen, window, ['contextmenu', (event) => {
    if (!flags.contextMenus) apply(preventDefault, event, []);
  }, true]);

  // The mouse's back and forward buttons go to the host window, not to the browser's history.
  function onMouseButton(event) {
    if (event.button !== 3 && event.button !== 4) return;
    apply(preventDefault, event, []);
    if (event.type === 'mouseup') post('x' + (event.button === 3 ? 'b' : 'f'));
  }
  for (const type of ['mousedown', 'mouseup', 'auxclick'])
    apply(listen, window, [type, onMouseButton, true]);

  if (config.headed) {
    apply(listen, window, ['resize', () => post('wr'), true]);
    apply(listen, document, ['visibilitychange', () => post('wv'), true]);
    apply(listen, window, ['focus', () => post('wf'), true]);
  }

  // As in WebView2 without a WindowCloseRequested handler: the page cannot close the window.
  try {
    defineProperty(window, 'close', { value: function close() {}, configurable: false });
  } catch (e) {}
}))JS";

// The change handler passes the File on unread, with the sequence number from its name; a name
// without that pattern is ignored. Additional objects stay in `files` until take() removes them.
// The main world dispatches them before it posts the matching 'o' payload, so the entry is there
// when the host asks; an unknown id, or a second take() of the same one, gives an empty list.
// keepTitle writes only when the title differs, which stops its own change from setting the
// observer off without end.
constexpr char ISOLATED_WORLD[] = R"JS((function (config) {
  'use strict';
  if (window !== window.top) return;
  const files = new Map();
  document.addEventListener(config.filesEvent, (event) => {
    const detail = event.detail;
    if (detail && typeof detail.id === 'number') files.set(detail.id, detail.files);
  }, true);
  const deliver = (seq, text) => document.dispatchEvent(
      new CustomEvent(config.deliverEvent, { detail: { seq, text } }));
  const patch = (seq, base, edits) => document.dispatchEvent(
      new CustomEvent(config.deliverEvent, { detail: { seq, patch: { base, edits } } }));
  const input = document.createElement('input');
  input.type = 'file';
  input.addEventListener('change', () => {
    const file = input.files[0];
    if (!file) return;
    const match = /^m(\d+)-/.exec(file.name);
    if (!match) return;
    const detail = { seq: Number(match[1]), file, ack: true };
    document.dispatchEvent(new CustomEvent(config.deliverEvent, { detail }));
  });
  let title = null;
  let observer = null;
  function keepTitle() {
    if (title === null) return;
    if (document.title !== title) document.title = title;
    if (!observer && document.head) {
      observer = new MutationObserver(keepTitle);
      observer.observe(document.head, { childList: true, subtree: true, characterData: true });
    }
  }
  document.addEventListener('DOMContentLoaded', keepTitle);
  globalThis.__host = {
    deliver,
    patch,
    input,
    take(id) { const list = files.get(id) || []; files.delete(id); return list; },
    title(text) { title = text; keepTitle(); },
    switches(next) {
      document.dispatchEvent(new CustomEvent(config.switchesEvent, { detail: next }));
    },
  };
}))JS";

}  // namespace

// Each call draws new names, so one result has to serve both scripts and the host; a second call
// gives names that scripts already built do not know.
PageScriptNames PageScriptNames::random() {
    // The values fill the struct by position: binding, world, deliverEvent, filesEvent,
    // switchesEvent. Reordering the fields without this list would swap names silently, since all
    // five are strings.
    return {"__b" + randomHex(16), "w" + randomHex(16), "e" + randomHex(16), "e" + randomHex(16),
            "e" + randomHex(16)};
}

// The script returns early in a frame that is not the top one, or where the binding is missing.
// `headed` adds the listeners that post 'wr', 'wv' and 'wf'. Long page messages are cut: 300000
// units go as two 'c' pieces of 131072 and a last 'm' of 37856, while exactly 131072 go as one
// 'm'. A cut that would split a surrogate pair moves back one unit. Pieces carry no id, so the
// receiver has to join them in arrival order.
std::string mainWorldScript(const PageScriptNames& names, const ScriptSwitches& switches,
                            bool headed) {
    // The keys must match what the script reads from `config`, since a misspelt one is just
    // undefined there: without 'binding' the script returns before it installs anything. Of the
    // switches, webMessage is read once at the start and decides whether chrome.webview is set up;
    // a later switchesEvent changes the other three only.
    const nlohmann::json config = {
        {"binding", names.binding},
        {"deliverEvent", names.deliverEvent},
        {"filesEvent", names.filesEvent},
        {"switchesEvent", names.switchesEvent},
        {"headed", headed},
        {"switches",
         {{"webMessage", switches.webMessage},
          {"devTools", switches.devTools},
          {"contextMenus", switches.contextMenus},
          {"browserAccelerators", switches.browserAccelerators}}},
    };
    // MAIN_WORLD is a function expression in parentheses, so the bracketed argument after it makes
    // the call. dump() quotes and escapes the strings, and its JSON reads as a JavaScript object
    // literal.
    return std::string(MAIN_WORLD) + "(" + config.dump() + ");";
}

// This script passes messages on in whatever order the host calls it; the main world sorts them.
// With 5 expected there, 6 waits until 5 is handed over, and a file still being read holds back
// those after it. A patch is applied at its turn: kept text abcdef with the edit [1, 3, X] gives
// aXdef. If the base number is not the kept one, the main world posts 'r' and holds that place
// until the message comes again.
std::string isolatedWorldScript(const PageScriptNames& names) {
    // The binding and the world's name stay out because the script reads neither. The event names
    // have to equal those in mainWorldScript's config.
    const nlohmann::json config = {
        {"deliverEvent", names.deliverEvent},
        {"filesEvent", names.filesEvent},
        {"switchesEvent", names.switchesEvent},
    };
    // Running the result defines __host in the top frame only; in a subframe the function returns
    // first, so host calls have to target the top document's isolated world.
    return std::string(ISOLATED_WORLD) + "(" + config.dump() + ");";
}

// The change handler in ISOLATED_WORLD reads back the m, the digits and the hyphen, and
// profile_slot.cpp looks for the m and .json when it clears leftovers, so a new format has to be
// made in all three places. Sequence 12 with random part ab gives m12-ab.json. The hyphen ends the
// number, so a random part that starts with a digit cannot extend it.
std::string messageFileName(unsigned long long seq, const std::string& randomPart) {
    return "m" + std::to_string(seq) + "-" + randomPart + ".json";
}

}  // namespace quorva::platform::chromium
