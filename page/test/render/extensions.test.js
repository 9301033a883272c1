// The reader's Markdown extensions, case tables per feature.
import assert from 'node:assert/strict';
import test from 'node:test';
import { JSDOM } from 'jsdom';
import { renderMarkdown } from '../../src/render/markdown/whole.js';
import { createSlugger, sluggerAfter } from '../../src/render/markdown/slugs.js';

const html = (markdown) => renderMarkdown(markdown).html;

test('GitHub alerts', async (t) => {
  const cases = [
    ['> [!NOTE]\n> Read this.', 'note', 'Note'],
    ['> [!TIP]\n> Faster.', 'tip', 'Tip'],
    ['> [!IMPORTANT]\n> Key.', 'important', 'Important'],
    ['> [!WARNING]\n> Careful.', 'warning', 'Warning'],
    ['> [!caution]\n> Danger.', 'caution', 'Caution'],
    ['> [!NOTE]\n>\n> Second paragraph.', 'note', 'Note'],
  ];
  for (const [markdown, kind, title] of cases) {
    await t.test(markdown, () => {
      const out = html(markdown);
      assert.match(out, new RegExp(`<div class="markdown-alert markdown-alert-${kind}"[^>]*><p class="markdown-alert-title">${title}</p>`));
      assert.doesNotMatch(out, /\[!|<blockquote/);
    });
  }
  const quotes = ['> [!NOTE] text on the marker line', '> [!FOO]\n> unknown kind', '> [!NOTE]', '- > [!NOTE]\n  > nested in a list'];
  for (const markdown of quotes) {
    await t.test(`stays a quote: ${markdown}`, () => {
      const out = html(markdown);
      assert.match(out, /<blockquote/);
      assert.doesNotMatch(out, /markdown-alert/);
    });
  }
});

test('heading slugs follow GitHub', async (t) => {
  const cases = [
    ['Hello World', 'hello-world'],
    ['日本語の見出し', '日本語の見出し'],
    ['設定（上級者向け）', '設定上級者向け'],
    ['全角\u3000スペース', '全角スペース'],
    ['API & SDK!', 'api--sdk'],
    ['C++ / C#', 'c--c'],
    ['Ünïcödé Straße', 'ünïcödé-straße'],
    ['🎉 Party', '-party'],
    ['snake_case and kebab-case', 'snake_case-and-kebab-case'],
  ];
  for (const [text, id] of cases) {
    await t.test(text, () => assert.equal(createSlugger()(text), id));
  }
  await t.test('repeats get -1, -2 and never reuse a taken id', () => {
    const slug = createSlugger();
    assert.deepEqual(['Intro', 'Intro', 'Intro-1', 'Intro'].map(slug), ['intro', 'intro-1', 'intro-1-1', 'intro-2']);
  });
  await t.test('a slugger set down from known ids goes on as one that made them', () => {
    const texts = ['Intro', 'Intro', 'Intro-1', 'Intro', 'A', 'a', 'Intro-2', '', ''];
    const later = ['Intro', 'Intro-1', 'A', 'A-1', 'Intro-3', ''];
    const whole = createSlugger();
    const given = texts.map((text) => ({ text, id: whole(text) }));
    const resumed = sluggerAfter(given);
    assert.deepEqual(later.map(resumed), later.map(whole));
  });
  await t.test('ids come from the heading text, not its markup', () => {
    const { headings, html: out } = renderMarkdown('# **Bold** `code` [link](x.md) ![img](a.png)\n\n## 概要\n\n## 概要');
    assert.deepEqual(headings.map(({ id, text, level }) => ({ id, text, level })), [
      { id: 'bold-code-link', text: 'Bold code link', level: 1 },
      { id: '概要', text: '概要', level: 2 },
      { id: '概要-1', text: '概要', level: 2 },
    ]);
    assert.match(out, /<h2 id="概要-1" data-line="4">/);
  });
});

test('front matter', async (t) => {
  await t.test('becomes a collapsed table and the result object, never text', () => {
    const result = renderMarkdown('---\ntitle: 報告書\ntags: [a, b]\nmeta:\n  draft: true\n---\n# Body');
    assert.deepEqual(result.frontMatter, { title: '報告書', tags: ['a', 'b'], meta: { draft: true } });
    assert.match(result.html, /^<details class="front-matter" data-line="0"><summary>Metadata<\/summary><table>/);
    assert.match(result.html, /<th scope="row">title<\/th><td>報告書<\/td>/);
    assert.match(result.html, /<th scope="row">tags<\/th><td>a, b<\/td>/);
    assert.match(result.html, /<h1 id="body" data-line="6">Body<\/h1>/);
  });
  await t.test('unreadable YAML shows its source in the metadata block', () => {
    const result = renderMarkdown('---\nkey: [unclosed\n---\ntext');
    assert.equal(result.frontMatter, null);
    assert.match(result.html, /<details class="front-matter"[^>]*>.*<p class="front-matter-error">.+<\/p><pre><code>key: \[unclosed\n<\/code><\/pre><\/details>/s);
    assert.match(result.html, /<p data-line="3">text<\/p>/);
  });
  await t.test('without a parser (its module did not load) the block still stays out of the text', () => {
    const result = renderMarkdown('---\ntitle: x\n---\ntext', { parseYaml: null });
    assert.equal(result.frontMatter, null);
    assert.match(result.html, /<p class="front-matter-error">.+<\/p><pre><code>title: x\n<\/code><\/pre><\/details>/s);
    assert.match(result.html, /<p data-line="3">text<\/p>/);
  });
  await t.test('custom tags are not types', () => {
    const result = renderMarkdown('---\nx: !!js/function "function () {}"\n---\n');
    assert.equal(result.frontMatter, null);
    assert.match(result.html, /front-matter-error/);
  });
  await t.test('an alias bomb stays small', () => {
    const levels = ['a: &a [x, x, x, x, x, x, x, x, x, x]'];
    for (let i = 1; i < 9; i++) levels.push(`${'abcdefghi'[i]}: &${'abcdefghi'[i]} [${Array(10).fill(`*${'abcdefghi'[i - 1]}`).join(', ')}]`);
    const result = renderMarkdown(`---\n${levels.join('\n')}\n---\n`);
    assert.ok(result.html.length < 100_000, `metadata table of ${result.html.length} characters`);
  });
  const notFrontMatter = [
    ['---\nno closing line', /<hr data-line="0">/],
    ['text\n\n---\na: 1\n---', /<hr data-line="2">/],
    ['> ---\n> a: 1\n> ---', /<blockquote/],
  ];
  for (const [markdown, expected] of notFrontMatter) {
    await t.test(`not front matter: ${JSON.stringify(markdown)}`, () => {
      const result = renderMarkdown(markdown);
      assert.equal(result.frontMatter, null);
      assert.doesNotMatch(result.html, /front-matter/);
      assert.match(result.html, expected);
    });
  }
});

test('task lists', async (t) => {
  const cases = [
    ['- [ ] open\n- [x] done\n- [X] DONE', 3, 2],
    ['1. [ ] numbered', 1, 0],
    ['- [x]', 1, 1],
    ['[x]: https://example.com\n\n- [x] wins over the reference', 1, 1],
  ];
  for (const [markdown, boxes, checked] of cases) {
    await t.test(markdown, () => {
      const out = html(markdown);
      assert.equal(out.match(/<input type="checkbox" class="task-list-item-checkbox" disabled/g)?.length, boxes);
      assert.equal(out.match(/ checked>/g)?.length ?? 0, checked);
      assert.match(out, /class="contains-task-list"/);
    });
  }
  for (const markdown of ['- [ ]not a task', '- text [ ] later', '- [y] other letter', '[ ] not in a list']) {
    await t.test(`no checkbox: ${markdown}`, () => assert.doesNotMatch(html(markdown), /<input/));
  }
});

test('footnotes', async (t) => {
  await t.test('numbered by first reference, defined anywhere, listed once at the end', () => {
    const out = html('[^b]: Bee.\n\nFirst[^a], second[^b], again[^a], missing[^zz].\n\n[^a]: Ay.');
    assert.match(out, /First<sup class="footnote-ref"><a href="#fn1" id="fnref1">\[1\]<\/a><\/sup>/);
    assert.match(out, /second<sup class="footnote-ref"><a href="#fn2" id="fnref2">\[2\]<\/a>/);
    assert.match(out, /again<sup class="footnote-ref"><a href="#fn1" id="fnref1:1">\[1:1\]<\/a>/);
    assert.match(out, /missing\[\^zz\]/);
    assert.equal(out.match(/<section class="footnotes"/g).length, 1);
    assert.match(out, /<li id="fn1" class="footnote-item"><p[^>]*>Ay\. <a href="#fnref1" class="footnote-backref">↩\uFE0E<\/a> <a href="#fnref1:1"/);
    assert.ok(out.indexOf('<section class="footnotes"') > out.indexOf('missing'));
  });
  await t.test('inline notes', () => {
    assert.match(html('Text^[inline *note*].'), /<li id="fn1" class="footnote-item"><p>inline <em>note<\/em> <a href="#fnref1"/);
  });
  await t.test('thousands of notes keep their order', () => {
    const count = 5000;
    const refs = Array.from({ length: count }, (_, i) => `Claim ${i}[^${i}].`).join('\n\n');
    const defs = Array.from({ length: count }, (_, i) => `[^${i}]: Source ${i}.`).join('\n');
    const out = html(`${refs}\n\n${defs}`);
    assert.equal(out.match(/class="footnote-item"/g).length, count);
    assert.match(out, new RegExp(`<li id="fn${count}" class="footnote-item"><p[^>]*>Source ${count - 1}\\.`));
  });
});

test('math', async (t) => {
  const inline = [
    ['$x^2$', true],
    ['Euler: $e^{i\\pi} + 1 = 0$.', true],
    ['Prices $5 and $6 are text.', false],
    ['From $10 to $20.', false],
    ['$ x$ has a space after the opener', false],
    ['$x $ has a space before the closer', false],
    ['$x$5 has a digit after the closer', false],
    ['\\$x$ is escaped', false],
    ['`$x$` is code', false],
    ['US$5 and US$6', false],
  ];
  for (const [markdown, isMath] of inline) {
    await t.test(markdown, () => {
      const out = html(markdown);
      assert.equal(/class="katex"/.test(out), isMath, out);
      if (!isMath) assert.match(out, /\$/);
    });
  }
  const blocks = [
    ['$$\n\\int_0^1 x\\,dx\n$$', 'data-line="0"'],
    ['$$ a = b $$', 'data-line="0"'],
    ['```math\n\\sqrt{2}\n```', 'data-line="0"'],
    ['Text\n$$\nx\n$$', 'katex-display'],
  ];
  for (const [markdown, expected] of blocks) {
    await t.test(`display: ${JSON.stringify(markdown)}`, () => {
      const out = html(markdown);
      assert.match(out, /class="katex-display"/);
      assert.ok(out.includes(expected));
    });
  }
  await t.test('bad TeX renders as an error in place', () => {
    const out = html('$\\frac{1}{$ and $\\unknowncommand$');
    assert.match(out, /katex-error/);
  });
  await t.test('an unclosed display block is a paragraph', () => {
    assert.match(html('$$\nnot closed'), /^<p data-line="0">\$\$\nnot closed<\/p>/);
  });
  await t.test('the TeX source labels the formula for screen readers', () => {
    assert.match(html('$a<b$'), /<span role="img" aria-label="a&lt;b">/);
  });
});

test('code blocks', async (t) => {
  const cases = [
    ['```js\nlet a = "<b>";\n```', /<div class="code-block" data-line="0"><button type="button" class="code-copy" aria-label="Copy">Copy<\/button><pre><code class="language-js">let a = &quot;&lt;b&gt;&quot;;\n<\/code><\/pre><\/div>/],
    ['    indented', /<div class="code-block" data-line="0"><button[^>]*>Copy<\/button><pre><code>indented\n<\/code><\/pre><\/div>/],
    ['```"><script>x\ncode\n```', /<code class="language-&quot;&gt;&lt;script&gt;x">/],
    ['```mermaid\ngraph TD; A-->B\n```', /<div class="mermaid-block" data-line="0"><pre class="mermaid-source">graph TD; A--&gt;B\n<\/pre><\/div>/],
  ];
  for (const [markdown, expected] of cases) {
    await t.test(markdown, () => assert.match(html(markdown), expected));
  }
  await t.test('a huge block comes in segments holding exactly its text', () => {
    const code = Array.from({ length: 8000 }, (_, i) => `line ${i} <tag> & "q"`).join('\n');
    const out = html(`\`\`\`\n${code}\n\`\`\``);
    const parts = [...out.matchAll(/<span class="code-segment" style="--estimated-lines:\d+">([^<]*)<\/span>/g)].map((m) => m[1]);
    assert.ok(parts.length > 4);
    const text = parts.join('').replaceAll('&lt;', '<').replaceAll('&gt;', '>').replaceAll('&quot;', '"').replaceAll('&amp;', '&');
    assert.equal(text, `${code}\n`);
  });
  await t.test('the copy label comes from the page', () => {
    const out = renderMarkdown('```\nx\n```', { labels: { copyCode: 'コピー' } }).html;
    assert.match(out, /aria-label="コピー">コピー<\/button>/);
  });
});

test('GitHub tables, strikethrough and autolinks', () => {
  const out = html('| a | b |\n|:--|--:|\n| ~~x~~ | https://example.com |\n\nmail me@example.com, not app.py');
  assert.match(out, /<th style="text-align:left">a<\/th>/);
  assert.match(out, /<td style="text-align:left"><del>x<\/del><\/td>/);
  assert.match(out, /<a href="https:\/\/example.com">https:\/\/example.com<\/a>/);
  assert.match(out, /<a href="mailto:me@example.com"/);
  assert.match(out, /not app\.py<\/p>/);
});

// [markdown, the links it holds as [href, text]]
test('autolinks as on GitHub', async (t) => {
  const cases = [
    ['run app.py, see example.com or docs.example.org', []],
    ['www.example.internal/a_b?c=d.', [['http://www.example.internal/a_b?c=d', 'www.example.internal/a_b?c=d']]],
    ['mail ops@build.corp, WWW.example.com', [['mailto:ops@build.corp', 'ops@build.corp']]],
    ['*www.example.com* and ~https://example.com~', [['http://www.example.com', 'www.example.com'], ['https://example.com', 'https://example.com']]],
    ['http://localhost:8080/x, then (https://例え.jp/パス)', [['http://localhost:8080/x', 'http://localhost:8080/x'], ['https://xn--r8jz45g.jp/%E3%83%91%E3%82%B9', 'https://例え.jp/パス']]],
    ['xwww.example.com xhttp://example.com www.a_b.c_d', []],
    ['`www.example.com` [www.a.com](other.md)', [['other.md', 'www.a.com']]],
  ];
  for (const [markdown, links] of cases) {
    await t.test(markdown, () => {
      const { document } = new JSDOM(html(markdown)).window;
      assert.deepEqual([...document.querySelectorAll('a')].map((a) => [a.getAttribute('href'), a.textContent]), links);
    });
  }
});

test('strikethrough takes one or two tildes, paired by length', async (t) => {
  const cases = [
    ['~one~ and ~~two~~', '<del>one</del> and <del>two</del>'],
    ['x ~~~~~one~~~~~ and ~~~three~~~', 'x ~~~~~one~~~~~ and ~~~three~~~'],
    ['~a~~ b', '~a~~ b'],
    ['~~a~ b', '~~a~ b'],
    ['~~outer ~inner~ text~~', '<del>outer <del>inner</del> text</del>'],
    ['a ~ b ~~ c', 'a ~ b ~~ c'],
  ];
  for (const [markdown, inner] of cases) {
    await t.test(markdown, () => assert.equal(html(markdown), `<p data-line="0">${inner}</p>\n`));
  }
});

test('emoji shortcodes', async (t) => {
  const cases = [
    [':tada: :+1: :-1: :white_check_mark:', '🎉 👍 👎 ✅'],
    ['1:100:2 and :no_such_emoji: and :TADA:', '1💯2 and :no_such_emoji: and :TADA:'],
    ['`:tada:` \\:tada:', '<code>:tada:</code> :tada:'],
    ['https://example.com/:tada:/x', '<a href="https://example.com/:tada:/x">https://example.com/:tada:/x</a>'],
    ['[:tada:](https://example.com/:tada:)', '<a href="https://example.com/:tada:">🎉</a>'],
  ];
  for (const [markdown, inner] of cases) {
    await t.test(markdown, () => assert.equal(html(markdown), `<p data-line="0">${inner}</p>\n`));
  }
  await t.test('not in code blocks', () => {
    assert.match(html('```\n:tada:\n```\n\n    :tada:'), /^(?:(?!🎉).)*$/s);
  });
});
