// A small document of the common shapes, rendered once while the worker waits for its
// first real one: the parser's code is then compiled, and the first screen of the
// document comes in about half the time.
const SAMPLE = `# Heading

Some *emphasis*, **strong** text, \`code\`, a [link](https://example.com "title") and
an autolink https://example.com/path, a footnote[^1] and ~~struck~~ text.

## A list

- item one with [a reference][ref]
- item two
  1. nested
  2. ordered
- [x] a task

> A quote with **bold** and a line break
> that continues.

| column | other |
| :--- | ---: |
| cell | \`code\` |

\`\`\`js
const answer = 42;
\`\`\`

<details><summary>raw</summary>inline <b>html</b></details>

---

Text with & and < and "quotes", a hard  
break, and a last paragraph.

[ref]: https://example.com/ref
[^1]: The note.
`;

export function warmUp(startMarkdown) {
  const markdown = startMarkdown(SAMPLE);
  while (markdown.nextPiece(4096));
}
