// Hostile documents render as inert content: nothing that runs, navigates,
// submits or escapes the document area survives, and pathological input
// still renders completely.
import assert from 'node:assert/strict';
import test from 'node:test';
import { JSDOM } from 'jsdom';
import { renderMarkdown } from '../../src/render/markdown/whole.js';
import { createSanitizer } from '../../src/render/sanitize.js';

// The interface's own ids live outside the document, as on the page.
const { window } = new JSDOM('<svg><symbol id="i-open"></symbol></svg><div class="markdown-body"><h2 id="seen"></h2></div>');
const sanitize = createSanitizer(window);
const MARK = 'c0ffee00-1234-4abc-8def-000000000001';

// The page's path: trusted units as they are, raw units through the sanitiser.
function pageHtml(markdown) {
  return renderMarkdown(markdown, { mark: MARK }).units.map((unit) => (unit.raw ? sanitize(unit.html, MARK) : unit.html)).join('');
}

// What a document's raw HTML must never keep: the way into the top layer over the
// interface, focus and key tricks, and the styles and classes of our own output.
const NEVER_FROM_RAW = ['popover', 'popovertarget', 'popovertargetaction', 'command', 'commandfor', 'interestfor',
  'anchor', 'inert', 'tabindex', 'accesskey', 'autofocus', 'contenteditable', 'form', 'for', 'usemap'];

function assertNothingOfOurs(html) {
  const holder = window.document.createElement('div');
  holder.innerHTML = html;
  for (const element of holder.querySelectorAll('*')) {
    for (const name of NEVER_FROM_RAW) assert.ok(!element.hasAttribute(name), `${name} survived on ${element.nodeName}`);
    const style = element.getAttribute('style');
    assert.ok(style === null || /^text-align:(?:left|right|center)$/.test(style), `style="${style}" survived`);
    assert.ok(![...element.classList].some((name) => name.startsWith('katex')), `class="${element.className}" survived`);
  }
  assert.ok(!['MAP', 'AREA', 'DIALOG'].some((name) => holder.querySelector(name)), 'a map, area or dialog survived');
}

function assertInert(html) {
  const holder = window.document.createElement('div');
  holder.innerHTML = html;
  for (const element of holder.querySelectorAll('*')) {
    assert.ok(!['SCRIPT', 'IFRAME', 'OBJECT', 'EMBED', 'FORM', 'STYLE', 'LINK', 'META', 'BASE', 'TEXTAREA', 'SELECT']
      .includes(element.nodeName), `${element.nodeName} survived`);
    for (const { name, value } of element.attributes) {
      assert.ok(!name.startsWith('on'), `${name} survived`);
      if (['href', 'src', 'data-href', 'data-src', 'action', 'formaction', 'xlink:href'].includes(name)) {
        assert.doesNotMatch(value.replace(/[\s\0]/g, ''), /^(?:javascript|vbscript|data:text)/i, `${name}=${value}`);
      }
    }
    if (element.nodeName === 'INPUT') assert.ok(element.disabled && element.type === 'checkbox');
  }
}

test('raw HTML loses everything active', async (t) => {
  const cases = [
    ['<script>alert(1)</script>', (out) => assert.doesNotMatch(out, /alert/)],
    ['<img src=x onerror="alert(1)">'],
    ['<a href="javascript:alert(1)">x</a>', (out) => assert.match(out, /<a>x<\/a>/)],
    ['<a href="JaVaScRiPt&colon;alert(1)">x</a>'],
    ['<a href="data:text/html,<script>alert(1)</script>">x</a>'],
    ['<svg><script>alert(1)</script><circle onload="alert(1)"/></svg>', (out) => assert.doesNotMatch(out, /alert|svg/)],
    ['<math><mtext><table><mglyph><style><img src=x onerror=alert(1)>', (out) => assert.doesNotMatch(out, /onerror/)],
    ['<iframe src="https://example.com"></iframe><object data="x"></object><embed src="x">'],
    ['<form action="https://example.com"><input name="q"><button formaction="x">Go</button></form>',
      (out) => assert.match(out, /<button type="button">Go<\/button>/)],
    ['<meta http-equiv="refresh" content="0;url=https://example.com"><base href="https://example.com/">'],
    ['<style>body { display: none }</style><link rel="stylesheet" href="https://example.com/x.css">'],
    ['<details open ontoggle="alert(1)"><summary>s</summary>body</details>',
      (out) => assert.match(out, /<details open=""><summary>s<\/summary>body<\/details>/)],
    ['<a href="other.md" target="_blank" data-href="https://evil.example">doc</a>',
      (out) => assert.match(out, /<a href="other.md">doc<\/a>/)],
    ['<img src="a.png" data-src="https://evil.example/x.png" srcset="https://evil.example/y.png 2x">',
      (out) => assert.match(out, /<img src="a.png">/)],
    ['<div class="toolbar code-block" style="position:fixed;inset:0">fake chrome</div>',
      (out) => assert.match(out, /<div class="code-block">fake chrome<\/div>/)],
    ['<h2 id="title">Title</h2><img name="cookie" id="images">',
      (out) => assert.match(out, /<h2 id="title">Title<\/h2><img>/)],
    ['<p>x</p><input type="text" value="secret"><input type="checkbox" checked>'],
    // Dressed up as our own output, to cover the window or hide text from the reader.
    ['<span class="katex" style="position:fixed;inset:0;z-index:99;background:white">fake</span>',
      (out) => assert.match(out, /<span>fake<\/span>/)],
    ['<div class="katex"><span class="katex-html" style="position:fixed;top:0">inner</span></div>'],
    ['<div popover="manual" id="fake">fake</div><button popovertarget="fake" popovertargetaction="show">open</button>',
      (out) => assert.match(out, /<div id="fake">fake<\/div><button type="button">open<\/button>/)],
    ['<button command="show-modal" commandfor="settings" interestfor="fake">x</button><div anchor="toolbar">a</div>'],
    ['<p inert tabindex="1" accesskey="o" contenteditable="true" autofocus>focus thief</p>',
      (out) => assert.match(out, /<p>focus thief<\/p>/)],
    ['<dialog open>modal</dialog><label for="q">l</label><button form="f">b</button>'],
    ['<img src="a.png" usemap="#m"><map name="m"><area href="https://evil.example/" shape="default"></map>'],
    ['<div class="code-block" data-own="guessed"><button class="code-copy">Copy</button><pre><code>hidden</code></pre></div>',
      (out) => assert.doesNotMatch(out, /data-own/)],
    ['<h2 id="i-open">takes the icon</h2><h2 id="seen">again</h2>',
      (out) => assert.match(out, /<h2>takes the icon<\/h2><h2 id="seen">again<\/h2>/)],
    // Math inside raw HTML travels as TeX and is typeset only after sanitising.
    ['<div>\n\n$x^2$ and\n\n$$\\sqrt{y}$$\n\n</div>',
      (out) => assert.match(out, /<span class="math-inline">x\^2<\/span>.*<span class="math-display">\\sqrt\{y\}<\/span>/s)],
    // Our own code block inside raw HTML keeps the renderer's token for the page to claim.
    ['<details>\n\n```js\nx\n```\n\n</details>', (out) => assert.match(out, new RegExp(`<div class="code-block" data-own="${MARK}"`))],
  ];
  for (const [markdown, check] of cases) {
    await t.test(markdown, () => {
      const out = pageHtml(markdown);
      assertInert(out);
      assertNothingOfOurs(out);
      check?.(out);
    });
  }
});

