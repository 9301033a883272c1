// Benchmark documents: Markdown that looks like real technical writing (about
// half Japanese, ~15% code in several languages, tables, math, footnotes,
// images, task lists, alerts, raw HTML) and a plain-text log. Deterministic.
function random(seed) {
  let state = seed;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

const EN = [
  'The renderer receives the whole document as one string and shows the first screen before the rest.',
  'Relative links are resolved against the folder of the current file, never against the process.',
  'Remote images stay blocked until the reader allows them, and a quiet placeholder takes their place.',
  'A background job compacts the journal every ten minutes; run `app compact --now` to force it.',
  'The cost grows with the number of elements, so very long documents are inserted in chunks.',
  'See [the protocol notes](docs/protocol.md#framing), https://example.org/reference or www.example.org/faq, and write to docs@example.org :memo:.',
  'The lookup takes $O(\\log n)$ steps and the constant factor is small in practice.',
  'Prices such as $5 and $6 are plain text, not mathematics.',
  'Press <kbd>Ctrl</kbd>+<kbd>F</kbd> to find text; **bold**, *italic* and ~~struck~~ text mix freely.',
];
const JA = [
  'この文書では、ビューアの描画の流れと設定項目について説明します。',
  '大きなファイルを開いても、最初の画面はできるだけ早く表示されます。',
  '相対リンクは現在のファイルがあるフォルダーを基準に解決されます。',
  '数式はドル記号で囲みます。例えば $a^2 + b^2 = c^2$ のように書けます。',
  '外部の画像は、読者が許可するまで表示されません。',
  'コードブロックは、言語が指定されている場合にだけ色分けされます。',
  '詳しくは[プロトコルの説明](docs/protocol-ja.md#framing)を参照してください。',
  '見出しが重複すると、二つ目以降のアンカーには連番が付きます。',
];
const CODE = {
  javascript: 'export async function load(path, options = {}) {\n  const text = await readFile(path, "utf8");\n  if (!text) throw new Error(`empty: ${path}`);\n  return parse(text, { strict: options.strict ?? true });\n}',
  python: 'def summarize(rows, *, threshold=0.5):\n    values = sorted(r.duration for r in rows if r.duration >= threshold)\n    return len(values), sum(values) / max(len(values), 1)',
  rust: 'pub fn split(input: &str, max: usize) -> Vec<&str> {\n    input.split("\\n\\n").filter(|p| p.len() <= max).collect()\n}',
  cpp: 'template <typename T>\nT clampSum(const std::vector<T>& in, T limit) {\n    T acc{};\n    for (const T& v : in) acc = std::min(acc + v, limit);\n    return acc;\n}',
  json: '{\n  "enabled": true,\n  "paths": ["docs/", "notes/"],\n  "fontSize": 15\n}',
  bash: 'for f in docs/*.md; do\n  app index "$f" >> build/index.log 2>&1 || echo "failed: $f"\ndone',
  sql: 'SELECT path, COUNT(*) AS hits\nFROM requests\nGROUP BY path\nORDER BY hits DESC\nLIMIT 20;',
};

function chapter(n, pick, chance) {
  const paragraph = () => Array.from({ length: 2 + Math.floor(pick(4)) }, () => (chance(0.5) ? JA : EN)[Math.floor(pick(8))]).join(' ');
  const lang = Object.keys(CODE)[Math.floor(pick(7))];
  const parts = [
    `## ${chance(0.5) ? '章' : 'Chapter'} ${n}: ${chance(0.5) ? '描画の流れ' : 'Rendering pipeline'}`,
    paragraph(),
    `${paragraph()} See note[^n${n}].`,
    `\`\`\`${lang}\n${CODE[lang]}\n\`\`\``,
    '| 項目 | Value | Notes |\n|---|---:|---|\n' + Array.from({ length: 4 }, (_, i) => `| item ${i} | ${Math.floor(pick(1000))} | ${chance(0.5) ? '備考' : 'ok'} |`).join('\n'),
    `### ${chance(0.5) ? '詳細' : 'Details'}`,
    `- [x] ${paragraph()}\n- [ ] second task\n  - nested item with \`code\`\n- third`,
    `![diagram ${n}](images/figure-${n % 7}.png)`,
    paragraph(),
    chance(0.3) ? `> [!NOTE]\n> ${paragraph()}` : `> ${paragraph()}`,
    chance(0.2) ? `<details>\n<summary>More ${n}</summary>\n\n${paragraph()}\n\n</details>` : paragraph(),
    chance(0.3) ? `$$\n\\sum_{i=1}^{${n % 50 + 2}} i = \\frac{n(n+1)}{2}\n$$` : paragraph(),
    `[^n${n}]: ${paragraph()}`,
  ];
  return parts.join('\n\n');
}

export function markdownDocument(chars, seed = 7) {
  const next = random(seed);
  const pick = (n) => next() * n;
  const chance = (p) => next() < p;
  const parts = ['# Kestrune benchmark document\n\nIntroduction with **emphasis** and a [link](other.md).'];
  let size = parts[0].length;
  for (let n = 1; size < chars; n++) {
    const text = chapter(n, pick, chance);
    parts.push(text);
    size += text.length + 2;
  }
  return parts.join('\n\n');
}

export function logDocument(chars, seed = 11) {
  const next = random(seed);
  const lines = [];
  let size = 0;
  for (let n = 0; size < chars; n++) {
    const line = `2024-06-${String(1 + (n % 28)).padStart(2, '0')}T12:${String(n % 60).padStart(2, '0')}:00Z ` +
      `[${['INFO', 'WARN', 'DEBUG', 'ERROR'][Math.floor(next() * 4)]}] worker-${n % 16} ` +
      `${'request handled path=/api/items/'.repeat(1 + Math.floor(next() * 8))}${n} status=200 ms=${Math.floor(next() * 900)}`;
    lines.push(line);
    size += line.length + 1;
  }
  return lines.join('\n');
}
