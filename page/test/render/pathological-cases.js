// Hostile shapes for the renderer: cmark-gfm's list of pathological inputs
// at its sizes, then the same shapes through our own extensions. Each case
// gives its source and what the HTML must look like; the test checks the
// shape and the bench times it.
import assert from 'node:assert/strict';

const count = (html, pattern) => html.match(pattern)?.length ?? 0;
const lines = (n, line) => Array.from({ length: n }, (_, i) => line(i)).join('');

// Labels that collide in cmark's reference map (its own hash): all but the
// first are defined, and each definition is followed by a use of the first.
let collisions;
function collidingLabels() {
  if (collisions) return collisions;
  collisions = [];
  for (let i = 0; collisions.length < 50000; i++) {
    const key = `x${i}`;
    let hash = 0;
    for (const char of key) hash = (char.charCodeAt(0) + ((hash << 6) >>> 0) + ((hash << 16) >>> 0) - hash) >>> 0;
    if (hash % 16 === 0) collisions.push(key);
  }
  return collisions;
}

export const CMARK_CASES = [
  ['nested strong emph', () => `${'*a **a '.repeat(65000)}b${' a** a*'.repeat(65000)}`,
    /(<em>a <strong>a ){65000}b( a<\/strong> a<\/em>){65000}/],
  ['many emph closers with no openers', () => 'a_ '.repeat(65000), /(a_ ){64999}a_/],
  ['many emph openers with no closers', () => '_a '.repeat(65000), /(_a ){64999}_a/],
  ['many link closers with no openers', () => 'a]'.repeat(65000), /(a\]){65000}/],
  ['many link openers with no closers', () => '[a'.repeat(65000), /(\[a){65000}/],
  ['mismatched openers and closers', () => '*a_ '.repeat(50000), /(\*a_ ){49999}\*a_/],
  ['openers and closers multiple of 3', () => `a**b${'c* '.repeat(50000)}`, /a\*\*b(c\* ){49999}c\*/],
  ['link openers and emph closers', () => '[ a_'.repeat(50000), /(\[ a_){50000}/],
  ['pattern [ (]( repeated', () => '[ (]('.repeat(80000), /(\[ \(\]\(){80000}/],
  ['pattern ![[]() repeated', () => '![[]()'.repeat(160000), /(!\[<a href=""><\/a>){160000}/],
  ['hard link/emph case', () => '**x [a*b**c*](d)', /\*\*x <a href="d">a<em>b\*\*c<\/em><\/a>/],
  ['nested brackets', () => `${'['.repeat(50000)}a${']'.repeat(50000)}`, /\[{50000}a\]{50000}/],
  // Past markdown-it's nesting limit the rest of the quote is kept as text.
  ['nested block quotes', () => `${'> '.repeat(50000)}a`, (html) => {
    const [, quotes, rest] = /^((?:<blockquote data-line="0">\n)+)<p data-line="0">((?:&gt; )*)a<\/p>/.exec(html);
    const depth = count(quotes, /<blockquote/g);
    assert.ok(depth >= 90 && depth <= 100, `${depth} quotes`);
    assert.equal(depth + count(rest, /&gt;/g), 50000);
  }],
  ['deeply nested lists', () => lines(1000, (x) => `${'  '.repeat(x)}* a\n`), (html) => {
    const depth = count(html, /<ul/g);
    assert.ok(depth >= 45 && depth <= 50, `${depth} lists`);
    assert.match(html, /^(<ul data-line="\d+">\n<li data-line="\d+">a\n)+/);
    assert.equal(count(html, /\* a/g), 1000 - depth);
    assert.equal(count(html, /<\/li>/g), depth);
  }],
  ['U+0000 in input', () => 'abc\u0000de\u0000', /abc\uFFFDde\uFFFD/],
  ['backticks', () => lines(4999, (x) => `e${'`'.repeat(x + 1)}`), /^<p data-line="0">[e`]*<\/p>\n$/],
  ['unclosed links A', () => '[a](<b'.repeat(30000), /(\[a\]\(&lt;b){30000}/],
  ['unclosed links B', () => '[a](b'.repeat(30000), /(\[a\]\(b){30000}/],
  ['unclosed <!--', () => `</${'<!--'.repeat(300000)}`, /&lt;\/(&lt;!--){300000}/],
  // "-\v" underlines nothing and delimits no table here: one paragraph.
  ['tables', () => 'aaa\rbbb\n-\v\n'.repeat(30000), /^<p data-line="0">(aaa\nbbb\n-\v\n){29999}aaa\nbbb\n-\v<\/p>\n$/],
  ['reference collisions', () => {
    const [bad, ...defined] = collidingLabels();
    return defined.map((key) => `[${key}]: /url\n\n[${bad}]\n\n`).join('');
  }, (html) => assert.equal(count(html, new RegExp(`<p data-line="\\d+">\\[${collidingLabels()[0]}\\]</p>\n`, 'g')), 49999)],
  ['many references', () => `${lines(5000 * 16 - 1, (x) => `[${x + 1}]: u\n`)}${'[0] '.repeat(5000)}`, /(\[0\] ){4999}/],
];

// The same shapes through math, footnotes, tables, alerts and the other extensions.
export const EXTENSION_CASES = [
  ['unclosed display math blocks', () => '$$a\n\n'.repeat(10000),
    (html) => assert.equal(count(html, /<p data-line="\d+">\$\$a<\/p>/g), 10000)],
  ['unclosed display math between headings in a list', () => `- x\n${'  $$a\n  # h\n'.repeat(20000)}\n$$\n`,
    (html) => assert.deepEqual([count(html, /\$\$a\n<h1/g), count(html, /katex/g)], [20000, 0])],
  ['dollar openers without closers', () => '$a '.repeat(20000), /^<p data-line="0">(\$a ){19999}\$a<\/p>/],
  ['escaped dollars after an opener', () => `$a${'\\$'.repeat(20000)}`, /^<p data-line="0">\$a(\$){20000}<\/p>/],
  // "$a[$" is a formula of "a[".
  ['dollar signs in link labels', () => '[$a'.repeat(10000), (html) => assert.equal(count(html, /\[<span role="img" aria-label="a\[">/g), 5000)],
  ['formulas in unclosed links', () => '[$a$]('.repeat(10000),
    (html) => assert.equal(count(html, /\[<span role="img" aria-label="a"><span class="katex">/g), 10000)],
  ['a formula of 100,000 letters', () => `$${'x'.repeat(100000)}$`, /<code class="math-error">x{100000}<\/code>/],
  ['a macro repeating its argument', () => `$\\def\\a#1{${'#1'.repeat(300)}}\\a{${'x'.repeat(300)}}$`,
    /<code class="math-error">\\def\\a#1\{(#1){300}\}\\a\{x{300}\}<\/code>/],
  ['deeply nested braces in TeX', () => `$${'{'.repeat(20000)}x${'}'.repeat(20000)}$`, /<code class="math-error">\{{20000}x\}{20000}<\/code>/],
  ['many references to one footnote', () => `${'[^a] '.repeat(20000)}\n\n[^a]: note`,
    (html) => assert.deepEqual([count(html, /class="footnote-ref"/g), count(html, /class="footnote-backref"/g)], [20000, 20000])],
  ['unclosed footnote references', () => '[^a'.repeat(20000), /(\[\^a){20000}/],
  ['unclosed inline footnotes', () => '^[a '.repeat(20000), /(\^\[a ){19999}\^\[a/],
  ['nested inline footnotes', () => `${'^['.repeat(20000)}a${']'.repeat(20000)}`, (html) => {
    assert.ok(count(html, /\^\[/g) >= 19000);
    assert.equal(count(html, /class="footnote-item"/g), 1);
  }],
  ['footnote definitions nested in definitions', () => `${'[^a]: '.repeat(20000)}x\n\n[^a]`, (html) => {
    assert.equal(count(html, /class="footnote-item"/g), 1);
    assert.ok(count(html, /class="footnote-backref"/g) >= 19000);
  }],
  // Each level parses the description inside it again.
  ['images nested around long text', () => `${'!['.repeat(40)}${'a* '.repeat(20000)}${'](u)'.repeat(40)}`,
    (html) => assert.deepEqual([count(html, /<img/g), count(html, /a\* /g)], [1, 20000])],
  ['many footnotes', () => lines(10000, (i) => `x[^${i}]\n\n[^${i}]: note ${i}\n\n`),
    (html) => assert.equal(count(html, /<li id="fn\d+" class="footnote-item"><p data-line="\d+">note \d+/g), 10000)],
  ['rows short of a wide header', () => `|${'a|'.repeat(1000)}\n|${'-|'.repeat(1000)}\n${'x\n'.repeat(20000)}`, (html) => {
    assert.ok(count(html, /<td>x<\/td>/g) < 100, 'the table stops before its empty cells outgrow the input');
    assert.equal(count(html, /x/g), 20000);
  }],
  ['a row of pipes', () => `|a|\n|-|\n${'|'.repeat(20000)}`, /<tbody data-line="2">\n<tr data-line="2">\n<td><\/td>\n<\/tr>/],
  ['table cells with unclosed links and emphasis', () => `|a|b|\n|-|-|\n${'|[a*|_b]\n'.repeat(10000)}`,
    (html) => assert.equal(count(html, /<td>\[a\*<\/td>/g), 10000)],
  ['many tables', () => 'a|b\n-|-\n\n'.repeat(10000), (html) => assert.equal(count(html, /<table/g), 10000)],
  ['an alert marker in nested quotes', () => `${'> '.repeat(20000)}[!NOTE]`,
    (html) => assert.deepEqual([count(html, /markdown-alert/g), count(html, /\[!NOTE\]/g)], [0, 1])],
  ['an alert of repeated markers', () => '> [!NOTE]\n'.repeat(20000),
    (html) => assert.deepEqual([count(html, /class="markdown-alert /g), count(html, /\[!NOTE\]/g)], [1, 19999])],
  ['many alerts', () => '> [!TIP]\n> x\n\n'.repeat(10000), (html) => assert.equal(count(html, /markdown-alert-tip/g), 10000)],
  ['nested strikethrough', () => `${'~~a '.repeat(20000)}b${' a~~'.repeat(20000)}`, /(<del>a ){20000}b( a<\/del>){20000}/],
  ['tildes without closers', () => '~a ~~b '.repeat(20000), /^<p data-line="0">(~a ~~b ){19999}~a ~~b<\/p>/],
  ['"www." repeated', () => 'www.'.repeat(20000), /^<p data-line="0">(www\.){20000}<\/p>/],
  ['"@" repeated after letters', () => 'a@'.repeat(20000), /^<p data-line="0">(a@){20000}<\/p>/],
  ['nested parentheses in an autolink', () => `www.a.b/${'('.repeat(20000)}${')'.repeat(20000)}`,
    /^<p data-line="0"><a href="http:\/\/www\.a\.b\/\({20000}\){20000}"/],
  ['emoji shortcodes', () => ':tada:'.repeat(20000), /^<p data-line="0">(🎉){20000}<\/p>/],
  ['task list items', () => '- [ ] a\n'.repeat(10000), (html) => assert.equal(count(html, /<input type="checkbox"/g), 10000)],
  ['headings with one text', () => '# a\n'.repeat(10000), /id="a-9999"/],
  ['unclosed front matter', () => `---\n${'a: b\n'.repeat(20000)}`, /^<hr data-line="0">\n<p data-line="1">(a: b\n){19999}a: b<\/p>/],
  ['HTML tags without their bracket', () => `<div>\n${'<a '.repeat(20000)}`, /^<div>\n(<a ){20000}\n?$/],
  ['end tags for elements never opened', () => `<div>${'<div>'.repeat(10000)}${'</span>'.repeat(10000)}`,
    (html) => assert.equal(count(html, /<\/span>/g), 10000)],
];

export const CASES = [...CMARK_CASES, ...EXTENSION_CASES];