test('markdown never produces active content of its own', async (t) => {
  const cases = [
    '[x](javascript:alert(1))',
    '[x](JAVASCRIPT:alert(1))',
    '[x](vbscript:msgbox)',
    '[x](data:text/html;base64,PHNjcmlwdD4=)',
    '![x](javascript:alert(1))',
    '<javascript:alert(1)>',
    '[x]: javascript:alert(1)\n\n[x]',
    '```js" onmouseover="alert(1)\ncode\n```',
    '$\\href{javascript:alert(1)}{x}$',
    '$\\htmlStyle{position:fixed}{x}$',
    '# x" onclick="alert(1)',
    '---\n"<img src=x onerror=alert(1)>": "<script>"\n---',
  ];
  for (const markdown of cases) {
    await t.test(markdown, () => {
      const { units } = renderMarkdown(markdown);
      assert.ok(units.every((unit) => !unit.raw), 'no raw HTML in this input');
      assertInert(units.map((unit) => unit.html).join(''));
    });
  }
});

test('pathological input renders completely', async (t) => {
  const cases = [
    ['emphasis', '*a **b '.repeat(20000), (out) => assert.equal(out.match(/a /g).length, 20000)],
    ['brackets', `${'['.repeat(20000)}x${']'.repeat(20000)}`, (out) => assert.match(out, /\[{100}x\]{100}/)],
    ['links', '[a](b '.repeat(10000), (out) => assert.equal(out.match(/\[a\]\(b/g).length, 10000)],
    ['nested quotes', `${'> '.repeat(5000)}deep`, (out) => assert.match(out, /<blockquote/)],
    ['nested lists', Array.from({ length: 2000 }, (_, i) => `${'  '.repeat(i)}- item ${i}`).join('\n'),
      (out) => assert.match(out, /item 0/)],
    ['dollar signs', 'costs $5 and '.repeat(20000), (out) => assert.equal(out.match(/\$5/g).length, 20000)],
    ['wide table', `${'|c'.repeat(3000)}|\n${'|-'.repeat(3000)}|\n${'|x'.repeat(3000)}|`,
      (out) => assert.equal(out.match(/<td>x<\/td>/g)?.length ?? 0, out.match(/<th>c<\/th>/g).length)],
    ['long table', `|a|b|\n|-|-|\n${'|1|2|\n'.repeat(10000)}`, (out) => assert.equal(out.match(/<td>1<\/td>/g).length, 10000)],
    ['long list', Array.from({ length: 10000 }, (_, i) => `- item ${i}`).join('\n'), (out) => assert.equal(out.match(/<li/g).length, 10000)],
    ['deep TeX', `$${'{'.repeat(5000)}x${'}'.repeat(5000)}$`, (out) => assert.match(out, /katex|math-error/)],
    ['backticks', '`a``'.repeat(20000), (out) => assert.ok(out.includes('a'))],
    ['autolinks and near misses', 'www.a.b www._ a@b.c a@ :tada: :x~ '.repeat(5000),
      (out) => assert.deepEqual([out.match(/<a /g).length, out.match(/🎉/g).length], [10000, 5000])],
    ['tildes', '~a ~~'.repeat(20000), (out) => assert.equal(out.match(/~/g).length, 60000)],
    // An unclosed comment hides the rest, as in any browser; nothing of it leaks out.
    ['html comments', `text\n\n${'<!--'.repeat(20000)}`, (out) => assert.equal(out, '<p data-line="0">text</p>\n')],
  ];
  for (const [name, markdown, check] of cases) {
    await t.test(name, () => {
      const out = pageHtml(markdown);
      assertInert(out);
      check(out);
    });
  }
});
